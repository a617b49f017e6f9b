#pragma once
// One piece of the tower picture: the base (floor 0), a middle floor, or
// the roof (the number of floors). A lower floor is drawn over the one
// above it; a beaten floor glows.
//
// The platform draws no sprites: the piece keeps its sprite's key, the
// height of its bounds and its sorting order as data.

#include <string>

#include "platform/core/Component.h"

namespace Korvane {

class TowerEventSceneFloor : public Platform::Component {
public:
    int floor = 0;
    std::string sprite;
    float spriteHeight = 2.56f;
    int sortingOrder = 0;
    // The glow of a beaten floor; optional.
    Platform::Ref<Platform::GameObject> particles;
    // Its template's place in the scene's template list.
    int index = 0;
    int Index() const { return index; }

    void SetValues(int floorNumber, int totalFloors, int levelAchieved);
    void UpdateParticles(int levelAchieved);
};

}  // namespace Korvane
