#pragma once
// The trigger area of the floors list: a floor or room row scrolled into it
// moves the tower picture to that row's floor.
//
// The platform has no 2-D physics, so the area watches the rows of one list
// itself: after each frame's layout, a row whose centre has come inside the
// area's screen rectangle enters it (OnTriggerEnter2D), once until it leaves.

#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class TowerEventUI;

class TowerEventTowerMoveCollider : public Platform::Component {
public:
    Platform::Ref<TowerEventUI> towerEventUI;
    // A row of this floor is ignored; nothing changes it.
    int currentLevel = -1;
    // The list whose rows are watched.
    Platform::Ref<Platform::GameObject> watchedList;

    void OnTriggerEnter2D(Platform::GameObject& other);

protected:
    void LateUpdate() override;

private:
    std::vector<Platform::Ref<Platform::GameObject>> m_inside;
};

}  // namespace Korvane
