// CharacterScript: a test on the script system of a code, and the script of a code.
#pragma once

#include <varnel/chardata/character_test.h>
#include <varnel/tables/character_enums.h>

#include <cstdint>

namespace varnel {

class CharacterProperty;

class CharacterScript : public CharacterTest {
  public:
    // The script of `code`: a set holding exactly the bit of its ScriptSystem value. Codes
    // above U+FFFF have UndefinedScript.
    static CharacterScript Of(uint32_t code);

    constexpr CharacterScript(const CharacterScript& other)
        : CharacterTest(other), scripts_(other.scripts_) {}
    CharacterScript& operator=(const CharacterScript& other) {
        scripts_ = other.scripts_;
        return *this;
    }
    bool operator==(const CharacterScript& other) const { return scripts_ == other.scripts_; }
    bool operator!=(const CharacterScript& other) const { return scripts_ != other.scripts_; }

  protected:
    // `scripts` is the bit set itself (bit n stands for ScriptSystem value n), not a script.
    constexpr explicit CharacterScript(uint32_t scripts) : scripts_(scripts) {}

    // An empty set accepts every code; otherwise codes above U+FFFF are rejected and a code
    // is accepted if its script's bit is in the set.
    bool Test(uint32_t code) const override;

  private:
    friend class CharacterProperty;

    uint32_t scripts_;
};

}  // namespace varnel
