#pragma once
// The fighter's static ready signal, ahead of the fighter itself: the start-up
// render sequences raise OnHideLoadingScreen once both characters are prepared
// for the menu, a fight or the creation arena, and the loading screen waits
// for it. The fighter component (subsystem 3) takes this class over and keeps
// the event.

#include "platform/core/Event.h"

namespace Korvane {

class FightCharacter {
public:
    // Raised once per scene change that waits for the characters; listeners
    // are the loading screen. Main thread only.
    static inline Platform::Event<> OnHideLoadingScreen;
};

}  // namespace Korvane
