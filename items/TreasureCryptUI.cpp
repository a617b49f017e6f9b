/*
 * Runs the crypt screen from the server's offer to its close. Show reads the offer, resets the
 * cards and starts the deal; the animation ends and the start button carry the game on to the
 * picks. A pick goes through Ask and Send, and its reply returns through the CoreManager
 * listeners, which need m_wait to accept it before they touch a card. Callbacks can arrive late,
 * so many of them first check m_open. Close, OnDisable and OnDestroy all clear that flag, drop the
 * signal subscriptions and give back the back key and the stack entry.
 */
#include "items/TreasureCryptUI.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/WholeInt.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/NotEnoughCurrencyBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/TreasureCryptCard.h"
#include "items/TreasureCryptHelpers.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/render/Camera.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "TreasureCrypt";
using Json = nlohmann::ordered_json;

// Tolerant: a whole number in text or a number with a fraction (cut).
std::optional<int> TolerantInt(const Json& map, const char* key) {
    namespace Loose = Platform::Loose;
    const Json* value = Loose::Find(map, key);
    if (!value || !(value->is_string() || value->is_number()))
        return std::nullopt;
    if (std::optional<int> whole = WholeInt(*value))
        return whole;
    // Reached when the value is no whole number: "12.7" becomes 12 and -3.9 becomes -3, as the
    // cast cuts toward zero. The bound lies just under the int limit of 2147483647, because
    // casting a double beyond that limit is undefined; 3e9 therefore gives nothing.
    const std::optional<double> number = Loose::ParseDouble(Loose::ToText(*value));
    if (!number || std::fabs(*number) > 2.0e9)
        return std::nullopt;
    return static_cast<int>(*number);
}

// A reward entry: {"consumable", "quantity"}.
std::optional<std::pair<int, int>> Reward(const Json& entry) {
    const std::optional<int> consumable = TolerantInt(entry, "consumable");
    const std::optional<int> quantity = TolerantInt(entry, "quantity");
    // Half an entry is no reward: with a consumable but no quantity the caller gets nothing and
    // leaves its card alone.
    if (!consumable || !quantity)
        return std::nullopt;
    return std::make_pair(*consumable, *quantity);
}

void BlockBack(bool block) {
    GlobalInfo::GetInstance().BlockBack = block;
}

}  // namespace

void TreasureCryptUI::Awake() {
    SetInstance(this, GetGameObject());
    m_wait.owner = Platform::Ref<Platform::Component>(*this);
    m_wait.blockBack = true;
    m_wait.timeoutSeconds = K_REPLY_TIMEOUT_SECONDS;
    // The wait's callback holds a Ref instead of this, and looks the crypt up when it runs.
    Platform::Ref<TreasureCryptUI> self(*this);
    m_wait.onEnd = [self](ServerWait::EEnd end) {
        if (TreasureCryptUI* crypt = self.Get())
            crypt->OnPickEnded(end);
    };
}

// A pick refused or unanswered must not keep the player in: the close
// control shows. A lost answer may have been counted, so the next pick is
// not taken for the free one.
void TreasureCryptUI::OnPickEnded(ServerWait::EEnd end) {
    // An answer is dealt with by ShowSingleCardReward or ShowAllCardRewards, and a closed screen
    // needs no controls.
    if (!m_open || end == ServerWait::EEnd::ANSWER || end == ServerWait::EEnd::CLOSED)
        return;
    SetShown(closeButton, true);
    // Other endings leave the flag as it was, so a first pick the server refused can be tried
    // again as the free one.
    if (end == ServerWait::EEnd::TIMEOUT)
        isFirstPurchase = false;
}

void TreasureCryptUI::OnDestroy() {
    ClearInstance(this);
    Unsubscribe();
    // If OnDisable or Close ran before, m_open is already false and the stack is not popped a
    // second time.
    if (m_open) {
        m_open = false;
        LeaveStack();
    }
}

void TreasureCryptUI::OnEnable() {
    Platform::Ref<TreasureCryptUI> self(*this);
    // The returned ids are kept because OnDisable needs them to remove exactly these two
    // listeners. Replies are heard only while the component is enabled.
    m_singleListener =
        CoreManager::OnBuySingleTreasureCryptCardReceived.Add([self](const Json& list) {
            if (TreasureCryptUI* crypt = self.Get())
                crypt->ShowSingleCardReward(list);
        });
    m_allListener = CoreManager::OnBuyAllTreasureCryptCardsReceived.Add([self](const Json& list) {
        if (TreasureCryptUI* crypt = self.Get())
            crypt->ShowAllCardRewards(list);
    });
}

