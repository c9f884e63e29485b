/*
 * Packs an ordered list of variation identifiers into one integer, five bits to a group, with the
 * first identifier in the lowest bits. Adding two lists places the right one above the groups of
 * the left one; reading a list takes the lowest group and shifts the rest down. An identifier must
 * be below 8 and a list may use at most 20 bits, which is four groups.
 */
#include <varnel/encoding/encoding_variation_id.h>

#include <cinttypes>
#include <cstdio>

namespace varnel {
namespace {

constexpr uint32_t kGroupBits = 5;
constexpr uint32_t kGroupMask = 0x1F;
constexpr uint32_t kVariationIdLimit = 8;
constexpr int kMaxListBits = 20;

}  // namespace

EncodingVariationID::Malformed::Malformed(uint32_t value) : value_(value) {
    std::snprintf(message_, sizeof message_, "malformed EncodingVariationID 0x%08" PRIx32, value);
}

EncodingVariationID::TooManyVariations::TooManyVariations(uint32_t left, uint32_t right)
    : left_(left), right_(right) {
    std::snprintf(message_, sizeof message_,
                  "adding EncodingVariationIDs 0x%08" PRIx32 " and 0x%08" PRIx32
                  " would exceed the maximum number of variations",
                  left, right);
}

bool EncodingVariationID::IsWellFormedValue(uint32_t value) {
    // A zero group below a non-zero one is accepted: stored values in that shape stay readable.
    int bits = 0;
    for (uint32_t rest = value; rest != 0; rest >>= kGroupBits) {
        // A group could hold up to 31, but only values below 8 are identifiers: 0x43 has the
        // groups 3 and 2 and passes, while 0x08 fails.
        if ((rest & kGroupMask) >= kVariationIdLimit) return false;
        bits += kGroupBits;
        if (bits > kMaxListBits) return false;
    }
    return true;
}

// Rounds up to whole groups: 0x43 uses 10 bits, 1 uses 5 and 0 uses none, so adding an empty list
// changes nothing.
int EncodingVariationID::GroupBits(uint32_t value) {
    int bits = 0;
    for (uint32_t rest = value; rest != 0; rest >>= kGroupBits)
        bits += kGroupBits;
    return bits;
}

void EncodingVariationID::ThrowMalformed(uint32_t value) {
    throw Malformed(value);
}

EncodingVariationID EncodingVariationID::operator+(EncodingVariationID other) const {
    const int a = BitsUsed();
    const int b = other.BitsUsed();
    // Checked before the shift, so that no group is pushed beyond the fourth.
    if (a + b > kMaxListBits) throw TooManyVariations(value_, other.value_);
    // Order matters: 3 + 2 gives (2 << 5) | 3 = 0x43, while 2 + 3 gives 0x62.
    return EncodingVariationID((other.value_ << a) | value_);
}

EncodingVariationID& EncodingVariationID::operator+=(EncodingVariationID other) {
    const int a = BitsUsed();
    const int b = other.BitsUsed();
    if (a + b > kMaxListBits) throw TooManyVariations(value_, other.value_);
    // Both parts are well formed and the sum fits four groups, so the result is too.
    value_ |= other.value_ << a;
    return *this;
}

EncodingVariationID EncodingVariationID::GetFirstVariationID() const {
    const uint32_t first = value_ & kGroupMask;
    if (first >= kVariationIdLimit) throw Malformed(first);
    return EncodingVariationID(first);
}

EncodingVariationID EncodingVariationID::GetRemainingVariationIDs() const {
    // A single identifier shifts down to zero, which is how loops over a list come to their end.
    return EncodingVariationID(value_ >> kGroupBits);
}

}  // namespace varnel
