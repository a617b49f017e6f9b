/*
 * Turns the tutorial's orders into two stored values, cover and movement, which Update sends to
 * the controller again each frame until another order replaces them. An order that sets one clears
 * the other. A blow is not stored: Attack clears both values and calls Move itself.
 */
#include "combat/FightCharacterInputTutorial.h"

#include "combat/FightCharacterController.h"

namespace Korvane {

void FightCharacterInputTutorial::DoAction(TutorialAIAction action) {
    switch (action) {
        case TutorialAIAction::START_MOVEMENT:
            cover = false;
            movement = K_WALK;
            break;
        case TutorialAIAction::STOP_MOVEMENT:
        case TutorialAIAction::STOP_COVER:
            cover = false;
            movement = glm::vec2(0.0f);
            break;
        case TutorialAIAction::ATTACK:
            Attack(true);
            break;
        case TutorialAIAction::STOP_ATTACK:
            Attack(false);
            break;
        case TutorialAIAction::START_COVER:
            cover = true;
            movement = glm::vec2(0.0f);
            break;
    }
}

void FightCharacterInputTutorial::Attack(bool attack) {
    cover = false;
    movement = glm::vec2(0.0f);
    // Update sends no press or release of its own, so one order gives one press instead of a new
    // one each frame.
    if (FightCharacterController* controller = fightCharacterController.Get())
        controller->Move(glm::vec2(0.0f), attack, attack, glm::vec2(0.0f), false, 0, false);
}

void FightCharacterInputTutorial::DoMovement(bool move) {
    cover = false;
    movement = move ? K_WALK : glm::vec2(0.0f);
}

void FightCharacterInputTutorial::Cover(bool shouldCover) {
    cover = shouldCover;
    // Cleared when the cover is lowered too, so the fighter then stands still instead of resuming
    // its walk.
    movement = glm::vec2(0.0f);
}

void FightCharacterInputTutorial::Update() {
    if (FightCharacterController* controller = fightCharacterController.Get())
        controller->Move(movement, false, false, glm::vec2(0.0f), false, 0, cover);
}

}  // namespace Korvane
