#include <varnel/conversion/convert_buffer.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/conversion_result.h>
#include <varnel/encoding/external_decoder.h>
#include <varnel/encoding/external_encoder.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "conversion/built_in_behavior.h"

namespace varnel {
namespace {

// Hands every problem to the behavior in force at the call and notes that one was met. The
// settings the coders read through the behavior are that one's. A converter keeps one of these
// as its behavior for good, so a call only re-arms it instead of handing a new behavior down
// the chain.
class ProblemNoting final : public detail::NotingBehavior {
  public:
    void Arm(VarnelBehavior& inner) {
        inner_ = &inner;
        met_ = false;
        if (StrictUTF8() != inner.StrictUTF8()) SetStrictUTF8(inner.StrictUTF8());
    }

    bool Met() const { return met_; }

    const VarnelBehavior& Inner() const override { return *inner_; }
    void NoteProblem() override { met_ = true; }

    void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem) override {
        met_ = true;
        inner_->HandleExternalToInternalConversionProblem(problem);
    }
    void HandleInternalToExternalConversionProblem(
        const InternalToExternalConversionProblem& problem) override {
        met_ = true;
        inner_->HandleInternalToExternalConversionProblem(problem);
    }
    void HandleIllegalByteRange(const IllegalByteRange& problem) override {
        met_ = true;
        inner_->HandleIllegalByteRange(problem);
    }
    void HandleNoCharacterDefinedForCodepoint(
        const NoCharacterDefinedForCodepoint& problem) override {
        met_ = true;
        inner_->HandleNoCharacterDefinedForCodepoint(problem);
    }
    void HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem) override {
        met_ = true;
        inner_->HandleCharacterNotInRepertoire(problem);
    }
    bool DisplayAutoDetectMessages() const override { return inner_->DisplayAutoDetectMessages(); }
    const char* ForcedDirectMapping() const override { return inner_->ForcedDirectMapping(); }

  private:
    VarnelBehavior* inner_ = &InitialDefaultBehavior();
    bool met_ = false;
};

// A source over the string being converted, pointed at the next one in place.
template <class Base, class Unit>
class Pointed final : public Base {
  public:
    void Point(const Unit* begin, const Unit* end) {
        this->position = begin;
        this->limit = end;
    }

  protected:
    bool FillBuffer() override { return false; }
};

template <class Unit>
struct SourceOf;
template <>
struct SourceOf<unsigned char> {
    using Type = Pointed<CharSource, unsigned char>;
};
template <>
struct SourceOf<ky_wchar> {
    using Type = Pointed<Char16Source, ky_wchar>;
};

// Reads `source` to its end into `out`: whole ranges while they fit, then only counts.
template <class Source, class Unit>
void Drain(Source& source, Unit* out, std::size_t capacity, BufferConversion& result) {
    const Unit* begin = nullptr;
    const Unit* end = nullptr;
    bool full = false;
    while (source.GetBuffer(begin, end)) {
        const auto count = static_cast<std::size_t>(end - begin);
        if (!full && count <= capacity - result.written) {
            std::memcpy(out + result.written, begin, count * sizeof(Unit));
            result.written += count;
        } else {
            full = true;
        }
        result.needed += count;
        source.DoneWith(end);
    }
}

bool IsDecodingProblem(int32_t result) {
    return result == kIllegalByteSequence || result == kNoCharacterDefined;
}

// Finishes a decoder that keeps state, giving the problems of input cut short the built-in
// answer as DecodeWhole does.
bool FinishWhole(ExternalDecoder& decoder, bool replaces, ky_wchar*& out, ky_wchar* outEnd,
                 bool& problem) {
    for (;;) {
        const int32_t result = decoder.Finish(out, outEnd);
        if (result == kFinished) return true;
        if (!IsDecodingProblem(result) || !replaces || out == outEnd) return false;
        *out++ = detail::kReplacementCharacter;
        problem = true;
    }
}

