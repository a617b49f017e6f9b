// The map screen, its node blocks and trails, the node pop-up's chances, the
// pre-fight checks of its fight button and the tutorial's mark on a node.

#include <cmath>

#include <gtest/gtest.h>

#include "fight/TutorialManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/campaign/CampaignScreens.h"
#include "progression/campaign/DifficultyWarningUI.h"
#include "progression/campaign/NodeMapTrail.h"
#include "progression/campaign/NodeRewardsProbability.h"
#include "tests/campaign/CampaignFixture.h"
#include "tests/support/TutorialOverlay.h"

namespace CampaignTest {
namespace {

using Localization::LocalizationManager;

// Uses the default shape with two nodes completed: on map 0 nodes 0 and 1 are done, 2 is available
// and 3 to 5 are locked.
class MapScreenTest : public CampaignFixture {
protected:
    void BeforeCampaign() override { completed = 2; }

    // The map card of a map, its map shown.
    void OpenMap(int chapter, int position) {
        // Both arguments are positions, not ids: chapter 1, position 0 is map 2. The cards must
        // already be built, as an index out of range throws.
        MapBlockUI& card =
            *Card(static_cast<size_t>(chapter)).Maps().at(static_cast<size_t>(position));
        Campaign().m_mapCanvas->SetActive(true);
        Map().Initialize(card, true);
        // Gives the screen one frame with the new map before a test reads it.
        Step();
    }
    NodeBlockUI& Block(size_t i) { return *Map().m_nodeBlocks.at(i); }
    NodeMapTrail& Trail(size_t i) { return *Map().m_nodeMapTrails.at(i); }
};

// Map 1 is used because its node ids, 6 to 11, differ from their orders; on map 0 a mix-up of the
// two would go unseen.
TEST_F(MapScreenTest, BlocksShowTheNodesByOrderAtTheirPlaceOnThePicture) {
    StartCampaign();
    OpenMap(0, 1);
    for (size_t i = 0; i < CampaignScreens::K_NODE_BLOCKS; ++i) {
        const auto node = Block(i).NodeData();
        ASSERT_TRUE(node);
        EXPECT_EQ(static_cast<int>(i), node->Order());
        EXPECT_EQ(1, node->MapExcelId());
        const glm::vec3 at = Block(i).GetGameObject().GetTransform().GetLocalPosition();
        // Picture fractions are scaled by the picture's size, with y negated because the fraction
        // grows downwards: order 0 at (0.1, 0.3) lands at about (370.6, -1128.3).
        EXPECT_FLOAT_EQ(node->GUIPosition().x * 3706.0f, at.x);
        EXPECT_FLOAT_EQ(-node->GUIPosition().y * 3761.0f, at.y);
        EXPECT_TRUE(Block(i).GetGameObject().CompareTag("NodeBlockUI"));
    }
}

// Completed nodes stay pressable, so they can be fought again: the button follows availability (0
// to 2) and the mark follows completion (0 and 1).
TEST_F(MapScreenTest, OnlyAvailableNodesCanBePressedAndCompletedOnesAreMarked) {
    StartCampaign();
    OpenMap(0, 0);
    for (size_t i = 0; i < CampaignScreens::K_NODE_BLOCKS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i <= 2, Block(i).m_button->GetInteractable());
        EXPECT_EQ(i < 2, Block(i).m_completedImageGO->ActiveSelf());
        // Available nodes keep their own colours; the others are greyed.
        EXPECT_EQ(i <= 2, Block(i).m_enemyImage->GetColor() == Platform::Colors::White);
    }
    // The map's last node shows the final mark only while available.
    EXPECT_TRUE(Block(5).m_mapMark->ActiveSelf());
    // Node 5 ends the map but lies beyond node 2, the last available one, so it keeps the plain
    // mark.
    EXPECT_FALSE(Block(5).m_finalMapMark->ActiveSelf());
}

// Six nodes in a row have five relations, one trail for each. Trail i can be compared with blocks
// i and i + 1 because the relations were added in node order.
TEST_F(MapScreenTest, TrailsJoinEachNodeToTheNextFromTheirStart) {
    StartCampaign();
    OpenMap(0, 0);
    ASSERT_EQ(5, Map().TrailsShown());
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        NodeMapTrail& trail = Trail(i);
        ASSERT_TRUE(trail.GetGameObject().ActiveSelf());
        const auto& from = Block(i).GetGameObject().GetTransform();
        const auto& to = Block(i + 1).GetGameObject().GetTransform();
        const glm::vec3 start = trail.GetGameObject().GetTransform().GetLocalPosition();
        EXPECT_FLOAT_EQ(from.GetLocalPosition().x, start.x);
        EXPECT_FLOAT_EQ(from.GetLocalPosition().y, start.y);
        // Length is compared in local units, the same ones as the trail's size. From block 0 to
        // block 1 the offset is about (555.9, -376.1), which makes a trail some 671.2 long.
        const glm::vec2 d = glm::vec2(to.GetLocalPosition()) - glm::vec2(from.GetLocalPosition());
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), trail.rt->GetSizeDelta().x, 1e-3);
        EXPECT_FLOAT_EQ(12.0f, trail.rt->GetSizeDelta().y);
        // The angle is taken from world positions, in degrees; the factor turns radians into
        // degrees.
        const glm::vec3 w = to.GetPosition() - from.GetPosition();
        const float angle = std::atan2(w.y, w.x) * 57.29578f;
        float shown = trail.GetGameObject().GetTransform().GetLocalEulerAngles().z;
        // Euler angles can come back as 0 to 360 while atan2 gives -180 to 180, so a trail sloping
        // down at -34 degrees may read as 326 and is brought back before comparing.
        if (shown > 180.0f)
            shown -= 360.0f;
        EXPECT_NEAR(angle, shown, 1e-2);
        // Pivoting on its left end lets the trail start on its node and both stretch and turn
        // towards the next; a centred pivot would lay half of it behind the node.
        EXPECT_EQ(0.0f, trail.rt->GetPivot().x);
        // Nodes 0, 1 and 2 are available: the trails 0-1 and 1-2 are active.
        EXPECT_EQ(i < 2, trail.IsActiveColor());
    }
    // Trails are kept in a pool larger than this map needs, and the spare ones must stay hidden.
    for (size_t i = 5; i < Map().m_nodeMapTrails.size(); ++i)
        EXPECT_FALSE(Trail(i).GetGameObject().ActiveSelf());
}

