#include <varnel/transforms/sgml_behavior.h>
#include <varnel/wide/formatted_output.h>

#include <iterator>

namespace varnel {
namespace {

// The 16-bit form of the reference format, built once; a function-local static is built
// exactly once even when the first conversions run on several threads at the same time.
const ky_wchar* ReferenceFormat() {
    struct Format {
        ky_wchar units[6];
        Format() {
            const char* ascii = "&#%d;";
            for (int i = 0; i < 6; ++i)
                units[i] = static_cast<unsigned char>(ascii[i]);
        }
    };
    static const Format format;
    return format.units;
}

}  // namespace

void VarnelBehaviorSGML::HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem) {
    if (problem.ProblemPtr() == nullptr || problem.ProblemPtr() <= problem.InputStart()) {
        VarnelBehavior::HandleCharacterNotInRepertoire(problem);
        return;
    }
    const unsigned unit = problem.ProblemPtr()[-1];
    ky_wchar reference[32];
    const int32_t n = ky_swprintf(reference, std::size(reference), ReferenceFormat(), unit);
    if (n <= 0) {
        VarnelBehavior::HandleCharacterNotInRepertoire(problem);
        return;
    }
    problem.InsertInput(reference, reference + n);
}

}  // namespace varnel
