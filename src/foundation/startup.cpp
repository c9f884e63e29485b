// The attach and detach order of the whole library, top to bottom.
//
// Static objects of the library are function-local statics behind accessors; attaching calls
// the accessors in the order below, so construction order is fixed here and nowhere else.
// Their destructors run at process exit in the reverse order of construction.
#include <varnel/foundation/startup.h>

#include <varnel/conversion/behavior.h>

#include "chardata/register_named_character_tests.h"

namespace varnel {
namespace detail {
namespace {

int gInitCount = 0;
bool gAttached = false;

void Attach() {
    // The 71 named character tests, properties and scripts, in their registry order: after
    // the ByteOrderMark variation, before the base encodings.
    RegisterNamedCharacterTests();
    // Built-in default behavior.
    VarnelBehavior::InitialDefaultBehavior();
    // The per-thread token cell needs no slot allocation: it is a thread_local made on
    // first use (see thread_state.cpp).
    gAttached = true;
}

void Detach() {
    gAttached = false;
}

}  // namespace

LibraryInit::LibraryInit() {
    if (gInitCount++ == 0) Attach();
}

LibraryInit::~LibraryInit() {
    if (--gInitCount == 0) Detach();
}

bool LibraryAttached() {
    return gAttached;
}

}  // namespace detail
}  // namespace varnel
