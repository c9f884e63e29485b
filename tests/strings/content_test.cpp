// What the strings hold: embedded zeros, the empty forms, comparison, search, and changes
// whose source lies inside the string itself.
#include "string_types.h"

namespace varnel {
namespace testing {
namespace {

template <typename String>
class Content : public ::testing::Test {};
TYPED_TEST_SUITE(Content, BothStrings, StringNames);

// Four ways to an empty string must end alike: capacity 0, yet a data() pointer that is not null
// and points at a zero unit. Callers may therefore read data()[0] without testing for emptiness
// first.
TYPED_TEST(Content, EmptyTextsGiveTheNullString) {
    const auto empty = Units<TypeParam>("");
    const auto some = Units<TypeParam>("abc");
    const TypeParam strings[] = {TypeParam(), TypeParam(empty.data()), TypeParam(some.data(), 0),
                                 TypeParam(static_cast<const UnitOf<TypeParam>*>(nullptr))};
    for (const TypeParam& s : strings) {
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(s.size(), 0u);
        EXPECT_EQ(s.length(), 0u);
        EXPECT_EQ(s.capacity(), 0u);
        ASSERT_NE(s.data(), nullptr);
        EXPECT_EQ(s.data()[0], 0);
        EXPECT_EQ(s.c_str(), s.data());
    }
    // Assigning an empty text must give up the storage, not just set the length to zero: capacity
    // goes from that of "abc" to 0, by the counted form and by the zero-terminated one.
    TypeParam assigned = Make<TypeParam>("abc");
    assigned.assign(some.data(), 0);
    EXPECT_EQ(assigned.capacity(), 0u);
    assigned = Make<TypeParam>("abc");
    assigned = empty.data();
    EXPECT_EQ(assigned.capacity(), 0u);
}

TYPED_TEST(Content, ZeroUnitsAreContentLikeAnyOther) {
    // The explicit count of 4 is needed because strlen would stop at the embedded zero and give a
    // string of one unit.
    const TypeParam s = Make<TypeParam>("a\0bx", 4);
    EXPECT_EQ(s.size(), 4u);
    const auto* text = s.c_str();
    // Four units of content and the terminator that c_str() puts after them.
    const UnitOf<TypeParam> expected[] = {'a', 0, 'b', 'x', 0};
    EXPECT_TRUE(std::equal(expected, expected + 5, text));

    TypeParam t = s;
    t += s;
    t += U<TypeParam>('\0');
    // 4 + 4 + 1 units. The last zero is content added by +=, so size() counts it, unlike a
    // terminator.
    EXPECT_EQ(Text(t), std::string("a\0bxa\0bx\0", 9));
    EXPECT_EQ(Text(TypeParam(t, 1, 5)), std::string("\0bxa\0", 5));
    // The x at index 3 is followed by 'a', so the first x with a zero behind it is the one at
    // index 7.
    EXPECT_EQ(t.find(Make<TypeParam>("x\0", 2)), 7u);
    // Zeros stand at 1, 5 and 8; starting at 2 skips the first and finds the one at 5.
    EXPECT_EQ(t.find(Make<TypeParam>("\0", 1), 2), 5u);
    t.erase(0, 2);
    EXPECT_EQ(Text(t), std::string("bxa\0bx\0", 7));
    // The nines are sentinels. Copying 3 units from position 1 writes 0, 'b', 'x' and must leave
    // the fourth slot untouched.
    UnitOf<TypeParam> out[4] = {9, 9, 9, 9};
    EXPECT_EQ(s.copy(out, 3, 1), 3u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], U<TypeParam>('b'));
    EXPECT_EQ(out[3], 9);  // no terminator
}

TYPED_TEST(Content, CompareOrdersAsUnsignedAndStopsAtACommonZero) {
    // Units decide first, up to a difference or a zero common to both; after that only the lengths
    // count. So "a\0b" against "a\0d" gives 0 at 3 units each, but -1 when the right side has 4. A
    // result of 0 therefore does not prove equal content.
    const struct {
        const char* a;
        std::size_t a_size;
        const char* b;
        std::size_t b_size;
        int sign;
    } cases[] = {
        {"a\0b", 3, "a\0d", 3, 0},  // stops at the shared zero, lengths equal
        {"a\0b", 3, "a\0dd", 4, -1}, {"ab", 2, "abd", 3, -1},    {"abd", 3, "ab", 2, 1},
        {"abc", 3, "abd", 3, -1},    {"b", 1, "abc", 3, 1},      {"abc", 3, "abc", 3, 0},
        {"a\0", 2, "a", 1, 1},       {"\x7f", 1, "\x80", 1, -1},  // unsigned: 0x80 is above 0x7F
        {"\xff", 1, "a", 1, 1},      {"", 0, "", 0, 0},          {"", 0, "a", 1, -1},
        {"a", 1, "", 0, 1},
    };
    // Reduces the result to -1, 0 or 1, because the cases fix only its sign and not its size.
    auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        const TypeParam a = Make<TypeParam>(c.a, c.a_size);
        const TypeParam b = Make<TypeParam>(c.b, c.b_size);
        EXPECT_EQ(sign(a.compare(b)), c.sign) << Text(a) << " vs " << Text(b);
    }
    // Null and non-null empty storage compare equal to each other.
    TypeParam empty_storage;
    empty_storage.append(Units<TypeParam>("").data(), 0);
    EXPECT_EQ(empty_storage.compare(TypeParam()), 0);
    EXPECT_EQ(TypeParam().compare(empty_storage), 0);
}

TYPED_TEST(Content, WideUnitsCompareAsUnsigned16BitValues) {
    // For the narrow type the body is empty, so that instance passes without checking anything.
    if constexpr (std::is_same_v<TypeParam, ky_wstring>) {
        // Read as a signed 16-bit value, 0xFFFF would be -1 and sort below 0x7FFF.
        const ky_wchar high[] = {0xFFFF};
        const ky_wchar low[] = {0x7FFF};
        EXPECT_GT(ky_wstring(high, 1).compare(ky_wstring(low, 1)), 0);
        // The first units are equal and have a zero low byte. A comparison that worked on bytes
        // and stopped at a zero one could miss that 0x41 is above 0x40 in the second unit.
        const ky_wchar ab[] = {0x0100, 0x0041};
        const ky_wchar aa[] = {0x0100, 0x0040};
        EXPECT_GT(ky_wstring(ab, 2).compare(ky_wstring(aa, 2)), 0);
    }
}

TYPED_TEST(Content, FindScansForwardFromThePosition) {
    // A start past the end is no error here: a nonempty pattern gives npos, and an empty one gives
    // the start itself, even 7 in a text of three. "aab" in "aaab" fails at 0 on its third unit
    // and matches at 1, so the scan must move on by one unit, not by the two that matched.
    const struct {
        const char* text;
        const char* pattern;
        uint32_t pos;
        uint32_t expected;
    } cases[] = {
        {"abc", "", 7, 7},  // an empty pattern is found wherever asked
        {"", "", 0, 0},
        {"abc", "xyz", 0, TypeParam::npos},
        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", 2, 4},
        {"abcabc", "bc", 5, TypeParam::npos},
        {"abcabc", "abc", 3, 3},
        {"abcabc", "abc", 4, TypeParam::npos},
        {"ab", "abc", 0, TypeParam::npos},
        {"", "a", 0, TypeParam::npos},
        {"aaab", "aab", 0, 1},
        {"abc", "c", TypeParam::npos, TypeParam::npos},
    };
    for (const auto& c : cases) {
        const TypeParam text = Make<TypeParam>(c.text);
        EXPECT_EQ(text.find(Make<TypeParam>(c.pattern), c.pos), c.expected)
            << c.pattern << " in " << c.text << " from " << c.pos;
    }
    const TypeParam s = Make<TypeParam>("abab");
    EXPECT_EQ(s.find(s), 0u);
    EXPECT_EQ(s.find(Make<TypeParam>("ab")), 0u);  // pos defaults to 0
}

TYPED_TEST(Content, AStringAppendedToItselfDoublesInEveryStateOfItsStorage) {
    // Full storage (must grow), storage with room, and shared storage.
    TypeParam full = Make<TypeParam>("abcd");
    // Without this precondition the append below might find room and never take the growing path.
    ASSERT_EQ(full.capacity(), 4u);
    // The source pointer lies in the very storage that growing replaces, so the old units must
    // stay readable until they have been copied.
    full.append(full.data(), full.size());
    EXPECT_EQ(Text(full), "abcdabcd");

    TypeParam roomy = Make<TypeParam>("ab");
    // Going from two units to three leaves a capacity of 4, which is room for one more unit but
    // not for a doubling.
    roomy += U<TypeParam>('c');
    ASSERT_EQ(roomy.capacity(), 4u);
    roomy += roomy;  // capacity 4, needs 6: grows while reading itself
    EXPECT_EQ(Text(roomy), "abcabc");
    // Cuts "abcabc" back to "ab" while the capacity stays, so the next doubling needs exactly 4
    // units and can be done in place.
    roomy.erase(2, 4);
    ASSERT_GE(roomy.capacity(), 4u);
    roomy += roomy;  // fits
    EXPECT_EQ(Text(roomy), "abab");

    TypeParam shared = Make<TypeParam>("xyz");
    // The second holder forces new storage for the doubled text, while its source is the storage
    // both still share.
    const TypeParam other = shared;
    shared += shared;
    EXPECT_EQ(Text(shared), "xyzxyz");
    EXPECT_EQ(Text(other), "xyz");

    TypeParam partial = Make<TypeParam>("abcde");
    partial.append(partial.data() + 1, 3);
    EXPECT_EQ(Text(partial), "abcdebcd");
}

TYPED_TEST(Content, AssignmentFromItselfKeepsTheText) {
    TypeParam s = Make<TypeParam>("abcdef");
    // Self-assignment must keep this block. Releasing the old storage before taking hold of the
    // new would free the units about to be assigned.
    const auto* storage = s.data();
    const TypeParam& itself = s;  // through a reference, as a caller's aliasing would
    s = itself;
    s.assign(s);
    EXPECT_EQ(s.data(), storage);
    EXPECT_EQ(Text(s), "abcdef");

    // Units 2 to 4 move to 0 to 2, so source and target overlap at index 2 and the order of
    // copying matters.
    s.assign(s.data() + 2, 3);  // overlapping, in place
    EXPECT_EQ(Text(s), "cde");
    s.assign(s.data(), s.size());
    EXPECT_EQ(Text(s), "cde");

    TypeParam shared = Make<TypeParam>("abcdef");
    const TypeParam keep = shared;
    // The same kind of overlap, but keep holds the storage too, so the four units must go to a new
    // block and not be moved within the old one.
    shared.assign(shared.data() + 1, 4);
    EXPECT_EQ(Text(shared), "bcde");
    EXPECT_EQ(Text(keep), "abcdef");

    TypeParam growing = Make<TypeParam>("ab");
    growing += growing;
    // The argument points into the string's own storage and has no count, so its length comes from
    // the terminator that c_str() has just provided.
    growing.assign(growing.c_str());
    EXPECT_EQ(Text(growing), "abab");
}

TYPED_TEST(Content, CStrKeepsTheContentOfEverySharer) {
    TypeParam s = Make<TypeParam>("abc");
    const TypeParam t = s;
    const auto* text = t.c_str();
    EXPECT_EQ(text[3], 0);
    EXPECT_EQ(Text(s), "abc");
    // With storage still in common, 'd' would land at index 3, on the terminator that t relies on.
    s += U<TypeParam>('d');
    EXPECT_EQ(Text(t), "abc");
    EXPECT_EQ(t.c_str()[3], 0);
}

// Callers pass names as literals wherever a string is taken by value or const reference.
uint32_t LengthOf(const ky_string& s) {
    return s.size();
}

TEST(ContentConversions, TextsConvertToStringsImplicitly) {
    // The parameter is a const reference to a string, so the literal becomes a temporary that
    // lives until the call returns.
    EXPECT_EQ(LengthOf("Shift_JIS"), 9u);
    ky_string s = "EUC-JP";
    s = "ISO-2022-JP";
    EXPECT_EQ(Text(s), "ISO-2022-JP");
    // The left operand is a plain character pointer, so this cannot be a member of the string
    // class and needs a free operator+.
    EXPECT_EQ(Text("x" + s), "xISO-2022-JP");
    // Zero-terminated by hand; the size counts 16-bit units, so this single character gives 1.
    const ky_wchar wide[] = {0x3042, 0};
    const ky_wstring w = wide;
    EXPECT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], 0x3042);
}

}  // namespace
}  // namespace testing
}  // namespace varnel
