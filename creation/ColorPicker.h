#pragma once
// The creation screen's colour pickers: a thumb dragged inside the race
// (skin) triangle and the hair triangle, and the white amount of the hair
// from a slider or a brightness bar. The thumbs' normalised points become
// the blend weights of the appearance record: three skin layers and the two
// race face weights, three hair tones and the white. Each control's first
// update after creation (the start-up recomputation) is not a user change.
//
// The picker areas (Draggable with a RacePicker, HairColorPicker or
// ColorBrightnessPicker) sit below the ColorPicker's object; their drags
// reach it as direct calls.
//
// Normalised points run from x 1 at the triangle's left edge to about -0.2
// at its right, y from 1 at the bottom to 0 at the top.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Camera;
class Renderer;
class Slider;
}  // namespace Platform

namespace Korvane {

class CharacterCustomizableData;
class CommonCustomizableData;
class CustomizationUI;
class HairColorPicker;
class RacePicker;

class ColorPicker : public Platform::Component {
public:
    // Inverse interpolation limited to 0..1: where v lies from a to b.
    static float IL(float a, float b, float v);

    // The formulas on a normalised point.
    static float GetAsianTrait(glm::vec2 p);
    static float GetAfricanTrait(glm::vec2 p);
    static float GetSkinColor(glm::vec2 p);  // the yellow (horizontal) skin weight
    static float GetHairColor(glm::vec2 p);  // the red (vertical) skin weight
    static float GetYellowHairColor(glm::vec2 q, float white);
    static float GetRedHairColor(glm::vec2 q, float white);
    static float GetBlackHairColor(glm::vec2 q, float white);
    static float GetWhiteHairColor(float sliderValue) { return 1.0f - sliderValue; }

    Platform::Ref<CustomizationUI> m_customizationUI;
    glm::vec2 m_racePoint{0.0f, 0.0f};
    float m_asian = 0, m_caucasian = 0, m_african = 0;
    float m_white = 0;
    Platform::Ref<Platform::Camera> m_camera;
    Platform::Ref<RacePicker> m_racePicker;
    Platform::Ref<HairColorPicker> m_hairColorPicker;
    Platform::Ref<Platform::Renderer> m_whiteReference;
    CharacterCustomizableData* m_charCustomizableData = nullptr;
    CommonCustomizableData* m_commonCustomizableData = nullptr;
    bool m_firstTimeRace = true, m_firstTimeHair = true, m_firstTimeWhite = true;
    Platform::Ref<Platform::Slider> m_whiteSlider;

    void Show();
    void DistributeRaceWeights(glm::vec2 p);
    // Only inside the creation scene.
    void DistributeHairColorWeights(glm::vec2 q);
    void SetBrightness(float b);
    // Only inside the creation scene.
    void OnWhiteColorChange();
    void OnRaceChange(glm::vec3 weights);
    // Only inside the creation scene; the argument is not read.
    void OnHairColorChange(glm::vec3 ignored);

protected:
    void OnEnable() override;

private:
    void Bind();
    void SetSwatch(float white);
    void FlagChange(bool& firstTime);
    // Red, yellow, black from the stored hair point, each seeing the last.
    void RecomputeHairRedFirst();
};

// A colour pair for scene data; no code reads it.
struct GradientColorReferences {
    glm::vec4 m_firstColor{1.0f};
    glm::vec4 m_secondColor{1.0f};
};

}  // namespace Korvane
