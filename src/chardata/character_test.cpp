/*
 * Supplies the defaults of a test without a name and forwards registration, lookup and counting to
 * one global registry of named tests.
 */
#include <varnel/chardata/character_test.h>

#include "chardata/named_test_registry.h"

namespace varnel {

using detail::NamedTestRegistry;

// The default matches no name, not even the empty one that Name returns.
bool CharacterTest::HasName(const ky_string&) const {
    return false;
}

ky_string CharacterTest::Name() const {
    return ky_string();
}

void CharacterTest::RegisterAsNamedTest() const {
    NamedTestRegistry::Global().Add(this);
}

const CharacterTest* CharacterTest::Lookup(const ky_string& name) {
    const NamedTestRegistry& registry = NamedTestRegistry::Global();
    const int32_t i = registry.IndexOf(name);
    // A negative index means no such name; the cast would make it a huge one.
    return i < 0 ? nullptr : registry.At(static_cast<uint32_t>(i));
}

const CharacterTest* CharacterTest::Lookup(unsigned int index) {
    return NamedTestRegistry::Global().At(index);
}

int32_t CharacterTest::IndexOf(const ky_string& name) {
    return NamedTestRegistry::Global().IndexOf(name);
}

int32_t CharacterTest::Count() {
    return NamedTestRegistry::Global().Count();
}

}  // namespace varnel
