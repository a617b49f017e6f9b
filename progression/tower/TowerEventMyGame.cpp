/*
 * Builds a scrolling list of tower floors from a server reply and scrolls it to the floor to play.
 * FillInfo returns the old rows to the pool, reads levelToPlay, places the room row if there is
 * one and makes a row for each floor it accepts, then starts AdjustScroll. That routine sizes the
 * spacers, waits a frame and centres the list, using the rowHeight found during the fill. Single
 * room messages go through UpdateRoomData and touch the room row alone.
 */
#include "progression/tower/TowerEventMyGame.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/ui/AdjustHeightOfVerticalLayout.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "progression/data/TowerEventLevelsDatabase.h"
#include "progression/tower/TowerEventMyGameRow.h"
#include "progression/tower/TowerEventReplies.h"
#include "progression/tower/TowerEventRoomsRow.h"
#include "progression/tower/TowerEventScene.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace Loose = Platform::Loose;

TowerEventMyGame::TowerEventMyGame() = default;
TowerEventMyGame::~TowerEventMyGame() = default;

// Until the pool exists, FillInfo makes no floor rows and ClearPreviousData just empties the map.
void TowerEventMyGame::Awake() {
    m_pool = std::make_unique<GameObjectPool<TowerEventMyGameRow>>(rowTemplate, K_POOL_SIZE,
                                                                   &GetTransform());
}

void TowerEventMyGame::OnEnable() {
    // The handlers hold a Ref and check it on each call instead of capturing this, since an event
    // may come when the page can no longer be reached.
    const Platform::Ref<TowerEventMyGame> self(*this);
    m_infoListener = CoreManager::OnTowerEventMyGameInfoUpdated.Add(
        [self](const Json& info, const std::string& tag) {
            TowerEventMyGame* page = self.Get();
            if (page && TowerEventReplies::IsForShownEvent(info, page->towerEventUI.Get()))
                page->InfoUpdated(info, tag);
        });
    m_roomListener = CoreManager::OnTowerEventRoomDataUpdated.Add([self](const Json& message) {
        if (TowerEventMyGame* page = self.Get())
            page->UpdateRoomData(message);
    });
    // rowsLoaded is set at the end of a fill, so a page enabled for the first time skips this.
    if (rowsLoaded)
        ResetAndShow();
}

void TowerEventMyGame::OnDisable() {
    CoreManager::OnTowerEventMyGameInfoUpdated.Remove(m_infoListener);
    CoreManager::OnTowerEventRoomDataUpdated.Remove(m_roomListener);
    m_infoListener = m_roomListener = 0;
}

void TowerEventMyGame::AskServerForInfo() {
    TowerEventUI* screen = towerEventUI.Get();
    if (CoreManager* core = ExistingCoreManager(); core && screen)
        core->C_GetTowerEventMyGameInfo(screen->eventExcelId);
}

// Rows go back to the pool before the map is cleared, because the map holds the page's references
// to them.
void TowerEventMyGame::ClearPreviousData() {
    for (auto& [floor, row] : currentItems)
        if (m_pool)
            m_pool->Release(row, &GetTransform());
    currentItems.clear();
}

// Moves the single room row between the list and the page. It is not pooled, so hiding it means
// parking it under the page, where it no longer counts among the list's children that
// SnapYCellToMiddle uses.
void TowerEventMyGame::SetMyGameRoomTransformValues(bool show) {
    TowerEventRoomsRow* room = myGameRoomRow.Get();
    if (!room)
        return;
    Platform::GameObject* list = transformToAddItems.Get();
    if (show && list)
        SetTransformValues(room->GetTransform(), list->GetTransform());
    else
        room->GetTransform().SetParent(&GetTransform(), false);
    room->GetGameObject().SetActive(show);
}

void TowerEventMyGame::FillInfo(const Json& info, const std::string& /*tag*/) {
    // An empty reply or one that is not a map leaves the rows already shown as they are.
    if (!Loose::IsMap(info) || info.empty())
        return;
    ClearPreviousData();
    // Read before the rows are made, because each row compares its own level with it. A missing or
    // unreadable value keeps the previous floor.
    if (const Json* value = Loose::Find(info, "level_to_play"))
        if (const auto parsed = Loose::ParseInt(Loose::ToText(*value)))
            levelToPlay = *parsed;
    // Takes the room out of the list first, so that a reply without a room does not leave the old
    // one among the new floors.
    SetMyGameRoomTransformValues(false);
    TowerEventUI* screen = towerEventUI.Get();
    TowerEventRoomsRow* room = myGameRoomRow.Get();
    bool roomShown = false;
    if (const Json* roomMap = Loose::Find(info, "room");
        roomMap && Loose::IsMap(*roomMap) && room) {
        room->SetValues(*roomMap, screen);
        SetMyGameRoomTransformValues(true);
        roomShown = true;
    }
    auto& floors = TowerEventLevelsDatabase::GetInstance();
    floors.ForEvent(screen ? screen->eventExcelId : -1);
    Platform::GameObject* list = transformToAddItems.Get();
    int made = 0;
    if (const Json* levels = Loose::Find(info, "levels");
        levels && levels->is_array() && list && m_pool) {
        for (const Json& map : *levels) {
            // The limit counts rows made, not entries read, so entries that are not maps do not
            // use it up.
            if (made >= TowerEventLevelsDatabase::K_MAX_FLOORS) {
                Platform::Log::Warning("TowerEventMyGame", "more floors than the tower holds; cut");
                break;
            }
            if (!Loose::IsMap(map))
                continue;
            Platform::Ref<TowerEventMyGameRow> row = m_pool->Get();
            if (!row)
                break;
            row->SetValues(map, screen, levelToPlay);
            SetTransformValues(row->GetTransform(), list->GetTransform());
            // A floor sent twice keeps one row.
            const std::string key = std::to_string(row->level);
            // The later entry wins. The older row is released before its map entry is overwritten,
            // as the page would otherwise lose its reference and could not return it.
            if (auto old = currentItems.find(key); old != currentItems.end())
                m_pool->Release(old->second, &GetTransform());
            currentItems[key] = row;
            row->GetGameObject().SetName("Floor" + key);
            // The last row with a rect decides the height that the spacers and the centring work
            // with.
            if (Platform::RectTransform* rect = row->rectTransform.Get())
                rowHeight = rect->GetSizeDelta().y;
            row->GetGameObject().SetActive(true);
            ++made;
            // The room stands in for the floor row of the same level. With floors sent as 5, 4, 3
            // and a room on 4, row 4 is hidden outside the list and the room is moved to the end
            // right then, so row 3 lands after it. Row 4 stays in currentItems and is released by
            // the next clear.
            if (roomShown && room->level == row->level) {
                row->GetTransform().SetParent(&GetTransform(), false);
                row->GetGameObject().SetActive(false);
                room->GetTransform().SetAsLastSibling();
            }
            // A floor hidden behind the room is entered too.
            floors.SetLevel({row->level, row->energyCost, row->points});
        }
    }
    rowsLoaded = true;
    if (made > 0)
        StartRoutine(AdjustScroll());
}

