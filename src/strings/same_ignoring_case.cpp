#include <varnel/strings/same_ignoring_case.h>

#include <cctype>

namespace varnel {

namespace {

// tolower is defined only for EOF and the values of unsigned char; glibc answers the same
// for a byte's sign-extended value, so this matches exactly the same pairs.
int Folded(char c) {
    return std::tolower(static_cast<unsigned char>(c));
}

}  // namespace

bool SameIgnoringCase(const char* a, const char* b) {
    static const char kEmpty = '\0';
    if (a == nullptr) a = &kEmpty;
    if (b == nullptr) b = &kEmpty;
    for (;; ++a, ++b) {
        if (*a == '\0') return *b == '\0';
        if (*b == '\0') return false;
        if (Folded(*a) != Folded(*b)) return false;
    }
}

}  // namespace varnel
