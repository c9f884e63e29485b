/*
 * Interprets a printf-style format and writes the result to a sink, counting output units as it
 * goes. A loop copies literal text, parses a directive into flags, width, precision, length and
 * conversion, then lets the conversion fetch its argument and lay out a field or text. The output
 * steps first add to a shared count, which can refuse, and then gather units in a pending buffer
 * that is flushed when it runs short of room and once more at the end. Arguments are read in
 * format order through the caller's list, so reading one with the wrong type would misplace those
 * after it.
 */
#include "wide/format_engine.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <type_traits>

namespace varnel {
namespace detail {
namespace {

// The count is returned as an int32_t with -1 for failure, so the total may not pass this. Being
// 64-bit, it lets the limit be tested without overflow.
constexpr int64_t kMaxCount = INT32_MAX;
// Padding and widened text go to the sink in pieces of this many units.
constexpr int32_t kPadPiece = 64;
constexpr int32_t kWidenPiece = 1024;
// Fields up to this many units are composed on the stack and put whole.
constexpr int64_t kSmallField = 128;

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kMax, kSize, kPtrdiff, kLongDouble };

// One parsed directive. A width or precision of -1 means none was given, which differs from 0: the
// value 0 prints no digits under precision 0, but one digit without a precision.
struct Directive {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    int32_t width = -1;
    int32_t precision = -1;
    Length length = Length::kNone;
    uint32_t conversion = 0;
};

// Maps a sink to its output unit. The general case has no definition, so an engine over another
// sink type does not compile.
template <class Sink>
struct UnitOf;
template <>
struct UnitOf<CharSink> {
    using type = unsigned char;
};
template <>
struct UnitOf<Char16Sink> {
    using type = ky_wchar;
};

// Takes units of either width; the C library's isdigit would be undefined for 16-bit units above
// 255.
bool IsDigit(uint32_t unit) {
    return unit >= '0' && unit <= '9';
}

// A field as the engine writes it: prefix (sign, 0x), zeros, body, padded to the width.
struct Field {
    // The texts are borrowed, often from a local buffer of the formatting method, so they must
    // stay alive until PutField returns.
    const char* prefix = "";
    int32_t prefixLength = 0;
    int64_t zeros = 0;
    const char* body = "";
    int64_t bodyLength = 0;
    bool zeroPadding = false;  // the width is filled with zeros after the prefix
};

// Text of one host-formatted directive: small results stay on the stack, longer ones (a
// large precision) get a heap block of the exact size.
class HostText {
  public:
    // The first snprintf both tries the small buffer and measures, since it returns the full
    // length even when it cuts the text short. A result of 127 characters fits with its
    // terminator; one of 128 takes a heap block of 129 and a second pass. The directive must take
    // exactly one argument, of type Value.
    template <class Value>
    bool Format(const char* directive, Value value) {
        const int n = std::snprintf(small_, sizeof small_, directive, value);
        if (n < 0) return false;
        length_ = n;
        if (static_cast<std::size_t>(n) < sizeof small_) {
            text_ = small_;
            return true;
        }
        large_.reset(new char[static_cast<std::size_t>(n) + 1]);
        std::snprintf(large_.get(), static_cast<std::size_t>(n) + 1, directive, value);
        text_ = large_.get();
        return true;
    }
    const char* text() const { return text_; }
    int64_t length() const { return length_; }

  private:
    char small_[128];
    std::unique_ptr<char[]> large_;
    // May point into small_ of this same object, so a formatted HostText has to stay where it is.
    const char* text_ = small_;
    int64_t length_ = 0;
};

// An engine serves one call: the count and the pending buffer start empty and Run does not reset
// them.
template <class Sink, class FormatUnit>
class Engine {
  public:
    using Unit = typename UnitOf<Sink>::type;

    Engine(Sink& sink, va_list* arguments) : sink_(sink), arguments_(arguments) {}

    // Flushes on failure too, so output gathered before a bad directive still reaches the sink
    // although -1 is returned.
    int32_t Run(const FormatUnit* p) {
        const int32_t count = RunBody(p);
        Flush();
        return count;
    }

