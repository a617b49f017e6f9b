#pragma once
// Holds what an interface element needs to follow a 3D object: the camera,
// the object, its rectangle and the reference height of the nearest canvas
// scaler above it (1080 without one), read when created. No behaviour of
// its own; screen code positions the element from them.

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {

class GUIFollow3DTransform : public Platform::Component {
public:
    Platform::Ref<Platform::Camera> camera3D;
    Platform::Ref<Platform::GameObject> transformToFollow;
    float referenceYResolution = 1080.0f;
    Platform::Ref<Platform::RectTransform> rectTransform;

protected:
    void Awake() override;
};

}  // namespace Korvane
