#pragma once
// The device's gyroscope: its unbiased rotation rate in radians per second
// about the device's axes. A desktop or headless run has none (Supported()
// is false and the rate reads zero); tests set one.

#include <glm/vec3.hpp>

namespace Platform::Gyroscope {

bool Supported();
void SetEnabled(bool enabled);
bool Enabled();
// Zero unless supported and enabled.
glm::vec3 RotationRateUnbiased();

// A stand-in device (tests, a replay).
void SetDevice(bool supported, const glm::vec3& rate = glm::vec3(0.0f));

}  // namespace Platform::Gyroscope