// The mean of the blocks' world positions has to fall on the origin of the content's parent. World
// space is needed because it is the content that moves, while the blocks keep their local places
// inside it.
TEST_F(MapScreenTest, TheContentIsCentredOnTheBlocks) {
    StartCampaign();
    OpenMap(0, 0);
    glm::vec3 sum{0.0f};
    for (const auto& block : Map().m_nodeBlocks)
        sum += block->GetGameObject().GetTransform().GetPosition();
    const glm::vec3 mean = sum / static_cast<float>(Map().m_nodeBlocks.size());
    const auto* view = Map().m_content->GetGameObject().GetTransform().GetParent();
    ASSERT_NE(nullptr, view);
    const glm::vec3 origin = view->GetPosition();
    EXPECT_NEAR(origin.x, mean.x, 0.5);
    EXPECT_NEAR(origin.y, mean.y, 0.5);
}

TEST_F(MapScreenTest, ChancesSkipZerosAndFillSlotsInRarityOrder) {
    StartCampaign();
    Json catalogue = Catalogue(shape);
    // Chance rows are matched to nodes by index, so replacing row 0 changes node 0 alone. Zeros
    // sit before and between the other values to show that they leave no gap in the slots.
    catalogue["campaign_database"]["node_rewards_probability_data"][0] =
        Json{{"common", 0}, {"uncommon", 0.5}, {"rare", 0}, {"epic", 0.25}};
    ASSERT_TRUE(CampaignDatabase::GetInstance().SetData(catalogue));
    // The progression is loaded again after the new catalogue, in the same order as in the
    // fixture.
    ASSERT_TRUE(CampaignDatabase::GetInstance().SetupCampaignProgression(Progress(shape, 2)));
    Campaign().m_mapCanvas->SetActive(true);
    // The map is looked up afresh instead of going through its card, because the cards were built
    // before the catalogue was replaced.
    Map().Initialize(CampaignDatabase::GetInstance().FindMap(0), true);
    Block(0).OnNodeButtonPressed();
    Step();
    NodeRewardsProbability& chances = *Popup()._nodeRewardsProbability;
    // A slot is the parent of its icon, and it is the parent that is switched on and off; the
    // icon's own state would not tell.
    const auto slot = [&](size_t i) {
        return chances._nodeRewardsIcon[i]
            ->GetGameObject()
            .GetTransform()
            .GetParent()
            ->GetGameObject()
            .ActiveSelf();
    };
    ASSERT_TRUE(slot(0));
    ASSERT_TRUE(slot(1));
    EXPECT_FALSE(slot(2));
    EXPECT_FALSE(slot(3));
    EXPECT_EQ("50.00%", chances._nodeRewardsProbability[0]->GetText());
    EXPECT_EQ("25.00%", chances._nodeRewardsProbability[1]->GetText());
    // Colour follows rarity and not the slot: slot 0 holds uncommon, rarity 1, and slot 1 holds
    // epic, rarity 3.
    EXPECT_EQ(chances._rarityColors[1], chances._nodeRewardsIcon[0]->GetColor());
    EXPECT_EQ(chances._rarityColors[3], chances._nodeRewardsIcon[1]->GetColor());
    // Closed, every slot hides; the next opening starts from hidden slots.
    Popup().OnCloseButtonPressed();
    Step();
    EXPECT_FALSE(slot(0));
    EXPECT_EQ("12.50%", NodeRewardsProbability::FormatChance(0.125f));
}

