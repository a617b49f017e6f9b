/*
 * Runs the quests screen: it keeps one card per slot of the model, turns button presses into model
 * actions and redraws when the model reports back. A card's index in _questCards is its slot
 * number, which the launch listeners and ActiveCard rely on. Launching, cancelling and collecting
 * go through m_wait; the model's events answer it, and a wait that ends otherwise puts the buttons
 * back. Members launch and collect at once, others see a rewarded ad first, and when none is
 * loaded the action still runs and the membership offer opens.
 */
#include "progression/quests/QuestsManager.h"

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/handlers/IObtainedPopUps.h"
#include "connection/notifications/LocalNotifications.h"
#include "fight/TutorialManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/AdjustWidthOfHorizontalLayout.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/Constants.h"
#include "menu/AdsManager.h"
#include "menu/SubscriptionUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progression/quests/QuestAds.h"
#include "progression/quests/QuestCardUI.h"
#include "progression/quests/QuestTexts.h"
#include "progression/quests/QuestsSlotsData.h"

namespace Korvane {
namespace {

using Localization::ChangeCase;
using Localization::LocalizationManager;

constexpr const char* kTag = "Quests";

// Null both without an ads manager and without a loaded ad, so callers have one test for the path
// that skips the ad.
AdsManager* ReadyAds() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->RewardedAdLoaded() ? ads : nullptr;
}

}  // namespace

void QuestsManager::PlayClick() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
}

// Static, so a failure callback can call it before testing whether the screen still exists.
void QuestsManager::ShowAdFailure() {
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#reward_video_fail"),
                               LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
}

void QuestsManager::Awake() {
    m_wait.owner = Platform::Ref<Platform::Component>(*this);
    // An answered wait needs nothing here, because the model event that answered it updates the
    // screen itself. Any other end would leave buttons in their loading state, so they are reset,
    // laid out and locked again from the data at hand.
    m_wait.onEnd = [this](ServerWait::EEnd end) {
        if (end == ServerWait::EEnd::ANSWER)
            return;
        // No answer for the action: the cards show their state as it was.
        ResetButtonStates();
        UpdateLayout();
        BlockCardQuestsIfNeeded();
    };
    // Stored before the first opening, so OnEnable sees no change of membership and does not reset
    // the model a second time.
    _wasUserMemberWhenLastOpened = QuestTexts::IsPlayerMember();
    if (QuestsSlotsData* model = _questsData.Get())
        model->ResetAndShow();
}

void QuestsManager::OnEnable() {
    ScreenContract::AnnounceShown(_screenInfo);
    const bool member = QuestTexts::IsPlayerMember();
    // QuestData::Parse takes the membership, so quests read under the old one are reset through
    // the model; with the same membership a new ads count and layout are enough.
    if (member != _wasUserMemberWhenLastOpened) {
        if (QuestsSlotsData* model = _questsData.Get())
            model->ResetAndShow();
    } else {
        UpdateAvailableAds();
        UpdateLayout();
    }
    _wasUserMemberWhenLastOpened = member;

    if (QuestsSlotsData* model = _questsData.Get()) {
        m_filledListener = model->OnDataFilled.Add(*this, [this] {
            // Ends the wait first, so the end handler has no reason to reset the cards that are
            // refreshed next.
            m_wait.Answer();
            UpdateCardUI();
        });
        // Reads the active card's countdown, which UpdateCardUI in the listener above brings up to
        // date.
        m_notificationListener =
            model->OnDataFilled.Add(*this, [this] { UpdateLocalNotification(); });
        m_endedListener = model->OnQuestEnded.Add(*this, [this](std::optional<int> status) {
            m_wait.Answer();
            OnQuestEnded(status);
        });
    }

    // Asks for one scroll to the active quest. Cards that exist already can be scrolled to now;
    // otherwise the flag waits for UpdateCardUI.
    _centerOnActiveQuest = true;
    if (_questsData && !_questsData->activeCharacterQuest.IsEmpty() && AreQuestsCardsInitialized())
        StartRoutine(MoveScrollToActiveQuestCard());

    CharacterData& player = CharacterManager::Player;
    if (player.ShowQuestsAnnouncer) {
        // Cleared before the server is told, so reopening the screen does not start the tutorial
        // again even when there was no connection to tell.
        player.ShowQuestsAnnouncer = false;
        if (ConnectionManager* manager = ConnectionManager::Instance())
            if (CoreManager* core = manager->GetCoreManager())
                core->C_SetAnnouncerDisplay();
        OnTutorialButtonPressed();
    }
}

