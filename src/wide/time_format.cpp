#include <varnel/wide/time_format.h>

#include <cwchar>
#include <memory>

namespace varnel {
namespace {

// Output of one directive that may not fit, in units. Stores as many units as fit.
class Output {
  public:
    Output(ky_wchar* dest, uint32_t room) : dest_(dest), room_(room) {}

    bool Put(uint32_t unit) {
        if (written_ == room_) return false;
        dest_[written_++] = static_cast<ky_wchar>(unit);
        return true;
    }
    // A character of the locale's text: above U+FFFF as a surrogate pair.
    bool PutCharacter(uint32_t code) {
        if (code <= 0xFFFF) return Put(code);
        if (code > 0x10FFFF) return Put(0xFFFD);
        if (room_ - written_ < 2) return false;
        code -= 0x10000;
        return Put(0xD800 | (code >> 10)) && Put(0xDC00 | (code & 0x3FF));
    }
    uint32_t written() const { return written_; }

  private:
    ky_wchar* dest_;
    uint32_t room_;
    uint32_t written_ = 0;
};

// strftime of one directive. A blank is appended to the directive so that an empty result
// (a zone without a name, an empty am/pm string) still gives a non-zero count, and the
// buffer grows until the result fits.
bool FormatDirective(const char directive[3], const std::tm* time, std::unique_ptr<char[]>& text,
                     std::size_t& length) {
    const char withBlank[] = {directive[0], directive[1], ' ', 0};
    for (std::size_t size = 128; size <= (std::size_t{1} << 20); size *= 4) {
        text.reset(new char[size]);
        const std::size_t n = std::strftime(text.get(), size, withBlank, time);
        if (n > 0) {
            length = n - 1;
            return true;
        }
    }
    return false;
}

// The directive's multibyte text as 16-bit units; a byte that does not decode in the
// locale's encoding stands for the character of the same value.
bool PutLocaleText(Output& out, const char* text, std::size_t length) {
    std::mbstate_t state{};
    while (length > 0) {
        wchar_t character = 0;
        const std::size_t used = std::mbrtowc(&character, text, length, &state);
        if (used == 0 || used > length) {
            state = std::mbstate_t{};
            if (!out.Put(static_cast<unsigned char>(*text))) return false;
            ++text;
            --length;
            continue;
        }
        if (!out.PutCharacter(static_cast<uint32_t>(character))) return false;
        text += used;
        length -= used;
    }
    return true;
}

}  // namespace

uint32_t ky_wcsftime(ky_wchar* dest, uint32_t maxsize, const ky_wchar* format,
                     const std::tm* time) {
    if (maxsize == 0) return 0;
    Output out(dest, maxsize - 1);
    bool fits = time != nullptr && format != nullptr;
    while (fits && *format != 0) {
        const ky_wchar unit = *format++;
        if (unit != '%') {
            fits = out.Put(unit);
        } else if (*format > 0x7F) {
            fits = out.Put(*format++);
        } else {
            if (*format == 0) {
                fits = out.Put('%');
                break;
            }
            const char directive[3] = {'%', static_cast<char>(*format++), 0};
            std::unique_ptr<char[]> text;
            std::size_t length = 0;
            fits = FormatDirective(directive, time, text, length) &&
                   PutLocaleText(out, text.get(), length);
        }
    }
    dest[out.written()] = 0;
    return fits ? out.written() : 0;
}

}  // namespace varnel
