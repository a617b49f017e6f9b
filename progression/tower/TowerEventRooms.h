#pragma once
// The rooms page: the rooms players have published, updated in place by the
// server's live room updates while the screen is open.

#include <map>
#include <memory>
#include <string>

#include "foundation/ui/ServerFilledInfoSection.h"

namespace Korvane {

class AdjustHeightFromGridLayoutGroup;
class TowerEventRoomsRow;
class TowerEventUI;
template <class T>
class GameObjectPool;

class TowerEventRooms : public ServerFilledInfoSection {
public:
    static constexpr int K_POOL_SIZE = 15;
    // Rooms shown at most (server input).
    static constexpr int K_MAX_ROOMS = 500;

    TowerEventRooms();
    ~TowerEventRooms() override;

    Platform::Ref<TowerEventUI> towerEventUI;
    std::string rowTemplate;
    std::map<std::string, Platform::Ref<TowerEventRoomsRow>> currentItems;
    Platform::Ref<Platform::GameObject> transformToAddItems;
    bool rowsLoaded = false;
    Platform::Ref<Platform::GameObject> noRoomsAvailableText;
    Platform::Ref<AdjustHeightFromGridLayoutGroup> adjustHeightLayoutController;

    void AskServerForInfo() override;
    void FillInfo(const Json& info, const std::string& tag) override;
    void ClearPreviousData() override;
    void UpdateRoomData(const Json& message);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A pooled row filled from map and put last in the list; null when the pool gives none.
    TowerEventRoomsRow* AddRow(const Json& map);

    std::unique_ptr<GameObjectPool<TowerEventRoomsRow>> m_pool;
    int m_infoListener = 0;
    int m_roomListener = 0;
};

}  // namespace Korvane
