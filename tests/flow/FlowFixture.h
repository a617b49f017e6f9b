/*
 * Builds a whole fight for a test and keeps what it does where the test can read it. StartFight
 * stores the data of both sides, registers a builder hook that adds recording parts to the scene,
 * builds the scene and steps until the entry is over. Tests then drive the clock and read the HUD
 * records, camera aims, AI counters and action log. The data manager, logger, character and global
 * info are reached through statics shared by all tests, so SetUp and TearDown both clear them. A
 * second fight in one test needs Restart first.
 */
#pragma once
// The "combatLogic" scene as the executable builds it (two fighters on the
// shipped fight controller, the fight controller, the timer), with a HUD,
// cameras, the switch objects and inputs that record what the fight does to
// them, on the manual clock. Fight data per side as JSON.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/CombatScene.h"
#include "combat/CombatWatcher.h"
#include "combat/FightCharacter.h"
#include "combat/ICombatBuffManagerUI.h"
#include "combat/ICombatUI.h"
#include "combat/IFightCameraController.h"
#include "combat/IFightCharacterInputAI.h"
#include "combat/IFixedCamera.h"
#include "combat/Skill.h"
#include "combat/TimeController.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {

using Json = nlohmann::ordered_json;

// Starts from a complete side and applies the overrides key by key. A value replaces the whole
// default, without merging into nested maps: FlowSide({{"init_hitpoints", 60}}) changes that key
// and leaves "hitpoints" at 100.
inline Json FlowSide(const Json& overrides = Json::object()) {
    // Tests count on these numbers: a normal damage of 10 becomes 15 under a 1.5 raise and 7 under
    // a 0.3 cut. A braced single number such as {10} is a one-element array.
    Json side = {
        {"normal_damage", {10}},
        {"blocked_damage", {4}},
        {"reflected_damage_chance_rolls", {0}},
        {"critical_chance_rolls", {0}},
        {"bleeding_chance_rolls", {0}},
        {"miss_chance_rolls", {0}},
        {"hitpoints", 100},
        {"init_hitpoints", 100},
        {"normal_hit_value", 1},
        {"blocked_hit_value", 0.5},
        {"center", 1.6},
        {"up_left", 1.6},
        {"up_right", 1.6},
        {"down_left", 1.6},
        {"down_right", 1.6},
        {"loaded", 2.0},
        {"roll_cooldown", -1},
        {"critical_damage_multiplier", 1.5},
        {"above_hp_threshold_value", 100},
        {"above_hp_damage_multiplier_value", 0},
        {"below_hp_threshold_value", 0},
        {"below_hp_damage_multiplier_value", 0},
    };
    for (const auto& [key, value] : overrides.items()) {
        // Null removes the key instead of storing null, so a test can send a side that lacks it.
        if (value.is_null())
            side.erase(key);
        else
            side[key] = value;
    }
    return side;
}

// One object answers for all three interfaces, and GetPlayerInfo returns it for either fighter, so
// calls for both sides land in the same records.
class RecordingHud : public ICombatUI, public ICombatPlayerInfoUI, public ICombatBuffManagerUI {
public:
    // StartFight creates the HUD before the scene, so the instances are already set while the
    // scene is being built.
    RecordingHud() {
        ICombatUI::SetInstance(this);
        ICombatBuffManagerUI::SetInstance(this);
    }
    // Clears both instances without checking who holds them. Replacing a live HUD by a new one
    // would therefore leave none registered, because the old one is destroyed after the new one
    // has registered.
    ~RecordingHud() {
        ICombatUI::SetInstance(nullptr);
        ICombatBuffManagerUI::SetInstance(nullptr);
    }
    ICombatPlayerInfoUI* GetPlayerInfo(int) override { return this; }
    void SpawnUIText(int, glm::vec3, int, bool, EUIInfoTextType, const std::string&) override {}
    void ShowBuff(EType type, int index, ECondition condition, float duration) override {
        buffs.push_back({type, index, condition, duration});
    }
    void HideBuff(ECondition, int) override {}
    void EndCombat(bool playerWins, bool left) override {
        // Reads "won", "lost", "won left" or "lost left".
        ends.push_back(std::string(playerWins ? "won" : "lost") + (left ? " left" : ""));
        // Pushed together with the entry in ends, so equal indexes belong to the same call.
        endTimes.push_back(Platform::Time::RealtimeSinceStartup());
    }
    void InitializeForCombat(float) override { ++initialised; }
    void ClearSkillButtons(TalentTree&) override { ++cleared; }
    float CombatEndWaitTime() const override { return waitTime; }

    struct Buff {
        EType type;
        int index;
        ECondition condition;
        float duration;
    };
    std::vector<Buff> buffs;
    std::vector<std::string> ends;
    std::vector<double> endTimes;
    int initialised = 0;
    int cleared = 0;
    // What CombatEndWaitTime returns; a test may change it on the live HUD.
    float waitTime = 1;
};

class RecordingAI : public IFightCharacterInputAI {
public:
    void ForceCounterAttack() override {}
    // Counts the calls only; the values passed are dropped.
    void SetAICombatValues(const CombatData&) override { ++tuned; }
    int tuned = 0;
};

class UserInput : public IFightCharacterInputUser {};

