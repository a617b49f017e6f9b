/*
 * Fills one quest card and switches its buttons, countdowns and progress bar between the offered,
 * running and completed states. UpdateValues writes the quest's data, SetActiveQuestEndTime starts
 * the completion countdown, and UpdateLayout then decides what is visible from the quest state and
 * from whether that countdown still runs, so the end time must be set before the layout.
 * UpdateLayout can show the collect buttons but does not hide them; ResetButtonStates does that
 * when a card is used again. After a successful ad, a timed routine holds back the ad button,
 * sharing m_seeAdAllowed and m_adWait with the layout.
 */
#include "progression/quests/QuestCardUI.h"

#include <cmath>
#include <cstdio>

#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/ProgressBarUpdater.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/quests/QuestReward.h"
#include "progression/quests/QuestTexts.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

// A button's label is its child "Text".
void SetLoading(Platform::Button* button, Platform::GameObject* wheel, bool isLoading) {
    if (button) {
        button->SetInteractable(!isLoading);
        // The argument true includes inactive children. Without it, a label hidden by an earlier
        // loading state would not be found and could not be shown again.
        if (auto label = button->GetGameObject().GetComponentInChildren<Platform::Text>(true))
            label->GetGameObject().SetActive(!isLoading);
    }
    SetShown(wheel, isLoading);
}

// A text with a LocalizedUIText gets the key itself; any other text gets the translation as it is
// at this moment.
void ShowKey(Platform::Text* text, const std::string& key) {
    if (!text)
        return;
    if (auto label = text->GetGameObject().GetComponent<Localization::LocalizedUIText>())
        label->SetValues(key);
    else
        text->SetText(LocalizationManager::GetLocalizedValue(key));
}

}  // namespace

// Negative durations count as 0. For 5400 seconds, 5400 / 3600 is 1 and 5400 / 60 % 60 is 30,
// giving "1:30 "; 90000 seconds give "25:00 ". The trailing space separates the number from the
// "#hours" text added later.
std::string QuestCardUI::FormatDuration(int seconds) {
    const int64_t total = std::max<int64_t>(seconds, 0);
    char minutes[8];
    std::snprintf(minutes, sizeof minutes, "%02d", static_cast<int>(total / 60 % 60));
    return std::to_string(total / 3600) + ":" + minutes + " ";
}

std::string QuestCardUI::FormatRisk(double risk) {
    char text[40];
    // Fifteen digits hide the rounding noise of the multiplication: 0.07 * 100 is slightly above 7
    // in double precision. NaN and infinity are shown as 0.
    std::snprintf(text, sizeof text, "%.15g", std::isfinite(risk) ? risk * 100.0 : 0.0);
    std::string out = text;
    const std::string_view separator = LocalizationManager::CurrentCultureInfo().decimalSeparator;
    // printf's point is swapped for the player's separator, so 0.125 becomes "12.5" and, with a
    // comma culture, "12,5".
    if (const size_t dot = out.find('.'); dot != std::string::npos && separator != ".")
        out.replace(dot, 1, separator);
    return out;
}

// Each limit belongs to the lower band: 0.05 gives 0, 0.1 gives 1 and 0.2 gives 2. NaN fails both
// comparisons and gives 2.
int QuestCardUI::RiskSpriteIndex(double risk) {
    if (risk <= K_LOW_RISK_LIMIT)
        return 0;
    if (risk <= K_MIDDLE_RISK_LIMIT)
        return 1;
    return 2;
}

std::optional<std::string> QuestCardUI::PackContents(Currency currency) {
    switch (currency) {
        case Currency::EnergyPack1:
        case Currency::ManaPack1:
            return "150";
        case Currency::EnergyPack2:
        case Currency::ManaPack2:
            return "1050";
        case Currency::EnergyPack3:
        case Currency::ManaPack3:
            return "3000";
        case Currency::ProtectionTime1:
            return "4";
        case Currency::ProtectionTime2:
            return "10";
        case Currency::ProtectionTime3:
            return "24";
        default:
            return std::nullopt;
    }
}

