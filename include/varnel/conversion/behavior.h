// The policy object that answers conversion problems, and the settings other parts read from
// it. Streams keep a plain pointer to their behavior: a behavior must outlive every stream
// that refers to it.
#pragma once

#include <varnel/conversion/conversion_problem.h>
#include <varnel/foundation/startup.h>

namespace varnel {

class VarnelBehavior;

namespace detail {
// The stored external substitute (null when none), for the streams that give the built-in
// behavior's answer themselves.
const char* StoredExternalSubstitute(const VarnelBehavior& behavior);
}  // namespace detail

class VarnelBehavior {
  public:
    // Display flag off, no forced set, no external substitute.
    VarnelBehavior();
    // Copies the settings; the external substitute is copied into storage of our own.
    VarnelBehavior(const VarnelBehavior& other);
    // As the copy constructor; null copies the current default behavior.
    explicit VarnelBehavior(const VarnelBehavior* other);
    // Copies the display flag and the forced set; our external substitute stays as it was.
    VarnelBehavior& operator=(const VarnelBehavior& other);
    virtual ~VarnelBehavior();

    // Decoding: inserts U+FFFD in place of the offending input.
    virtual void HandleExternalToInternalConversionProblem(
        const ExternalToInternalConversionProblem& problem);
    // Encoding: inserts the external substitute if one is set, else the output encoding's
    // substitute byte.
    virtual void HandleInternalToExternalConversionProblem(
        const InternalToExternalConversionProblem& problem);
    // The three specific handlers defer to the general ones, so overriding a general handler
    // covers every problem of its direction.
    virtual void HandleIllegalByteRange(const IllegalByteRange& problem);
    virtual void HandleNoCharacterDefinedForCodepoint(
        const NoCharacterDefinedForCodepoint& problem);
    virtual void HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem);

    virtual bool DisplayAutoDetectMessages() const;
    // Returns the previous value.
    virtual bool SetDisplayAutoDetectMessages(bool display);

    // The bytes that ASCII-based table encodings map to themselves; not owned.
    virtual const char* ForcedDirectMapping() const;
    // Installs the built-in set (backslash and tilde); returns the previous set.
    virtual const char* SetForcedDirectMapping();
    // Stores the pointer, not a copy; returns the previous set.
    virtual const char* SetForcedDirectMapping(const char* set);
    // Returns the previous set.
    virtual const char* ClearForcedDirectMapping();

    // Replaces the stored substitute with a copy of `substitute` (none if null). An empty
    // string makes unencodable characters vanish.
    virtual void SetExternalSubstitute(const char* substitute);

    // Strict UTF-8, off by default: the UTF-8 decoders then take a surrogate encoded on its
    // own (ED A0 80 is U+D800), and so each half of a CESU-8 pair, as an illegal sequence
    // instead of the unit it names. Off, such sequences decode to those units, so that 16-bit
    // text holding lone surrogates survives a round trip through UTF-8. Returns the previous
    // value.
    bool StrictUTF8() const { return strictUTF8_; }
    bool SetStrictUTF8(bool strict);

    // The behavior last installed with SetDefaultBehavior, or the built-in one. Attach
    // installs the built-in one, so this only reads and may be called from any thread.
    static VarnelBehavior* GetDefaultBehavior();
    // Installs `behavior` as the default (null: fall back to the built-in one) and returns the
    // previous default. The caller keeps the behavior alive while it is in use.
    static VarnelBehavior* SetDefaultBehavior(VarnelBehavior& behavior);
    static VarnelBehavior* SetDefaultBehavior(VarnelBehavior* behavior);

    // The built-in default behavior, built at attach.
    static VarnelBehavior& InitialDefaultBehavior();

  protected:
    // Null when none is set. For subclasses that build their own replacements.
    const char* ExternalSubstitute() const { return externalSubstitute_; }

  private:
    friend const char* detail::StoredExternalSubstitute(const VarnelBehavior& behavior);

    bool displayAutoDetectMessages_;
    const char* forcedDirectMapping_;
    char* externalSubstitute_;
    bool strictUTF8_ = false;

    static VarnelBehavior* gGlobalDefaultBehavior;
};

}  // namespace varnel
