// The transforms of `varnel convert --transform`: applied in the order given, between the
// decoding of the inputs and the encoding of the output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <varnel/streams/char16_source.h>

namespace varnel_cli {

struct TransformInfo {
    const char* name;
    const char* description;
};

// Every transform the tool offers, in the order `varnel list --transforms` shows them.
const std::vector<TransformInfo>& TransformList();

// Splits "upper,compose" into names; throws UsageError for a name that is not in the list.
std::vector<std::string> ParseTransformNames(const std::string& value);

// Stages built over `input`, each reading the one before; Output() is the last (or `input`
// itself when there are none). The stages act on every character.
class TransformChain {
  public:
    TransformChain(varnel::Char16Source& input, const std::vector<std::string>& names);
    ~TransformChain();
    TransformChain(const TransformChain&) = delete;
    TransformChain& operator=(const TransformChain&) = delete;

    varnel::Char16Source& Output() { return *output_; }

  private:
    std::vector<std::unique_ptr<varnel::Char16Source>> stages_;
    varnel::Char16Source* output_;
};

}  // namespace varnel_cli
