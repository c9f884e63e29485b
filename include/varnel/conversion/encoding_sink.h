// The sink that takes 16-bit units and writes them, encoded into an external encoding, into
// another sink.
#pragma once

#include <varnel/conversion/in_place_cache.h>
#include <varnel/conversion/problem_solver.h>
#include <varnel/foundation/types.h>
#include <varnel/streams/char16_sink.h>

namespace varnel {

class CharSink;
class ExternalEncoder;
class ExternalEncoding;
class InternalEncoding;

// Nothing is held between calls: each range is encoded into a local 1024-byte buffer and every
// filled part goes on to the output sink at once. The output sink's remaining capacity is the
// encoder's byte budget, so a bounded output takes only whole characters; once the budget
// runs out the output sink is marked truncated and the rest of the input is dropped.
//
// A unit the encoder cannot write goes to the behavior as a CharacterNotInRepertoire record
// (its output range is empty: what came before has already been passed on). Inserted output
// goes straight to the output sink, so every insertion of a handler passes; inserted input is
// encoded at once, its own problems unreported. Before inserted output the encoder returns to
// its initial state (ExternalEncoder::ReturnToInitialState), so a substitute never lands inside
// a shifted run. Finish, or else the destructor, finishes the encoder into the output sink (the
// final shift sequence of a stateful encoding is written then).
class EncodingSink final : public Char16Sink, public ProblemSolver_16_to_8 {
  public:
    static constexpr int kBufferBytes = 1024;

    // Owns `encoder` and hands it this sink's behavior, the default in force now. `output` is
    // not owned and must outlive the sink.
    EncodingSink(CharSink& output, const InternalEncoding& internal, ExternalEncoder* encoder,
                 const ExternalEncoding& external);
    ~EncodingSink() override;

    EncodingSink(const EncodingSink&) = delete;
    EncodingSink& operator=(const EncodingSink&) = delete;

    // Passed on to the output sink; the encoder is not finished.
    void Flush() override;
    // Finishes the encoder into the output sink; what a handler throws leaves from here.
    void Finish() override;

    void InsertInput(const ky_wchar* begin, const ky_wchar* end) override;
    void InsertOutput(const unsigned char* begin, const unsigned char* end) override;

    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    // A null `end` stops at the first zero unit.
    void PutBuffer(const ky_wchar* begin, const ky_wchar* end) override;

  private:
    void Encode(const ky_wchar* begin, const ky_wchar* end, bool report);
    void FinishEncoder();

    CharSink& output_;
    const InternalEncoding& internal_;
    ExternalEncoder* encoder_;
    const ExternalEncoding& external_;
    detail::InPlaceCache inPlace_;
};

}  // namespace varnel
