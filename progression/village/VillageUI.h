#pragma once
// The village screen: the 3-D village seen through villageCamera with its
// interface seen through guiCamera. It opens a building's information window
// when a touch ends over the building and over no interface element, plays
// a building's upgrade effect when the server reports the upgrade, and maps
// scene points onto the interface layer for the bars and icons over the
// buildings.
//
//   VillageUI* village = VillageUI::GetInstance();
//   glm::vec3 at = village->SetUIFromWorldToScreenPos(anchor);

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Camera;
}

namespace Korvane {

class ScreenTypeInfo;
class VillageBuilding;
class VillageBuildingInfoWindow;

class VillageUI : public Platform::Component {
public:
    // The screen of the menu scene, while it lives.
    static VillageUI* GetInstance();

    // Set by the scene.
    Platform::Ref<Platform::Camera> villageCamera;
    Platform::Ref<Platform::Camera> guiCamera;
    Platform::Ref<VillageBuildingInfoWindow> buildingInfoWindow;
    std::vector<Platform::Ref<VillageBuilding>> buildings;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    // Opened by the main menu (true) and closed when the screen is disabled.
    void Show(bool show);
    glm::vec3 SetUIFromWorldToScreenPos(const Platform::GameObject& worldPosition) const;
    void OnBuildingUpgraded(int buildingType);
    // A touch ended at a screen point: the building under it, if any and no
    // interface element covers the point, opens its window. True when one did.
    bool TapAt(glm::vec2 screenPoint);
    // Where a building's collider shows on screen (pixels), for tools and
    // road tests; false without a camera or collider.
    bool BuildingScreenPoint(const VillageBuilding& building, glm::vec2& screenPoint) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void TraceBuildingPoints();

    int m_upgradedListener = 0;
    bool m_pointsTraced = false;
};

}  // namespace Korvane
