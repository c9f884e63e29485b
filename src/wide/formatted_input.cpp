/*
 * Scans 16-bit input under a scanf-style format, reading one unit at a time and giving back the
 * one that does not fit. The scan loop skips space, matches literals and parses a directive into
 * shared state (assignment flag, width, size); a field routine then reads the input and stores
 * through the next argument. Numbers run through small state machines that collect narrow text,
 * which is converted only once the number is complete. A unit that is read but not used, the end
 * included, must go back through Unget, or the position and the consumed count that %n reports
 * would be wrong.
 */
#include <varnel/wide/formatted_input.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include <varnel/wide/numeric_conversion.h>

#include "wide/narrow_numbers.h"
#include "wide/wide_space.h"

namespace varnel {
namespace {

// Stands for no width. As the largest int32_t it also serves directly as a limit; only
// GetCharacters tests for it, because %c without a width means one unit.
constexpr int32_t kNoWidth = 0x7FFFFFFF;

bool IsSpace(int32_t unit) {
    // The end, -1, has to be ruled out before the cast, which would turn it into a large code.
    return unit >= 0 && detail::IsWideSpace(static_cast<uint32_t>(unit));
}

// Negative units are never digits, so the end and a used-up width stop a number just as a foreign
// unit does.
bool IsDigitOf(int32_t unit, int base) {
    if (base == 8) return unit >= '0' && unit <= '7';
    if (unit >= '0' && unit <= '9') return true;
    return base == 16 && ((unit >= 'a' && unit <= 'f') || (unit >= 'A' && unit <= 'F'));
}

// Compares with the members one by one. A dash has no range meaning here: [a-z] holds a, the dash
// and z.
bool InSet(const ky_wchar* set, const ky_wchar* close, int32_t unit) {
    for (; set != close; ++set) {
        if (*set == unit) return true;
    }
    return false;
}

}  // namespace

// Collects the text of one number and enforces the field width. A parser calls Next, then either
// Accept for a unit that fits or GiveBack for the one that ends the number.
class ScanfEngine::NumberText {
  public:
    // Differs from the reader's -1 because nothing was read, so there is nothing to give back.
    static constexpr int32_t kWidthUsed = -2;

    NumberText(Reader& reader, int32_t width) : reader_(reader), width_(width) {}

    // The next unit, or kWidthUsed (without a Get) once the width is taken.
    int32_t Next() {
        // Signs and prefixes use up the width too. "%3d" on 12345 takes 123 and leaves 45 for the
        // next directive.
        if (taken_ >= width_) return kWidthUsed;
        ++taken_;
        return reader_.Get();
    }
    // The parsers accept only ASCII signs, digits, points and letters, so the cast loses nothing.
    void Accept(int32_t unit) { text_.push_back(static_cast<char>(unit)); }
    // A unit that does not belong to the number (or the end, -1) goes back to the input.
    void GiveBack(int32_t unit) {
        if (unit != kWidthUsed) reader_.Unget(unit);
    }
    const char* text() const { return text_.c_str(); }

