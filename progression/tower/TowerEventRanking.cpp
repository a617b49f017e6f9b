/*
 * Fills a ranking list from a server reply and scrolls it to the player's place. FillInfo clears
 * the old rows, fills the player's separate row, makes the listed rows from the pool and updates
 * the list's height. It then starts a routine that waits two frames before UpdateScrollView
 * scrolls and decides whether the separate row is needed. m_rows, counted during the fill, is the
 * basis for the scroll fraction.
 */
#include "progression/tower/TowerEventRanking.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/Loose.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progression/tower/TowerEventFields.h"
#include "progression/tower/TowerEventRankingRow.h"
#include "progression/tower/TowerEventReplies.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

namespace Loose = Platform::Loose;
namespace F = TowerEventFields;

TowerEventRanking::TowerEventRanking() = default;
TowerEventRanking::~TowerEventRanking() = default;

void TowerEventRanking::Awake() {
    m_pool = std::make_unique<GameObjectPool<TowerEventRankingRow>>(rowTemplate, K_POOL_SIZE,
                                                                    &GetTransform());
}

void TowerEventRanking::OnEnable() {
    // The handler goes through a Ref, so an event that finds no page does nothing.
    const Platform::Ref<TowerEventRanking> self(*this);
    m_infoListener = CoreManager::OnTowerEventRankingUpdated.Add(
        [self](const Json& info, const std::string& tag) {
            TowerEventRanking* page = self.Get();
            if (page && TowerEventReplies::IsForShownEvent(info, page->towerEventUI.Get()))
                page->InfoUpdated(info, tag);
        });
    if (rowsLoaded)
        ResetAndShow();
}

void TowerEventRanking::OnDisable() {
    CoreManager::OnTowerEventRankingUpdated.Remove(m_infoListener);
    m_infoListener = 0;
}

void TowerEventRanking::AskServerForInfo() {
    TowerEventUI* screen = towerEventUI.Get();
    if (CoreManager* core = ExistingCoreManager(); core && screen)
        core->C_GetTowerEventRanking(screen->eventExcelId);
}

// m_rows is reset together with the map, since it limits the next fill, numbers repeated keys and
// divides the scroll position.
void TowerEventRanking::ClearPreviousData() {
    for (auto& [id, row] : currentItems)
        if (m_pool)
            m_pool->Release(row, &GetTransform());
    currentItems.clear();
    m_rows = 0;
}

void TowerEventRanking::FillInfo(const Json& info, const std::string& /*tag*/) {
    ClearPreviousData();
    if (TowerEventRankingRow* own = towerRankingRowOwnCharacter.Get()) {
        // SetValues writes only the labels whose fields were sent, so the reset comes first to
        // remove what an earlier reply left there.
        own->ResetValues();
        if (const Json* data = Loose::Find(info, "character_ranking_data");
            data && Loose::IsMap(*data))
            own->SetValues(*data);
    }
    // A reply without a place gets 99999, which is past the last listed place and so counts as not
    // listed.
    const int position = F::Int(info, "character_ranking_position").value_or(K_NO_PLACE);
    Platform::GameObject* list = transformToAddItems.Get();
    if (list && m_pool)
        for (const Json& map : Loose::GetList(info, "ranking")) {
            if (m_rows >= K_MAX_ROWS)
                break;
            if (!Loose::IsMap(map))
                continue;
            Platform::Ref<TowerEventRankingRow> row = m_pool->Get();
            if (!row)
                break;
            row->SetValues(map);
            SetTransformValues(row->GetTransform(), list->GetTransform());
            row->GetGameObject().SetActive(true);
            // A character listed twice (or without id) keeps its rows apart.
            std::string key = row->characterId;
            // If the id "a7" comes again when four rows exist, the second row is kept under
            // "a7#4". Without the suffix it would replace the first in the map, and that row would
            // never be released. The row's own characterId is not changed.
            if (key.empty() || currentItems.count(key))
                key += "#" + std::to_string(m_rows);
            currentItems[key] = row;
            ++m_rows;
        }
    if (AdjustHeightFromGridLayoutGroup* adjust = adjustHeightFromGridLayout.Get())
        adjust->UpdateRectHeight();
    rowsLoaded = true;
    StartRoutine(UpdateScrollViewHelper(position));
}

// The scroll waits two frames so that the new rows and the height set by FillInfo can reach the
// layout first.
Platform::Routine TowerEventRanking::UpdateScrollViewHelper(int ownCharacterPos) {
    co_await Platform::NextFrame{};
    co_await Platform::NextFrame{};
    UpdateScrollView(ownCharacterPos);
}

// Place 51 of 100 rows gives 50 / 100 - 0.03 = 0.47, a little above the row itself. Place 1 would
// give -0.03 and is held at 0. Without rows there is no result, which also avoids dividing by
// zero.
std::optional<float> TowerEventRanking::ScrollFraction(int position, int rows) {
    if (position < 0 || position > K_LAST_LISTED_PLACE || rows <= 0)
        return std::nullopt;
    return std::max(0.0f, static_cast<float>(position - 1) / static_cast<float>(rows) - 0.03f);
}

void TowerEventRanking::UpdateScrollView(int ownCharacterPosition) {
    // Depends on the place alone, not on the number of rows.
    const bool listed = ownCharacterPosition >= 0 && ownCharacterPosition <= K_LAST_LISTED_PLACE;
    ScrollRectController* scroll = m_scrollRectController.Get();
    if (const auto fraction = ScrollFraction(ownCharacterPosition, m_rows)) {
        if (scroll)
            scroll->SnapYToPercentage(*fraction);
    } else if (scroll) {
        // An empty list has no fraction to go to: its top.
        scroll->SnapYToInit();
    }
    // For an unlisted player the list's lower edge rises to 15 percent of its parent's height,
    // leaving room for the separate row and the separator shown below.
    if (Platform::RectTransform* area = scrollRectTransform.Get())
        area->SetAnchors({0.0f, listed ? 0.0f : 0.15f}, {1.0f, 1.0f});
    SetShown(towerRankingRowOwnCharacter, !listed);
    SetShown(separatorImage, !listed);
}

}  // namespace Korvane
