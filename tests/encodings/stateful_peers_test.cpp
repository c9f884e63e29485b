// ISO-2022-JP, ISO-2022-KR and HZ against glibc iconv, ICU and Python's codecs: every pair of
// the double-byte set and every single byte decoded inside its segment, and every BMP unit
// encoded alone, compared unit by unit. Every difference must fall in a row of the table
// below, with the row's count.
#include <varnel/encoding/external_encoding.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "icu_reference.h"
#include "support/coder_driver.h"
#include "support/iconv_reference.h"

namespace varnel {
namespace {

using test::Trace;
using Bytes = std::vector<unsigned char>;
using Units = std::vector<ky_wchar>;

enum Direction { kDecode, kEncode };
// Which side gave a result: both but different ones, only this library, or only the peer. When
// neither does, the two count as equal and no kind is needed.
enum Kind { kOtherValue, kOnlyOurs, kOnlyPeer };

// Python's hz codec, asked once for every pair and every unit.
struct PythonHZ {
    // Keyed by the pair as one number, first byte high. The value is -1 where Python failed or
    // gave other than one character.
    std::map<uint32_t, int64_t> decoded;
    // Keyed by unit. A unit that Python refuses has no entry, which Peer::Encode turns into an
    // empty optional.
    std::map<uint32_t, Bytes> encoded;
    bool usable = false;

    // Runs the script once and reads its lines, each a kind, a decimal key and a value. The line
    // "d 12321 21834" says that pair 0x3021 decodes to U+554A; an "e" line carries the encoded
    // bytes in hex, or "-" for a refusal.
    PythonHZ() {
        const char* script =
            "python3 -c '\n"
            "import sys\n"
            "for a in range(0x21, 0x7F):\n"
            "  for b in range(0x21, 0x7F):\n"
            "    try: s = (b\"~{\" + bytes([a, b]) + b\"~}\").decode(\"hz\")\n"
            "    except Exception: s = \"\"\n"
            "    print(\"d\", a * 256 + b, ord(s) if len(s) == 1 else -1)\n"
            "for u in range(0x10000):\n"
            "  if 0xD800 <= u < 0xE000: continue\n"
            "  try: e = chr(u).encode(\"hz\").hex()\n"
            "  except Exception: e = \"-\"\n"
            "  print(\"e\", u, e or \"-\")\n"
            "' 2>/dev/null";
        FILE* pipe = popen(script, "r");
        // usable stays false here, so the test skips this peer instead of failing.
        if (pipe == nullptr) return;
        char line[256];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            std::istringstream fields(line);
            std::string kind, value;
            uint32_t key = 0;
            fields >> kind >> key >> value;
            if (kind == "d") decoded[key] = std::stoll(value);
            if (kind != "e" || value == "-") continue;
            Bytes bytes;
            // Two hex digits make one byte: "7e7b30217e7d" becomes the six bytes of "~{0!~}".
            for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                bytes.push_back(
                    static_cast<unsigned char>(std::stoul(value.substr(i, 2), nullptr, 16)));
            encoded[key] = bytes;
        }
        // A missing python3 or a failing script gives a nonzero exit status. The size check
        // demands an answer for each of the 94 by 94 pairs, which Peer::Decode relies on when it
        // looks them up with at().
        usable = pclose(pipe) == 0 && decoded.size() == 94 * 94;
    }
};

const PythonHZ& Python() {
    // The script starts at the first call, and later calls share its results.
    static const PythonHZ python;
    return python;
}

// One outside converter and the encoding it is compared with. The library string selects the
// branch in each method, and whatever is neither "iconv" nor "ICU" goes to Python. The encoding is
// held as a function, so it is fetched only when the comparison runs.
struct Peer {
    ExternalEncoding& (*encoding)();
    const char* library;
    const char* name;

