#pragma once
// The quest widget of the main menu's home page. With no quest running it
// invites the player to the quests; with one running it shows the quest's
// name, picture and progress, and either a button to watch an ad that
// shortens the quest (non-members with ads allowed) or a button to the
// quests screen; a completed quest shows a collect button, which opens the
// quests screen, where collecting happens.
//
// It asks for the active quest once, when first started, keeps its own copy
// of the server's active-quest message while enabled and writes it into the
// model; the model pushes its own changes here at any time (a quest that
// began or ended, a new ads count).

#include <string>

#include "platform/core/Component.h"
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
class QuestReward;
class QuestsManager;
class QuestsSlotsData;
class SubscriptionUI;
class SubscriptionUiRewardAd;

enum class EQuestHomeStates : int {
    NONE = -1,
    STANDARD = 0,
    ACTIVE_QUEST_WITH_ADS = 1,
    ACTIVE_QUEST_WITHOUT_ADS = 2,
    ACTIVE_QUEST_COMPLETED = 3,
};

class QuestsHomeUI : public Platform::Component {
public:
    // Set in the scene.
    Platform::Ref<QuestsManager> _questsManager;
    Platform::Ref<QuestsSlotsData> _questsData;
    Platform::Ref<Platform::Button> _seeQuestsButton;
    Platform::Ref<Platform::Button> _seeAdButton;
    Platform::Ref<Platform::Button> _collectRewardButton;
    Platform::Ref<Platform::Text> _titleText;
    Platform::Ref<Platform::Text> _adText;
    Platform::Ref<Platform::Text> _waitForSeeAdText;
    Platform::Ref<Platform::Image> _backgroundImage;
    std::string _defaultBackground;
    Platform::Ref<Platform::GameObject> _progressObject;
    Platform::Ref<Countdown> _countdownToCompleteQuest;
    Platform::Ref<QuestReward> _questReward;
    Platform::Ref<Countdown> _countdownToUnlockAds;
    Platform::Ref<Platform::GameObject> _player;
    Platform::Ref<SubscriptionUI> _subscriptionScreen;
    Platform::Ref<SubscriptionUiRewardAd> _subscriptionUiRewardAd;

    EQuestHomeStates CurrentState() const { return _currentState; }
    const QuestData& ActiveCharacterQuest() const { return _activeCharacterQuest; }
    int AvailableAdsToSee() const { return _availableAdsToSee; }
    bool CanSeeWaitForAd() const { return _canSeeWaitForAd; }
    bool IsAdWaitRunning() const { return m_adWait.IsRunning(); }

    void OpenQuests();
    void OnSeeAdd();
    void OnQuestRedeemable();
    void ChangeStateDependingOnAvailableAds(bool updateLayoutOnEnd);
    // The model's push: its active quest and whether the next layout of
    // ACTIVE_QUEST_WITH_ADS starts the ad wait.
    void SetActiveQuestFromModel(const QuestData& quest, bool canSeeWaitForAd);
    void ChangeStateDependingOnActiveCharacterQuestExists();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateActiveCharacterQuestFromServer(const nlohmann::ordered_json& info);
    void UpdateLayout();
    void UpdateValues();
    Platform::Task<void> LoadSprite(int id);
    Platform::Routine HideSeeAdButtonFor5Seconds();
    int CompletionSecondsLeft() const;

    EQuestHomeStates _currentState = EQuestHomeStates::NONE;
    QuestData _activeCharacterQuest = QuestData::Empty();
    int _availableAdsToSee = 0;
    bool _canSeeWaitForAd = false;
    int m_sprite = 0;
    Platform::RoutineHandle m_adWait;
    int m_questListener = 0;
    int m_languageListener = 0;
};

}  // namespace Korvane
