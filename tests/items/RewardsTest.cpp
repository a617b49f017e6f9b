// The consumable tile and the two reward pop-ups: what a tap on each currency
// does, opening a pack, the rewarded video, and the queues that show the
// server's rewards one at a time, as the protocol hub reaches them.

#include <gtest/gtest.h>

#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/CurrencyObtained.h"
#include "items/IRewardedVideo.h"
#include "items/InventoryUI.h"
#include "items/ItemObtained.h"
#include "items/StackableItemButton.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

class RewardsTest : public ItemsTest {
protected:
    // The amounts return in the texts the tests expect: 1500 as "1,500 energy", 5 as "5 mana" and
    // 8 as "8 hours". Each pack also names the currency it holds, which decides the wording.
    void SetUp() override {
        ItemsTest::SetUp();
        for (Currency pack :
             {Currency::EnergyPack1, Currency::ManaPack2, Currency::ProtectionTime1})
            CurrenciesDatabase::currencies[pack] = CurrencyData{};
        CurrenciesDatabase::currencies[Currency::EnergyPack1].packOtherCurrency = Currency::Energy;
        CurrenciesDatabase::currencies[Currency::EnergyPack1].packQuantity = 1500;
        CurrenciesDatabase::currencies[Currency::ManaPack2].packOtherCurrency = Currency::Mana;
        CurrenciesDatabase::currencies[Currency::ManaPack2].packQuantity = 5;
        CurrenciesDatabase::currencies[Currency::ProtectionTime1].packOtherCurrency =
            Currency::ProtectionHour;
        CurrenciesDatabase::currencies[Currency::ProtectionTime1].packQuantity = 8;
    }
    // Makes a tile without a video reward. The quantity is fixed at 12345 so that the thousands
    // separator shows in the text.
    Platform::Ref<StackableItemButton> Stack(Currency currency, bool canBeBought = true) {
        auto tile =
            Instantiate(ItemTemplates::K_STACKABLE_TILE)->GetComponent<StackableItemButton>();
        tile->SetValues(currency, 12345, canBeBought, false, std::nullopt, false);
        return tile;
    }
    bool QuestionShown() const { return references->yesNoBox->GetGameObject().ActiveSelf(); }
    std::string Question() const { return references->yesNoBox->questionText->GetText(); }
    // Puts away whichever dialog a tap opened. A question is answered with no, so clearing up
    // sends no command and the check for unsent commands at the end of the tap table stays
    // meaningful.
    void CloseDialogs() {
        MessageBox::CloseMessageBox();
        if (QuestionShown())
            references->yesNoBox->OnNoPressed();
        Step();
    }
};

// Fills the same tile twice, first with a pack and then with plain gold. The second call hides the
// pack line but leaves its amount at 1500, so the amount means something only while the line is
// active.
TEST_F(RewardsTest, SetValuesShowsQuantityIconAndPackContents) {
    auto tile = Stack(Currency::EnergyPack1);
    EXPECT_EQ(tile->quatityText->GetText(), "12,345");
    EXPECT_EQ(tile->image->GetSprite(), "GUI/Currencies/icon_8");
    EXPECT_TRUE(tile->packOtherCurrencyInfo->GetGameObject().ActiveSelf());
    EXPECT_EQ(tile->packOtherCurrencyInfo->GetAmount(), 1500);
    EXPECT_EQ(tile->CurrencyPacked(), Currency::Energy);
    EXPECT_TRUE(tile->infoButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tile->videoRewardButton->GetGameObject().ActiveSelf());

    tile->SetValues(Currency::Gold, 3, true, true, std::vector<std::string>{"r1"}, true);
    EXPECT_FALSE(tile->packOtherCurrencyInfo->GetGameObject().ActiveSelf()) << "no pack";
    EXPECT_EQ(tile->packOtherCurrencyInfo->GetAmount(), 1500) << "the last pack line stays";
    EXPECT_FALSE(tile->infoButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tile->videoRewardButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tile->smallVideoIcon->ActiveSelf());
}