  private:
    // For "a%5d" with 7, PutLiteral gets the a, Parse stops behind the d with width 5, Convert
    // adds four blanks and the 7, and the next pass meets the terminator and returns 6.
    int32_t RunBody(const FormatUnit* p) {
        if (p == nullptr) return -1;
        for (;;) {
            const FormatUnit* run = p;
            while (*p != 0 && *p != '%')
                ++p;
            if (p != run && !PutLiteral(run, p)) return -1;
            // The cast loses nothing, because Count keeps count_ within INT32_MAX.
            if (*p == 0) return static_cast<int32_t>(count_);
            ++p;
            Directive directive;
            if (!Parse(p, directive)) return -1;
            if (directive.conversion == 0) return static_cast<int32_t>(count_);
            if (!Convert(directive)) return -1;
        }
    }

    // Flags, width, precision and length, then the conversion unit (0 if the format ended
    // first). False for what C would read as an argument this engine cannot take.
    bool Parse(const FormatUnit*& p, Directive& d) {
        // Flags may come in any order and repeat. A leading 0 is taken here as a flag, so "%05d"
        // sets zero and leaves 5 to be read as the width.
        for (;; ++p) {
            const uint32_t unit = *p;
            if (unit == '-') {
                d.left = true;
            } else if (unit == '+') {
                d.plus = true;
            } else if (unit == ' ') {
                d.space = true;
            } else if (unit == '#') {
                d.alternate = true;
            } else if (unit == '0') {
                d.zero = true;
            } else if (unit != '\'') {  // digit grouping: accepted, Varnel formats without locale
                break;
            }
        }
        if (*p == '*') {
            ++p;
            int value = va_arg(*arguments_, int);
            // A negative width from the arguments means left-justified with its absolute value: -8
            // acts like "%-8". INT32_MIN is refused because its negation does not fit an int.
            if (value < 0) {
                if (value == INT32_MIN) return false;
                d.left = true;
                value = -value;
            }
            d.width = value;
            if (IsDigit(*p)) return false;  // "*m$" takes a numbered argument
        } else if (IsDigit(*p)) {
            if (!ReadNumber(p, d.width)) return false;
            if (*p == '$') return false;  // numbered arguments are not supported
        }
        if (*p == '.') {
            ++p;
            // A dot without a number means precision 0, not a missing precision.
            d.precision = 0;
            if (*p == '*') {
                ++p;
                const int value = va_arg(*arguments_, int);
                d.precision = value < 0 ? -1 : value;  // a negative precision is none
                if (IsDigit(*p)) return false;
            } else if (IsDigit(*p) && !ReadNumber(p, d.precision)) {
                return false;
            }
        }
        ReadLength(p, d);
        d.conversion = *p;
        // The terminator is not stepped over, so p never passes the end of the format.
        if (d.conversion != 0) ++p;
        return true;
    }

    // The limit is tested after each digit, so the 64-bit number cannot overflow before it is
    // noticed: 2147483647 passes and 2147483648 fails. On failure value is left unset, which is
    // enough because the caller then gives up the whole call.
    static bool ReadNumber(const FormatUnit*& p, int32_t& value) {
        int64_t number = 0;
        for (; IsDigit(*p); ++p) {
            number = number * 10 + (*p - '0');
            if (number > INT32_MAX) return false;
        }
        value = static_cast<int32_t>(number);
        return true;
    }

    // Takes one modifier at most. Whatever follows is read as the conversion, so in "%hld" the l
    // becomes an unknown conversion that prints nothing, and the d is literal text.
    static void ReadLength(const FormatUnit*& p, Directive& d) {
        switch (*p) {
            case 'h':
                ++p;
                d.length = Length::kShort;
                if (*p == 'h') {
                    ++p;
                    d.length = Length::kChar;
                }
                return;
            case 'l':
                ++p;
                d.length = Length::kLong;
                if (*p == 'l') {
                    ++p;
                    d.length = Length::kLongLong;
                }
                return;
            case 'q':
                ++p, d.length = Length::kLongLong;
                return;
            case 'L':
                ++p, d.length = Length::kLongDouble;
                return;
            case 'j':
                ++p, d.length = Length::kMax;
                return;
            case 'z':
                ++p, d.length = Length::kSize;
                return;
            case 't':
                ++p, d.length = Length::kPtrdiff;
                return;
            default:
                return;
        }
    }

