// The treasure crypt: dealing, the free pick, paid picks, buying all and
// closing, played through the server's messages and touches on the cards.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/handlers/ITreasureCrypt.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "items/ChestScreens.h"
#include "items/TreasureCryptCard.h"
#include "items/TreasureCryptHelpers.h"
#include "items/TreasureCryptUI.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UITree.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Plays visits to the crypt from both ends: server messages go in through Offer, Reply and Refuse,
// touches and clicks through TapCard and the UI tree, and the tests read the cards, the controls
// and the commands sent. A visit has a fixed order: the offer deals the cards face up, Start turns
// them down, and the free pick then locks picking and the back key until an answer, an error or
// the time-out. Gems and the back-key flag live outside the fixture, so set-up and tear-down reset
// them.
Json Rewards(std::vector<std::pair<int, int>> rewards) {
    Json list = Json::array();
    // The consumable goes out as text and the quantity as a number, so the reader of the list has
    // to take both forms.
    for (auto [consumable, quantity] : rewards)
        list.push_back({{"consumable", std::to_string(consumable)}, {"quantity", quantity}});
    return list;
}

// Clock, Step, Reply and Refuse are public because the answer table calls them through a
// TreasureCryptTest reference from inside a derived test class, where C++ denies access to
// protected members of the base.
class TreasureCryptTest : public ItemsTest {
public:
    using ItemsTest::Clock;
    using ItemsTest::Step;

protected:
    void SetUp() override {
        ItemsTest::SetUp();
        ChestScreens::Build(nullptr);
        Step();
        // Passing true includes inactive objects, so the crypt is found while its screen is
        // closed.
        crypt = Platform::FindObjectOfType<TreasureCryptUI>(true);
        ASSERT_TRUE(crypt);
        // With no gems, a pick that is sent to the server must be the free one.
        CharacterManager::Player.SetGems(0);
    }
    void TearDown() override {
        GlobalInfo::GetInstance().BlockBack = false;
        TreasureCryptUI::OnOpenBuyGems.Clear();
        ItemsTest::TearDown();
    }

    // Card i takes reward i of this list, so card 3 shows 200 of consumable 1, which is gold. The
    // two prices come in different forms, one as text and one as a number.
    void Offer(const Json& flag = true) {
        DeliverSubcommand({{"command", "s_update_show_treasure_crypt"},
                           {"treasure_crypt_info",
                            {{"show_treasure_crypt", flag},
                             {"single_card_price", "10"},
                             {"all_cards_price", 40},
                             {"possible_rewards",
                              Rewards({{1, 100}, {2, 5}, {3, 1}, {1, 200}, {2, 10}, {4, 2}})}}}});
    }
    // Offered, dealt and turned face down: the free pick is next.
    void ReadyToPick() {
        Offer();
        Advance(1.5);
        ASSERT_TRUE(Platform::UITree::Click("TreasureCrypt/Screen/StartButton"));
        // Six cards turn 200 ms apart: the last starts at 1.0 s, which leaves the rest of the wait
        // for its turn to end.
        Advance(3.0);
        ASSERT_TRUE(crypt->PickingEnabled());
    }
    TreasureCryptCard& Card(size_t i) { return *crypt->cardsList.at(i).Get(); }
    // A finger down and up on the card's projected centre.
    void TapCard(size_t i) {
        Platform::Camera* camera = crypt->treasureCryptRaycastHelper->guiCamera.Get();
        // Projects through the raycast helper's own camera, so the touch lands on the card
        // wherever it was dealt.
        const glm::vec3 p = camera->WorldToScreenPoint(Card(i).GetTransform().GetPosition());
        Platform::Input::BeginTouch(0, {p.x, p.y});
        Step();
        Platform::Input::EndTouch(0);
        Step();
        Step();
    }

public:
    void Reply(const char* command, const Json& list) {
        DeliverSubcommand({{"command", command}, {"consumables_and_quantity", list}});
    }
    // This error is a message of its own and names no purchase, so the crypt has to tie it to the
    // pick it is waiting for.
    void Refuse() {
        socket->Deliver("s_send_error", Json::array({Json{{"message", "ERR_NOT_ENOUGH_CURRENCY"},
                                                          {"error_code", 1},
                                                          {"must_reboot", false}}}));
    }

protected:
    // Counts resends too, so after a long wait a test must compare with an earlier count.
    size_t Sent(const std::string& name) const { return CommandData(name).size(); }
    bool BackBlocked() const { return GlobalInfo::GetInstance().BlockBack; }
    // A path that finds nothing counts as hidden, as does an active control inside an inactive
    // panel.
    bool Shown(const char* path) const {
        auto object = Platform::UITree::Find(path);
        return object && object->ActiveInHierarchy();
    }

