// Foundation: object model, allocation, errors, version, attach and detach.
#pragma once

#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>
#include <varnel/foundation/exceptions.h>
#include <varnel/foundation/startup.h>
#include <varnel/foundation/thread_state.h>
#include <varnel/foundation/types.h>
#include <varnel/foundation/version.h>