    // This text must match KnownDifference::peer exactly, as "ICU" and "HZ" make "ICU HZ". With
    // any other spelling the differences count as unexplained and the row's count is not checked.
    std::string Label() const { return std::string(library) + " " + name; }
    bool Usable() const {
        const std::string lib = library;
        if (lib == "iconv") return test::IconvMissing({name}).empty();
        if (lib == "ICU") return test::IcuKnows(name);
        return Python().usable;
    }
    // iconv and ICU convert the framed bytes. Python's answer was computed beforehand under its
    // own framing and is looked up by the pair, so it ignores the bytes.
    std::optional<Units> Decode(const Bytes& bytes, uint32_t pair) const {
        const std::string lib = library;
        if (lib == "iconv") return test::IconvDecode(name, bytes);
        if (lib == "ICU") return test::IcuDecode(name, bytes);
        const int64_t u = Python().decoded.at(pair);
        if (u < 0) return std::nullopt;
        return Units{static_cast<ky_wchar>(u)};
    }
    std::optional<Bytes> Encode(ky_wchar unit) const {
        const std::string lib = library;
        if (lib == "iconv") return test::IconvEncode(name, Units{unit});
        if (lib == "ICU") return test::IcuEncode(name, Units{unit});
        auto found = Python().encoded.find(unit);
        if (found == Python().encoded.end()) return std::nullopt;
        return found->second;
    }
};

const std::vector<Peer>& Peers() {
    static const std::vector<Peer> peers = {
        {ExternalEncoding::ISO2022JP, "iconv", "ISO-2022-JP"},
        {ExternalEncoding::ISO2022KR, "iconv", "ISO-2022-KR"},
        {ExternalEncoding::ISO2022JP, "ICU", "ISO_2022,locale=ja,version=0"},
        {ExternalEncoding::ISO2022KR, "ICU", "ISO_2022,locale=ko,version=0"},
        {ExternalEncoding::HZGB2312, "ICU", "HZ"},
        {ExternalEncoding::HZGB2312, "Python", "hz"},
    };
    return peers;
}

// A row covers the differences of one peer, direction and kind whose key lies from first to last,
// both included. The key is the byte pair when decoding and the unit when encoding. The count is
// exact: one difference fewer fails the test just as one more does.
struct KnownDifference {
    const char* peer;
    Direction direction;
    Kind kind;
    uint32_t first;
    uint32_t last;
    int count;
    const char* why;
};

const std::vector<KnownDifference>& KnownDifferences() {
    // Static, so that the rows keep their addresses: Tally counts by pointer to row. Tally::Add
    // takes the first row that matches, so where two rows of the same peer, direction and kind
    // overlap, the earlier one gets the difference.
    static const std::vector<KnownDifference> known = {
        // glibc iconv.
        {"iconv ISO-2022-JP", kDecode, kOtherValue, 0x2140, 0x2140, 1,
         "glibc reads JIS 0x2140 as U+FF3C; here the reverse solidus of EUC-JP's choices"},
        {"iconv ISO-2022-JP", kEncode, kOnlyPeer, 0x1A, 0x1A, 1, "U+001A has no code here"},
        {"iconv ISO-2022-JP", kEncode, kOnlyPeer, 0x1B, 0x1B, 1,
         "glibc writes a raw ESC, which starts an escape sequence; refused here"},
        {"iconv ISO-2022-JP", kEncode, kOnlyPeer, 0xFF3C, 0xFF3C, 1, "glibc's 0x2140"},
        {"iconv ISO-2022-KR", kDecode, kOtherValue, 0x2124, 0x2241, 10,
         "the symbol choices shared with EUC-KR"},
        {"iconv ISO-2022-KR", kDecode, kOnlyPeer, 0x2266, 0x2268, 3,
         "glibc's 1998 additions (euro, registered sign, 0x2268)"},
        {"iconv ISO-2022-KR", kEncode, kOtherValue, 0xFF5E, 0xFF5E, 1,
         "the symbol choices shared with EUC-KR"},
        {"iconv ISO-2022-KR", kEncode, kOnlyOurs, 0xAB, 0x30FB, 9,
         "characters of the symbol choices shared with EUC-KR"},
        {"iconv ISO-2022-KR", kEncode, kOnlyPeer, 0x0E, 0x1B, 3,
         "glibc writes shift out, shift in and ESC raw; refused here"},
        {"iconv ISO-2022-KR", kEncode, kOnlyPeer, 0xAD, 0x327E, 12,
         "glibc's characters of the symbol choices and its 1998 additions"},
        // ICU.
        {"ICU ISO_2022,locale=ja,version=0", kDecode, kOtherValue, 0x2140, 0x224C, 7,
         "ICU's JIS X 0208 choices (U+FF3C, U+FF5E, U+2225, U+FF0D, U+FFE0, U+FFE1, U+FFE2)"},
        {"ICU ISO_2022,locale=ja,version=0", kDecode, kOnlyPeer, 0x2D21, 0x7C7E, 457,
         "ICU's vendor rows 13 and 89-92 in JIS X 0208"},
        {"ICU ISO_2022,locale=ja,version=0", kEncode, kOnlyOurs, 0x0E, 0x0F, 2,
         "ICU refuses the shift controls, which ISO-2022-JP does not use"},
        {"ICU ISO_2022,locale=ja,version=0", kEncode, kOnlyOurs, 0xA2, 0x301C, 6,
         "characters of the JIS X 0208 choices shared with EUC-JP"},
        {"ICU ISO_2022,locale=ja,version=0", kEncode, kOnlyPeer, 0x1A, 0xFFE2, 83,
         "U+001A, and the characters of ICU's choices and vendor rows"},
        {"ICU ISO_2022,locale=ko,version=0", kDecode, kOtherValue, 0x2129, 0x2230, 6,
         "the symbol choices shared with EUC-KR"},
        {"ICU ISO_2022,locale=ko,version=0", kDecode, kOnlyPeer, 0x4921, 0x7E7E, 188,
         "ICU's user-defined rows"},
        {"ICU ISO_2022,locale=ko,version=0", kEncode, kOtherValue, 0x1A, 0x7F, 3,
         "ICU writes its own substitute for these controls"},
        {"ICU ISO_2022,locale=ko,version=0", kEncode, kOnlyOurs, 0x5C, 0xFF5E, 7,
         "the reverse solidus, and characters of the symbol choices shared with EUC-KR"},
        {"ICU ISO_2022,locale=ko,version=0", kEncode, kOnlyPeer, 0xAD, 0xFFF8, 260,
         "ICU's one-way mappings of ignorable and compatibility characters and its user rows"},
        {"ICU HZ", kDecode, kOtherValue, 0x2124, 0x212C, 3, "ICU reads HZ with GBK's choices"},
        {"ICU HZ", kDecode, kOnlyPeer, 0x2221, 0x7D7E, 1297,
         "GBK's additions in the GB 2312 rows, which ICU's HZ accepts"},
        {"ICU HZ", kEncode, kOnlyOurs, 0x2015, 0x30FB, 2, "the GB 2312 choices (0xA1AA, 0xA1A4)"},
        {"ICU HZ", kEncode, kOnlyPeer, 0xB7, 0xFE44, 1300, "characters of GBK's additions"},
        // Python's codecs.
        {"Python hz", kDecode, kOtherValue, 0x212C, 0x212C, 1,
         "Python reads 0x212C as U+2016; here U+2225, as in GB2312"},
        {"Python hz", kDecode, kOnlyOurs, 0x7E7E, 0x7E7E, 1, "\"~~\" in GB mode is a tilde here"},
        {"Python hz", kEncode, kOnlyPeer, 0x2016, 0x2016, 1, "Python's 0x212C"},
    };
    return known;
}

// The bytes of one pair inside its segment, as each encoding writes it.
Bytes Framed(const ExternalEncoding& encoding, uint32_t pair) {
    // A key below 0x100 is a single byte and leaves a at 0. The key 0x3021 gives a = 0x30 and b =
    // 0x21.
    const unsigned char a = static_cast<unsigned char>(pair >> 8);
    const unsigned char b = static_cast<unsigned char>(pair);
    if (&encoding == &ExternalEncoding::ISO2022JP()) {
        // A single byte is read under ESC ( J, the Roman set, since the plain ASCII state would
        // not exercise that table.
        if (a == 0) return {0x1B, '(', 'J', b, 0x1B, '(', 'B'};
        return {0x1B, '$', 'B', a, b, 0x1B, '(', 'B'};
    }
    // The header only announces the Korean set; the shift out 0x0E starts the pairs and the shift
    // in 0x0F ends them.
    if (&encoding == &ExternalEncoding::ISO2022KR()) return {0x1B, '$', ')', 'C', 0x0E, a, b, 0x0F};
    return {'~', '{', a, b, '~', '}'};
}

// Writers differ on framing that carries no character: where the ISO-2022-KR header goes,
// and whether HZ text starts with a "~}" and ends with one. The comparison leaves those out.
Bytes Unframed(const ExternalEncoding& encoding, Bytes bytes) {
    static const Bytes header = {0x1B, '$', ')', 'C'};
    static const Bytes close = {'~', '}'};
    auto startsWith = [&](const Bytes& prefix) {
        return bytes.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), bytes.begin());
    };
    if (&encoding == &ExternalEncoding::ISO2022KR() && startsWith(header))
        bytes.erase(bytes.begin(), bytes.begin() + 4);
    // The rest concerns HZ alone. In another encoding a closing "~}" would be text and must stay.
    if (&encoding != &ExternalEncoding::HZGB2312()) return bytes;
    if (startsWith(close)) bytes.erase(bytes.begin(), bytes.begin() + 2);
    // The size is tested first because end() - 2 is only valid with two bytes left. "~}~{0!~}" and
    // "~{0!" both come out as "~{0!" and so compare equal.
    if (bytes.size() >= 2 && std::equal(close.begin(), close.end(), bytes.end() - 2))
        bytes.resize(bytes.size() - 2);
    return bytes;
}

