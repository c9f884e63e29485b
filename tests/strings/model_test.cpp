// Random sequences of changes on strings that share storage, checked after every step
// against std::basic_string copies that share nothing.
#include "string_types.h"

#include <random>

namespace varnel {
namespace testing {
namespace {

template <typename String>
class Model : public ::testing::Test {};
TYPED_TEST_SUITE(Model, BothStrings, StringNames);

TYPED_TEST(Model, SharedStringsBehaveLikeIndependentValues) {
    using Unit = UnitOf<TypeParam>;
    using Plain = std::basic_string<Unit>;
    // A small pool makes i and j equal in about one step of five, which brings in self-assignment
    // and self-append, and keeps much of the storage shared.
    constexpr int kPool = 5;
    TypeParam strings[kPool];
    Plain models[kPool];
    // The seed is fixed, so a failure reported for some step comes back at the same step.
    std::mt19937 random(20261222);
    // Gives a value from 0 to bound - 1, and 0 when bound is 0, which avoids a division by zero.
    auto pick = [&random](uint32_t bound) {
        return bound == 0 ? 0u : static_cast<uint32_t>(random() % bound);
    };
    auto text = [&](uint32_t n) {
        Plain units;
        for (uint32_t i = 0; i < n; ++i)
            units.push_back(static_cast<Unit>(pick(4)));  // zeros too
        return units;
    };

    for (int step = 0; step < 20000; ++step) {
        const uint32_t i = pick(kPool);
        const uint32_t j = pick(kPool);
        TypeParam& s = strings[i];
        Plain& m = models[i];
        const uint32_t size = s.size();
        // On an empty string, operations 5 and 6 match no branch and change nothing; the checks
        // below still run.
        const int op = static_cast<int>(pick(10));
        if (op == 0) {
            s = strings[j];
            m = models[j];
        } else if (op == 1) {
            const Plain units = text(pick(6));
            s.append(units.data(), static_cast<uint32_t>(units.size()));
            m += units;
        } else if (op == 2) {
            const uint32_t pos = pick(size + 1);
            const uint32_t n = pick(size - pos + 1);
            // The source is a range of the string's own units, which may be shared or replaced
            // during the call.
            s.append(s.data() + pos, n);
            m += Plain(m, pos, n);
        } else if (op == 3) {
            const uint32_t pos = pick(size + 1);
            const uint32_t n = pick(size - pos + 1);
            s.assign(s.data() + pos, n);
            m = Plain(m, pos, n);
        } else if (op == 4) {
            s += strings[j];
            m += models[j];
        } else if (op == 5 && size > 0) {
            const uint32_t pos = pick(size);
            // May ask for one unit more than remain: with size 4 and pos 1, n runs from 0 to 4
            // although only 3 are left.
            const uint32_t n = pick(size - pos + 2);
            s.erase(pos, n);
            m.erase(pos, n);
        } else if (op == 6 && size > 0) {
            const uint32_t pos = pick(size);
            const Unit unit = static_cast<Unit>(pick(4));
            s[pos] = unit;
            m[pos] = unit;
        } else if (op == 7) {
            const uint32_t pos = pick(size + 1);
            const uint32_t n = pick(size + 2);
            // pos is bounded by the size of s, so s stands in when strings[j] is too short and the
            // constructor never throws.
            s = TypeParam(strings[j].size() >= pos ? strings[j] : s, pos, n);
            // Chooses by the models, because when i equals j the line above has already changed
            // strings[j].
            const Plain& from = models[j].size() >= pos ? models[j] : m;
            m = Plain(from, pos, n);
        } else if (op == 8) {
            // May change the storage but not the content, so the model has no matching step.
            s.c_str();
        } else if (op == 9) {
            s = s + strings[j];
            m = m + models[j];
        }
        // Emptying a string about once in 50 steps holds back the growth from repeated appends of
        // whole strings.
        if (pick(50) == 0) {
            s.erase();
            m.clear();
        }
        // Checks the whole pool, because a write that leaks through shared storage shows up in a
        // string other than the one changed.
        for (int k = 0; k < kPool; ++k) {
            ASSERT_EQ(Plain(strings[k].data(), strings[k].size()), models[k])
                << "string " << k << " after step " << step << " (op " << op << ")";
            ASSERT_LE(strings[k].size(), strings[k].capacity());
        }
    }
}

}  // namespace
}  // namespace testing
}  // namespace varnel
