#pragma once
// The tower picture: a base, the middle floors from eight templates in turn
// and a roof, stacked half a piece apart; beaten floors glow. Moving to a
// floor glides the tower (and, slower, the mountains, fog and sky) so that
// floor sits at the interface's centre point.
//
//   scene->FillTowerFloors(10, 4);   // from the event's common information
//   scene->MoveTowerToFloor(5);      // tower target y -2.1 - 2.56 * 4

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class Camera;
}

namespace Korvane {

class TargetLocalPositionMovement;
class TowerEventSceneFloor;
template <class T>
class GameObjectPool;

class TowerEventScene : public Platform::Component {
public:
    static constexpr int K_POOL_SIZE = 4;
    static constexpr float K_BASE_Y = -2.1f;
    static constexpr const char* K_MOVE_SOUND = "UI_CHEST_WHEEL_SPIN";

    TowerEventScene();
    ~TowerEventScene() override;

    // Prefab keys of the middle floor templates, used in turn.
    std::vector<std::string> towerFloorVariant;
    Platform::Ref<TowerEventSceneFloor> towerFloorBase;
    Platform::Ref<TowerEventSceneFloor> towerFloorTop;
    std::map<std::string, Platform::Ref<TowerEventSceneFloor>> currentItems;
    int towerFloors = 0;
    float floorDistance = 2.56f;
    Platform::Ref<Platform::GameObject> towerToMove;
    Platform::Ref<Platform::GameObject> middleScreenPoint;
    Platform::Ref<Platform::Camera> guiCamera;
    Platform::Ref<Platform::Camera> towerCamera;
    Platform::Ref<TargetLocalPositionMovement> towerMovement;
    Platform::Ref<TargetLocalPositionMovement> mountainsMovement;
    Platform::Ref<TargetLocalPositionMovement> fogMovement;
    Platform::Ref<TargetLocalPositionMovement> skyMovement;

    void FillTowerFloors(int floors, int levelAchieved);
    void MoveTowerToFloor(int floorToMove);
    void UpdateTowerParticles(int levelAchieved);
    void ClearPreviousData();

protected:
    void Awake() override;

private:
    // The pools, made on first use (the picture may fill before it is shown).
    void MakePools();

    std::vector<std::unique_ptr<GameObjectPool<TowerEventSceneFloor>>> m_pools;
};

}  // namespace Korvane
