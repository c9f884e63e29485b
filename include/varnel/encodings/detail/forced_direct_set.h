// The behavior's forced-direct-mapping set as 256 flags, so that testing a byte is one load.
#pragma once

#include <varnel/conversion/behavior.h>
#include <varnel/foundation/actor.h>

#include <cstdint>

namespace varnel {
namespace detail {

class ForcedDirectSet final {
  public:
    // The set of `actor`'s behavior, or null when there is none or `honoured` is false (the
    // EBCDIC encodings ignore it). The behavior stores the caller's string, not a copy, and
    // the caller may edit it in place between two calls; so the flags are made afresh on every
    // call (a few stores per set member, once per buffer, not per unit).
    const ForcedDirectSet* For(const VarnelActor& actor, bool honoured) {
        if (!honoured || actor.GetBehavior() == nullptr) return nullptr;
        const char* set = actor.GetBehavior()->ForcedDirectMapping();
        if (set == nullptr) return nullptr;
        Load(set);
        return this;
    }

    // The terminating NUL is not a member.
    bool Has(uint32_t unit) const { return unit < 256 && ((words_[unit >> 6] >> (unit & 63)) & 1); }

  private:
    void Load(const char* set) {
        for (uint64_t& word : words_)
            word = 0;
        for (const char* p = set; *p != '\0'; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            words_[byte >> 6] |= uint64_t{1} << (byte & 63);
        }
    }

    uint64_t words_[4] = {};
};

}  // namespace detail
}  // namespace varnel
