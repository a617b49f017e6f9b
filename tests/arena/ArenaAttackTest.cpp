// The opponents tab: the list's keys and defaults, the refresh rules, the
// choice of an opponent, the "not available" answer, the rows' texts and
// the loot chips.

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/util/RichText.h"
#include "foundation/util/Utils.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "progression/arena/ArenaProtector.h"
#include "progression/arena/LootIndicator.h"
#include "tests/arena/ArenaFixture.h"

namespace ArenaTest {
namespace {

using Localization::LocalizationManager;

// A null reference counts as not shown, so a missing part fails an expectation instead of crashing
// the test. ActiveSelf() reads the object's own flag, so a hidden parent does not change the
// answer.
bool Shown(const Platform::Ref<Platform::GameObject>& object) {
    return object && object->ActiveSelf();
}
bool Shown(const Platform::Ref<Platform::Button>& button) {
    return button && button->GetGameObject().ActiveSelf();
}

// The RefreshCurrency, RefreshOptions and RefreshPrice suites derive from this class too, so a
// change to its helpers reaches the parameterised cases as well.
class ArenaAttackTest : public ArenaFixture {
protected:
    // Rows are taken by position in the shown order, and at() throws on a bad index, so a list
    // that is too short ends the test instead of reading past the end.
    ArenaAttackRow& Row(size_t i) { return *Attack().Rows().at(i); }
    // Counts exact matches over a single TakeCommandNames() call. Taking removes what was sent so
    // far, so a test that needs counts of two names from the same moment has to take the names
    // once and compare them itself.
    size_t Sent(const std::string& name) {
        size_t n = 0;
        for (const auto& c : TakeCommandNames()) n += c == name;
        return n;
    }
};

// The request goes out from showing the tab and stepping once, before any list exists. Ids are
// checked at both ends to prove the order, and the mana cost of 1 is List()'s default, which has
// to reach the screen and not just the tab.
TEST_F(ArenaAttackTest, ShownTheTabAsksForTheListAndFillsOneRowPerOpponentInOrder) {
    Screen().Show(1);
    Step();
    EXPECT_EQ(1u, Sent("c_get_arena_attack_list"));
    DeliverList(List({"a", "b", "c"}));
    Step();
    ASSERT_EQ(3u, Attack().Rows().size());
    EXPECT_EQ("a", Row(0).CharacterId);
    EXPECT_EQ("c", Row(2).CharacterId);
    EXPECT_EQ("12", Row(1).levelText->GetText());
    EXPECT_EQ(Platform::Ref<Platform::Transform>(Row(0).GetTransform().GetParent()),
              Attack().transformToAddItems);
    EXPECT_EQ(1, Screen().fightManaCost);
    EXPECT_TRUE(Row(0).button->GetInteractable());
}

// Three entries arrive, a, b and a again under another name. Rows and currentItems must both end
// at two, so the pool is short by two and the repeat holds no row.
TEST_F(ArenaAttackTest, AListRepeatingAnIdKeepsItsFirstRowAndTheExtraGoesBackToThePool) {
    Json data = List({"a", "b"});
    Json repeat = Opponent("a");
    repeat["name"] = "Other#a";
    data["opponents"].push_back(repeat);
    OpenWithList(data);
    ASSERT_EQ(2u, Attack().Rows().size());
    EXPECT_EQ(2u, Attack().currentItems.size());
    EXPECT_EQ(ArenaAttack::K_POOL_ROWS - 2, static_cast<int>(Attack().FreeRows()));
    // The label carries colour formatting around the name, so the test searches for "Foe" instead
    // of comparing the whole text. Finding it shows that the later "Other#a" did not overwrite the
    // first entry.
    EXPECT_NE(std::string::npos,
              Attack().currentItems.at("a")->characterName->GetText().find("Foe"));
    // A new list gives every row back before taking rows again.
    DeliverList(List({"d"}));
    // One row is out after the list with d alone. Had a and b kept theirs, the pool would be short
    // by three.
    EXPECT_EQ(ArenaAttack::K_POOL_ROWS - 1, static_cast<int>(Attack().FreeRows()));
}

TEST_F(ArenaAttackTest, AnEmptyListLeavesTheFightCostAsItWas) {
    OpenWithList(List({"a"}, {{"fight_mana_cost", 4}}));
    // The message does carry a cost of 9, but it has no opponents, so the 4 from the list before
    // must survive.
    DeliverList(List({}, {{"fight_mana_cost", 9}}));
    EXPECT_EQ(4, Screen().fightManaCost);
}

struct CurrencyCase {
    const char* name;
    Json value;  // null: the key is left out
    Currency expected;
};

class RefreshCurrencyTest : public ArenaAttackTest,
                            public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(RefreshCurrencyTest, ThePriceIsInTheNamedCurrencyAndGemsWhenAbsentOrNoInteger) {
    // Two refreshes already made put a non-member past the free ones, so a price is on show and
    // its currency can be read.
    Json data = List({"a"}, {{"refresh_number", 2}});
    // A null in the table means that the key is never written. Sending it as a JSON null would be
    // a different case from leaving it out.
    if (!GetParam().value.is_null())
        data["refresh_cost_currency"] = GetParam().value;
    OpenWithList(data);
    EXPECT_EQ(GetParam().expected, Attack().currencyAmountRefreshNoMembers->GetCurrency());
    // The amount is List()'s default refresh_cost of 10 and must not depend on whether the
    // currency could be read.
    EXPECT_EQ(10, Attack().currencyAmountRefreshNoMembers->GetAmount());
}

// Text that holds an integer counts as one: "1" gives gold just as 1 does, while "gold" falls back
// to gems. The case names become part of the test names, so they must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RefreshCurrencyTest,
                         ::testing::Values(CurrencyCase{"Absent", nullptr, Currency::Gems},
                                           CurrencyCase{"NoInteger", "gold", Currency::Gems},
                                           CurrencyCase{"GoldAsNumber", 1, Currency::Gold},
                                           CurrencyCase{"GoldAsText", "1", Currency::Gold}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases fill this struct by position, so a new or moved field means changing each row of the
// table. The number is how many refreshes were already made: 0 stands for the first one still to
// come.
struct RefreshCase {
    const char* name;
    bool member;
    bool videoAds;
    int number;
    int max;
    bool refreshShown, refreshPressable, videoShown, freeShown, priceShown, maxShown;
};

class RefreshOptionsTest : public ArenaAttackTest,
                           public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshOptionsTest, TheRefreshButtonFollowsTheCountTheLimitAndTheMembership) {
    const RefreshCase& c = GetParam();
    // Set before the list is delivered, because the choice between the video button and the plain
    // one is made from the list's data together with this flag.
    GlobalInfo::GetInstance().VideoAdsEnabled = c.videoAds;
    OpenWithList(List({"a"}, {{"is_member", c.member ? "1" : "0"},
                              {"refresh_number", c.number},
                              {"max_refresh_number", c.max}}));
    ArenaAttack& tab = Attack();
    EXPECT_EQ(c.refreshShown, Shown(tab.refreshButton));
    // Shown and pressable are checked apart because they differ: with a video on offer the plain
    // button is hidden yet still interactable, and at the limit it is visible but cannot be
    // pressed.
    EXPECT_EQ(c.refreshPressable, tab.refreshButton->GetInteractable());
    EXPECT_EQ(c.videoShown, Shown(tab.rewardVideoRefreshButton));
    EXPECT_EQ(c.freeShown, Shown(tab.freeText));
    EXPECT_EQ(c.priceShown, Shown(tab.currencyAmount));
    EXPECT_EQ(c.maxShown, Shown(tab.maxRefreshNumberText));
    // The new-list text and the limit text take turns in the same role, so the table needs no
    // column of its own for the first.
    EXPECT_EQ(!c.maxShown, Shown(tab.newListText));
}

// Members refresh free at 0 and 1 and pay from 2 on. Others get the first one free by video, or
// pay when videos are off. A count of 1 with a limit of 1 is still allowed, while 3 with a limit
// of 3 is blocked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshOptionsTest,
    ::testing::Values(
        RefreshCase{"FirstWithVideo", false, true, 0, 3, false, true, true, true, false, false},
        RefreshCase{"FirstWithoutVideo", false, false, 0, 3, true, true, false, false, true, false},
        RefreshCase{"FirstForAMember", true, true, 0, 3, true, true, false, true, false, false},
        // The limit counts only from the second refresh on.
        RefreshCase{"SecondAtALimitOfOne", false, false, 1, 1, true, true, false, false, true,
                    false},
        RefreshCase{"SecondForAMember", true, false, 1, 1, true, true, false, true, false, false},
        RefreshCase{"BelowTheLimit", true, false, 2, 3, true, true, false, false, true, false},
        RefreshCase{"AtTheLimit", false, false, 3, 3, true, false, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Turning the rows on must not undo the limit: with 3 of 3 refreshes used, the opponent can be
// pressed but the refresh button stays off.
TEST_F(ArenaAttackTest, TheRowsOnAndOffLeaveTheRefreshButtonOffAtTheLimit) {
    OpenWithList(List({"a"}, {{"refresh_number", 3}, {"max_refresh_number", 3}}));
    Attack().EnableRows(true);
    EXPECT_TRUE(Row(0).button->GetInteractable());
    EXPECT_FALSE(Attack().refreshButton->GetInteractable());
}

// Currency 1 is gold and 2 is gems, as sent in the list. The shop tab is read only when a message
// is expected, so the cases that reach the confirmation carry -1 there.
struct PriceCase {
    const char* name;
    int currency;
    int gold;
    int gems;
    const char* message;  // null: the confirmation is asked
    int shopTab;
};

class RefreshPriceTest : public ArenaAttackTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(RefreshPriceTest, APaidRefreshIsCheckedAgainstTheCurrencyItIsPricedIn) {
    const PriceCase& c = GetParam();
    CharacterManager::Player.SetGold(c.gold);
    CharacterManager::Player.SetGems(c.gems);
    // A count of 2 makes the refresh a paid one, at List()'s default price of 10. With 5 gold and
    // 100 gems a gold price must still be refused, since the other currency does not help.
    OpenWithList(List({"a"}, {{"refresh_number", 2}, {"refresh_cost_currency", c.currency}}));
    TakeCommands();
    Attack().OnPressRefreshPayButton();
    Step();
    if (c.message) {
        EXPECT_EQ(LocalizationManager::GetLocalizedValue(c.message), BoxText());
        EXPECT_EQ(nullptr, Question());
        PressBox();
        // Comparing the whole vector proves that the shop was opened exactly once, on the tab that
        // sells the missing currency.
        EXPECT_EQ(std::vector<int>{c.shopTab}, shop->tabs);
        return;
    }
    EXPECT_EQ(nullptr, Box());
    ASSERT_NE(nullptr, Question());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#refresh_arena_list_confirmation"),
              Question()->questionText->GetText());
    Question()->OnYesPressed();
    Step();
    // The command is sent only after the question is answered with yes; the rows then go off while
    // the new list is awaited.
    EXPECT_EQ(1u, Sent("c_refresh_arena_attack_list"));
    EXPECT_FALSE(Row(0).button->GetInteractable());
}

// Ten gems against a price of 10 is the boundary case: having exactly the price is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshPriceTest,
    ::testing::Values(PriceCase{"GoldPriceShortOfGoldWithGemsToSpare", 1, 5, 100,
                                "#not_enough_gold_to_buy", 1},
                      PriceCase{"GoldPriceWithGoldAndNoGems", 1, 50, 0, nullptr, -1},
                      PriceCase{"GemsPriceShortOfGems", 2, 100, 5, "#not_enough_gems_to_buy", 0},
                      PriceCase{"GemsPriceWithGems", 2, 0, 10, nullptr, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A member with one refresh made still pays nothing, so zero gems must not bring up the message
// about missing gems. The question is asked all the same.
TEST_F(ArenaAttackTest, AFreeRefreshAsksOnlyForConfirmation) {
    CharacterManager::Player.SetGems(0);
    OpenWithList(List({"a"}, {{"is_member", "1"}, {"refresh_number", 1}}));
    Attack().OnPressRefreshPayButton();
    Step();
    EXPECT_EQ(nullptr, Box());
    EXPECT_NE(nullptr, Question());
}

TEST_F(ArenaAttackTest, APressedRowAsksForItsOpponentAndAPressOnTheChosenRowAsksNothing) {
    OpenWithList(List({"a", "b"}));
    TakeCommands();
    Row(1).button->onClick.Invoke();
    // There is no Step() between the press and this line, so the press itself has to send the
    // request.
    const std::vector<Json> sent = TakeCommands();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("c_get_enemy_public_data", sent[0].value("command", std::string()));
    EXPECT_EQ("b", sent[0]["data"].value("character_to_get_data_id", std::string()));
    EXPECT_EQ("b", Attack().selectedRowId);
    EXPECT_TRUE(Row(1).isSelected);
    EXPECT_TRUE(Row(1).frameSelected->ActiveSelf());
    // While the opponent loads nothing is pressable.
    EXPECT_FALSE(Row(0).button->GetInteractable());
    EXPECT_TRUE(Screen().IsLoadingEnemy());
    // Loading has switched the rows off, so they are turned on again before the second press. That
    // press finds its row already chosen, sends nothing and opens the chat window on the opponent
    // instead.
    Attack().EnableRows(true);
    Row(1).OnPressRow();
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ("b", refs->chatInteractionWindow->characterId);
}

TEST_F(ArenaAttackTest, ThePopUpOfAChosenRowEscapesAndColoursTheNameOnce) {
    Json list = List({"a"});
    list["opponents"][0]["name"] = "<b>Foe</b>#0007";
    OpenWithList(list);
    Row(0).button->onClick.Invoke();
    Attack().EnableRows(true);
    Row(0).OnPressRow();
    ChatInteractionWindow& window = *refs->chatInteractionWindow;
    // The window is handed the name as it was sent, not the row's finished label, which would
    // carry the row's formatting along. On the row the name is neutralised first and coloured
    // second, so the added colouring is not itself neutralised.
    EXPECT_EQ("<b>Foe</b>#0007", window.characterName);
    EXPECT_EQ(Utils::GetNameWithCodeColor(RichText::Neutralise("<b>Foe</b>#0007")),
              Row(0).characterName->GetText());
}

TEST_F(ArenaAttackTest, ANewListClearsTheChoiceAndAnyOtherKeepsAndMarksItWithoutReloading) {
    OpenWithList(List({"a", "b"}));
    Attack().SelectRow("b", false);
    TakeCommands();
    // The kept choice goes by id and not by position: b was the second row and is now the first.
    // The mark must return on its new row without another request for the opponent's data.
    DeliverList(List({"b", "c"}, {{"is_new_list", "0"}}));
    EXPECT_EQ("b", Attack().selectedRowId);
    EXPECT_TRUE(Attack().currentItems.at("b")->isSelected);
    EXPECT_TRUE(TakeCommands().empty());
    DeliverList(List({"b", "c"}, {{"is_new_list", "1"}}));
    EXPECT_TRUE(Attack().selectedRowId.empty());
    EXPECT_FALSE(Attack().currentItems.at("b")->isSelected);
    EXPECT_TRUE(Screen().selectEnemyText->ActiveSelf());
    // Without the key the flag keeps its last value and clears again.
    Attack().SelectRow("b", false);
    // The last flag received was "1", so this list also counts as new and drops the choice, even
    // though b is in it.
    DeliverList(List({"b"}));
    EXPECT_TRUE(Attack().selectedRowId.empty());
}

TEST_F(ArenaAttackTest, NotAvailableWhileLoadingMarksTheRowAndBringsANewList) {
    OpenWithList(List({"a", "b"}));
    Row(0).OnPressRow();
    TakeCommands();
    // The answer names no opponent, so the row to mark has to come from the current choice. The
    // row can still be checked afterwards because the new list is only asked for here, not
    // delivered.
    Deliver(Json::array({Sub("s_arena_fight_not_available")}));
    Step();
    EXPECT_TRUE(Row(0).protectedBackground->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Row(1).protectedBackground->GetGameObject().ActiveSelf());
    EXPECT_EQ(1u, Sent("c_refresh_arena_attack_list"));
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("#enemy_not_available"), BoxText());
}

TEST_F(ArenaAttackTest, NotAvailableAfterAFightRequestLeavesTheListAlone) {
    OpenWithList(List({"a", "b"}));
    // Choosing through SelectRow() with false, instead of pressing the row, leaves the screen not
    // loading an opponent. That is the one difference from the test before, and it decides whether
    // a new list is requested.
    Attack().SelectRow("a", false);
    TakeCommands();
    Deliver(Json::array({Sub("s_arena_fight_not_available")}));
    Step();
    EXPECT_TRUE(Row(0).protectedBackground->GetGameObject().ActiveSelf());
    EXPECT_EQ(0u, Sent("c_refresh_arena_attack_list"));
}

struct AgeCase {
    int seconds;
    const char* key;
    int number;  // -1: no number; 0 with a null key: the empty text
};

// The text comes from a static function that needs just the language tables, so no screen is
// built. Tables are loaded and shut down around each case.
class AttackAgeTest : public ::testing::TestWithParam<AgeCase> {
protected:
    void SetUp() override {
        LocalizationManager::LoadHelperEnglishLanguage();
        LocalizationManager::LoadLanguage(Localization::Language::English);
    }
    void TearDown() override { LocalizationManager::Shutdown(); }
};

TEST_P(AttackAgeTest, HoursBelowADayDaysUpToFiveThenNothing) {
    const AgeCase& c = GetParam();
    std::string expected;
    if (c.key) {
        expected = LocalizationManager::GetLocalizedValue(c.key);
        // The placeholder is an @ in the localized text. A case with a number needs a text that
        // holds one, as replace() throws when find() comes back empty-handed.
        if (c.number >= 0)
            expected.replace(expected.find('@'), 1, std::to_string(c.number));
    }
    EXPECT_EQ(expected, ArenaAttackRow::GetTextLastAttackedTime(c.seconds));
}

// Whole units are rounded down: 7199 seconds is still 1 hour, 86399 is 23 hours and 172799 is 1
// day. Below an hour the text says 1 hour too. Six full days, 518400 seconds, give the empty text.
INSTANTIATE_TEST_SUITE_P(Ages, AttackAgeTest,
                         ::testing::Values(AgeCase{0, "#attacked_1_hour_ago", -1},
                                           AgeCase{3599, "#attacked_1_hour_ago", -1},
                                           AgeCase{7199, "#attacked_1_hour_ago", -1},
                                           AgeCase{7200, "#attacked_x_hours_ago", 2},
                                           AgeCase{86399, "#attacked_x_hours_ago", 23},
                                           AgeCase{172799, "#attacked_1_day_ago", -1},
                                           AgeCase{172800, "#attacked_x_days_ago", 2},
                                           AgeCase{518399, "#attacked_x_days_ago", 5},
                                           AgeCase{518400, nullptr, 0}));

TEST_F(ArenaAttackTest, ChipsBlinkFromThreeFasterTheMoreAreFilled) {
    Screen().Show(3);
    Step();
    LootIndicator& loot = *Screen().protectorTab->GetComponent<ArenaProtector>()->lootIndicator;
    loot.SetValues(2);
    // Moves the clock well away from the start, so a blink that wrongly ran at two chips would
    // show as a colour other than white.
    Advance(1.3);
    for (const auto& chip : loot.chipImages) EXPECT_EQ(Platform::Colors::White, chip->GetColor());
    EXPECT_EQ(loot.filledSprite, loot.chipImages[1]->GetSprite());
    EXPECT_EQ(loot.emptySprite, loot.chipImages[2]->GetSprite());
    for (int chips : {3, 5}) {
        SCOPED_TRACE(chips);
        loot.SetValues(chips);
        Step();
        // The expected colour repeats the blink's formula at the same clock reading, which holds
        // because the manual clock stands still after Step(). A time of 1 second with 5 chips
        // gives t = 1.5, k = 0.5 and an alpha of 0.8; with 3 chips it gives t = 0.9 and an alpha
        // of 0.64.
        const float t = 0.3f * static_cast<float>(Platform::Time::TimeSinceStart()) * chips;
        const float m = std::fmod(t, 2.0f);
        // Folds the 0 to 2 range into a rise and a fall, so the colour swings back smoothly
        // instead of jumping. One cycle lasts 2 / (0.3 * chips) seconds, about 2.2 for three chips
        // and 1.3 for five.
        const float k = m <= 1.0f ? m : 2.0f - m;
        const Platform::Color expected =
            Platform::Colors::White +
            (Platform::Color{1, 1, 1, 0.6f} - Platform::Colors::White) * k;
        EXPECT_NEAR(expected.a, loot.chipImages[0]->GetColor().a, 1e-4);
        // Guards against a blink that stands still at white. It needs a clock reading where k is
        // above zero, so a change to the times stepped here can break it.
        EXPECT_LT(loot.chipImages[0]->GetColor().a, 1.0f);
        // Empty chips keep their colour.
        if (chips < ArenaScreens::K_CHIPS) {
            // The last chip is empty only while the count is below K_CHIPS, so a full indicator
            // skips this check.
            EXPECT_EQ(Platform::Colors::White, loot.chipImages.back()->GetColor());
        }
    }
}

}  // namespace
}  // namespace ArenaTest
