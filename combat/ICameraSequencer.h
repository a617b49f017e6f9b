#pragma once
// The intro camera sequencer of a fight scene as the fight controller calls
// it. The sequencer component derives from this; when its sequence ends it
// calls CombatController::EntryEnded itself.

#include "platform/core/Component.h"

namespace Korvane {

class ICameraSequencer : public Platform::Component {
public:
    // Ends the intro sequence now (which ends the intro of the fight).
    virtual void EndSequence() = 0;
};

}  // namespace Korvane