    // False ends the call with -1. True does not promise output, as %n and unknown conversions
    // print nothing.
    bool Convert(const Directive& d) {
        switch (d.conversion) {
            case 'd':
            case 'i':
                return FormatSigned(d, FetchSigned(d.length));
            case 'o':
            case 'u':
            case 'x':
            case 'X':
            case 'P':
                return FormatUnsigned(d, FetchUnsigned(d.length));
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                return FormatFloating(d);
            case 'p':
                return FormatPointer(d);
            case 'c': {
                const Unit unit = static_cast<Unit>(va_arg(*arguments_, int));
                // The length is given as 1 and no terminator is looked for, so a zero unit is
                // output like any other.
                return PutText(d, &unit, 1);
            }
            case 's':
                return FormatString(d);
            case 'n':
                StoreCount(d.length);
                return true;
            case '%':
                return PutAscii("%", 1);
            case 'S':
            case 'C':
                return false;  // C gives these a wide argument of a width Varnel does not use
            default:
                return true;  // not a C conversion: no argument, no output
        }
    }

    // Types narrower than int are promoted when passed through an ellipsis, so hh and h must read
    // an int and narrow it afterwards: 300 under hh becomes 44. Widening the results to long long
    // lets one formatter serve all sizes.
    long long FetchSigned(Length length) {
        switch (length) {
            case Length::kChar:
                return static_cast<signed char>(va_arg(*arguments_, int));
            case Length::kShort:
                return static_cast<short>(va_arg(*arguments_, int));
            case Length::kLong:
                return va_arg(*arguments_, long);
            case Length::kLongLong:
            case Length::kLongDouble:
                return va_arg(*arguments_, long long);
            case Length::kMax:
                return va_arg(*arguments_, intmax_t);
            case Length::kSize:
                return va_arg(*arguments_, std::make_signed_t<std::size_t>);
            case Length::kPtrdiff:
                return va_arg(*arguments_, std::ptrdiff_t);
            case Length::kNone:
                break;
        }
        return va_arg(*arguments_, int);
    }

    // Narrowing before widening drops the promoted sign bits: -1 under "%hhx" is cut to 255 and
    // prints ff rather than ffffffff.
    unsigned long long FetchUnsigned(Length length) {
        switch (length) {
            case Length::kChar:
                return static_cast<unsigned char>(va_arg(*arguments_, unsigned));
            case Length::kShort:
                return static_cast<unsigned short>(va_arg(*arguments_, unsigned));
            case Length::kLong:
                return va_arg(*arguments_, unsigned long);
            case Length::kLongLong:
            case Length::kLongDouble:
                return va_arg(*arguments_, unsigned long long);
            case Length::kMax:
                return va_arg(*arguments_, uintmax_t);
            case Length::kSize:
                return va_arg(*arguments_, std::size_t);
            case Length::kPtrdiff:
                // Read with the type it was passed as, and only then made unsigned at the same
                // width.
                return static_cast<std::make_unsigned_t<std::ptrdiff_t>>(
                    va_arg(*arguments_, std::ptrdiff_t));
            case Length::kNone:
                break;
        }
        return va_arg(*arguments_, unsigned);
    }

    bool FormatSigned(const Directive& d, long long value) {
        // The subtraction is done unsigned because negating the lowest long long as a signed value
        // would overflow.
        const unsigned long long magnitude = value < 0
                                                 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        // The sign is kept apart from the digits so that zeros can go between them. A plus flag
        // wins over a space flag.
        const char* sign = value < 0 ? "-" : d.plus ? "+" : d.space ? " " : "";
        return FormatInteger(d, magnitude, sign);
    }

    bool FormatUnsigned(const Directive& d, unsigned long long value) {
        const char* prefix = "";
        // The value 0 gets no prefix, and neither does P. The leading zero of the octal form is
        // not a prefix either: FormatInteger adds it as a digit.
        if (d.alternate && value != 0) {
            if (d.conversion == 'x') prefix = "0x";
            if (d.conversion == 'X') prefix = "0X";
        }
        return FormatInteger(d, value, prefix);
    }