class LoserCamera : public IFixedCamera {
public:
    void SetPositionAndLookAtForCharacter(bool isPlayer, bool) override {
        aims.push_back(isPlayer ? "player" : "enemy");
    }
    // One entry per call, in call order, naming the side aimed at.
    std::vector<std::string> aims;
};

class FlowTest : public Platform::Testing::EngineTest {
protected:
    // The engine comes first, since the lines after it use its assets and random generator.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        // A fixed seed makes the random rolls repeat from run to run.
        Platform::Random::InitState(20261227);
        CharacterManager::ResetForTesting();
        GlobalInfo::ResetForTesting();
        CombatDataManager::GetInstance()->ClearData();
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        CombatWatcher::DeleteAll();
        GameState::SetIsTutorialDone(true);
        GameState::SetLastCompletedTutorialBlock(0);
    }
    // The HUD goes first, so its instances are cleared before the engine is taken down by the last
    // call.
    void TearDown() override {
        hud.reset();
        // The hook captures this fixture; left registered, a later build would call into a
        // destroyed test.
        CombatScene::RemoveBuilderHook(m_hook);
        CombatDataManager::GetInstance()->ClearData();
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        CharacterManager::ResetForTesting();
        GlobalInfo::ResetForTesting();
        EngineTest::TearDown();
    }

    // A fresh engine and records for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    // The fight data, then the scene; steps until the intro is over.
    void StartFight(const Json& playerSide = FlowSide(), const Json& enemySide = FlowSide(),
                    bool withHud = true) {
        // Same shape as a message: both sides and the common settings under "data".
        Json message = {
            {"data",
             {{"player", playerSide}, {"enemy", enemySide}, {"common", {{"max_fov_angle", 60}}}}}};
        ASSERT_TRUE(CombatDataManager::GetInstance()->SetData(message));
        if (withHud)
            hud = std::make_unique<RecordingHud>();
        // Must be registered before Build, which hands the hook the new objects to complete.
        m_hook = CombatScene::AddBuilderHook([this](const CombatScene::Objects& objects) {
            for (FightCharacter* fighter : {objects.player, objects.enemy}) {
                auto ai = fighter->GetGameObject().AddComponent<RecordingAI>();
                // Starts disabled, so a test can tell when the fight switches it on.
                ai->SetEnabled(false);
                fighter->GetGameObject().AddComponent<UserInput>();
            }
            CombatController* controller = objects.controller;
            fightCamera = Platform::GameObject::Create("FightCamera");
            controller->m_combatCamera = fightCamera;
            auto loserObject = Platform::GameObject::Create("LoserCamera");
            loserCamera = loserObject->AddComponent<LoserCamera>().Get();
            // Both end cameras start inactive, so finding one active later shows that the fight
            // chose it.
            loserObject->SetActive(false);
            controller->m_endCombatLoserCamera = Platform::Ref<IFixedCamera>(loserCamera);
            winnerCamera = Platform::GameObject::Create("WinnerCamera");
            winnerCamera->SetActive(false);
            controller->m_endCombatWinnerCamera = winnerCamera;
            autoSwitch = Platform::GameObject::Create("AutoSwitch");
            controller->m_autoCombatControlGO = autoSwitch;
            speedButtons = Platform::GameObject::Create("SpeedButtons");
            controller->m_combatSpeedGO = speedButtons;
        });
        scene = CombatScene::Build();
        combat = scene.controller;
        player = scene.player;
        enemy = scene.enemy;
        // The limit of 240 frames keeps an entry that does not finish from hanging the test; the
        // check below then reports it.
        for (int frame = 0; frame < 240 && !combat->SkippedEntry(); ++frame) Step();
        ASSERT_TRUE(combat->SkippedEntry());
    }

    // Valid only after StartFight, whose hook adds the component; the same goes for UserOf.
    static RecordingAI& AIOf(FightCharacter* fighter) {
        return *fighter->GetComponent<RecordingAI>();
    }
    static UserInput& UserOf(FightCharacter* fighter) {
        return *fighter->GetComponent<UserInput>();
    }
    // A music or sound whose clip name holds the text is playing.
    static bool Playing(const std::string& clipPart) {
        for (const auto& source : Platform::FindObjectsOfType<Platform::AudioSource>(true)) {
            const auto& clip = source->GetClip();
            // Sources without a clip are passed over, and the text may stand anywhere in the clip
            // name.
            if (source->IsPlaying() && clip && clip->GetName().find(clipPart) != std::string::npos)
                return true;
        }
        return false;
    }
    // The logger's own list, not a copy, so clearing the logger also empties what a caller holds.
    static Json& Log() { return CombatActionsLogger::GetInstance()->GetLogsList(); }
    static std::vector<std::string> LogTypes() {
        std::vector<std::string> types;
        for (const auto& entry : Log()) types.push_back(entry.value("type", ""));
        return types;
    }

    // Null when the fight was started without a HUD.
    std::unique_ptr<RecordingHud> hud;
    CombatScene::Objects scene;
    // Null until StartFight; these shortcuts do not own the objects they point to.
    CombatController* combat = nullptr;
    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
    Platform::Ref<Platform::GameObject> fightCamera;
    LoserCamera* loserCamera = nullptr;
    Platform::Ref<Platform::GameObject> winnerCamera;
    Platform::Ref<Platform::GameObject> autoSwitch;
    Platform::Ref<Platform::GameObject> speedButtons;

private:
    int m_hook = 0;
};

}  // namespace Korvane::Testing
