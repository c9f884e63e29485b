// Positions outside the string throw ky_out_of_range and leave the string as it was.
#include "string_types.h"

#include <varnel/foundation/exceptions.h>

#include <functional>
#include <utility>

namespace varnel {
namespace testing {
namespace {

template <typename String>
class Errors : public ::testing::Test {};
TYPED_TEST_SUITE(Errors, BothStrings, StringNames);

// Runs `op` on `s`, expects ky_out_of_range with its fixed text, and checks `s` kept its
// content and storage.
template <typename String>
void ExpectOutOfRange(const char* name, String& s, const std::function<void(String&)>& op) {
    // Text() makes an independent copy, so the later comparison still means something if the
    // operation overwrites units in place.
    const std::string before = Text(s);
    const auto* storage = s.data();
    const uint32_t capacity = s.capacity();
    try {
        op(s);
        // Records the failure and carries on, so the checks on content, storage and capacity below
        // still run.
        ADD_FAILURE() << name << ": nothing thrown";
    } catch (const ky_logic_error& e) {
        // Catching the base class and then testing the dynamic type turns a different
        // ky_logic_error into an ordinary failure here, instead of letting it escape the test.
        EXPECT_STREQ(e.what(), "ky_out_of_range") << name;
        EXPECT_NE(dynamic_cast<const ky_out_of_range*>(&e), nullptr) << name;
    }
    EXPECT_EQ(Text(s), before) << name;
    EXPECT_EQ(s.data(), storage) << name;
    EXPECT_EQ(s.capacity(), capacity) << name;
}

TYPED_TEST(Errors, PositionsOutsideTheStringThrow) {
    using S = TypeParam;
    using Unit = UnitOf<S>;
    // The limit depends on the operation. On "ab", indexing and erase need an existing unit and
    // throw from position 2, while a substring or a copy may start at the length and throws only
    // from 3.
    const std::vector<std::pair<const char*, std::function<void(S&)>>> on_two_units = {
        {"substring from length + 1", [](S& s) { S t(s, 3, 5); }},
        {"erase at length", [](S& s) { s.erase(2, 1); }},
        {"erase far out", [](S& s) { s.erase(S::npos, 1); }},
        {"at(length)", [](S& s) { s.at(2); }},
        {"const at(length)", [](S& s) { std::as_const(s).at(2); }},
        {"operator[](length)", [](S& s) { s[2]; }},
        {"const operator[](length)", [](S& s) { std::as_const(s)[2]; }},
        {"operator[](npos)", [](S& s) { s[S::npos]; }},
        {"copy from length + 1",
         [](S& s) {
             // As large as the count asked for, so the position is the only thing wrong with the
             // call.
             Unit out[4];
             s.copy(out, 4, 3);
         }},
    };
    for (const auto& [name, op] : on_two_units) {
        S s = Make<S>("ab");
        const S shared = s;  // a throw must not unshare either
        ExpectOutOfRange<S>(name, s, op);
        EXPECT_EQ(shared.data(), s.data()) << name;
    }

    // With length 0 there is no valid index, so even position 0 throws for indexing and for erase
    // with a position. The substring case asks for zero units and must still throw, because the
    // start is checked whatever the count.
    const std::vector<std::pair<const char*, std::function<void(S&)>>> on_null = {
        {"erase(0, 1)", [](S& s) { s.erase(0, 1); }},
        {"erase(0)", [](S& s) { s.erase(0); }},
        {"operator[](0)", [](S& s) { s[0]; }},
        {"const operator[](0)", [](S& s) { std::as_const(s)[0]; }},
        {"at(0)", [](S& s) { s.at(0); }},
        {"const at(0)", [](S& s) { std::as_const(s).at(0); }},
        {"substring from 1", [](S& s) { S t(s, 1, 0); }},
    };
    for (const auto& [name, op] : on_null) {
        S s;
        ExpectOutOfRange<S>(name, s, op);
        // Runs the same operations on a string that has been through an append of nothing, since
        // it too has length 0 and must refuse the same positions.
        S empty_storage;
        empty_storage.append(Units<S>("").data(), 0);
        ExpectOutOfRange<S>(name, empty_storage, op);
    }
}

TYPED_TEST(Errors, TheBoundariesThemselvesAreFine) {
    const TypeParam s = Make<TypeParam>("ab");
    // Starting at the length is allowed: the count of 5 is cut to the 0 units that remain.
    const TypeParam at_end(s, 2, 5);
    EXPECT_TRUE(at_end.empty());
    EXPECT_EQ(at_end.capacity(), 0u);  // null
    EXPECT_EQ(s.at(1), U<TypeParam>('b'));
    UnitOf<TypeParam> out[2] = {};
    EXPECT_EQ(s.copy(out, 5, 2), 0u);
    // A null string gives 0 even for position 7, although on "ab" a copy from position 3 throws.
    EXPECT_EQ(TypeParam().copy(out, 5, 7), 0u);

    TypeParam null;
    // erase() without a position is allowed on a null string, unlike erase(0).
    null.erase();
    EXPECT_TRUE(null.empty());
    TypeParam last = Make<TypeParam>("abc");
    // A count beyond the end is cut to what is left, here one unit.
    last.erase(2, TypeParam::npos);
    EXPECT_EQ(Text(last), "ab");
}

}  // namespace
}  // namespace testing
}  // namespace varnel
