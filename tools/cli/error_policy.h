// The behaviors behind --on-error: they answer the library's conversion problems the way the
// user asked, count what was replaced or skipped, and for "fail" stop the conversion with a
// message that says where it stopped.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "decoded_inputs.h"
#include "options.h"

#include <varnel/conversion/behavior.h>

namespace varnel_cli {

// Thrown out of the conversion by --on-error=fail; the message is ready for the user.
class ConversionFailure : public std::runtime_error {
  public:
    enum class Side { kDecoding, kEncoding };
    ConversionFailure(Side side, const std::string& message)
        : std::runtime_error(message), side_(side) {}
    Side WhereMet() const { return side_; }

  private:
    Side side_;
};

class PolicyBehavior final : public varnel::VarnelBehavior {
  public:
    // `substitute` is the 16-bit text that --substitute gave (empty: the encoding's own
    // substitute). `from` and `to` name the encodings in messages.
    PolicyBehavior(ErrorPolicy policy, std::vector<varnel::ky_wchar> substitute, std::string from,
                   std::string to);

    // Where problems are located; set once the inputs are open.
    void SetInputs(const DecodedInputs* inputs) { inputs_ = inputs; }
    // Transforms stand between the decoded inputs and the encoder: an encoding problem then
    // has no place in the input to report.
    void SetTransformed(bool transformed) { transformed_ = transformed; }
    // After a failure the conversion only drains what was converted before it: decoding
    // problems from then on are past the failure and dropped, while an encoding problem is
    // earlier text and fails again.
    void StartDraining() { draining_ = true; }

    // Problems replaced or skipped so far, and where the first of each side was. The
    // decoder runs ahead of the encoder, so the two are kept apart rather than compared.
    uint64_t ProblemCount() const { return count_; }
    const std::string& FirstDecodingProblem() const { return first_decoding_; }
    const std::string& FirstEncodingProblem() const { return first_encoding_; }

    void HandleExternalToInternalConversionProblem(
        const varnel::ExternalToInternalConversionProblem& problem) override;
    void HandleInternalToExternalConversionProblem(
        const varnel::InternalToExternalConversionProblem& problem) override;

  private:
    std::string DescribeDecoding(const varnel::ExternalToInternalConversionProblem& problem) const;
    std::string DescribeEncoding(const varnel::InternalToExternalConversionProblem& problem) const;

    ErrorPolicy policy_;
    std::vector<varnel::ky_wchar> substitute_;
    std::string from_;
    std::string to_;
    const DecodedInputs* inputs_ = nullptr;
    bool transformed_ = false;
    bool draining_ = false;
    uint64_t count_ = 0;
    std::string first_decoding_;
    std::string first_encoding_;
};

}  // namespace varnel_cli
