#include <varnel/transforms/sgml_entity_transform.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>

#include "transforms/sgml_entity_tables.h"
#include "transforms/unit_scan.h"

namespace varnel {
namespace {

constexpr ky_wchar kAmpersand = '&';
constexpr ky_wchar kSemicolon = ';';
// Room for the '&' and the units looked at after it.
constexpr int32_t kEntityStore = FromSGMLEntityTransform::kLongestReference + 1;
// The one unit the copy of plain text stops at.
constexpr detail::UnitRange kAmpersandRange[] = {{kAmpersand, kAmpersand + 1}};

int32_t DigitValue(ky_wchar unit, int32_t base) {
    if (unit >= '0' && unit <= '9') return unit - '0';
    if (base != 16) return -1;
    if (unit >= 'a' && unit <= 'f') return unit - 'a' + 10;
    if (unit >= 'A' && unit <= 'F') return unit - 'A' + 10;
    return -1;
}

// Only digits of the base may stand between the prefix and the end; nothing at all reads as 0.
bool DecodeNumber(const ky_wchar* p, const ky_wchar* end, ky_wchar& result) {
    int32_t base = 10;
    if (p < end && *p == 'x') {
        base = 16;
        ++p;
    }
    uint32_t value = 0;
    for (; p < end; ++p) {
        const int32_t digit = DigitValue(*p, base);
        if (digit < 0) return false;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        if (value > 0xFFFF) return false;
    }
    result = static_cast<ky_wchar>(value);
    return true;
}

// Orders a name of the table before the units [p, end) in byte order, as the table is sorted.
int32_t CompareName(const detail::SGMLEntity& entity, const ky_wchar* p, const ky_wchar* end) {
    const std::ptrdiff_t n = end - p;
    for (std::ptrdiff_t i = 0; i < n && i < entity.length; ++i) {
        const ky_wchar c = static_cast<unsigned char>(entity.name[i]);
        if (c != p[i]) return c < p[i] ? -1 : 1;
    }
    if (entity.length == n) return 0;
    return entity.length < n ? -1 : 1;
}

bool SearchName(const ky_wchar* p, const ky_wchar* end, ky_wchar& result) {
    const auto* first = std::begin(detail::kSGMLEntities);
    const auto* last = std::end(detail::kSGMLEntities);
    const auto* found = std::lower_bound(
        first, last, 0,
        [p, end](const detail::SGMLEntity& e, int) { return CompareName(e, p, end) < 0; });
    if (found == last || CompareName(*found, p, end) != 0) return false;
    result = found->code;
    return true;
}

constexpr std::ptrdiff_t kPackedLength = 8;

// A name of one to eight ASCII units (no zero) as one number, first unit highest: distinct
// names give distinct numbers. False for anything else. Reads the table's names and text alike.
template <class Unit>
bool PackName(const Unit* p, const Unit* end, uint64_t& key) {
    if (end - p < 1 || end - p > kPackedLength) return false;
    uint64_t packed = 0;
    for (; p < end; ++p) {
        const uint32_t unit = static_cast<std::make_unsigned_t<Unit>>(*p);
        if (unit == 0 || unit > 0x7F) return false;
        packed = packed << 8 | unit;
    }
    key = packed;
    return true;
}

// The entity names as packed numbers, sorted by number: a reference in text costs one search
// over numbers instead of one over strings.
class PackedNames {
  public:
    PackedNames() {
        for (const detail::SGMLEntity& e : detail::kSGMLEntities) {
            uint64_t key = 0;
            if (PackName(e.name, e.name + e.length, key)) entries_[count_++] = {key, e.code};
        }
        std::sort(entries_.begin(), entries_.begin() + count_,
                  [](const Entry& x, const Entry& y) { return x.key < y.key; });
    }

    bool Find(uint64_t key, ky_wchar& result) const {
        const Entry* last = entries_.data() + count_;
        const Entry* found = std::lower_bound(entries_.data(), last, key,
                                              [](const Entry& e, uint64_t k) { return e.key < k; });
        if (found == last || found->key != key) return false;
        result = found->code;
        return true;
    }

