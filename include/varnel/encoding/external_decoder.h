// The state object that turns the bytes of one external encoding into Unicode 2.0 units.
#pragma once

#include <cstddef>
#include <cstdint>

#include <varnel/encoding/conversion_result.h>
#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>
#include <varnel/foundation/types.h>

namespace varnel {

// A decoder's clean-text lane: its own kernel as a plain function over a whole input, for a
// caller that converts one complete buffer and wants no virtual call or setting read per call.
// `run` decodes [in, in + inSize) into out as the decoder would with no forced-direct-mapping
// set and StrictUTF8 off, and returns the number of units written; kGaveUp, with the output to
// be thrown away, at any problem, at output that might not fit, and at input it cannot finish.
// It keeps nothing between calls and changes no decoder, so it may run while the decoder that
// gave it is in use. `run` is null for a decoder without one.
struct CleanDecodeLane {
    static constexpr std::size_t kGaveUp = static_cast<std::size_t>(-1);
    using Function = std::size_t (*)(const void* context, const unsigned char* in,
                                     std::size_t inSize, ky_wchar* out, std::size_t outCapacity);
    Function run = nullptr;
    const void* context = nullptr;
};

// Placed with an allocator and owned by exactly one converting stream, whose behavior it
// always carries. See conversion_result.h for the buffer rules and result codes.
class ExternalDecoder : public VarnelPlaceable, public VarnelActor {
  public:
    ExternalDecoder() = default;
    explicit ExternalDecoder(VarnelBehavior* behavior) : VarnelActor(behavior) {}
    ~ExternalDecoder() override;

    // Returns kInputExhausted at once when in == inEnd; kOutputFull without consuming when the
    // room left may be too small for one step.
    virtual int32_t Decode(const unsigned char*& in, const unsigned char* inEnd, ky_wchar*& out,
                           ky_wchar* outEnd) = 0;
    // Called once the input has ended for good: writes what the state still owes and may
    // report input that ended unfinished. kFinished when done, kOutputFull to be called again.
    virtual int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) = 0;
    // After a Finish that reported a problem: the bytes it is about (those the end of the
    // input cut off), from the decoder's own copy, since the stream has long handed them back
    // to its input. Both null when the decoder keeps no copy. Valid until the next call on
    // the decoder.
    virtual void UnfinishedInput(const unsigned char*& begin, const unsigned char*& end) const {
        begin = nullptr;
        end = nullptr;
    }
    // Back to the initial state, re-arming anything detected from the input.
    virtual void Reset() = 0;

    // Set by the stream that owns the decoder, around a Decode call, when every problem in
    // that call would be answered with U+FFFD and nothing else (the built-in behavior, on
    // input nobody inserted). A decoder may then write U+FFFD for a problem itself, when one
    // unit of room is left, and go on instead of returning the problem: the output is the
    // same, without a return to the stream for each bad byte. Decoders that ignore it are
    // still correct: the stream answers their problems.
    // Setting it also clears the mark of ReplacedProblems.
    void SetReplacesProblems(bool replaces) {
        replacesProblems_ = replaces;
        replacedProblems_ = false;
    }
    bool ReplacesProblems() const { return replacesProblems_; }
    // Whether the decoder has replaced a problem itself since SetReplacesProblems.
    bool ReplacedProblems() const { return replacedProblems_; }

    // True for a decoder that keeps nothing between bytes: every Decode starts as from the
    // initial state, Reset has nothing to do and Finish writes and reports nothing. A caller
    // decoding a whole buffer at once may then skip both calls.
    bool Stateless() const { return stateless_; }

    // The lane above; none by default. Valid as long as the decoder's encoding.
    virtual CleanDecodeLane CleanLane() const { return {}; }

  protected:
    // Called by the constructor of a decoder that is stateless as above.
    void MarkStateless() { stateless_ = true; }

    // Called by a decoder that has replaced a problem itself.
    void NoteReplacedProblem() { replacedProblems_ = true; }

    // For a decoder that answers its problems itself: writes U+FFFD for the problem `result`
    // (kIllegalByteSequence or kNoCharacterDefined, its bytes consumed as for a return) and
    // answers true when the stream asked for that and a unit of room is left; false when the
    // decoder is to return the problem to the stream.
    bool ReplaceProblem(int32_t result, ky_wchar*& out, const ky_wchar* outEnd) {
        if (!replacesProblems_ || out == outEnd) return false;
        if (result != kIllegalByteSequence && result != kNoCharacterDefined) return false;
        replacedProblems_ = true;
        *out++ = kReplacementUnit;
        return true;
    }

  private:
    static constexpr ky_wchar kReplacementUnit = 0xFFFD;

    bool replacesProblems_ = false;
    bool replacedProblems_ = false;
    bool stateless_ = false;
};

}  // namespace varnel