// Node 2 is available but not completed, so it can be fought by hand only; node 1 is completed and
// offers auto battle. The expected 10 and 5 are the attack and energy cost that Node writes for
// every node.
TEST_F(MapScreenTest, ThePopUpShowsTheOpponentAndAutoBattleOnlyForACompletedNode) {
    StartCampaign();
    OpenMap(0, 0);
    Block(2).OnNodeButtonPressed();
    Step();
    ASSERT_TRUE(Popup().GetGameObject().ActiveSelf());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#npc_2"), Popup().m_enemyNameText->GetText());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#enemy_type_0"),
              Popup().m_typeText->GetText());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#character_class_0"),
              Popup().m_classText->GetText());
    EXPECT_EQ("10", Popup().m_attackText->GetText());
    EXPECT_EQ("5", Popup().m_energyCostText->GetText());
    EXPECT_FALSE(Popup().m_autoFightButton->GetInteractable());
    EXPECT_TRUE(Popup().inactiveFill->ActiveSelf());
    // The same pop-up serves both nodes, so the second opening also shows that the disabled look
    // of the first does not linger.
    Popup().OnCloseButtonPressed();
    Step();
    Block(1).OnNodeButtonPressed();
    Step();
    EXPECT_TRUE(Popup().m_autoFightButton->GetInteractable());
    EXPECT_TRUE(Popup().activeFill->ActiveSelf());
    EXPECT_FALSE(Popup().inactiveFill->ActiveSelf());
}

// The pre-fight checks, in their order.
struct PreFightCase {
    const char* name;
    // Only a negative amount blocks the fight; the energy cases run with 0 gems and get past this
    // check.
    int gems;
    bool fullInventory;
    // Used for both the maximum and the current energy; a node costs 5.
    int energy;
    bool impossible;
    // Before the tutorial is done, the difficulty warning is skipped.
    bool tutorialDone;
    const char* message;  // the message box's text key, or null
    bool asks;            // the inventory question
    bool warns;           // the difficulty warning
    bool launches;
};

// Every case runs the same script, answering whichever boxes it expects, so a case is just a
// starting state and the boxes that should follow.
class PreFightTest : public MapScreenTest, public ::testing::WithParamInterface<PreFightCase> {};

