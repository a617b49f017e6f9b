/*
 * Turns points dragged in two triangles, plus a white amount, into blend weights and writes them
 * straight into the player's appearance record. Race points fill face and skin weights; hair
 * points are also kept in the common data, so a later white change can recompute the tones from
 * the same point. The public entry points bind the data pointers first, and the private recompute
 * relies on that. The hair tones read each other's stored values, so their order of assignment is
 * part of the result.
 */
#include "creation/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "creation/CustomizationController.h"
#include "creation/CustomizationUI.h"
#include "creation/PickerThumbs.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"

namespace Korvane {
namespace {

constexpr float K_EXCLUSIVE_TONE = 0.97f;
constexpr float K_RIGHT_END = -0.2f;

float Clamp01(float v) {
    // NaN reads as 0: a broken point never spreads into the record.
    if (!(v > 0))
        return 0;
    return v < 1 ? v : 1;
}

}  // namespace

float ColorPicker::IL(float a, float b, float v) {
    if (a == b)
        return 0;
    return Clamp01((v - a) / (b - a));
}

// The last term is 1 - y/2, so the bottom edge keeps the full horizontal share and the top loses
// half of it. At (0.4, 0.5) this gives 0.5 + 0.5 - 0.75 = 0.25.
float ColorPicker::GetAsianTrait(glm::vec2 p) {
    return Clamp01(IL(1, K_RIGHT_END, p.x) + 0.5f - IL(1, 0, p.y * 0.5f));
}

float ColorPicker::GetAfricanTrait(glm::vec2 p) {
    return Clamp01(IL(K_RIGHT_END, 1, p.x) + 0.5f - IL(1, 0, p.y * 0.5f));
}

float ColorPicker::GetSkinColor(glm::vec2 p) {
    return IL(1, K_RIGHT_END, p.x);
}

float ColorPicker::GetHairColor(glm::vec2 p) {
    return IL(1, 0, p.y);
}

float ColorPicker::GetYellowHairColor(glm::vec2 q, float white) {
    return Clamp01(IL(1, 0, q.y) * (1 - white));
}

// Before clamping, and with white 0, yellow is 1 - y while red and black together make y, so
// inside the triangle the three tones sum to 1. At (0.4, 0.5) they are 0.5, 0.25 and 0.25; a white
// of 0.2 scales each by 0.8.
float ColorPicker::GetRedHairColor(glm::vec2 q, float white) {
    return Clamp01((IL(1, K_RIGHT_END, q.x) + 0.5f - IL(1, 0, q.y * 0.5f)) * (1 - white));
}

float ColorPicker::GetBlackHairColor(glm::vec2 q, float white) {
    return Clamp01((IL(K_RIGHT_END, 1, q.x) + 0.5f - IL(1, 0, q.y * 0.5f)) * (1 - white));
}

// Fills just the pointers that are still null, so a record assigned beforehand is kept and
// repeated calls are harmless.
void ColorPicker::Bind() {
    CustomizationDatabase& database = CustomizationDatabase::Create();
    if (!m_charCustomizableData)
        m_charCustomizableData = &database.PlayerData;
    if (!m_commonCustomizableData)
        m_commonCustomizableData = &database.CommonData;
}

void ColorPicker::OnEnable() {
    Bind();
    Show();
}

void ColorPicker::SetSwatch(float white) {
    if (Platform::Renderer* swatch = m_whiteReference.Get())
        if (Platform::Material* material = swatch->GetMaterial().get())
            material->SetColor("_Color", {1, 1, 1, white});
}

void ColorPicker::Show() {
    Bind();
    CharacterCustomizableData& d = *m_charCustomizableData;
    if (RacePicker* race = m_racePicker.Get())
        race->SetThumbPos(d.RaceThumbPos);
    if (HairColorPicker* hair = m_hairColorPicker.Get())
        hair->SetThumbPos(d.HairColorThumbPos);
    m_white = d.WhiteHairColorValue;
    // Set without notifying, so restoring the stored white does not run the slider's change
    // handler and use up its first-time flag.
    if (Platform::Slider* slider = m_whiteSlider.Get())
        slider->SetValueWithoutNotify(1 - m_white);
    SetSwatch(m_white);
}

// Takes the caller's own flag by reference: the first call clears it and stops there, later calls
// mark the screen as changed.
void ColorPicker::FlagChange(bool& firstTime) {
    if (firstTime) {
        firstTime = false;
        return;
    }
    if (CustomizationUI* screen = m_customizationUI.Get())
        screen->m_changesMade = true;
}

void ColorPicker::DistributeRaceWeights(glm::vec2 p) {
    Bind();
    CharacterCustomizableData& d = *m_charCustomizableData;
    m_racePoint = p;
    d.AsianValue = GetAsianTrait(p);
    d.AfricanValue = GetAfricanTrait(p);
    d.YellowSkinValue = GetSkinColor(p);
    d.RedSkinValue = GetHairColor(p);
    d.BlackSkinValue = 1;
    if (RacePicker* race = m_racePicker.Get())
        d.RaceThumbPos = race->GetThumbPos();
    FlagChange(m_firstTimeRace);
}

void ColorPicker::DistributeHairColorWeights(glm::vec2 q) {
    if (!CustomizationController::GetInstance())
        return;
    Bind();
    CharacterCustomizableData& d = *m_charCustomizableData;
    m_commonCustomizableData->HairColorPoint = q;
    const float w = m_white;
    // Yellow is tested against the red left by the previous update, then red against the new
    // yellow. Swapping these lines changes which tone wins near a corner.
    d.YellowHairColorValue = d.RedHairColorValue > K_EXCLUSIVE_TONE ? 0 : GetYellowHairColor(q, w);
    d.RedHairColorValue = d.YellowHairColorValue > K_EXCLUSIVE_TONE ? 0 : GetRedHairColor(q, w);
    d.BlackHairColorValue =
        (d.RedHairColorValue > K_EXCLUSIVE_TONE || d.YellowHairColorValue > K_EXCLUSIVE_TONE)
            ? 0
            : GetBlackHairColor(q, w);
    if (HairColorPicker* hair = m_hairColorPicker.Get())
        d.HairColorThumbPos = hair->GetThumbPos();
    FlagChange(m_firstTimeHair);
}

// Needs both data pointers bound by the caller. Red is settled first here, against the stored
// yellow, the reverse of a drag.
void ColorPicker::RecomputeHairRedFirst() {
    CharacterCustomizableData& d = *m_charCustomizableData;
    const glm::vec2 q = m_commonCustomizableData->HairColorPoint;
    const float w = m_white;
    d.RedHairColorValue = d.YellowHairColorValue > K_EXCLUSIVE_TONE ? 0 : GetRedHairColor(q, w);
    d.YellowHairColorValue = d.RedHairColorValue > K_EXCLUSIVE_TONE ? 0 : GetYellowHairColor(q, w);
    d.BlackHairColorValue =
        (d.RedHairColorValue > K_EXCLUSIVE_TONE || d.YellowHairColorValue > K_EXCLUSIVE_TONE)
            ? 0
            : GetBlackHairColor(q, w);
}

void ColorPicker::SetBrightness(float b) {
    Bind();
    m_white = Clamp01(1 - b);
    SetSwatch(m_white);
    m_charCustomizableData->WhiteHairColorValue = m_white;
}

void ColorPicker::OnWhiteColorChange() {
    if (!CustomizationController::GetInstance())
        return;
    Bind();
    const Platform::Slider* slider = m_whiteSlider.Get();
    // With no slider the expression folds back to the current m_white, so the value is kept.
    m_white = Clamp01(1 - (slider ? slider->GetValue() : 1 - m_white));
    SetSwatch(m_white);
    m_charCustomizableData->WhiteHairColorValue = m_white;
    RecomputeHairRedFirst();
    FlagChange(m_firstTimeWhite);
}

void ColorPicker::OnRaceChange(glm::vec3 weights) {
    Bind();
    CharacterCustomizableData& d = *m_charCustomizableData;
    m_asian = weights.x;
    m_caucasian = weights.y;
    m_african = weights.z;
    // Face traits come from the last dragged point, while the skin layers take the given weights
    // directly.
    d.AsianValue = GetAsianTrait(m_racePoint);
    d.AfricanValue = GetAfricanTrait(m_racePoint);
    d.YellowSkinValue = weights.x;
    d.RedSkinValue = weights.y;
    d.BlackSkinValue = weights.z;
}

void ColorPicker::OnHairColorChange(glm::vec3 /*ignored*/) {
    if (!CustomizationController::GetInstance())
        return;
    Bind();
    RecomputeHairRedFirst();
}

}  // namespace Korvane
