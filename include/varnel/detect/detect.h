// Encoding auto-detection: the detectors, the detector set, the three auto-detect encodings and
// their streams, and the detection call that returns what was found as data.
#pragma once

#include <varnel/detect/auto_detect_encoding.h>
#include <varnel/detect/auto_detect_streams.h>
#include <varnel/detect/byte_grammar_detector.h>
#include <varnel/detect/concatenated_char_source.h>
#include <varnel/detect/encoding_detector_set.h>
#include <varnel/detect/escape_detectors.h>
#include <varnel/detect/external_encoding_detector.h>
#include <varnel/detect/unicode_detectors.h>
