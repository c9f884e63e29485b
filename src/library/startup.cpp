// The attach and detach order of the whole library, top to bottom.
//
// Static objects of the library are function-local statics behind accessors; attaching calls
// the accessors in the order below, so construction order is fixed here and nowhere else.
// Their destructors run at process exit in the reverse order of construction. The file sits
// above every subsystem because it names objects of all of them; foundation only declares the
// attach counter.
#include <varnel/foundation/startup.h>

#include <varnel/conversion/behavior.h>
#include <varnel/encoding/encoding_variation.h>

#include "chardata/register_named_character_tests.h"
#include "encoding/attach_encodings.h"

namespace varnel {
namespace detail {
namespace {

int gInitCount = 0;
bool gAttached = false;

void Attach() {
    // 1. The ByteOrderMark variation.
    EncodingVariation::ByteOrderMark();
    // 2. The 71 named character tests, properties and scripts, in their registry order.
    RegisterNamedCharacterTests();
    // 3. Every base encoding, with what their constructors need pulled forward.
    AttachBaseEncodings();
    // 4. The Java variation.
    // 5. The two romaji machines.
    // 6. The PlatformByteOrder, BigEndian and LittleEndian variations.
    EncodingVariation::PlatformByteOrder();
    EncodingVariation::BigEndian();
    EncodingVariation::LittleEndian();
    // 7. Built-in default behavior, installed as the current default now, while one thread
    // runs, rather than on first use.
    VarnelBehavior::SetDefaultBehavior(VarnelBehavior::InitialDefaultBehavior());
    // 8. The UTF7 and UTF8 variations.
    EncodingVariation::UTF8();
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
