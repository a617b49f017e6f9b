/*
 * Requests one of three rankings and fills a scrolling list with pooled lines from the reply. Show
 * or a tab press leads to Ask, which switches the view to loading, counts the request in m_pending
 * and sends it; the reply comes back through the listener to FillInfo, which filters it and hands
 * it to ShowRanking. ShowRanking returns the old lines to the pool, fills new ones, and lets
 * UpdateScrollView decide between scrolling to the player's line and showing it apart. The
 * listener lives only between OnEnable and OnDisable, and OnDisable also forgets the open requests
 * and the chosen tab.
 */
#include "progression/arena/ArenaRanking.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/TabButton.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progression/arena/ArenaRankingRow.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ArenaRanking";
namespace Loose = Platform::Loose;
// Unsigned on purpose: ScrollShare casts the position to unsigned before comparing, so a negative
// one lands far above this limit.
constexpr unsigned K_LIST_POSITIONS = 100;

// The current and the previous tournament share one kind, so a reply's kind cannot tell them
// apart; the count in m_pending has to do that.
EArenaRankingType KindOf(EArenaTournamentType type) {
    return type == EArenaTournamentType::GLOBAL ? EArenaRankingType::GLOBAL
                                                : EArenaRankingType::TOURNAMENT;
}

}  // namespace

// Defined here and not in the header, which only forward-declares GameObjectPool: the unique_ptr
// member needs the complete type to destroy the pool.
ArenaRanking::ArenaRanking() = default;
ArenaRanking::~ArenaRanking() = default;

// Makes the pool on first use, so ClearPreviousData and ShowRanking may call it whether or not
// OnEnable has run. Without a holder the lines are parked under the tab's own transform.
GameObjectPool<ArenaRankingRowManager>& ArenaRanking::Pool() {
    if (!arenaRankingRowPool) {
        Platform::Transform* holder = transformPoolHolder.Get();
        arenaRankingRowPool = std::make_unique<GameObjectPool<ArenaRankingRowManager>>(
            rowTemplate, K_POOL_LINES, holder ? holder : &GetTransform());
    }
    return *arenaRankingRowPool;
}

size_t ArenaRanking::FreeLines() const {
    return arenaRankingRowPool ? arenaRankingRowPool->FreeCount() : 0;
}

void ArenaRanking::OnEnable() {
    Pool();
    Platform::Ref<ArenaRanking> self(*this);
    m_listener =
        CoreManager::OnRankingInfoUpdated.Add([self](const Json& map, EArenaRankingType kind) {
            if (ArenaRanking* tab = self.Get())
                tab->FillInfo(map, kind);
        });
}

// With the listener removed no reply can lower the count, so it starts over at 0. The chosen
// ranking goes back to CURRENT, which is what the next Show(true) asks for unless tournamentToShow
// is set in between.
void ArenaRanking::OnDisable() {
    CoreManager::OnRankingInfoUpdated.Remove(m_listener);
    m_listener = 0;
    m_pending = 0;
    tournamentToShow = EArenaTournamentType::CURRENT;
}

// The request is counted before the object is activated, so m_pending can already be 1 when
// OnEnable runs. Resetting the count in OnEnable would make FillInfo drop that reply as unasked
// for.
void ArenaRanking::Show(bool value) {
    if (value) {
        switch (tournamentToShow) {
            case EArenaTournamentType::PREVIOUS:
                GetPreviousRanking();
                break;
            case EArenaTournamentType::GLOBAL:
                GetGlobalRanking();
                break;
            default:
                GetCurrentRanking();
                break;
        }
    }
    GetGameObject().SetActive(value);
}

