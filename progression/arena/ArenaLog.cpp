/*
 * Shows the fight log with one pooled row per fight. A received list reaches FillInfo, which
 * returns the old rows to the pool, reads the server's current time and passes it to each new row,
 * so that ages do not depend on the device clock. currentItems holds the rows taken from the pool,
 * and ClearPreviousData hands back exactly these.
 */
#include "progression/arena/ArenaLog.h"

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "progression/arena/ArenaLogRow.h"

namespace Korvane {
namespace {

namespace Loose = Platform::Loose;

}  // namespace

ArenaLog::ArenaLog() = default;
ArenaLog::~ArenaLog() = default;

// Created on first use, so rowTemplate must be set before the tab is first enabled.
GameObjectPool<ArenaLogRow>& ArenaLog::Pool() {
    if (!arenaLogRowPool)
        arenaLogRowPool = std::make_unique<GameObjectPool<ArenaLogRow>>(rowTemplate, K_POOL_ROWS,
                                                                        &GetTransform());
    return *arenaLogRowPool;
}

size_t ArenaLog::FreeRows() const {
    return arenaLogRowPool ? arenaLogRowPool->FreeCount() : 0;
}

void ArenaLog::OnEnable() {
    Pool();
    Platform::Ref<ArenaLog> self(*this);
    m_listListener =
        CoreManager::ArenaLogListReceived.Add([self](const Json& info, const std::string& tag) {
            if (ArenaLog* tab = self.Get())
                tab->InfoUpdated(info, tag);
        });
    if (rowsLoaded)
        ResetAndShow();
}

// Without this, each disabling and enabling would leave one more listener behind.
void ArenaLog::OnDisable() {
    CoreManager::ArenaLogListReceived.Remove(m_listListener);
    m_listListener = 0;
}

void ArenaLog::AskServerForInfo() {
    ConnectionManager* manager = ConnectionManager::Instance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_GetArenaLogList();
}

void ArenaLog::ClearPreviousData() {
    GameObjectPool<ArenaLogRow>& pool = Pool();
    for (const auto& row : currentItems) pool.Release(row, &GetTransform());
    currentItems.clear();
}

void ArenaLog::FillInfo(const Json& info, const std::string& /*tag*/) {
    ClearPreviousData();
    const Json* now = Loose::Find(info, "current_time");
    const std::optional<int> currentTime =
        now ? Loose::ParseInt(Loose::ToText(*now)) : std::nullopt;
    const Json* opponents = Loose::Find(info, "opponents");
    // Ages cannot be worked out without the current time, so the log stays empty. It still counts
    // as loaded, and the next enabling calls ResetAndShow.
    if (!currentTime || !opponents) {
        if (!currentTime)
            Platform::Log::Warning("ArenaLog", "a log without an integer \"current_time\"; empty");
        rowsLoaded = true;
        return;
    }
    Platform::Transform* parent = transformToAddItems.Get();
    for (const Json& fight : Loose::GetList(info, "opponents")) {
        Platform::Ref<ArenaLogRow> row = Pool().Get();
        // With no row left to take, the remaining fights are not shown.
        if (!row)
            break;
        row->SetValues(fight, *currentTime);
        if (parent)
            SetTransformValues(row->GetTransform(), *parent);
        // Activated last, once it is filled and placed.
        row->GetGameObject().SetActive(true);
        currentItems.push_back(row);
    }
    rowsLoaded = true;
}

}  // namespace Korvane
