#pragma once
// The floors page: the player's own tower from the top floor down, the
// floor to fight centred, and the player's own room in its floor's place.
// Every floor row shown is entered into TowerEventLevelsDatabase, which the
// fight flow reads after a tower fight.

#include <map>
#include <memory>
#include <string>

#include "foundation/ui/ServerFilledInfoSection.h"
#include "platform/core/Routine.h"

namespace Platform {
class RectTransform;
class VerticalLayoutGroup;
}  // namespace Platform

namespace Korvane {

class AdjustHeightOfVerticalLayout;
class TowerEventMyGameRow;
class TowerEventRoomsRow;
class TowerEventUI;
template <class T>
class GameObjectPool;

class TowerEventMyGame : public ServerFilledInfoSection {
public:
    static constexpr int K_POOL_SIZE = 25;

    TowerEventMyGame();
    ~TowerEventMyGame() override;

    Platform::Ref<TowerEventUI> towerEventUI;
    int levelToPlay = 1;
    std::string rowTemplate;
    std::map<std::string, Platform::Ref<TowerEventMyGameRow>> currentItems;
    Platform::Ref<Platform::GameObject> transformToAddItems;
    bool rowsLoaded = false;
    float rowHeight = 0.0f;
    Platform::Ref<TowerEventRoomsRow> myGameRoomRow;
    Platform::Ref<Platform::RectTransform> viewPortRect;
    Platform::Ref<Platform::RectTransform> verticalLayoutRect;
    Platform::Ref<Platform::VerticalLayoutGroup> verticalLayoutGroup;
    Platform::Ref<AdjustHeightOfVerticalLayout> adjustHeightOfVerticalLayout;
    Platform::Ref<Platform::RectTransform> layoutTopRect;
    Platform::Ref<Platform::RectTransform> layoutBotRect;

    void AskServerForInfo() override;
    void FillInfo(const Json& info, const std::string& tag) override;
    void ClearPreviousData() override;
    void UpdateRoomData(const Json& message);
    void SetMyGameRoomTransformValues(bool show);
    Platform::Routine AdjustScroll();
    void SetTopBotRectHeight();
    void SnapYCellToMiddle();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<GameObjectPool<TowerEventMyGameRow>> m_pool;
    int m_infoListener = 0;
    int m_roomListener = 0;
};

}  // namespace Korvane