void QuestsManager::OnDisable() {
    if (QuestsSlotsData* model = _questsData.Get()) {
        model->OnDataFilled.Remove(m_filledListener);
        model->OnDataFilled.Remove(m_notificationListener);
        model->OnQuestEnded.Remove(m_endedListener);
    }
    m_filledListener = m_notificationListener = m_endedListener = 0;
}

void QuestsManager::OnTutorialButtonPressed() {
    if (TutorialManager* tutorial = TutorialManager::GetInstance())
        tutorial->StartIndividualBlock(static_cast<int>(EIndividualTutorialBlock::QUESTS));
    else
        Platform::Log::Info(kTag, "no tutorial in this scene: the quests block is skipped");
}

void QuestsManager::UpdateAllQuestCards() {
    if (QuestsSlotsData* model = _questsData.Get())
        model->ResetAndShow();
}

// Called by the home widget when its ad wait starts, so that the active card's ad button leaves
// its loading state and has the new count.
void QuestsManager::AdSeenOutsideQuestsMenu() {
    UpdateAvailableAds();
    if (QuestCardUI* card = ActiveCard())
        card->ChangeSeeAdButtonLoadingState(false, _availableAdsToSee, true);
}

// The order matters: the ads count feeds the cards and the layout, the cards must exist before
// they can be reset, laid out and locked, and the row's width is fitted last, once the number of
// cards is final.
void QuestsManager::UpdateCardUI() {
    UpdateAvailableAds();
    UpdateQuestCardsUI();
    ResetButtonStates();
    UpdateLayout();
    BlockCardQuestsIfNeeded();
    // Skipped once a scroll has been made or a quest launched, so a later refresh does not move
    // the row under the player.
    if (_centerOnActiveQuest && _questsData && !_questsData->activeCharacterQuest.IsEmpty() &&
        AreQuestsCardsInitialized())
        StartRoutine(MoveScrollToActiveQuestCard());
    if (AdjustWidthOfHorizontalLayout* width = _adjustWidthOfHorizontalLayout.Get())
        width->UpdateRectWidth();
}

// Gives a card wired to one slot, a pooled one if possible. The slot is captured in the launch
// listeners and stays right because _questCards grows and shrinks only at its end.
Platform::Ref<QuestCardUI> QuestsManager::TakeCard(int slot) {
    Platform::Ref<QuestCardUI> card;
    // Pooled cards may have been destroyed; dead references are dropped until a living card turns
    // up or the pool is empty.
    while (!m_freeCards.empty() && !card) {
        card = m_freeCards.back();
        m_freeCards.pop_back();
    }
    Platform::Transform* content = _contentTransform ? &_contentTransform->GetTransform() : nullptr;
    if (!card) {
        Platform::Ref<Platform::GameObject> object =
            Platform::Prefabs::Instantiate(K_CARD_TEMPLATE, content);
        card = object ? object->GetComponent<QuestCardUI>() : Platform::Ref<QuestCardUI>();
        if (!card) {
            Platform::Log::Error(kTag, "the quest card template gave no card");
            return {};
        }
    } else {
        card->GetTransform().SetParent(content, false);
    }
    Platform::GameObject& object = card->GetGameObject();
    object.SetName("QuestCard" + std::to_string(slot));
    object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    object.SetActive(true);

    auto wire = [this](const Platform::Ref<Platform::Button>& button,
                       std::function<void()> action) {
        if (Platform::Button* b = button.Get())
            b->onClick.AddListener(*this, [action = std::move(action)] {
                PlayClick();
                action();
            });
    };
    wire(card->launchButton, [this, slot] { OnLaunchButtonPressed(slot); });
    wire(card->launchButtonNoSubs, [this, slot] { OnLaunchButtonPressed(slot); });
    wire(card->cancelButton, [this] { OnCancelButtonPressed(); });
    wire(card->collectRewardButton, [this] { OnCollectRewardButtonPressed(true); });
    wire(card->collectRewardNoSubsButton, [this] { OnCollectRewardButtonPressed(false); });
    wire(card->seeAdButton, [this] { OnSeeAdButtonPressed(); });
    // The currency is read at the press, so a card refilled with another quest explains its
    // present reward.
    Platform::Ref<QuestCardUI> self = card;
    wire(card->infoButton, [this, self] {
        if (self)
            OnCurrencyInfoPressed(self->RewardCurrency());
    });
    // A countdown that ends while the screen is closed asks the server for nothing.
    card->OnCountdownEnded.Add(*this, [this](int id) {
        if (IsActiveAndEnabled())
            OnSlotDurationHasEnded(id);
    });
    return card;
}

