#pragma once
// The ranking page: players by score, the player's row marked; a place
// beyond 128 (or none) pins the player's own row under the list.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ui/ServerFilledInfoSection.h"
#include "platform/core/Routine.h"

namespace Platform {
class RectTransform;
}

namespace Korvane {

class AdjustHeightFromGridLayoutGroup;
class ScrollRectController;
class TowerEventRankingRow;
class TowerEventUI;
template <class T>
class GameObjectPool;

class TowerEventRanking : public ServerFilledInfoSection {
public:
    static constexpr int K_POOL_SIZE = 100;
    static constexpr int K_LAST_LISTED_PLACE = 128;
    static constexpr int K_NO_PLACE = 99999;
    static constexpr int K_MAX_ROWS = 1000;

    TowerEventRanking();
    ~TowerEventRanking() override;

    Platform::Ref<TowerEventUI> towerEventUI;
    std::string rowTemplate;
    std::map<std::string, Platform::Ref<TowerEventRankingRow>> currentItems;
    Platform::Ref<Platform::GameObject> transformToAddItems;
    bool rowsLoaded = false;
    Platform::Ref<TowerEventRankingRow> towerRankingRowOwnCharacter;
    Platform::Ref<ScrollRectController> m_scrollRectController;
    Platform::Ref<AdjustHeightFromGridLayoutGroup> adjustHeightFromGridLayout;
    Platform::Ref<Platform::RectTransform> scrollRectTransform;
    Platform::Ref<Platform::GameObject> separatorImage;

    // Rows in the list now.
    int RowCount() const { return m_rows; }
    // The fraction the list scrolls to for a place, or none for the top.
    static std::optional<float> ScrollFraction(int position, int rows);

    void AskServerForInfo() override;
    void FillInfo(const Json& info, const std::string& tag) override;
    void ClearPreviousData() override;
    Platform::Routine UpdateScrollViewHelper(int ownCharacterPos);
    void UpdateScrollView(int ownCharacterPosition);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<GameObjectPool<TowerEventRankingRow>> m_pool;
    int m_infoListener = 0;
    int m_rows = 0;
};

}  // namespace Korvane
