// The arena screen: the fight button's checks, the opponent's item icons,
// the fight's launch after the VS pose and the waits that end.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "combat/FightCharacter.h"
#include "foundation/data/InventoryItem.h"
#include "foundation/data/ItemDef.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/util/Constants.h"
#include "menu/CharacterInfoUI.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "progression/campaign/RewardIcon.h"
#include "progression/data/RewardIconData.h"
#include "tests/arena/ArenaFixture.h"

namespace ArenaTest {
namespace {

using Localization::LocalizationManager;

// Adds to the arena fixture what the fight button's tests need: a wallet, a loaded opponent and a
// look at the fight requests sent.
class ArenaScreenTest : public ArenaFixture {
protected:
    // The item types are static, and one test writes its own entries, so they are reset here
    // before they can reach another test.
    void TearDown() override {
        ItemTypesDatabase::ResetForTesting();
        ArenaFixture::TearDown();
    }
    // The player's mana maximum and fill time are cleared first, so the two amounts given are the
    // only wallet values that a case varies.
    void SetWallet(int gems, int mana) {
        CharacterData& player = CharacterManager::Player;
        player.MaxMana = 0;
        player.TimeWhenManaIsFull = 0;
        player.SetGems(gems);
        player.SetMana(mana);
    }
    // An opponent listed, chosen and loaded; the fight costs cost.
    void ChooseOpponent(int cost = 3) {
        OpenWithList(List({"foe"}, {{"fight_mana_cost", cost}}));
        Attack().SelectRow("foe", true);
        Deliver(Json::array({Sub("s_load_enemy_character_command",
                                 {{"data", {{"character", {{"_id", "foe"}, {"level", 9}}}}}})}));
        // Some frames for the opponent to be put on the stage; the tests rely on the loading being
        // over when this returns.
        for (int i = 0; i < 10; ++i) Step();
        TakeCommands();
    }
    // Takes all waiting commands and keeps only the fight requests. The others are lost, and a
    // second call returns only what was sent since the first.
    std::vector<Json> FightRequests() {
        std::vector<Json> out;
        for (const Json& c : TakeCommands())
            if (c.value("command", std::string()) == "c_try_to_fight_arena")
                out.push_back(c);
        return out;
    }
    // Asks whether the button takes presses, not whether it is visible.
    bool FightPressable() { return Screen().fightButtonCanvasGroup->GetInteractable(); }
};

TEST_F(ArenaScreenTest, AChosenOpponentIsLoadedOntoTheStageWithTheFightButton) {
    ChooseOpponent();
    EXPECT_EQ("foe", CharacterManager::Enemy.CharacterId);
    EXPECT_FALSE(Screen().IsLoadingEnemy());
    EXPECT_TRUE(Screen().enemy->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Screen().fightButtonCanvasGroup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Screen().selectEnemyText->ActiveSelf());
    // The row's button is locked while an opponent loads, so being pressable again shows that the
    // loading has ended.
    EXPECT_TRUE(Attack().Rows().at(0)->button->GetInteractable());
}

TEST_F(ArenaScreenTest, AnOpponentArrivingWhileTheScreenIsHiddenIsIgnored) {
    OpenWithList(List({"foe"}));
    Attack().SelectRow("foe", true);
    // Hidden while the opponent is still on its way, so the reply meets a screen that no longer
    // waits for it.
    Screen().GetGameObject().SetActive(false);
    Deliver(Json::array(
        {Sub("s_load_enemy_character_command", {{"data", {{"character", {{"_id", "foe"}}}}}})}));
    Step();
    EXPECT_NE("foe", CharacterManager::Enemy.CharacterId);
}

// The wallet and protection before a press, and which of the three outcomes follows: a message
// with a way to the shop, a question, or the request at once.
struct CheckCase {
    const char* name;
    int gems;
    int mana;
    bool protection;
    const char* message;  // null: no message box
    int shopTab;          // after OK; -1: none
    bool asks;            // c_try_to_fight_arena sent at once
};

class FightCheckTest : public ArenaScreenTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FightCheckTest, GemsThenManaThenOwnProtectionAreCheckedInThatOrder) {
    const CheckCase& c = GetParam();
    ChooseOpponent(3);
    SetWallet(c.gems, c.mana);
    // The protection is read from the player panel's timer, so a small panel is built for it,
    // inactive until the timer is in place.
    auto panelObject = Platform::GameObject::Create("Panel");
    panelObject->SetActive(false);
    auto panel = panelObject->AddComponent<CharacterInfoUI>();
    auto timerObject = Platform::GameObject::Create("ProtectionTimer", panelObject);
    panel->protectionTimer = timerObject->AddComponent<Countdown>();
    timerObject->SetActive(c.protection);
    panelObject->SetActive(true);
    // An hour is long enough for the protection to be still running when the button is pressed.
    if (c.protection)
        panel->protectionTimer->SetEndDateTime(Platform::Time::WallClock() + std::chrono::hours(1));
    Step();
    Screen().OnFightButtonPressed();
    Step();
    const std::vector<Json> asked = FightRequests();
    EXPECT_EQ(c.asks ? 1u : 0u, asked.size());
    if (c.asks) {
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ("foe", asked[0]["data"].value("enemy_character_id", std::string()));
        EXPECT_TRUE(Screen().IsAwaitingFight());
    }
    if (c.message) {
        EXPECT_EQ(LocalizationManager::GetLocalizedValue(c.message), BoxText());
        // The button stays locked while the message is open. OK unlocks it and opens the shop
        // exactly once, on the tab that sells what is lacking.
        EXPECT_FALSE(FightPressable());
        PressBox();
        EXPECT_EQ(std::vector<int>{c.shopTab}, shop->tabs);
        EXPECT_TRUE(FightPressable());
        return;
    }
    EXPECT_EQ(nullptr, Box());
    if (c.protection) {
        ASSERT_NE(nullptr, Question());
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("#lose_own_protection"),
                  Question()->questionText->GetText());
        // No sends nothing and gives the button back. The second press must ask again, and only
        // Yes sends the request.
        Question()->OnNoPressed();
        Step();
        EXPECT_TRUE(FightRequests().empty());
        EXPECT_TRUE(FightPressable());
        Screen().OnFightButtonPressed();
        Step();
        Question()->OnYesPressed();
        Step();
        EXPECT_EQ(1u, FightRequests().size());
    }
}