// Undoes TakeCard. The listeners have to go, because TakeCard adds its own again and a reused card
// would otherwise run each press twice.
void QuestsManager::ReleaseCard(const Platform::Ref<QuestCardUI>& card) {
    if (!card)
        return;
    card->OnCountdownEnded.Clear();
    for (const auto* button : {&card->launchButton, &card->launchButtonNoSubs, &card->cancelButton,
                               &card->collectRewardButton, &card->collectRewardNoSubsButton,
                               &card->seeAdButton, &card->infoButton})
        if (Platform::Button* b = button->Get())
            b->onClick.RemoveAllListeners();
    card->GetTransform().SetParent(
        _questsPoolTransform ? &_questsPoolTransform->GetTransform() : nullptr, false);
    card->GetGameObject().SetActive(false);
    m_freeCards.push_back(card);
}

// Null without a model, without an active quest, or when its slot has no card: slot 3 with 3 cards
// is out of range. Callers must test the result, and look the card up again after an ad or a
// question, as the active quest may have changed.
QuestCardUI* QuestsManager::ActiveCard() const {
    if (!_questsData || _questsData->activeCharacterQuest.IsEmpty())
        return nullptr;
    const int slot = _questsData->activeCharacterQuest.slot;
    if (slot < 0 || static_cast<size_t>(slot) >= _questCards.size())
        return nullptr;
    return _questCards[static_cast<size_t>(slot)].Get();
}

void QuestsManager::UpdateQuestCardsUI() {
    QuestsSlotsData* model = _questsData.Get();
    if (!model)
        return;
    const std::vector<QuestData>& slots = model->currentQuestsSlotsData();
    const QuestData& active = model->activeCharacterQuest;
    for (size_t i = 0; i < slots.size(); ++i) {
        // Fills up to the number of slots before the first card gets its values: 2 cards and 5
        // slots add 3. A card that cannot be made ends the method, since the loop would otherwise
        // keep trying.
        while (_questCards.size() < slots.size()) {
            Platform::Ref<QuestCardUI> card = TakeCard(static_cast<int>(_questCards.size()));
            if (!card)
                return;
            _questCards.push_back(card);
        }
        QuestCardUI* card = _questCards[i].Get();
        if (!card)
            continue;
        // The slot of the running quest shows the active quest's data in place of the slot's own
        // entry.
        if (!active.IsEmpty() && active.slot == static_cast<int>(i))
            (void)card->UpdateValues(active, true);
        else
            (void)card->UpdateValues(slots[i], false);
    }
    if (QuestCardUI* card = ActiveCard()) {
        card->ChangeLaunchButtonLoadingState(false);
        card->ChangeLaunchButtonNoSubsLoadingState(false);
        card->ChangeCancelButtonLoadingState(false);
        card->ChangeSeeAdButtonLoadingState(false, _availableAdsToSee, true);
    }
    // With 5 cards and 3 slots, card 4 goes first, then card 3, so the kept cards hold their slot
    // numbers.
    while (_questCards.size() > slots.size()) {
        ReleaseCard(_questCards.back());
        _questCards.pop_back();
    }
}

void QuestsManager::ResetButtonStates() {
    for (const auto& card : _questCards)
        if (card)
            card->ResetButtonStates();
}

void QuestsManager::UpdateLayout() {
    if (!_questsData)
        return;
    const QuestData& active = _questsData->activeCharacterQuest;
    for (size_t i = 0; i < _questCards.size(); ++i) {
        QuestCardUI* card = _questCards[i].Get();
        if (!card)
            continue;
        // Without an active quest all cards stay NONE. With one in slot 1 of 3, the cards get
        // OTHER_ACTIVE, CURRENT_ACTIVE and OTHER_ACTIVE.
        EQuestState state = EQuestState::NONE;
        if (!active.IsEmpty()) {
            if (active.slot == static_cast<int>(i)) {
                card->SetActiveQuestEndTime(active.endTime, active.duration);
                state = EQuestState::CURRENT_ACTIVE;
            } else {
                state = EQuestState::OTHER_ACTIVE;
            }
        }
        card->UpdateLayout(state, _availableAdsToSee > 0);
    }
}

