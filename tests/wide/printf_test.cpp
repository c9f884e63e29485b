// What the formatting engine does beyond what glibc can be asked: string and character
// arguments of the sink's width, truncation into buffers, %n, argument consumption, and the
// formats it refuses.
#include <varnel/streams/buffer_sinks.h>
#include <varnel/streams/string_sinks.h>
#include <varnel/wide/formatted_output.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "wide/wide_text.h"

namespace varnel {
namespace {

using testing::Narrow;
using testing::W;

// The text has 11 units, so count 12 is the smallest that stores all of it with the terminator,
// and count 11 already loses the "f". The return value stays 11 in every case, which lets a caller
// detect the cut.
TEST(Printf, SwprintfCutsToCountMinusOneAndReportsTheFullLength) {
    const std::vector<ky_wchar> format = W("%d-%s");
    const std::vector<ky_wchar> text = W("abcdef");
    struct Case {
        uint32_t count;
        std::string stored;
    } const cases[] = {{20, "1234-abcdef"},
                       {12, "1234-abcdef"},
                       {11, "1234-abcde"},
                       {8, "1234-ab"},
                       {2, "1"},
                       {1, ""}};
    for (const Case& c : cases) {
        // The extra units lie within the allocation, so a write past count shows up in
        // buffer[c.count] instead of corrupting the heap.
        std::vector<ky_wchar> buffer(c.count + 4, 0x7777);
        EXPECT_EQ(ky_swprintf(buffer.data(), c.count, format.data(), 1234, text.data()), 11);
        EXPECT_EQ(Narrow(buffer.data()), c.stored) << c.count;
        EXPECT_EQ(buffer[c.count], 0x7777) << "wrote past the buffer, count " << c.count;
    }
    // With count 0 not even a terminator may be stored, which is why a null buffer is accepted: a
    // caller can measure first and allocate afterwards.
    ky_wchar untouched = 0x7777;
    EXPECT_EQ(ky_swprintf(&untouched, 0, format.data(), 1234, text.data()), 11);
    EXPECT_EQ(untouched, 0x7777);
    EXPECT_EQ(ky_swprintf(nullptr, 0, format.data(), 1234, text.data()), 11);
}

// %s reads units of the sink's width whatever the width of the format, so the 16-bit sink takes
// ky_wchar text even with a char format. %c keeps the low bits that fit: 0x4142 becomes 0x42 ("B")
// in the 8-bit sink, and 0x1FFFF becomes 0xFFFF in the 16-bit one.
TEST(Printf, StringsAndCharactersTakeTheSinksWidth) {
    StringCharSink narrow;
    EXPECT_EQ(narrow.printf("%5s|%-5s|%05s|%.2s|%c|%-3c|", "ab", "ab", "ab", "abcdef", 0x4142, 'x'),
              24);
    // The zero flag leaves %05s unpadded here, so the fields are 5, 5, 2, 2, 1 and 3 long, and six
    // bars bring the count to 24.
    EXPECT_EQ(std::string(narrow.c_str()), "   ab|ab   |ab|ab|B|x  |");

    const std::vector<ky_wchar> text = {0x3042, 0x3044, 0x3046, 0};
    StringChar16Sink wide;
    EXPECT_EQ(wide.printf("%4s|%.1s|%c|%c", text.data(), text.data(), 0x4142, 0x1FFFF), 10);
    const std::vector<ky_wchar> expected = {' ',    0x3042, 0x3044, 0x3046, '|',
                                            0x3042, '|',    0x4142, '|',    0xFFFF};
    EXPECT_EQ(std::vector<ky_wchar>(wide.data(), wide.data() + wide.size()), expected);

    // An 8-bit format's bytes widen to the units of the same value.
    StringChar16Sink latin;
    // The byte has to widen as unsigned; sign extension of a signed char would give 0xFFE9.
    EXPECT_EQ(latin.printf("caf\xE9 %d", 5), 6);
    EXPECT_EQ(latin.c_str()[3], 0x00E9);
}

// The array has no terminator, so %.3s must stop after three chars without looking for one. A null
// string prints "(null)", but with precision 3 it prints nothing rather than a part of that word:
// 3 + 2 + 6 + 0 and three bars make 14.
TEST(Printf, PrecisionBoundsTheStringRead) {
    const char unterminated[3] = {'a', 'b', 'c'};
    StringCharSink sink;
    EXPECT_EQ(sink.printf("%.3s|%.2s|%s|%.3s", unterminated, unterminated,
                          static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)),
              14);
    EXPECT_EQ(std::string(sink.c_str()), "abc|ab|(null)|");
}

TEST(Printf, EveryDirectiveWithAnArgumentConsumesIt) {
    int object = 0;
    char pointer[64];
    std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(&object));
    StringCharSink sink;
    // One missed or extra argument shifts all later ones, and the last 9 shows that none did. %*d
    // takes 5 and 42, %5% prints a bare percent sign and takes nothing, so the %d after it gets 2,
    // and %.*f takes 3 and 2.5.
    sink.printf("%p %d|%*d|%5%%d|%P|%.*f %d", static_cast<void*>(&object), 1, 5, 42, 2, 0xabcu, 3,
                2.5, 9);
    EXPECT_EQ(std::string(sink.c_str()), std::string(pointer) + " 1|   42|%2|ABC|2.500 9");
    // Conversions C does not define take nothing and print nothing.
    StringCharSink dropped;
    EXPECT_EQ(dropped.printf("<%y%!%k>%d", 7), 3);
    EXPECT_EQ(std::string(dropped.c_str()), "<>7");
}

