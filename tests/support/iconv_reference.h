// glibc iconv as the reference that the encodings are checked against.
#pragma once

#include <varnel/foundation/types.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace varnel {
namespace test {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

// One iconv conversion descriptor; converts whole buffers without any error recovery.
class IconvConverter final {
  public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // False when iconv does not know one of the two charsets.
    bool Usable() const;
    // The converted bytes, or nothing when iconv rejects the input (illegal or incomplete
    // sequence, or a character the target cannot hold).
    std::optional<Bytes> Convert(const unsigned char* in, std::size_t size);

  private:
    void* cd_;
};

// Empty when iconv converts between each of `charsets` and UTF-16LE both ways; otherwise the
// reason a test that compares against iconv cannot run here, for GTEST_SKIP(). A machine
// without glibc's conversion modules (a cross sysroot under qemu) knows none of them.
std::string IconvMissing(std::initializer_list<const char*> charsets);
std::string IconvMissing(const std::vector<const char*>& charsets);

// `bytes` of `charset` decoded to UTF-16 units, or nothing when iconv rejects them.
std::optional<Units> IconvDecode(const char* charset, const Bytes& bytes);
// `units` (UTF-16) encoded into `charset`, or nothing when iconv rejects them.
std::optional<Bytes> IconvEncode(const char* charset, const Units& units);

// The character iconv gives each single byte of `charset`, -1 where it rejects the byte.
std::array<int32_t, 256> IconvByteTable(const char* charset);

// "U+00E9" style, for failure messages.
std::string UnitName(uint32_t code);
std::string ByteDump(const Bytes& bytes);

}  // namespace test
}  // namespace varnel
