/*
 * Shows, hides and animates the lesson's hints on request, and repeats the attack hint by itself.
 * The two halves meet in fields: Update refreshes wallCollider, which PlayAnimation reads to pick
 * a dodge side, and PlayAnimation leaves currentAnimName, which Update reads to decide on a
 * replay.
 */
#include "fight/tutorial/TutorialCombatUI.h"

#include <nlohmann/json.hpp>

#include "fight/tutorial/TutorialManagerCombat.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SetShown.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"

namespace Korvane {
void TutorialCombatUI::Update() {
    if (Platform::GameObject* fighter = player.Get()) {
        const Platform::Transform& t = fighter->GetTransform();
        const glm::vec3 origin = t.GetPosition() + glm::vec3(0.0f, 0.5f, 0.0f);
        Platform::RaycastHit hit;
        wallCollider =
            Platform::Physics::Raycast(origin, -t.Right(), K_RAY_LENGTH, K_WALL_MASK, hit);
    }
    const TutorialManagerCombat* script = tutorial.Get();
    if (currentAnimName == "handAttack" && !IsShown(handGO) && script &&
        script->canShowHandAttack) {
        timePassed += Platform::Time::DeltaTime();
        if (timePassed >= secondsToRepeatAnim) {
            timePassed = 0.0f;
            // The text returns with its last wording; PlayAnimation shows the hand again, which
            // stops the count above.
            ShowInstructionText(true);
            PlayAnimation("handAttack");
        }
    }
}

// Restarts the repeat timer, so an attack hint hidden now stays away for a full
// secondsToRepeatAnim. currentAnimName is kept, or the replay would never come.
void TutorialCombatUI::ShowTextAndAnimation(bool show) {
    timePassed = 0.0f;
    SetShown(instructionGO, show);
    SetShown(handGO, show);
    SetShown(circleImage, false);
}

void TutorialCombatUI::ShowInstructionText(bool show) {
    SetShown(instructionGO, show);
}

void TutorialCombatUI::SetLocalizedInstructionText(const std::string& key) {
    SetShown(instructionGO, true);
    if (Platform::Text* text = instructionText.Get())
        text->SetText(Localization::LocalizationManager::GetLocalizedValue(key));
    Platform::Trace::Emit("tutorial_instruction", {{"key", key}});
}

void TutorialCombatUI::PlayAnimation(const std::string& animationName) {
    SetShown(handGO, true);
    std::string state = animationName;
    if (state == "handDodge")
        state = wallCollider ? "handDodgeRight" : "handDodgeLeft";
    if (Platform::Anim::Animator* hand = animator.Get())
        hand->Play(state);
    // The resolved name is stored: "handDodge" becomes "handDodgeRight" with a wall on the left.
    currentAnimName = state;
}

}  // namespace Korvane
