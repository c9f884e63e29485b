// UnicodeTransform: the base of every text transform. A transform is a 16-bit source that
// pulls units from another 16-bit source, changes them and publishes the result in its own
// 512-unit buffer, so transforms chain between a decoding converter and the reader.
//
// The three references given to the constructor stay with the caller and must outlive the
// transform: the upstream source, the internal encoding whose units the text holds, and the
// test that decides, per character, whether the transform may act on it (asked of the
// character's Unicode 2.0 form through the encoding). A transform reports no errors of its own:
// what it does not cover, or what its test rejects, passes unchanged. Each refill writes the
// buffer afresh and hands back to the upstream exactly what it took, so the output is the
// same whatever the sizes of the upstream's ranges or of the reader's steps.
#pragma once

#include <varnel/chardata/character_test.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>

#include <cstdint>

namespace varnel {

class UnicodeTransform : public virtual Char16Source {
  public:
    static constexpr int32_t kBufferSize = 512;

    ~UnicodeTransform() override = default;
    UnicodeTransform& operator=(const UnicodeTransform&) = delete;

  protected:
    // Reads nothing from the upstream yet. The behavior is the current default, not the
    // upstream's.
    UnicodeTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding,
                     const CharacterTest& selection);
    // The same upstream, encoding and test, a copy of the buffer, and an empty window: the
    // copy's first read refills from the shared upstream.
    UnicodeTransform(const UnicodeTransform& other);

    bool FillBuffer() override = 0;

    // Whether the test lets the transform act on `unit`. The test that accepts everything is
    // not asked, which keeps the common case free of calls per unit.
    bool Accepts(ky_wchar unit) const { return acceptsAll_ || test(unit, encoding); }
    // Whether the test is the one that accepts every character.
    bool AcceptsAll() const { return acceptsAll_; }

    // Publishes buffer[0, written) as the window; true if anything was written.
    bool Publish(const ky_wchar* written) {
        position = buffer;
        limit = written;
        return position < limit;
    }

    Char16Source& source;
    const InternalEncoding& encoding;
    const CharacterTest& test;
    ky_wchar buffer[kBufferSize];

  private:
    bool acceptsAll_;
};

}  // namespace varnel
