// ICU as a second reference for the byte encodings, when the tests are built with it.
#pragma once

#include <varnel/foundation/types.h>

#include <optional>
#include <vector>

namespace varnel {
namespace test {

// Whether the tests were built with ICU; without it the lookups below answer nothing.
bool HaveIcu();
// Whether ICU knows a converter of that name.
bool IcuKnows(const char* converter);
// `bytes` decoded to UTF-16 units by ICU's converter, or nothing when it reports any problem.
std::optional<std::vector<ky_wchar>> IcuDecode(const char* converter,
                                               const std::vector<unsigned char>& bytes);
// `units` encoded by ICU's converter without fallbacks, or nothing when it reports any problem.
std::optional<std::vector<unsigned char>> IcuEncode(const char* converter,
                                                    const std::vector<ky_wchar>& units);

}  // namespace test
}  // namespace varnel
