// Manual or auto control at the start of a fight, by the campaign node's
// completion, the stored mode and an auto-battle chain, and the fight speeds.

#include <gtest/gtest.h>

#include "foundation/data/ItemDefinitionsDatabase.h"
#include "platform/core/Files.h"
#include "platform/core/Loose.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/NodeData.h"
#include "tests/flow/FlowFixture.h"

namespace Korvane::Testing {
namespace {

// Puts the player's fighter under AI or user control at the start of a fight and checks what
// follows from it: the switch, the speed buttons, the time scale and the stored mode. A test first
// writes the mode, chain and speed to GameState and, for the campaign, loads a node, then calls
// StartFight, which acts on those values. GameState and the two databases are shared by the whole
// process, so each case sets all the values it depends on.
class AutoControlTest : public FlowTest {
protected:
    // The campaign fixture's first node, completed or not; or a node it lacks.
    static Json Fixture(const char* name) {
        const auto text = Platform::Files::ReadAll(std::string(KORVANE_SOURCE_DIR) +
                                                   "/tests/progression/fixtures/" + name);
        // A missing or unparsable fixture gives an empty object here, so the caller's assertions
        // have to catch it.
        const auto json = text ? Platform::Loose::Parse(*text) : std::nullopt;
        return json ? Json(*json) : Json::object();
    }
    // A failed ASSERT leaves only this function; the calling test carries on with its case.
    void PlayNode(const char* node) {
        // This runs once per case, so both databases are emptied first and nothing from the
        // previous case, such as a completed flag, carries over.
        ItemDefinitionsDatabase::ResetForTesting();
        ASSERT_TRUE(ItemDefinitionsDatabase::AddDefinitions(
            Fixture("item_definitions.json")["items_definition"]));
        CampaignDatabase::ResetInstance();
        ASSERT_TRUE(CampaignDatabase::GetInstance().SetData(Fixture("campaign_database.json")));
        const auto& nodes = CampaignDatabase::GetInstance().NodeDataDic();
        ASSERT_FALSE(nodes.empty());
        const std::string which = node;
        if (which == "unknown") {
            // Only the last played id is set, and no node is touched, so the start of the fight
            // meets an id it cannot find.
            GameState::SetLastNodePlayed(987654);
            return;
        }
        // The comparison decides the flag: "completed" gives true and "not completed" gives false,
        // on the same first node.
        nodes.begin()->second->SetCompleted(which == "completed");
        GameState::SetLastNodePlayed(nodes.begin()->first);
    }
    void TearDown() override {
        CampaignDatabase::ResetInstance();
        ItemDefinitionsDatabase::ResetForTesting();
        FlowTest::TearDown();
    }
};

// The first four fields are the inputs of a case, the last three what the fight must show.
struct ControlCase {
    const char* node;
    bool storedAuto;
    bool chain;
    float storedSpeed;
    bool switchShown;
    bool autoControl;
    float timeScale;
};

TEST_F(AutoControlTest, TheNodeTheStoredModeAndTheChainDecideTheControl) {
    // The switch shows only for a completed node. Control is auto with a chain, or with a
    // completed node and a stored auto mode. The stored speed counts only under auto control: 1.5
    // is applied, while 7 falls back to 1, as manual control does.
    const ControlCase cases[] = {
        {"completed", true, false, 1.5f, true, true, 1.5f},
        {"completed", false, false, 1.5f, true, false, 1},
        {"completed", false, true, 1.5f, true, true, 1.5f},
        {"completed", true, true, 7, true, true, 1},
        {"completed", true, false, 7, true, true, 1},
        {"not completed", true, false, 1.5f, false, false, 1},
        {"not completed", false, true, 1.5f, false, true, 1.5f},
        {"not completed", false, true, 7, false, true, 1},
        {"unknown", true, false, 1.5f, false, false, 1},
        {"unknown", false, true, 1.5f, false, true, 1.5f},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(std::string(c.node) + (c.storedAuto ? " auto" : " manual") +
                     (c.chain ? " chain " : " ") + std::to_string(c.storedSpeed));
        // The reference points into the array, so its address equals the array's start only for
        // the first case, which uses the scene the fixture has already prepared.
        if (&c != cases)
            Restart();
        GameState::SetLastCombatMode(ECombatMode::CAMPAIGN);
        PlayNode(c.node);
        GameState::SetIsCombatControlModeAuto(c.storedAuto);
        GameState::SetIsAutoCombatSequence(c.chain);
        GameState::SetCombatSpeed(c.storedSpeed);
        StartFight();
        EXPECT_EQ(c.switchShown, autoSwitch->ActiveSelf());
        EXPECT_EQ(c.autoControl, AIOf(player).IsEnabled());
        // The component's enabled state and the AI's own flag are separate and must agree.
        EXPECT_EQ(c.autoControl, AIOf(player).isAIEnabled);
        EXPECT_EQ(!c.autoControl, UserOf(player).IsEnabled());
        EXPECT_EQ(c.autoControl, speedButtons->ActiveSelf());
        EXPECT_EQ(c.timeScale, Platform::Time::TimeScale());
        // The chain keeps the stored mode as it was.
        EXPECT_EQ(c.chain ? c.storedAuto : c.autoControl, GameState::GetIsCombatControlModeAuto());
    }
}

TEST_F(AutoControlTest, OutsideTheCampaignTheSwitchIsHiddenAndControlStaysAsTheSceneSetIt) {
    GameState::SetLastCombatMode(ECombatMode::ARENA);
    // Auto is stored on purpose: the player still stays under user control, so the stored mode has
    // no effect here.
    GameState::SetIsCombatControlModeAuto(true);
    StartFight();
    EXPECT_FALSE(autoSwitch->ActiveSelf());
    EXPECT_FALSE(AIOf(player).IsEnabled());
    EXPECT_TRUE(UserOf(player).IsEnabled());
    EXPECT_TRUE(AIOf(enemy).IsEnabled());
}

TEST_F(AutoControlTest, SpeedsApplyAndStoreAndAnIndexOutsideTheListIsIgnored) {
    GameState::SetLastCombatMode(ECombatMode::ARENA);
    StartFight();
    combat->OnPressAutoCombatControl(1);
    // Index 2 selects speed 2, so 3 and -1 below test both sides of the list's range.
    combat->OnPressCombatSpeed(2);
    EXPECT_EQ(2.0f, Platform::Time::TimeScale());
    EXPECT_EQ(2.0f, GameState::GetCombatSpeed());
    combat->OnPressCombatSpeed(3);
    combat->OnPressCombatSpeed(-1);
    EXPECT_EQ(2.0f, Platform::Time::TimeScale());
    // A pause returns to the chosen speed.
    combat->TogglePauseCombat();
    EXPECT_EQ(0.0f, Platform::Time::TimeScale());
    combat->TogglePauseCombat();
    EXPECT_EQ(2.0f, Platform::Time::TimeScale());
    // Manual control always runs at 1.
    combat->OnPressAutoCombatControl(0);
    EXPECT_EQ(1.0f, Platform::Time::TimeScale());
    EXPECT_FALSE(GameState::GetIsCombatControlModeAuto());
}

}  // namespace
}  // namespace Korvane::Testing
