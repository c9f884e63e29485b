// Out-of-line destructors give the state-object interfaces one home for their vtables.
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/internal_transcoder.h>

namespace varnel {

ExternalDecoder::~ExternalDecoder() = default;
ExternalEncoder::~ExternalEncoder() = default;

int32_t ExternalEncoder::ReturnToInitialState(unsigned char*&, unsigned char*) {
    return kFinished;
}
InternalTranscoder::~InternalTranscoder() = default;

}  // namespace varnel