void QuestsManager::BlockCardQuestsIfNeeded() {
    if (!_questsData)
        return;
    const std::vector<QuestData>& slots = _questsData->currentQuestsSlotsData();
    const int level = CharacterManager::Player.Level;
    // Both bounds are needed, as cards and slots can differ in number until UpdateQuestCardsUI has
    // run. A quest needing level 10 is blocked at 9 and open at 10.
    for (size_t i = 0; i < _questCards.size() && i < slots.size(); ++i)
        if (QuestCardUI* card = _questCards[i].Get())
            card->ChangeBlockedQuestState(level < slots[i].levelNeeded);
}

Platform::Routine QuestsManager::MoveScrollToActiveQuestCard() {
    // Cards made in this frame may not have their place in the row yet; read sooner, cardX could
    // be stale.
    co_await Platform::WaitForEndOfFrame{};
    Platform::ScrollRect* scroll = _scrollRect.Get();
    QuestCardUI* card = ActiveCard();
    if (scroll && card && scroll->GetContent()) {
        Platform::RectTransform* content = scroll->GetContent();
        Platform::RectTransform* viewport = scroll->GetViewport();
        const float viewportX = viewport ? viewport->GetTransform().GetLocalPosition().x : 0.0f;
        const glm::vec3 at = content->GetTransform().GetLocalPosition();
        const float cardX = card->GetTransform().GetLocalPosition().x;
        // Moves the row left by the card's offset: a viewport at 20 and a card at 600 give a
        // content x of -620.
        content->GetTransform().SetLocalPosition({-(viewportX + cardX), at.y, 0.0f});
    }
    _centerOnActiveQuest = false;
}

// Members see no ads, so their count is 0. Without an active quest the old count stays.
void QuestsManager::UpdateAvailableAds() {
    if (QuestTexts::IsPlayerMember()) {
        _availableAdsToSee = 0;
        return;
    }
    if (!_questsData || _questsData->activeCharacterQuest.IsEmpty())
        return;
    _availableAdsToSee =
        QuestAds::AvailableNow(_questsData->activeCharacterQuest, _countdownToUnlockAds.Get());
}

// Replaces the notification under questCompletedId, the id the home widget uses too. The cancel
// comes first, so without an active card, or with a countdown at 0, no notification is left
// behind.
void QuestsManager::UpdateLocalNotification() {
    LocalNotifications* notifications = LocalNotifications::GetInstance();
    notifications->CancelLocalNotification(notifications->questCompletedId);
    QuestCardUI* card = ActiveCard();
    if (!card)
        return;
    const int seconds = card->GetLeftSecondsCountdown();
    if (seconds > 0)
        notifications->SetLocalNotification("#notice", "#collect_quest_available", seconds,
                                            notifications->questCompletedId,
                                            Constants::QuestsChannelId);
}

// The pressed card shows loading on both its launch buttons; the other cards' buttons are only
// locked, so a second quest cannot be launched from them meanwhile.
void QuestsManager::SetLaunchButtonsLoading(int slot, bool loading) {
    for (size_t i = 0; i < _questCards.size(); ++i) {
        QuestCardUI* card = _questCards[i].Get();
        if (!card)
            continue;
        if (static_cast<int>(i) == slot) {
            card->ChangeLaunchButtonLoadingState(loading);
            card->ChangeLaunchButtonNoSubsLoadingState(loading);
        } else {
            for (const auto* button : {&card->launchButton, &card->launchButtonNoSubs})
                if (Platform::Button* b = button->Get())
                    b->SetInteractable(!loading);
        }
    }
}

// The wait ends through Answer in the listeners of OnEnable, or through the end handler set in
// Awake.
void QuestsManager::SendUnderWait(const std::function<void()>& send) {
    // Again: an action while an earlier one's answer is still awaited.
    m_wait.Again([&] {
        send();
        return true;
    });
}

void QuestsManager::OpenMembershipOffer() {
    if (SubscriptionUI* offer = _subscriptionScreen.Get())
        offer->Show();
    if (SubscriptionUiRewardAd* wait = _subscriptionUiRewardAd.Get()) {
        wait->GetGameObject().SetActive(true);
        wait->SetEnabled(true);
    }
}

