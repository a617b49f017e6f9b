/*
 * Stacks the tower from pooled middle pieces between a fixed base and roof, then glides the stack
 * and its background to a floor. FillTowerFloors stores towerFloors, which MoveTowerToFloor
 * divides by, so the tower is filled before the background can move. Middle pieces are kept in
 * currentItems under their floor number as text, and go back from there to the pool named by their
 * own index. The base and the roof never enter that map or a pool.
 */
#include "progression/tower/TowerEventScene.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "foundation/sound/SoundManager.h"
#include "foundation/ui/TargetLocalPositionMovement.h"
#include "foundation/util/GameObjectPool.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "progression/data/TowerEventLevelsDatabase.h"
#include "progression/tower/TowerEventSceneFloor.h"

namespace Korvane {

// Both are defined here because the header only declares GameObjectPool, and destroying the pools
// needs the full type.
TowerEventScene::TowerEventScene() = default;
TowerEventScene::~TowerEventScene() = default;

void TowerEventScene::Awake() {
    MakePools();
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->LoadSound(K_MOVE_SOUND);
}

void TowerEventScene::MakePools() {
    if (!m_pools.empty())
        return;
    // The pools keep the order of the template keys, so a piece's index is also its pool's place
    // in m_pools.
    for (const std::string& key : towerFloorVariant)
        m_pools.push_back(std::make_unique<GameObjectPool<TowerEventSceneFloor>>(key, K_POOL_SIZE,
                                                                                 &GetTransform()));
}

void TowerEventScene::ClearPreviousData() {
    for (auto& [floor, piece] : currentItems) {
        if (!piece)
            continue;
        const int index = piece->Index();
        if (index >= 0 && index < static_cast<int>(m_pools.size()))
            m_pools[static_cast<size_t>(index)]->Release(piece, &GetTransform());
    }
    currentItems.clear();
}

void TowerEventScene::FillTowerFloors(int floors, int levelAchieved) {
    floors = std::clamp(floors, 0, TowerEventLevelsDatabase::K_MAX_FLOORS);
    towerFloors = floors;
    // A full tower stores one piece fewer than its floors: 10 floors leave 9 entries. A repeated
    // fill with the same count then keeps the pieces, and their glow is left to
    // UpdateTowerParticles. The cast keeps the comparison signed, as floors 0 gives -1.
    if (static_cast<int>(currentItems.size()) == floors - 1)
        return;
    MakePools();
    ClearPreviousData();
    Platform::GameObject* root = towerToMove.Get();
    if (!root)
        return;
    // Both ends count: 10 floors place 11 pieces, from the base at 0 to the roof at 10. In
    // between, the floor number picks the pool in turn, so with eight pools floor 9 takes pool 1.
    for (int i = 0; i <= floors; ++i) {
        Platform::Ref<TowerEventSceneFloor> piece;
        if (i == 0)
            piece = towerFloorBase;
        else if (i == floors)
            piece = towerFloorTop;
        else if (!m_pools.empty())
            piece = m_pools[static_cast<size_t>(i) % std::min<size_t>(m_pools.size(), 8)]->Get();
        if (!piece)
            continue;
        piece->SetValues(i, floors, levelAchieved);
        Platform::Transform& transform = piece->GetTransform();
        transform.SetParent(&root->GetTransform(), false);
        // Neighbours overlap by half a piece: at a height of 2.56, floor 4 sits at y 5.12.
        transform.SetLocalPosition(
            {0.0f, piece->spriteHeight * 0.5f * static_cast<float>(i), 0.0f});
        transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        piece->GetGameObject().SetActive(true);
        if (i != 0 && i != floors)
            currentItems[std::to_string(i)] = piece;
    }
}

void TowerEventScene::UpdateTowerParticles(int levelAchieved) {
    for (auto& [floor, piece] : currentItems)
        if (piece)
            piece->UpdateParticles(levelAchieved);
}

void TowerEventScene::MoveTowerToFloor(int floorToMove) {
    Platform::GameObject* root = towerToMove.Get();
    Platform::GameObject* middle = middleScreenPoint.Get();
    Platform::Camera* gui = guiCamera.Get();
    Platform::Camera* tower = towerCamera.Get();
    // The centre point and the tower are seen by different cameras, so the point goes through
    // screen coordinates from one to the other. Only x is taken; the height is left to the glide
    // below.
    if (root && middle && gui && tower) {
        const glm::vec3 screen = gui->WorldToScreenPoint(middle->GetTransform().GetPosition());
        const glm::vec3 world = tower->ScreenToWorldPoint(screen);
        glm::vec3 position = root->GetTransform().GetPosition();
        position.x = world.x;
        root->GetTransform().SetPosition(position);
    }
    if (TargetLocalPositionMovement* movement = towerMovement.Get()) {
        // Read after the shift above, so the target keeps the new x. Floor 1 rests at K_BASE_Y,
        // and each floor higher lowers the tower by floorDistance.
        const glm::vec3 local = root ? root->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
        movement->SetTargetLocalPosition(glm::vec3(
            local.x, K_BASE_Y - floorDistance * static_cast<float>(floorToMove - 1), local.z));
    }
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX(K_MOVE_SOUND, false, 0.5f, EVolumeType::GUI);
    // An unfilled tower has no share to give; the division below would be by zero.
    if (towerFloors == 0)
        return;
    // The layers get a share instead of a position: floor 5 of 10 sends 0.5 to all three.
    const float share = static_cast<float>(floorToMove) / static_cast<float>(towerFloors);
    for (const auto* layer : {&mountainsMovement, &fogMovement, &skyMovement})
        if (TargetLocalPositionMovement* mover = layer->Get())
            mover->SetTargetLocalPosition(share);
}

}  // namespace Korvane
