#pragma once
// What the results screen and the auto-battle chain ask of the experience
// showcase: the gained experience counted up and flown to the player panel.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/GameObject.h"

namespace Korvane {

class IExperienceShowcaseHandler {
public:
    using Json = nlohmann::ordered_json;

    virtual void Initialize() = 0;
    virtual void SetExperienceData(const Json& rewardsMessage) = 0;
    virtual void SetExperienceGainedText(float experienceGained) = 0;
    virtual void ShowGainedExperienceText(bool flag, bool isCopyText) = 0;
    // Seconds the animation lasts; 0 when there is nothing to show.
    virtual float AnimateGainedExperience() = 0;

protected:
    ~IExperienceShowcaseHandler() = default;
};

// The first component of the object implementing the interface, or null.
template <class I>
I* FindInterface(const Platform::GameObject* object) {
    if (!object)
        return nullptr;
    for (const auto& component : object->GetComponents<Platform::Component>()) {
        if (I* found = dynamic_cast<I*>(component.Get()))
            return found;
    }
    return nullptr;
}

}  // namespace Korvane