// Sorts each difference into the first row that covers it, or into unexplained if none does.
// Nothing fails here; the test reports both at its end, so one run shows the whole picture.
struct Tally {
    std::map<const KnownDifference*, int> counts;
    std::vector<std::string> unexplained;

    void Add(const std::string& peer, Direction direction, uint32_t key, bool same, bool ours,
             bool theirs) {
        if (same) return;
        // With same already ruled out, at least one side has a result, so the last branch can only
        // mean the peer alone.
        const Kind kind = ours && theirs ? kOtherValue : ours ? kOnlyOurs : kOnlyPeer;
        for (const KnownDifference& k : KnownDifferences()) {
            if (peer == k.peer && k.direction == direction && k.kind == kind && key >= k.first &&
                key <= k.last) {
                ++counts[&k];
                return;
            }
        }
        std::ostringstream line;
        line << peer << (direction == kDecode ? " decode " : " encode ")
             << (kind == kOtherValue ? "other"
                 : kind == kOnlyOurs ? "ours"
                                     : "peer")
             << " 0x" << std::hex << key;
        unexplained.push_back(line.str());
    }
};

// Reduces a trace to its single unit, or to -1 if it holds a problem, nothing, or more than one
// item. Problems are negative items, so -1 cannot be mistaken for a unit.
int64_t OneUnit(const Trace& trace) {
    return trace.size() == 1 && trace[0] >= 0 ? trace[0] : -1;
}

