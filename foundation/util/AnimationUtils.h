#pragma once
// Slow-motion parameters of the special attacks that slow the fight down.
// The special-attack event components hand one set to the time controller;
// the values are set with the fight scene.

#include "platform/core/Component.h"

namespace Korvane {

struct TTimeScaleParams {
    float timeScale = 1.0f;  // the slowed time scale
    float fadeIn = 0.0f;     // seconds to reach it
    float inTime = 0.0f;     // seconds held
    float fadeOut = 0.0f;    // seconds back to normal
};

class AnimationUtils : public Platform::Component {
public:
    TTimeScaleParams TimeScaleDevastingAttack;
    TTimeScaleParams TimeScaleIntercept;
    TTimeScaleParams TimeScaleBleedingStrike;
};

}  // namespace Korvane