  private:
    Reader& reader_;
    int32_t width_;
    int32_t taken_ = 0;
    std::string text_;
};

int32_t StringReader::Get() {
    // Reading the end counts as well, although position stays on the terminator.
    ++consumed;
    if (*position == 0) return -1;
    return *position++;
}

int32_t StringReader::Unget(int32_t value) {
    --consumed;
    // At the end Get did not move, so only the count is taken back; moving would expose the last
    // unit again.
    if (value != -1) --position;
    return value;
}

int32_t ScanfEngine::operator()(Reader& reader, const ky_wchar* format, va_list arguments) {
    va_list copy;
    // The methods share the list through a pointer. Where va_list is an array type, the parameter
    // has decayed and its address has the wrong type, so a local copy is pointed at instead.
    va_copy(copy, arguments);
    arguments_ = &copy;
    const int32_t result = Scan(reader, format);
    // The copy ends with this call, so the pointer must not outlast it.
    arguments_ = nullptr;
    va_end(copy);
    return result;
}

void ScanfEngine::SkipSpace(Reader& reader) {
    int32_t unit = reader.Get();
    while (IsSpace(unit))
        unit = reader.Get();
    // The loop always reads one unit too many, possibly the end, and returns it here.
    reader.Unget(unit);
}

// Returns the number of fields stored. On "3;4" the format "%d,%d" stores 3, fails to match the
// comma and returns 1.
int32_t ScanfEngine::Scan(Reader& reader, const ky_wchar* format) {
    count_ = 0;
    if (format == nullptr) return -1;
    while (*format != 0) {
        // One space unit in the format matches any run of input space, even an empty one.
        if (IsSpace(*format)) {
            SkipSpace(reader);
            ++format;
            continue;
        }
        if (*format != '%') {
            const int32_t unit = reader.Get();
            if (unit != *format) {
                reader.Unget(unit);
                return count_;
            }
            ++format;
            continue;
        }
        ++format;
        // Under * the field is read and checked, but it takes no destination and is not counted.
        assign_ = *format != '*';
        if (!assign_) ++format;
        width_ = kNoWidth;
        if (*format >= '0' && *format <= '9') {
            ky_wchar* end = nullptr;
            const int32_t width = ky_wcstol(format, &end, 10);
            format = end;
            if (width > 0) width_ = width;  // a width of 0 is no width, as in glibc
        }
        // The length is kept as one letter, with H for hh and q for ll, so that the store methods
        // can switch on it; 0 means none.
        size_ = 0;
        if (*format == 'h' || *format == 'l') {
            size_ = static_cast<char>(*format++);
            if (*format == size_) {
                size_ = size_ == 'h' ? 'H' : 'q';  // hh, ll
                ++format;
            }
        } else if (*format == 'L' || *format == 'q' || *format == 'j' || *format == 'z' ||
                   *format == 't') {
            size_ = static_cast<char>(*format++);
        }
        const ky_wchar conversion = *format;
        // A format that ends inside a directive ends the scan without counting as a failure.
        if (conversion == 0) return count_;
        // %c and %[ must see leading space as input, and for %n skipping it would raise the number
        // stored.
        if (conversion != 'c' && conversion != 'n' && conversion != '[') SkipSpace(reader);
        const ky_wchar* next = GetField(reader, format);
        if (next == nullptr) return count_ > 0 ? count_ : -1;
        if (assigned_) ++count_;
        format = next;
    }
    return count_;
}

// Returns where the format continues, or null when the input does not match. A pointer is needed
// because a %[ directive has no fixed length. The integer conversions other than d leave the
// switch and share the unsigned store at the end.
const ky_wchar* ScanfEngine::GetField(Reader& reader, const ky_wchar* format) {
    assigned_ = false;
    // Takes nothing from the input until Next is called, so conversions that do not use it are
    // unaffected.
    NumberText number(reader, width_);
    bool parsed = false;
    switch (*format) {
        case '%': {
            const int32_t unit = reader.Get();
            if (unit == '%') return format + 1;
            reader.Unget(unit);
            return nullptr;
        }
        case 'c':
            return GetCharacters(reader, format);
        case 's':
            return GetString(reader, format);
        case '[':
            return GetSet(reader, format);
        case 'n':
            StoreCount(reader.consumed);
            return format + 1;
        case 'd':
            if (!ParseDecimal(number)) return nullptr;
            StoreSigned(number.text());
            return format + 1;
        case 'u':
            parsed = ParseDecimal(number);
            break;
        case 'o':
            parsed = ParseOctal(number);
            break;
        case 'x':
        case 'X':
            parsed = ParseInteger(number, 16);
            break;
        case 'p':
            // Replaces any length modifier, so that StoreUnsigned writes a void pointer.
            size_ = 'p';
            parsed = ParseInteger(number, 16);
            break;
        case 'i':
            parsed = ParseInteger(number, 0);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (!ParseFloat(number)) return nullptr;
            StoreFloat(number.text());
            return format + 1;
        case 'S':
        case 'C':
            return nullptr;
        default:
            // An unknown conversion takes no argument; only the space in front of it has been
            // skipped.
            return format + 1;
    }
    if (!parsed) return nullptr;
    // The text must be converted with the base it was parsed under. Base 0 lets the prefix of a %i
    // field decide again, so 0x1f is read as 31 and 017 as 15.
    const int base = *format == 'o' ? 8 : *format == 'u' ? 10 : *format == 'i' ? 0 : 16;
    StoreUnsigned(number.text(), base);
    return format + 1;
}

// Stores exactly the width, with no terminator. If the input ends early the directive fails, but
// the units read by then stay consumed and stored.
const ky_wchar* ScanfEngine::GetCharacters(Reader& reader, const ky_wchar* format) {
    const int32_t count = width_ == kNoWidth ? 1 : width_;
    ky_wchar* dest = assign_ ? va_arg(*arguments_, ky_wchar*) : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t unit = reader.Get();
        if (unit < 0) {
            reader.Unget(unit);
            return nullptr;
        }
        if (dest != nullptr) dest[i] = static_cast<ky_wchar>(unit);
    }
    // A null destination acts like *: the units are read but the field is not counted.
    assigned_ = dest != nullptr;
    return format + 1;
}

