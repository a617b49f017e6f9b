// The fight cameras the arena adds to "combatLogic": the follow camera and
// one follow camera per special attack, each switched on for its attack,
// pointed at the attacker, and off again with the follow camera back.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "combat/CombatController.h"
#include "combat/CombatScene.h"
#include "combat/FightCharacter.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "combat/data/TalentTree.h"
#include "creation/FlatShadows.h"
#include "fight/Arena.h"
#include "fight/ArenaScene.h"
#include "fight/FightCameraController.h"
#include "foundation/data/CharacterManager.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;

class ActionCamerasTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        Platform::Application::SetScreen(1920, 1080, 400);
        CharacterManager::ResetForTesting();
        CombatDataManager::GetInstance()->ClearData();
        hook = ArenaScene::InstallFightCameras();
        scene = CombatScene::Build();
        Step();
    }
    void TearDown() override {
        CombatScene::RemoveBuilderHook(hook);
        CombatDataManager::GetInstance()->ClearData();
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        CharacterManager::ResetForTesting();
        EngineTest::TearDown();
    }

    static FightCameraController* FollowOf(Platform::GameObject* camera) {
        return camera ? camera->GetComponent<FightCameraController>().Get() : nullptr;
    }

    int hook = 0;
    CombatScene::Objects scene;
};

TEST_F(ActionCamerasTest, EachSpecialAttackSwitchesItsOwnCameraOntoTheAttacker) {
    CombatController& combat = *scene.controller;
    Platform::GameObject* follow = combat.m_combatCamera.Get();
    ASSERT_NE(FollowOf(follow), nullptr);
    EXPECT_EQ(follow->GetName(), ArenaScene::K_FIGHT_CAMERA);

    struct Case {
        ESkillName skill;
        Platform::Ref<Platform::GameObject> CombatController::*camera;
        const char* name;
    };
    const Case cases[] = {
        {ESkillName::INTERCEPT, &CombatController::m_interceptCamera, "InterceptCamera"},
        {ESkillName::DEMORALIZING_HOWL, &CombatController::m_demoralizingHowlCamera,
         "DemoralizingHowlCamera"},
        {ESkillName::DEVASTATING_ATTACK, &CombatController::m_devastatingAttackCamera,
         "DevastatingAttackCamera"},
        {ESkillName::BLEEDING_STRIKE, &CombatController::m_bleedingStrikeCamera,
         "BleedingStrikeCamera"},
        {ESkillName::BLIND_RAGE, &CombatController::m_blindRageCamera, "BlindRageCamera"},
        {ESkillName::HEMORRHAGE, &CombatController::m_hemorrhageCamera, "HemorrhageCamera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::GameObject* camera = (combat.*c.camera).Get();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetName(), c.name);
        ASSERT_NE(FollowOf(camera), nullptr);
        ASSERT_NE(camera->GetComponent<Platform::Camera>(), nullptr);
        EXPECT_FALSE(camera->ActiveSelf()) << "on before its attack";
        follow->SetActive(true);

        // The opponent attacks: its camera follows it, from its side.
        combat.ToggleActionCamera(c.skill, *scene.enemy, true, 0);
        EXPECT_TRUE(camera->ActiveSelf());
        EXPECT_FALSE(follow->ActiveSelf());
        EXPECT_EQ(FollowOf(camera)->character.Get(), scene.enemy);
        EXPECT_TRUE(FollowOf(camera)->isEnemyCharacter);
        combat.ToggleActionCamera(c.skill, *scene.enemy, false, 0);
        EXPECT_FALSE(camera->ActiveSelf());
        EXPECT_TRUE(follow->ActiveSelf());

        // The player's attack with a wait: pointed at once, switched after
        // the wait; with no special attack in use the controller then puts
        // the follow camera back.
        combat.ToggleActionCamera(c.skill, *scene.player, true, 0.5f);
        EXPECT_EQ(FollowOf(camera)->character.Get(), scene.player);
        EXPECT_FALSE(FollowOf(camera)->isEnemyCharacter);
        EXPECT_FALSE(camera->ActiveSelf());
        Advance(1.0);
        EXPECT_FALSE(camera->ActiveSelf());
        EXPECT_TRUE(follow->ActiveSelf());
    }

    // The tremor has no camera of its own: the follow camera stays.
    follow->SetActive(true);
    combat.ToggleActionCamera(ESkillName::TREMOR, *scene.player, true, 0);
    EXPECT_TRUE(follow->ActiveSelf());
}

// The fighters' flat shadow: on the arena's light, over their midpoint, its
// quad built, and following them every frame without being asked to render.
class FlatShadowCameraTest : public ActionCamerasTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        Platform::Application::SetScreen(1920, 1080, 400);
        CharacterManager::ResetForTesting();
        CombatDataManager::GetInstance()->ClearData();
        arena = ArenaScene::Build("arena01");
        hook = ArenaScene::InstallFightCameras();
        scene = CombatScene::Build();
        Step();
    }
    Arena* arena = nullptr;
};

TEST_F(FlatShadowCameraTest, TheShadowCameraLooksAlongTheLightAndFollowsBothFighters) {
    ASSERT_NE(arena, nullptr);
    auto object = Platform::GameObject::Find("FlatShadowCamera");
    ASSERT_TRUE(object);
    auto shadows = object->GetComponent<FlatShadows>();
    ASSERT_TRUE(shadows);
    EXPECT_EQ(shadows->transformToCopyOrientation.Get(), arena->m_lightTransform);
    scene.player->GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
    scene.enemy->GetTransform().SetPosition({3.0f, 0.0f, 2.0f});
    Step();
    ASSERT_NE(shadows->mesh, nullptr) << "oriented and its quad built on the first frame";
    EXPECT_EQ(object->GetComponent<Platform::MeshFilter>()->GetSharedMesh(), shadows->mesh);
    const float height = object->GetTransform().GetPosition().y;
    const glm::vec3 first = object->GetTransform().GetPosition() - shadows->positionOffset;
    EXPECT_NEAR(first.x, 1.0f, 1e-3f);
    EXPECT_NEAR(first.z, 1.0f, 1e-3f);

    // The fighters move: the camera follows in x and z only.
    scene.player->GetTransform().SetPosition({1.0f, 0.0f, 4.0f});
    scene.enemy->GetTransform().SetPosition({5.0f, 0.0f, 4.0f});
    Step();
    const glm::vec3 now = object->GetTransform().GetPosition();
    EXPECT_NEAR(now.x - shadows->positionOffset.x, 3.0f, 1e-3f);
    EXPECT_NEAR(now.z - shadows->positionOffset.z, 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(now.y, height);
}

}  // namespace
