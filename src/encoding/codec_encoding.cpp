/*
 * Fills in a codec encoding's names, MIME name and code page from the base encoding table when
 * only the identifier is given.
 */
#include <varnel/encoding/codec_encoding.h>
#include <varnel/encoding/encoding_names.h>

namespace varnel {

CodecEncoding::CodecEncoding(TextEncodingID identifier)
    : CodecEncoding(identifier, BaseEncodingNamingOf(identifier)) {}

CodecEncoding::CodecEncoding(TextEncodingID identifier, const EncodingNaming& naming)
    : CodecEncoding(identifier, naming.names, naming.mimeName, naming.codePage) {}

}  // namespace varnel
