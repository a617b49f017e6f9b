// What the HUD does with real fighters: the special-attack bar it builds
// for the player's class, and the fight's report at the end of an ordinary
// fight (its keys and values as the server reads them, the opponent's hit
// points truncated toward zero; none after the first tutorial fight).

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/CombatController.h"
#include "combat/CombatScene.h"
#include "combat/FightCharacter.h"
#include "combat/data/CombatActionsLogger.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Task.h"
#include "tests/fight/HudFixture.h"

namespace Korvane::Testing {
namespace {

// Makes fighters through CombatScene and checks what the HUD builds from them and what it sends
// when the fight ends. The report tests give a controller its opponent and the logger a ready
// list, call EndCombat and look through the messages recorded by the socket. The skill bar tests
// run CreateSkillButtons as a task that advances with the frames, so it has to finish before the
// bar is counted. The tutorial settings must be in place before EndCombat, because they decide
// whether a report goes out. The list below mixes numbers with numbers written as text, and the
// report must carry it with those types unchanged.
const Json kLog = Json::parse(R"([
  {"type": "ATTACK", "attacker": "player", "attack_id": "1", "damage": "40", "is_critical": "False",
   "skills_multiplier_value": "1", "passives_multiplier_value": "1", "total_multiplier_value": "1",
   "bleed_value": "0", "bleed_duration": "0", "attack_multiplier_value": "1", "blocked": "false",
   "skill_used": "", "notes": "", "player_hp": "250", "enemy_hp": "27.3",
   "time_since_combat_start": 3.5, "log_id": 1},
  {"type": "ROLL", "consumed_by": "enemy", "player_hp": "250", "enemy_hp": "-12.7",
   "time_since_combat_start": 4.25, "log_id": 2}
])");

// The opponent's health at the end and what must be sent for it. In winner, 0 stands for the
// player and 1 for the enemy.
struct HpCase {
    const char* name;
    float hp;
    bool won;
    int sentHp;
    int winner;
};

class CombatReportTest : public HudTest, public ::testing::WithParamInterface<HpCase> {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // With the tutorial behind the player this counts as an ordinary campaign fight, one that
        // does send a report.
        GameState::SetIsTutorialDone(true);
        GameState::SetLastCompletedTutorialBlock(6);
        GameState::SetLastCombatMode(ECombatMode::CAMPAIGN);
        GameState::SetLastNodePlayed(3);
        GameState::SetLastMapPlayed(0);
        GameState::SetLastChapterPlayed(0);
    }
    // A fight controller with only its opponent, at hp.
    void Opponent(float hp) {
        auto object = Platform::GameObject::Create("CombatController");
        combat = object->AddComponent<CombatController>().Get();
        FightCharacter* enemy = CombatScene::CreateFighter(CombatScene::K_ENEMY_NAME, 1);
        ASSERT_NE(nullptr, enemy);
        combat->m_enemy = Platform::Ref<FightCharacter>(*enemy);
        // The health is set after this frame, so nothing the new objects do in their first frame
        // can overwrite it.
        Step();
        enemy->HealthPoints = hp;
    }
    CombatController* combat = nullptr;
};

