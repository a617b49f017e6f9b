/*
 * Keeps the tower event header in step with the server's info maps. While enabled it listens for
 * updates, lets through those for the event on show and passes them to FillInfo, which writes the
 * texts and then drives the tower scene.
 */
#include "progression/tower/TowerEventCommonInfo.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "fight/TutorialManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/SetShown.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "progression/data/TowerEventLevelsDatabase.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventReplies.h"
#include "progression/tower/TowerEventScene.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace Loose = Platform::Loose;
namespace F = TowerEventFields;

namespace {
// Upper bounds for values from the server. A year of seconds is 31,622,400, which still fits an
// int.
constexpr int K_MAX_SECONDS = 366 * 24 * 3600;
constexpr int K_MAX_DAYS = 366;
}  // namespace

void TowerEventCommonInfo::OnEnable() {
    const Platform::Ref<TowerEventCommonInfo> self(*this);
    m_listener = CoreManager::OnTowerEventCommonInfoUpdated.Add([self](const Json& info) {
        TowerEventCommonInfo* header = self.Get();
        if (header && TowerEventReplies::IsForShownEvent(info, header->towerEventUI.Get()))
            header->FillInfo(info);
    });
}

void TowerEventCommonInfo::OnDisable() {
    CoreManager::OnTowerEventCommonInfoUpdated.Remove(m_listener);
    m_listener = 0;
}

void TowerEventCommonInfo::AskServerForInfo(int eventExcelId) {
    if (CoreManager* core = ExistingCoreManager())
        core->C_GetTowerEventCommonInfo(eventExcelId);
}

void TowerEventCommonInfo::OnInfoButtonPress() {
    if (TutorialManager* tutorial = TutorialManager::GetInstance())
        tutorial->StartIndividualBlock(K_TUTORIAL_BLOCK);
}

// Accepts partial maps, but absent keys differ in effect: title, day and scores keep their old
// text, while the level falls back to 0 and the ranking to "-".
void TowerEventCommonInfo::FillInfo(const Json& info) {
    if (!Loose::IsMap(info) || info.empty())
        return;
    if (const auto name = F::Text(info, "event_name"))
        F::SetText(titleText, *name);
    const auto days = F::Int(info, "num_days");
    const auto day = F::Int(info, "day");
    // Both numbers are needed for the "3/7" form, so one alone changes nothing. A day of 0 is
    // shown as 1.
    if (days && day) {
        currentDay = std::clamp(*day, 1, K_MAX_DAYS);
        F::SetText(currentDayText, std::to_string(currentDay) + "/" +
                                       std::to_string(std::clamp(*days, 1, K_MAX_DAYS)));
    }
    // The value is the number of seconds left, not a date, so the deadline is the current wall
    // clock plus that amount. Zero, negative or missing leaves the countdown untouched.
    const int dayEnd = F::Int(info, "day_end_time").value_or(0);
    if (dayEnd > 0)
        if (Countdown* countdown = dayEndTimeCountdown.Get()) {
            countdown->GetGameObject().SetActive(true);
            countdown->SetEndDateTime(Platform::Time::WallClock() +
                                      std::chrono::seconds(std::min(dayEnd, K_MAX_SECONDS)));
        }
    // Clamped before use because the same number is also passed to the scene when the floors are
    // built.
    levelAchieved = std::clamp(F::Int(info, "level_achieved").value_or(0), 0,
                               TowerEventLevelsDatabase::K_MAX_FLOORS);
    F::SetText(levelAchievedText, std::to_string(levelAchieved));
    if (const auto sent = F::Text(info, "day_score"))
        F::SetText(dayScore, *sent);
    if (const auto sent = F::Text(info, "total_score"))
        F::SetText(totalScore, *sent);
    F::SetText(rankingPosition, F::Text(info, "ranking").value_or("-"));
    TowerEventUI* screen = towerEventUI.Get();
    TowerEventScene* scene = screen ? screen->towerEventScene.Get() : nullptr;
    // Floors are built before the finished branch below moves the tower to one of them.
    if (const auto count = F::Int(info, "tower_levels_count"); count && scene)
        scene->FillTowerFloors(*count, levelAchieved);
    // A missing flag counts as a running event. A finished one returns the tower to floor 1 and
    // swaps the day info for the notice.
    if (F::Bool(info, "is_finished").value_or(false)) {
        if (scene) {
            scene->MoveTowerToFloor(1);
            scene->UpdateTowerParticles(1);
        }
        SetShown(finishedText, true);
        SetShown(dayInfo, false);
    } else {
        SetShown(finishedText, false);
        SetShown(dayInfo, true);
    }
}

}  // namespace Korvane
