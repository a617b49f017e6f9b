/*
 * Runs the log page in two stages. A log reply builds the day strip through FillInfo; pressing a
 * day then sends a request whose reply reaches FillDayInfo and builds the room rows. Buttons and
 * rows come from two pools created in Awake and are tracked in maps, so that each refill can give
 * the old ones back first. m_requestedDay links a press to its reply.
 */
#include "progression/tower/TowerEventLog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventLogDay.h"
#include "progression/tower/TowerEventLogRow.h"
#include "progression/tower/TowerEventReplies.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace Loose = Platform::Loose;
namespace F = TowerEventFields;

// Defined here rather than in the header because the pools are only forward declared there, and
// unique_ptr needs the complete type to destroy them.
TowerEventLog::TowerEventLog() = default;
TowerEventLog::~TowerEventLog() = default;

void TowerEventLog::Awake() {
    m_dayPool = std::make_unique<GameObjectPool<TowerEventLogDay>>(dayTemplate, K_POOL_SIZE,
                                                                   &GetTransform());
    m_rowPool = std::make_unique<GameObjectPool<TowerEventLogRow>>(rowTemplate, K_POOL_SIZE,
                                                                   &GetTransform());
}

void TowerEventLog::OnEnable() {
    const Platform::Ref<TowerEventLog> self(*this);
    m_infoListener =
        CoreManager::OnTowerEventLogUpdated.Add([self](const Json& info, const std::string& tag) {
            TowerEventLog* page = self.Get();
            if (page && TowerEventReplies::IsForShownEvent(info, page->towerEventUI.Get()))
                page->InfoUpdated(info, tag);
        });
    // No event check in this lambda, unlike the one above, because FillDayInfo does that check
    // itself.
    m_dayListener = CoreManager::OnTowerEventLogDayUpdated.Add([self](const Json& info) {
        if (TowerEventLog* page = self.Get())
            page->FillDayInfo(info);
    });
    // Skipped on the first enable, when no log reply has filled the strip yet.
    if (logDaysLoaded)
        ResetAndShow();
}

void TowerEventLog::OnDisable() {
    CoreManager::OnTowerEventLogUpdated.Remove(m_infoListener);
    CoreManager::OnTowerEventLogDayUpdated.Remove(m_dayListener);
    m_infoListener = m_dayListener = 0;
}

void TowerEventLog::AskServerForInfo() {
    TowerEventUI* screen = towerEventUI.Get();
    if (CoreManager* core = ExistingCoreManager(); core && screen)
        core->C_GetTowerEventLog(screen->eventExcelId);
}

void TowerEventLog::ClearPreviousData() {
    // Buttons go back to the pool before the map is cleared; clearing first would lose the only
    // list of what to release.
    for (auto& [day, button] : logDayCurrentItems)
        if (m_dayPool)
            m_dayPool->Release(button, &GetTransform());
    logDayCurrentItems.clear();
}

void TowerEventLog::FillInfo(const Json& info, const std::string& /*tag*/) {
    ClearPreviousData();
    // Both values are held to 1..366. The lower bound also keeps the division for the scroll
    // position away from zero.
    const int selected = std::clamp(F::Int(info, "selected_day").value_or(1), 1, K_MAX_DAYS);
    const int days = std::clamp(F::Int(info, "num_days").value_or(1), 1, K_MAX_DAYS);
    TowerEventUI* screen = towerEventUI.Get();
    Platform::GameObject* strip = logDayTransformToAddItems.Get();
    if (strip && m_dayPool)
        for (int day = 1; day <= days; ++day) {
            Platform::Ref<TowerEventLogDay> button = m_dayPool->Get();
            // An empty Ref means the pool could not supply a button, so the strip ends at the days
            // made so far.
            if (!button)
                break;
            SetTransformValues(button->GetTransform(), strip->GetTransform());
            button->GetGameObject().SetActive(true);
            // Keys are text, so the map sorts "10" before "2". Do not rely on its iteration for
            // day order; each button carries its own day number.
            logDayCurrentItems[std::to_string(day)] = button;
            button->SetValues(day, screen, selected);
        }
    logDaysLoaded = true;
    // Day 3 of 12 scrolls to 0.25 of the strip.
    StartRoutine(SnapLogDays(static_cast<float>(selected) / static_cast<float>(days)));
}