// The destination needs room for the width plus one unit, because the terminator comes on top.
const ky_wchar* ScanfEngine::GetString(Reader& reader, const ky_wchar* format) {
    ky_wchar* dest = assign_ ? va_arg(*arguments_, ky_wchar*) : nullptr;
    int32_t length = 0;
    while (length < width_) {
        const int32_t unit = reader.Get();
        if (unit < 0 || IsSpace(unit)) {
            reader.Unget(unit);
            break;
        }
        if (dest != nullptr) dest[length] = static_cast<ky_wchar>(unit);
        ++length;
    }
    // Scan has already skipped leading space, so an empty field means the input is at its end.
    if (length == 0) return nullptr;
    if (dest != nullptr) {
        dest[length] = 0;
        assigned_ = true;
    }
    return format + 1;
}

const ky_wchar* ScanfEngine::GetSet(Reader& reader, const ky_wchar* format) {
    const ky_wchar* set = format + 1;
    const bool negated = *set == '^';
    if (negated) ++set;
    // Tested before close starts one unit further on, which would otherwise be behind the
    // terminator.
    if (*set == 0) return nullptr;
    const ky_wchar* close = set + 1;  // a ] in first place is a member
    while (*close != 0 && *close != ']')
        ++close;
    // An unclosed set fails before an argument is taken or input is read.
    if (*close == 0) return nullptr;
    ky_wchar* dest = assign_ ? va_arg(*arguments_, ky_wchar*) : nullptr;
    int32_t length = 0;
    while (length < width_) {
        const int32_t unit = reader.Get();
        // A unit ends the field when its membership equals negated: a comma under [^,] (true and
        // true) or an x under [abc] (false and false). The end is tested first, because a negated
        // set would accept -1 and the loop would run on.
        if (unit < 0 || InSet(set, close, unit) == negated) {
            reader.Unget(unit);
            break;
        }
        if (dest != nullptr) dest[length] = static_cast<ky_wchar>(unit);
        ++length;
    }
    if (length == 0) return nullptr;
    if (dest != nullptr) {
        dest[length] = 0;
        assigned_ = true;
    }
    return close + 1;
}

bool ScanfEngine::ParseOctal(NumberText& number) {
    return ParseWhole(number, 8);
}

// Signed and unsigned alike: %u takes a sign too, and strtoul negates.
bool ScanfEngine::ParseDecimal(NumberText& number) {
    return ParseWhole(number, 10);
}

// A sign, then digits of the base.
bool ScanfEngine::ParseWhole(NumberText& number, int base) {
    bool digits = false;
    bool start = true;
    for (;;) {
        const int32_t unit = number.Next();
        // A sign counts only in first place, so "1-2" stops at the minus.
        if (start && (unit == '+' || unit == '-')) {
            number.Accept(unit);
        } else if (IsDigitOf(unit, base)) {
            number.Accept(unit);
            digits = true;
        } else {
            number.GiveBack(unit);
            // A sign without digits is no number. The sign stays consumed, as only the unit behind
            // it went back.
            return digits;
        }
        start = false;
    }
}

