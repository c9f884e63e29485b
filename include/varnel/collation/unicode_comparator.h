// Comparators order two strings of 16-bit units and answer -1, 0 or 1, in the manner of the
// runtime's string comparison. They hold no data, so one object can be shared freely between
// threads and passed by value to sorting or searching code.
#pragma once

#include <varnel/foundation/types.h>
#include <varnel/strings/ky_wstring.h>

#include <cstdint>

namespace varnel {

class UnicodeComparator {
  public:
    UnicodeComparator() = default;
    UnicodeComparator(const UnicodeComparator&) = default;
    UnicodeComparator& operator=(const UnicodeComparator&) = default;

    // a against b over counted ranges; zero units compare like any other unit.
    int32_t operator()(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                       uint32_t lengthB) const {
        return CompareBuffers(a, lengthA, b, lengthB);
    }
    // a against b up to each one's first zero unit.
    int32_t operator()(const ky_wchar* a, const ky_wchar* b) const;
    int32_t operator()(const ky_wstring& a, const ky_wstring& b) const {
        return CompareBuffers(a.data(), a.size(), b.data(), b.size());
    }

  protected:
    // Comparators are not deleted through this base: the destructor is protected, not virtual.
    ~UnicodeComparator() = default;

    // The order of a relative to b: negative, 0 or positive.
    virtual int32_t CompareBuffers(const ky_wchar* a, uint32_t lengthA, const ky_wchar* b,
                                   uint32_t lengthB) const = 0;
};

}  // namespace varnel
