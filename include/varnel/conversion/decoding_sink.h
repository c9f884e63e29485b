// The sink that takes the bytes of an external encoding and writes them, decoded into 16-bit
// units, into another sink.
#pragma once

#include <varnel/conversion/in_place_cache.h>
#include <varnel/conversion/problem_solver.h>
#include <varnel/foundation/types.h>
#include <varnel/streams/char_sink.h>

namespace varnel {

class Char16Sink;
class ExternalDecoder;
class ExternalEncoding;
class InternalEncoding;

// Nothing is held between calls beyond the decoder's own state: each range is decoded into a
// local 512-unit buffer and every filled part goes on to the output sink at once.
//
// Problems go to the behavior as IllegalByteRange or NoCharacterDefinedForCodepoint records
// (output range empty). Inserted output goes straight to the output sink; inserted input is
// decoded at once, its own problems unreported, as in DecodingSource (a sequence it leaves
// unfinished included), so a sink and a source give the same text. The destructor finishes the
// decoder into the output sink.
class DecodingSink final : public CharSink, public ProblemSolver_8_to_16 {
  public:
    static constexpr int kBufferUnits = 512;

    // Owns `decoder` and hands it this sink's behavior, the default in force now. `output` is
    // not owned and must outlive the sink.
    DecodingSink(Char16Sink& output, const ExternalEncoding& external, ExternalDecoder* decoder,
                 const InternalEncoding& internal);
    ~DecodingSink() override;

    DecodingSink(const DecodingSink&) = delete;
    DecodingSink& operator=(const DecodingSink&) = delete;

    // Passed on to the output sink; the decoder is not finished.
    void Flush() override;
    // Finishes the decoder into the output sink; what a handler throws leaves from here.
    void Finish() override;

    void InsertInput(const unsigned char* begin, const unsigned char* end) override;
    void InsertOutput(const ky_wchar* begin, const ky_wchar* end) override;

    VarnelBehavior* SetBehavior(VarnelBehavior* behavior) override;

  protected:
    // A null `end` stops at the first zero byte.
    void PutBuffer(const unsigned char* begin, const unsigned char* end) override;

  private:
    void Decode(const unsigned char* begin, const unsigned char* end, bool report);
    // Gives the built-in behavior's answer to a problem without building its record.
    void Replace();
    void Report(int32_t result, const unsigned char* start, const unsigned char* reached,
                const unsigned char* end, const ky_wchar* buffer);
    void FinishDecoder();

    Char16Sink& output_;
    const ExternalEncoding& external_;
    ExternalDecoder* decoder_;
    const InternalEncoding& internal_;
    // See DecodingSource.
    // Whether problems may be answered in place: see conversion/built_in_behavior.h.
    detail::InPlaceCache inPlace_;
    bool holdsInsertedInput_ = false;
};

}  // namespace varnel
