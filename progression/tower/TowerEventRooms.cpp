/*
 * Keeps a list of rooms up to date from two kinds of server event. A full reply reaches FillInfo,
 * which clears the list and rebuilds it, while a single room message reaches UpdateRoomData, which
 * refreshes a known room or adds a new one. Both make rows through AddRow, and currentItems, keyed
 * by room id, tells which rooms are already shown.
 */
#include "progression/tower/TowerEventRooms.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/Loose.h"
#include "platform/core/Transform.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventReplies.h"
#include "progression/tower/TowerEventRoomsRow.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace Loose = Platform::Loose;
namespace F = TowerEventFields;

TowerEventRooms::TowerEventRooms() = default;
TowerEventRooms::~TowerEventRooms() = default;

void TowerEventRooms::Awake() {
    m_pool = std::make_unique<GameObjectPool<TowerEventRoomsRow>>(rowTemplate, K_POOL_SIZE,
                                                                  &GetTransform());
}

void TowerEventRooms::OnEnable() {
    // Both handlers share this Ref and check it on each call, so an event that finds no page is
    // ignored.
    const Platform::Ref<TowerEventRooms> self(*this);
    m_infoListener =
        CoreManager::OnTowerEventRoomsUpdated.Add([self](const Json& info, const std::string& tag) {
            TowerEventRooms* page = self.Get();
            if (page && TowerEventReplies::IsForShownEvent(info, page->towerEventUI.Get()))
                page->InfoUpdated(info, tag);
        });
    m_roomListener = CoreManager::OnTowerEventRoomDataUpdated.Add([self](const Json& message) {
        if (TowerEventRooms* page = self.Get())
            page->UpdateRoomData(message);
    });
    if (rowsLoaded)
        ResetAndShow();
}

void TowerEventRooms::OnDisable() {
    CoreManager::OnTowerEventRoomsUpdated.Remove(m_infoListener);
    CoreManager::OnTowerEventRoomDataUpdated.Remove(m_roomListener);
    m_infoListener = m_roomListener = 0;
}

void TowerEventRooms::AskServerForInfo() {
    TowerEventUI* screen = towerEventUI.Get();
    if (CoreManager* core = ExistingCoreManager(); core && screen)
        core->C_GetTowerEventRooms(screen->eventExcelId);
}

// The rows are released while the map still refers to them; cleared first, they could not be
// returned to the pool.
void TowerEventRooms::ClearPreviousData() {
    for (auto& [id, row] : currentItems)
        if (m_pool)
            m_pool->Release(row, &GetTransform());
    currentItems.clear();
}

// Makes and registers one row, or returns null when the pool or list is absent, the limit is
// reached or the pool gives no row. UpdateRoomData relies on the null to leave the layout alone.
TowerEventRoomsRow* TowerEventRooms::AddRow(const Json& map) {
    Platform::GameObject* list = transformToAddItems.Get();
    if (!m_pool || !list || static_cast<int>(currentItems.size()) >= K_MAX_ROOMS)
        return nullptr;
    Platform::Ref<TowerEventRoomsRow> row = m_pool->Get();
    if (!row)
        return nullptr;
    // Values come first because they give the row its id, which the lines below use as the map key
    // and the object name.
    row->SetValues(map, towerEventUI.Get());
    SetTransformValues(row->GetTransform(), list->GetTransform());
    row->GetGameObject().SetActive(true);
    // A room sent twice keeps the later row; the earlier one goes back to the pool before its
    // entry is overwritten.
    if (auto old = currentItems.find(row->id); old != currentItems.end())
        m_pool->Release(old->second, &GetTransform());
    currentItems[row->id] = row;
    // The id is server text: it names the row without breaking a path.
    std::string name = "Room_" + row->id.substr(0, 64);
    // An id of "a/b" gives the name "Room_a_b". The cut to 64 characters and the replacement
    // affect the name alone, and the map keeps the full id.
    std::replace(name.begin(), name.end(), '/', '_');
    row->GetGameObject().SetName(name);
    return row.Get();
}

// A reply without rooms is not skipped: it empties the list and brings up the text for no rooms.
void TowerEventRooms::FillInfo(const Json& info, const std::string& /*tag*/) {
    ClearPreviousData();
    for (const Json& map : Loose::GetList(info, "rooms"))
        if (Loose::IsMap(map))
            AddRow(map);
    // Goes by the rows really made, so a list whose entries are all unusable also counts as empty.
    SetShown(noRoomsAvailableText, currentItems.empty());
    if (AdjustHeightFromGridLayoutGroup* adjust = adjustHeightLayoutController.Get())
        adjust->UpdateRectHeight();
    rowsLoaded = true;
}

void TowerEventRooms::UpdateRoomData(const Json& message) {
    const Json* data = Loose::Find(message, "room_data");
    if (!data || !Loose::IsMap(*data) || data->empty())
        return;
    const std::string id = Loose::GetText(*data, "_id", "");
    // Without an id the room could not be matched to a row, so the message is ignored.
    if (id.empty())
        return;
    // A known room is refreshed in its own row. The number of rows stays the same, so the height
    // update is left out.
    if (auto known = currentItems.find(id); known != currentItems.end() && known->second) {
        known->second->SetValues(*data, towerEventUI.Get());
        return;
    }
    if (!AddRow(*data))
        return;
    // There is at least one row now, so the text goes and the list's height is worked out again.
    SetShown(noRoomsAvailableText, false);
    if (AdjustHeightFromGridLayoutGroup* adjust = adjustHeightLayoutController.Get())
        adjust->UpdateRectHeight();
}

}  // namespace Korvane