// Sign, then for base 16 an optional 0x prefix and hex digits; for base 0 a 0x prefix and
// hex digits, a 0 and octal digits, or decimal digits. The zero alone is a number.
bool ScanfEngine::ParseInteger(NumberText& number, int base) {
    enum class State { kStart, kSign, kZero, kPrefix, kDigits };
    State state = State::kStart;
    // In base 0 a first digit other than zero makes the number decimal.
    int digitBase = base == 0 ? 10 : base;
    for (;;) {
        const int32_t unit = number.Next();
        State next = state;
        switch (state) {
            case State::kStart:
                if (unit == '+' || unit == '-') {
                    next = State::kSign;
                    break;
                }
                // Without a sign, the first unit faces the same tests as one that follows a sign.
                [[fallthrough]];
            case State::kSign:
                if (unit == '0') {
                    next = State::kZero;
                } else if (IsDigitOf(unit, digitBase)) {
                    next = State::kDigits;
                } else {
                    number.GiveBack(unit);
                    return false;
                }
                break;
            // A zero is already a complete number, so a foreign unit here ends it with success. In
            // base 0 only octal digits may follow: "08" gives 0 and leaves the 8 unread.
            case State::kZero:
                if (unit == 'x' || unit == 'X') {
                    next = State::kPrefix;
                    digitBase = 16;
                } else if (IsDigitOf(unit, base == 0 ? 8 : digitBase)) {
                    next = State::kDigits;
                    if (base == 0) digitBase = 8;
                } else {
                    number.GiveBack(unit);
                    return true;
                }
                break;
            case State::kPrefix:
            case State::kDigits:
                if (!IsDigitOf(unit, digitBase)) {
                    number.GiveBack(unit);
                    // Still in kPrefix means 0x came without a digit, which fails.
                    return state == State::kDigits;
                }
                next = State::kDigits;
                break;
        }
        number.Accept(unit);
        state = next;
    }
}

// Accepts decimal forms, with at least one digit before or after the point: "5." and ".5" match, a
// lone point does not.
bool ScanfEngine::ParseFloat(NumberText& number) {
    enum class State {
        kStart,
        kSign,
        kPoint,
        kInteger,
        kFraction,
        kExponent,
        kExponentSign,
        kExponentDigits
    };
    State state = State::kStart;
    for (;;) {
        const int32_t unit = number.Next();
        const bool digit = unit >= '0' && unit <= '9';
        const bool sign = unit == '+' || unit == '-';
        State next = state;
        bool fits = true;
        switch (state) {
            case State::kStart:
            case State::kSign:
                if (sign && state == State::kStart)
                    next = State::kSign;
                else if (unit == '.')
                    next = State::kPoint;
                else if (digit)
                    next = State::kInteger;
                else
                    fits = false;
                break;
            case State::kInteger:
                if (digit)
                    next = State::kInteger;
                else if (unit == '.')
                    next = State::kFraction;
                else if (unit == 'e' || unit == 'E')
                    next = State::kExponent;
                else
                    fits = false;
                break;
            // A point with no digit before it has its own state because a digit must follow; after
            // kInteger the number is already complete.
            case State::kPoint:
                if (digit)
                    next = State::kFraction;
                else
                    fits = false;
                break;
            case State::kFraction:
                if (digit)
                    next = State::kFraction;
                else if (unit == 'e' || unit == 'E')
                    next = State::kExponent;
                else
                    fits = false;
                break;
            case State::kExponent:
                if (sign)
                    next = State::kExponentSign;
                else if (digit)
                    next = State::kExponentDigits;
                else
                    fits = false;
                break;
            case State::kExponentSign:
            case State::kExponentDigits:
                if (digit)
                    next = State::kExponentDigits;
                else
                    fits = false;
                break;
        }
        if (!fits) {
            number.GiveBack(unit);
            // Only these states end a whole number. "1e" or "1e+" without a digit fails, and what
            // was accepted stays consumed.
            return state == State::kInteger || state == State::kFraction ||
                   state == State::kExponentDigits;
        }
        number.Accept(unit);
        state = next;
    }
}

// T must be the exact type the argument points at, which the callers choose from the size. Setting
// assigned_ is what makes Scan count the field.
template <class T>
void ScanfEngine::Store(T value) {
    if (!assign_) return;
    *va_arg(*arguments_, T*) = value;
    assigned_ = true;
}