void ArenaRanking::Ask(EArenaTournamentType type) {
    PrepareShowRanking(type);
    CoreManager* core = ExistingCoreManager();
    // Without a core nothing is sent, so nothing may be counted either; a count with no reply to
    // match it would make the next real reply look outdated.
    if (!core)
        return;
    ++m_pending;
    m_expected = KindOf(type);
    switch (type) {
        case EArenaTournamentType::PREVIOUS:
            core->C_GetPreviousTournamentRanking();
            break;
        case EArenaTournamentType::GLOBAL:
            core->C_GetGlobalRanking();
            break;
        default:
            core->C_GetCurrentTournamentRanking();
            break;
    }
}

void ArenaRanking::GetCurrentRanking() {
    Ask(EArenaTournamentType::CURRENT);
}

void ArenaRanking::GetPreviousRanking() {
    Ask(EArenaTournamentType::PREVIOUS);
}

void ArenaRanking::GetGlobalRanking() {
    Ask(EArenaTournamentType::GLOBAL);
}

void ArenaRanking::PrepareShowRanking(EArenaTournamentType type) {
    tournamentToShow = type;
    SetShown(loading, true);
    SetShown(content, false);
    SetShown(tournamentHeader, type != EArenaTournamentType::GLOBAL);
    SetShown(globalHeader, type == EArenaTournamentType::GLOBAL);
    // A button's index is compared with the enum's value, so tabButtons must be ordered current,
    // previous, global (0, 1, 2).
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (TabButton* button = tabButtons[i].Get())
            button->SetSelected(static_cast<int>(i) == static_cast<int>(type));
}

// Each line goes back to the pool under the holder before the lists forget it; clearing the lists
// alone would lose the lines to the pool.
void ArenaRanking::ClearPreviousData() {
    Platform::Transform* holder = transformPoolHolder.Get();
    GameObjectPool<ArenaRankingRowManager>& pool = Pool();
    for (const auto& line : m_lines) pool.Release(line, holder ? holder : &GetTransform());
    m_lines.clear();
    currentItems.clear();
}

