// A pass-through 16-bit source that can be closed: from then on it hands out nothing more,
// not even the rest of the range it holds. `varnel convert` puts it in front of the encoder,
// so that a conversion stopped at a character that cannot be written stops exactly there,
// whatever stages (transforms) hold text after it.
#pragma once

#include <varnel/streams/char16_source.h>

namespace varnel_cli {

class ClosableSource final : public varnel::Char16Source {
  public:
    explicit ClosableSource(varnel::Char16Source& input) : input_(input) {}
    ClosableSource(const ClosableSource&) = delete;
    ClosableSource& operator=(const ClosableSource&) = delete;

    void Close() {
        open_ = false;
        position = limit;
    }

  protected:
    // Republishes the input's range, so that pointers into it stay those of the input.
    bool FillBuffer() override {
        if (!open_) return false;
        if (holding_) input_.DoneWith(limit);
        holding_ = false;
        const varnel::ky_wchar* begin = nullptr;
        const varnel::ky_wchar* end = nullptr;
        if (!input_.GetBuffer(begin, end)) return false;
        holding_ = true;
        position = begin;
        limit = end;
        return true;
    }

  private:
    varnel::Char16Source& input_;
    bool open_ = true;
    bool holding_ = false;
};

}  // namespace varnel_cli