    // The digits of value (none for 0) ending at `end`, with constant divisors so that no
    // digit costs a division instruction.
    static char* WriteDigits(char* end, unsigned long long value, unsigned base,
                             const char* digitSet) {
        if (base == 10) {
            // Two digits a step: half the divisions of the 64-bit value.
            for (; value >= 100; value /= 100) {
                // For 12345 this writes 45, then 23, and leaves 1 for the last step below. Digits
                // go in backwards, from the end of the buffer.
                const unsigned pair = static_cast<unsigned>(value % 100);
                *--end = static_cast<char>('0' + pair % 10);
                *--end = static_cast<char>('0' + pair / 10);
            }
            if (value >= 10) *--end = static_cast<char>('0' + value % 10), value /= 10;
            if (value != 0) *--end = static_cast<char>('0' + value);
        } else {
            // Bases 8 and 16 take 3 or 4 bits a digit, so a mask and a shift replace division: 255
            // in base 8 yields 7, 7 and 3, which read forwards as 377.
            const unsigned shift = base == 8 ? 3 : 4;
            for (; value != 0; value >>= shift)
                *--end = digitSet[value & (base - 1)];
        }
        return end;
    }

    bool FormatInteger(const Directive& d, unsigned long long value, const char* prefix) {
        const unsigned base = d.conversion == 'o' ? 8
                              : (d.conversion == 'd' || d.conversion == 'i' || d.conversion == 'u')
                                  ? 10
                                  : 16;
        const char* const digitSet = d.conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        // A 64-bit value needs at most 22 digits, in octal. No terminator is stored, as the length
        // travels with the text.
        char digits[24];
        char* const digitsEnd = digits + sizeof digits;
        char* const first = WriteDigits(digitsEnd, value, base, digitSet);
        int64_t length = digitsEnd - first;
        // Without a precision at least one digit is printed, which is what turns the empty digits
        // of the value 0 into "0".
        int64_t minimum = d.precision < 0 ? 1 : d.precision;
        // An alternate octal form starts with a zero digit, even for the value 0 with no digits.
        if (d.conversion == 'o' && d.alternate && length >= minimum) minimum = length + 1;
        Field field;
        field.prefix = prefix;
        field.prefixLength = static_cast<int32_t>(std::strlen(prefix));
        // For "%.5d" and 42 the minimum is 5 and the length 2, so three zeros come first. For
        // "%#o" and 8 the length 2 has raised the minimum to 3, which gives 010.
        field.zeros = minimum > length ? minimum - length : 0;
        field.body = first;
        field.bodyLength = length;
        // As in C, a precision or left justification switches the zero flag off.
        field.zeroPadding = d.zero && !d.left && d.precision < 0;
        return PutField(d, field);
    }

    // The host directive for `d` without its width (the engine pads) and without the zero
    // and left flags, which only concern the width.
    static void HostDirective(const Directive& d, char* out, const char* length) {
        *out++ = '%';
        if (d.plus) *out++ = '+';
        if (d.space) *out++ = ' ';
        if (d.alternate) *out++ = '#';
        // Callers pass 32 characters. The longest directive, such as "%+ #.2147483647Lf", takes 17
        // and a terminator.
        if (d.precision >= 0) out += std::sprintf(out, ".%d", static_cast<int>(d.precision));
        while (*length != 0)
            *out++ = *length++;
        *out++ = static_cast<char>(d.conversion);
        *out = 0;
    }

    // %e, %f and %g of a double with std::to_chars, which formats as printf does in the C
    // locale but without parsing a directive; the alternate forms, long doubles, hexadecimal
    // and results that do not fit the buffer go to snprintf.
    bool FormatFloatingFast(const Directive& d, double value) {
        const uint32_t c = d.conversion;
        const bool upper = c == 'E' || c == 'F' || c == 'G';
        const std::chars_format style = (c == 'e' || c == 'E')   ? std::chars_format::scientific
                                        : (c == 'f' || c == 'F') ? std::chars_format::fixed
                                                                 : std::chars_format::general;
        // The largest double under %f has 309 digits, a point and 6 decimals, which fits; a large
        // precision may not, and then to_chars reports an error.
        char text[400];
        char* first = text + 1;  // room for a sign in front
        // A missing precision means 6, as in C.
        const std::to_chars_result result = std::to_chars(first, text + sizeof text, value, style,
                                                          d.precision < 0 ? 6 : d.precision);
        if (result.ec != std::errc()) return false;
        // to_chars only ever writes a minus sign, so a sign asked for by a flag goes into the
        // spare character in front.
        if (*first != '-' && (d.plus || d.space)) *--first = d.plus ? '+' : ' ';
        // to_chars writes the exponent letter, inf and nan in lower case.
        if (upper) {
            for (char* p = first; p != result.ptr; ++p) {
                if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
            }
        }
        // The sign becomes the prefix so that padding zeros land behind it: -1.5 under "%08.1f"
        // gives -00001.5.
        const int32_t sign = (*first == '-' || *first == '+' || *first == ' ') ? 1 : 0;
        Field field;
        field.prefix = first;
        field.prefixLength = sign;
        field.body = first + sign;
        field.bodyLength = result.ptr - field.body;
        field.zeroPadding = d.zero && !d.left && IsDigit(static_cast<unsigned char>(*field.body));
        return PutField(d, field);
    }

