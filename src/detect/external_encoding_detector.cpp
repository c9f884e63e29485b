/*
 * Defines the detectors' base destructor and an EndOfInput that leaves the score unchanged.
 */
#include <varnel/detect/external_encoding_detector.h>

namespace varnel {

ExternalEncodingDetector::~ExternalEncodingDetector() = default;

void ExternalEncodingDetector::EndOfInput(const unsigned char*, const unsigned char*) {}

}  // namespace varnel
