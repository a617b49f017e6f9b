// The stage's looks and which sequence it starts, on the shipped arena
// assets: campaign, the tower's top and lower floors, and the creation arena
// with a customised character and without; a fight's intro held until its
// loading screen goes.

#include <string>

#include <gtest/gtest.h>

#include "combat/CombatController.h"
#include "combat/IArena.h"
#include "fight/Arena.h"
#include "fight/ArenaScene.h"
#include "fight/CameraSequencer.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "progression/data/TowerEventLevelsDatabase.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;

// Loads the shipped arenas as scenes and checks which props and which camera sequencer are active
// for the game state written beforehand. SetUp registers a builder for the scenes and fills the
// tower's floor table. Most tests then set GameState and call Load, which plays the stage past its
// intro wait and hands back its Arena. GameState and the floor table are static and outlive a
// test, so TearDown puts them back before the engine goes down.
class ArenaStageTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder runs later, when the scene is loaded, so it captures the name by value; a
        // reference would outlive the loop variable.
        for (const char* name : {"arena00", "arena02", "arena03"})
            Platform::SceneManager::Register(name,
                                             [name](Platform::Scene) { ArenaScene::Build(name); });
        Platform::SceneManager::Register("tutorialLogic", [](Platform::Scene) {
            Platform::GameObject::Create("TutorialLogic");
        });
        // Floors 1 to 3 make floor 3 the top of the tower and floor 1 a lower one, which the looks
        // test depends on.
        auto& floors = TowerEventLevelsDatabase::Instance().levelData;
        floors.clear();
        for (int level = 1; level <= 3; ++level) floors[level] = {level, 5, 10};
    }
    void TearDown() override {
        TowerEventLevelsDatabase::Instance().levelData.clear();
        GameState::SetLastCombatMode(ECombatMode::NONE);
        GameState::SetIsCharacterCustomized(false);
        EngineTest::TearDown();
    }
    Arena* Load(const char* scene) {
        Platform::SceneManager::LoadScene(scene);
        Step();
        // No fight scene comes: the intro starts after its wait.
        Advance(2.1);
        auto stage = Platform::GameObject::FindWithTag(IArena::K_TAG);
        return stage ? stage->GetComponent<Arena>().Get() : nullptr;
    }
    // An unset reference counts as inactive. A true result therefore also proves that the prop
    // exists, while a false one does not tell missing from switched off.
    static bool Active(const Platform::Ref<Platform::GameObject>& object) {
        return object && object->ActiveSelf();
    }
    // Asks whether the sequencer's object is switched on, not whether its sequence runs;
    // m_isSequenceActive tells that.
    template <class T>
    static bool SequencerActive(const Platform::Ref<T>& sequencer) {
        return sequencer && sequencer->GetGameObject().ActiveSelf();
    }
};

TEST_F(ArenaStageTest, LooksByModeAndFloor) {
    struct Case {
        const char* what;
        ECombatMode mode;
        int floor;
        bool shaft;
        bool ceiling;
    };
    // The shaft and the ceiling exclude each other: campaign and floor 3 of 3 show the shaft,
    // floor 1 the ceiling.
    for (const Case& c : {Case{"campaign", ECombatMode::CAMPAIGN, 0, true, false},
                          Case{"top floor", ECombatMode::TOWER_EVENT, 3, true, false},
                          Case{"lower floor", ECombatMode::TOWER_EVENT, 1, false, true}}) {
        GameState::SetLastCombatMode(c.mode);
        GameState::SetLastTowerEventFloor(c.floor);
        Arena* arena = Load("arena03");
        ASSERT_NE(arena, nullptr) << c.what;
        EXPECT_EQ(Active(arena->m_quadGodRay), c.shaft) << c.what;
        EXPECT_EQ(Active(arena->m_cellingBlock), c.ceiling) << c.what;
        EXPECT_TRUE(SequencerActive(arena->m_introSequencer)) << c.what;
    }
}

TEST_F(ArenaStageTest, CreationArenaByCustomisation) {
    GameState::SetIsCharacterCustomized(true);
    Arena* arena = Load("arena00");
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(SequencerActive(arena->m_introSequencer));
    EXPECT_FALSE(SequencerActive(arena->m_tutorialSequencer));
    // One more frame gives a tutorial load a chance to show itself before its absence is checked.
    Step();
    EXPECT_FALSE(Platform::SceneManager::IsLoaded("tutorialLogic"));

    // The same arena with the flag turned round: the two sequencers swap, and the tutorial scene
    // is now expected.
    GameState::SetIsCharacterCustomized(false);
    arena = Load("arena00");
    ASSERT_NE(arena, nullptr);
    EXPECT_FALSE(SequencerActive(arena->m_introSequencer));
    EXPECT_TRUE(SequencerActive(arena->m_tutorialSequencer));
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_TRUE(Platform::SceneManager::IsLoaded("tutorialLogic"));
}

// The loading screen stays while both characters are painted, seconds on a
// slow machine: an intro started with the stage would end unseen, and its
// skip button with it.
TEST_F(ArenaStageTest, FightIntroStartsWhenTheLoadingScreenGoes) {
    // Load is not used here: it waits 2.1 seconds with no fight present, and the controller has to
    // exist before that wait is over.
    Platform::SceneManager::LoadScene("arena02");
    Step();
    auto fight = Platform::GameObject::Create("CombatController")->AddComponent<CombatController>();
    // Only its presence is read here.
    fight->SetEnabled(false);
    Step();
    Step();
    auto stage = Platform::GameObject::FindWithTag(IArena::K_TAG);
    ASSERT_TRUE(stage);
    Arena* arena = stage->GetComponent<Arena>().Get();
    ASSERT_NE(arena, nullptr);
    ASSERT_TRUE(SequencerActive(arena->m_introSequencer));
    // Ten seconds is far beyond the wait in Load, so an idle sequence here means it is held, not
    // merely late.
    Advance(10);
    EXPECT_FALSE(arena->m_introSequencer->m_isSequenceActive);

    // Raised by hand in place of the loading screen. No frame runs before the check, so the
    // sequence has to start inside the call.
    LoadingManager::OnScenePreLoaded.Invoke();
    EXPECT_TRUE(arena->m_introSequencer->m_isSequenceActive);
}

TEST_F(ArenaStageTest, MissingAssetGivesAnEmptyStage) {
    Platform::SceneManager::Register("arena09",
                                     [](Platform::Scene) { ArenaScene::Build("arena09"); });
    // The stage object and its Arena still come into being without an asset; its sequencer and
    // intro camera are null.
    Arena* arena = Load("arena09");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->GetSequencer(), nullptr);
    EXPECT_EQ(arena->GetIntroCamera(), nullptr);
}

}  // namespace
