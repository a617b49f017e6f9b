/*
 * Draws the home page's quest widget from one state value, one stored quest and the count of ads
 * left. A server message or a push from the model stores the quest, a ChangeState method then
 * picks the state, and UpdateLayout hides the pieces before UpdateValues shows those the state
 * needs. Until something sets a state it is NONE, and the pieces stay hidden. Watching an ad
 * raises _canSeeWaitForAd; the next layout that offers ads then runs the waiting countdown in
 * place of the button.
 */
#include "progression/quests/QuestsHomeUI.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "menu/AdsManager.h"
#include "menu/SubscriptionUI.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/quests/QuestAds.h"
#include "progression/quests/QuestCardUI.h"
#include "progression/quests/QuestReward.h"
#include "progression/quests/QuestTexts.h"
#include "progression/quests/QuestsManager.h"
#include "progression/quests/QuestsSlotsData.h"

namespace Korvane {
namespace {

using Localization::ChangeCase;
using Localization::LocalizationManager;

// The object above the text, which HideSeeAdButtonFor5Seconds shows and hides as the waiting
// panel; null when the text is unset or has no parent.
Platform::GameObject* ParentOf(const Platform::Ref<Platform::Text>& text) {
    if (Platform::Text* t = text.Get())
        if (Platform::Transform* parent = t->GetTransform().GetParent())
            return &parent->GetGameObject();
    return nullptr;
}

}  // namespace

void QuestsHomeUI::Start() {
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetActiveCharacterQuest();
}

// Both listeners capture this, so OnDisable has to remove them by the numbers kept here. The
// layout is drawn from the last known state, as enabling does not ask the server.
void QuestsHomeUI::OnEnable() {
    m_questListener = CoreManager::OnUpdateActiveCharacterQuest.Add(
        [this](const nlohmann::ordered_json& info) { UpdateActiveCharacterQuestFromServer(info); });
    m_languageListener =
        LocalizationManager::AddLanguageChangedListener([this] { UpdateValues(); });
    UpdateLayout();
}

void QuestsHomeUI::OnDisable() {
    CoreManager::OnUpdateActiveCharacterQuest.Remove(m_questListener);
    LocalizationManager::RemoveLanguageChangedListener(m_languageListener);
    // A widget enabled again starts without a pending ad wait.
    _canSeeWaitForAd = false;
}

void QuestsHomeUI::UpdateActiveCharacterQuestFromServer(const nlohmann::ordered_json& info) {
    // A message that is not a map leaves this empty quest in place, which means no quest is
    // running.
    QuestData quest = QuestData::Empty();
    if (Platform::Loose::IsMap(info)) {
        std::optional<QuestData> parsed =
            QuestData::Parse(info, QuestData::EKeys::ACTIVE, QuestTexts::IsPlayerMember(),
                             Platform::Time::WallClock());
        // Refused (logged): the widget keeps what it shows.
        if (!parsed)
            return;
        quest = *parsed;
    }
    _activeCharacterQuest = quest;
    if (QuestsSlotsData* model = _questsData.Get())
        model->activeCharacterQuest = quest;
    ChangeStateDependingOnActiveCharacterQuestExists();
}

// Only stores the values; nothing is redrawn until a ChangeState method or another layout runs.
void QuestsHomeUI::SetActiveQuestFromModel(const QuestData& quest, bool canSeeWaitForAd) {
    _activeCharacterQuest = quest;
    _canSeeWaitForAd = canSeeWaitForAd;
}

void QuestsHomeUI::ChangeStateDependingOnActiveCharacterQuestExists() {
    if (_activeCharacterQuest.IsEmpty()) {
        _currentState = EQuestHomeStates::STANDARD;
    } else {
        if (Countdown* countdown = _countdownToCompleteQuest.Get())
            countdown->SetEndDateTime(_activeCharacterQuest.endTime);
        if (QuestReward* reward = _questReward.Get())
            reward->UpdateValues(_activeCharacterQuest.rewardQuantity,
                                 _activeCharacterQuest.rewardCurrency);
        // An end time equal to now already counts as completed. The ads call gets false because
        // UpdateLayout follows below; a second layout would start loading the picture twice.
        if (_activeCharacterQuest.endTime > Platform::Time::WallClock())
            ChangeStateDependingOnAvailableAds(false);
        else
            _currentState = EQuestHomeStates::ACTIVE_QUEST_COMPLETED;
    }
    UpdateLayout();
}

// Members and an empty quest return before the layout, whatever updateLayoutOnEnd says; for an
// empty quest the state stays too.
void QuestsHomeUI::ChangeStateDependingOnAvailableAds(bool updateLayoutOnEnd) {
    if (QuestTexts::IsPlayerMember()) {
        _currentState = EQuestHomeStates::ACTIVE_QUEST_WITHOUT_ADS;
        return;
    }
    if (_activeCharacterQuest.IsEmpty())
        return;
    _availableAdsToSee = QuestAds::AvailableNow(_activeCharacterQuest, _countdownToUnlockAds.Get());
    _currentState = _availableAdsToSee < 1 ? EQuestHomeStates::ACTIVE_QUEST_WITHOUT_ADS
                                           : EQuestHomeStates::ACTIVE_QUEST_WITH_ADS;
    if (updateLayoutOnEnd)
        UpdateLayout();
}

// Hides the pieces that depend on the state, so each state in UpdateValues names only what it
// shows. The waiting panel is left to HideSeeAdButtonFor5Seconds.
void QuestsHomeUI::UpdateLayout() {
    SetShown(_titleText, false);
    SetShown(_seeQuestsButton, false);
    SetShown(_seeAdButton, false);
    SetShown(_collectRewardButton, false);
    SetShown(_questReward, false);
    if (Platform::GameObject* progress = _progressObject.Get())
        progress->SetActive(false);
    UpdateValues();
}

// Runs after UpdateLayout, and also alone on a language change, when the shown pieces are still
// right and only the texts have to be fetched anew.
void QuestsHomeUI::UpdateValues() {
    // Any picture still loading belongs to an older layout.
    ++m_sprite;
    if (_currentState == EQuestHomeStates::NONE)
        return;
    SetShown(_titleText, true);
    if (_currentState == EQuestHomeStates::STANDARD) {
        if (_titleText)
            _titleText->SetText(
                LocalizationManager::GetLocalizedValue("#quests", ChangeCase::Uppercase));
        SetShown(_seeQuestsButton, true);
        // The raised m_sprite keeps a late quest picture from replacing this background.
        if (_backgroundImage)
            _backgroundImage->SetSprite(_defaultBackground);
        return;
    }
    if (_titleText)
        _titleText->SetText(LocalizationManager::GetLocalizedValue(
            "#quest_name_" + std::to_string(_activeCharacterQuest.id), ChangeCase::Uppercase));
    if (Platform::GameObject* progress = _progressObject.Get())
        progress->SetActive(true);
    (void)LoadSprite(_activeCharacterQuest.id);
    switch (_currentState) {
        case EQuestHomeStates::ACTIVE_QUEST_WITH_ADS:
            // A pending wait starts the countdown; a wait already running keeps the button hidden,
            // as the routine shows it at its end; otherwise the button is shown at once. A second
            // routine would have two countdowns writing the same text.
            if (_availableAdsToSee > 0 && _canSeeWaitForAd && !m_adWait.IsRunning())
                m_adWait = StartRoutine(HideSeeAdButtonFor5Seconds());
            else if (!m_adWait.IsRunning())
                SetShown(_seeAdButton, true);
            if (_adText)
                _adText->SetText(QuestTexts::WatchVideo());
            break;
        case EQuestHomeStates::ACTIVE_QUEST_WITHOUT_ADS:
            SetShown(_seeQuestsButton, true);
            break;
        case EQuestHomeStates::ACTIVE_QUEST_COMPLETED:
            SetShown(_collectRewardButton, true);
            break;
        default:
            break;
    }
}

// The counter is copied before the wait and compared after it: a load begun at 4 is dropped if a
// layout has raised m_sprite to 5. A missing picture also leaves the background as it is. The
// bytes are only tested for presence here; the image is given the key.
Platform::Task<void> QuestsHomeUI::LoadSprite(int id) {
    const int sprite = m_sprite;
    const std::string key = std::string(QuestCardUI::K_PICTURE_FOLDER) +
                            QuestCardUI::K_PICTURE_PREFIX + std::to_string(id) +
                            QuestCardUI::K_PICTURE_EXTENSION;
    const std::optional<std::string> picture = co_await Platform::AssetLoader::LoadBytesAsync(key);
    // A newer layout (another quest, or none) was made meanwhile.
    if (sprite != m_sprite || !picture)
        co_return;
    if (Platform::Image* image = _backgroundImage.Get())
        image->SetSprite(key);
}

// Seconds for the notification, rounded down: 90.9 gives 90. No countdown or an inactive one gives
// 0. The cap is the largest int, because converting a larger double to int is undefined.
int QuestsHomeUI::CompletionSecondsLeft() const {
    const Countdown* countdown = _countdownToCompleteQuest.Get();
    if (!countdown || !countdown->IsCountDownActive())
        return 0;
    return static_cast<int>(std::min(std::floor(countdown->GetTimeSpan()), 2147483647.0));
}

// Stands in for the ad button after an ad: the panel counts from K_AD_WAIT_SECONDS down to 1, then
// closes. A starting value of 3 would show 3, 2 and 1, each for a second.
Platform::Routine QuestsHomeUI::HideSeeAdButtonFor5Seconds() {
    if (QuestsManager* manager = _questsManager.Get();
        manager && manager->AreQuestsCardsInitialized())
        manager->AdSeenOutsideQuestsMenu();
    Platform::GameObject* panel = ParentOf(_waitForSeeAdText);
    SetShown(_seeAdButton, false);
    if (panel)
        panel->SetActive(true);
    // A collect button on screen means the quest was completed during the wait, which ends the
    // count early.
    for (int i = QuestCardUI::K_AD_WAIT_SECONDS; i > 0 && !IsShown(_collectRewardButton); --i) {
        if (_waitForSeeAdText)
            _waitForSeeAdText->SetText(std::to_string(i));
        co_await Platform::WaitForSecondsRealtime(1.0f);
    }
    // Only the state that offers ads shows the button again.
    if (!IsShown(_collectRewardButton) && _currentState == EQuestHomeStates::ACTIVE_QUEST_WITH_ADS)
        SetShown(_seeAdButton, true);
    if (panel)
        panel->SetActive(false);
}

// Both paths raise _canSeeWaitForAd, but with an ad ready this happens only in its success
// callback; a failed ad just shows a message box.
void QuestsHomeUI::OnSeeAdd() {
    AdsManager* ads = AdsManager::Instance();
    // The callbacks may run after the widget is gone, so they test this reference instead of
    // capturing this.
    Platform::Ref<QuestsHomeUI> self(*this);
    if (ads && ads->RewardedAdLoaded()) {
        ads->ShowRewardedAd(
            QuestsManager::K_AD_PLACEMENT,
            [self] {
                if (!self)
                    return;
                if (CoreManager* core = ExistingCoreManager())
                    core->C_AddAdViewedOnQuestCharacter();
                LocalNotifications* notifications = LocalNotifications::GetInstance();
                // Cancelled first, so no old notification survives when no quest is running or no
                // seconds are left.
                notifications->CancelLocalNotification(notifications->questCompletedId);
                const int seconds = self->CompletionSecondsLeft();
                if (!self->_activeCharacterQuest.IsEmpty() && seconds > 0)
                    notifications->SetLocalNotification("#notice", "#collect_quest_available",
                                                        seconds, notifications->questCompletedId,
                                                        Constants::QuestsChannelId);
                self->_canSeeWaitForAd = true;
            },
            [] {
                MessageBox::ShowMessageBox(
                    LocalizationManager::GetLocalizedValue("#notice"),
                    LocalizationManager::GetLocalizedValue("#reward_video_fail"),
                    LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
            });
        return;
    }
    // No ad is ready: the view is counted through the model all the same, and the membership offer
    // opens.
    if (QuestsSlotsData* model = _questsData.Get())
        model->AddAdViewed();
    if (SubscriptionUI* offer = _subscriptionScreen.Get())
        offer->Show();
    if (SubscriptionUiRewardAd* wait = _subscriptionUiRewardAd.Get()) {
        wait->GetGameObject().SetActive(true);
        wait->SetEnabled(true);
    }
    _canSeeWaitForAd = true;
}

// The state test keeps a repeated call from drawing the same layout again.
void QuestsHomeUI::OnQuestRedeemable() {
    if (Countdown* countdown = _countdownToCompleteQuest.Get())
        countdown->StopCountdown();
    if (_currentState != EQuestHomeStates::ACTIVE_QUEST_COMPLETED) {
        _currentState = EQuestHomeStates::ACTIVE_QUEST_COMPLETED;
        UpdateLayout();
    }
}

void QuestsHomeUI::OpenQuests() {
    SceneReferences* refs = SceneReferences::Instance();
    Platform::Canvas* canvas = refs ? refs->questsCanvas.Get() : nullptr;
    // Checked before the player is hidden, so a missing screen leaves the home page as it was.
    if (!canvas) {
        Platform::Log::Warning("Quests", "no quests screen in this scene");
        return;
    }
    canvas->GetGameObject().SetActive(true);
    if (Platform::GameObject* player = _player.Get())
        player->SetActive(false);
}

}  // namespace Korvane