// Runs one tap per row and checks which dialog answers it. Since a question is only a question,
// the table also proves at its end that no pack was opened by a tap alone.
TEST_F(RewardsTest, TapTable) {
    // INFO and NOTICE both use the message box and differ in its title; QUESTION uses the yes/no
    // box, and NOTHING requires both to stay closed.
    enum Kind { INFO, QUESTION, NOTICE, NOTHING };
    struct Case {
        Currency currency;
        // Changes the answer for the energy pack, which asks when true and merely informs when
        // false. The mana pack still asks with false, so the flag does not block every pack.
        bool canBeBought;
        bool attacked;
        Kind kind;
        const char* text;
    };
    // Rows that share a currency differ in one condition and its result. The value 77 has no named
    // currency in this table and must be ignored like the currencies without a text.
    const Case cases[] = {
        {Currency::Gold, true, false, INFO,
         "Gold buys equipment, chests and improvements. Win it in battles and quests."},
        {Currency::Keys, true, false, INFO, "Keys open the chests you win in battle."},
        {Currency::EnergyPack1, true, false, QUESTION,
         "This pack holds 1,500 energy. Do you want to open it now?"},
        {Currency::EnergyPack1, false, false, INFO,
         "This pack holds 1,500 energy for campaign battles."},
        {Currency::ManaPack2, false, false, QUESTION,
         "This pack holds 5 mana. Do you want to open it now?"},
        {Currency::ProtectionHour, true, false, INFO,
         "Protection keeps other players from attacking you in the arena for a while."},
        {Currency::ProtectionTime1, true, false, QUESTION,
         "This pack protects you in the arena for 8 hours. Do you want to use it now?"},
        {Currency::ProtectionTime1, true, true, NOTICE,
         "You cannot use protection while another player is attacking you in the arena."},
        {Currency::VillageTharnite, true, false, NOTHING, ""},
        {Currency::Rage, true, false, NOTHING, ""},
        {Currency::RealMoney, true, false, NOTHING, ""},
        {static_cast<Currency>(77), true, false, NOTHING, ""},
        {Currency::CloneTool, true, false, INFO,
         "Open an item card and choose Clone to copy the look of another item onto it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        // Written for every row, so that an attack set by one row does not carry over to the next.
        CharacterManager::Player.IsBeingAttackedInArena = c.attacked;
        auto tile = Stack(c.currency, c.canBeBought);
        tile->OnButtonPressed();
        Step();
        switch (c.kind) {
            case INFO:
                EXPECT_EQ(MessageBoxText(), c.text);
                EXPECT_EQ(Platform::UITree::ReadText("MessageBox/Box/Title"), "INFORMATION");
                EXPECT_FALSE(QuestionShown());
                break;
            case NOTICE:
                EXPECT_EQ(MessageBoxText(), c.text);
                EXPECT_EQ(Platform::UITree::ReadText("MessageBox/Box/Title"), "Notice");
                break;
            case QUESTION:
                EXPECT_TRUE(QuestionShown());
                EXPECT_EQ(Question(), c.text);
                break;
            case NOTHING:
                // These checks depend on the CloseDialogs call after each row: a box left open by
                // the row before would make them fail.
                EXPECT_FALSE(MessageBox::s_isMessageBoxActive);
                EXPECT_FALSE(QuestionShown());
                break;
        }
        CloseDialogs();
    }
    EXPECT_TRUE(CommandData("c_unpack_currency_pack").empty()) << "nothing opens without a yes";
}

// Follows a pack from the tap to the answer: yes sends one command with the currency number and
// shows the waiting screen, which stays until the server confirms.
TEST_F(RewardsTest, YesOpensThePackAndTheServerEndsTheWait) {
    auto tile = Stack(Currency::EnergyPack1);
    tile->OnButtonPressed();
    references->yesNoBox->OnYesPressed();
    const auto sent = CommandData("c_unpack_currency_pack");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"currency", 8}}));
    EXPECT_TRUE(WaitingUI::GetInstance()->IsActive());
    // The server names the currency as the text "8" while the client sent the number 8, so the hub
    // has to accept the text form.
    DeliverSubcommand(Sub("s_currency_unpacked", {{"currency_id", "8"}}));
    EXPECT_FALSE(WaitingUI::GetInstance()->IsActive());
}

// A video service that answers at once: ShowRewardedAd runs exactly one of the two callbacks
// before it returns, so a test can check the outcome on the next line without running frames.
class FakeAds : public IRewardedVideo {
public:
    bool RewardedAdLoaded() const override { return loaded; }
    void ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess,
                        std::function<void()> onFail) override {
        shownPlacement = placement;
        (succeed ? onSuccess : onFail)();
    }
    bool loaded = true;
    bool succeed = true;
    std::string shownPlacement;
};