void TreasureCryptUI::OnDisable() {
    CoreManager::OnBuySingleTreasureCryptCardReceived.Remove(m_singleListener);
    CoreManager::OnBuyAllTreasureCryptCardsReceived.Remove(m_allListener);
    // Disabled while open: the screen is taken down locally, and unlike Close this path sends the
    // server no command.
    if (m_open) {
        m_open = false;
        Unsubscribe();
        LeaveStack();
        SetShown(screenContainer, false);
    }
}

void TreasureCryptUI::Show(const Json& info) {
    namespace Loose = Platform::Loose;
    if (!Loose::IsMap(info) || info.empty())
        return;
    const Json* flag = Loose::Find(info, "show_treasure_crypt");
    // Only a single value can be a flag, so lists and maps are turned away before the text
    // conversion. An unreadable flag is logged, while a plain false just ends the call.
    const std::optional<bool> show = flag && !flag->is_object() && !flag->is_array()
                                         ? Loose::ParseBool(Loose::ToText(*flag))
                                         : std::nullopt;
    if (!show) {
        Platform::Log::Warning(K_TAG, "\"show_treasure_crypt\" is not a boolean; ignored");
        return;
    }
    if (!*show)
        return;

    // Rewards are laid out only if both prices can be read, yet the screen opens either way. With
    // a single price of "50" and an all-cards price of "abc", the prices become 50 and 0 and the
    // cards keep their former contents. A missing key leaves the former price, and the second
    // price is looked at only when the first is readable.
    bool pricesRead = false;
    if (const Json* single = Loose::Find(info, "single_card_price")) {
        const std::optional<int> price = Loose::ParseInt(Loose::ToText(*single));
        singleCardPrice = price.value_or(0);
        if (price) {
            if (const Json* all = Loose::Find(info, "all_cards_price")) {
                const std::optional<int> allPrice = Loose::ParseInt(Loose::ToText(*all));
                allCardsPrice = allPrice.value_or(0);
                pricesRead = allPrice.has_value();
            }
        }
    }
    const Json& rewards = Loose::GetList(info, "possible_rewards");
    if (pricesRead && !rewards.empty()) {
        // The shorter list sets the count: with 10 cards and 8 rewards, cards 8 and 9 keep what
        // they had. An unreadable entry skips just its own card, so the others stay matched by
        // index.
        const size_t count = std::min(cardsList.size(), rewards.size());
        for (size_t i = 0; i < count; ++i) {
            TreasureCryptCard* card = cardsList[i].Get();
            const auto reward = Reward(rewards[i]);
            if (card && reward)
                card->SetCurrency(static_cast<Currency>(reward->first), reward->second);
        }
    }

    PrepareScreen();
    // A second Show on an open crypt resets the cards but must not announce or subscribe again.
    // Announcing comes before subscribing, so a signal raised by it cannot reach the crypt's own
    // handlers.
    if (!m_subscribed) {
        ScreenContract::AnnounceShown(screenInfo);
        // The delegates are bound to this directly, not through a Ref, so Unsubscribe has to run
        // before the crypt is gone.
        SignalBus<SignalScreenShow>::Subscribe(
            Delegate<const SignalScreenShow&>::Bind(this, &TreasureCryptUI::OnScreenShown));
        SignalBus<SignalScreenClose>::Subscribe(
            Delegate<const SignalScreenClose&>::Bind(this, &TreasureCryptUI::OnScreenClosed));
        m_subscribed = true;
    }
    m_open = true;
    // Stays blocked until OnMoveCardsInAnimationFinished.
    BlockBack(true);
    SetShown(screenContainer, true);
    StartRoutine(DealIn());
}

