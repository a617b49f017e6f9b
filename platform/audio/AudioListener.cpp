/*
 * Keeps one shared count of enabled listeners and one global volume, which sources read when they
 * work out what is audible. Enabling and disabling components moves the count; the volume does not
 * depend on it.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace Platform {
namespace {

struct ListenerState {
    size_t active = 0;
    float volume = 1.0f;
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

}  // namespace

size_t AudioListener::ActiveCount() {
    return State().active;
}

float AudioListener::GetVolume() {
    return State().volume;
}

void AudioListener::SetVolume(float volume) {
    // NaN is tested first because std::clamp would not bring it into range; it becomes silence.
    State().volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::Reset() {
    // The count is left alone, since it must keep matching the components still enabled.
    State().volume = 1.0f;
}

void AudioListener::OnEnable() {
    auto& state = State();
    ++state.active;
    if (state.active > 1) {
        Log::Warning("Audio", "There are " + std::to_string(state.active) +
                                  " audio listeners in the scene; only one should hear.");
    }
}

void AudioListener::OnDisable() {
    auto& state = State();
    if (state.active > 0)
        --state.active;
}

}  // namespace Platform
