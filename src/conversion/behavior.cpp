#include <varnel/conversion/behavior.h>

#include <cstring>

#include <varnel/encoding/external_encoding.h>

#include "conversion/built_in_behavior.h"

namespace varnel {
namespace {

// Backslash and tilde: the two ASCII characters that the Japanese national variant of ISO 646
// replaces (with yen sign and overline), and that programs usually want kept as they are.
constexpr char kBuiltInForcedSet[] = "\\~";

char* CopyOf(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// Whether the installed default behavior is the built-in class itself; set with it.
bool gDefaultIsBuiltIn = true;

// Works out the flag of the clean lanes again, for a change to `behavior`.
void RefreshCleanLanes(const VarnelBehavior& behavior) {
    const VarnelBehavior* current = VarnelBehavior::GetDefaultBehavior();
    if (&behavior != current) return;
    detail::gDefaultTakesCleanLanes =
        gDefaultIsBuiltIn && current->ForcedDirectMapping() == nullptr && !current->StrictUTF8();
}

}  // namespace

bool detail::gDefaultTakesCleanLanes = true;

const char* detail::StoredExternalSubstitute(const VarnelBehavior& behavior) {
    return behavior.externalSubstitute_;
}

VarnelBehavior* VarnelBehavior::gGlobalDefaultBehavior = nullptr;

VarnelBehavior::VarnelBehavior()
    : displayAutoDetectMessages_(false),
      forcedDirectMapping_(nullptr),
      externalSubstitute_(nullptr) {}

VarnelBehavior::VarnelBehavior(const VarnelBehavior& other)
    : displayAutoDetectMessages_(other.displayAutoDetectMessages_),
      forcedDirectMapping_(other.forcedDirectMapping_),
      externalSubstitute_(CopyOf(other.externalSubstitute_)),
      strictUTF8_(other.strictUTF8_) {}

VarnelBehavior::VarnelBehavior(const VarnelBehavior* other)
    : VarnelBehavior(other != nullptr ? *other : *GetDefaultBehavior()) {}

VarnelBehavior& VarnelBehavior::operator=(const VarnelBehavior& other) {
    displayAutoDetectMessages_ = other.displayAutoDetectMessages_;
    forcedDirectMapping_ = other.forcedDirectMapping_;
    strictUTF8_ = other.strictUTF8_;
    RefreshCleanLanes(*this);
    return *this;
}

VarnelBehavior::~VarnelBehavior() {
    delete[] externalSubstitute_;
}

void VarnelBehavior::HandleExternalToInternalConversionProblem(
    const ExternalToInternalConversionProblem& problem) {
    static constexpr ky_wchar kReplacementCharacter[] = {0xFFFD};
    problem.InsertOutput(kReplacementCharacter, kReplacementCharacter + 1);
}

void VarnelBehavior::HandleInternalToExternalConversionProblem(
    const InternalToExternalConversionProblem& problem) {
    if (externalSubstitute_ != nullptr) {
        problem.InsertOutput(externalSubstitute_);
        return;
    }
    const unsigned char substitute = problem.OutputEncoding().SubstituteChar();
    problem.InsertOutput(&substitute, &substitute + 1);
}

void VarnelBehavior::HandleIllegalByteRange(const IllegalByteRange& problem) {
    HandleExternalToInternalConversionProblem(problem);
}

void VarnelBehavior::HandleNoCharacterDefinedForCodepoint(
    const NoCharacterDefinedForCodepoint& problem) {
    HandleExternalToInternalConversionProblem(problem);
}

void VarnelBehavior::HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem) {
    HandleInternalToExternalConversionProblem(problem);
}

bool VarnelBehavior::DisplayAutoDetectMessages() const {
    return displayAutoDetectMessages_;
}

bool VarnelBehavior::SetDisplayAutoDetectMessages(bool display) {
    const bool previous = displayAutoDetectMessages_;
    displayAutoDetectMessages_ = display;
    return previous;
}

bool VarnelBehavior::SetStrictUTF8(bool strict) {
    const bool previous = strictUTF8_;
    strictUTF8_ = strict;
    RefreshCleanLanes(*this);
    return previous;
}

const char* VarnelBehavior::ForcedDirectMapping() const {
    return forcedDirectMapping_;
}

const char* VarnelBehavior::SetForcedDirectMapping() {
    return SetForcedDirectMapping(kBuiltInForcedSet);
}

const char* VarnelBehavior::SetForcedDirectMapping(const char* set) {
    const char* previous = forcedDirectMapping_;
    forcedDirectMapping_ = set;
    RefreshCleanLanes(*this);
    return previous;
}

const char* VarnelBehavior::ClearForcedDirectMapping() {
    return SetForcedDirectMapping(nullptr);
}

void VarnelBehavior::SetExternalSubstitute(const char* substitute) {
    // Copy first, so that a failed allocation leaves the old substitute in place, and so that
    // passing our own stored string back in is harmless.
    char* copy = CopyOf(substitute);
    delete[] externalSubstitute_;
    externalSubstitute_ = copy;
}

VarnelBehavior& VarnelBehavior::InitialDefaultBehavior() {
    static VarnelBehavior gInitialDefaultBehavior;
    return gInitialDefaultBehavior;
}

// Only reads: attach installs the built-in behavior, so streams made on several threads at
// once never write the shared pointer. Null (after SetDefaultBehavior(nullptr)) falls back to
// the built-in behavior without storing it.
VarnelBehavior* VarnelBehavior::GetDefaultBehavior() {
    VarnelBehavior* current = gGlobalDefaultBehavior;
    return current != nullptr ? current : &InitialDefaultBehavior();
}

VarnelBehavior* VarnelBehavior::SetDefaultBehavior(VarnelBehavior& behavior) {
    return SetDefaultBehavior(&behavior);
}

VarnelBehavior* VarnelBehavior::SetDefaultBehavior(VarnelBehavior* behavior) {
    VarnelBehavior* previous = GetDefaultBehavior();
    gGlobalDefaultBehavior = behavior;
    gDefaultIsBuiltIn = behavior == nullptr || detail::IsBuiltInBehavior(*behavior);
    RefreshCleanLanes(*GetDefaultBehavior());
    return previous;
}

detail::DefaultBehaviorState detail::CurrentDefaultBehavior() {
    return {VarnelBehavior::GetDefaultBehavior(), gDefaultIsBuiltIn};
}

}  // namespace varnel
