// The item card's pages and the fusion and multi-melt flows: prices read
// back from the shown texts, the fully-upgraded text comparison, information
// asked only when missing, the fusion result waiting for both halves, and
// the multi-melt summary's texts and yield replies.

#include <gtest/gtest.h>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/ServerWait.h"
#include "items/FusionScreen.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryUI.h"
#include "items/ItemIndexCard.h"
#include "items/ItemIndexCardImprove.h"
#include "items/ItemIndexCardMelt.h"
#include "items/MultiMeltUI.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

class ItemCardTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        // The card reads this same item, so later changes made through it take effect at the next
        // Show.
        item = OwnedItem(CharacterManager::Player, "sword-1", 1006);
        ASSERT_NE(item, nullptr);
        item->StatsInfo = StatsInfo{};
        item->StatsInfo->Attack = "10";
        item->StatsInfo->Defense = "0";
        item->StatsInfo->CriticalChance = "2";
        item->StatsInfo->EnhanceLevel = "3";
        item->StatsInfo->MaxEnhanceLevel = "10";
        fighter = InstantiateFighter("Player", 0, CharacterManager::Player);
        ASSERT_NE(fighter, nullptr);
        auto cardObject = Platform::UIFactory::CreateRect("Card", canvas);
        card = cardObject->AddComponent<ItemIndexCard>();
        card->m_fightChar = Platform::Ref<FightCharacter>(*fighter);
        references->itemIndexCard = card;
        auto pageObject = Platform::UIFactory::CreateRect("Improve", cardObject);
        improve = pageObject->AddComponent<ItemIndexCardImprove>();
        improve->itemIndexCard = card;
        improve->levelValueText = Platform::UIFactory::CreateText("Level", pageObject, "", 20);
        improve->nextLevelSection.price =
            Platform::UIFactory::CreateText("Next", pageObject, "", 20);
        improve->maxLevelSection.price = Platform::UIFactory::CreateText("Max", pageObject, "", 20);
        improve->nextLevelSection.attackImprove =
            Platform::UIFactory::CreateText("Gain", pageObject, "", 20);
        improve->fullyUpgraded = Platform::UIFactory::CreateRect("Full", pageObject);
        improve->loading = Platform::UIFactory::CreateRect("Loading", pageObject);
        Step();
        card->Show("sword-1", ItemIndexCard::K_IMPROVE_PAGE, nullptr, nullptr);
        Step();
    }
    // The five values go by position: level first, attack second, price last. Earlier information
    // is replaced, and since the page fills its texts on Show, a test has to call Show afterwards.
    void GiveEnhanceInfo(const std::string& maxLevel, const std::string& price) {
        EnhanceInfo info;
        info.nextLevelValues = {"4", "12", "0", "2", price};
        info.maxLevelValues = {maxLevel, "30", "0", "5", "50"};
        item->EnhanceInfo = info;
    }

    InventoryItemPtr item;
    FightCharacter* fighter = nullptr;
    Platform::Ref<ItemIndexCard> card;
    Platform::Ref<ItemIndexCardImprove> improve;
};

TEST_F(ItemCardTest, ImproveAsksForInformationOnlyWhenMissing) {
    improve->Show(true);
    EXPECT_EQ(CommandData("c_get_enhance_info").size(), 1u);
    EXPECT_TRUE(improve->loading->ActiveSelf());
    // Now that the information is on the item, the second Show sends nothing and the request count
    // stays at one. The gain +2 is the next level's attack 12 less the owned 10, and 3/10 is the
    // current level against the highest.
    GiveEnhanceInfo("10", "5");
    improve->Show(true);
    EXPECT_EQ(CommandData("c_get_enhance_info").size(), 1u);
    EXPECT_EQ(improve->levelValueText->GetText(), "3/10");
    EXPECT_EQ(improve->nextLevelSection.price->GetText(), "5");
    EXPECT_EQ(improve->nextLevelSection.attackImprove->GetText(), "+2");
    EXPECT_TRUE(improve->nextLevelSection.attackImprove->GetGameObject().ActiveSelf());
}

// The levels are compared as strings. The sword's level is "3": a highest level of "3" matches,
// while "3.0" is the same number but other text and so leaves the item not fully upgraded.
TEST_F(ItemCardTest, FullyUpgradedIsATextComparison) {
    const std::pair<const char*, bool> cases[] = {{"3", true}, {"3.0", false}, {"10", false}};
    for (const auto& [maxLevel, full] : cases) {
        GiveEnhanceInfo(maxLevel, "5");
        improve->Show(true);
        EXPECT_EQ(improve->fullyUpgraded->ActiveSelf(), full) << maxLevel;
    }
    // The same with "10" against "10.0".
    item->StatsInfo->EnhanceLevel = "10";
    GiveEnhanceInfo("10.0", "5");
    improve->Show(true);
    EXPECT_FALSE(improve->fullyUpgraded->ActiveSelf());
}

