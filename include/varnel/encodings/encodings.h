// The byte and Unicode encodings: byte grammars, the table-driven encodings and the single-byte
// set, the stateful encodings, the UCS-2 byte orders, UTF-8, UTF-7 and Java escapes.
#pragma once

#include <varnel/encodings/byte_grammar.h>
#include <varnel/encodings/byte_order_mark.h>
#include <varnel/encodings/byte_order_mark_transcoders.h>
#include <varnel/encodings/double_byte_encodings.h>
#include <varnel/encodings/escape_switched_encoding.h>
#include <varnel/encodings/hz_encoding.h>
#include <varnel/encodings/iso2022_encodings.h>
#include <varnel/encodings/java_decoder.h>
#include <varnel/encodings/java_encoder.h>
#include <varnel/encodings/java_encoding.h>
#include <varnel/encodings/table_decoder.h>
#include <varnel/encodings/table_driven_encoding.h>
#include <varnel/encodings/table_encoder.h>
#include <varnel/encodings/ucs2_decoder.h>
#include <varnel/encodings/ucs2_encoder.h>
#include <varnel/encodings/ucs2_encoding.h>
#include <varnel/encodings/unicode_internal.h>
#include <varnel/encodings/utf7_decoder.h>
#include <varnel/encodings/utf7_encoder.h>
#include <varnel/encodings/utf7_encoding.h>
#include <varnel/encodings/utf8_decoder.h>
#include <varnel/encodings/utf8_encoder.h>
#include <varnel/encodings/utf8_encoding.h>
#include <varnel/encodings/variant_encoding.h>
