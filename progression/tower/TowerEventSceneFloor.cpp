#include "progression/tower/TowerEventSceneFloor.h"

namespace Korvane {

void TowerEventSceneFloor::SetValues(int floorNumber, int totalFloors, int levelAchieved) {
    floor = floorNumber;
    sortingOrder = totalFloors - floor;
    UpdateParticles(levelAchieved);
}

void TowerEventSceneFloor::UpdateParticles(int levelAchieved) {
    if (Platform::GameObject* glow = particles.Get())
        glow->SetActive(levelAchieved >= floor);
}

}  // namespace Korvane
