#pragma once
// The fight hub's arena button: locked below the server's arena level, and
// the one-off announcement once the player has reached it.

#include "platform/core/Component.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Korvane {

class FightScreenArena : public Platform::Component {
public:
    static constexpr int K_MEDALS = 4;
    static constexpr int K_PROTECTION_TIME_1 = 15;
    static constexpr int K_PROTECTION_TIME_2 = 16;

    Platform::Ref<Platform::Button> bgnButton;
    Platform::Ref<Platform::Text> arenaLockedText;

    // At creation: the versus button works only from the arena's level.
    void CheckArenaMinEnterLevel();
    // Each showing: announces the unlocked arena once.
    void CheckShowArenaUnlocked();
    void ShowUnlockedArenaReward();
};

}  // namespace Korvane
