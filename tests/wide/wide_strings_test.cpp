// The wide string and memory functions against glibc's wcs*/wmem* functions on the same text
// widened to wchar_t, over random strings drawn from a small alphabet (so that searches hit),
// with the few places where Varnel's contract differs checked on their own.
#include <varnel/wide/wide_strings.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "wide/unit_scan.h"
#include "wide/wide_text.h"

namespace varnel {
namespace {

using testing::Narrow;
using testing::W;
using Units = std::vector<ky_wchar>;

// Units that sort differently as signed and unsigned 16-bit values, and a Latin-1 letter.
const ky_wchar kAlphabet[] = {'a', 'b', 'c', 0x00E9, 0x7FFF, 0x8000, 0xFFFF};

// The length is 0 to maxLength, and the alphabet has no zero, so size() - 1 is exactly the
// string's length.
Units RandomText(std::mt19937& random, std::size_t maxLength) {
    Units text(random() % (maxLength + 1));
    for (ky_wchar& unit : text)
        unit = kAlphabet[random() % 7];
    text.push_back(0);
    return text;
}

// Each unit is widened without sign extension, so 0xFFFF becomes 65535 and glibc orders the text
// as unsigned 16-bit values would be ordered.
std::wstring Model(const Units& text) {
    return std::wstring(text.begin(), text.end());  // keeps the terminator
}

// The C standard fixes only the sign of a comparison's result. Reducing the model's result to -1,
// 0 or 1 also requires exactly these values from the functions under test.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Turns a found pointer into an index, or -1 for null, so that results from two buffers with
// different unit sizes can be compared.
template <class T, class U>
std::ptrdiff_t Offset(const T* found, const T* base, const U*) {
    return found == nullptr ? -1 : found - base;
}

TEST(WideStrings, SearchesAndComparisonsMatchGlibc) {
    std::mt19937 random(17);
    for (int round = 0; round < 20000; ++round) {
        const Units a = RandomText(random, 12);
        // Independent random texts are rarely equal, so about one round in four compares a text
        // with its own copy.
        const Units b = random() % 4 == 0 ? a : RandomText(random, 12);
        const Units set = RandomText(random, 3);
        const std::wstring ma = Model(a), mb = Model(b), mset = Model(set);
        // Up to 15, past the longest text of 12, so the limit falls before, on and after the
        // terminator.
        const uint32_t n = random() % 16;
        const ky_wchar ch = kAlphabet[random() % 7];

        ASSERT_EQ(ky_wcslen(a.data()), std::wcslen(ma.c_str()));
        ASSERT_EQ(ky_wcscmp(a.data(), b.data()), Sign(std::wcscmp(ma.c_str(), mb.c_str())));
        // Checked against ky_wcscmp because the C library's wcscoll depends on the locale: here
        // collation is plain unit order.
        ASSERT_EQ(ky_wcscoll(a.data(), b.data()), ky_wcscmp(a.data(), b.data()));
        ASSERT_EQ(ky_wcsncmp(a.data(), b.data(), n), Sign(std::wcsncmp(ma.c_str(), mb.c_str(), n)));
        // A memory comparison does not stop at a terminator, so the count must stay within the
        // shorter vector. Sizes 3 and 8 allow at most 3 units, the shorter text's terminator
        // included.
        const uint32_t common = static_cast<uint32_t>(std::min(a.size(), b.size()));
        const uint32_t m = n < common ? n : common;
        ASSERT_EQ(ky_wmemcmp(a.data(), b.data(), m), Sign(std::wmemcmp(ma.c_str(), mb.c_str(), m)));
        ASSERT_EQ(Offset(ky_wcschr(a.data(), ch), a.data(), &ch),
                  Offset(std::wcschr(ma.c_str(), ch), ma.c_str(), &ch));
        ASSERT_EQ(Offset(ky_wcsrchr(a.data(), ch), a.data(), &ch),
                  Offset(std::wcsrchr(ma.c_str(), ch), ma.c_str(), &ch));
        // The size passed includes the terminator, so the whole vector is searched.
        ASSERT_EQ(Offset(ky_wmemchr(a.data(), ch, static_cast<uint32_t>(a.size())), a.data(), &ch),
                  Offset(std::wmemchr(ma.c_str(), ch, ma.size()), ma.c_str(), &ch));
        ASSERT_EQ(ky_wcsspn(a.data(), set.data()), std::wcsspn(ma.c_str(), mset.c_str()));
        ASSERT_EQ(ky_wcscspn(a.data(), set.data()), std::wcscspn(ma.c_str(), mset.c_str()));
        ASSERT_EQ(Offset(ky_wcspbrk(a.data(), set.data()), a.data(), &ch),
                  Offset(std::wcspbrk(ma.c_str(), mset.c_str()), ma.c_str(), &ch));
        if (a.size() > 1) {  // an empty haystack is the one place the contracts differ
            ASSERT_EQ(Offset(ky_wcsstr(a.data(), set.data()), a.data(), &ch),
                      Offset(std::wcsstr(ma.c_str(), mset.c_str()), ma.c_str(), &ch));
        }
    }
}

// Each round runs the functions in sequence on one pair of buffers. A step starts from what the
// previous one left, and the full buffers are compared after each, so a stray write anywhere shows
// up.
TEST(WideStrings, CopiesMatchGlibc) {
    std::mt19937 random(29);
    for (int round = 0; round < 5000; ++round) {
        const Units src = RandomText(random, 12);
        const Units start = RandomText(random, 6);
        const uint32_t n = random() % 16;
        const std::wstring msrc = Model(src);
        // Forty units hold the largest result: a start of 6, then 12 appended by ky_wcsncat and 12
        // by ky_wcscat, make 30 and a terminator.
        Units dest(40, 0x5555);
        std::wstring mdest(40, 0x5555);

        ky_wcsncpy(dest.data(), src.data(), n);
        std::wcsncpy(&mdest[0], msrc.c_str(), n);
        ASSERT_EQ(Model(dest), mdest);
        // ky_wcsncpy leaves no terminator when n does not exceed the source length. Appending
        // needs a terminated string, so one is put in place first.
        std::copy(start.begin(), start.end(), dest.begin());
        std::copy(start.begin(), start.end(), mdest.begin());
        ky_wcsncat(dest.data(), src.data(), n);
        std::wcsncat(&mdest[0], msrc.c_str(), n);
        ASSERT_EQ(Model(dest), mdest);
        ky_wcscat(dest.data(), src.data());
        std::wcscat(&mdest[0], msrc.c_str());
        ASSERT_EQ(Model(dest), mdest);
        ky_wcscpy(dest.data(), src.data());
        std::wcscpy(&mdest[0], msrc.c_str());
        ASSERT_EQ(Model(dest), mdest);
        ky_wmemset(dest.data() + 3, src[0], n);
        std::wmemset(&mdest[3], msrc[0], n);
        ASSERT_EQ(Model(dest), mdest);
        // Reaches at most unit 20 + 13 = 33, still inside the buffer.
        ky_wmemcpy(dest.data() + 20, src.data(), static_cast<uint32_t>(src.size()));
        std::wmemcpy(&mdest[20], msrc.c_str(), msrc.size());
        ASSERT_EQ(Model(dest), mdest);
        // Overlapping moves in both directions.
        const uint32_t from = random() % 20, to = random() % 20, count = random() % 20;
        // The largest offset and count are 19 each, so a move ends at unit 38 at the latest.
        ky_wmemmove(dest.data() + to, dest.data() + from, count);
        std::wmemmove(&mdest[to], &mdest[from], count);
        ASSERT_EQ(Model(dest), mdest);

        Units transformed(20, 0x5555);
        // The result is the full source length whatever n is, so a caller can detect truncation: a
        // text of 5 with n = 3 still gives 5.
        ASSERT_EQ(ky_wcsxfrm(transformed.data(), src.data(), n), src.size() - 1);
        Units copied(20, 0x5555);
        if (n > 0) ky_wcsncpy(copied.data(), src.data(), n);
        // The stored units must be those of ky_wcsncpy: zero padding up to n, and no terminator
        // when the text does not fit.
        ASSERT_EQ(transformed, copied);
    }
}

TEST(WideStrings, TerminatorAndEmptyPatternRules) {
    Units s = W("xyz");
    // Unlike wcschr and wcsrchr in the C library, a search for zero does not find the terminator.
    // The random texts cannot show this, as their alphabet lacks zero.
    EXPECT_EQ(ky_wcschr(s.data(), 0), nullptr);
    EXPECT_EQ(ky_wcsrchr(s.data(), 0), nullptr);
    EXPECT_EQ(ky_wcschr(s.data(), 0x10078), nullptr);  // not the unit 0x0078
    // An empty pattern matches at the start of a text, but not in an empty text.
    EXPECT_EQ(ky_wcsstr(s.data(), W("").data()), s.data());
    EXPECT_EQ(ky_wcsstr(W("").data(), W("").data()), nullptr);
    Units e = W("\xE9"), plain = W("e");
    // 0x00E9 is above 'e', 0x0065, so the order is by unit value and not by base letter.
    EXPECT_EQ(ky_wcscmp(e.data(), plain.data()), 1);
    EXPECT_EQ(ky_wcsncmp(e.data(), plain.data(), 0), 0);
    // A string that is a prefix of another sorts before it.
    EXPECT_EQ(ky_wcscmp(W("ab").data(), W("abd").data()), -1);
}

TEST(WideStrings, VectorScansAgreeWithThePortableLoops) {
    // Every start alignment and every position of the unit looked for and of the terminator,
    // across the ends of vector blocks.
    std::vector<ky_wchar> buffer(300, 'a');
    for (std::size_t start = 0; start < 40; ++start) {
        for (std::size_t end = start; end < 140; ++end) {
            // The rest of the buffer is all 'a', so this zero is what bounds the scans. It is
            // turned back into 'a' before the next end is tried.
            buffer[end] = 0;
            const ky_wchar* s = buffer.data() + start;
            ASSERT_EQ(detail::UnitLength(s), detail::UnitLengthPortable(s));
            // A hit may fall before the terminator, replace it when hit equals end, or lie just
            // after it at end + 1, where it must not be reported.
            for (std::size_t hit = start; hit < end + 2 && hit < 140; hit += 7) {
                const ky_wchar saved = buffer[hit];
                // 0x8001 has its top bit set and differs from 0x8002 only in the low byte, so the
                // scans must compare whole units.
                buffer[hit] = 0x8001;
                ASSERT_EQ(detail::FindUnitOrEnd(s, 0x8001),
                          detail::FindUnitOrEndPortable(s, 0x8001));
                std::vector<ky_wchar> other(buffer);
                other[hit] = 0x8002;
                ASSERT_EQ(detail::FirstDifferenceOrEnd(s, other.data() + start),
                          detail::FirstDifferenceOrEndPortable(s, other.data() + start));
                // When hit equals end, this puts the terminator back.
                buffer[hit] = saved;
            }
            buffer[end] = 'a';
        }
    }
}

TEST(WideStrings, ComparisonAgreesAcrossPagesAtEveryRelativeShift) {
    // Long strings whose blocks are aligned differently, so that one string's blocks cross a
    // page boundary while the other's do not, with the difference or the end placed around it.
    std::vector<ky_wchar> one(6000), two(6000);
    for (std::size_t i = 0; i < one.size(); ++i)
        one[i] = two[i] = static_cast<ky_wchar>('a' + i % 26);
    for (std::size_t shiftA = 0; shiftA < 72; shiftA += 3) {
        for (std::size_t shiftB = 0; shiftB < 72; shiftB += 5) {
            const ky_wchar* a = one.data() + shiftA;
            ky_wchar* b = two.data() + shiftB;
            // With 16-bit units, 2048 of them fill a 4096-byte page, so 2047 and 2048 place the
            // event on either side of one page length from the start.
            for (std::size_t at : {std::size_t{0}, std::size_t{63}, std::size_t{2047},
                                   std::size_t{2048}, std::size_t{2100}, std::size_t{4500}}) {
                // Zero ends b early and 0xFFFF only differs. The source holds just letters, so the
                // expected index is `at` in both cases.
                for (const ky_wchar other : {ky_wchar{0}, ky_wchar{0xFFFF}}) {
                    // Copying again undoes the unit changed in the previous pass, which could
                    // otherwise stop the scan too early.
                    std::copy(a, a + 5000, b);
                    b[5000] = 0;
                    b[at] = other;
                    ASSERT_EQ(detail::FirstDifferenceOrEnd(a, b),
                              detail::FirstDifferenceOrEndPortable(a, b));
                    // With the arguments swapped, each string takes its turn as the one whose
                    // blocks cross the boundary.
                    ASSERT_EQ(detail::FirstDifferenceOrEnd(b, a),
                              detail::FirstDifferenceOrEndPortable(b, a));
                }
            }
        }
    }
}

TEST(WideStrings, VectorScansStopAtTheLastPageOfAString) {
    // Strings that end at the very end of a page whose next page cannot be read: a scan that
    // read a block across the boundary would fault.
    const long page = sysconf(_SC_PAGESIZE);
    char* pages =
        static_cast<char*>(mmap(nullptr, static_cast<std::size_t>(2 * page), PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    // The second page stays mapped but unreadable, so reading even one byte past the first page
    // raises a fault.
    ASSERT_EQ(mprotect(pages + page, static_cast<std::size_t>(page), PROT_NONE), 0);
    ky_wchar* const end = reinterpret_cast<ky_wchar*>(pages + page);
    for (std::size_t length = 0; length < 200; ++length) {
        // Puts the terminator in the last readable unit. Length 0 leaves just that unit.
        ky_wchar* a = end - length - 1;
        for (std::size_t i = 0; i < length; ++i)
            a[i] = static_cast<ky_wchar>('a' + i % 26);
        a[length] = 0;
        ASSERT_EQ(ky_wcslen(a), length);
        // The unit is absent from the text, so the search has to run right up to the terminator.
        ASSERT_EQ(ky_wcschr(a, 0x2603), nullptr);
        ky_wchar* b = a - 300;  // the same text lower in the page, compared at every shift
        // The longest text takes 200 units with its terminator, so a distance of 300 keeps the
        // copies from overlapping. In a 4096-byte page the lowest copy starts at unit 2048 - 200 -
        // 300 = 1548.
        ky_wcscpy(b, a);
        ASSERT_EQ(ky_wcscmp(a, b), 0);
        ASSERT_EQ(ky_wcscmp(b, a), 0);
    }
    munmap(pages, static_cast<std::size_t>(2 * page));
}

TEST(WideStrings, TokensSkipRunsOfDelimiters) {
    // The text must be writable and outlive the calls: a token ends in a zero stored over its
    // delimiter, and a null first argument continues in the same buffer.
    Units text = W("a,,b");
    const Units comma = W(",");
    EXPECT_EQ(Narrow(ky_wcstok(text.data(), comma.data())), "a");
    EXPECT_EQ(Narrow(ky_wcstok(nullptr, comma.data())), "b");
    EXPECT_EQ(ky_wcstok(nullptr, comma.data()), nullptr);
    // Once the text is used up, further calls keep returning null.
    EXPECT_EQ(ky_wcstok(nullptr, comma.data()), nullptr);

    // A new string of delimiters only leaves nothing to continue, not the previous string.
    Units first = W("x,y");
    EXPECT_EQ(Narrow(ky_wcstok(first.data(), comma.data())), "x");
    Units only = W(",,");
    EXPECT_EQ(ky_wcstok(only.data(), comma.data()), nullptr);
    EXPECT_EQ(ky_wcstok(nullptr, comma.data()), nullptr);
    Units empty = W("");
    EXPECT_EQ(ky_wcstok(empty.data(), comma.data()), nullptr);
}

TEST(WideStrings, EachThreadTokenisesItsOwnString) {
    // Threads alternate calls through a shared turn counter, so their calls interleave.
    constexpr int kThreads = 4;
    // Thread t may call when turn % 4 equals t, so turn 5 is thread 1's second call. If the
    // position were shared between threads, that call would continue in another thread's text.
    std::atomic<int> turn{0};
    std::vector<std::string> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Units text = W(std::string(1, static_cast<char>('a' + t)) + " 1 22 333 4444");
            const Units blank = W(" ");
            ky_wchar* start = text.data();
            // Five tokens and the final null make six steps. Every thread must take the same
            // number, or the others would wait for a turn that never comes.
            for (int step = 0; step < 6; ++step) {
                while (turn.load() % kThreads != t)
                    std::this_thread::yield();
                ky_wchar* token = ky_wcstok(start, blank.data());
                // Later calls pass null and so depend on the position kept for this thread.
                start = nullptr;
                results[t] += token == nullptr ? "|null" : "|" + Narrow(token);
                ++turn;
            }
        });
    }
    // Each thread writes its own element of results, and joining first makes them all complete
    // before they are read.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(results[t],
                  "|" + std::string(1, static_cast<char>('a' + t)) + "|1|22|333|4444|null");
    }
}

}  // namespace
}  // namespace varnel