    Platform::Ref<TreasureCryptUI> crypt;
};

TEST_F(TreasureCryptTest, OnlyATrueFlagOpensTheCrypt) {
    // Text that is not a boolean, a non-zero number and an empty list count as false here.
    for (const Json& flag : {Json(false), Json("False"), Json("maybe"), Json(3), Json::array()}) {
        Offer(flag);
        EXPECT_FALSE(crypt->IsOpen()) << flag.dump();
        EXPECT_FALSE(crypt->screenContainer->ActiveSelf());
    }
    EXPECT_EQ(controller->Top(), nullptr);
    EXPECT_FALSE(BackBlocked());
    Offer("TRUE");
    EXPECT_TRUE(crypt->IsOpen());
}

TEST_F(TreasureCryptTest, CardsDealFaceUpAfter300MsThenStartIsOffered) {
    Offer();
    EXPECT_EQ(controller->Top(), crypt->screenInfo.Get());
    EXPECT_TRUE(BackBlocked());
    EXPECT_FALSE(Card(0).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown("TreasureCrypt/Screen/CloseButton"));
    // Just past the 300 ms delay: the first card is out, but the deal is still running.
    Advance(0.32);
    EXPECT_TRUE(Card(0).GetGameObject().ActiveSelf());
    EXPECT_FALSE(crypt->PickingEnabled());
    Advance(1.0);
    EXPECT_TRUE(Shown("TreasureCrypt/Screen/StartButton"));
    // Picking reads as enabled before Start has been pressed; what stops a touch from buying at
    // this stage is that the cards are face up.
    EXPECT_TRUE(crypt->PickingEnabled());
    EXPECT_FALSE(BackBlocked());
    for (size_t i = 0; i < crypt->cardsList.size(); ++i) {
        EXPECT_TRUE(Card(i).isCardUp);
        EXPECT_EQ(Card(i).positionIndex, static_cast<int>(i));
    }
    EXPECT_EQ(Card(3).ShownCurrency(), Currency::Gold);
    EXPECT_EQ(Card(3).ShownQuantity(), 200);
    EXPECT_EQ(Platform::UITree::ReadText("TreasureCrypt/Screen/BuyPanel/SingleCost"), "10");
    // The dump tells where each card is on the screen.
    bool listed = false;
    for (const std::string& line : Platform::UITree::DumpLines())
        listed |= line.rfind("TreasureCrypt ", 0) == 0 && line.find(" card5=") != std::string::npos;
    EXPECT_TRUE(listed);
}

TEST_F(TreasureCryptTest, TouchingAFaceUpCardBuysNothing) {
    Offer();
    Advance(1.5);
    TapCard(1);
    EXPECT_EQ(Sent("c_buy_single_treasure_crypt_card"), 0u);
}

TEST_F(TreasureCryptTest, StartTurnsTheCardsDown200MsApart) {
    Offer();
    Advance(1.5);
    ASSERT_TRUE(Platform::UITree::Click("TreasureCrypt/Screen/StartButton"));
    EXPECT_TRUE(BackBlocked());
    EXPECT_FALSE(crypt->PickingEnabled());
    // The card counts as down as soon as its turn begins, with no time passed since the click.
    EXPECT_FALSE(Card(0).isCardUp);
    EXPECT_TRUE(Card(1).isCardUp);
    Advance(0.21);
    EXPECT_FALSE(Card(1).isCardUp);
    EXPECT_TRUE(Card(2).isCardUp);
    Advance(3.0);
    EXPECT_TRUE(crypt->PickingEnabled());
    EXPECT_FALSE(BackBlocked());
    EXPECT_TRUE(Card(5).backImage->ActiveSelf());
    EXPECT_FALSE(Card(5).frontImage->ActiveSelf());
}

