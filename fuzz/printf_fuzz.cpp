// The formatting engine on arbitrary formats. The harness reads the format itself, directive
// by directive, and passes each piece the arguments of the types its directive names, so
// every call is well-formed. Each piece must give the same text through the 8-bit sink, the
// 16-bit sink from an 8-bit and from a 16-bit format, and ky_swprintf (cut or not); pieces
// whose directive glibc formats the same way must also match snprintf.
#include <varnel/streams/string_sinks.h>
#include <varnel/wide/formatted_output.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using varnel::ky_wchar;

// The piece being checked, printed when a check fails.
std::string gPiece;

void Require(bool condition) {
    if (condition) return;
    std::fprintf(stderr, "failed on the piece \"%s\"\n", gPiece.c_str());
    std::abort();
}

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return used_ == size_; }
    uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    uint64_t Word() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | Byte();
        return value;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

std::vector<ky_wchar> Widen(const std::string& text) {
    std::vector<ky_wchar> units;
    for (char c : text)
        units.push_back(static_cast<unsigned char>(c));
    units.push_back(0);
    return units;
}

struct Directive {
    std::string text;  // literal run and directive
    int stars = 0;
    bool zero = false;
    bool tooLarge = false;
    std::string length;
    char conversion = 0;
};

// Reads one literal run and the directive after it, as the engine would.
Directive Next(Input& in) {
    Directive d;
    for (char c; !in.empty() && (c = static_cast<char>(in.Byte())) != '%';) {
        if (c != 0) d.text.push_back(c);
    }
    if (in.empty()) return d;
    d.text.push_back('%');
    auto take = [&](const char* set) {
        const uint8_t b = in.Byte();
        return set[b % std::strlen(set)];
    };
    for (int flags = in.Byte() % 4; flags > 0; --flags) {
        const char flag = take("-+ #0'");
        d.zero = d.zero || flag == '0';
        d.text.push_back(flag);
    }
    auto number = [&]() {
        const uint8_t kind = in.Byte() % 4;
        if (kind == 1) {
            d.text.push_back('*');
            ++d.stars;
        } else if (kind >= 2) {
            const int value = in.Byte() * (kind == 3 ? 16 : 1);
            d.tooLarge = d.tooLarge || value > 2000;
            d.text += std::to_string(value);
        }
    };
    number();
    if (in.Byte() % 2 == 0) {
        d.text.push_back('.');
        number();
    }
    const char* const lengths[] = {"", "", "", "hh", "h", "l", "ll", "L", "j", "z", "t"};
    d.length = lengths[in.Byte() % 11];
    d.text += d.length;
    d.conversion = take("diouxXeEfFgGaAcspn%PyS");
    d.text.push_back(d.conversion);
    return d;
}

// Formats with the 8-bit sink; the 16-bit routes get `wide` in place of a %s argument.
template <class Wide, class... Args>
void CheckWith(const Directive& d, bool compareWithGlibc, Wide wide, Args... args);

template <class... Args>
void Check(const Directive& d, bool compareWithGlibc, Args... args) {
    CheckWith(d, compareWithGlibc, nullptr, args...);
}

template <class Arg, class Wide>
Arg Pick(Arg narrow, Wide) {
    return narrow;
}
const ky_wchar* Pick(const char*, const ky_wchar* wide) {
    return wide;
}