void QuestsManager::OnLaunchButtonPressed(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= _questCards.size())
        return;
    if (QuestCardUI* card = _questCards[static_cast<size_t>(slot)].Get()) {
        if (QuestTexts::IsPlayerMember())
            card->ChangeLaunchButtonLoadingState(true);
        else
            card->ChangeLaunchButtonNoSubsLoadingState(true);
    }
    LaunchQuest(slot);
}

// Does not check the slot itself: it relies on OnLaunchButtonPressed having refused one outside
// _questCards.
void QuestsManager::LaunchQuest(int slot) {
    QuestCardUI* card = _questCards[static_cast<size_t>(slot)].Get();
    if (!card || !_questsData)
        return;
    // Read now, since the card may show another quest by the time an ad has ended.
    const int questId = card->id();
    SetLaunchButtonsLoading(slot, true);
    Platform::Ref<QuestsManager> self(*this);
    auto launch = [self, questId, slot] {
        if (!self || !self->_questsData)
            return;
        self->SendUnderWait([&] { self->_questsData->LaunchQuest(questId, slot); });
        // The player has just pressed this card, so the refresh after the launch need not scroll
        // to it.
        self->_centerOnActiveQuest = false;
    };
    if (QuestTexts::IsPlayerMember()) {
        launch();
        return;
    }
    // The loading state lasts through the ad; the failure callback takes it back, as no request
    // was sent that could be answered.
    if (AdsManager* ads = ReadyAds()) {
        ads->ShowRewardedAd(K_AD_PLACEMENT, launch, [self, slot] {
            ShowAdFailure();
            if (self)
                self->SetLaunchButtonsLoading(slot, false);
        });
        return;
    }
    launch();
    OpenMembershipOffer();
}

// The pressed button (the member's or the non-member's) shows the loading
// state and leaves it on a failure.
void QuestsManager::OnCollectRewardButtonPressed(bool memberButton) {
    QuestCardUI* card = ActiveCard();
    if (!card || !_questsData)
        return;
    auto loading = [memberButton](QuestCardUI& c, bool on) {
        if (memberButton)
            c.ChangeCollectRewardButtonLoadingState(on);
        else
            c.ChangeCollectRewardNoSubsButtonLoadingState(on);
    };
    loading(*card, true);
    Platform::Ref<QuestsSlotsData> model = _questsData;
    Platform::Ref<QuestsManager> self(*this);
    auto complete = [self, model] {
        if (self && model)
            self->SendUnderWait([&] { model->CompleteQuest(); });
    };
    if (QuestTexts::IsPlayerMember()) {
        complete();
        return;
    }
    if (AdsManager* ads = ReadyAds()) {
        // The card is looked up again on failure, because the one pressed may no longer be the
        // active one.
        ads->ShowRewardedAd(K_AD_PLACEMENT, complete, [self, loading] {
            ShowAdFailure();
            if (self)
                if (QuestCardUI* c = self->ActiveCard())
                    loading(*c, false);
        });
        return;
    }
    OpenMembershipOffer();
    complete();
}

// The button shows loading while the question is open. Declining ends it through endLoading;
// agreeing keeps it until the model answers or the wait ends.
void QuestsManager::OnCancelButtonPressed() {
    QuestCardUI* card = ActiveCard();
    if (!card || !_questsData)
        return;
    card->ChangeCancelButtonLoadingState(true);
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    Platform::Ref<QuestsManager> self(*this);
    auto endLoading = [self] {
        if (self)
            if (QuestCardUI* c = self->ActiveCard())
                c->ChangeCancelButtonLoadingState(false);
    };
    if (!box) {
        Platform::Log::Warning(kTag, "no yes/no box in this scene: the quest is not cancelled");
        endLoading();
        return;
    }
    box->Show(
        LocalizationManager::GetLocalizedValue("#cancel"),
        LocalizationManager::GetLocalizedValue("#cancel_quest"),
        [self] {
            if (self && self->_questsData)
                self->SendUnderWait([&] { self->_questsData->CancelQuest(); });
        },
        endLoading);
}