TEST_F(TreasureCryptTest, TheFirstPickIsFreeEvenWithoutGems) {
    ReadyToPick();
    TapCard(2);
    EXPECT_EQ(Sent("c_buy_single_treasure_crypt_card"), 1u);
    EXPECT_FALSE(Shown("TreasureCrypt/Screen/BuyPanel"));
    EXPECT_FALSE(crypt->PickingEnabled());
    EXPECT_TRUE(BackBlocked());
    EXPECT_FALSE(Shown("TreasureCrypt/Screen/CloseButton"));

    Reply("s_update_buy_single_treasure_crypt_card", Rewards({{1, 77}}));
    Advance(0.5);
    EXPECT_TRUE(Card(2).isCardUp);
    // The offer had put 1 of consumable 3 on this card, so 77 proves that it now shows the reply's
    // reward.
    EXPECT_EQ(Card(2).ShownQuantity(), 77);
    EXPECT_TRUE(Card(2).frontImage->ActiveSelf());
    EXPECT_TRUE(Shown("TreasureCrypt/Screen/CloseButton"));
    EXPECT_TRUE(crypt->PickingEnabled());
    EXPECT_FALSE(BackBlocked());
    EXPECT_FALSE(crypt->IsFirstPurchase());

    // A later pick goes through the buy panel and needs the gems.
    TapCard(4);
    EXPECT_TRUE(Shown("TreasureCrypt/Screen/BuyPanel"));
    ASSERT_TRUE(Platform::UITree::Click("TreasureCrypt/Screen/BuyPanel/BuySingleButton"));
    // The count stays at 1: with 0 gems against a price of 10, the purchase is stopped before it
    // reaches the server.
    EXPECT_EQ(Sent("c_buy_single_treasure_crypt_card"), 1u);
    EXPECT_NE(MessageBoxText().find("enough gems"), std::string::npos) << MessageBoxText();
}

