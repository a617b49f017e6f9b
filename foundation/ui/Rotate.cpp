#include "foundation/ui/Rotate.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

void Rotate::Start() {
    angle = GetTransform().GetEulerAngles();
}

void Rotate::Update() {
    // Kept within a turn so a long-running spinner keeps its precision.
    angle.y = std::fmod(angle.y + K_DEGREES_PER_SECOND * Time::DeltaTime(), 360.0f);
    GetTransform().SetEulerAngles(angle);
}

}  // namespace Korvane
