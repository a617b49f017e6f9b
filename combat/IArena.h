#pragma once
// The arena stage of a fight scene as the fight controller reads it. The
// stage's component derives from this and its object carries the tag
// "Arena"; the controller finds it by the tag and tests for presence.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class ICameraSequencer;

class IArena : public Platform::Component {
public:
    static constexpr const char* K_TAG = "Arena";

    // Scene objects switched on and off at the end of a fight.
    std::vector<Platform::Ref<Platform::GameObject>> m_objectsToActivateOnEndCombat;
    std::vector<Platform::Ref<Platform::GameObject>> m_objectsToDeactivateOnEndCombat;
    // Optional colour-grading look-up texture of the fight camera (asset key, "" for none).
    std::string m_fighterCameraCustomLutTexture;

    // The stage's intro camera object and its intro sequencer; either may be null.
    virtual Platform::GameObject* GetIntroCamera() = 0;
    virtual ICameraSequencer* GetSequencer() = 0;
};

}  // namespace Korvane
