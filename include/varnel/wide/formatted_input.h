// Formatted input from 16-bit text, in the manner of C's swscanf, through a reader that any
// 16-bit input can provide.
//
// Directives: whitespace in the format skips any input whitespace (by the character
// database's space class); another unit outside a directive must match the next input unit.
// `%[*][width][length]conversion`, with the length modifiers hh, h, l, ll, j, z, t, L:
//   d        signed decimal             u  decimal, a sign accepted, stored unsigned
//   o        octal                      x X  hexadecimal, an optional 0x prefix
//   i        0x prefix: hexadecimal, a leading 0: octal, otherwise decimal
//   p        hexadecimal, stored as a pointer (void**)
//   e E f F g G a A  decimal floating point (no hexadecimal, inf or nan); float, double
//            for l, long double for L
//   c        exactly width units (1 without a width), whitespace included; no terminator
//   s        units up to the next whitespace, then a terminator
//   [set]    units in the set (or, after ^, not in it), then a terminator; a ] first in the
//            set is a member; every other unit stands for itself (no ranges)
//   n        the reader's `consumed` count; takes a destination even with *; not counted
//   %        a percent sign
// Integers are stored in the type the length modifier names (int without one); values
// beyond a 32-bit destination saturate at its limits, beyond a 64-bit one at those; h and hh
// keep the low bits of the 32-bit value. c, s and [ store 16-bit units whatever the length.
// Without a width, s and [ have no limit, as in C: the destination must hold the whole field.
// A conversion C does not define takes no destination and does nothing; %S and %C, whose C
// destinations are of a width Varnel does not use, end the scan.
//
// Result: the number of directives that stored a value, or -1 when a conversion fails
// before any value was stored (input that does not match the first conversion, or ends
// before it). A literal that does not match ends the scan with the count so far. A field
// that matches no unit (%s at the end of the input, an empty %[ match) fails, so a loop
// scanning field after field ends at the end of its input.
#pragma once

#include <cstdarg>
#include <cstdint>

#include <varnel/foundation/types.h>

namespace varnel {

class ScanfEngine {
  public:
    // The input of one scan.
    class Reader {
      public:
        // The next unit (0 to 65535) and advance, or -1 at the end of the input.
        virtual int32_t Get() = 0;
        // Steps back over the unit the last Get returned (value), unless value is -1; returns
        // value. The engine gives back every -1 it gets, so a reader that counts -1 in Get
        // and uncounts it here keeps `consumed` exact.
        virtual int32_t Unget(int32_t value) = 0;
        virtual ~Reader() = default;

        // Units taken with Get and not given back: what %n stores.
        int32_t consumed = 0;
    };

    ScanfEngine() = default;
    ScanfEngine(const ScanfEngine&) = default;
    ScanfEngine& operator=(const ScanfEngine&) = default;

    int32_t operator()(Reader& reader, const ky_wchar* format, va_list arguments);

  private:
    int32_t Scan(Reader& reader, const ky_wchar* format);
    // One conversion: the format position after it, or null if it failed.
    const ky_wchar* GetField(Reader& reader, const ky_wchar* format);
    const ky_wchar* GetCharacters(Reader& reader, const ky_wchar* format);
    const ky_wchar* GetString(Reader& reader, const ky_wchar* format);
    const ky_wchar* GetSet(Reader& reader, const ky_wchar* format);
    // The number readers collect the units of a number, up to the width, as 8-bit text and
    // say whether it is complete.
    class NumberText;
    bool ParseOctal(NumberText& number);
    bool ParseDecimal(NumberText& number);
    bool ParseInteger(NumberText& number, int base);
    bool ParseFloat(NumberText& number);
    bool ParseWhole(NumberText& number, int base);
    void StoreSigned(const char* text);
    void StoreUnsigned(const char* text, int base);
    void StoreFloat(const char* text);
    void StoreCount(int32_t count);
    template <class T>
    void Store(T value);
    void SkipSpace(Reader& reader);

    va_list* arguments_ = nullptr;
    char size_ = 0;
    int32_t width_ = 0x7FFFFFFF;
    bool assign_ = true;
    bool assigned_ = false;
    int32_t count_ = 0;
};

// The reader of ky_swscanf: a zero-terminated string. Get counts the end of the input (-1) in
// `consumed` too, and Unget counts it off again.
class StringReader final : public ScanfEngine::Reader {
  public:
    explicit StringReader(const ky_wchar* input) : position(input) {}
    int32_t Get() override;
    int32_t Unget(int32_t value) override;

    const ky_wchar* position;
};

int32_t ky_swscanf(const ky_wchar* input, const ky_wchar* format, ...);

}  // namespace varnel
