#pragma once
// The treasure crypt, a card game the server offers now and then
// ("s_update_show_treasure_crypt"). The cards are dealt face up, reward i
// on card i; on start they turn face down and shuffle (an animation only:
// the list and the indexes stay). The first face-down pick is free, later
// ones cost gems through the buy panel, or all remaining cards can be
// bought at once. The server decides each reward; the client puts it on
// the card touched and turns it up. Balances follow the server's updates.
//
// The back key is blocked while cards deal, shuffle or wait for a reply,
// and picking (TreasureCryptRaycastHelper) is off then. A pick waits through
// the shared wait: its reply, its server error or the reply time-out turns
// both back, and a refused or lost first pick shows the close control too.
// The crypt's stack entry is its own: it pops only that, and frees the back
// key however it goes away.

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "connection/handlers/ITreasureCrypt.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/ServerWait.h"
#include "foundation/ui/Signals.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class TreasureCryptCard;
class TreasureCryptRaycastHelper;

class TreasureCryptUI : public Platform::Component,
                        public ITreasureCrypt,
                        public Platform::IUIStateReporter {
public:
    static constexpr float K_DEAL_IN_SECONDS = 0.3f;
    static constexpr float K_CARD_INTERVAL_SECONDS = 0.2f;
    // A pick unanswered this long gives the controls back.
    static constexpr float K_REPLY_TIMEOUT_SECONDS = 15.0f;

    Platform::Ref<Platform::GameObject> screenContainer;
    std::vector<Platform::Ref<TreasureCryptCard>> cardsList;
    Platform::Ref<Platform::Anim::Animator> anim;
    Platform::Ref<Platform::GameObject> startButton;
    Platform::Ref<Platform::GameObject> closeButton;
    Platform::Ref<Platform::GameObject> buyCardsContainer;
    Platform::Ref<Platform::Text> singleCardCostText;
    Platform::Ref<Platform::Text> allCardsCostText;
    Platform::Ref<TreasureCryptRaycastHelper> treasureCryptRaycastHelper;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    // Raised when the player is sent to buy gems; the shop's gem pop-up
    // attaches here.
    static inline Platform::Event<> OnOpenBuyGems;

    void Show(const nlohmann::ordered_json& info) override;
    void OnStartButtonPress();
    void BuySingleCard();
    void BuyAllCards();
    void ShowBuyCardsContainer(bool show);
    void TryToCloseScreen();
    void OnBackPressed();
    void OpenBuyGems();
    void Close();
    void ManageBuyCard(TreasureCryptCard& card);
    // A card touched while picking is on: a face-up card explains its
    // reward, a face-down one is picked.
    void OnCardTouched(TreasureCryptCard& card);
    void EnableCardRayCast(bool enable);
    void OnMoveCardsInAnimationFinished();
    void OnShuffleCardsInAnimationFinished();
    void ShowSingleCardReward(const nlohmann::ordered_json& list);
    void ShowAllCardRewards(const nlohmann::ordered_json& list);

    bool IsOpen() const { return m_open; }
    bool IsFirstPurchase() const { return isFirstPurchase; }
    int SelectedIndex() const { return selectedIndex; }
    int SingleCardPrice() const { return singleCardPrice; }
    int AllCardsPrice() const { return allCardsPrice; }
    bool PickingEnabled() const;

    // " card<i>=x,y,up" per card: its centre projected by the GUI camera.
    void AppendUIState(std::string& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PrepareScreen();
    void Ask(const char* command, bool holdAfterAnswer);
    bool Send(const char* command);
    void OnPickEnded(ServerWait::EEnd end);
    void OnScreenShown(const SignalScreenShow& signal);
    void OnScreenClosed(const SignalScreenClose& signal);
    void Unsubscribe();
    // Frees the back key and pops the crypt's own entry, if on top.
    void LeaveStack();
    Platform::Routine DealIn();
    Platform::Routine TurnCardsDown();
    Platform::Routine GiveAllRewards(std::vector<std::pair<int, int>> rewards);

    bool isFirstPurchase = true;
    int selectedIndex = -1;
    int singleCardPrice = 0;
    int allCardsPrice = 0;
    bool m_open = false;
    bool m_subscribed = false;
    // A pick or buy-all on its way: picking off and the back key blocked.
    ServerWait m_wait{"treasure_crypt"};
    int m_singleListener = 0;
    int m_allListener = 0;
};

}  // namespace Korvane
