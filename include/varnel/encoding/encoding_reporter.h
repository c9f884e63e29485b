// The 16-bit source that every external encoding's decoding-source factory returns: it also
// names the encoding it actually decodes. For an ordinary decoding source that is the
// encoding that made it; for an auto-detect source, the encoding it has chosen.
#pragma once

#include <varnel/streams/char16_source.h>

namespace varnel {

class ExternalEncoding;

class EncodingReporter : public virtual Char16Source {
  public:
    ~EncodingReporter() override = default;

    virtual const ExternalEncoding& DetectedEncoding() const = 0;

  protected:
    EncodingReporter() = default;
    EncodingReporter(const EncodingReporter&) = default;
    EncodingReporter& operator=(const EncodingReporter&) = default;
};

}  // namespace varnel
