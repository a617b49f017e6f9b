/*
 * Keeps the three volumes in step between the stored settings, the sliders and the mixer. Start
 * reads each stored volume, brings it into 0..1 and hands the same value to its slider and to the
 * sound manager. After that each setter carries a new value the other way: into the field, then to
 * the mixer, then to the store. Without a sound manager the mixer step is skipped and the value is
 * still stored.
 */
#include "menu/settings/SettingsSectionAudio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Slider.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "SettingsSectionAudio";
constexpr float K_DEFAULT_MUSIC = 0.25f;
constexpr float K_DEFAULT_GUI = 0.5f;
constexpr float K_DEFAULT_COMBAT_FX = 0.5f;

// The stored volume, mended in the store when it was out of range.
float Stored(float (*get)(), void (*set)(float), float fallback, const char* key) {
    const float stored = get();
    const float sane = SettingsSectionAudio::SaneVolume(stored, fallback);
    // A stored NaN lands here too, because NaN never equals anything, so the store gets the
    // fallback. A stored 1.5 is rewritten as 1, while 0.7 passes untouched.
    if (!(sane == stored)) {
        Platform::Log::Warning(K_TAG, std::string("stored ") + key + " out of range; reset");
        set(sane);
    }
    return sane;
}

void Place(const Platform::Ref<Platform::Slider>& slider, float value) {
    if (Platform::Slider* s = slider.Get())
        s->SetValueWithoutNotify(value);
}

}  // namespace

float SettingsSectionAudio::SaneVolume(float value, float fallback) {
    // NaN has to be caught first: comparisons with it are false, so std::clamp would hand it back
    // unchanged.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, 0.0f, 1.0f);
}

void SettingsSectionAudio::Start() {
    musicVol = Stored(&GameState::GetMusicVolume, &GameState::SetMusicVolume, K_DEFAULT_MUSIC,
                      "music_volume");
    guiVol =
        Stored(&GameState::GetGUIVolume, &GameState::SetGUIVolume, K_DEFAULT_GUI, "gui_volume");
    combatFXVol = Stored(&GameState::GetCombatFXVolume, &GameState::SetCombatFXVolume,
                         K_DEFAULT_COMBAT_FX, "combat_fx_volume");
    Place(musicSlider, musicVol);
    Place(guiSlider, guiVol);
    Place(combatFXSlider, combatFXVol);
    // The sliders are set without notifying; the mixer takes what they show.
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetMusicVolume(musicVol);
        sound->SetGUIVolume(guiVol);
        sound->SetCombatFXVolume(combatFXVol);
    }
}

void SettingsSectionAudio::SetMusicVolume(float value) {
    // A NaN passed in becomes 0, silence, not the default that Start falls back to.
    musicVol = SaneVolume(value, 0.0f);
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->SetMusicVolume(musicVol);
    GameState::SetMusicVolume(musicVol);
}

void SettingsSectionAudio::SetGUIVolume(float value) {
    guiVol = SaneVolume(value, 0.0f);
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->SetGUIVolume(guiVol);
    GameState::SetGUIVolume(guiVol);
}

void SettingsSectionAudio::SetCombatFXVolume(float value) {
    combatFXVol = SaneVolume(value, 0.0f);
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->SetCombatFXVolume(combatFXVol);
    GameState::SetCombatFXVolume(combatFXVol);
}

}  // namespace Korvane
