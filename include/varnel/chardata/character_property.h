// CharacterProperty: a test on the category, script and width of a code.
//
// Each of the three bit sets is a constraint on its own dimension, and an empty set places no
// constraint. A union of properties ORs each set, so within a dimension the union accepts any
// of its values, while across dimensions all non-empty sets must accept the code: the sum of
// UppercaseLetter and LatinScript accepts the uppercase letters of the Latin script.
#pragma once

#include <varnel/chardata/character_script.h>
#include <varnel/chardata/character_test.h>
#include <varnel/tables/character_enums.h>

#include <cstdint>

namespace varnel {

class CharacterProperty : public CharacterTest {
  public:
    // No constraint: accepts every code, codes above U+FFFF too.
    constexpr CharacterProperty() : categories_(0), scripts_(0), widths_(0) {}
    // The codes of the script's scripts, whatever their category and width.
    constexpr CharacterProperty(const CharacterScript& script)  // NOLINT: converts on purpose
        : categories_(0), scripts_(script.scripts_), widths_(0) {}
    constexpr CharacterProperty(const CharacterProperty& other)
        : CharacterTest(other),
          categories_(other.categories_),
          scripts_(other.scripts_),
          widths_(other.widths_) {}

    // Unions of two to six properties.
    CharacterProperty(const CharacterProperty& a, const CharacterProperty& b);
    CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                      const CharacterProperty& c);
    CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                      const CharacterProperty& c, const CharacterProperty& d);
    CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                      const CharacterProperty& c, const CharacterProperty& d,
                      const CharacterProperty& e);
    CharacterProperty(const CharacterProperty& a, const CharacterProperty& b,
                      const CharacterProperty& c, const CharacterProperty& d,
                      const CharacterProperty& e, const CharacterProperty& f);

    CharacterProperty& operator=(const CharacterProperty& other);
    CharacterProperty& operator+=(const CharacterProperty& other);

  protected:
    // The three bit sets as they are: bit n of `categories` stands for CharacterCategory n,
    // of `scripts` for ScriptSystem n, of `widths` for CharacterWidth n.
    constexpr CharacterProperty(uint32_t categories, uint32_t scripts, uint32_t widths)
        : categories_(categories), scripts_(scripts), widths_(widths) {}

    bool Test(uint32_t code) const override;

  private:
    uint32_t categories_;
    uint32_t scripts_;
    uint32_t widths_;
};

// The union of two properties (a script converts to the property of its scripts).
CharacterProperty operator+(const CharacterProperty& a, const CharacterProperty& b);

}  // namespace varnel
