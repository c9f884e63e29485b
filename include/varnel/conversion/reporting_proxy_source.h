// The two-stage decoding source of a variant byte encoding (UCS-2, UTF-8, UTF-7 over an
// internal encoding): bytes to the parent's units, then the parent's units to Unicode 2.0.
#pragma once

#include <varnel/encoding/encoding_reporter.h>
#include <varnel/streams/proxy_sources.h>

namespace varnel {

class ExternalEncoding;

class ReportingProxySource final : public Char16ProxySource, public EncodingReporter {
  public:
    // Reads from `later` (the stage that delivers Unicode 2.0) and owns both stages; `later`
    // is deleted first. Takes over the later stage's behavior. Either stage may be null.
    ReportingProxySource(const ExternalEncoding& reported, Char16Source* later,
                         Char16Source* earlier);

    const ExternalEncoding& DetectedEncoding() const override { return reported_; }

  private:
    const ExternalEncoding& reported_;
};

}  // namespace varnel