// The price is read back from the text on the page, so GiveEnhanceInfo and Show have to run before
// each purchase. 40 against 40 is enough and 39 is not; "40 T" does not count as a number, so even
// 1000 does not buy.
TEST_F(ItemCardTest, TharniteEqualToThePricePassesOneLessRefusesNoNumberRefuses) {
    struct Case {
        const char* name;
        int tharnite;
        const char* price;
        bool sent;
    };
    const Case cases[] = {{"equal", 40, "40", true},
                          {"one less", 39, "40", false},
                          {"price no number", 1000, "40 T", false}};
    for (const Case& c : cases) {
        CharacterManager::Player.SetTharnite(c.tharnite);
        GiveEnhanceInfo("10", c.price);
        improve->Show(true);
        // Sent commands pile up over the rows, so growth is checked instead of a total.
        const size_t before = CommandData("c_improve_item_to_next_level").size();
        improve->ImproveToNextLevel();
        Step();
        EXPECT_EQ(CommandData("c_improve_item_to_next_level").size(), before + (c.sent ? 1 : 0))
            << c.name;
        // This flag is static, so a box opened by a refused row would otherwise still count as
        // active in the next row.
        MessageBox::s_isMessageBoxActive = false;
    }
}

TEST_F(ItemCardTest, HideClosesOnlyAnOpenCard) {
    ASSERT_TRUE(card->IsOpen());
    card->Hide();
    EXPECT_FALSE(card->IsOpen());
    auto other = Platform::UIFactory::CreateRect("Other", canvas);
    // The second call meets a closed card and must have no effect, here on a neighbour under the
    // same canvas.
    card->Hide();
    EXPECT_TRUE(other->ActiveSelf());
}

// A quarter of mid grey (0.5, 0.5, 0.5, 1) is 0.125 in each colour channel and 0.25 in alpha,
// hence red 1.0 to 0.875 and alpha 1.0 to 0.75. These values are exact in binary, so plain
// equality holds.
TEST_F(ItemCardTest, TitleGradientSecondColourIsTheFirstLessAQuarterGrey) {
    EXPECT_EQ(ItemIndexCard::SecondGradientColor({1.0f, 0.5f, 0.25f, 1.0f}),
              glm::vec4(0.875f, 0.375f, 0.125f, 0.75f));
}

class FusionFlowTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        auto root = Platform::UIFactory::CreateRect("FusionScreen", canvas);
        screen = root->AddComponent<FusionScreen>();
        screen->container = Platform::UIFactory::CreateRect("Container", root);
        // Shown reads the container's active state, so it has to start closed.
        screen->container->SetActive(false);
        Step();
    }
    bool Shown() const { return screen->container->ActiveSelf(); }
    Platform::Ref<FusionScreen> screen;
};

TEST_F(FusionFlowTest, OpensOnBothEventsInEitherOrderNotOnOne) {
    struct Case {
        const char* name;
        bool fusedFirst;
        bool both;
    };
    const Case cases[] = {{"fused, then rebuilt", true, true},
                          {"rebuilt, then fused", false, true},
                          {"fused only", true, false},
                          {"rebuilt only", false, false}};
    for (const Case& c : cases) {
        screen->container->SetActive(false);
        // The ready marks are static. Without the reset, the half left by the "fused only" row
        // would pair with the rebuild of the last row and open the screen.
        FusionScreen::ResetReadyValues();
        auto fused = [] { CoreManager::FusionDone.Invoke("fused-1"); };
        auto rebuilt = [] { InventoryUI::OnCreateItemsSync.Invoke(); };
        if (c.fusedFirst)
            fused();
        else
            rebuilt();
        // Checked in each row, also in those that go on to the second event: one half alone must
        // leave the screen shut.
        EXPECT_FALSE(Shown()) << c.name << ": shown on one event";
        if (c.both) {
            if (c.fusedFirst)
                rebuilt();
            else
                fused();
        }
        EXPECT_EQ(Shown(), c.both) << c.name;
    }
}

TEST_F(FusionFlowTest, TheWaitingOverlayEndsOnAServerErrorOrATimeOut) {
    screen->StartWaiting();
    CoreManager::ServerErrorReceived.Invoke(Json{{"error", "refused"}});
    EXPECT_FALSE(screen->IsWaiting());
    // The second wait starts after the error has ended the first, so only the time-out is left to
    // end it. The loop runs half a second past the limit.
    screen->StartWaiting();
    for (float t = 0; t < FusionScreen::K_WAIT_TIMEOUT + 0.5f; t += 0.25f) Step(0.25f);
    EXPECT_FALSE(screen->IsWaiting());
}

