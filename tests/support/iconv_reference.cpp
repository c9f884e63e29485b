/*
 * Converts byte buffers with the platform's iconv to give tests a reference result. A converter
 * owns one descriptor from construction to destruction and resets it before each conversion, so
 * one object can serve many inputs in turn. The decode and encode helpers open a converter per
 * call and pass UTF-16 as little-endian bytes whatever the host's byte order, while the byte table
 * reuses one converter for all 256 inputs.
 */
#include "iconv_reference.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace varnel {
namespace test {
namespace {

iconv_t Handle(void* cd) {
    return static_cast<iconv_t>(cd);
}

// iconv_open reports failure with this value and not with null, so a null test would miss it.
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

Units FromLittleEndian(const Bytes& bytes) {
    Units units(bytes.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Low byte first: E9 00 becomes 0x00E9. The division above drops an odd last byte.
        units[i] = static_cast<ky_wchar>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return units;
}

Bytes ToLittleEndian(const Units& units) {
    Bytes bytes;
    bytes.reserve(units.size() * 2);
    for (ky_wchar u : units) {
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    return bytes;
}

}  // namespace

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
    if (Usable()) iconv_close(Handle(cd_));
}

bool IconvConverter::Usable() const {
    return Handle(cd_) != kInvalid;
}

std::optional<Bytes> IconvConverter::Convert(const unsigned char* in, std::size_t size) {
    if (!Usable()) return std::nullopt;
    // Back to the initial shift state, since an earlier input may have failed halfway and left the
    // descriptor in another one.
    iconv(Handle(cd_), nullptr, nullptr, nullptr, nullptr);
    // One input byte gets 24 bytes of room. Running out of room would also come back as nothing,
    // just like rejected input.
    Bytes out(size * 8 + 16);
    // iconv's interface is not const-correct; it never writes through the input pointer.
    char* src = const_cast<char*>(reinterpret_cast<const char*>(in));
    std::size_t src_left = size;
    char* dst = reinterpret_cast<char*>(out.data());
    std::size_t dst_left = out.size();
    if (iconv(Handle(cd_), &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // With no input, iconv writes what a stateful charset needs to return to its initial state;
    // without this call the closing shift sequence would be lost.
    if (iconv(Handle(cd_), nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    out.resize(out.size() - dst_left);
    return out;
}

std::string IconvMissing(const std::vector<const char*>& charsets) {
    std::string missing;
    for (const char* charset : charsets) {
        const IconvConverter in("UTF-16LE", charset);
        const IconvConverter out(charset, "UTF-16LE");
        if (in.Usable() && out.Usable()) continue;
        missing += missing.empty() ? "" : ", ";
        missing += charset;
    }
    if (missing.empty()) return missing;
    return "glibc iconv on this machine cannot convert " + missing +
           " (its conversion modules are missing), so there is no reference to compare with";
}

std::string IconvMissing(std::initializer_list<const char*> charsets) {
    return IconvMissing(std::vector<const char*>(charsets));
}

std::optional<Units> IconvDecode(const char* charset, const Bytes& bytes) {
    IconvConverter converter("UTF-16LE", charset);
    auto out = converter.Convert(bytes.data(), bytes.size());
    if (!out) return std::nullopt;
    return FromLittleEndian(*out);
}

std::optional<Bytes> IconvEncode(const char* charset, const Units& units) {
    IconvConverter converter(charset, "UTF-16LE");
    Bytes in = ToLittleEndian(units);
    return converter.Convert(in.data(), in.size());
}

std::array<int32_t, 256> IconvByteTable(const char* charset) {
    std::array<int32_t, 256> table;
    IconvConverter converter("UTF-16LE", charset);
    for (int b = 0; b < 256; ++b) {
        unsigned char byte = static_cast<unsigned char>(b);
        auto out = converter.Convert(&byte, 1);
        // Only a single UTF-16 unit counts. A lead byte alone is an incomplete sequence and gives
        // -1, as does a byte that yields two units.
        table[b] = (out && out->size() == 2) ? FromLittleEndian(*out)[0] : -1;
    }
    return table;
}

std::string UnitName(uint32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", code);
    return buffer;
}

std::string ByteDump(const Bytes& bytes) {
    std::string text;
    char buffer[4];
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        text += buffer;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace test
}  // namespace varnel
