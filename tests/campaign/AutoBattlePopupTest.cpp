// The auto-battle pop-up of a completed node: opening it from the node
// details, its stored options, the checks of its fight button in their
// order and the start of the chain through the campaign map.

#include <gtest/gtest.h>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/CheckboxItem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/MainMenuUI.h"
#include "platform/ui/Text.h"
#include "progression/campaign/AutoBattlePopupUI.h"
#include "progression/campaign/DifficultyWarningUI.h"
#include "tests/campaign/CampaignFixture.h"

namespace CampaignTest {
namespace {

using Localization::LocalizationManager;

// Walks the menu the way a player would: from the map to a node's details, on to the auto-battle
// pop-up, and from there through whatever question or warning comes up. OpenAuto makes that walk
// and Player sets the values the fight button looks at. The results are read from the active
// windows and from GameState, which is global, so the tests set the options and flags they depend
// on first. Each press is followed by a Step before its effect is checked.
class AutoBattlePopupTest : public CampaignFixture {
protected:
    // Set before the campaign is built, so that block 1, which the tests open, is a completed
    // node.
    void BeforeCampaign() override { completed = 2; }

    AutoBattlePopupUI& Auto() { return *menu->m_autoBattlePopupUI; }
    DifficultyWarningUI& Warning() { return *menu->m_difficultyWarningUI; }
    // The node details of a completed node, then its auto-battle button.
    void OpenAuto(size_t block) {
        Campaign().m_mapCanvas->SetActive(true);
        Map().Initialize(*Card(0).Maps().at(0), true);
        Step();
        Map().m_nodeBlocks.at(block)->OnNodeButtonPressed();
        Step();
        Popup().OnAutoBattleButtonPressed();
        Step();
    }
    // Current and maximum energy are the same, so the energy argument is exactly what the cost is
    // compared with. A full inventory means 10 of 10 weapons with armour still at 3 of 10: one
    // full kind is enough to raise the question.
    static void Player(int gems, int energy, bool fullInventory, bool impossible) {
        CharacterData& player = CharacterManager::Player;
        player.SetGems(gems);
        player.MaxEnergy = energy;
        player.SetEnergy(energy);
        player.InventoryMaxCapacityArmor = 10;
        player.InventoryMaxCapacityWeapons = 10;
        player.InventoryArmorCount = 3;
        player.InventoryWeaponsCount = fullInventory ? 10 : 3;
        // An opponent far above the player's own strength is impossible.
        player.Attack = impossible ? 5 : 10;
        player.Defense = impossible ? 5 : 10;
    }
};

TEST_F(AutoBattlePopupTest, TheNodeDetailsOpenThePopUpWithTheCostAndTheStoredOptions) {
    // The two options start out opposite, so reading or storing them swapped would show.
    GameState::SetAutoCombatInventorySpaceOption(true);
    GameState::SetAutoCombatBattleLostOption(false);
    StartCampaign();
    OpenAuto(1);
    ASSERT_TRUE(Auto().GetGameObject().ActiveSelf());
    EXPECT_EQ(Auto().screenInfo.Get(), ScreenControllerUI::GetInstance()->Top());
    EXPECT_EQ("5", Auto().m_energyCostText->GetText());
    EXPECT_EQ(5, Auto().EnergyCost());
    EXPECT_TRUE(Auto().m_inventorySpaceCBOption->IsChecked());
    EXPECT_FALSE(Auto().m_battleLostCBOption->IsChecked());
    EXPECT_TRUE(Auto().m_battleLostCBOption->m_button->GetInteractable());
    // The labels are the scene's.
    EXPECT_EQ("#autobattle_stop_battle_lost", Auto().m_battleLostCBOption->m_text->GetText());

    // Flipped and closed with cancel: the options are kept for next time.
    Auto().m_inventorySpaceCBOption->m_button->onClick.Invoke();
    Auto().m_battleLostCBOption->m_button->onClick.Invoke();
    Auto().OnCancelButtonPressed();
    Step();
    EXPECT_FALSE(Auto().GetGameObject().ActiveSelf());
    EXPECT_TRUE(Popup().GetGameObject().ActiveSelf());
    // Cancel keeps the flipped boxes as well; only the chain itself is not started.
    EXPECT_FALSE(GameState::GetAutoCombatInventorySpaceOption());
    EXPECT_TRUE(GameState::GetAutoCombatBattleLostOption());
    EXPECT_FALSE(GameState::GetIsAutoCombatSequence());
}

// The checks of the fight button, in their order.
struct StartCase {
    // Becomes the name of the generated test, so it may hold only letters and digits and must be
    // unique.
    const char* name;
    int gems;
    bool fullInventory;
    int energy;
    bool impossible;
    bool tutorialDone;
    const char* message;  // the message box's text key, or null
    bool asks;            // the inventory question
    bool warns;           // the difficulty warning
    bool starts;
};

class AutoBattleStartTest : public AutoBattlePopupTest,
                            public ::testing::WithParamInterface<StartCase> {};

TEST_P(AutoBattleStartTest, TheFightButtonChecksGemsRoomDifficultyAndEnergyInOrder) {
    const StartCase& c = GetParam();
    StartCampaign();
    Player(c.gems, c.energy, c.fullInventory, c.impossible);
    GameState::SetIsTutorialDone(c.tutorialDone);
    // Set to values that a start has to change: the mode from NONE to CAMPAIGN and the count from
    // 7 to 0.
    GameState::SetLastCombatMode(ECombatMode::NONE);
    GameState::SetAutoCombatSequenceCount(7);
    OpenAuto(1);
    // Checked by hand, so that the stored option read at the end comes from this press.
    Auto().m_battleLostCBOption->SetChecked(true);
    Auto().OnFightButtonPressed();
    Step();

    YesNoBoxUI& question = *SceneReferences::Instance()->yesNoBox;
    EXPECT_EQ(c.asks, question.GetGameObject().ActiveSelf());
    // Answering yes carries on with the remaining checks, so a warning or message may still follow
    // in the same case.
    if (c.asks) {
        question.OnYesPressed();
        Step();
    }
    EXPECT_EQ(c.warns, Warning().GetGameObject().ActiveSelf());
    if (c.warns) {
        EXPECT_TRUE(Warning().IsAutoBattle());
        std::string expected = LocalizationManager::GetLocalizedValue("#difficulty_warning");
        // The text holds an '@' where the opponent's name belongs; only the first one is replaced,
        // and a text without it is compared as it is.
        if (const size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, LocalizationManager::GetLocalizedValue("#npc_1"));
        EXPECT_EQ(expected, Warning()._warningText->GetText());
        EXPECT_EQ("5", Warning()._energyCostText->GetText());
        // The warning has its own fight button, which must carry on with the auto-battle chain and
        // not with a single fight.
        Warning().OnFightButtonPressed();
        Step();
        EXPECT_FALSE(Warning().GetGameObject().ActiveSelf());
    }
    // The box pointer may still be null when no message was shown, so it is tested before use.
    const bool boxShown =
        MessageBox::messageBox && MessageBox::messageBox->GetGameObject().ActiveSelf();
    EXPECT_EQ(c.message != nullptr, boxShown);
    if (c.message && boxShown) {
        EXPECT_EQ(LocalizationManager::GetLocalizedValue(c.message),
                  MessageBox::messageBox->m_text->GetText());
    }
    // The pop-up closes in every case, also when the fight is refused.
    EXPECT_FALSE(Auto().GetGameObject().ActiveSelf());
    EXPECT_EQ(c.starts, GameState::GetLastCombatMode() == ECombatMode::CAMPAIGN);
    EXPECT_EQ(c.starts, GameState::GetIsAutoCombatSequence());
    EXPECT_EQ(c.starts, GameState::GetCanDoAutoCombatSequenceNextFight());
    if (c.starts) {
        // The node played is the index of the block that was opened.
        EXPECT_EQ(1, GameState::GetLastNodePlayed());
        EXPECT_EQ(0, GameState::GetAutoCombatSequenceCount());
        EXPECT_TRUE(GameState::GetAutoCombatBattleLostOption());
    }
}

// Rows combine obstacles to show which check comes first. With -1 gems, a full inventory, no
// energy and an impossible opponent, only the gems message appears. A full inventory against an
// impossible opponent asks its question and then starts without the warning. The last two rows
// bracket the cost of 5: an energy of 5 starts, 4 does not, and 0 gems are enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoBattleStartTest,
    ::testing::Values(StartCase{"NegativeGemsOnly", -1, true, 0, true, true, "#negative_gems",
                                false, false, false},
                      StartCase{"FullInventoryOnImpossibleAsksThenStartsWithoutWarning", 10, true,
                                50, true, true, nullptr, true, false, true},
                      StartCase{"ImpossibleAfterTheTutorialWarnsFirst", 10, false, 50, true, true,
                                nullptr, false, true, true},
                      StartCase{"ImpossibleDuringTheTutorialStarts", 10, false, 50, true, false,
                                nullptr, false, false, true},
                      StartCase{"EnergyEqualToTheCostStarts", 0, false, 5, false, true, nullptr,
                                false, false, true},
                      StartCase{"TooLittleEnergy", 0, false, 4, false, true, "#not_enough_energy",
                                false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoBattlePopupTest, AManualFightStartsNoChain) {
    StartCampaign();
    Player(10, 50, false, false);
    // Both flags are raised first, so finding them down afterwards shows that the manual fight
    // cleared them.
    GameState::SetIsAutoCombatSequence(true);
    GameState::SetCanDoAutoCombatSequenceNextFight(true);
    Campaign().m_mapCanvas->SetActive(true);
    Map().Initialize(*Card(0).Maps().at(0), true);
    Step();
    Map().m_nodeBlocks.at(1)->OnNodeButtonPressed();
    Step();
    Popup().OnFightButtonPressed();
    Step();
    EXPECT_EQ(ECombatMode::CAMPAIGN, GameState::GetLastCombatMode());
    EXPECT_FALSE(GameState::GetIsAutoCombatSequence());
    EXPECT_FALSE(GameState::GetCanDoAutoCombatSequenceNextFight());
}

}  // namespace
}  // namespace CampaignTest
