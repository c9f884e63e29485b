/*
 * Decoding streams that put off the choice of encoding until the bytes have settled it. Both keep
 * the undecided bytes in their detector set and replay them to the chosen encoding's decoder, so
 * no input is lost to detection. The source pulls input until a choice is made and then acts as a
 * proxy for the real decoding source. The sink collects what it is given and, once decided, passes
 * further buffers straight on. Input that ends undecided is settled from the scores so far.
 */
#include <varnel/detect/auto_detect_streams.h>

#include <varnel/detect/auto_detect_encoding.h>
#include <varnel/detect/concatenated_char_source.h>
#include <varnel/streams/buffer_sources.h>

namespace varnel {

AutoDetectDecodingSource::AutoDetectDecodingSource(const AutoDetectEncoding& encoding,
                                                   CharSource& input, VarnelAllocator& allocator)
    : detectors_(encoding, allocator, &input), input_(input), allocator_(allocator) {}

AutoDetectDecodingSource::~AutoDetectDecodingSource() {
    DeleteDecoding();
}

void AutoDetectDecodingSource::DeleteDecoding() {
    // The decoding source reads the concatenated one, which reads the examined bytes.
    SetProxy(nullptr);
    DeleteOwned();
    // Nulling the pointer lets this run again, as it does when the destructor follows a Reset.
    delete examined_;
    examined_ = nullptr;
}

void AutoDetectDecodingSource::Reset() {
    // Must come before Restart: examined_ reads the detector set's own bytes, which Restart frees.
    DeleteDecoding();
    Char16ProxySource::Reset();
    detectors_.Restart();
    decided_ = false;
}

void AutoDetectDecodingSource::Decide() {
    decided_ = true;
    for (;;) {
        const unsigned char* begin = nullptr;
        const unsigned char* end = nullptr;
        if (!input_.GetBuffer(begin, end)) {
            detectors_.DecideAtEnd();
            break;
        }
        const ExternalEncoding* chosen = detectors_.Examine(begin, end);
        input_.DoneWith(end);
        if (chosen != nullptr) break;
    }
    result_ = detectors_.Result();
    const unsigned char* bytes = detectors_.Bytes();
    // The bytes are read in place, not copied, so unlike the sink this stream must not release
    // them while the decoding exists. If the choice fell after 4096 bytes, the decoder reads those
    // 4096 first and then whatever input_ gives next.
    examined_ = new (allocator_) BufferCharSource(bytes, bytes + detectors_.CountBytes());
    auto* both = new (allocator_) ConcatenatedCharSource(*examined_, input_);
    DeleteSecond(both);
    EncodingReporter* decoding = detectors_.Chosen().CreateDecodingSource(*both, allocator_);
    if (decoding == nullptr) return;
    DeleteFirst(decoding);
    // The new stage starts with the default behavior, and SetProxy takes a stage's behavior
    // over: give the one set on this stream back, to the stage too, so a caller's handler
    // still hears of the problems after the choice.
    VarnelBehavior* const behavior = GetBehavior();
    SetProxy(decoding);
    SetBehavior(behavior);
}

bool AutoDetectDecodingSource::FillBuffer() {
    if (!decided_) Decide();
    return Char16ProxySource::FillBuffer();
}

// Asking before any text was read runs the detection now, which may read the input to its end. The
// text still comes out in full afterwards.
const ExternalEncoding& AutoDetectDecodingSource::DetectedEncoding() const {
    if (!decided_) const_cast<AutoDetectDecodingSource*>(this)->Decide();
    return detectors_.Chosen();
}

DetectionResult AutoDetectDecodingSource::Detection() const {
    if (!decided_) const_cast<AutoDetectDecodingSource*>(this)->Decide();
    return result_;
}

AutoDetectDecodingSink::AutoDetectDecodingSink(const AutoDetectEncoding& encoding,
                                               Char16Sink& output, VarnelAllocator& allocator)
    : detectors_(encoding, allocator, &output), output_(output), allocator_(allocator) {}

// Bytes still undecided are decoded here, so the output must outlive this sink.
AutoDetectDecodingSink::~AutoDetectDecodingSink() {
    DecideAtEnd();
    delete decoder_;
}

void AutoDetectDecodingSink::StartDecoding(const ExternalEncoding& chosen) {
    chosen_ = &chosen;
    decoder_ = chosen.CreateDecodingSink(output_, allocator_);
    if (decoder_ == nullptr) return;
    // The behavior goes in before the held bytes, so that problems in them reach the caller's
    // handler. The bytes are released only after Put has read them.
    decoder_->SetBehavior(GetBehavior());
    decoder_->Put(detectors_.Bytes(), detectors_.Bytes() + detectors_.CountBytes());
    detectors_.ReleaseBytes();
}

void AutoDetectDecodingSink::DecideAtEnd() {
    if (chosen_ == nullptr) StartDecoding(detectors_.DecideAtEnd());
}

void AutoDetectDecodingSink::PutBuffer(const unsigned char* begin, const unsigned char* end) {
    if (chosen_ != nullptr) {
        if (decoder_ != nullptr) decoder_->Put(begin, end);
        return;
    }
    // Examine has already stored this buffer with the earlier ones, so StartDecoding delivers it;
    // putting it again would double its text.
    if (const ExternalEncoding* chosen = detectors_.Examine(begin, end)) StartDecoding(*chosen);
}

// Forces the choice on the bytes seen so far; later bytes can no longer change it.
void AutoDetectDecodingSink::Flush() {
    DecideAtEnd();
    if (decoder_ != nullptr) decoder_->Flush();
}

void AutoDetectDecodingSink::Finish() {
    DecideAtEnd();
    if (decoder_ != nullptr) decoder_->Finish();
}

VarnelBehavior* AutoDetectDecodingSink::SetBehavior(VarnelBehavior* behavior) {
    if (decoder_ != nullptr) decoder_->SetBehavior(behavior);
    detectors_.SetBehavior(behavior);
    return CharSink::SetBehavior(behavior);
}

}  // namespace varnel
