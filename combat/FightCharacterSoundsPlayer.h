#pragma once
// A fighter's sounds, on the fighter's object.
//
// For now the sounds the damage rules ask for, recorded by name; the labels
// chosen from the fighter's armour and weapons, and their positions, come
// with the fighter's sounds.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class FightCharacterSoundsPlayer : public Platform::Component {
public:
    // A blow met this fighter's cover.
    void PlayCoverSoundFX() { m_recordedCalls.push_back("PlayCoverSoundFX"); }
    void PlayHurtFX() { m_recordedCalls.push_back("PlayHurtFX"); }
    // A blow landed on this fighter's body.
    void PlayHitSoundFX() { m_recordedCalls.push_back("PlayHitSoundFX"); }
    void PlayCharacterDeathFX() { m_recordedCalls.push_back("PlayCharacterDeathFX"); }
    // The effort of a blow, played with that probability.
    void PlayEffortFX(float probability) {
        m_recordedCalls.push_back("PlayEffortFX(" + std::to_string(probability) + ")");
    }
    void PlayShoutFX() { m_recordedCalls.push_back("PlayShoutFX"); }
    // A step; "2d" for a non-positional one.
    void PlayStepFX(const std::string& event) {
        m_recordedCalls.push_back("PlayStepFX(" + event + ")");
    }

    // Calls made on the parts still to come, in order.
    std::vector<std::string> m_recordedCalls;
};

}  // namespace Korvane
