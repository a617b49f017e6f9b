#pragma once
// The combat tutorial's scripted opponent: walks, swings or covers as the
// tutorial orders, and sends it once a frame like any input.

#include <glm/vec2.hpp>

#include "combat/FightCharacterInput.h"

namespace Korvane {

enum class TutorialAIAction : int {
    START_MOVEMENT = 0,
    STOP_MOVEMENT = 1,
    ATTACK = 2,
    STOP_ATTACK = 3,
    START_COVER = 4,
    STOP_COVER = 5,
};

class FightCharacterInputTutorial : public FightCharacterInput {
public:
    // A diagonal stick just above the walking threshold: it walks forward and
    // to its right.
    static constexpr glm::vec2 K_WALK{0.21f, 0.21f};

    bool cover = false;
    glm::vec2 movement{0.0f};

    void DoAction(TutorialAIAction action);
    // Sends a press and release (or neither) at once, besides the frame's Move.
    void Attack(bool attack);
    void DoMovement(bool move);
    void Cover(bool shouldCover);

protected:
    void Update() override;
};

}  // namespace Korvane