    bool FormatFloating(const Directive& d) {
        // A long double has to stay out of the fast form because its argument must be read with
        // another type.
        const bool fastForm = !d.alternate && d.conversion != 'a' && d.conversion != 'A' &&
                              d.length != Length::kLongDouble && d.length != Length::kLongLong;
        if (fastForm) {
            // Kept in a local because an argument can be taken from the list only once, and the
            // fast attempt may have to be repeated through snprintf.
            const double value = va_arg(*arguments_, double);
            // False means that the text did not fit or that the count was refused. Nothing has
            // been output in either case, so trying again prints nothing twice, and a count over
            // the limit is refused again.
            if (FormatFloatingFast(d, value)) return true;
            char directive[32];
            HostDirective(d, directive, "");
            HostText text;
            return text.Format(directive, value) && PutHostField(d, text);
        }
        char directive[32];
        HostText text;
        bool formatted;
        // As glibc has it, ll (q) with a floating-point conversion also means long double.
        if (d.length == Length::kLongDouble || d.length == Length::kLongLong) {
            HostDirective(d, directive, "L");
            formatted = text.Format(directive, va_arg(*arguments_, long double));
        } else {
            HostDirective(d, directive, "");
            formatted = text.Format(directive, va_arg(*arguments_, double));
        }
        return formatted && PutHostField(d, text);
    }

    // How a pointer looks is left to the C library; PutHostField then finds the sign and 0x in
    // that text.
    bool FormatPointer(const Directive& d) {
        char directive[32];
        HostDirective(d, directive, "");
        HostText text;
        return text.Format(directive, va_arg(*arguments_, void*)) && PutHostField(d, text);
    }

    // Zeros that fill the width go after the sign and a 0x prefix, and only before digits:
    // "inf", "nan" and "(nil)" are padded with blanks, as glibc pads them.
    bool PutHostField(const Directive& d, const HostText& text) {
        const char* s = text.text();
        int32_t prefix = 0;
        if (s[0] == '-' || s[0] == '+' || s[0] == ' ') ++prefix;
        const bool hex = d.conversion == 'a' || d.conversion == 'A' || d.conversion == 'p';
        // The text ends with a zero and the tests stop at the first mismatch, so nothing behind
        // the terminator is read. For "-0x1p+3" the prefix becomes 3 characters.
        if (hex && s[prefix] == '0' && (s[prefix + 1] == 'x' || s[prefix + 1] == 'X')) prefix += 2;
        Field field;
        field.prefix = s;
        field.prefixLength = prefix;
        field.body = s + prefix;
        field.bodyLength = text.length() - prefix;
        // A pointer is an integer: as for %x, a precision turns the zero flag off.
        const bool precise = d.conversion == 'p' && d.precision >= 0;
        // isxdigit is defined only for unsigned char values and EOF, hence the cast.
        const unsigned char first = static_cast<unsigned char>(s[prefix]);
        const bool digit = IsDigit(first) || (hex && std::isxdigit(first) != 0);  // 0xc.p-3
        field.zeroPadding = d.zero && !d.left && !precise && digit;
        return PutField(d, field);
    }

    // Number fields of every kind end here. The whole field is counted before any of it is
    // written, so one that would pass the limit leaves no partial output. For "%8.3d" and -5 the
    // content is a sign, two zeros and one digit, so pad is 4 and the result is "    -005".
    bool PutField(const Directive& d, const Field& f) {
        const int64_t content = f.prefixLength + f.zeros + f.bodyLength;
        const int64_t pad = d.width > content ? d.width - content : 0;
        if (!Count(content + pad)) return false;
        if (content + pad <= kSmallField) {
            PutSmallField(d, f, pad);
            return true;
        }
        // This long path lays the field out in the same order as PutSmallField; a change to one
        // needs the same change in the other.
        if (pad > 0 && !d.left && !f.zeroPadding) PutRepeated(' ', pad);
        PutAsciiUncounted(f.prefix, f.prefixLength);
        // Padding zeros join those of the precision, behind the prefix, so a sign or 0x stays in
        // front.
        PutRepeated('0', f.zeros + (f.zeroPadding && !d.left ? pad : 0));
        PutAsciiUncounted(f.body, f.bodyLength);
        if (pad > 0 && d.left) PutRepeated(' ', pad);
        return true;
    }

