#include "error_policy.h"

#include <cstdio>
#include <utility>

namespace varnel_cli {
namespace {

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

PolicyBehavior::PolicyBehavior(ErrorPolicy policy, std::vector<varnel::ky_wchar> substitute,
                               std::string from, std::string to)
    : policy_(policy),
      substitute_(std::move(substitute)),
      from_(std::move(from)),
      to_(std::move(to)) {}

void PolicyBehavior::HandleExternalToInternalConversionProblem(
    const varnel::ExternalToInternalConversionProblem& problem) {
    if (policy_ == ErrorPolicy::kReplace) {
        VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
        return;
    }
    if (policy_ == ErrorPolicy::kSkip) return;
    std::string where = inputs_ != nullptr ? inputs_->CurrentName() : "the input";
    uint64_t end = 0;
    const unsigned char* ptr = problem.ProblemPtr();
    if (inputs_ != nullptr && ptr != nullptr && inputs_->ByteOffsetOf(ptr, end) && end > 0) {
        // The problem position is just past the offending bytes; name the last of them,
        // which is the first one for the common case of a single bad byte.
        throw ConversionFailure(where + ": byte offset " + std::to_string(end - 1) + " (0x" +
                                Hex(ptr[-1], 2) + ") is not valid " + from_ +
                                "; use --on-error=replace or skip to convert anyway");
    }
    // Reported when the input has ended: the range is the decoder's own copy of the bytes
    // that the end cut off, so it is located from the end of the file.
    const unsigned char* start = problem.InputStart();
    if (inputs_ != nullptr && start != nullptr && ptr > start &&
        inputs_->OffsetBeforeEnd(static_cast<uint64_t>(ptr - start), end)) {
        throw ConversionFailure(where + ": byte offset " + std::to_string(end) + " (0x" +
                                Hex(start[0], 2) +
                                ") starts a character that the end of the input cuts off, "
                                "which is not valid " +
                                from_ + "; use --on-error=replace or skip to convert anyway");
    }
    throw ConversionFailure(where + ": the input is not valid " + from_ +
                            (ptr == nullptr ? " (it ends in the middle of a character)" : "") +
                            "; use --on-error=replace or skip to convert anyway");
}

void PolicyBehavior::HandleInternalToExternalConversionProblem(
    const varnel::InternalToExternalConversionProblem& problem) {
    if (policy_ == ErrorPolicy::kSkip) return;
    if (policy_ == ErrorPolicy::kReplace) {
        if (substitute_.empty()) {
            VarnelBehavior::HandleInternalToExternalConversionProblem(problem);
            return;
        }
        // Given as characters, not bytes, so that a stateful encoding shifts around it.
        problem.InsertInput(substitute_.data(), substitute_.data() + substitute_.size());
        return;
    }
    std::string where = inputs_ != nullptr ? inputs_->CurrentName() : "the input";
    const varnel::ky_wchar* ptr = problem.ProblemPtr();
    uint64_t end = 0;
    if (inputs_ != nullptr && ptr != nullptr && inputs_->CharacterOffsetOf(ptr, end) && end > 0) {
        uint32_t code = ptr[-1];
        bool pair = (code & 0xFC00) == 0xDC00 && ptr - 2 >= problem.InputStart() &&
                    (ptr[-2] & 0xFC00) == 0xD800;
        if (pair) code = 0x10000 + ((ptr[-2] - 0xD800u) << 10) + (code - 0xDC00);
        throw ConversionFailure(where + ": character offset " + std::to_string(end - 1) + " (U+" +
                                Hex(code, 4) + ") cannot be written in " + to_ +
                                "; use --on-error=replace or skip to convert anyway");
    }
    throw ConversionFailure(where + ": a character cannot be written in " + to_ +
                            "; use --on-error=replace or skip to convert anyway");
}

}  // namespace varnel_cli