// Goes on after a Decode that stopped with `result` before the end of the input: a problem
// is answered with U+FFFD and the decoder called again. False as for DecodeWhole.
[[gnu::noinline]] bool DecodeRest(ExternalDecoder& decoder, bool replaces, int32_t result,
                                  const unsigned char* before, const unsigned char*& in,
                                  const unsigned char* inEnd, ky_wchar*& out, ky_wchar* outEnd,
                                  bool& problem) {
    for (;;) {
        if (!IsDecodingProblem(result) || !replaces || in == before || out == outEnd) return false;
        *out++ = detail::kReplacementCharacter;
        problem = true;
        if (in == inEnd) return true;
        before = in;
        result = decoder.Decode(in, inEnd, out, outEnd);
        if (result == kInputExhausted && in == inEnd) return true;
    }
}

// Runs `decoder` over the whole input and finishes it, giving every problem the built-in
// behavior's answer as the decoding stream would: U+FFFD in place. False, with the output
// to be thrown away, whenever the stream must do the work instead: a problem that someone
// else answers, a problem that consumed nothing, output that did not fit. Clean text takes
// one Decode call, and a stateless decoder has nothing to reset or finish: a short string
// then pays for little else.
[[gnu::always_inline]] inline bool DecodeWhole(ExternalDecoder& decoder, bool replaces,
                                               const unsigned char* in, const unsigned char* inEnd,
                                               ky_wchar*& out, ky_wchar* outEnd, bool& problem) {
    const bool stateless = decoder.Stateless();
    if (!stateless) decoder.Reset();
    decoder.SetReplacesProblems(replaces);
    if (in != inEnd) {
        const unsigned char* const before = in;
        const int32_t result = decoder.Decode(in, inEnd, out, outEnd);
        if ((result != kInputExhausted || in != inEnd) &&
            !DecodeRest(decoder, replaces, result, before, in, inEnd, out, outEnd, problem))
            return false;
    }
    problem = problem || decoder.ReplacedProblems();
    return stateless || FinishWhole(decoder, replaces, out, outEnd, problem);
}

// Runs `encoder` over the whole input and finishes it. kFinished when done; otherwise what
// stopped it, and the stream must do the work: a problem that someone else answers (or that
// comes at the end), output that did not fit. The budget is unlimited, so a stateless encoder
// needs neither Reset nor Finish.
[[gnu::always_inline]] inline int32_t EncodeWhole(ExternalEncoder& encoder, const ky_wchar* in,
                                                  const ky_wchar* inEnd, unsigned char*& out,
                                                  unsigned char* outEnd) {
    const bool stateless = encoder.Stateless();
    if (!stateless) encoder.Reset();
    if (in != inEnd) {
        const int32_t result = encoder.Encode(in, inEnd, out, outEnd, EncodeBudget::kUnlimited);
        if (result != kInputExhausted) return result;
        if (in != inEnd) return kOutputFull;
    }
    return stateless ? kFinished : encoder.Finish(out, outEnd);
}

template <class Unit>
bool Written(const Unit* begin, const Unit* end, BufferConversion& result) {
    result.written = static_cast<std::size_t>(end - begin);
    result.needed = result.written;
    return true;
}

// The coders of a pair of encodings that a conversion can run straight over the caller's
// buffers, without the converter's streams: for a short string the streams' refills, copies
// and virtual calls cost more than the conversion. Run converts and returns true, or returns
// false with `result` untouched when the converter must convert instead; the converter
// then starts from the beginning, so its answers (and its handler calls) are exactly the
// streams' own. The coders carry the behavior in force, so they read the same settings.
template <class From, class To>
class DirectCoders;

// The placement of the coders: each carries this allocator's address, so it is declared
// before them and outlives them.
class HeapPlacement {
  protected:
    LinearAllocator heap_{nullptr, 0};
};

template <>
class DirectCoders<ExternalEncoding, InternalEncoding> final : HeapPlacement {
  public:
    using Lane = CleanDecodeLane;