void TreasureCryptUI::PrepareScreen() {
    if (Platform::Text* text = singleCardCostText.Get())
        text->SetText(std::to_string(singleCardPrice));
    if (Platform::Text* text = allCardsCostText.Get())
        text->SetText(std::to_string(allCardsPrice));
    SetShown(closeButton, false);
    SetShown(startButton, false);
    SetShown(buyCardsContainer, false);
    EnableCardRayCast(false);
    for (size_t i = 0; i < cardsList.size(); ++i) {
        TreasureCryptCard* card = cardsList[i].Get();
        if (!card)
            continue;
        // Ties the card to its place in the list; ShowSingleCardReward later finds the picked card
        // by this number.
        card->positionIndex = static_cast<int>(i);
        // Inactive cards play no animation: turn the face at once.
        card->isCardUp = true;
        card->ShowCardFrontImage();
        card->GetGameObject().SetActive(false);
    }
    isFirstPurchase = true;
    // No card is picked yet; -1 matches no positionIndex.
    selectedIndex = -1;
    SceneReferences* refs = SceneReferences::Instance();
    if (CurrenciesUI* bar = refs ? refs->currenciesUI.Get() : nullptr)
        bar->SetLayout(EInfoButtonLayout::TREASURE_CRYPT);
}

Platform::Routine TreasureCryptUI::DealIn() {
    co_await Platform::WaitForSeconds(K_DEAL_IN_SECONDS);
    // PrepareScreen switched the cards off, so they must be on again before the move-in clip
    // starts.
    for (const auto& card : cardsList)
        if (card)
            card->GetGameObject().SetActive(true);
    // Without an animator no clip event will come, so the end is called here; otherwise the start
    // button would never show and the back key would stay blocked.
    if (Platform::Anim::Animator* animator = anim.Get())
        animator->Play("MoveCardsIn", 0, 0.0f);
    else
        OnMoveCardsInAnimationFinished();
}

void TreasureCryptUI::OnMoveCardsInAnimationFinished() {
    // The clip can end after the screen has closed; going on would turn picking on and change the
    // back key for whatever is shown by then.
    if (!m_open)
        return;
    SetShown(startButton, true);
    // The cards still lie face up, so a touch now only explains a reward.
    EnableCardRayCast(true);
    BlockBack(false);
}

void TreasureCryptUI::OnStartButtonPress() {
    if (!m_open)
        return;
    // Start button, picking and back key all go off before the routine starts, so no second start
    // or pick comes between the flips.
    SetShown(startButton, false);
    EnableCardRayCast(false);
    BlockBack(true);
    StartRoutine(TurnCardsDown());
}

Platform::Routine TreasureCryptUI::TurnCardsDown() {
    for (size_t i = 0; i < cardsList.size(); ++i) {
        // The pause comes before each card but the first: cards 0, 1 and 2 turn at about 0, 0.2
        // and 0.4 seconds.
        if (i > 0)
            co_await Platform::WaitForSeconds(K_CARD_INTERVAL_SECONDS);
        if (TreasureCryptCard* card = cardsList[i].Get())
            card->FlipCardDown();
    }
    if (Platform::Anim::Animator* animator = anim.Get())
        animator->Play("ShuffleCards", 0, 0.0f);
    else
        OnShuffleCardsInAnimationFinished();
}

void TreasureCryptUI::OnShuffleCardsInAnimationFinished() {
    if (!m_open)
        return;
    // The cards are face down now, so from here a touch picks one instead of explaining it.
    EnableCardRayCast(true);
    BlockBack(false);
}

void TreasureCryptUI::OnCardTouched(TreasureCryptCard& card) {
    if (card.isCardUp)
        card.ShowCurrencyInfo();
    else
        ManageBuyCard(card);
}

void TreasureCryptUI::ManageBuyCard(TreasureCryptCard& card) {
    // Stored before any request, because a reply entry is read only for a consumable and a
    // quantity; this index alone tells which card gets them.
    selectedIndex = card.positionIndex;
    if (isFirstPurchase)
        BuySingleCard();
    else
        ShowBuyCardsContainer(true);
}

void TreasureCryptUI::BuySingleCard() {
    // The free pick skips the gem check. Later a balance equal to the price is enough: at a price
    // of 50, 50 gems send the request and 49 open the box. No gems are taken off here.
    if (!isFirstPurchase && CharacterManager::Player.Gems() < singleCardPrice) {
        ShowNotEnoughCurrencyBox(Currency::Gems, [self = Platform::Ref<TreasureCryptUI>(*this)] {
            if (TreasureCryptUI* crypt = self.Get())
                crypt->OpenBuyGems();
        });
        return;
    }
    // A single card turns up with its answer, so nothing has to be held after it.
    Ask("c_buy_single_treasure_crypt_card", false);
}

