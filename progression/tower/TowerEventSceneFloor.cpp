/*
 * Keeps a tower piece's floor number and drawing order, and shows its glow once the achieved level
 * reaches that floor.
 */
#include "progression/tower/TowerEventSceneFloor.h"
#include "foundation/ui/SetShown.h"

namespace Korvane {

void TowerEventSceneFloor::SetValues(int floorNumber, int totalFloors, int levelAchieved) {
    floor = floorNumber;
    // With 10 floors the base gets 10 and the roof 0.
    sortingOrder = totalFloors - floor;
    UpdateParticles(levelAchieved);
}

void TowerEventSceneFloor::UpdateParticles(int levelAchieved) {
    SetShown(particles, levelAchieved >= floor);
}

}  // namespace Korvane