    DirectCoders(const ExternalEncoding& from, const InternalEncoding& to) {
        if (&to == &InternalEncoding::Unicode()) decoder_.reset(from.CreateUnicodeDecoder(heap_));
    }
    Lane CleanLane() const { return decoder_ != nullptr ? decoder_->CleanLane() : Lane{}; }
    void SetBehavior(VarnelBehavior* behavior) {
        if (decoder_ != nullptr) decoder_->SetBehavior(behavior);
    }
    bool Run(const unsigned char* in, std::size_t inSize, ky_wchar* out, std::size_t outCapacity,
             const VarnelBehavior* builtIn, BufferConversion& result) {
        if (decoder_ == nullptr) return false;
        const bool replaces = builtIn != nullptr;
        ky_wchar* at = out;
        bool problem = false;
        if (!DecodeWhole(*decoder_, replaces, in, in + inSize, at, out + outCapacity, problem))
            return false;
        result.problem = problem;
        return Written(out, at, result);
    }

  private:
    std::unique_ptr<ExternalDecoder> decoder_;
};

template <>
class DirectCoders<InternalEncoding, ExternalEncoding> final : HeapPlacement {
  public:
    using Lane = CleanEncodeLane;

    DirectCoders(const InternalEncoding& from, const ExternalEncoding& to) : to_(to) {
        if (&from == &InternalEncoding::Unicode()) encoder_.reset(to.CreateUnicodeEncoder(heap_));
    }
    Lane CleanLane() const { return encoder_ != nullptr ? encoder_->CleanLane() : Lane{}; }
    void SetBehavior(VarnelBehavior* behavior) {
        if (encoder_ != nullptr) encoder_->SetBehavior(behavior);
    }
    // Text with a unit the encoding cannot hold is encoded again, from the start, with the
    // built-in behavior's substitute handed to the encoder, as the encoding stream does: clean
    // text does not pay for looking the substitute up.
    bool Run(const ky_wchar* in, std::size_t inSize, unsigned char* out, std::size_t outCapacity,
             const VarnelBehavior* builtIn, BufferConversion& result) {
        if (encoder_ == nullptr) return false;
        unsigned char* at = out;
        unsigned char* const outEnd = out + outCapacity;
        const int32_t first = EncodeWhole(*encoder_, in, in + inSize, at, outEnd);
        if (first == kFinished) return Written(out, at, result);
        if (first != kCharacterNotInRepertoire || builtIn == nullptr) return false;
        const detail::EncodingSubstitute substitute(*builtIn, to_);
        encoder_->SetSubstitute(substitute.Begin(), substitute.End());
        at = out;
        const int32_t second = EncodeWhole(*encoder_, in, in + inSize, at, outEnd);
        const bool substituted = encoder_->Substituted();
        encoder_->ClearSubstitute();
        if (second != kFinished) return false;
        result.problem = substituted;
        return Written(out, at, result);
    }

  private:
    const ExternalEncoding& to_;
    std::unique_ptr<ExternalEncoder> encoder_;
};

// Between two byte encodings only equal ones are converted directly: their bytes are copied
// as they are, as the converter passes them through.
template <>
class DirectCoders<ExternalEncoding, ExternalEncoding> final {
  public:
    // A lane of the same shape that is never taken.
    struct Lane {
        static constexpr std::size_t kGaveUp = static_cast<std::size_t>(-1);
        std::size_t (*run)(const void*, const unsigned char*, std::size_t, unsigned char*,
                           std::size_t) = nullptr;
        const void* context = nullptr;
    };

    DirectCoders(const ExternalEncoding& from, const ExternalEncoding& to) : equal_(&from == &to) {}
    Lane CleanLane() const { return {}; }
    void SetBehavior(VarnelBehavior*) {}
    bool Run(const unsigned char* in, std::size_t inSize, unsigned char* out,
             std::size_t outCapacity, const VarnelBehavior*, BufferConversion& result) {
        if (!equal_ || inSize > outCapacity) return false;
        if (inSize != 0) std::memcpy(out, in, inSize);
        return Written(out, out + inSize, result);
    }

  private:
    bool equal_;
};

template <class Converter, class InUnit, class From, class To>
class Entry {
  public:
    using Input = typename SourceOf<InUnit>::Type;
    using Lane = typename DirectCoders<From, To>::Lane;

