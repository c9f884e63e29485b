// A character test asked about a code of some internal encoding looks at its Unicode 2.0 form.
// It is defined here rather than with the other test members because only the encoding layer
// knows how an internal encoding maps its codes; the character database stays below it.
#include <varnel/chardata/character_test.h>
#include <varnel/encoding/internal_encoding.h>

namespace varnel {

bool CharacterTest::operator()(uint32_t code, const InternalEncoding& encoding) const {
    return Test(encoding.ToUnicode20(code));
}

}  // namespace varnel