void TreasureCryptUI::BuyAllCards() {
    if (CharacterManager::Player.Gems() < allCardsPrice) {
        ShowNotEnoughCurrencyBox(Currency::Gems, [self = Platform::Ref<TreasureCryptUI>(*this)] {
            if (TreasureCryptUI* crypt = self.Get())
                crypt->OpenBuyGems();
        });
        return;
    }
    // The cards turn up one by one after the answer: held until the last.
    Ask("c_buy_all_treasure_crypt_cards", true);
}

void TreasureCryptUI::Ask(const char* command, bool holdAfterAnswer) {
    // The wait is set up anew for each request, before Begin, since the two purchases differ in
    // how long they hold the controls.
    m_wait.components = {treasureCryptRaycastHelper};
    m_wait.holdAfterAnswer = holdAfterAnswer;
    // Send's result tells the wait whether a request really went out.
    m_wait.Begin([this, command] { return Send(command); });
}

bool TreasureCryptUI::Send(const char* command) {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(K_TAG, std::string("no connection; ") + command + " not sent");
        return false;
    }
    // Any name other than the two purchases ends in the close command, so a new command needs its
    // own branch here.
    const std::string_view name(command);
    if (name == "c_buy_single_treasure_crypt_card")
        core->C_BuySingleTreasureCryptCard();
    else if (name == "c_buy_all_treasure_crypt_cards")
        core->C_BuyAllTreasureCryptCards();
    else
        core->C_CloseTreasureCryptScreen();
    return true;
}

void TreasureCryptUI::ShowBuyCardsContainer(bool show) {
    SetShown(buyCardsContainer, show);
}

void TreasureCryptUI::ShowSingleCardReward(const Json& list) {
    // The order matters: a closed crypt does not consume the answer, and a reply the wait does not
    // accept changes no card.
    if (!m_open || !m_wait.Answer())
        return;
    // Shown before the reward is read, so an unreadable reply still lets the player leave.
    SetShown(closeButton, true);
    const std::optional<std::pair<int, int>> reward =
        list.is_array() && !list.empty() ? Reward(list.front()) : std::nullopt;
    if (!reward) {
        // Nothing to put on a card: the player may still pick or leave.
        if (!list.empty())
            Platform::Log::Warning(K_TAG, "an unreadable single-card reward; no card changes");
        // Leaves isFirstPurchase and the buy panel as they were.
        return;
    }
    for (const auto& ref : cardsList) {
        TreasureCryptCard* card = ref.Get();
        if (card && card->positionIndex == selectedIndex) {
            // The reward goes on while the card is still face down, so the flip never uncovers the
            // dealt contents.
            card->SetCurrency(static_cast<Currency>(reward->first), reward->second);
            card->FlipCardUp();
            break;
        }
    }
    isFirstPurchase = false;
    ShowBuyCardsContainer(false);
}

void TreasureCryptUI::ShowAllCardRewards(const Json& list) {
    if (!m_open || !m_wait.Answer())
        return;
    std::vector<std::pair<int, int>> rewards;
    if (list.is_array())
        for (const auto& entry : list)
            if (const auto reward = Reward(entry))
                rewards.push_back(*reward);
    // Started even when no entry could be read, because the routine's end releases the controls.
    StartRoutine(GiveAllRewards(std::move(rewards)));
}

// The rewards are taken by value: the routine sleeps between cards and outlives the caller's
// vector.
Platform::Routine TreasureCryptUI::GiveAllRewards(std::vector<std::pair<int, int>> rewards) {
    for (const auto& [consumable, quantity] : rewards) {
        isFirstPurchase = false;
        ShowBuyCardsContainer(false);
        for (const auto& ref : cardsList) {
            TreasureCryptCard* card = ref.Get();
            // Each reward goes to the first card still face down. FlipCardUp marks the card at
            // once, so the next reward moves on. With cards 1 and 4 down and three rewards, the
            // third finds no card and passes without a pause.
            if (card && !card->isCardUp) {
                card->SetCurrency(static_cast<Currency>(consumable), quantity);
                card->FlipCardUp();
                co_await Platform::WaitForSeconds(K_CARD_INTERVAL_SECONDS);
                break;
            }
        }
    }
    // Ends the hold BuyAllCards asked for.
    m_wait.Release();
}

