#pragma once
// The fighter's static ready signal, kept below the fighter so the loading
// screen can wait for it: the start-up render sequences raise
// OnHideLoadingScreen once both characters are prepared for the menu, a fight
// or the creation arena. FightCharacter (combat/) exposes the same event
// under its own name for code that sits above this library.

#include "platform/core/Event.h"

namespace Korvane {

class FightCharacterSignals {
public:
    // Raised once per scene change that waits for the characters; listeners
    // are the loading screen. Main thread only.
    static inline Platform::Event<> OnHideLoadingScreen;
};

}  // namespace Korvane