std::string QuestCardUI::WatchVideoText() {
    return QuestTexts::WatchVideo();
}

void QuestCardUI::OnEnable() {
    if (Platform::Button* button = seeAdButton.Get())
        if (auto label = button->GetGameObject().GetComponentInChildren<Platform::Text>(true))
            label->SetText(WatchVideoText());
    // Fetches the translations again around the stored values, so a card shown after a language
    // change gets the new words. Before the first fill both values are empty and nothing is
    // written.
    UpdateRiskAndDurationTexts();
}

void QuestCardUI::UpdateRiskAndDurationTexts() {
    if (_currentRisk && _riskText)
        _riskText->SetText(
            Replaced(LocalizationManager::GetLocalizedValue("#risk"), "@", *_currentRisk));
    if (_currentDuration && _durationText)
        _durationText->SetText(*_currentDuration +
                               LocalizationManager::GetLocalizedValue("#hours"));
}

// The quest is taken by value because the coroutine suspends while loading, and a reference could
// outlive the caller's object.
Platform::Task<void> QuestCardUI::UpdateValues(QuestData quest, bool isActiveQuest) {
    const int fill = ++m_fill;
    // The id and the offer's end are set before the wait, so a countdown that ends while the
    // picture loads reports this quest and not the previous one.
    m_id = quest.id;
    if (!isActiveQuest && _countdown)
        _countdown->SetEndDateTime(quest.endTime);
    const std::string key = std::string(K_PICTURE_FOLDER) + K_PICTURE_PREFIX +
                            std::to_string(quest.id) + K_PICTURE_EXTENSION;
    // The loaded bytes only show that the picture exists; the sprite itself is set by its key.
    const std::optional<std::string> picture = co_await Platform::AssetLoader::LoadBytesAsync(key);
    // A newer fill began meanwhile: its values are the ones to show.
    if (fill != m_fill)
        co_return;
    if (picture && _image)
        _image->SetSprite(key);
    ShowKey(_questNameText.Get(), "#quest_name_" + std::to_string(quest.id));
    ShowKey(_descriptionText.Get(), "#quest_description_" + std::to_string(quest.id));
    _currentDuration = FormatDuration(quest.duration);
    _currentRisk = FormatRisk(quest.risk);
    UpdateRiskAndDurationTexts();
    if (Platform::Image* image = _riskImage.Get()) {
        // The template may list fewer than three sprites, so the index is checked and a missing
        // one leaves the image unchanged.
        const size_t index = static_cast<size_t>(RiskSpriteIndex(quest.risk));
        if (index < _riskSprites.size())
            image->SetSprite(_riskSprites[index]);
    }
    if (_levelNeededText)
        _levelNeededText->SetText(std::to_string(quest.levelNeeded));
    m_rewardCurrency = quest.rewardCurrency;
    if (_reward)
        _reward->UpdateValues(quest.rewardQuantity, quest.rewardCurrency);
    if (const std::optional<std::string> contents = PackContents(quest.rewardCurrency);
        contents && _currencyAmountText)
        _currencyAmountText->SetText(*contents);
}

void QuestCardUI::SetActiveQuestEndTime(QuestData::DateTime endTime, int duration) {
    if (_countdownToCompleteQuest)
        _countdownToCompleteQuest->SetEndDateTime(endTime);
    if (ProgressBarUpdater* updater = _progressBarUpdater.Get()) {
        updater->Duration = duration;
        updater->SetEnabled(true);
    }
}

// A countdown on a hidden object counts as not running, so the answer depends on the layout as
// well as on the end time.
bool QuestCardUI::IsCompletionCountdownRunning() const {
    const Countdown* countdown = _countdownToCompleteQuest.Get();
    return countdown && countdown->IsActiveAndEnabled() && countdown->IsCountDownActive();
}

