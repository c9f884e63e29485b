// The state object that converts between two 16-bit encodings.
#pragma once

#include <cstdint>

#include <varnel/encoding/conversion_result.h>
#include <varnel/foundation/actor.h>
#include <varnel/foundation/allocator.h>
#include <varnel/foundation/types.h>

namespace varnel {

// Placed with an allocator and owned by exactly one converting stream, whose behavior it
// always carries. Transcoders report no problems: Convert returns kInputExhausted or
// kOutputFull, Finish kFinished or kOutputFull. See conversion_result.h for the buffer rules.
class InternalTranscoder : public VarnelPlaceable, public VarnelActor {
  public:
    InternalTranscoder() = default;
    explicit InternalTranscoder(VarnelBehavior* behavior) : VarnelActor(behavior) {}
    ~InternalTranscoder() override;

    virtual int32_t Convert(const ky_wchar*& in, const ky_wchar* inEnd, ky_wchar*& out,
                            ky_wchar* outEnd) = 0;
    virtual int32_t Finish(ky_wchar*& out, ky_wchar* outEnd) = 0;
    virtual void Reset() = 0;
};

}  // namespace varnel
