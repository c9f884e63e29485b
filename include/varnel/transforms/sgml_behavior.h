// A conversion policy for encoding into narrow encodings without loss: a character that the
// output encoding cannot hold is written as a decimal character reference (&#9786;), which
// FromSGMLEntityTransform reads back. Each 16-bit unit is written by itself, so a character
// beyond U+FFFF gives one reference per surrogate unit.
#pragma once

#include <varnel/conversion/behavior.h>

namespace varnel {

class VarnelBehaviorSGML : public VarnelBehavior {
  public:
    VarnelBehaviorSGML() = default;
    VarnelBehaviorSGML(const VarnelBehaviorSGML&) = default;
    VarnelBehaviorSGML& operator=(const VarnelBehaviorSGML&) = default;
    ~VarnelBehaviorSGML() override = default;

    void HandleCharacterNotInRepertoire(const CharacterNotInRepertoire& problem) override;
};

}  // namespace varnel
