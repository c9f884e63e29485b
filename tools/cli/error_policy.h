// The behaviors behind --on-error: they answer the library's conversion problems the way the
// user asked, and for "fail" stop the conversion with a message that says where it stopped.
#pragma once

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
    using std::runtime_error::runtime_error;
};

class PolicyBehavior final : public varnel::VarnelBehavior {
  public:
    // `substitute` is the 16-bit text that --substitute gave (empty: the encoding's own
    // substitute). `from` and `to` name the encodings in messages.
    PolicyBehavior(ErrorPolicy policy, std::vector<varnel::ky_wchar> substitute, std::string from,
                   std::string to);

    // Where problems are located; set once the inputs are open.
    void SetInputs(const DecodedInputs* inputs) { inputs_ = inputs; }

    void HandleExternalToInternalConversionProblem(
        const varnel::ExternalToInternalConversionProblem& problem) override;
    void HandleInternalToExternalConversionProblem(
        const varnel::InternalToExternalConversionProblem& problem) override;

  private:
    ErrorPolicy policy_;
    std::vector<varnel::ky_wchar> substitute_;
    std::string from_;
    std::string to_;
    const DecodedInputs* inputs_ = nullptr;
};

}  // namespace varnel_cli
