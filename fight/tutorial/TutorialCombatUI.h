#pragma once
// The combat lesson's overlay: the instruction text, the animated hand and
// the too-far warning. The hand's dodge hint points away from a wall: a ray
// from the player towards its left looks for one (layer 10) each frame. The
// "handAttack" hint replays every secondsToRepeatAnim while it is current
// and hidden and the script allows it.

#include <string>

#include "platform/core/Component.h"

namespace Platform {
namespace Anim {
class Animator;
}
class Text;
}  // namespace Platform

namespace Korvane {

class TutorialManagerCombat;

class TutorialCombatUI : public Platform::Component {
public:
    static constexpr float K_RAY_LENGTH = 3.0f;
    static constexpr int K_WALL_MASK = 1 << 10;

    // Set in the scene.
    Platform::Ref<Platform::GameObject> player;
    Platform::Ref<Platform::Anim::Animator> animator;
    Platform::Ref<Platform::GameObject> instructionGO;
    Platform::Ref<Platform::Text> instructionText;
    Platform::Ref<Platform::GameObject> tooFarFromEnemy;
    Platform::Ref<Platform::GameObject> handGO;
    Platform::Ref<Platform::GameObject> pauseButton;
    Platform::Ref<Platform::GameObject> circleImage;
    Platform::Ref<TutorialManagerCombat> tutorial;

    bool wallCollider = false;
    float secondsToRepeatAnim = 5.0f;
    float timePassed = 0.0f;
    std::string currentAnimName;

    void ShowTextAndAnimation(bool show);
    void ShowInstructionText(bool show);
    void SetLocalizedInstructionText(const std::string& key);
    void PlayAnimation(const std::string& animationName);

protected:
    void Update() override;
};

}  // namespace Korvane
