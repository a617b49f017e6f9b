/*
 * Holds one process-wide gyroscope state behind free functions: SetDevice feeds it, and the rate
 * reads zero until the device is both supported and enabled.
 */
#include "platform/core/Gyroscope.h"

namespace Platform::Gyroscope {
namespace {

struct State {
    bool supported = false;
    bool enabled = false;
    glm::vec3 rate{0.0f};
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool Supported() {
    return S().supported;
}

void SetEnabled(bool enabled) {
    S().enabled = enabled;
}

bool Enabled() {
    return S().enabled;
}

glm::vec3 RotationRateUnbiased() {
    return S().supported && S().enabled ? S().rate : glm::vec3(0.0f);
}

void SetDevice(bool supported, const glm::vec3& rate) {
    S().supported = supported;
    S().rate = rate;
    // Losing the device also drops the enabled flag, which SetDevice never sets.
    if (!supported)
        S().enabled = false;
}

}  // namespace Platform::Gyroscope