    // A field short enough is composed straight into the gathered output.
    void PutSmallField(const Directive& d, const Field& f, int64_t pad) {
        // Makes room for the largest small field at once, because Fill and Copy do not check the
        // buffer. This holds only while kSmallField is not above kPending.
        if (pending_ + kSmallField > kPending) Flush();
        Unit* out = gathered_ + pending_;
        Unit* const start = out;
        const int64_t zeros = f.zeros + (f.zeroPadding && !d.left ? pad : 0);
        if (pad > 0 && !d.left && !f.zeroPadding) out = Fill(out, ' ', pad);
        out = Copy(out, f.prefix, f.prefixLength);
        out = Fill(out, '0', zeros);
        out = Copy(out, f.body, f.bodyLength);
        if (pad > 0 && d.left) out = Fill(out, ' ', pad);
        pending_ += static_cast<int32_t>(out - start);
    }

    // Returns the position behind the last unit written, so that calls can be chained; the caller
    // must have made room.
    static Unit* Fill(Unit* out, char c, int64_t n) {
        for (int64_t i = 0; i < n; ++i)
            *out++ = static_cast<Unit>(c);
        return out;
    }

    static Unit* Copy(Unit* out, const char* from, int64_t n) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended into a
        // 16-bit unit.
        for (int64_t i = 0; i < n; ++i)
            *out++ = static_cast<unsigned char>(from[i]);
        return out;
    }

    bool FormatString(const Directive& d) {
        const Unit* s = va_arg(*arguments_, const Unit*);
        if (s == nullptr) {
            // As glibc: the marker when the precision leaves room for all of it.
            static const Unit kNull[] = {'(', 'n', 'u', 'l', 'l', ')'};
            // A shorter precision prints none of the marker, not a part of it; the width still
            // applies.
            const int32_t length = d.precision < 0 || d.precision >= 6 ? 6 : 0;
            return PutText(d, kNull, length);
        }
        int64_t length = 0;
        if (d.precision < 0) {
            while (s[length] != 0)
                ++length;
        } else {
            // The limit is tested before the unit is read; the other order would read one unit too
            // many from a string without a terminator.
            while (length < d.precision && s[length] != 0)
                ++length;
        }
        return PutText(d, s, length);
    }

    // %s and %c: blanks before (or, left-justified, after) the text; the zero flag means no
    // widening at all.
    bool PutText(const Directive& d, const Unit* text, int64_t length) {
        int64_t blanks = d.width > length ? d.width - length : 0;
        // "%05s" with ab prints just ab, while "%-05s" still adds three blanks behind it.
        if (d.zero && !d.left) blanks = 0;
        if (!Count(length + blanks)) return false;
        if (!d.left) PutRepeated(' ', blanks);
        if (length > 0) PutUnits(text, length);
        if (d.left) PutRepeated(' ', blanks);
        return true;
    }

    void StoreCount(Length length) {
        void* target = va_arg(*arguments_, void*);
        if (target == nullptr) return;
        // Includes units still waiting in the pending buffer, since they were counted when they
        // were produced.
        const int32_t count = static_cast<int32_t>(count_);
        switch (length) {
            case Length::kChar:
                *static_cast<signed char*>(target) = static_cast<signed char>(count);
                return;
            case Length::kShort:
                *static_cast<short*>(target) = static_cast<short>(count);
                return;
            case Length::kLong:
                *static_cast<long*>(target) = count;
                return;
            case Length::kLongLong:
            case Length::kLongDouble:
                *static_cast<long long*>(target) = count;
                return;
            case Length::kMax:
                *static_cast<intmax_t*>(target) = count;
                return;
            case Length::kSize:
                *static_cast<std::make_signed_t<std::size_t>*>(target) = count;
                return;
            case Length::kPtrdiff:
                *static_cast<std::ptrdiff_t*>(target) = count;
                return;
            case Length::kNone:
                *static_cast<int*>(target) = count;
                return;
        }
    }

