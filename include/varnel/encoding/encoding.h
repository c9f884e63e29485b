// Encoding model and registry: identifiers, encodings, variations, the state-object protocol.
#pragma once

#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/conversion_result.h>
#include <varnel/encoding/encoding_names.h>
#include <varnel/encoding/encoding_reporter.h>
#include <varnel/encoding/encoding_variation.h>
#include <varnel/encoding/encoding_variation_id.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/encoding/internal_transcoder.h>
#include <varnel/encoding/text_encoding.h>
#include <varnel/encoding/text_encoding_id.h>
#include <varnel/encoding/text_encoding_list.h>
#include <varnel/encoding/variation_of.h>
