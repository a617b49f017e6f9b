#pragma once
// The improve block's fork: the menu's own steps when the player is on the
// home page, the weapons panel's when another section is open.

#include "fight/tutorial/EventSequence.h"
#include "platform/core/Component.h"

namespace Korvane {

class TutorialImproveActionHelper : public Platform::Component {
public:
    Platform::Ref<EventSequence> menuSequence;
    Platform::Ref<EventSequence> weaponPanelSequence;

    void StartNextSequence();
};

}  // namespace Korvane
