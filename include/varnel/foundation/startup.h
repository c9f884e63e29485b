// Library attach and detach.
//
// Every translation unit that includes a Varnel header holds one LibraryInit object. The
// first one to be constructed attaches the library (builds its static objects in their
// fixed order); the last one to be destroyed detaches it. This makes the library usable from
// the caller's own static initialisers, in the shared and in the static build alike.
#pragma once

namespace varnel {
namespace detail {

class LibraryInit final {
  public:
    LibraryInit();
    ~LibraryInit();
    LibraryInit(const LibraryInit&) = delete;
    LibraryInit& operator=(const LibraryInit&) = delete;
};

static LibraryInit gLibraryInit;

// True between attach and detach.
bool LibraryAttached();

}  // namespace detail
}  // namespace varnel
