/*
 * Loads a sound by name in a routine and then plays it.
 */
#include "combat/PlayFX.h"

#include <exception>

#include "foundation/sound/SoundManager.h"
#include "platform/core/Log.h"

namespace Korvane {

void PlayFX::PlaySound(std::string soundName) {
    StartRoutine(LoadAndPlay(std::move(soundName)));
}

Platform::Routine PlayFX::LoadAndPlay(std::string soundName) {
    SoundManager* sound = SoundManager::GetInstance();
    if (!sound)
        co_return;
    try {
        co_await sound->LoadSound(soundName);
    } catch (const std::exception& e) {
        // A failed load is only logged, and the play call below is still made.
        Platform::Log::Warning("PlayFX", "loading " + soundName + ": " + e.what());
    }
    // The manager may have gone while the label loaded.
    if (SoundManager* still = SoundManager::Instance())
        still->PlayFX(soundName, false, 1.0f, EVolumeType::GUI);
}

}  // namespace Korvane
