// The attach and detach order of the whole library, top to bottom.
//
// Static objects of the library are function-local statics behind accessors; attaching calls
// the accessors in the order below, so construction order is fixed here and nowhere else.
// Their destructors run at process exit in the reverse order of construction. The file sits
// above every subsystem because it names objects of all of them; foundation only declares the
// attach counter.
#include <varnel/foundation/startup.h>

#include <varnel/conversion/behavior.h>

#include "chardata/register_named_character_tests.h"
#include "encoding/attach_encodings.h"

namespace varnel {
namespace detail {
namespace {

int gInitCount = 0;
bool gAttached = false;

void Attach() {
    // The encodings and variations come at the steps their rows name
    // (<varnel/encoding/encodings.def>).
    AttachEncodings(EncodingAttachStep::kFirst);
    // The 71 named character tests, properties and scripts, in their registry order.
    RegisterNamedCharacterTests();
    AttachEncodings(EncodingAttachStep::kBaseEncodings);
    AttachEncodings(EncodingAttachStep::kAfterBaseEncodings);
    // The two romaji machines.
    AttachEncodings(EncodingAttachStep::kAfterRomaji);
    // Built-in default behavior, installed as the current default now, while one thread runs,
    // rather than on first use.
    VarnelBehavior::SetDefaultBehavior(VarnelBehavior::InitialDefaultBehavior());
    AttachEncodings(EncodingAttachStep::kLast);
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
