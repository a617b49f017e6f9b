#pragma once
// What every fight camera shares: its transform, cached when it is made.
// A mix-in beside the camera's component (the fight engine finds cameras by
// their component interfaces); the fight controller switches every camera
// object off at the end of a fight.

namespace Platform {
class Transform;
}

namespace Korvane {

class BaseCamera {
public:
    Platform::Transform* currentTransform = nullptr;

protected:
    ~BaseCamera() = default;
};

}  // namespace Korvane
