#pragma once
// The Audio tab: music, interface and fight-effect volumes, each a slider
// from 0 to 1 that sets the mixer and the stored volume as it moves. A
// stored volume outside 0..1 (or not a number) is put back in range first.

#include "menu/settings/SettingsSection.h"

namespace Platform {
class Slider;
}

namespace Korvane {

class SettingsSectionAudio : public SettingsSection {
public:
    Platform::Ref<Platform::Slider> musicSlider;
    Platform::Ref<Platform::Slider> guiSlider;
    Platform::Ref<Platform::Slider> combatFXSlider;
    float musicVol = 0.0f;
    float guiVol = 0.0f;
    float combatFXVol = 0.0f;

    void SetMusicVolume(float value);
    void SetGUIVolume(float value);
    void SetCombatFXVolume(float value);

    // In 0..1; a value that is not a number gives fallback.
    static float SaneVolume(float value, float fallback);

protected:
    void Start() override;
};

}  // namespace Korvane