TEST_F(TreasureCryptTest, BuyAllAfterTheFreePickTurnsTheRestUpInListOrder) {
    ReadyToPick();
    TapCard(2);
    Reply("s_update_buy_single_treasure_crypt_card", Rewards({{1, 77}}));
    Advance(0.5);
    // Exactly the price of all cards, so this also checks that an equal amount is enough.
    CharacterManager::Player.SetGems(40);
    TapCard(0);
    ASSERT_TRUE(Platform::UITree::Click("TreasureCrypt/Screen/BuyPanel/BuyAllButton"));
    EXPECT_EQ(Sent("c_buy_all_treasure_crypt_cards"), 1u);
    Reply("s_update_buy_all_treasure_crypt_cards",
          Rewards({{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}));
    // Card 2 is already up and is skipped, so the five rewards go to the other cards: the third,
    // with quantity 3, lands on card 3.
    const size_t order[] = {0, 1, 3, 4, 5};
    for (size_t n = 0; n < 5; ++n) {
        EXPECT_TRUE(Card(order[n]).isCardUp) << n;
        EXPECT_EQ(Card(order[n]).ShownQuantity(), static_cast<int>(n + 1));
        if (n + 1 < 5) {
            EXPECT_FALSE(Card(order[n + 1]).isCardUp) << n;
        }
        Advance(0.2);
    }
    Advance(0.2);
    EXPECT_TRUE(crypt->PickingEnabled());
    EXPECT_FALSE(BackBlocked());
    EXPECT_FALSE(Shown("TreasureCrypt/Screen/BuyPanel"));

    // Every card up: closing asks nothing.
    ASSERT_TRUE(Platform::UITree::Click("TreasureCrypt/Screen/CloseButton"));
    EXPECT_EQ(Sent("c_close_treasure_crypt_screen"), 1u);
    EXPECT_FALSE(crypt->IsOpen());
    EXPECT_EQ(controller->Top(), nullptr);
}

TEST_F(TreasureCryptTest, CloseIsHiddenUntilTheFirstReplyAndAsksWithCardsDown) {
    ReadyToPick();
    // Called directly, as the close button is hidden before the first reply; the request is
    // ignored.
    crypt->TryToCloseScreen();
    EXPECT_TRUE(crypt->IsOpen());
    TapCard(1);
    Reply("s_update_buy_single_treasure_crypt_card", Rewards({{1, 5}}));
    Advance(0.5);
    ASSERT_TRUE(Platform::UITree::Click("TreasureCrypt/Screen/CloseButton"));
    EXPECT_TRUE(crypt->IsOpen());
    EXPECT_NE(Platform::UITree::ReadText("YesNoBox/Panel/Question").find("face down"),
              std::string::npos);
    EXPECT_FALSE(crypt->PickingEnabled());  // a dialog over the crypt
    ASSERT_TRUE(Platform::UITree::Click("YesNoBox/Panel/NoButton"));
    EXPECT_TRUE(crypt->IsOpen());
    EXPECT_TRUE(crypt->PickingEnabled());
    ASSERT_TRUE(Platform::UITree::Click("TreasureCrypt/Screen/CloseButton"));
    ASSERT_TRUE(Platform::UITree::Click("YesNoBox/Panel/YesButton"));
    EXPECT_FALSE(crypt->IsOpen());
    // One command for two presses of the close button: the one answered with No sent nothing.
    EXPECT_EQ(Sent("c_close_treasure_crypt_screen"), 1u);
    EXPECT_EQ(controller->Top(), nullptr);
    EXPECT_FALSE(BackBlocked());
}

TEST_F(TreasureCryptTest, AnEmptyReplyAnErrorOrNoReplyGiveTheControlsBack) {
    const struct {
        const char* name;
        std::function<void(TreasureCryptTest&)> answer;
    } cases[] = {
        {"empty",
         [](TreasureCryptTest& t) {
             t.Reply("s_update_buy_single_treasure_crypt_card", Json::array());
         }},
        {"bad",
         [](TreasureCryptTest& t) {
             t.Reply("s_update_buy_single_treasure_crypt_card",
                     Json::array({{{"consumable", "x"}}}));
         }},
        {"error", [](TreasureCryptTest& t) { t.Refuse(); }},
        {"time-out",
         [](TreasureCryptTest& t) {
             // Moves the clock past the limit in one jump; the step after it lets the crypt
             // notice.
             t.Clock().Advance(TreasureCryptUI::K_REPLY_TIMEOUT_SECONDS + 1);
             t.Step();
         }},
    };
    // The cases share one screen, so each has to end with the crypt closed before the next offer.
    for (const auto& c : cases) {
        ReadyToPick();
        TapCard(3);
        ASSERT_TRUE(BackBlocked()) << c.name;
        c.answer(*this);
        Step();
        // The server's refusal comes with its box over the crypt.
        if (Shown("MessageBox/Box/Button")) {
            // The box has to go first, since a dialog over the crypt keeps picking disabled.
            ASSERT_TRUE(Platform::UITree::Click("MessageBox/Box/Button"));
        }
        EXPECT_TRUE(crypt->PickingEnabled()) << c.name;
        EXPECT_FALSE(BackBlocked()) << c.name;
        EXPECT_FALSE(Card(3).isCardUp) << c.name;
        // The player is never kept in: the close control and the back key
        // both lead out.
        EXPECT_TRUE(Shown("TreasureCrypt/Screen/CloseButton")) << c.name;
        // The menu's back key, free again.
        SignalBus<SignalScreenClose>::Fire({});
        // Cards are still face down, so leaving by the back key asks for confirmation too.
        ASSERT_TRUE(Platform::UITree::Click("YesNoBox/Panel/YesButton")) << c.name;
        EXPECT_FALSE(crypt->IsOpen()) << c.name;
        Step();
    }
}

// A pick whose answer never came may have been counted: the next one goes
// through the buy panel with its price.
TEST_F(TreasureCryptTest, AfterALostFreePickTheNextPickIsPaid) {
    ReadyToPick();
    TapCard(3);
    Advance(TreasureCryptUI::K_REPLY_TIMEOUT_SECONDS + 1);
    EXPECT_FALSE(crypt->IsFirstPurchase());
    // (The lost one goes again every 5 s: count what is new.)
    const size_t sent = Sent("c_buy_single_treasure_crypt_card");
    TapCard(1);
    EXPECT_TRUE(Shown("TreasureCrypt/Screen/BuyPanel"));
    EXPECT_EQ(Sent("c_buy_single_treasure_crypt_card"), sent);
}

TEST_F(TreasureCryptTest, TheShippedAnimatorsLoad) {
    // A controller that cannot be loaded tests as false, and the printed key tells which of the
    // three it was.
    for (const char* key : {ChestScreens::K_CHEST_ANIMATOR, ChestScreens::K_CRYPT_ANIMATOR,
                            ChestScreens::K_CARD_ANIMATOR})
        EXPECT_TRUE(Platform::Anim::AnimatorController::Load(key)) << key;
}

}  // namespace
}  // namespace Korvane::Testing
