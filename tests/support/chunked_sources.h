// Test sources that deliver given units a few at a time, for checking that consumers give
// the same result whatever the range boundaries are (one unit at a time versus whole).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>

namespace varnel::testing {

// Publishes `units` in ranges of at most `chunk` units; counts its refills.
template <class Base, class Unit>
class BasicChunkedSource : public virtual Base {
  public:
    BasicChunkedSource(std::vector<Unit> units, std::size_t chunk)
        : units_(std::move(units)), chunk_(std::max<std::size_t>(chunk, 1)) {}

    int Fills() const { return fills_; }
    // Where the consumer stands, as the source sees it.
    std::size_t Consumed() const {
        return this->position == nullptr ? 0
                                         : static_cast<std::size_t>(this->position - units_.data());
    }

  protected:
    bool FillBuffer() override {
        ++fills_;
        const std::size_t start = Consumed();
        if (start >= units_.size()) return false;
        this->position = units_.data() + start;
        this->limit = this->position + std::min(chunk_, units_.size() - start);
        return this->position < this->limit;
    }

  private:
    std::vector<Unit> units_;
    std::size_t chunk_;
    int fills_ = 0;
};

using ChunkedCharSource = BasicChunkedSource<CharSource, unsigned char>;
using ChunkedChar16Source = BasicChunkedSource<Char16Source, ky_wchar>;

}  // namespace varnel::testing
