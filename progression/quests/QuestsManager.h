#pragma once
// The quests screen: one card per quest slot in a horizontal row, and the
// actions on them. Members launch and collect at once; non-members watch a
// rewarded ad ("Quests") first and may watch ads to shorten the running
// quest, within the allowance of QuestAdsAllowance. With no ad ready the
// action goes ahead all the same and the membership offer opens.
//
// Created once (the model is asked for every slot); each showing listens to
// the model, and asks again only when the player's membership changed since
// the previous showing (the durations differ). Cards come from a pool built
// from the template "Quests/QuestCard" and keep between showings.

#include <functional>
#include <optional>
#include <vector>

#include "foundation/data/Currency.h"
#include "foundation/ui/ServerWait.h"
#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class ScrollRect;
}  // namespace Platform

namespace Korvane {

class AdjustWidthOfHorizontalLayout;
class Countdown;
class QuestCardUI;
class QuestsSlotsData;
class ScreenTypeInfo;
class SubscriptionUI;
class SubscriptionUiRewardAd;

class QuestsManager : public Platform::Component {
public:
    static constexpr const char* K_CARD_TEMPLATE = "Quests/QuestCard";
    static constexpr const char* K_AD_PLACEMENT = "Quests";

    // Set in the scene.
    Platform::Ref<QuestsSlotsData> _questsData;
    Platform::Ref<Platform::GameObject> _questsPoolTransform;
    Platform::Ref<Platform::GameObject> _contentTransform;
    Platform::Ref<AdjustWidthOfHorizontalLayout> _adjustWidthOfHorizontalLayout;
    Platform::Ref<Countdown> _countdownToUnlockAds;
    Platform::Ref<Platform::ScrollRect> _scrollRect;
    Platform::Ref<ScreenTypeInfo> _screenInfo;
    Platform::Ref<SubscriptionUI> _subscriptionScreen;
    Platform::Ref<SubscriptionUiRewardAd> _subscriptionUiRewardAd;

    const std::vector<Platform::Ref<QuestCardUI>>& QuestCards() const { return _questCards; }
    int AvailableAdsToSee() const { return _availableAdsToSee; }

    bool AreQuestsCardsInitialized() const { return !_questCards.empty(); }
    void AdSeenOutsideQuestsMenu();
    void UpdateAllQuestCards();
    void UpdateCardUI();
    void OnTutorialButtonPressed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLaunchButtonPressed(int slot);
    void OnCollectRewardButtonPressed(bool memberButton);
    void OnCancelButtonPressed();
    void OnSeeAdButtonPressed();
    void OnCurrencyInfoPressed(Currency currency);
    void OnSlotDurationHasEnded(int id);
    void OnQuestEnded(std::optional<int> status);

    void LaunchQuest(int slot);
    // Sends a card's action under the screen's wait: a refused or lost
    // answer gives the cards their buttons back.
    void SendUnderWait(const std::function<void()>& send);
    void SetLaunchButtonsLoading(int slot, bool loading);
    void UpdateQuestCardsUI();
    void ResetButtonStates();
    void UpdateLayout();
    void BlockCardQuestsIfNeeded();
    Platform::Routine MoveScrollToActiveQuestCard();
    void UpdateAvailableAds();
    void UpdateLocalNotification();

    Platform::Ref<QuestCardUI> TakeCard(int slot);
    void ReleaseCard(const Platform::Ref<QuestCardUI>& card);
    QuestCardUI* ActiveCard() const;
    void OpenMembershipOffer();
    static void ShowAdFailure();
    static void PlayClick();

    std::vector<Platform::Ref<QuestCardUI>> _questCards;
    std::vector<Platform::Ref<QuestCardUI>> m_freeCards;
    int _availableAdsToSee = 0;
    bool _centerOnActiveQuest = false;
    bool _wasUserMemberWhenLastOpened = false;
    int m_filledListener = 0;
    int m_notificationListener = 0;
    int m_endedListener = 0;
    ServerWait m_wait{"quest action"};
};

}  // namespace Korvane