// The inventory stays inactive and gets its tiles by hand, so the tests expect m_items to hold
// sword-1 and sword-2 in that order. The tool's loading object is left unset here; the test of
// refused and lost requests supplies one.
class MultiMeltTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        OwnedItem(CharacterManager::Player, "sword-1", 1006);
        OwnedItem(CharacterManager::Player, "sword-2", 1006);
        fighter = InstantiateFighter("Player", 0, CharacterManager::Player);
        ASSERT_NE(fighter, nullptr);
        auto inventoryObject = Platform::UIFactory::CreateRect("Inventory", canvas);
        inventoryObject->SetActive(false);
        inventory = inventoryObject->AddComponent<InventoryUI>();
        screens->inventoryUI = inventory;
        for (const char* id : {"sword-1", "sword-2"}) {
            auto tile = Tile();
            tile->Initialize(fighter, id, {});
            inventory->m_items.push_back(tile);
        }
        auto root = Platform::UIFactory::CreateRect("MultiMelt", canvas);
        tool = root->AddComponent<MultiMeltUI>();
        tool->summaryMeltQuantityText = Platform::UIFactory::CreateText("Amount", root, "", 20);
        tool->summaryNumberItemsText = Platform::UIFactory::CreateText("Count", root, "", 20);
        tool->summaryMeltInfoGO = Platform::UIFactory::CreateRect("Yield", root);
        Step();
    }
    // Writes the mark on both tiles, so a smaller count also clears the selection of an earlier
    // call.
    void Select(int count) {
        for (int i = 0; i < 2; ++i) inventory->m_items[i]->m_isSelected = i < count;
    }

    FightCharacter* fighter = nullptr;
    Platform::Ref<InventoryUI> inventory;
    Platform::Ref<MultiMeltUI> tool;
};

TEST_F(MultiMeltTest, CountTextsForNoneOneAndTwoItems) {
    const std::pair<int, std::string> cases[] = {
        {0, "Melt 0 items:"}, {1, "Melt 1 item:"}, {2, "Melt 2 items:"}};
    for (const auto& [count, text] : cases) {
        Select(count);
        tool->ShowMultiMeltSummary();
        EXPECT_EQ(tool->summaryNumberItemsText->GetText(), text) << count;
    }
    // Only the summaries with something selected asked for a yield.
    const auto sent = CommandData("c_get_multi_melting_info");
    // Three summaries were shown but the empty one sends nothing, hence two requests. The last
    // lists both ids in tile order.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back()["item_ids"], Json::array({"sword-1", "sword-2"}));
}

// SetMeltInfo is not told which request it answers, so replies are matched by count. With two
// requests open, the 5 belongs to the first, whose selection has since changed, and is dropped;
// the 11 answers the last one and is shown.
TEST_F(MultiMeltTest, AYieldReplyFillsOnlyTheSummaryItAnswers) {
    Select(1);
    tool->ShowMultiMeltSummary();
    Select(2);
    tool->ShowMultiMeltSummary();
    tool->SetMeltInfo("5");
    EXPECT_FALSE(tool->summaryMeltInfoGO->ActiveSelf()) << "the first summary's yield shown";
    tool->SetMeltInfo("11");
    EXPECT_TRUE(tool->summaryMeltInfoGO->ActiveSelf());
    EXPECT_EQ(tool->summaryMeltQuantityText->GetText(), "11");
}

// A yield request refused or never answered is counted off: the summary
// stops loading, and every later summary takes its own yield.
TEST_F(MultiMeltTest, ARefusedOrLostYieldLeavesTheCountsTogether) {
    tool->loading = Platform::UIFactory::CreateRect("Loading", canvas);
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"refused",
         [this] {
             socket->Deliver(
                 "s_send_error",
                 Json::array({Json{{"message", "ERR_NO_SUCH_ITEM"}, {"error_code", 1}}}));
         }},
        {"lost", [this] { Advance(ServerWait::K_DEFAULT_TIMEOUT_SECONDS + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(2);
        tool->ShowMultiMeltSummary();
        EXPECT_TRUE(tool->loading->ActiveSelf());
        c.end();
        EXPECT_FALSE(tool->loading->ActiveSelf());
        EXPECT_FALSE(tool->summaryMeltInfoGO->ActiveSelf());
        // Closes any box the failed request opened, so that it does not reach into the next
        // summary or row.
        MessageBox::CloseMessageBox();
        Select(1);
        tool->ShowMultiMeltSummary();
        // This is the first reply but it follows the second request. Had the failed one stayed in
        // the count, the 7 would be taken as its answer and dropped, leaving the summary loading
        // without a yield.
        tool->SetMeltInfo("7");
        EXPECT_TRUE(tool->summaryMeltInfoGO->ActiveSelf());
        EXPECT_EQ(tool->summaryMeltQuantityText->GetText(), "7");
        EXPECT_FALSE(tool->loading->ActiveSelf());
    }
}

}  // namespace
}  // namespace Korvane::Testing