TEST_P(PreFightTest, TheFightButtonChecksGemsRoomDifficultyAndEnergyInOrder) {
    const PreFightCase& c = GetParam();
    StartCampaign();
    CharacterData& player = CharacterManager::Player;
    player.SetGems(c.gems);
    // The maximum is set first, so that the current energy never stands above it.
    player.MaxEnergy = c.energy;
    player.SetEnergy(c.energy);
    player.InventoryMaxCapacityArmor = 10;
    player.InventoryMaxCapacityWeapons = 10;
    // Only the armour list is ever filled, 10 of 10, while weapons stay at 3 of 10: one full list
    // is enough to raise the question.
    player.InventoryArmorCount = c.fullInventory ? 10 : 3;
    player.InventoryWeaponsCount = 3;
    // An opponent far above the player's own strength is impossible.
    player.Attack = c.impossible ? 5 : 10;
    player.Defense = c.impossible ? 5 : 10;
    GameState::SetIsTutorialDone(c.tutorialDone);
    // Cleared so that finding CAMPAIGN at the end can only come from a launch in this test.
    GameState::SetLastCombatMode(ECombatMode::NONE);

    OpenMap(0, 0);
    Block(2).OnNodeButtonPressed();
    Step();
    Popup().OnFightButtonPressed();
    Step();
    YesNoBoxUI& question = *SceneReferences::Instance()->yesNoBox;
    // Checked in both directions: a case that expects no question also fails if one appears.
    EXPECT_EQ(c.asks, question.GetGameObject().ActiveSelf());
    if (c.asks) {
        EXPECT_EQ(
            LocalizationManager::GetLocalizedValue("#not_enough_equip_inventory_space_question"),
            question.questionText->GetText());
        // Yes goes on with the fight despite the full inventory; the boxes checked below show what
        // that answer leads to.
        question.OnYesPressed();
        Step();
    }
    auto* warning = Popup().m_difficultyWarning.Get();
    EXPECT_EQ(c.warns, warning->GetGameObject().ActiveSelf());
    if (c.warns) {
        warning->OnFightButtonPressed();
        Step();
    }
    // The pointer is tested first, since there may be no message box when no message was shown.
    const bool boxShown =
        MessageBox::messageBox && MessageBox::messageBox->GetGameObject().ActiveSelf();
    EXPECT_EQ(c.message != nullptr, boxShown);
    if (c.message && boxShown) {
        EXPECT_EQ(LocalizationManager::GetLocalizedValue(c.message),
                  MessageBox::messageBox->m_text->GetText());
    }
    // The mode is the sign of a launch, and the node recorded with it must be 2, the one whose
    // block was pressed.
    EXPECT_EQ(c.launches, GameState::GetLastCombatMode() == ECombatMode::CAMPAIGN);
    if (c.launches) {
        EXPECT_EQ(2, GameState::GetLastNodePlayed());
    }
}

