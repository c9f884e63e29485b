// Reads one source to its end, then another.
#pragma once

#include <cstdint>

#include <varnel/streams/char_source.h>

namespace varnel {

// Republishes each source's ranges as they come; neither source is owned.
class ConcatenatedCharSource final : public CharSource {
  public:
    ConcatenatedCharSource(CharSource& first, CharSource& second);

  protected:
    bool FillBuffer() override;

  private:
    CharSource* Current() const { return phase_ == 0 ? first_ : second_; }

    CharSource* first_;
    CharSource* second_;
    // 0 reading the first, 1 the second, 2 ended.
    int32_t phase_ = 0;
    bool published_ = false;
};

}  // namespace varnel
