#include "foundation/data/CommonCustomizableData.h"

namespace Korvane {

namespace {

// Limited to 0..1; NaN counts as 0 so a broken value still gives a colour.
float Clamp01(float t) {
    if (!(t > 0.0f))
        return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

glm::vec4 Blend(const glm::vec4& from, const glm::vec4& to, float t) {
    t = Clamp01(t);
    return from + (to - from) * t;
}

}  // namespace

CommonCustomizableData::CommonCustomizableData() {
    HairConnections[0] = 0;
    for (int index = 1; index <= 23; ++index) HairConnections[index] = index + 10018;
    BeardConnections[0] = 0;
    BeardConnections[1] = 0;
    for (int index = 2; index <= 20; ++index) BeardConnections[index] = index + 9998;
}

glm::vec4 CommonCustomizableData::GetEyeColor(float sliderValue) const {
    // Compared and scaled in single precision, thresholds as the nearest floats.
    const float s = sliderValue;
    if (s <= 0.33f)
        return Blend(FirstEyeColor, SecondEyeColor, s * 3.0f);
    if (s <= 0.66f)
        return Blend(SecondEyeColor, ThirdEyeColor, (s - 0.33f) * 3.0f);
    return Blend(ThirdEyeColor, FourthEyeColor, (s - 0.66f) * 3.0f);
}

}  // namespace Korvane
