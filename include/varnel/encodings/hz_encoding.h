// HZ (RFC 1843): GB 2312 in 7-bit bytes. "~{" enters GB mode, where each pair of bytes
// 0x21-0x7E is a GB 2312 code with the high bits cleared; "~}" leaves it; "~~" is a tilde, and
// a tilde before a line break continues the line.
#pragma once

#include <varnel/encoding/codec_encoding.h>

#include <cstdint>
#include <vector>

namespace varnel {

// A deterministic machine over bytes. Bytes that behave alike in every state share a class,
// so a state costs one transition per class rather than 256.
class ByteStateMachine {
  public:
    struct Transition {
        uint32_t action;
        uint16_t next;
    };

    ByteStateMachine(uint16_t states, Transition initial);
    virtual ~ByteStateMachine();

    // Appends a state all of whose transitions are `transition`; returns its number.
    virtual uint16_t AddState(Transition transition);
    virtual void SetAllTransitions(uint16_t state, uint32_t action, uint16_t next);
    // Splits classes so that the listed bytes can change without touching any other byte,
    // then gives each of them the transition.
    virtual void AddTransitions(uint16_t state, const unsigned char* bytes, uint32_t count,
                                uint32_t action, uint16_t next);
    void SetTransition(uint16_t state, unsigned char byte, uint32_t action, uint16_t next);
    void SetTransitionRange(uint16_t state, unsigned char first, unsigned char last,
                            uint32_t action, uint16_t next);

    const Transition& Lookup(uint16_t state, unsigned char byte) const {
        return transitions_[state * classCount_ + classOf_[byte]];
    }
    uint32_t ClassCount() const { return classCount_; }
    uint16_t StateCount() const { return stateCount_; }

  private:
    uint16_t SplitClass(uint16_t cls);

    uint16_t classCount_ = 1;
    uint16_t classOf_[256] = {};
    uint16_t stateCount_;
    std::vector<Transition> transitions_;
};

enum HZAction : uint32_t {
    kHZIllegal = 0,
    kHZAsciiByte = 1,
    kHZGBModeByte = 2,
    kHZNoOutput = 3,
    kHZTilde = 4,
    kHZEnterGB = 5,
    kHZLeaveGB = 6,
    kHZFirstOfPair = 7,
    kHZSecondOfPair = 8,
};

// The one machine of HZ, shared read-only by every HZ decoder. States: 0 ASCII, 1 after a
// tilde, 2 after a tilde and CR, 3 GB mode before a pair, 4 after the first byte of a pair,
// 5 after a tilde in GB mode, 6 after a tilde and CR in GB mode.
class HZStateMachine final : public ByteStateMachine {
  public:
    static const HZStateMachine& Instance();

  private:
    HZStateMachine();
};

class HZGB2312Encoding final : public CodecEncoding {
  public:
    bool IsByteOriented() const override { return true; }
    ExternalDecoder* CreateDecoder(VarnelAllocator& allocator) const override;
    ExternalEncoder* CreateEncoder(VarnelAllocator& allocator) const override;
    ExternalEncodingDetector* CreateEncodingDetector(VarnelAllocator& allocator) const override;

  private:
    friend class ExternalEncoding;
    HZGB2312Encoding();
    ~HZGB2312Encoding() override = default;
};

}  // namespace varnel