void ScanfEngine::StoreSigned(const char* text) {
    switch (size_) {
        case 'l':
            return Store<long>(detail::NarrowToInt64(text, nullptr, 10));
        case 'q':
        case 'L':
            return Store<long long>(detail::NarrowToInt64(text, nullptr, 10));
        case 'j':
            return Store<intmax_t>(detail::NarrowToInt64(text, nullptr, 10));
        case 'z':
            return Store<std::make_signed_t<std::size_t>>(detail::NarrowToInt64(text, nullptr, 10));
        case 't':
            return Store<std::ptrdiff_t>(detail::NarrowToInt64(text, nullptr, 10));
        default:
            break;
    }
    // Short sizes are converted as 32 bits and then cut: 70000 under %hd stores 4464.
    const int32_t value = detail::NarrowToInt32(text, nullptr, 10);
    if (size_ == 'h') return Store(static_cast<short>(value));
    if (size_ == 'H') return Store(static_cast<signed char>(value));
    Store<int>(value);
}

void ScanfEngine::StoreUnsigned(const char* text, int base) {
    switch (size_) {
        // Set by GetField for %p, not read from the format.
        case 'p':
            return Store(reinterpret_cast<void*>(
                static_cast<uintptr_t>(detail::NarrowToUInt64(text, nullptr, base))));
        case 'l':
            return Store<unsigned long>(detail::NarrowToUInt64(text, nullptr, base));
        case 'q':
        case 'L':
            return Store<unsigned long long>(detail::NarrowToUInt64(text, nullptr, base));
        case 'j':
            return Store<uintmax_t>(detail::NarrowToUInt64(text, nullptr, base));
        case 'z':
            return Store<std::size_t>(detail::NarrowToUInt64(text, nullptr, base));
        case 't':
            return Store(static_cast<std::ptrdiff_t>(detail::NarrowToUInt64(text, nullptr, base)));
        default:
            break;
    }
    const uint32_t value = detail::NarrowToUInt32(text, nullptr, base);
    if (size_ == 'h') return Store(static_cast<unsigned short>(value));
    if (size_ == 'H') return Store(static_cast<unsigned char>(value));
    Store<unsigned>(value);
}

// Without a modifier the destination is a float: pointers are not promoted as printf's values are.
// T follows from each converter's return type, so changing one changes what the argument must
// point at.
void ScanfEngine::StoreFloat(const char* text) {
    if (size_ == 'l') return Store(detail::NarrowToDouble(text, nullptr));
    if (size_ == 'L') return Store(detail::NarrowToLongDouble(text, nullptr));
    Store(detail::NarrowToFloat(text, nullptr));
}

// %n takes its destination even under *, and is never counted.
void ScanfEngine::StoreCount(int32_t count) {
    // Writes directly instead of through Store, which would honour * and set assigned_.
    void* target = va_arg(*arguments_, void*);
    if (target == nullptr) return;
    switch (size_) {
        case 'H':
            *static_cast<signed char*>(target) = static_cast<signed char>(count);
            return;
        case 'h':
            *static_cast<short*>(target) = static_cast<short>(count);
            return;
        case 'l':
            *static_cast<long*>(target) = count;
            return;
        case 'q':
        case 'L':
            *static_cast<long long*>(target) = count;
            return;
        case 'j':
            *static_cast<intmax_t*>(target) = count;
            return;
        case 'z':
            *static_cast<std::make_signed_t<std::size_t>*>(target) = count;
            return;
        case 't':
            *static_cast<std::ptrdiff_t*>(target) = count;
            return;
        default:
            *static_cast<int*>(target) = count;
            return;
    }
}

int32_t ky_swscanf(const ky_wchar* input, const ky_wchar* format, ...) {
    if (input == nullptr) return -1;
    StringReader reader(input);
    ScanfEngine engine;
    va_list arguments;
    va_start(arguments, format);
    // The engine reads a copy of the list, so va_end here still pairs with va_start above.
    const int32_t result = engine(reader, format, arguments);
    va_end(arguments);
    return result;
}

}  // namespace varnel
