// The state object that turns Unicode 2.0 units into the bytes of one external encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <varnel/encoding/conversion_result.h>
#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>
#include <varnel/foundation/types.h>

namespace varnel {

// The byte budget of Encode, the same rule for every encoder. A budget of -1 is unlimited and
// is never tested; any other value is the number of bytes this call may still write. Once a
// character did not fit, the encoder stays exhausted until Reset, whatever budget it is given.
class EncodeBudget final {
  public:
    static constexpr int32_t kUnlimited = -1;

    // Call just before writing a character of `bytes` bytes, after the input and room tests.
    // True: write it (the budget is charged). False: return kBudgetExhausted, writing nothing.
    bool Spend(int32_t& budget, int32_t bytes) {
        if (budget == kUnlimited) return true;
        if (exhausted_ || budget < bytes) {
            exhausted_ = true;
            return false;
        }
        budget -= bytes;
        return true;
    }
    bool Exhausted() const { return exhausted_; }
    void Reset() { exhausted_ = false; }

  private:
    bool exhausted_ = false;
};

// An encoder's clean-text lane, as CleanDecodeLane is the decoder's: the encoder's own kernel
// over a whole input, with no forced-direct-mapping set and an unlimited budget; kGaveUp at a
// unit without a code, at output that might not fit, and at input it cannot finish (a high
// surrogate at the end). It returns the number of bytes written.
struct CleanEncodeLane {
    static constexpr std::size_t kGaveUp = static_cast<std::size_t>(-1);
    using Function = std::size_t (*)(const void* context, const ky_wchar* in, std::size_t inSize,
                                     unsigned char* out, std::size_t outCapacity);
    Function run = nullptr;
    const void* context = nullptr;
};

// Placed with an allocator and owned by exactly one converting stream, whose behavior it
// always carries (the table-driven encoders read the forced-direct-mapping set from it). See
// conversion_result.h for the buffer rules and result codes.
class ExternalEncoder : public VarnelPlaceable, public VarnelActor {
  public:
    ExternalEncoder() = default;
    explicit ExternalEncoder(VarnelBehavior* behavior) : VarnelActor(behavior) {}
    ~ExternalEncoder() override;

    // Returns kInputExhausted at once when in == inEnd, even when the budget is exhausted.
    // `budget` is a byte count or EncodeBudget::kUnlimited.
    virtual int32_t Encode(const ky_wchar*& in, const ky_wchar* inEnd, unsigned char*& out,
                           unsigned char* outEnd, int32_t budget) = 0;
    // Called once the input has ended for good: writes what the state still owes (the escape
    // back to the initial shift state, for instance). kFinished when done, kOutputFull to be
    // called again.
    virtual int32_t Finish(unsigned char*& out, unsigned char* outEnd) = 0;
    // Called before output that a problem handler inserts is written: writes what brings the
    // state back to the initial one (the escape out of a shifted run, for instance), so that
    // the inserted bytes are read as themselves, and leaves the encoder there; the input goes
    // on afterwards. kFinished when done, kOutputFull to be called again with more room.
    // Stateless encoders have nothing to write and keep this default.
    virtual int32_t ReturnToInitialState(unsigned char*& out, unsigned char* outEnd);
    // Back to the initial state; clears the budget's exhausted mark.
    virtual void Reset() = 0;

    // Set by the stream that owns the encoder, around an Encode call with an unlimited budget,
    // when every unit in that call without a code would be answered with the bytes [begin,
    // end) and nothing else (the built-in behavior's substitute, on input nobody inserted). A
    // stateless encoder may then write them itself for such a unit, when they fit, and go on
    // instead of returning the problem: the bytes are the same, without a return to the
    // stream for each unit. An encoder that must return to its initial state before a
    // substitute leaves it alone, and so do encoders that ignore it: the stream answers their
    // problems. Setting it also clears the mark of Substituted.
    void SetSubstitute(const unsigned char* begin, const unsigned char* end) {
        substitute_ = begin;
        substituteSize_ = static_cast<std::size_t>(end - begin);
        substitutes_ = true;
        substituted_ = false;
    }
    void ClearSubstitute() {
        substitutes_ = false;
        substituted_ = false;
    }
    // Whether the encoder has written the substitute itself since SetSubstitute.
    bool Substituted() const { return substituted_; }

    // True for an encoder that keeps nothing between units: Finish has nothing to write, and
    // an Encode with an unlimited budget starts as from the initial state whatever came
    // before (Reset only clears the budget's mark, which such a call never reads). A caller
    // encoding a whole buffer at once with an unlimited budget may then skip both calls.
    bool Stateless() const { return stateless_; }

    // The lane above; none by default. Valid as long as the encoder's encoding.
    virtual CleanEncodeLane CleanLane() const { return {}; }

  protected:
    // Called by the constructor of an encoder that is stateless as above.
    void MarkStateless() { stateless_ = true; }

    // For a stateless encoder that has just consumed a unit without a code: writes the
    // stream's substitute and answers true when there is one and it fits; false when the
    // encoder is to return kCharacterNotInRepertoire.
    bool WriteSubstitute(unsigned char*& out, const unsigned char* outEnd) {
        if (!substitutes_ || static_cast<std::size_t>(outEnd - out) < substituteSize_) return false;
        substituted_ = true;
        if (substituteSize_ != 0) std::memcpy(out, substitute_, substituteSize_);
        out += substituteSize_;
        return true;
    }

    // The substitute when it is one byte, for loops that write it a block at a time; -1
    // otherwise. Such a loop calls NoteSubstituted when it has written it.
    int32_t OneByteSubstitute() const {
        return substitutes_ && substituteSize_ == 1 ? substitute_[0] : -1;
    }
    void NoteSubstituted() { substituted_ = true; }

  private:
    const unsigned char* substitute_ = nullptr;
    std::size_t substituteSize_ = 0;
    bool substitutes_ = false;
    bool substituted_ = false;
    bool stateless_ = false;
};

}  // namespace varnel