// Takes a message only when its id equals that of the room row; messages about other rooms are
// ignored.
void TowerEventMyGame::UpdateRoomData(const Json& message) {
    const Json* data = Loose::Find(message, "room_data");
    TowerEventRoomsRow* room = myGameRoomRow.Get();
    if (!data || !Loose::IsMap(*data) || data->empty() || !room)
        return;
    const std::string id = Loose::GetText(*data, "_id", "");
    if (id.empty() || id != room->id)
        return;
    room->SetValues(*data, towerEventUI.Get());
    SetMyGameRoomTransformValues(true);
    // The message carries just the room, so a finished one asks the server for the whole page
    // again.
    if (room->isRoomFinished)
        AskServerForInfo();
}

// The order matters: the spacers change the list's height, the layout gets a frame to take that
// in, and SnapYCellToMiddle then reads the resulting size.
Platform::Routine TowerEventMyGame::AdjustScroll() {
    SetTopBotRectHeight();
    co_await Platform::NextFrame{};
    if (AdjustHeightOfVerticalLayout* adjust = adjustHeightOfVerticalLayout.Get())
        adjust->UpdateRectHeight();
    SnapYCellToMiddle();
    TowerEventUI* screen = towerEventUI.Get();
    if (TowerEventScene* scene = screen ? screen->towerEventScene.Get() : nullptr) {
        scene->MoveTowerToFloor(levelToPlay);
        scene->UpdateTowerParticles(levelToPlay - 1);
    }
}

// Sizes the spacers so that the first and last floors can also reach the middle. A viewport of
// 800, rows of 100 and spacing of 10 give 400 - 50 - 10 = 340. Both are then put back at the ends,
// since rows have joined the list after them.
void TowerEventMyGame::SetTopBotRectHeight() {
    Platform::RectTransform* viewport = viewPortRect.Get();
    if (!viewport)
        return;
    const float spacing = verticalLayoutGroup ? verticalLayoutGroup->spacing : 0.0f;
    const float h = std::trunc(viewport->GetSize().y / 2.0f - rowHeight / 2.0f - spacing);
    for (Platform::RectTransform* spacer : {layoutTopRect.Get(), layoutBotRect.Get()})
        if (spacer)
            spacer->SetSizeDelta({spacer->GetSizeDelta().x, h});
    if (Platform::RectTransform* top = layoutTopRect.Get())
        top->GetTransform().SetAsFirstSibling();
    if (Platform::RectTransform* bottom = layoutBotRect.Get())
        bottom->GetTransform().SetAsLastSibling();
}

// Finds the list position that centres levelToPlay, counting from the middle child. With a
// viewport of 800, rows of 100, spacing of 10 and 10 floors between two spacers of 340, the list
// is 1790 high, s is 110, c is 6 and y0 is 400 - 55 = 345. Floor 6 gives 345, and floor 4 gives
// 345 + 2 * 110 = 565.
void TowerEventMyGame::SnapYCellToMiddle() {
    Platform::RectTransform* viewport = viewPortRect.Get();
    Platform::RectTransform* list = verticalLayoutRect.Get();
    if (!viewport || !list)
        return;
    const float v = viewport->GetSize().y;
    const float l = list->GetSize().y;
    const float spacing = verticalLayoutGroup ? verticalLayoutGroup->spacing : 0.0f;
    const float s = rowHeight + spacing;
    const float c = static_cast<float>(list->GetTransform().ChildCount()) / 2.0f;
    // The bounds cross when the list is shorter than the viewport. std::clamp is undefined there,
    // while this version still returns one of the two bounds.
    const auto clamp = [](float value, float lo, float hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    };
    const float y0 = clamp(v / 2.0f, v - l / 2.0f, l / 2.0f) - s / 2.0f;
    const float y = y0 + s * (c - static_cast<float>(levelToPlay));
    list->SetAnchoredPosition({list->GetAnchoredPosition().x, clamp(y, v - l / 2.0f, l / 2.0f)});
}

}  // namespace Korvane