Platform::Routine TowerEventLog::SnapLogDays(float percentage) {
    // Waits a frame so that the new buttons are in place before the strip is scrolled.
    co_await Platform::NextFrame{};
    if (ScrollRectController* scroll = logDaysScrollController.Get())
        scroll->SnapXToPercentage(percentage);
}

void TowerEventLog::OnLogDayPressed(int day) {
    for (auto& [key, button] : logDayCurrentItems)
        if (button)
            SetShown(button->selectedFrame, button->day == day);
    // Stored before the request is sent, so the reply is compared with the latest press.
    m_requestedDay = day;
    TowerEventUI* screen = towerEventUI.Get();
    if (CoreManager* core = ExistingCoreManager(); core && screen)
        core->C_GetTowerEventLogDay(screen->eventExcelId, day);
    // The old rows stay hidden behind the loading sign until FillDayInfo accepts a reply and shows
    // the list again.
    SetShown(noRoomsAvailableText, false);
    SetShown(loading, true);
    SetShown(logRowTransformToAddItems, false);
}

void TowerEventLog::ClearPreviousDayInfoData() {
    for (auto& [id, row] : logRowCurrentItems)
        if (m_rowPool)
            m_rowPool->Release(row, &GetTransform());
    logRowCurrentItems.clear();
}

void TowerEventLog::FillDayInfo(const Json& info) {
    if (!Loose::IsMap(info) || info.empty())
        return;
    if (!TowerEventReplies::IsForShownEvent(info, towerEventUI.Get()))
        return;
    // After pressing day 3 and then day 4, a late reply for 3 is dropped and the one for 4 is
    // used. A reply without a day, or one arriving before any press, is accepted.
    if (const auto day = F::Int(info, "day");
        day && m_requestedDay != 0 && *day != m_requestedDay) {
        Platform::Log::Info("TowerEventLog", "a reply for day " + std::to_string(*day) +
                                                 " while day " + std::to_string(m_requestedDay) +
                                                 " is chosen; dropped");
        return;
    }
    // Placed after the checks, so a rejected reply leaves the current rows alone.
    ClearPreviousDayInfoData();
    const int mine = F::Int(info, "my_tower_score").value_or(0);
    const int others = F::Int(info, "other_rooms_score").value_or(0);
    // Widened before adding, because the sum of two large int scores could overflow an int.
    const long long total = static_cast<long long>(mine) + others;
    F::SetText(totalScoreText, F::Localized("#total_points") + ": " + std::to_string(total) + " (" +
                                   F::Localized("#my_tower") + ": " + std::to_string(mine) + " + " +
                                   F::Localized("#others_rooms") + ": " + std::to_string(others) +
                                   ")");
    Platform::GameObject* list = logRowTransformToAddItems.Get();
    int made = 0;
    if (list && m_rowPool)
        for (const Json& map : Loose::GetList(info, "rooms")) {
            // The limit counts rows made, not entries read; entries that are not maps are skipped
            // without using it up.
            if (made >= K_MAX_ROWS)
                break;
            if (!Loose::IsMap(map))
                continue;
            Platform::Ref<TowerEventLogRow> row = m_rowPool->Get();
            if (!row)
                break;
            row->SetValues(map, towerEventUI.Get());
            SetTransformValues(row->GetTransform(), list->GetTransform());
            row->GetGameObject().SetActive(true);
            // Rows without an id of their own are kept apart.
            const std::string key = row->id.empty() ? "#" + std::to_string(made) : row->id;
            // On a repeated id the later row wins. The earlier one is released before its entry is
            // overwritten, since afterwards nothing here would refer to it.
            if (auto old = logRowCurrentItems.find(key); old != logRowCurrentItems.end())
                m_rowPool->Release(old->second, &GetTransform());
            logRowCurrentItems[key] = row;
            ++made;
        }
    // Judged by the rows actually made, so a list holding only unusable entries also shows the
    // notice.
    SetShown(noRoomsAvailableText, logRowCurrentItems.empty());
    SetShown(loading, false);
    SetShown(logRowTransformToAddItems, true);
    StartRoutine(UpdateLogsRectHeight());
}

Platform::Routine TowerEventLog::UpdateLogsRectHeight() {
    // The height is taken one frame later, once the new rows have been added to the grid.
    co_await Platform::NextFrame{};
    if (AdjustHeightFromGridLayoutGroup* adjust = adjustHeightFromGridLayout.Get())
        adjust->UpdateRectHeight();
}

}  // namespace Korvane
