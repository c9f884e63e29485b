/*
 * Drives a transform over given units and collects what it delivers, so that tests can compare
 * runs whose input arrived in different pieces. An upstream source publishes the units in ranges,
 * the factory builds the transform on top of it, and ReadAll pulls the result through GetBuffer
 * and DoneWith until the data ends. SameAtEverySplit repeats such runs with different cuts and
 * turns the first mismatch into a message. The transform reads its upstream by reference, so the
 * upstream has to outlive it.
 */
#include "transform_driver.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "support/chunked_sources.h"

namespace varnel::testing {

Units ReadAll(Char16Source& source, std::size_t take) {
    Units out;
    const ky_wchar* b = nullptr;
    const ky_wchar* e = nullptr;
    // A bound on the reads keeps a transform that never ends from hanging the test.
    for (std::size_t reads = 0; reads < (1u << 24) && source.GetBuffer(b, e); ++reads) {
        // A range shorter than the step is taken whole: with take 5 and 3 units offered, n is 3.
        const std::size_t n = take == 0
                                  ? static_cast<std::size_t>(e - b)
                                  : std::min<std::size_t>(take, static_cast<std::size_t>(e - b));
        out.insert(out.end(), b, b + n);
        // Reports just the n units copied, so that a partial step leaves the rest of the range for
        // a later GetBuffer.
        source.DoneWith(b + n);
    }
    return out;
}

Units Transformed(const TransformFactory& make, const Units& units, std::size_t chunk,
                  std::size_t take, const CharacterTest& test, const InternalEncoding& encoding) {
    ChunkedChar16Source upstream(units, chunk == 0 ? units.size() : chunk);
    std::unique_ptr<Char16Source> transform = make(upstream, encoding, test);
    return ReadAll(*transform, take);
}

namespace {

// Publishes the units in ranges that end at given positions.
class CutSource final : public Char16Source {
  public:
    CutSource(const Units& units, std::vector<std::size_t> cuts)
        : units_(units), cuts_(std::move(cuts)) {
        // The end of the text becomes the last cut, so the remainder is published too: 5 units
        // with cuts {2} give ranges 0-2 and 2-5, and no cuts give one range.
        cuts_.push_back(units_.size());
    }

  protected:
    bool FillBuffer() override {
        // Until the first range is published position is null, which stands for the start of the
        // text.
        const std::size_t start =
            position == nullptr ? 0 : static_cast<std::size_t>(position - units_.data());
        // Passing over cuts at or before the start avoids publishing an empty range, whether from
        // a repeated cut or an empty text.
        while (next_ < cuts_.size() && cuts_[next_] <= start)
            ++next_;
        if (next_ >= cuts_.size()) return false;
        position = units_.data() + start;
        limit = units_.data() + cuts_[next_];
        return true;
    }

  private:
    const Units& units_;
    std::vector<std::size_t> cuts_;
    std::size_t next_ = 0;
};

}  // namespace

Units TransformedWithCuts(const TransformFactory& make, const Units& units,
                          const std::vector<std::size_t>& cuts, const CharacterTest& test) {
    CutSource upstream(units, cuts);
    std::unique_ptr<Char16Source> transform = make(upstream, InternalEncoding::Unicode(), test);
    return ReadAll(*transform);
}

std::string SameAtEverySplit(const TransformFactory& make, const Units& units,
                             const Units& expected, const CharacterTest& test) {
    // An empty string means the run matched; otherwise the text names the kind of split.
    const auto differs = [&](const Units& got, const std::string& how) {
        return got == expected ? std::string()
                               : how + ": got " + Show(got) + ", expected " + Show(expected);
    };
    std::string failure = differs(TransformedWithCuts(make, units, {}, test), "whole");
    if (!failure.empty()) return failure;
    failure = differs(Transformed(make, units, 1, 1, test), "one unit at a time");
    if (!failure.empty()) return failure;
    for (std::size_t i = 1; i < units.size(); ++i) {
        failure =
            differs(TransformedWithCuts(make, units, {i}, test), "cut at " + std::to_string(i));
        if (!failure.empty()) return failure;
        // Pairs grow with the square of the length, already 741 runs for 40 units, so longer texts
        // get single cuts alone.
        if (units.size() > 40) continue;
        for (std::size_t j = i + 1; j < units.size(); ++j) {
            failure = differs(TransformedWithCuts(make, units, {i, j}, test),
                              "cut at " + std::to_string(i) + " and " + std::to_string(j));
            if (!failure.empty()) return failure;
        }
    }
    return {};
}

Units U(const std::u16string& text) {
    // Goes by the string's length, so a zero inside a std::u16string is kept; a bare literal would
    // end at its first zero.
    return Units(text.begin(), text.end());
}

Units AllBmpUnits() {
    Units all(0x10000);
    // The counter is wider than 16 bits because it has to reach 0x10000 to end the loop.
    for (uint32_t c = 0; c < 0x10000; ++c)
        all[c] = static_cast<ky_wchar>(c);
    return all;
}

std::string Show(const Units& units) {
    std::string s;
    char item[16];
    for (ky_wchar u : units) {
        // The separator is left out before the first unit: 0x41 and 0xE9 give "U+0041 U+00E9".
        std::snprintf(item, sizeof item, "%sU+%04X", s.empty() ? "" : " ", u);
        s += item;
    }
    return s;
}

}  // namespace varnel::testing