  private:
    struct Entry {
        uint64_t key;
        ky_wchar code;
    };
    std::array<Entry, detail::kSGMLEntityCount> entries_{};
    int32_t count_ = 0;
};

bool DecodeName(const ky_wchar* p, const ky_wchar* end, ky_wchar& result) {
    static const PackedNames packed;
    uint64_t key = 0;
    if (PackName(p, end, key)) return packed.Find(key, result);
    return SearchName(p, end, result);  // not a short ASCII name
}

}  // namespace

FromSGMLEntityTransform::FromSGMLEntityTransform(Char16Source& upstream,
                                                 const InternalEncoding& unitsEncoding)
    : source(upstream), encoding(unitsEncoding), entityText(), buffer() {}

FromSGMLEntityTransform::FromSGMLEntityTransform(const FromSGMLEntityTransform& other)
    : VarnelActor(other),
      Char16Source(other),
      source(other.source),
      encoding(other.encoding),
      entityLength(other.entityLength),
      entityPending(other.entityPending) {
    std::copy(std::begin(other.entityText), std::end(other.entityText), entityText);
    std::copy(std::begin(other.buffer), std::end(other.buffer), buffer);
}

bool FromSGMLEntityTransform::decodeAmp(const ky_wchar* begin, const ky_wchar* end,
                                        ky_wchar& result) {
    if (begin == nullptr || end - begin < 1 || end - begin > kLongestReference) return false;
    if (*begin != kAmpersand) return false;
    const ky_wchar* p = begin + 1;
    if (p < end && *p == '#') return DecodeNumber(p + 1, end, result);
    return DecodeName(p, end, result);
}

void FromSGMLEntityTransform::DropPending(int32_t count) {
    std::copy(entityText + count, entityText + entityLength, entityText);
    entityLength -= count;
    entityPending = entityLength > 0;
}

ky_wchar* FromSGMLEntityTransform::DrainPending(ky_wchar* out, ky_wchar* end, bool atEnd) {
    while (entityLength > 0 && out < end) {
        if (entityText[0] != kAmpersand) {
            *out++ = entityText[0];
            DropPending(1);
            continue;
        }
        const ky_wchar* text = entityText;
        const ky_wchar* semicolon = std::find(text + 1, text + entityLength, kSemicolon);
        if (semicolon < text + entityLength) {
            ky_wchar decoded = 0;
            if (decodeAmp(text, semicolon, decoded)) {
                *out++ = decoded;
                DropPending(static_cast<int32_t>(semicolon - text) + 1);
            } else {
                *out++ = kAmpersand;
                DropPending(1);
            }
            continue;
        }
        // Without a ';' in reach the '&' is text, and the units after it are read again.
        if (entityLength < kEntityStore && !atEnd) break;
        *out++ = kAmpersand;
        DropPending(1);
    }
    return out;
}

bool FromSGMLEntityTransform::FillBuffer() {
    ky_wchar* out = buffer;
    ky_wchar* const end = buffer + kBufferSize;
    while (out < end) {
        out = DrainPending(out, end, false);
        if (out == end) break;
        const ky_wchar* begin = nullptr;
        const ky_wchar* available = nullptr;
        if (!source.GetBuffer(begin, available)) {
            out = DrainPending(out, end, true);
            break;
        }
        const ky_wchar* p = begin;
        if (entityLength > 0) {
            // An undecided '&': take units until its ';' or until it is too long to be one.
            while (p < available && entityLength < kEntityStore) {
                const ky_wchar u = *p++;
                entityText[entityLength++] = u;
                if (u == kSemicolon) break;
            }
            entityPending = true;
            source.DoneWith(p);
            continue;
        }
        while (p < available && out < end) {
            const ky_wchar* stop = p + std::min(available - p, end - out);
            const ky_wchar* amp = detail::CopyPlainUnits(p, stop, kAmpersandRange, out);
            out += amp - p;
            p = amp;
            if (p == stop) break;
            const ky_wchar* reach = p + std::min<std::ptrdiff_t>(available - p, kEntityStore);
            const ky_wchar* semicolon = std::find(p + 1, reach, kSemicolon);
            ky_wchar decoded = 0;
            if (semicolon < reach && decodeAmp(p, semicolon, decoded)) {
                *out++ = decoded;
                p = semicolon + 1;
            } else if (semicolon < reach || reach - p == kEntityStore) {
                *out++ = kAmpersand;
                ++p;
            } else {
                // The window ends before the reference is decided: keep it for the next one.
                entityLength = static_cast<int32_t>(available - p);
                std::copy(p, available, entityText);
                entityPending = true;
                p = available;
            }
        }
        source.DoneWith(p);
    }
    position = buffer;
    limit = out;
    return position < limit;
}

}  // namespace varnel