TEST(StatefulPeers, AgreeOnEveryPairAndUnitApartFromTheListedDifferences) {
    Tally tally;
    std::set<std::string> compared;
    for (const Peer& peer : Peers()) {
        // A peer that is absent on this machine is no failure. It stays out of compared, so its
        // rows are not expected to have been hit.
        if (!peer.Usable()) {
            std::printf("skipped: %s is not available here\n", peer.Label().c_str());
            continue;
        }
        compared.insert(peer.Label());
        const ExternalEncoding& e = peer.encoding();
        std::vector<uint32_t> keys;
        // Only ISO-2022-JP has a second single-byte set to designate. These 94 keys stay below
        // 0x100, which makes Framed choose the Roman form.
        if (&e == &ExternalEncoding::ISO2022JP())
            for (uint32_t b = 0x21; b < 0x7F; ++b)
                keys.push_back(b);
        for (uint32_t a = 0x21; a < 0x7F; ++a)
            for (uint32_t b = 0x21; b < 0x7F; ++b)
                keys.push_back(a << 8 | b);
        for (uint32_t key : keys) {
            const Bytes bytes = Framed(e, key);
            const int64_t ours = OneUnit(test::Decode(e, bytes));
            const auto units = peer.Decode(bytes, key);
            // A peer's failure and a result of several units both become -1, as in OneUnit, so two
            // failures compare equal.
            const int64_t theirs = units && units->size() == 1 ? (*units)[0] : -1;
            tally.Add(peer.Label(), kDecode, key, ours == theirs, ours >= 0, theirs >= 0);
        }
        for (uint32_t u = 0; u < 0x10000; ++u) {
            // A surrogate alone is no character, and the Python script leaves the same range out.
            // That leaves 63,488 units to compare.
            if (u >= 0xD800 && u < 0xE000) continue;
            const Trace trace = test::Encode(e, Units{static_cast<ky_wchar>(u)});
            std::optional<Bytes> ours = Bytes();
            for (int64_t item : trace) {
                // One refusal makes the whole result a refusal, and bytes recorded before it are
                // dropped. The loop must end right after the reset, since the push_back below
                // would dereference an empty optional.
                if (item < 0) ours.reset();
                if (item < 0) break;
                ours->push_back(static_cast<unsigned char>(item));
            }
            std::optional<Bytes> theirs = peer.Encode(static_cast<ky_wchar>(u));
            // A peer that writes nothing for a unit counts as refusing it. This comes before
            // Unframed, so it judges what the peer really wrote and not what is left without
            // framing.
            if (theirs && theirs->empty()) theirs.reset();
            if (ours) ours = Unframed(e, *ours);
            if (theirs) theirs = Unframed(e, *theirs);
            // Two empty optionals compare equal, so a unit that both sides refuse is no
            // difference.
            tally.Add(peer.Label(), kEncode, u, ours == theirs, ours.has_value(),
                      theirs.has_value());
        }
    }
    for (const std::string& line : tally.unexplained)
        ADD_FAILURE() << "unexplained difference: " << line;
    for (const KnownDifference& k : KnownDifferences()) {
        if (compared.count(k.peer) == 0) continue;
        // For a row that was never hit, the lookup creates a count of 0, so a listed difference
        // that has disappeared fails here too.
        EXPECT_EQ(tally.counts[&k], k.count)
            << k.peer << " " << std::hex << k.first << "-" << k.last;
    }
}

}  // namespace
}  // namespace varnel