void TreasureCryptUI::TryToCloseScreen() {
    // The close control doubles as the permission to leave: while it is hidden, as during the
    // deal, the call does nothing.
    if (!m_open || !closeButton || !closeButton->ActiveSelf())
        return;
    // With all cards up nothing is left to buy, so no question is asked. An empty reference counts
    // as up.
    const bool allUp = std::all_of(cardsList.begin(), cardsList.end(),
                                   [](const auto& card) { return !card || card->isCardUp; });
    if (allUp) {
        Close();
        return;
    }
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    // Without a box to ask in, closing is better than keeping the player in.
    if (!box) {
        Close();
        return;
    }
    Platform::Ref<TreasureCryptUI> self(*this);
    box->Show(
        Localized("#notice"), Localized("#treasure_crypt_remaining_cards"),
        [self] {
            if (TreasureCryptUI* crypt = self.Get())
                crypt->Close();
        },
        nullptr);
}

void TreasureCryptUI::OnBackPressed() {
    ScreenContract::RequestClose();
}

// The gem shop pop-up is the shop's screen; the crypt only asks for it.
void TreasureCryptUI::OpenBuyGems() {
    OnOpenBuyGems.Invoke();
}

void TreasureCryptUI::Close() {
    if (!m_open)
        return;
    // Cancel covers a request still unanswered, Release the hold that GiveAllRewards may still
    // have.
    m_wait.Cancel();
    m_wait.Release();
    m_open = false;
    // Comes before LeaveStack, so a close signal raised by the pop cannot reach OnScreenClosed and
    // turn picking on again.
    Unsubscribe();
    EnableCardRayCast(false);
    SetShown(screenContainer, false);
    LeaveStack();
    // Sent last: with no connection Send only logs, and the screen is already down.
    Send("c_close_treasure_crypt_screen");
}

void TreasureCryptUI::LeaveStack() {
    BlockBack(false);
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    // If another screen lies on top, a pop would remove that one instead.
    if (stack && screenInfo && stack->Top() == screenInfo.Get())
        stack->StackPop();
}

void TreasureCryptUI::Unsubscribe() {
    if (!m_subscribed)
        return;
    m_subscribed = false;
    SignalBus<SignalScreenShow>::Unsubscribe(
        Delegate<const SignalScreenShow&>::Bind(this, &TreasureCryptUI::OnScreenShown));
    SignalBus<SignalScreenClose>::Unsubscribe(
        Delegate<const SignalScreenClose&>::Bind(this, &TreasureCryptUI::OnScreenClosed));
}

// Picking casts its own physics ray, so it goes off while another screen is shown; otherwise
// touches meant for that screen could reach the cards.
void TreasureCryptUI::OnScreenShown(const SignalScreenShow&) {
    EnableCardRayCast(false);
}

void TreasureCryptUI::OnScreenClosed(const SignalScreenClose&) {
    EnableCardRayCast(true);
}

void TreasureCryptUI::EnableCardRayCast(bool enable) {
    if (TreasureCryptRaycastHelper* helper = treasureCryptRaycastHelper.Get())
        helper->SetEnabled(enable);
}

bool TreasureCryptUI::PickingEnabled() const {
    const TreasureCryptRaycastHelper* helper = treasureCryptRaycastHelper.Get();
    return helper && helper->IsEnabled();
}

void TreasureCryptUI::AppendUIState(std::string& out) const {
    const TreasureCryptRaycastHelper* helper = treasureCryptRaycastHelper.Get();
    const Platform::Camera* camera = helper ? helper->guiCamera.Get() : nullptr;
    Platform::UIState::Field(out, "picking", PickingEnabled() ? "1" : "0");
    for (size_t i = 0; i < cardsList.size(); ++i) {
        const TreasureCryptCard* card = cardsList[i].Get();
        if (!card || !camera)
            continue;
        // A face-down card 3 centred at 412.6, 300.2 is reported as field card3 with the value
        // 413,300,down. Without a camera only the picking field is written.
        const glm::vec3 p = camera->WorldToScreenPoint(card->GetTransform().GetPosition());
        Platform::UIState::Field(out, "card" + std::to_string(i),
                                 std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                                     std::to_string(static_cast<int>(std::lround(p.y))) + "," +
                                     (card->isCardUp ? "up" : "down"));
    }
}

}  // namespace Korvane