template <class Wide, class... Args>
void CheckWith(const Directive& d, bool compareWithGlibc, Wide wide, Args... args) {
    gPiece = d.text;
    varnel::StringCharSink narrow;
    const int32_t count = narrow.printf(d.text.c_str(), args...);
    const std::string text(narrow.data(), static_cast<size_t>(narrow.size()));
    varnel::StringChar16Sink fromNarrow, fromWide;
    const std::vector<ky_wchar> format = Widen(d.text);
    Require(fromNarrow.printf(d.text.c_str(), Pick(args, wide)...) == count);
    Require(fromWide.printf(format.data(), Pick(args, wide)...) == count);
    if (count < 0) return;
    Require(count == static_cast<int32_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
        Require(fromNarrow.data()[i] == static_cast<unsigned char>(text[i]));
        Require(fromWide.data()[i] == static_cast<unsigned char>(text[i]));
    }
    std::vector<ky_wchar> buffer(text.size() / 2 + 2, 0x7777);
    const uint32_t room = static_cast<uint32_t>(buffer.size() - 1);
    Require(varnel::ky_swprintf(buffer.data(), room, format.data(), Pick(args, wide)...) == count);
    Require(buffer[room] == 0x7777);
    const size_t kept = text.size() < room - 1 ? text.size() : room - 1;
    Require(buffer[kept] == 0);
    for (size_t i = 0; i < kept; ++i)
        Require(buffer[i] == static_cast<unsigned char>(text[i]));
    if (compareWithGlibc) {
        std::vector<char> expected(text.size() + 2);
        const int n = std::snprintf(expected.data(), expected.size(), d.text.c_str(), args...);
        Require(n == count && text == expected.data());
    }
}

// The value argument of the directive, typed by its conversion and length.
template <class... Stars>
void WithValue(const Directive& d, Input& in, Stars... stars) {
    const bool zeroWidens = d.zero && (d.conversion == 'c' || d.conversion == 's');
    const bool comparable = std::strchr("diouxXeEfFgGaAcsp%", d.conversion) != nullptr &&
                            !zeroWidens && d.length != "L" && d.conversion != 0 &&
                            // glibc's %lc and %ls take wchar_t text; Varnel's the sink's width
                            !((d.conversion == 'c' || d.conversion == 's') && !d.length.empty());
    const uint64_t word = in.Word();
    double real;
    std::memcpy(&real, &word, sizeof real);
    static const char* const strings[] = {"", "a", "text", "longer text with blanks"};
    switch (d.conversion) {
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // Other lengths with a floating-point conversion are undefined in C, and glibc reads
            // them in ways of its own ("%0*hf" with a negative width), so only the routes agree.
            if (d.length != "" && d.length != "l" && d.length != "L" && d.length != "ll") {
                Check(d, false, stars..., real);
            } else if (d.length == "L" || d.length == "ll") {
                Check(d, d.length == "ll" && comparable, stars..., static_cast<long double>(real));
            } else {
                Check(d, comparable, stars..., real);
            }
            return;
        case 's': {
            const char* narrow = strings[word % 4];
            const std::vector<ky_wchar> units = Widen(narrow);
            CheckWith(d, comparable, units.data(), stars..., narrow);
            return;
        }
        case 'p':
            Check(d, comparable, stars..., reinterpret_cast<void*>(word));
            return;
        case 'c':
            // %c takes an int whatever the length; the 16-bit sink keeps 16 bits of it, so one
            // non-zero byte keeps the routes comparable.
            Check(d, comparable, stars..., static_cast<int>(word % 255 + 1));
            return;
        case 'n': {
            long long stored = 0;
            Check(d, false, stars..., &stored);
            return;
        }
        default:
            break;
    }
    if (d.length == "l" || d.length == "ll" || d.length == "j" || d.length == "z" ||
        d.length == "t" || d.length == "L") {
        Check(d, comparable && d.length != "L", stars..., static_cast<long long>(word));
    } else {
        Check(d, comparable, stars..., static_cast<int>(word));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    for (int pieces = 0; pieces < 64 && !in.empty(); ++pieces) {
        const Directive d = Next(in);
        if (d.tooLarge) continue;
        const int first = static_cast<int8_t>(in.Byte()) * 8;
        const int second = static_cast<int8_t>(in.Byte());
        if (d.stars == 0) WithValue(d, in);
        if (d.stars == 1) WithValue(d, in, first);
        if (d.stars == 2) WithValue(d, in, first, second);
    }
    return 0;
}
