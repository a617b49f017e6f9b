#pragma once
// Builds the village into the menu scene (our stand-in for its scene
// objects): the 3-D village "VillageScene" with its camera and the four
// buildings (five models each, a tap collider per model), the village
// screen on the canvas "VillageCanvas" with the mine's collect icon
// ("VillageCanvas/MineIcon/CollectButton"), and the building information
// window on "VillageBuildingInfoCanvas" (".../Container/UpgradeButton",
// ".../Container/CloseButton"). Registers the upgrade helper's template.
//
//   VillageScreen::Objects village = VillageScreen::Build(homeInfo);

#include "platform/core/GameObject.h"

namespace Platform {
class Camera;
}

namespace Korvane {

class ScreenTypeInfo;
class VillageBuildingInfoWindow;
class VillageBuildingTharnite;
class VillageUI;

class VillageScreen {
public:
    struct Objects {
        Platform::Ref<VillageUI> screen;
        Platform::Ref<VillageBuildingInfoWindow> window;
        Platform::Ref<VillageBuildingTharnite> mine;
        Platform::Ref<Platform::GameObject> scene;
        Platform::Ref<Platform::Camera> camera;
    };

    // The screen starts hidden; previous is the screen a close returns to.
    static Objects Build(const Platform::Ref<ScreenTypeInfo>& previous = {});
};

}  // namespace Korvane