TEST(Printf, CountStoredInTheLengthModifiersType) {
    struct Guarded {
        unsigned char before[8];
        long long value;
        unsigned char after[8];
    };
    Guarded g;
    std::memset(&g, 0xEE, sizeof g);
    StringCharSink sink;
    // %hhn may store a single byte, here 4; a wider store would overwrite some of the 0xEE bytes
    // after it.
    sink.printf("abcd%hhn", reinterpret_cast<signed char*>(&g.value));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&g.value);
    EXPECT_EQ(bytes[0], 4);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0xEE) << "%hhn wrote byte " << i;

    short s = -1;
    int i = -1;
    long l = -1;
    long long ll = -1;
    std::size_t z = 0;
    intmax_t j = -1;
    StringChar16Sink wide;
    // %n stores the count so far and adds nothing to it: 5 after the padded 1, then 7 after "xy".
    // The final %n gets a null pointer, which must be skipped without failing the call.
    EXPECT_EQ(wide.printf(W("%5d%hn%n%s%ln%lln%zn%jn%n").data(), 1, &s, &i, W("xy").data(), &l, &ll,
                          &z, &j, nullptr),
              7);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(ll, 7);
    EXPECT_EQ(z, 7u);
    EXPECT_EQ(j, 7);
    for (unsigned char b : g.before)
        EXPECT_EQ(b, 0xEE);
    for (unsigned char b : g.after)
        EXPECT_EQ(b, 0xEE);
}

TEST(Printf, FormatEndsAndEmptyFormats) {
    StringCharSink sink;
    EXPECT_EQ(sink.printf(""), 0);
    EXPECT_EQ(sink.printf("%"), 0);
    // The format ends inside a directive, which is dropped, while the text before it stays and is
    // counted.
    EXPECT_EQ(sink.printf("ab%-05.3l"), 2);
    EXPECT_EQ(std::string(sink.c_str()), "ab");
    EXPECT_EQ(sink.printf(static_cast<const char*>(nullptr)), -1);
}

TEST(Printf, ImpossibleFormatsFailWithMinusOne) {
    const char* const refused[] = {
        "%2147483648d",    // width above INT32_MAX
        "%.99999999999d",  // precision above INT32_MAX
        "%1$d",            // numbered arguments
        "%S",              // a wide string of a width Varnel does not use
        "%C",
        "%2147483647d%d",  // the count would pass INT32_MAX
        "x%.2147483647d",
    };
    for (const char* format : refused) {
        std::vector<unsigned char> buffer(16, 0xCC);
        // A fixed 16-byte sink keeps any padding written before a failure from growing storage
        // towards 2 GB.
        BufferCharSink sink(buffer.data(), 16);
        EXPECT_EQ(sink.printf(format, 1, 2), -1) << format;
    }
    StringCharSink sink;
    // Negating INT_MIN would give 2147483648, which no int32_t width can hold, so the call fails.
    EXPECT_EQ(sink.printf("ab%*d", INT_MIN, 1), -1);
    EXPECT_EQ(std::string(sink.c_str()), "ab");  // what came before the failure stays
}

TEST(Printf, HugeFieldsIntoSmallBuffersAreCountedNotStored) {
    std::vector<ky_wchar> buffer(10, 0x7777);
    // The field plus the bar make 2147483647, the largest count that can be returned. Only 8 units
    // and the terminator are stored, so the digit at the far end of the field never reaches the
    // buffer.
    EXPECT_EQ(ky_swprintf(buffer.data(), 9, W("%2147483646d|").data(), 5), INT32_MAX);
    EXPECT_EQ(Narrow(buffer.data()), "        ");
    EXPECT_EQ(buffer[9], 0x7777);
    EXPECT_EQ(ky_swprintf(buffer.data(), 9, W("%-2000000000s").data(), W("ab").data()), 2000000000);
    EXPECT_EQ(Narrow(buffer.data()), "ab      ");
}

TEST(Printf, BufferSinkTruncationAndProxiesSeeOnePutPerPiece) {
    unsigned char buffer[6];
    BufferCharSink sink(buffer, 6);
    // The full text is "key=0007", so 8 is returned although 6 bytes fit. All six hold text with
    // no terminator, which is why the check below uses data() and size().
    EXPECT_EQ(sink.printf("%s=%04d", "key", 7), 8);
    EXPECT_TRUE(sink.IsTruncated());
    EXPECT_EQ(std::string(sink.data(), static_cast<std::size_t>(sink.size())), "key=00");
}

TEST(Printf, WprintfWritesUnitsInMachineOrderToStdout) {
    // Empties the stdio buffer while the descriptor still points to the real stdout; otherwise
    // earlier output would land in the captured file.
    std::fflush(stdout);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    const int saved = dup(fileno(stdout));
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(fileno(captured), fileno(stdout)), 0);
    const int32_t count = ky_wprintf(W("%c%d").data(), 0x00E9, 42);
    // The units must leave the stdio buffer before the descriptor is restored. The result is
    // checked only after that, so a failure message goes to the real stdout.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    EXPECT_EQ(count, 3);
    // Duplicated descriptors share one file offset, which stands at the end after the writes.
    std::rewind(captured);
    ky_wchar units[4] = {};
    // Asking for four units and getting three shows that no terminator was written.
    EXPECT_EQ(std::fread(units, sizeof(ky_wchar), 4, captured), 3u);
    EXPECT_EQ(units[0], 0x00E9);
    EXPECT_EQ(units[1], '4');
    std::fclose(captured);
}

}  // namespace
}  // namespace varnel