    // Must come before the output it covers. Comparing with the room left avoids forming a sum
    // above the limit, and on false count_ is unchanged and the call ends with -1.
    bool Count(int64_t units) {
        if (units > kMaxCount - count_) return false;
        count_ += units;
        return true;
    }

    bool PutLiteral(const FormatUnit* begin, const FormatUnit* end) {
        if (!Count(end - begin)) return false;
        PutUnits(begin, end - begin);
        return true;
    }

    bool PutAscii(const char* text, int64_t length) {
        if (!Count(length)) return false;
        PutAsciiUncounted(text, length);
        return true;
    }

    // For parts of a field that PutField has already counted; counting them here would add them
    // twice.
    void PutAsciiUncounted(const char* text, int64_t length) {
        if (length > 0) PutUnits(reinterpret_cast<const unsigned char*>(text), length);
    }

    // Short pieces are gathered and put together, so that a format of many small pieces
    // costs few calls of the sink; long ones go to the sink as they are.
    template <class From>
    void PutUnits(const From* units, int64_t length) {
        // Flushing ahead of both paths keeps the order, as a long piece sent directly must not
        // overtake gathered units. With 200 pending and 100 to add, the 200 go out first and the
        // 100 start at the front.
        if (pending_ + length > kPending) Flush();
        if (length <= kPending) {
            for (int64_t i = 0; i < length; ++i)
                gathered_[pending_ + i] = units[i];
            pending_ += static_cast<int32_t>(length);
            return;
        }
        PutDirect(units, length);
    }

    // Chosen when the units already have the sink's type, so no copy is made.
    void PutDirect(const Unit* units, int64_t length) { sink_.Put(units, units + length); }

    // Bytes into a 16-bit sink: each byte becomes the unit of the same value.
    template <class From, class = std::enable_if_t<!std::is_same<From, Unit>::value>>
    void PutDirect(const From* units, int64_t length) {
        Unit wide[kWidenPiece];
        // A run of 2500 bytes goes out as 1024, 1024 and 452 units.
        while (length > 0) {
            const int32_t piece = length < kWidenPiece ? static_cast<int32_t>(length) : kWidenPiece;
            for (int32_t i = 0; i < piece; ++i)
                wide[i] = units[i];
            sink_.Put(wide, wide + piece);
            units += piece;
            length -= piece;
        }
    }

    void Flush() {
        if (pending_ == 0) return;
        sink_.Put(gathered_, gathered_ + pending_);
        pending_ = 0;
    }

    // Once a bounded sink is full nothing more of a long run could be stored, so the rest of
    // the run is only counted.
    void PutRepeated(Unit unit, int64_t length) {
        Unit piece[kPadPiece];
        for (Unit& u : piece)
            u = unit;
        while (length > 0) {
            const int32_t n = length < kPadPiece ? static_cast<int32_t>(length) : kPadPiece;
            PutUnits(piece, n);
            length -= n;
            // The sink is asked only when more remains and the next full piece would not fit: from
            // an empty buffer, after four pieces of 64. The flush has to come first, because the
            // sink does not yet know of the pending units. Returning early leaves the result
            // right, as the caller has counted the whole run.
            if (length > 0 && pending_ + kPadPiece > kPending) {
                Flush();
                if (sink_.RemainingCapacity() == 0) return;
            }
        }
    }

    static constexpr int32_t kPending = 256;

    Sink& sink_;
    va_list* arguments_;
    // Units produced so far, whether flushed or pending.
    int64_t count_ = 0;
    // Only the first pending_ units hold output, and they precede anything written later.
    Unit gathered_[kPending];
    int32_t pending_ = 0;
};

}  // namespace

int32_t FormatToSink(CharSink& sink, const unsigned char* format, va_list* arguments) {
    return Engine<CharSink, unsigned char>(sink, arguments).Run(format);
}

// Bytes of the format widen one to one, while %s still reads a string of 16-bit units.
int32_t FormatToSink(Char16Sink& sink, const unsigned char* format, va_list* arguments) {
    return Engine<Char16Sink, unsigned char>(sink, arguments).Run(format);
}

int32_t FormatToSink(Char16Sink& sink, const ky_wchar* format, va_list* arguments) {
    return Engine<Char16Sink, ky_wchar>(sink, arguments).Run(format);
}

}  // namespace detail
}  // namespace varnel
