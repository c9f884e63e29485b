// SGML and HTML character references to characters: &eacute; becomes U+00E9, &#233; and &#xE9;
// too. A reference is recognised when it ends with ';' within 31 units of its '&' (the ';' not
// counted) and names one of the four markup entities (quot, amp, lt, gt) or a character of
// U+00A0-U+00FF by its name (case counts: &Eacute; is U+00C9, &EACUTE; is nothing), or is a
// decimal (&#233;) or lowercase-x hexadecimal (&#xe9;) number up to 0xFFFF; &#; is U+0000.
// Varnel spells three names its own way: midot (U+00B7), fraq12 (U+00BD) and fraq34 (U+00BE);
// HTML's middot, frac12 and frac34 are not read.
//
// Anything else is text: an '&' that starts no recognised reference is written as it is and the
// units after it are read again as ordinary text, so AT&T, &lt &gt; and the like pass through
// unchanged, and a reference after an unrecognised '&' is still found. The transform looks at
// most 31 units past an '&' and keeps them between refills, so the text comes out the same
// however the upstream splits it.
#pragma once

#include <varnel/encoding/internal_encoding.h>
#include <varnel/foundation/types.h>
#include <varnel/streams/char16_source.h>

#include <cstdint>

namespace varnel {

class FromSGMLEntityTransform final : public virtual Char16Source {
  public:
    static constexpr int32_t kBufferSize = 512;
    // The most units a reference may hold from its '&' up to (not including) its ';'.
    static constexpr int32_t kLongestReference = 31;

    // Reads nothing from the upstream yet; `unitsEncoding` is kept and not otherwise used.
    FromSGMLEntityTransform(Char16Source& upstream, const InternalEncoding& unitsEncoding);
    // The same upstream, a copy of the buffer and of the pending reference, and an empty
    // window: the copy's first read refills from the shared upstream.
    FromSGMLEntityTransform(const FromSGMLEntityTransform& other);
    FromSGMLEntityTransform& operator=(const FromSGMLEntityTransform&) = delete;
    ~FromSGMLEntityTransform() override = default;

    // The character of the reference [begin, end): `begin` at its '&', `end` at its ';' (not
    // read). True, with `result` set, when the reference is recognised.
    static bool decodeAmp(const ky_wchar* begin, const ky_wchar* end, ky_wchar& result);

  protected:
    bool FillBuffer() override;

    Char16Source& source;
    const InternalEncoding& encoding;
    // An '&' and the units after it that are not decided yet: a reference whose ';' has not
    // been seen, or units read again after an '&' that started none.
    ky_wchar entityText[kLongestReference + 1];
    int32_t entityLength = 0;
    ky_wchar buffer[kBufferSize];
    bool entityPending = false;

  private:
    // Decides the pending units while they can be decided and the buffer has room.
    ky_wchar* DrainPending(ky_wchar* out, ky_wchar* end, bool atEnd);
    void DropPending(int32_t count);
};

}  // namespace varnel
