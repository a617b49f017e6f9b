/*
 * Detects which rows of a list have newly scrolled into the area and moves the tower picture to
 * match. LateUpdate gathers the rows now inside, passes those absent from the previous pass to
 * OnTriggerEnter2D, and that handler asks the screen's scene to move.
 */
#include "progression/tower/TowerEventTowerMoveCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progression/tower/TowerEventRow.h"
#include "progression/tower/TowerEventScene.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {

void TowerEventTowerMoveCollider::OnTriggerEnter2D(Platform::GameObject& other) {
    auto row = other.GetComponent<TowerEventRow>();
    if (!row || row->level == currentLevel)
        return;
    TowerEventUI* screen = towerEventUI.Get();
    if (TowerEventScene* scene = screen ? screen->towerEventScene.Get() : nullptr)
        scene->MoveTowerToFloor(row->level);
}

void TowerEventTowerMoveCollider::LateUpdate() {
    Platform::GameObject* list = watchedList.Get();
    Platform::RectTransform* area = Platform::RectTransform::Require(GetGameObject());
    if (!list || !area)
        return;
    const Platform::Rect zone = area->GetScreenRect();
    std::vector<Platform::Ref<Platform::GameObject>> inside;
    for (Platform::Transform* child : list->GetTransform().Children()) {
        Platform::GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy() || !object.GetComponent<TowerEventRow>())
            continue;
        Platform::RectTransform* rect = Platform::RectTransform::Require(object);
        if (!rect || !zone.Contains(rect->GetScreenRect().Center()))
            continue;
        inside.emplace_back(object);
    }
    // m_inside still holds the previous pass here, so a row that stays put is skipped and one that
    // left and came back enters again. Replacing it before this loop would make each row look
    // already present, and nothing would enter.
    for (const auto& object : inside)
        if (std::find(m_inside.begin(), m_inside.end(), object) == m_inside.end())
            if (Platform::GameObject* o = object.Get())
                OnTriggerEnter2D(*o);
    m_inside = std::move(inside);
}

}  // namespace Korvane