int QuestCardUI::GetLeftSecondsCountdown() const {
    if (!IsCompletionCountdownRunning())
        return 0;
    // Part seconds are dropped, so 90.7 gives 90. The cap at the largest int comes before the
    // cast, which would be undefined for a larger value.
    return static_cast<int>(
        std::min(std::floor(_countdownToCompleteQuest->GetTimeSpan()), 2147483647.0));
}

void QuestCardUI::UpdateLayout(EQuestState questState, bool areAdsAvailable) {
    const bool current = questState == EQuestState::CURRENT_ACTIVE;
    const bool member = QuestTexts::IsPlayerMember();
    // The text first: the completion countdown shown below may end at once
    // and put "#completed" in its place.
    if (_countdownText)
        _countdownText->SetText(LocalizationManager::GetLocalizedValue("#in_progress"));
    // The updater is switched off before the bar is filled below, so it does not overwrite the
    // full bar of a card that is not running.
    if (ProgressBarUpdater* updater = _progressBarUpdater.Get())
        updater->SetEnabled(current);
    if (!current && _progressBar)
        _progressBar->SetPercentage(1.0f);
    SetShown(_durationText, !current);
    SetShown(_countdown, !current);
    SetShown(launchButton, questState == EQuestState::NONE && member);
    SetShown(launchButtonNoSubs, questState == EQuestState::NONE && !member);
    SetShown(launchButtonInactive, questState == EQuestState::OTHER_ACTIVE);
    SetShown(_countdownText, current);
    SetShown(_frameActive.Get(), current);
    SetShown(_countdownToCompleteQuestText, current);
    SetShown(_countdownToCompleteQuest, current);
    // Read only after the countdown was shown above, because a hidden countdown would count as
    // ended and bring up the collect layout.
    const bool runs = current && IsCompletionCountdownRunning();
    // Kept apart from the button's visibility: during an ad wait the button is hidden, and the
    // routine reads this at its end to decide whether to show it again.
    m_seeAdAllowed = runs && areAdsAvailable;
    SetShown(cancelButton, runs && !areAdsAvailable);
    // A running ad wait keeps the button hidden until it ends.
    SetShown(seeAdButton, runs && areAdsAvailable && !IsAdWaitRunning());
    // A quest past its end: its countdown ended as soon as it was set,
    // before this layout, which must not undo the collect layout.
    if (current && !runs)
        SetLayoutCollectReward();
}

void QuestCardUI::ResetButtonStates() {
    SetLoading(launchButton.Get(), _launchButtonLoadingWheel.Get(), false);
    SetLoading(launchButtonNoSubs.Get(), _launchButtonNoSubsLoadingWheel.Get(), false);
    SetLoading(cancelButton.Get(), _cancelButtonLoadingWheel.Get(), false);
    SetLoading(seeAdButton.Get(), _seeAdButtonLoadingWheel.Get(), false);
    SetLoading(collectRewardButton.Get(), _collectRewardButtonLoadingWheel.Get(), false);
    SetLoading(collectRewardNoSubsButton.Get(), _collectRewardNoSubsButtonLoadingWheel.Get(),
               false);
    SetShown(collectRewardButton, false);
    SetShown(collectRewardNoSubsButton, false);
}

// A running ad wait cannot bring the ad button back over this layout once the completion countdown
// has ended, as the routine checks that countdown before showing it.
void QuestCardUI::SetLayoutCollectReward() {
    const bool member = QuestTexts::IsPlayerMember();
    SetShown(cancelButton, false);
    SetShown(seeAdButton, false);
    SetShown(collectRewardButton, member);
    SetShown(collectRewardNoSubsButton, !member);
    if (_countdownText)
        _countdownText->SetText(LocalizationManager::GetLocalizedValue("#completed"));
}

// Only hides the offer countdown; its end date stays, and the next UpdateLayout for a card that is
// not the running quest shows it again.
void QuestCardUI::StopCountdown() {
    SetShown(_countdown, false);
}

