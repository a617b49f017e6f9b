#pragma once
// The tower event screen's header: title, day counter with its end
// countdown, the highest floor beaten, day and total score, the player's
// place, and the finished notice. It also builds the tower picture to the
// event's floor count.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class Countdown;
class TowerEventUI;

class TowerEventCommonInfo : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int K_TUTORIAL_BLOCK = 5;

    Platform::Ref<TowerEventUI> towerEventUI;
    Platform::Ref<Platform::Text> titleText;
    Platform::Ref<Platform::Text> currentDayText;
    Platform::Ref<Platform::Text> levelAchievedText;
    Platform::Ref<Platform::Text> dayScore;
    Platform::Ref<Platform::Text> totalScore;
    Platform::Ref<Platform::Text> rankingPosition;
    Platform::Ref<Countdown> dayEndTimeCountdown;
    Platform::Ref<Platform::GameObject> dayInfo;
    Platform::Ref<Platform::GameObject> finishedText;
    int currentDay = 0;
    int levelAchieved = 0;

    void AskServerForInfo(int eventExcelId);
    void FillInfo(const Json& info);
    void OnInfoButtonPress();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_listener = 0;
};

}  // namespace Korvane
