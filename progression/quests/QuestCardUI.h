#pragma once
// One card of the quests screen: the quest offered in a slot, or the running
// quest in its own slot, with the buttons that launch, cancel, shorten or
// collect it. QuestsManager fills and lays out every card; a card's offer
// countdown reports its end with the quest id (the slot's offer is then
// replaced), and its completion countdown switches it to the collect layout.
//
// Filling loads the quest's picture first ("GUI Previews/Quests/
// quests_image_<id>.png") and then writes the texts. A fill overtaken by a
// newer one before its picture arrived is dropped, so the newest quest's
// texts win; a missing picture keeps the previous sprite but still shows the
// new quest's texts.

#include <optional>
#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "progression/data/QuestData.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class Countdown;
class ProgressBar;
class ProgressBarUpdater;
class QuestReward;

enum class EQuestState : int {
    NONE = 0,
    CURRENT_ACTIVE = 1,
    OTHER_ACTIVE = 2,
};

class QuestCardUI : public Platform::Component {
public:
    static constexpr const char* K_PICTURE_FOLDER = "GUI Previews/Quests/";
    static constexpr const char* K_PICTURE_PREFIX = "quests_image_";
    static constexpr const char* K_PICTURE_EXTENSION = ".png";
    static constexpr int K_AD_WAIT_SECONDS = 5;
    // The single-precision values of 0.05 and 0.12, as the risk bands were set.
    static constexpr double K_LOW_RISK_LIMIT = 0.0500000007;
    static constexpr double K_MIDDLE_RISK_LIMIT = 0.1199999973;

    int id() const { return m_id; }

    // Set in the template.
    Platform::Ref<Countdown> _countdown;
    Platform::Event<int> OnCountdownEnded;
    Platform::Ref<Platform::Image> _image;
    Platform::Ref<Platform::GameObject> _frameActive;
    Platform::Ref<Platform::Text> _descriptionText;
    Platform::Ref<Platform::Text> _questNameText;
    Platform::Ref<Platform::Text> _durationText;
    Platform::Ref<Platform::Text> _riskText;
    Platform::Ref<Platform::Text> _levelNeededText;
    Platform::Ref<Platform::Text> _countdownText;
    Platform::Ref<Platform::Text> _countdownToCompleteQuestText;
    Platform::Ref<Platform::Text> _currencyAmountText;
    Platform::Ref<Platform::Text> _waitForSeeAdText;
    Platform::Ref<QuestReward> _reward;
    Platform::Ref<Platform::Button> launchButton;
    Platform::Ref<Platform::Button> launchButtonNoSubs;
    Platform::Ref<Platform::Button> launchButtonInactive;
    Platform::Ref<Platform::Button> cancelButton;
    Platform::Ref<Platform::Button> collectRewardButton;
    Platform::Ref<Platform::Button> seeAdButton;
    Platform::Ref<Platform::Button> infoButton;
    Platform::Ref<Platform::Button> collectRewardNoSubsButton;
    Platform::Ref<Platform::GameObject> _launchButtonLoadingWheel;
    Platform::Ref<Platform::GameObject> _launchButtonNoSubsLoadingWheel;
    Platform::Ref<Platform::GameObject> _cancelButtonLoadingWheel;
    Platform::Ref<Platform::GameObject> _collectRewardButtonLoadingWheel;
    Platform::Ref<Platform::GameObject> _seeAdButtonLoadingWheel;
    Platform::Ref<Platform::GameObject> _collectRewardNoSubsButtonLoadingWheel;
    Platform::Ref<Platform::GameObject> _blockedQuest;
    Platform::Ref<Platform::Image> _riskImage;
    std::vector<std::string> _riskSprites;
    Platform::Ref<ProgressBar> _progressBar;
    Platform::Ref<ProgressBarUpdater> _progressBarUpdater;
    Platform::Ref<Countdown> _countdownToCompleteQuest;

    // The reward currency of the quest shown; read by the info button.
    Currency RewardCurrency() const { return m_rewardCurrency; }

    Platform::Task<void> UpdateValues(QuestData quest, bool isActiveQuest);
    void SetActiveQuestEndTime(QuestData::DateTime endTime, int duration);
    void UpdateLayout(EQuestState questState, bool areAdsAvailable);
    void ResetButtonStates();
    void SetLayoutCollectReward();
    int GetLeftSecondsCountdown() const;
    void StopCountdown();
    void CountdownEnded();

    void ChangeLaunchButtonLoadingState(bool isLoading);
    void ChangeLaunchButtonNoSubsLoadingState(bool isLoading);
    void ChangeCancelButtonLoadingState(bool isLoading);
    void ChangeCollectRewardButtonLoadingState(bool isLoading);
    void ChangeCollectRewardNoSubsButtonLoadingState(bool isLoading);
    void ChangeSeeAdButtonLoadingState(bool isLoading, int availableAdsToSee, bool adSuccess);
    void ChangeBlockedQuestState(bool blocked);

    // The completion countdown is set and has not ended.
    bool IsCompletionCountdownRunning() const;
    bool IsAdWaitRunning() const { return m_adWait.IsRunning(); }

    // "h:mm " of a duration in seconds (hours not wrapped at a day).
    static std::string FormatDuration(int seconds);
    // risk x 100 in at most 15 significant digits: 0.07 gives "7".
    static std::string FormatRisk(double risk);
    // 0 low, 1 middle, 2 high.
    static int RiskSpriteIndex(double risk);
    // What a reward pack holds ("1050" for EnergyPack2); nothing for others.
    static std::optional<std::string> PackContents(Currency currency);
    // "#watch_video" with the minutes an ad saves, upper case.
    static std::string WatchVideoText();

protected:
    void OnEnable() override;

private:
    Platform::Routine HideSeeAdButtonFor5Seconds(bool questJustStarted);
    void UpdateRiskAndDurationTexts();

    int m_id = -1;
    int m_fill = 0;
    Currency m_rewardCurrency = Currency::None;
    std::optional<std::string> _currentRisk;
    std::optional<std::string> _currentDuration;
    bool m_seeAdAllowed = false;
    Platform::RoutineHandle m_adWait;
};

}  // namespace Korvane
