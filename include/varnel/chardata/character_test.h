// CharacterTest: a predicate over code points, and the process-wide registry of named tests.
//
// The transforms take a test to choose the characters they act on, and the classification
// functions are thin wrappers over the registered tests. A test holds no memory and is
// immutable once built, so one test may be shared by any number of threads.
#pragma once

#include <varnel/strings/ky_string.h>

#include <cstdint>

namespace varnel {

class InternalEncoding;

class CharacterTest {
  public:
    constexpr CharacterTest() = default;
    // A test has no state of its own at this level: copying copies nothing.
    constexpr CharacterTest(const CharacterTest&) {}
    CharacterTest& operator=(const CharacterTest&) { return *this; }

    // Whether the test accepts `code` (a 32-bit code value; codes above U+FFFF are accepted
    // only by tests that place no constraint at all).
    bool operator()(uint32_t code) const { return Test(code); }
    // Whether the test accepts `code`, a code of `encoding`: the question is asked of the
    // code's Unicode 2.0 form (the encoding's ToUnicode20), as every transform does.
    bool operator()(uint32_t code, const InternalEncoding& encoding) const;

    // Whether `name` is this test's name, ignoring ASCII case. Unnamed tests have no name.
    virtual bool HasName(const ky_string& name) const;
    // The test's name as a new string; empty for unnamed tests.
    virtual ky_string Name() const;

    // Appends this test to the registry. There is no duplicate check: a test registered twice
    // is listed twice and lookups find its first position. The test must outlive its entry.
    void RegisterAsNamedTest() const;

    // The first registered test, in registration order, whose HasName(name) is true, or null.
    static const CharacterTest* Lookup(const ky_string& name);
    // The test at registry position `index`, or null if `index` is not below Count().
    static const CharacterTest* Lookup(unsigned int index);
    // The position of the first test whose HasName(name) is true, or -1.
    static int32_t IndexOf(const ky_string& name);
    // The number of registered tests (71 after the library is attached).
    static int32_t Count();

  protected:
    virtual bool Test(uint32_t code) const = 0;

  public:
    // Virtual so that a caller's own tests can be deleted through this base; declared after
    // the three operations above so that they keep the first slots.
    virtual ~CharacterTest() = default;
};

}  // namespace varnel