    Entry(const From& from, const To& to)
        : from_(&from), to_(&to), converter_(input_, from, to), direct_(from, to) {
        converter_.SetBehavior(&behavior_);
    }

    bool Holds(const From& from, const To& to) const { return from_ == &from && to_ == &to; }
    Lane CleanLane() const { return direct_.CleanLane(); }
    bool busy = false;

    // Converts the string, its problems going to the default behavior in `state`: straight with the
    // coders when they can, else through the converter from the start.
    template <class OutUnit>
    BufferConversion Convert(const InUnit* in, std::size_t inSize, OutUnit* out,
                             std::size_t outCapacity, detail::DefaultBehaviorState state) {
        VarnelBehavior& behavior = *state.behavior;
        BufferConversion result;
        // The coders answer nothing themselves but what DirectCoders gives in place, so they
        // carry the behavior in force itself and read its settings without a forwarding step.
        // Only its address is kept: it is compared with the next call's, never read after.
        if (&behavior != directBehavior_) {
            direct_.SetBehavior(&behavior);
            directBehavior_ = &behavior;
        }
        const VarnelBehavior* builtIn = state.builtIn ? &behavior : nullptr;
        if (direct_.Run(in, inSize, out, outCapacity, builtIn, result)) return result;
        return Stream(in, inSize, out, outCapacity, behavior);
    }

  private:
    // Out of line, so that the direct conversion, the common case, keeps its registers.
    template <class OutUnit>
    [[gnu::noinline]] BufferConversion Stream(const InUnit* in, std::size_t inSize, OutUnit* out,
                                              std::size_t outCapacity, VarnelBehavior& behavior) {
        BufferConversion result;
        behavior_.Arm(behavior);
        input_.Point(in, in + inSize);
        converter_.Reset();
        Drain(converter_, out, outCapacity, result);
        result.problem = behavior_.Met();
        return result;
    }

    const From* from_;
    const To* to_;
    Input input_;
    ProblemNoting behavior_;
    Converter converter_;
    DirectCoders<From, To> direct_;
    const VarnelBehavior* directBehavior_ = nullptr;
};

// The converters of one kind this thread used last, the newest first.
template <class EntryType>
class Recent {
  public:
    static constexpr int kSlots = 4;

    EntryType* Front() const { return slots_[0].get(); }

    template <class From, class To>
    EntryType* Find(const From& from, const To& to) {
        for (int i = 0; i < kSlots; ++i) {
            EntryType* entry = slots_[i].get();
            if (entry == nullptr || !entry->Holds(from, to)) continue;
            if (i != 0) std::swap(slots_[0], slots_[i]);
            return slots_[0].get();
        }
        return nullptr;
    }

    EntryType* Keep(std::unique_ptr<EntryType> entry) {
        for (int i = kSlots - 1; i > 0; --i)
            slots_[i] = std::move(slots_[i - 1]);
        slots_[0] = std::move(entry);
        return slots_[0].get();
    }

  private:
    std::unique_ptr<EntryType> slots_[kSlots];
};

// Marks an entry in use for the length of one conversion, so a handler that converts again
// does not reset it under the running one.
class InUse {
  public:
    explicit InUse(bool& busy) : busy_(busy) { busy_ = true; }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    ~InUse() { busy_ = false; }

  private:
    bool& busy_;
};

// The clean lane of the pair this thread converted last through its entry, when its coder
// has one. Plain words, so that a thread-local instance needs no guard of its own: finding it
// is one load of the pair and one compare.
template <class Lane>
class LastLane {
  public:
    template <class From, class To>
    bool Holds(const From& from, const To& to) const {
        return ((reinterpret_cast<std::uintptr_t>(from_) ^
                 reinterpret_cast<std::uintptr_t>(&from)) |
                (reinterpret_cast<std::uintptr_t>(to_) ^ reinterpret_cast<std::uintptr_t>(&to))) ==
               0;
    }
    const Lane& Get() const { return lane_; }

    // A pair without a lane is never held.
    void Keep(const void* from, const void* to, const Lane& lane) {
        from_ = lane.run != nullptr ? from : nullptr;
        to_ = to;
        lane_ = lane;
    }

