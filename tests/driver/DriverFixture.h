#pragma once
// Two fighters facing each other on the shipped fight controller, on the
// manual clock: "Player" at the origin and "Enemy" 2 units ahead along z.
// Each carries an animator, the fighter, its sounds, the motion driver and
// a stick that calls Move once a frame with what the test set; press,
// release and dodge are one-frame requests, the rest holds.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingFighterParts.h"

namespace Korvane::Testing {

class Stick : public Platform::Component {
public:
    glm::vec2 movement{0.0f};
    bool load = false;
    bool release = false;
    glm::vec2 attackMovement{0.0f};
    bool dodge = false;
    float dodgeYaw = 0;
    bool cover = false;
    bool active = true;

protected:
    void Update() override {
        auto controller = GetComponent<FightCharacterController>();
        if (!active || !controller)
            return;
        controller->Move(movement, load, release, attackMovement, dodge, dodgeYaw, cover);
        load = false;
        release = false;
        dodge = false;
    }
};

class DriverTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Random::InitState(20261227);
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        player = MakeFighter("Player", 0);
        enemy = MakeFighter("Enemy", 1);
        player->GetTransform().SetPosition({0, 0, 0});
        enemy->GetTransform().SetPosition({0, 0, 2});
        player->m_enemy = Platform::Ref<FightCharacter>(enemy);
        enemy->m_enemy = Platform::Ref<FightCharacter>(player);
        Controller(player).SetEnemy(&enemy->GetTransform());
        Controller(enemy).SetEnemy(&player->GetTransform());
        for (FightCharacter* f : {player, enemy}) {
            AnimatorOf(f).SetApplyRootMotion(false);
            AnimatorOf(f).SetBool("entrySkipped", true);
        }
        Advance(0.5);
    }

    static FightCharacter* MakeFighter(const std::string& name, int index) {
        auto object = Platform::GameObject::Create(name);
        object->AddComponent<Platform::Anim::Animator>(
            Platform::Anim::AnimatorController::Load("Animators/FightSet0"));
        auto* fighter = object->AddComponent<FightCharacter>().Get();
        fighter->m_characterIndex = index;
        object->AddComponent<RecordingSoundsPlayer>();
        object->AddComponent<FightCharacterController>();
        object->AddComponent<Stick>();
        return fighter;
    }

    static FightCharacterController& Controller(FightCharacter* f) {
        return *f->GetComponent<FightCharacterController>();
    }
    static Platform::Anim::Animator& AnimatorOf(FightCharacter* f) {
        return *f->GetComponent<Platform::Anim::Animator>();
    }
    static Stick& StickOf(FightCharacter* f) { return *f->GetComponent<Stick>(); }
    static std::string CurrentState(FightCharacter* f) {
        return std::string(AnimatorOf(f).GetCurrentAnimatorStateInfo(0).name);
    }
    // Frames until the base layer settles (no transition) in a state with
    // that tag; false after seconds.
    bool RunUntilTag(FightCharacter* f, const char* tag, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            const auto& animator = AnimatorOf(f);
            if (animator.GetCurrentAnimatorStateInfo(0).IsTag(tag) && !animator.IsInTransition(0))
                return true;
            Step();
        }
        return false;
    }

    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
};

}  // namespace Korvane::Testing
