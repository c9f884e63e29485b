// The behavior's forced-direct-mapping set as 256 flags, so that testing a byte is one load.
#pragma once

#include <varnel/conversion/behavior.h>
#include <varnel/foundation/actor.h>

#include <cstdint>
#include <cstring>

namespace varnel {
namespace detail {

class ForcedDirectSet final {
  public:
    // The set of `actor`'s behavior, or null when there is none or `honoured` is false (the
    // EBCDIC encodings ignore it). The set string is constant and never copied by the
    // behavior, so the flags are rebuilt only when its address changes.
    const ForcedDirectSet* For(const VarnelActor& actor, bool honoured) {
        if (!honoured || actor.GetBehavior() == nullptr) return nullptr;
        const char* set = actor.GetBehavior()->ForcedDirectMapping();
        if (set == nullptr) return nullptr;
        if (set != loaded_) Load(set);
        return this;
    }

    // The terminating NUL is not a member.
    bool Has(uint32_t unit) const { return unit < 256 && flags_[unit]; }

  private:
    void Load(const char* set) {
        std::memset(flags_, 0, sizeof flags_);
        for (const char* p = set; *p != '\0'; ++p)
            flags_[static_cast<unsigned char>(*p)] = true;
        loaded_ = set;
    }

    const char* loaded_ = nullptr;
    bool flags_[256] = {};
};

}  // namespace detail
}  // namespace varnel