  private:
    const void* from_ = nullptr;
    const void* to_ = nullptr;
    Lane lane_;
};

// A conversion on an entry of its own: none was kept for the pair yet, or the one kept is
// running further up this thread's stack (a handler converting again). The pair's lane is
// kept with it before the conversion, so that one a handler keeps in it wins.
template <class EntryType, class From, class To, class InUnit, class OutUnit>
[[gnu::noinline]] BufferConversion RunElsewhere(Recent<EntryType>& recent,
                                                LastLane<typename EntryType::Lane>& last,
                                                const From& from, const To& to, const InUnit* in,
                                                std::size_t inSize, OutUnit* out,
                                                std::size_t outCapacity) {
    EntryType* entry = recent.Find(from, to);
    std::unique_ptr<EntryType> own;
    if (entry == nullptr) {
        entry = recent.Keep(std::make_unique<EntryType>(from, to));
    } else if (entry->busy) {
        own = std::make_unique<EntryType>(from, to);
        entry = own.get();
    }
    last.Keep(&from, &to, entry->CleanLane());
    const InUse inUse(entry->busy);
    return entry->Convert(in, inSize, out, outCapacity, detail::CurrentDefaultBehavior());
}

// Out of line, so that the lane, the common case, runs without this path's registers.
template <class EntryType, class From, class To, class InUnit, class OutUnit>
[[gnu::noinline]] BufferConversion RunEntry(LastLane<typename EntryType::Lane>& last,
                                            const From& from, const To& to, const InUnit* in,
                                            std::size_t inSize, OutUnit* out,
                                            std::size_t outCapacity) {
    thread_local Recent<EntryType> recent;
    // The pair converted last, the common case, is tested first and alone.
    EntryType* const entry = recent.Front();
    if (entry == nullptr || !entry->Holds(from, to) || entry->busy)
        return RunElsewhere(recent, last, from, to, in, inSize, out, outCapacity);
    const InUse inUse(entry->busy);
    return entry->Convert(in, inSize, out, outCapacity, detail::CurrentDefaultBehavior());
}

// Clean text of the pair converted last, under a default behavior whose answers and settings
// the lane assumes, runs through the coder's lane before anything is armed; any other text,
// and the text the lane gives up on, is converted from the start as before, so the results,
// the problem flags and the handler calls are the converters' own.
template <class Converter, class From, class To, class InUnit, class OutUnit>
BufferConversion Run(const From& from, const To& to, const InUnit* in, std::size_t inSize,
                     OutUnit* out, std::size_t outCapacity) {
    using EntryType = Entry<Converter, InUnit, From, To>;
    using Lane = typename EntryType::Lane;
    thread_local LastLane<Lane> last;
    if (last.Holds(from, to) && detail::gDefaultTakesCleanLanes) {
        const Lane& lane = last.Get();
        const std::size_t written = lane.run(lane.context, in, inSize, out, outCapacity);
        if (written != Lane::kGaveUp) {
            BufferConversion result;
            result.written = written;
            result.needed = written;
            return result;
        }
    }
    return RunEntry<EntryType>(last, from, to, in, inSize, out, outCapacity);
}

}  // namespace

BufferConversion ConvertBuffer(const ExternalEncoding& from, const ExternalEncoding& to,
                               const unsigned char* in, std::size_t inSize, unsigned char* out,
                               std::size_t outCapacity) {
    return Run<ExternalEncodingConverter>(from, to, in, inSize, out, outCapacity);
}

BufferConversion ConvertBuffer(const ExternalEncoding& from, const InternalEncoding& to,
                               const unsigned char* in, std::size_t inSize, ky_wchar* out,
                               std::size_t outCapacity) {
    return Run<InternalEncodingConverter>(from, to, in, inSize, out, outCapacity);
}

BufferConversion ConvertBuffer(const InternalEncoding& from, const ExternalEncoding& to,
                               const ky_wchar* in, std::size_t inSize, unsigned char* out,
                               std::size_t outCapacity) {
    return Run<ExternalEncodingConverter>(from, to, in, inSize, out, outCapacity);
}

}  // namespace varnel
