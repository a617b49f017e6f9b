#pragma once
// The colour-grading effect of one camera: when enabled, the camera's image
// is mapped through a look-up texture (asset key; "" keeps the colours).
// Sits on the camera's object, enabled per camera.
//
//   object->AddComponent<ColorGrading>()->lookUpTexture = "Textures/Lut/Arena03";

#include <string>

#include "platform/core/Component.h"

namespace Platform {

class ColorGrading : public Component {
public:
    std::string lookUpTexture;
};

}  // namespace Platform