// Where several obstacles coincide, the case fixes their order: negative gems win over a full
// inventory and no energy. Answering Yes about the inventory also skips the difficulty warning.
// Energy is tested on both sides of the cost: 5 launches, 4 gives the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreFightTest,
    ::testing::Values(PreFightCase{"NegativeGemsOnly", -1, true, 0, false, true, "#negative_gems",
                                   false, false, false},
                      PreFightCase{"FullInventoryOnImpossibleAsksThenLaunchesWithoutWarning", 10,
                                   true, 50, true, true, nullptr, true, false, true},
                      PreFightCase{"ImpossibleAfterTheTutorialWarnsFirst", 10, false, 50, true,
                                   true, nullptr, false, true, true},
                      PreFightCase{"ImpossibleBeforeTheTutorialLaunches", 10, false, 50, true,
                                   false, nullptr, false, false, true},
                      PreFightCase{"EnergyEqualToTheCostLaunches", 0, false, 5, false, true,
                                   nullptr, false, false, true},
                      PreFightCase{"TooLittleEnergy", 0, false, 4, false, true,
                                   "#not_enough_energy", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace CampaignTest

namespace CampaignTest {
namespace {

// The button is disabled as soon as the request is made, so a second press cannot send another,
// and it must come back when the request fails, or the pop-up would be stuck. The request is made
// directly, without going through OnFightButtonPressed.
TEST_F(MapScreenTest, AFightTheServerNeverStartsGivesTheFightButtonBack) {
    StartCampaign();
    CharacterManager::Player.MaxEnergy = 50;
    CharacterManager::Player.SetEnergy(50);
    OpenMap(0, 0);
    Block(2).OnNodeButtonPressed();
    Step();
    Popup().FightButtonPressed();
    EXPECT_FALSE(Popup().m_fightButton->GetInteractable());
    // Without a connection the request ends at once and the pop-up stays.
    Step();
    EXPECT_TRUE(Popup().m_fightButton->GetInteractable());
    EXPECT_TRUE(Popup().GetGameObject().ActiveSelf());
}

TEST_F(MapScreenTest, TheTutorialMarksTheShownBlockOfTheNodeAndNothingForAnotherNode) {
    StartCampaign();
    // The overlay has to exist before the marking, which moves its arrow and opens its hole.
    const Testing::TutorialOverlay overlay = Testing::TutorialOverlay::Make();
    Step();
    TutorialManager& tutorial = *TutorialManager::GetInstance();
    // Map 1 holds nodes 6 to 11, by order: node 8 is the third block.
    OpenMap(0, 1);
    NodeBlockUI& block = Block(2);
    ASSERT_EQ(8, block.NodeData()->ExcelId());
    tutorial.MarkCampaignNodeBlock(8);
    // Arrow and hole have separate anchors on the block: the arrow goes to its own marker object,
    // the hole to the picture frame.
    const glm::vec3 arrowTarget = block.m_tutorialArrowNode->GetTransform().GetPosition();
    EXPECT_NEAR(arrowTarget.x, overlay.ArrowAt().x, 1e-3f);
    EXPECT_NEAR(arrowTarget.y, overlay.ArrowAt().y, 1e-3f);
    // Pointing down.
    EXPECT_NEAR(0.0f, overlay.ArrowUp().x, 1e-4f);
    EXPECT_NEAR(1.0f, overlay.ArrowUp().y, 1e-4f);
    ASSERT_TRUE(overlay.HoleOpen());
    const glm::vec3 frame = block.m_imageFrame->GetTransform().GetPosition();
    EXPECT_NEAR(frame.x, overlay.HoleAt().x, 1e-3f);
    EXPECT_NEAR(frame.y, overlay.HoleAt().y, 1e-3f);
    EXPECT_EQ(glm::vec2(220.0f, 220.0f), overlay.HoleSize());

    // A node of another map, and a node of a map no longer shown: nothing moves.
    struct Case {
        const char* name;
        int node;
        bool mapShown;
    };
    // The first case asks for a node of map 0 while map 1 is shown. The second asks for node 8,
    // which the blocks were last filled with, but with the canvas off, so matching data alone is
    // not enough.
    for (const Case c : {Case{"OtherMap", 2, true}, Case{"MapClosed", 8, false}}) {
        SCOPED_TRACE(c.name);
        Campaign().m_mapCanvas->SetActive(c.mapShown);
        // The hole is closed and the arrow parked far off screen before each call; otherwise the
        // marks left by the earlier success would look like a new one.
        overlay.blocker->blockScreens->SetActive(false);
        overlay.arrow->GetTransform().SetPosition({-5000.0f, -5000.0f, 0.0f});
        // Created after the reset and inside the loop, so the message found belongs to this case's
        // call.
        Platform::LogCapture log;
        tutorial.MarkCampaignNodeBlock(c.node);
        EXPECT_FALSE(overlay.HoleOpen());
        EXPECT_FLOAT_EQ(-5000.0f, overlay.ArrowAt().x);
        EXPECT_TRUE(log.Contains("no map block of node " + std::to_string(c.node)));
    }
}

// One map with one node more than there are blocks, the smallest shape that overflows the screen.
class CrowdedMapTest : public MapScreenTest {
protected:
    void BeforeCampaign() override {
        shape = {1, 1, CampaignScreens::K_NODE_BLOCKS + 1};
        completed = 0;
    }
};

TEST_F(CrowdedMapTest, NodesBeyondTheBlocksAreLeftOut) {
    StartCampaign();
    OpenMap(0, 0);
    // The map's data keeps every node; the limit applies only to what is shown. The nodes kept are
    // the lowest orders, so the one dropped is the last.
    ASSERT_EQ(CampaignScreens::K_NODE_BLOCKS + 1,
              static_cast<int>(Map().ShownMap()->NodeDataDic().size()));
    for (size_t i = 0; i < CampaignScreens::K_NODE_BLOCKS; ++i)
        EXPECT_EQ(static_cast<int>(i), Block(i).NodeData()->Order());
    // The edge to the node left out is not drawn.
    EXPECT_EQ(CampaignScreens::K_NODE_BLOCKS - 1, Map().TrailsShown());
}

}  // namespace
}  // namespace CampaignTest