// Takes one tile through three presses: no service, a video watched without reward ids, and a
// video watched with them. Only the last sends the success command, because without ids there is
// nothing to claim from the server.
TEST_F(RewardsTest, RewardedVideoPaths) {
    FakeAds ads;
    auto tile = Stack(Currency::Gold);
    tile->SetValues(Currency::Gold, 40, false, true, std::nullopt, false);

    tile->OnRewardVideoPress();  // no service yet: unavailable
    EXPECT_EQ(MessageBoxText(), "No video is available right now. Try again later.");
    EXPECT_TRUE(tile->videoRewardButton->GetInteractable());
    CloseDialogs();

    IRewardedVideo::SetInstance(&ads);
    tile->OnRewardVideoPress();  // success without reward ids counts as failed
    EXPECT_EQ(ads.shownPlacement, "Campaign");
    EXPECT_EQ(MessageBoxText(), "The video could not be shown. Try again later.");
    EXPECT_TRUE(CommandData("c_campaign_reward_video_success").empty());
    CloseDialogs();

    // The same tile now gets ids, and both must reach the server in one command and in this order.
    tile->SetValues(Currency::Gold, 40, false, true, std::vector<std::string>{"rw-1", "rw-2"},
                    false);
    tile->OnRewardVideoPress();
    const auto sent = CommandData("c_campaign_reward_video_success");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["reward_id_list"], (Json{"rw-1", "rw-2"}));
    EXPECT_FALSE(tile->videoRewardButton->GetInteractable()) << "until the server answers";

    CoreManager::OnCampaignRewardVideoReceived.Invoke();
    // Brackets the delay before the button goes: it is still there after 0.7 seconds and gone
    // after 0.8. A change to the delay that leaves this range fails one of the two checks.
    Advance(0.7);
    EXPECT_TRUE(tile->videoRewardButton->GetGameObject().ActiveSelf());
    Advance(0.1);
    EXPECT_FALSE(tile->videoRewardButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tile->infoButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tile->smallVideoIcon->ActiveSelf());
    IRewardedVideo::SetInstance(nullptr);
}

// Creates both pop-ups before any reward arrives, since the server's message reaches them through
// a registered instance and not through a reference held by the test.
class ObtainedTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        currencyObject = Instantiate(ItemTemplates::K_CURRENCY_OBTAINED);
        itemObject = Instantiate(ItemTemplates::K_ITEM_OBTAINED);
        currency = currencyObject->GetComponent<CurrencyObtained>();
        items = itemObject->GetComponent<ItemObtained>();
    }
    Currency Shown() const { return currency->stackableItem->Currency; }
    Platform::Ref<Platform::GameObject> currencyObject, itemObject;
    Platform::Ref<CurrencyObtained> currency;
    Platform::Ref<ItemObtained> items;
};