// The view is counted outside m_wait, so the loading state ends with the next card update, with
// AdSeenOutsideQuestsMenu or with a failed ad.
void QuestsManager::OnSeeAdButtonPressed() {
    QuestCardUI* card = ActiveCard();
    if (!card || !_questsData)
        return;
    card->ChangeSeeAdButtonLoadingState(true, _availableAdsToSee, true);
    Platform::Ref<QuestsSlotsData> model = _questsData;
    if (AdsManager* ads = ReadyAds()) {
        Platform::Ref<QuestsManager> self(*this);
        // The success callback needs only the model, so a watched ad counts even when the screen
        // is gone.
        ads->ShowRewardedAd(
            K_AD_PLACEMENT,
            [model] {
                if (model)
                    model->AddAdViewed();
            },
            [self] {
                ShowAdFailure();
                if (self)
                    if (QuestCardUI* c = self->ActiveCard())
                        c->ChangeSeeAdButtonLoadingState(false, self->_availableAdsToSee, false);
            });
        return;
    }
    model->AddAdViewed();
    OpenMembershipOffer();
}

void QuestsManager::OnCurrencyInfoPressed(Currency currency) {
    const std::optional<std::string> lore = QuestTexts::LoreKey(currency);
    if (!lore)
        return;
    MessageBox::ShowMessageBox(
        LocalizationManager::GetLocalizedValue("#information", ChangeCase::Uppercase),
        LocalizationManager::GetLocalizedValue(*lore),
        LocalizationManager::GetLocalizedValue("#OK", ChangeCase::Uppercase), EColor::BLUE);
}

// The event carries a quest id while the server is asked by slot, so the card is searched for and
// its index used. Only the first match is handled.
void QuestsManager::OnSlotDurationHasEnded(int id) {
    for (size_t i = 0; i < _questCards.size(); ++i) {
        QuestCardUI* card = _questCards[i].Get();
        if (!card || card->id() != id)
            continue;
        card->StopCountdown();
        if (Platform::Button* launch = card->launchButton.Get())
            launch->GetGameObject().SetActive(false);
        if (_questsData)
            _questsData->AskServerForInfoBySlot(static_cast<int>(i));
        return;
    }
}

// Shows how the quest ended: no status is an error, 2 a defeat and 1 a reward; another value shows
// nothing and leaves the shown field out of the trace.
void QuestsManager::OnQuestEnded(std::optional<int> status) {
    // A copy, so the reward and the trace still describe the ended quest if the model changes
    // while pop-ups are opened.
    const QuestData ended = _questsData ? _questsData->activeCharacterQuest : QuestData::Empty();
    nlohmann::ordered_json trace = {{"quest_id", ended.id}, {"slot", ended.slot}};
    trace["status"] = status ? nlohmann::ordered_json(*status) : nlohmann::ordered_json();
    SceneReferences* refs = SceneReferences::Instance();
    if (!status) {
        MessageBox::ShowMessageBox(
            LocalizationManager::GetLocalizedValue("#ERROR", ChangeCase::Uppercase),
            LocalizationManager::GetLocalizedValue("#error_collect_quest"),
            LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
        // If the quest is still active it can be collected later, so its buttons leave the loading
        // state.
        if (QuestCardUI* card = ActiveCard()) {
            card->ChangeCollectRewardButtonLoadingState(false);
            card->ChangeCollectRewardNoSubsButtonLoadingState(false);
        }
        trace["shown"] = "error";
    } else if (*status == 2) {
        if (NewMessageBoxUI* box = refs ? refs->newMessageBox.Get() : nullptr)
            box->Show(LocalizationManager::GetLocalizedValue("#DEFEAT"),
                      LocalizationManager::GetLocalizedValue("#quest_failed"), nullptr);
        else
            Platform::Log::Warning(kTag, "no message box in this scene for the quest's defeat");
        trace["shown"] = "defeat";
    } else if (*status == 1) {
        // The pop-up takes a list, here with a single entry: a reward of 50 in currency number 3
        // gives one object with quantity 50 and consumable 3.
        if (ICurrencyObtained* popUp = ICurrencyObtained::GetInstance())
            popUp->ShowListOneByOne(nlohmann::ordered_json::array(
                {{{"quantity", ended.rewardQuantity},
                  {"consumable", static_cast<int>(ended.rewardCurrency)}}}));
        else
            Platform::Log::Warning(kTag, "no currency pop-up in this scene for the quest's reward");
        trace["shown"] = "currency";
        trace["quantity"] = ended.rewardQuantity;
        trace["consumable"] = static_cast<int>(ended.rewardCurrency);
    }
    Platform::Trace::Emit("quest_ended", trace);
}

}  // namespace Korvane
