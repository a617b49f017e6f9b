#pragma once
// The arena's rankings tab: the current tournament, the previous one or the
// global ranking, 100 pooled lines and the player's own line. The list
// scrolls to the player's line when it is among the first hundred;
// otherwise the own line shows apart below the list.
//
// Only the reply to the tab's last request is shown: a reply to an older
// request, or of the other kind than asked for, is dropped.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "connection/EArenaRankingType.h"
#include "foundation/ui/InfoBoxUI.h"
#include "foundation/ui/TabSection.h"

namespace Platform {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Platform

namespace Korvane {

class AdjustHeightFromGridLayoutGroup;
class ArenaRankingRowManager;
class Countdown;
class ScrollRectController;
class TabButton;
template <class T>
class GameObjectPool;

enum class EArenaTournamentType : int { CURRENT = 0, PREVIOUS = 1, GLOBAL = 2 };

class ArenaRanking : public TabSection {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* K_ROW_TEMPLATE = "Arena/RankingLine";
    static constexpr int K_POOL_LINES = 100;
    static constexpr int K_DEFAULT_POSITION = 99999;
    static constexpr float K_OWN_LINE_ANCHOR = 0.2f;

    ArenaRanking();
    ~ArenaRanking() override;

    Platform::Ref<Platform::GameObject> loading;
    std::string rowTemplate = K_ROW_TEMPLATE;
    std::map<std::string, Platform::Ref<ArenaRankingRowManager>> currentItems;
    Platform::Ref<Platform::Transform> transformToAddItems;
    Platform::Ref<Platform::Transform> transformPoolHolder;
    Platform::Ref<Platform::GameObject> content;
    Platform::Ref<Platform::GameObject> tournamentHeader;
    Platform::Ref<Platform::GameObject> globalHeader;
    std::vector<Platform::Ref<TabButton>> tabButtons;
    EArenaTournamentType tournamentToShow = EArenaTournamentType::CURRENT;
    Platform::Ref<Platform::GameObject> currentEndDateGO;
    Platform::Ref<Countdown> currentEndDateCountdown;
    std::vector<InfoBoxElement> infoBox;
    Platform::Ref<ArenaRankingRowManager> arenaRankingRowOwnCharacter;
    Platform::Ref<ScrollRectController> m_scrollRectController;
    Platform::Ref<AdjustHeightFromGridLayoutGroup> adjustHeightFromGridLayout;
    Platform::Ref<Platform::RectTransform> scrollRectTransform;
    Platform::Ref<Platform::GameObject> separatorImage;

    void Show(bool value) override;
    void GetCurrentRanking();
    void GetPreviousRanking();
    void GetGlobalRanking();
    void PrepareShowRanking(EArenaTournamentType type);
    // Drops a reply that is not to the last request, then ShowRanking.
    void FillInfo(const Json& map, EArenaRankingType rankingType);
    // Fills the tab from a reply, whichever request it answers.
    void ShowRanking(const Json& map, EArenaRankingType rankingType);
    void ClearPreviousData();
    void SetTransformValues(Platform::Transform& line, Platform::Transform& parent);
    void UpdateScrollView(int ownCharacterPosition);
    void OnInfoButtonPress();

    // Where UpdateScrollView scrolls for a position among that many lines: a
    // share of the list's height, or nothing for the top with the own line.
    static std::optional<float> ScrollShare(int position, int lines);

    size_t FreeLines() const;
    size_t LinesShown() const { return currentItems.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameObjectPool<ArenaRankingRowManager>& Pool();
    void Ask(EArenaTournamentType type);

    std::unique_ptr<GameObjectPool<ArenaRankingRowManager>> arenaRankingRowPool;
    std::vector<Platform::Ref<ArenaRankingRowManager>> m_lines;
    int m_listener = 0;
    // Requests sent and not answered yet; replies come in request order.
    int m_pending = 0;
    EArenaRankingType m_expected = EArenaRankingType::TOURNAMENT;
};

}  // namespace Korvane
