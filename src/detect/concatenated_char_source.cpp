/*
 * Presents two sources as one by publishing the buffers of the first and then of the second in
 * place.
 */
#include <varnel/detect/concatenated_char_source.h>

namespace varnel {

ConcatenatedCharSource::ConcatenatedCharSource(CharSource& first, CharSource& second)
    : first_(&first), second_(&second) {}

bool ConcatenatedCharSource::FillBuffer() {
    while (phase_ < 2) {
        CharSource* current = Current();
        // Everything published from the current source has been read.
        if (published_) current->DoneWith(limit);
        published_ = false;
        const unsigned char* begin = nullptr;
        const unsigned char* end = nullptr;
        if (current->GetBuffer(begin, end)) {
            position = begin;
            limit = end;
            published_ = true;
            // An empty buffer does not end a source: the next pass gives it back and asks the same
            // source again.
            if (begin < end) return true;
            continue;
        }
        ++phase_;
    }
    position = limit = nullptr;
    return false;
}

}  // namespace varnel
