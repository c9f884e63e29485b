// Copies share storage, and every change makes it private first, so no copy ever sees
// another's change.
#include "string_types.h"

#include <functional>
#include <utility>

namespace varnel {
namespace testing {
namespace {

template <typename String>
class Sharing : public ::testing::Test {};
TYPED_TEST_SUITE(Sharing, BothStrings, StringNames);

TYPED_TEST(Sharing, CopiesAndWholeSubstringsShareTheStorage) {
    const TypeParam s = Make<TypeParam>("abcdef");
    const TypeParam copy = s;
    TypeParam assigned;
    assigned = s;
    TypeParam via_assign;
    via_assign.assign(s);
    // A substring that covers the whole string shares like a copy, whether the count is given or
    // left to its default.
    const TypeParam whole(s, 0, 6);
    const TypeParam whole_by_default(s, 0);
    const TypeParam* sharers[] = {&copy, &assigned, &via_assign, &whole, &whole_by_default};
    for (const TypeParam* other : sharers) {
        EXPECT_EQ(other->data(), s.data());
    }
    // Runs to the end of s but starts at 1, so it gets its own storage; substrings do not point
    // into the middle of another string's units.
    const TypeParam part(s, 1, 5);
    EXPECT_NE(part.data(), s.data());
    EXPECT_EQ(Text(part), "bcdef");
}

// Each mutating member, applied to a copy that shares its storage with an original.
template <typename String>
std::vector<std::pair<const char*, std::function<void(String&)>>> Mutators() {
    using Unit = UnitOf<String>;
    // Static so that the lambdas can use it without a capture and after this function has
    // returned. Each string type has its own instance.
    static const std::vector<Unit> text = Units<String>("XYZ");
    // These run on "abcdef", so positions 1 and 2 exist and the last count of 100 is cut to the
    // length. The entries that assign or append reach their change through different overloads,
    // and each of those must unshare by itself.
    return {
        {"operator[]", [](String& s) { s[1] = Unit('!'); }},
        {"at", [](String& s) { s.at(1) = Unit('!'); }},
        {"assign(units, n)", [](String& s) { s.assign(text.data(), 3); }},
        {"assign(text)", [](String& s) { s.assign(text.data()); }},
        {"assign(string)", [](String& s) { s.assign(Make<String>("other")); }},
        {"operator=(text)", [](String& s) { s = text.data(); }},
        {"operator=(string)", [](String& s) { s = Make<String>("other"); }},
        {"append", [](String& s) { s.append(text.data(), 3); }},
        {"append nothing", [](String& s) { s.append(text.data(), 0); }},
        {"+= string", [](String& s) { s += Make<String>("XY"); }},
        {"+= text", [](String& s) { s += text.data(); }},
        {"+= unit", [](String& s) { s += Unit('!'); }},
        {"erase()", [](String& s) { s.erase(); }},
        {"erase(pos, n)", [](String& s) { s.erase(2, 2); }},
        {"erase(pos)", [](String& s) { s.erase(1); }},
        {"erase everything", [](String& s) { s.erase(0, 100); }},
    };
}

TYPED_TEST(Sharing, EveryChangeToACopyLeavesTheOriginalAlone) {
    for (const auto& [name, mutate] : Mutators<TypeParam>()) {
        const TypeParam original = Make<TypeParam>("abcdef");
        const auto* storage = original.data();
        TypeParam copy = original;
        // Sharing has to be in place first, or the checks after the change would prove nothing.
        ASSERT_EQ(copy.data(), storage);
        mutate(copy);
        EXPECT_EQ(Text(original), "abcdef") << name;
        EXPECT_EQ(original.data(), storage) << name;
        EXPECT_EQ(original.capacity(), 6u) << name;
        // The erasing entries can leave no units, so only copies with content are compared.
        // Appending nothing leaves all six units and must still move the copy to storage of its
        // own.
        if (!copy.empty()) {
            EXPECT_NE(copy.data(), storage) << name;
        }
    }
}

TYPED_TEST(Sharing, EveryChangeToTheOriginalLeavesTheCopyAlone) {
    for (const auto& [name, mutate] : Mutators<TypeParam>()) {
        TypeParam original = Make<TypeParam>("abcdef");
        const TypeParam copy = original;
        // The reverse direction: the string that first created the storage has no special right to
        // it and must also leave it to the copy.
        mutate(original);
        EXPECT_EQ(Text(copy), "abcdef") << name;
    }
}

TYPED_TEST(Sharing, APrivateStringChangesInPlace) {
    TypeParam s = Make<TypeParam>("abcdef");
    // The order of the changes keeps the text within its six units: the erase brings it to 5 and
    // the append back to 6. Appending first would need 7 and could replace the storage.
    const auto* storage = s.data();
    s[0] = U<TypeParam>('A');
    s.at(1) = U<TypeParam>('B');
    s.erase(4, 1);
    s += U<TypeParam>('g');
    s.assign(Units<TypeParam>("xyz").data(), 3);
    EXPECT_EQ(s.data(), storage);
    EXPECT_EQ(Text(s), "xyz");
}

TYPED_TEST(Sharing, AReferenceWritesOnlyIntoTheStringItCameFrom) {
    TypeParam s = Make<TypeParam>("abc");
    TypeParam t = s;
    // The non-const operator[] must unshare when it hands out the reference, because the later
    // write through it is a plain store that the string cannot notice.
    UnitOf<TypeParam>& first = t[0];
    first = U<TypeParam>('X');
    EXPECT_EQ(Text(s), "abc");
    EXPECT_EQ(Text(t), "Xbc");
}

TYPED_TEST(Sharing, ConstAccessAndQueriesNeverUnshare) {
    // Both are const so that the const overloads of operator[] and at are chosen; the others
    // unshare even if the caller only reads.
    const TypeParam s = Make<TypeParam>("abc");
    const TypeParam t = s;
    EXPECT_EQ(t[1], U<TypeParam>('b'));
    EXPECT_EQ(t.at(2), U<TypeParam>('c'));
    EXPECT_EQ(t.compare(s), 0);
    EXPECT_EQ(t.find(s), 0u);
    UnitOf<TypeParam> out[3] = {};
    EXPECT_EQ(t.copy(out, 3), 3u);
    EXPECT_EQ(t.data(), s.data());
}

// Regression: c_str on one copy of full storage (capacity equal to length) used to grow the
// shared storage and free the units the other copies still pointed into. Only the string that
// asks for the terminator may get new storage.
TYPED_TEST(Sharing, CStrOfFullSharedStorageLeavesTheOtherCopiesInPlace) {
    const TypeParam a = Make<TypeParam>("abc");
    // Three units in a capacity of 3 leave no place for a terminator, which is the case this test
    // is about.
    ASSERT_EQ(a.capacity(), a.size());
    const TypeParam b = a;
    const auto* storage = a.data();
    // b must move to storage with room for the zero, while a stays at its old address with its
    // units intact.
    const auto* terminated = b.c_str();
    EXPECT_EQ(a.data(), storage);
    EXPECT_EQ(storage[0], U<TypeParam>('a'));
    EXPECT_EQ(Text(a), "abc");
    EXPECT_EQ(terminated[3], U<TypeParam>('\0'));
    EXPECT_EQ(Text(b), "abc");
    // A second c_str finds room and writes no new storage; the private one grows in place.
    EXPECT_EQ(b.c_str(), terminated);
    TypeParam alone = Make<TypeParam>("xyz");
    // The capacity goes from 3 to 4 to hold the terminator, and the length does not count it.
    alone.c_str();
    EXPECT_EQ(alone.capacity(), 4u);
}

TYPED_TEST(Sharing, ConcatenationLeavesItsOperandsAlone) {
    const TypeParam a = Make<TypeParam>("ab");
    const TypeParam b = Make<TypeParam>("cd");
    // Kept to show at the end that none of the sums wrote into a or moved it, even those whose
    // result starts with its text.
    const auto* storage = a.data();
    EXPECT_EQ(Text(a + b), "abcd");
    EXPECT_EQ(Text(a + Units<TypeParam>("xyz").data()), "abxyz");
    EXPECT_EQ(Text(a + U<TypeParam>('!')), "ab!");
    // A null string is neutral on either side, and two of them give an empty result.
    EXPECT_EQ(Text(TypeParam() + b), "cd");
    EXPECT_EQ(Text(a + TypeParam()), "ab");
    EXPECT_TRUE((TypeParam() + TypeParam()).empty());
    EXPECT_EQ(Text(a), "ab");
    EXPECT_EQ(a.data(), storage);
    EXPECT_EQ(Text(b), "cd");
}

TYPED_TEST(Sharing, MovingHandsOverTheStorageAndLeavesTheSourceNull) {
    TypeParam s = Make<TypeParam>("abc");
    const auto* storage = s.data();
    // The equal address shows that no units were copied: the block changes hands.
    TypeParam moved = std::move(s);
    EXPECT_EQ(moved.data(), storage);
    EXPECT_EQ(s.capacity(), 0u);  // NOLINT(bugprone-use-after-move): defined as null
    TypeParam target = Make<TypeParam>("xyz");
    // target already holds "xyz", which the assignment replaces with the block that came from s
    // through moved.
    target = std::move(moved);
    EXPECT_EQ(target.data(), storage);
    EXPECT_EQ(moved.capacity(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(Text(target), "abc");
}

}  // namespace
}  // namespace testing
}  // namespace varnel
