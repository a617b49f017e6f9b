#pragma once
// The fight hub's showing: each time its object is enabled it announces its
// screen, puts the currency bar in the menu's layout, closes the top bar,
// hides the menu's fighter, makes FIGHT the menu's section, announces the
// unlocked arena when that is due and asks the server for its events again.

#include "platform/core/Component.h"

namespace Korvane {

class FightScreenUI;
class ScreenTypeInfo;

class FightScreenHelper : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<FightScreenUI> fightScreenUI;

protected:
    void OnEnable() override;
};

}  // namespace Korvane