// Listeners get the id of the latest fill, or -1 if the card was never filled.
void QuestCardUI::CountdownEnded() {
    OnCountdownEnded.Invoke(m_id);
}

void QuestCardUI::ChangeLaunchButtonLoadingState(bool isLoading) {
    SetLoading(launchButton.Get(), _launchButtonLoadingWheel.Get(), isLoading);
}

void QuestCardUI::ChangeLaunchButtonNoSubsLoadingState(bool isLoading) {
    SetLoading(launchButtonNoSubs.Get(), _launchButtonNoSubsLoadingWheel.Get(), isLoading);
}

void QuestCardUI::ChangeCancelButtonLoadingState(bool isLoading) {
    SetLoading(cancelButton.Get(), _cancelButtonLoadingWheel.Get(), isLoading);
}

void QuestCardUI::ChangeCollectRewardButtonLoadingState(bool isLoading) {
    SetLoading(collectRewardButton.Get(), _collectRewardButtonLoadingWheel.Get(), isLoading);
}

void QuestCardUI::ChangeCollectRewardNoSubsButtonLoadingState(bool isLoading) {
    SetLoading(collectRewardNoSubsButton.Get(), _collectRewardNoSubsButtonLoadingWheel.Get(),
               isLoading);
}

void QuestCardUI::ChangeSeeAdButtonLoadingState(bool isLoading, int availableAdsToSee,
                                                bool adSuccess) {
    // Visibility serves as the state here: a launch button still shown means the card has not yet
    // been laid out as running. Both this and the ad button are read before the routine below can
    // hide the latter.
    const bool justLaunched = IsShown(launchButtonNoSubs);
    // A wait makes sense only if another ad could follow: with 600 seconds saved per ad, 601
    // seconds left qualify and 600 do not. A quest just launched skips this test, as its
    // completion countdown may not run yet.
    const bool mayWait =
        !isLoading && availableAdsToSee > 0 &&
        ((IsShown(seeAdButton) &&
          GetLeftSecondsCountdown() > GlobalInfo::GetInstance().TimeSavedPerQuestAd) ||
         justLaunched);
    if (adSuccess && mayWait && GetGameObject().ActiveInHierarchy()) {
        // Only one wait may run at a time, or the older one would show the button before the newer
        // one is over.
        if (m_adWait.IsRunning())
            StopRoutine(m_adWait);
        m_adWait = StartRoutine(HideSeeAdButtonFor5Seconds(justLaunched));
    }
    SetLoading(seeAdButton.Get(), _seeAdButtonLoadingWheel.Get(), isLoading);
}

void QuestCardUI::ChangeBlockedQuestState(bool blocked) {
    SetShown(_blockedQuest.Get(), blocked);
}

Platform::Routine QuestCardUI::HideSeeAdButtonFor5Seconds(bool questJustStarted) {
    // The panel to show and hide is the parent of the wait text, not a field of its own.
    Platform::GameObject* panel = nullptr;
    if (Platform::Text* text = _waitForSeeAdText.Get())
        if (Platform::Transform* parent = text->GetTransform().GetParent())
            panel = &parent->GetGameObject();
    SetShown(seeAdButton, false);
    SetShown(panel, true);
    // Shows 5, 4, 3, 2, 1 for a second of real time each. The wait ends early when the completion
    // countdown stops, except after a launch, when that countdown may not have started.
    for (int i = K_AD_WAIT_SECONDS; i > 0 && (questJustStarted || IsCompletionCountdownRunning());
         --i) {
        if (_waitForSeeAdText)
            _waitForSeeAdText->SetText(std::to_string(i));
        co_await Platform::WaitForSecondsRealtime(1.0f);
    }
    // Only while the last layout offered ads: a member or a used-up
    // allowance keeps the button hidden.
    if (IsCompletionCountdownRunning() && m_seeAdAllowed)
        SetShown(seeAdButton, true);
    SetShown(panel, false);
}

}  // namespace Korvane
