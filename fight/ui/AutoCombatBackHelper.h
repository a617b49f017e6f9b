#pragma once
// The question asked when the player cancels an auto-battle chain while its
// countdown runs: Yes ends the chain and shows its summary, No goes back to
// the countdown with the seconds it had left. Closing it any other way (the
// back key) answers No.

#include "platform/core/Component.h"

namespace Korvane {

class CombatEndUI;
class ScreenTypeInfo;

class AutoCombatBackHelper : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<CombatEndUI> combatEndUI;

    void OnYesPress();
    void OnNoPress();

protected:
    void OnEnable() override;

private:
    // Takes its marker off the screen stack and hides.
    void Leave();
};

}  // namespace Korvane