TEST_P(CombatReportTest, TheReportCarriesTheLogTheServersIdTheWinnerAndTheTruncatedHitPoints) {
    const HpCase& c = GetParam();
    BuildHud();
    Opponent(c.hp);
    CombatActionsLogger::GetInstance()->GetLogsList() = kLog;
    CombatDataManager::GetInstance()->LastFightId = "fight-abc-7";
    // Drops whatever was sent while the HUD and the fighters were set up, so that the count of one
    // report concerns EndCombat alone.
    socket->emits.clear();
    hud->EndCombat(c.won, false);
    const std::vector<Json> reports = Sent("c_send_combat_report");
    ASSERT_EQ(1u, reports.size());
    const Json& report = reports[0];
    std::vector<std::string> keys;
    // Keys are gathered in the order in which the object yields them, so the comparison fixes
    // their order as well as their names. That order is not alphabetical, so it depends on a Json
    // type that keeps the order of insertion.
    for (const auto& [key, value] : report.items()) keys.push_back(key);
    EXPECT_EQ((std::vector<std::string>{"log", "fight_id", "winner", "end_combat_enemy_hp"}), keys);
    EXPECT_EQ(kLog, report["log"]);
    EXPECT_EQ("fight-abc-7", report["fight_id"]);
    EXPECT_EQ(c.winner, report["winner"]);
    EXPECT_EQ(c.sentHp, report["end_combat_enemy_hp"]);
    // An integer and a float of the same value compare equal in Json, so the type needs its own
    // check: 27.0 would pass the line above.
    EXPECT_TRUE(report["end_combat_enemy_hp"].is_number_integer());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombatReportTest,
    ::testing::Values(HpCase{"NegativeTruncatedUp", -12.7f, true, -12, 0},
                      HpCase{"PositiveTruncatedDown", 27.9f, false, 27, 1},
                      HpCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), false, 0, 1},
                      HpCase{"Infinite", -std::numeric_limits<float>::infinity(), true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BarCase {
    const char* name;
    EClass cls;
    // In child order, with the rightmost button first.
    std::vector<std::string> buttons;
};

class SkillBarTest : public HudTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(SkillBarTest, TheBarFollowsThePlayersClassFromRightToLeftAndMissingIconsDoNotStopIt) {
    const BarCase& c = GetParam();
    GameState::SetIsTutorialDone(true);
    BuildHud();
    // Set before the fighters and the bar are made, so that whatever reads the class from here on
    // finds this one.
    CharacterManager::Player.CharacterClass = c.cls;
    FightCharacter* fighter = CombatScene::CreateFighter(CombatScene::K_PLAYER_NAME, 0);
    FightCharacter* opponent = CombatScene::CreateFighter(CombatScene::K_ENEMY_NAME, 1);
    ASSERT_TRUE(fighter && opponent);
    Step();
    Platform::Task<void> task = hud->CreateSkillButtons(*fighter, *opponent);
    // The limit of 60 frames turns a task that hangs into a failed assertion instead of a test run
    // that does not end.
    for (int frame = 0; frame < 60 && !task.IsDone(); ++frame) Step();
    ASSERT_TRUE(task.IsCompleted());
    Platform::Transform& bar = hud->m_skillButtonParent->GetTransform();
    ASSERT_EQ(c.buttons.size(), bar.ChildCount());
    EXPECT_EQ(c.buttons.size(), fighter->Talents().SkillButtons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        Platform::Transform* button = bar.GetChild(i);
        EXPECT_EQ(c.buttons[i], button->GetGameObject().GetName());
        // Buttons go leftward in steps of 165 from x 0, so the third one stands at -330.
        EXPECT_EQ(glm::vec3(-165.0f * static_cast<float>(i), 50, 0), button->GetLocalPosition());
    }
    // Clearing empties the fighter's own list as well as hiding the bar, so the fighter keeps no
    // buttons from a bar that is gone.
    hud->ClearSkillButtons(fighter->Talents());
    EXPECT_TRUE(fighter->Talents().SkillButtons.empty());
    EXPECT_FALSE(hud->m_skillButtonParent->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkillBarTest,
    ::testing::Values(
        BarCase{"Knight", EClass::KNIGHT, {"TREMOR", "DEVASTATING_ATTACK", "INTERCEPT"}},
        BarCase{"Warrior", EClass::WARRIOR, {"INTERCEPT", "DEMORALIZING_HOWL", "BLEEDING_STRIKE"}},
        BarCase{"Assassin", EClass::ASSASSIN, {"INTERCEPT", "BLIND_RAGE", "HEMORRHAGE"}},
        BarCase{"None", EClass::NONE, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, WithoutItsTemplateTheBarTaskStillCompletes) {
    BuildHud();
    // No template has this name, so no button can be made. The task must still end, or code that
    // waits for it would wait for good.
    hud->m_skillButtonTemplate = "HUD/NoSuchTemplate";
    FightCharacter* fighter = CombatScene::CreateFighter(CombatScene::K_PLAYER_NAME, 0);
    FightCharacter* opponent = CombatScene::CreateFighter(CombatScene::K_ENEMY_NAME, 1);
    Step();
    Platform::Task<void> task = hud->CreateSkillButtons(*fighter, *opponent);
    for (int frame = 0; frame < 10 && !task.IsDone(); ++frame) Step();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(0u, hud->m_skillButtonParent->GetTransform().ChildCount());
}

TEST_F(HudTest, TheFirstTutorialFightSendsNoReport) {
    GameState::SetIsTutorialDone(false);
    // With the tutorial not done and -1 for no completed block, this is the first fight of all.
    // Ending it records block 0 although no report is sent.
    GameState::SetLastCompletedTutorialBlock(-1);
    BuildHud();
    socket->emits.clear();
    hud->EndCombat(true, false);
    EXPECT_TRUE(Sent("c_send_combat_report").empty());
    EXPECT_EQ(0, GameState::GetLastCompletedTutorialBlock());
}

}  // namespace
}  // namespace Korvane::Testing
