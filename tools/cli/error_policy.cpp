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

constexpr char kAdvice[] = "; use --on-error=replace or skip to convert anyway";

}  // namespace

PolicyBehavior::PolicyBehavior(ErrorPolicy policy, std::vector<varnel::ky_wchar> substitute,
                               std::string from, std::string to)
    : policy_(policy),
      substitute_(std::move(substitute)),
      from_(std::move(from)),
      to_(std::move(to)) {}

std::string PolicyBehavior::DescribeDecoding(
    const varnel::ExternalToInternalConversionProblem& problem) const {
    std::string where = inputs_ != nullptr ? inputs_->CurrentName() : "the input";
    uint64_t end = 0;
    const unsigned char* ptr = problem.ProblemPtr();
    if (inputs_ != nullptr && ptr != nullptr && inputs_->ByteOffsetOf(ptr, end) && end > 0) {
        // The position is just past the offending bytes; name the first of them.
        const uint64_t start = inputs_->ProblemStart(end);
        unsigned char byte = 0;
        std::string shown = inputs_->ByteAt(start, byte) ? " (0x" + Hex(byte, 2) + ")" : "";
        return where + ": byte offset " + std::to_string(start) + shown + " is not valid " + from_;
    }
    // Reported when the input has ended: the range is the decoder's own copy of the bytes
    // that the end cut off, so it is located from the end of the file.
    const unsigned char* start = problem.InputStart();
    if (inputs_ != nullptr && start != nullptr && ptr > start &&
        inputs_->OffsetBeforeEnd(static_cast<uint64_t>(ptr - start), end)) {
        return where + ": byte offset " + std::to_string(end) + " (0x" + Hex(start[0], 2) +
               ") starts a character that the end of the input cuts off, which is not valid " +
               from_;
    }
    return where + ": the input is not valid " + from_ +
           (ptr == nullptr ? " (it ends in the middle of a character)" : "");
}

std::string PolicyBehavior::DescribeEncoding(
    const varnel::InternalToExternalConversionProblem& problem) const {
    std::string where = inputs_ != nullptr ? inputs_->CurrentName() : "the input";
    const varnel::ky_wchar* ptr = problem.ProblemPtr();
    uint64_t offset = 0;
    if (inputs_ != nullptr && ptr != nullptr && !transformed_ &&
        inputs_->CharacterOffsetBefore(ptr, offset)) {
        uint32_t code = ptr[-1];
        bool pair = (code & 0xFC00) == 0xDC00 && ptr - 2 >= problem.InputStart() &&
                    (ptr[-2] & 0xFC00) == 0xD800;
        if (pair) code = 0x10000 + ((ptr[-2] - 0xD800u) << 10) + (code - 0xDC00);
        return where + ": character offset " + std::to_string(offset) + " (U+" + Hex(code, 4) +
               ") cannot be written in " + to_;
    }
    return where + ": a character cannot be written in " + to_;
}

void PolicyBehavior::HandleExternalToInternalConversionProblem(
    const varnel::ExternalToInternalConversionProblem& problem) {
    if (draining_) return;
    if (policy_ == ErrorPolicy::kFail) {
        throw ConversionFailure(ConversionFailure::Side::kDecoding,
                                DescribeDecoding(problem) + kAdvice);
    }
    // Only the first is described: random bytes may hold millions of problems.
    ++count_;
    if (first_decoding_.empty()) first_decoding_ = DescribeDecoding(problem);
    if (policy_ == ErrorPolicy::kReplace || policy_ == ErrorPolicy::kEntity)
        VarnelBehavior::HandleExternalToInternalConversionProblem(problem);
}

void PolicyBehavior::HandleInternalToExternalConversionProblem(
    const varnel::InternalToExternalConversionProblem& problem) {
    if (policy_ == ErrorPolicy::kFail) {
        throw ConversionFailure(ConversionFailure::Side::kEncoding,
                                DescribeEncoding(problem) + kAdvice);
    }
    if (draining_) return;
    ++count_;
    if (first_encoding_.empty()) first_encoding_ = DescribeEncoding(problem);
    if (policy_ == ErrorPolicy::kSkip) return;
    if (policy_ == ErrorPolicy::kEntity && problem.ProblemPtr() != nullptr &&
        problem.ProblemPtr() > problem.InputStart()) {
        // A decimal reference to the unit, as characters, so a stateful encoding shifts
        // around it; a character beyond U+FFFF gives one reference per surrogate unit.
        const std::string reference =
            "&#" + std::to_string(static_cast<unsigned>(problem.ProblemPtr()[-1])) + ";";
        const std::vector<varnel::ky_wchar> units(reference.begin(), reference.end());
        problem.InsertInput(units.data(), units.data() + units.size());
        return;
    }
    if (substitute_.empty()) {
        VarnelBehavior::HandleInternalToExternalConversionProblem(problem);
        return;
    }
    // Given as characters, not bytes, so that a stateful encoding shifts around it.
    problem.InsertInput(substitute_.data(), substitute_.data() + substitute_.size());
}

}  // namespace varnel_cli
