// The classes of the library's own named tests. Internal: callers see the tests through the
// exported references to their base classes.
#pragma once

#include <varnel/chardata/character_property.h>
#include <varnel/chardata/character_script.h>
#include <varnel/chardata/character_test.h>

#include <cstdint>

namespace varnel {

// A property under a static name.
class NamedCharacterProperty final : public CharacterProperty {
  public:
    constexpr NamedCharacterProperty(const char* name, uint32_t categories, uint32_t scripts,
                                     uint32_t widths)
        : CharacterProperty(categories, scripts, widths), name_(name) {}

    bool HasName(const ky_string& name) const override;
    ky_string Name() const override;

  private:
    const char* name_;
};

// A script set under a static name.
class NamedCharacterScript final : public CharacterScript {
  public:
    constexpr NamedCharacterScript(const char* name, uint32_t scripts)
        : CharacterScript(scripts), name_(name) {}

    bool HasName(const ky_string& name) const override;
    ky_string Name() const override;

  private:
    const char* name_;
};

// "space": the separators and the C white-space controls U+0009-U+000D and U+0020.
class CtypeSpaceTest final : public CharacterTest {
  public:
    constexpr CtypeSpaceTest() = default;

    bool HasName(const ky_string& name) const override;
    ky_string Name() const override;

  protected:
    bool Test(uint32_t code) const override;
};

// "xdigit": the decimal digits of every script and the letters A-F, a-f.
class CtypeXdigitTest final : public CharacterTest {
  public:
    constexpr CtypeXdigitTest() = default;

    bool HasName(const ky_string& name) const override;
    ky_string Name() const override;

  protected:
    bool Test(uint32_t code) const override;
};

}  // namespace varnel