void ArenaRanking::SetTransformValues(Platform::Transform& line, Platform::Transform& parent) {
    // Reparenting keeps the world position and may leave an odd depth or scale, so depth is set to
    // 0 and scale to 1 afterwards.
    line.SetParent(&parent, true);
    const glm::vec3 local = line.GetLocalPosition();
    line.SetLocalPosition({local.x, local.y, 0.0f});
    line.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ArenaRanking::FillInfo(const Json& map, EArenaRankingType rankingType) {
    if (m_pending <= 0) {
        Platform::Log::Warning(K_TAG, "a ranking nobody asked for; dropped");
        return;
    }
    // Replies come in request order, so with more than one open this one answers an older request.
    // Two quick presses give a count of 2: the first reply lowers it to 1 and is dropped, the
    // second is shown.
    if (m_pending > 1) {
        --m_pending;
        Platform::Log::Info(K_TAG, "the reply to an older ranking request; dropped");
        return;
    }
    // The count stays at 1 here, so the tab goes on waiting for a reply of the kind it asked for.
    if (rankingType != m_expected) {
        Platform::Log::Warning(K_TAG, "a ranking of the other kind than asked for; dropped");
        return;
    }
    m_pending = 0;
    ShowRanking(map, rankingType);
}

void ArenaRanking::ShowRanking(const Json& map, EArenaRankingType rankingType) {
    const Json* info = Loose::Find(map, "ranking_info");
    if (!info) {
        Platform::Log::Warning(K_TAG, "a ranking without \"ranking_info\"; dropped");
        return;
    }
    ClearPreviousData();
    SetShown(currentEndDateGO, false);
    // A ranking_info that is present but not a map counts as an empty ranking: the old lines are
    // already gone and the content is shown without new ones.
    if (!Loose::IsMap(*info)) {
        SetShown(loading, false);
        SetShown(content, true);
        return;
    }
    if (tournamentToShow == EArenaTournamentType::CURRENT) {
        // Used as seconds left from now, not as a moment in time: 3600 puts the countdown's end
        // one hour ahead. Zero, a negative value or a missing key leaves the end date hidden.
        const int64_t end = Loose::GetInt64(*info, "end_time", 0);
        if (end > 0) {
            SetShown(currentEndDateGO, true);
            if (Countdown* countdown = currentEndDateCountdown.Get())
                countdown->SetEndDateTime(Platform::Time::WallClock() + std::chrono::seconds(end));
        }
    }
    if (ArenaRankingRowManager* own = arenaRankingRowOwnCharacter.Get()) {
        // Reset first, so that a reply without the player's own line, or with some of its keys
        // missing, shows placeholders and not the values of the last ranking.
        own->ResetValues(rankingType);
        if (const Json* line = Loose::Find(*info, "character_ranking"); line && Loose::IsMap(*line))
            own->SetValues(*line, rankingType);
    }
    Platform::Transform* parent = transformToAddItems.Get();
    int index = 0;
    for (const Json& entry : Loose::GetList(*info, "ranking")) {
        Platform::Ref<ArenaRankingRowManager> line = Pool().Get();
        if (!line)
            break;
        line->SetValues(entry, rankingType);
        if (parent)
            SetTransformValues(line->GetTransform(), *parent);
        line->GetGameObject().SetActive(true);
        currentItems[std::to_string(index++)] = line;
        m_lines.push_back(line);
    }
    const int position = Loose::GetInt(*info, "character_position", K_DEFAULT_POSITION);
    SetShown(loading, false);
    SetShown(content, true);
    // The height must match the new number of lines before UpdateScrollView runs, because it
    // scrolls by a share of that height.
    if (AdjustHeightFromGridLayoutGroup* layout = adjustHeightFromGridLayout.Get())
        layout->UpdateRectHeight();
    UpdateScrollView(position);
}

std::optional<float> ArenaRanking::ScrollShare(int position, int lines) {
    if (static_cast<unsigned>(position) > K_LIST_POSITIONS || lines <= 0)
        return std::nullopt;
    // Position 51 of 100 lines gives 50 / 100 - 0.02 = 0.48, a little above the line itself.
    // Position 1 gives -0.02, which is raised to 0. Position 101 and the default 99999 have
    // already returned nothing.
    const float share = static_cast<float>(position - 1) / static_cast<float>(lines) - 0.02f;
    return std::max(0.0f, share);
}

void ArenaRanking::UpdateScrollView(int ownCharacterPosition) {
    const int lines = static_cast<int>(m_lines.size());
    const std::optional<float> share = ScrollShare(ownCharacterPosition, lines);
    ScrollRectController* scroll = m_scrollRectController.Get();
    Platform::RectTransform* rect = scrollRectTransform.Get();
    const bool ownLineApart = !share;
    if (share) {
        if (scroll)
            scroll->SnapYToPercentage(*share);
        // The list takes the full height again, since the own line below it is hidden; this undoes
        // the raised lower edge of the other branch.
        if (rect)
            rect->SetAnchors({rect->GetAnchorMin().x, 0.0f}, {1.0f, 1.0f});
    } else {
        if (scroll)
            scroll->SnapYToInit();
        // Raises the list's lower edge to a fifth of its parent's height, which leaves room for
        // the own line and the separator.
        if (rect)
            rect->SetAnchorMin({rect->GetAnchorMin().x, K_OWN_LINE_ANCHOR});
    }
    if (ArenaRankingRowManager* own = arenaRankingRowOwnCharacter.Get())
        own->GetGameObject().SetActive(ownLineApart);
    SetShown(separatorImage, ownLineApart);
}

void ArenaRanking::OnInfoButtonPress() {
    SceneReferences* refs = SceneReferences::Instance();
    if (InfoBoxUI* box = refs ? refs->infoBoxUI.Get() : nullptr)
        box->Show(Localization::LocalizationManager::GetLocalizedValue("#arena_ranking_info_title"),
                  infoBox);
}

}  // namespace Korvane