// The first case fails on both gems and mana, and the gems message must win. With a cost of 3, 2
// mana are too few and 3 are enough; 0 gems are allowed, as only a negative amount stops the
// fight. With protection running nothing is sent at once, because the question comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FightCheckTest,
    ::testing::Values(CheckCase{"NegativeGemsEvenWithTooLittleMana", -1, 0, false, "#negative_gems",
                                0, false},
                      CheckCase{"NegativeGems", -1, 10, false, "#negative_gems", 0, false},
                      CheckCase{"TooLittleMana", 0, 2, false, "#not_enough_mana", 3, false},
                      CheckCase{"NoGemsAndManaEqualToTheCost", 0, 3, false, nullptr, -1, true},
                      CheckCase{"OwnProtectionRunning", 5, 5, true, nullptr, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaScreenTest, EquippedItemsShowByTypeWithoutSharedOnes) {
    // The entries through which the three items below find their icon type; the sword's entry
    // makes it a two-handed weapon.
    ItemTypesDatabase::itemTypes[9] = {9, EPickableObjectType::LONG_WEAPON_2H_SWORD,
                                       EItemType::PICKABLE, EWearableObjectType::HEAD};
    ItemTypesDatabase::itemTypes[0] = {0, EPickableObjectType::SHIELD, EItemType::WEARABLE,
                                       EWearableObjectType::HEAD};
    ItemTypesDatabase::itemTypes[1] = {1, EPickableObjectType::SHIELD, EItemType::WEARABLE,
                                       EWearableObjectType::CHEST};
    auto item = [](ERawItemType type, bool shared) {
        auto def = std::make_shared<ItemDef>();
        def->excelId = 100 + static_cast<int>(type);
        def->rawItemType = type;
        def->rarity = static_cast<EItemRarityType>(2);
        auto owned = std::make_shared<InventoryItem>();
        owned->ItemDefinition = def;
        owned->IsSharedItem = shared;
        return owned;
    };
    FightCharacter& enemy = *Screen().enemy;
    // Clears what the opponent came with, so that only the three items below can give icons.
    enemy.EquippedItems.clear();
    enemy.EquippedItems["rightHand"] = item(ERawItemType::HEAVY_SWORD, false);
    enemy.EquippedItems["helm"] = item(ERawItemType::HELMET, false);
    // A shared item must give no icon, so three items lead to two icons.
    enemy.EquippedItems["chest"] = item(ERawItemType::CHEST, true);
    Screen().ShowEnemyEquippedItemsRarities();
    // Icons that are not needed stay in the list but hidden, so only the active ones are
    // collected, in their order on the screen.
    std::vector<int> shown;
    for (const auto& icon : Screen()._rewardIcons)
        if (icon->GetGameObject().ActiveSelf())
            shown.push_back(icon->ShownType());
    // In the map's order: "helm" before "rightHand".
    EXPECT_EQ((std::vector<int>{static_cast<int>(RewardIconData::EType::HELMET),
                                static_cast<int>(RewardIconData::EType::TWO_HANDED_WEAPON)}),
              shown);
    EXPECT_EQ(static_cast<int>(RewardIconData::EClass::NONE),
              Screen()._rewardIcons[0]->ShownClass());
    // Each item is built with rarity 2, and the icon must carry that on.
    EXPECT_EQ(2, Screen()._rewardIcons[0]->ShownRarity());
}

TEST_F(ArenaScreenTest, TheFightStartsAfterTheFadeWhenTheVSPoseIsNotReachedInTime) {
    ChooseOpponent(0);
    // A cost of 0 with an empty wallet passes each check, so the press sends the request at once
    // without a question.
    SetWallet(0, 0);
    Screen().OnFightButtonPressed();
    // The fight data taken (its parsing is the protocol's).
    CoreManager::OnGetCombatDataDoneEvent.Invoke();
    EXPECT_TRUE(Screen().isPreparingFight);
    EXPECT_FALSE(FightPressable());
    // Just past the fade: the VS picture is in and the fight button is out, but the scene must not
    // have been launched yet.
    Advance(ArenaModeScreen::K_FADE_SECONDS + 0.1);
    EXPECT_GT(Screen().VSCanvasGroup->GetAlpha(), 0.9f);
    EXPECT_LT(Screen().fightButtonCanvasGroup->GetAlpha(), 0.1f);
    EXPECT_TRUE(Screen().LaunchedScene().empty());
    // The time since the fight data is now the fade plus the timeout less 0.4 seconds. The next
    // second brings it to 0.6 past that sum, so the launch has to fall in between: the wait for
    // the pose comes after the fade and not beside it.
    Advance(ArenaModeScreen::K_VS_TIMEOUT_SECONDS - 0.5);
    EXPECT_TRUE(Screen().LaunchedScene().empty());
    Advance(1.0);
    const std::string scene = Screen().LaunchedScene();
    // The arena is one of three, so the test accepts each of them.
    EXPECT_TRUE(scene == "arena01" || scene == "arena02" || scene == "arena03") << scene;
    EXPECT_EQ(ECombatMode::ARENA, GameState::GetLastCombatMode());
    EXPECT_FALSE(GameState::GetIsAutoCombatSequence());
}

TEST_F(ArenaScreenTest, FightDataNobodyAskedForIsDropped) {
    ChooseOpponent(0);
    // The fight data taken (its parsing is the protocol's).
    CoreManager::OnGetCombatDataDoneEvent.Invoke();
    // The button was not pressed, so no request is open and the data must not start a fight.
    EXPECT_FALSE(Screen().isPreparingFight);
}

TEST_F(ArenaScreenTest, AFightRequestWithoutAnswerEndsWithANoticeAndALateAnswerIsDropped) {
    ChooseOpponent(0);
    SetWallet(0, 0);
    Screen().OnFightButtonPressed();
    ASSERT_TRUE(Screen().IsAwaitingFight());
    // One second before the limit the request is still open and no notice is shown. The next 1.5
    // seconds go half a second past the limit.
    Advance(ArenaModeScreen::K_REPLY_TIMEOUT_SECONDS - 1.0);
    EXPECT_TRUE(Screen().IsAwaitingFight());
    EXPECT_EQ(nullptr, Box());
    Advance(1.5);
    EXPECT_FALSE(Screen().IsAwaitingFight());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#ERR_GENERIC"), BoxText());
    EXPECT_TRUE(FightPressable());
    // The fight data taken (its parsing is the protocol's).
    CoreManager::OnGetCombatDataDoneEvent.Invoke();
    // The wait was given up, so data that comes now must not start a fight under a button that can
    // be pressed again.
    EXPECT_FALSE(Screen().isPreparingFight);
}

TEST_F(ArenaScreenTest, AnOpponentThatDoesNotComeGivesTheListBackAndALateOneIsDropped) {
    OpenWithList(List({"foe", "other"}));
    Attack().SelectRow("foe", true);
    // Locked while the opponent loads, so that a second choice cannot cross the first.
    EXPECT_FALSE(Attack().Rows().at(0)->button->GetInteractable());
    Advance(ArenaModeScreen::K_REPLY_TIMEOUT_SECONDS + 0.5);
    EXPECT_FALSE(Screen().IsLoadingEnemy());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#ERR_GENERIC"), BoxText());
    EXPECT_TRUE(Attack().Rows().at(0)->button->GetInteractable());
    // The choice is undone as a whole: no row is selected and the hint to choose an opponent is
    // back.
    EXPECT_TRUE(Attack().selectedRowId.empty());
    EXPECT_TRUE(Screen().selectEnemyText->ActiveSelf());
    // The same reply that would have been taken in time; now it must leave the enemy's data alone.
    Deliver(Json::array(
        {Sub("s_load_enemy_character_command", {{"data", {{"character", {{"_id", "foe"}}}}}})}));
    Step();
    EXPECT_NE("foe", CharacterManager::Enemy.CharacterId);
}

// A fight request the server refuses gives the button back at once, under the
// server's error alone: no notice of a missing answer follows.
TEST_F(ArenaScreenTest, ARefusedFightRequestGivesTheButtonBackAtOnce) {
    ChooseOpponent(0);
    SetWallet(0, 0);
    Screen().OnFightButtonPressed();
    ASSERT_TRUE(Screen().IsAwaitingFight());
    // The error comes as a socket event of its own and not inside the sub-command list that
    // Deliver sends.
    socket->Deliver("s_send_error",
                    Json::array({Json{{"message", "ERR_NOT_ENOUGH_ENERGY"}, {"error_code", 1}}}));
    Step();
    EXPECT_FALSE(Screen().IsAwaitingFight());
    EXPECT_TRUE(FightPressable());
    // The server's error is closed first, so that a box found after the time limit could only be a
    // second notice.
    PressBox();
    Advance(ArenaModeScreen::K_REPLY_TIMEOUT_SECONDS + 1.0);
    EXPECT_EQ(nullptr, Box());
}

TEST_F(ArenaScreenTest, NotAvailableAfterTheFightRequestGivesTheButtonBack) {
    ChooseOpponent(0);
    SetWallet(0, 0);
    Screen().OnFightButtonPressed();
    // This answer carries no data; its name alone ends the wait and brings the message.
    Deliver(Json::array({Sub("s_arena_fight_not_available")}));
    Step();
    EXPECT_FALSE(Screen().IsAwaitingFight());
    EXPECT_TRUE(FightPressable());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#enemy_not_available"), BoxText());
    // The wait is over: no notice follows later.
    PressBox();
    Advance(ArenaModeScreen::K_REPLY_TIMEOUT_SECONDS + 1.0);
    EXPECT_EQ(nullptr, Box());
}

TEST_F(ArenaScreenTest, OpeningExpandsTheWindowAndTheFlagChangesOnlyWhenTheMoveEnds) {
    // Starts from a closed window, so that opening the screen has a move to make.
    Screen().expanded = false;
    Screen().Show(0);
    EXPECT_FALSE(Screen().expanded);
    const float z = Screen().openCloseButtonIconRectTransform->GetLocalEulerAngles().z;
    // Brings the angle into the range 0 to 360 before comparing, since the same turn may be given
    // as -90 or 270: -90 + 360 is 270, and 270 + 360 taken modulo 360 is 270 too. The icon has
    // turned already while the flag still says closed.
    EXPECT_NEAR(270.0f, std::fmod(z + 360.0f, 360.0f), 1e-3f);
    // Long enough for the move to end; only then does the flag change, with the window at its
    // resting place.
    Advance(1.0);
    EXPECT_TRUE(Screen().expanded);
    EXPECT_EQ(glm::vec2(0.0f), Screen().window->GetAnchoredPosition());
}

}  // namespace
}  // namespace ArenaTest