// Three rewards arrive in one message and wait in a queue. Each close moves to the next one, and
// the close with nothing left behind it shuts the pop-up. The ids come as the text "1" and the
// number 8, so both forms must be read. The tap hint shows for the pack and not for gold or
// protection hours.
TEST_F(ObtainedTest, TheServersConsumablesShowOneByOneAndTheThirdCloseCloses) {
    EXPECT_EQ(ICurrencyObtained::GetInstance(), currency.Get()) << "registered before first shown";
    DeliverSubcommand(
        Sub("s_consumables_given",
            {{"consumables_and_quantity", Json::parse(R"([{"consumable":"1","quantity":"100"},
                                  {"consumable":8,"quantity":2},
                                  {"consumable":14,"quantity":1}])")}}));
    EXPECT_TRUE(currencyObject->ActiveSelf());
    EXPECT_EQ(Shown(), Currency::Gold);
    EXPECT_FALSE(currency->tapToUseItTextGO->ActiveSelf());
    EXPECT_EQ(controller->GetStack().size(), 1u);
    EXPECT_TRUE(Platform::UITree::Click("CurrencyObtained/Window/CloseButton"));
    EXPECT_EQ(Shown(), Currency::EnergyPack1);
    EXPECT_TRUE(currency->tapToUseItTextGO->ActiveSelf());
    EXPECT_TRUE(Platform::UITree::Click("CurrencyObtained/Window/CloseButton"));
    EXPECT_EQ(Shown(), Currency::ProtectionHour);
    EXPECT_FALSE(currency->tapToUseItTextGO->ActiveSelf());
    EXPECT_TRUE(currencyObject->ActiveSelf());
    EXPECT_TRUE(Platform::UITree::Click("CurrencyObtained/Window/CloseButton"));
    // The pop-up is checked after a frame has run, so the closing may finish in that frame.
    Step();
    EXPECT_FALSE(currencyObject->ActiveSelf()) << "the third close closes the pop-up";
    EXPECT_TRUE(controller->GetStack().empty());
}

// The first entry's id is not a number and the second has none, so both are dropped and the third
// is shown without a tap. The empty queue afterwards shows that the bad entries were removed, not
// put back for later.
TEST_F(ObtainedTest, ABadEntryIsDroppedAndTheNextShown) {
    currency->ShowListOneByOne(Json::parse(R"([{"consumable":"gems","quantity":"1"},
                                               {"quantity":"1"},
                                               {"consumable":2,"quantity":"50"}])"));
    EXPECT_EQ(Shown(), Currency::Gems);
    EXPECT_EQ(currency->stackableItem->currencyQuantity, 50);
    EXPECT_TRUE(currency->Pending().empty());
    currency->ShowListOneByOne(Json::object());  // not a list: nothing new
    EXPECT_EQ(Shown(), Currency::Gems);
}

// The queue holds currency 9, EnergyPack2, and then gems. An unpacked event for EnergyPack1 must
// leave the pop-up alone; without that comparison, opening a different pack would skip a reward
// the player has not dealt with.
TEST_F(ObtainedTest, OpeningTheShownPackMovesOnOnlyForThatCurrency) {
    currency->ShowListOneByOne(Json::parse(R"([{"consumable":9,"quantity":1},
                                               {"consumable":2,"quantity":5}])"));
    Step();
    CoreManager::OnCurrencyUnpacked.Invoke(Currency::EnergyPack1);
    EXPECT_EQ(Shown(), Currency::EnergyPack2) << "another currency: stays";
    CoreManager::OnCurrencyUnpacked.Invoke(Currency::EnergyPack2);
    EXPECT_EQ(Shown(), Currency::Gems);
    EXPECT_FALSE(currency->tapToUseItTextGO->ActiveSelf());
}

// The first three entries have a null id, no item_id at all, and an id the player does not hold.
// All are passed over at once, so the pop-up opens on sword-7 and the helmet follows after one
// continue.
TEST_F(ObtainedTest, ItemsShowOneByOneSkippingWhatIsNotHeld) {
    auto fighter = InstantiateFighter("Player", 0, CharacterManager::Player);
    ASSERT_NE(fighter, nullptr);
    auto inventory = Platform::GameObject::Create("Inventory")->AddComponent<InventoryUI>();
    // The inventory gets its fighter by hand here, and is then stored in the screens registry
    // before the server's message arrives.
    inventory->m_fightChar = Platform::Ref<FightCharacter>(*fighter);
    screens->inventoryUI = inventory;
    OwnedItem(CharacterManager::Player, "sword-7", 1006);
    OwnedItem(CharacterManager::Player, "helm-7", 1000);
    DeliverSubcommand(Sub("s_items_given", {{"items", Json::parse(R"([{"item_id":null},{"id":"x"},
                                                              {"item_id":"not-held"},
                                                              {"item_id":"sword-7"},
                                                              {"item_id":"helm-7"}])")}}));
    ASSERT_TRUE(itemObject->ActiveSelf());
    EXPECT_EQ(items->inventoryItemButton->ItemInstanceId, "sword-7");
    EXPECT_TRUE(items->inventoryItemButton->IsEnabled());
    // The button leads to the tab that fits the item shown, here WEAPONS for the sword, and does
    // not advance the queue.
    EXPECT_TRUE(Platform::UITree::Click("ItemObtained/Window/InventoryButton"));
    EXPECT_EQ(inventory->m_currentTab, EInventoryTab::WEAPONS);
    EXPECT_TRUE(itemObject->ActiveSelf()) << "the inventory button leaves the pop-up open";
    EXPECT_TRUE(Platform::UITree::Click("ItemObtained/Window/ContinueButton"));
    EXPECT_EQ(items->inventoryItemButton->ItemInstanceId, "helm-7");
    EXPECT_TRUE(Platform::UITree::Click("ItemObtained/Window/ContinueButton"));
    Step();
    EXPECT_FALSE(itemObject->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::Testing
