#pragma once
// Fits a camera's viewport between two markers of an interface (a fighter
// shown inside a menu frame): when enabled, the markers are projected
// through the interface camera and cameraToModify draws only between them.

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace Korvane {

class Position3DInGUI : public Platform::Component {
public:
    Platform::Ref<Platform::Camera> guiCamera;
    Platform::Ref<Platform::Camera> cameraToModify;
    Platform::Ref<Platform::GameObject> topLeft3DCorner;
    Platform::Ref<Platform::GameObject> bottomRight3DCorner;

    void Place();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
