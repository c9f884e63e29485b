#include <varnel/conversion/convert_buffer.h>

#include <varnel/conversion/behavior.h>
#include <varnel/conversion/encoding_converter.h>
#include <varnel/encoding/external_encoding.h>
#include <varnel/encoding/internal_encoding.h>
#include <varnel/streams/char16_source.h>
#include <varnel/streams/char_source.h>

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
        SetStrictUTF8(inner.StrictUTF8());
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

template <class Converter, class InUnit, class From, class To>
class Entry {
  public:
    using Input = typename SourceOf<InUnit>::Type;

    Entry(const From& from, const To& to) : from_(&from), to_(&to), converter_(input_, from, to) {
        converter_.SetBehavior(&behavior_);
    }

    bool Holds(const From& from, const To& to) const { return from_ == &from && to_ == &to; }
    bool busy = false;

    // Points the converter at the next string, its problems going to `behavior`.
    Converter& Start(const InUnit* begin, std::size_t size, VarnelBehavior& behavior) {
        input_.Point(begin, begin + size);
        converter_.Reset();
        behavior_.Arm(behavior);
        return converter_;
    }

    bool ProblemMet() const { return behavior_.Met(); }

  private:
    const From* from_;
    const To* to_;
    Input input_;
    ProblemNoting behavior_;
    Converter converter_;
};

// The converters of one kind this thread used last, the newest first.
template <class EntryType>
class Recent {
  public:
    static constexpr int kSlots = 4;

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

template <class Converter, class From, class To, class InUnit, class OutUnit>
BufferConversion Run(const From& from, const To& to, const InUnit* in, std::size_t inSize,
                     OutUnit* out, std::size_t outCapacity) {
    using EntryType = Entry<Converter, InUnit, From, To>;
    thread_local Recent<EntryType> recent;
    EntryType* entry = recent.Find(from, to);
    std::unique_ptr<EntryType> own;
    if (entry == nullptr) {
        entry = recent.Keep(std::make_unique<EntryType>(from, to));
    } else if (entry->busy) {
        own = std::make_unique<EntryType>(from, to);
        entry = own.get();
    }
    const InUse inUse(entry->busy);
    Converter& converter = entry->Start(in, inSize, *VarnelBehavior::GetDefaultBehavior());
    BufferConversion result;
    Drain(converter, out, outCapacity, result);
    result.problem = entry->ProblemMet();
    return result;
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
