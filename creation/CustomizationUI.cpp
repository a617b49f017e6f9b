/*
 * Ties the customisation sliders and buttons to the shared record and to the model's textures.
 * Setup pushes the whole record into model and sliders and then sets m_initialized; from there
 * Update, in the CUSTOMIZATION section only, keeps reapplying the record through LiveRefresh. The
 * chin and eye handlers write the record at once, while wrinkles wait for the mouse release.
 * Texture work runs in awaited steps that stop at the first failure, and m_refreshRunning keeps
 * two live refreshes from overlapping. The rest switches pages, the loading wheel, the style grid
 * and the menu camera's viewpoints.
 */
#include "creation/CustomizationUI.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "appearance/FacialController.h"
#include "combat/FightCharacter.h"
#include "combat/IMainMenuPresence.h"
#include "creation/ColorPicker.h"
#include "creation/CustomizationButtonUI.h"
#include "creation/CustomizationController.h"
#include "creation/CustomizationGridUI.h"
#include "creation/Draggable.h"
#include "creation/ICustomizationTextures.h"
#include "fight/GyroCamera.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/ui/SetShown.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CustomizationUI";
constexpr float K_WHEEL_DEGREES_PER_SECOND = 500.0f;

void SpinWheel(Platform::GameObject* wheel) {
    if (wheel)
        wheel->GetTransform().Rotate(
            {0, 0, Platform::Time::DeltaTime() * K_WHEEL_DEGREES_PER_SECOND});
}

// Callers pass the record's own value as the fallback, so with a missing slider they write back
// what was already there.
float SliderValue(const Platform::Ref<Platform::Slider>& slider, float fallback) {
    const Platform::Slider* s = slider.Get();
    return s ? s->GetValue() : fallback;
}

void SetSlider(const Platform::Ref<Platform::Slider>& slider, float value) {
    if (Platform::Slider* s = slider.Get())
        s->SetValue(value);
}

}  // namespace

std::string_view CustomizationUI::SettingName(ECurrentSetting setting) {
    switch (setting) {
        case ECurrentSetting::NONE:
            return "NONE";
        case ECurrentSetting::BEARD:
            return "BEARD";
        case ECurrentSetting::HAIR:
            return "HAIR";
        case ECurrentSetting::EYEBROWS:
            return "EYEBROWS";
        case ECurrentSetting::FACE_SCARS:
            return "FACE_SCARS";
        case ECurrentSetting::FACE_PAINT:
            return "FACE_PAINT";
        case ECurrentSetting::TORSO_SCARS:
            return "TORSO_SCARS";
        case ECurrentSetting::TORSO_PAINT:
            return "TORSO_PAINT";
        case ECurrentSetting::WRINKLES:
            return "WRINKLES";
    }
    return "?";
}

// Points into the record itself, so a write through the result changes the look. NONE and WRINKLES
// have no style index (wrinkles are a slider value) and give null, which callers must test for.
int* CustomizationUI::SettingField(CharacterCustomizableData& data, ECurrentSetting setting) {
    switch (setting) {
        case ECurrentSetting::BEARD:
            return &data.FacialHairIndex;
        case ECurrentSetting::HAIR:
            return &data.HairIndex;
        case ECurrentSetting::EYEBROWS:
            return &data.EyebrowsIndex;
        case ECurrentSetting::FACE_SCARS:
            return &data.FaceScarsIndex;
        case ECurrentSetting::FACE_PAINT:
            return &data.FacePaintIndex;
        case ECurrentSetting::TORSO_SCARS:
            return &data.TorsoScarsIndex;
        case ECurrentSetting::TORSO_PAINT:
            return &data.TorsoPaintIndex;
        case ECurrentSetting::NONE:
        case ECurrentSetting::WRINKLES:
            return nullptr;
    }
    return nullptr;
}

void CustomizationUI::Awake() {
    InitializeCustomizableData();
    ReadPresetsFile();
    SetUpNameInput();
    SetShown(m_printCustomizationValuesButtonGO.Get(), false);
    if (Platform::Camera* camera = m_customizationCamera.Get())
        camera->SetEnabled(false);
    SetShown(m_customizationScreen01.Get(), false);
    SetShown(m_customizationScreen02.Get(), false);
    SetShown(m_yesNoWindow.Get(), false);
    SetBusyIndicator(false);
    SetShown(m_characterNameLoadingWheel.Get(), false);
    if (Platform::Text* text = m_characterNameLoadingText.Get())
        text->SetEnabled(false);
    if (CustomizationGridUI* grid = m_grid.Get())
        grid->Hide();
    SetShown(m_errorText.Get(), false);
    Show();
}

// Called at the head of the methods that use the record, so they do not depend on Awake having
// run. The pointer is borrowed from the database and not owned here.
void CustomizationUI::InitializeCustomizableData() {
    if (!m_customizableData)
        m_customizableData = &CustomizationDatabase::Create().PlayerData;
}

// Returns to the first page and refreshes the setting buttons and colour areas. The first argument
// is ignored, and show = false leaves the first page on or off as it was.
void CustomizationUI::Initialize(bool /*updateChar*/, bool show) {
    SetShown(m_customizationScreen02.Get(), false);
    m_customizationScreenIndex = 0;
    for (const auto& button : m_settingButtons)
        if (CustomizationButtonUI* b = button.Get())
            b->Initialize();
    SetShown(m_errorText.Get(), false);
    if (show)
        Show();
    for (const auto& area : m_colorPickerDraggables)
        if (Draggable* d = area.Get())
            d->Initialize();
}

void CustomizationUI::Show() {
    SetShown(m_customizationScreen01.Get(), true);
}

void CustomizationUI::SetSliders() {
    InitializeCustomizableData();
    // The chin slider runs against the record: a SlimChinValue of 0.25 puts it at 0.75.
    SetSlider(m_slimChinSlider, 1.0f - m_customizableData->SlimChinValue);
    SetSlider(m_eyeColorSlider, m_customizableData->EyeColorValue);
    SetSlider(m_wrinklesSlider, m_customizableData->WrinklesValue);
    // Cleared last, since a slider change can mark WRINKLES through OnWrinklesChange, and the next
    // mouse release would then render wrinkles that nobody dragged.
    m_currentSetting = ECurrentSetting::NONE;
}

// Applies the record part by part, nearly all steps awaited in turn. A failed step returns false
// before m_initialized is set, so after a failed first run Update starts no live refresh on a
// half-built model.
Platform::Task<bool> CustomizationUI::Setup() {
    InitializeCustomizableData();
    CharacterCustomizableData& data = *m_customizableData;
    // Each await stands in a statement of its own (never inside a condition).
    bool ok = false;
    m_facialHairIndex = data.FacialHairIndex;
    ok = co_await ChangeBeard();
    if (!ok)
        co_return false;
    m_hairIndex = data.HairIndex;
    ok = co_await ChangeHair();
    if (!ok)
        co_return false;
    // The slider is set silently and the handler then called once by hand. This slider runs
    // backwards too: a WhiteHairColorValue of 0.2 shows as 0.8.
    if (ColorPicker* picker = m_colorPicker.Get()) {
        if (Platform::Slider* white = picker->m_whiteSlider.Get())
            white->SetValueWithoutNotify(1.0f - data.WhiteHairColorValue);
        picker->OnWhiteColorChange();
    }
    ok = co_await ChangeEyebrows();
    if (!ok)
        co_return false;
    if (Platform::Slider* eye = m_eyeColorSlider.Get())
        eye->SetValueWithoutNotify(data.EyeColorValue);
    OnEyeColorChange();
    ok = co_await ChangeFaceScars();
    if (ok)
        ok = co_await ChangeFacePaints();
    if (ok)
        ok = co_await ChangeTorsoScars();
    if (ok)
        ok = co_await ChangeTorsoPaints();
    if (!ok)
        co_return false;
    if (Platform::Slider* wrinkles = m_wrinklesSlider.Get())
        wrinkles->SetValueWithoutNotify(data.WrinklesValue);
    ok = co_await ChangeWrinkles();
    if (!ok)
        co_return false;
    // Shown only: the record keeps its chin.
    if (Platform::Slider* chin = m_slimChinSlider.Get())
        chin->SetValueWithoutNotify(1.0f - data.SlimChinValue);
    if (FightCharacter* model = m_fightChar.Get())
        co_await model->UpdateCharacter(true);
    // Set only after the model update, because it lets Update start refreshes and lets the slider
    // handlers set m_changesMade; filling the sliders is not a change by the player.
    m_initialized = true;
    co_return true;
}

Platform::Task<bool> CustomizationUI::ChangeWrinkles() {
    InitializeCustomizableData();
    const float v = SliderValue(m_wrinklesSlider, m_customizableData->WrinklesValue);
    m_customizableData->WrinklesValue = v;
    m_wrinklesValue = v;
    bool ok = true;
    // The local copy keeps the texture controller alive across the awaits. Colour and normal
    // layers are both set before either head texture is rendered, and a failure skips the rest.
    // Without a controller the value is still stored and the result is true.
    if (const std::shared_ptr<ICustomizationTextures> tex = m_texGenController) {
        ok = co_await tex->SetWrinkles(ETexGen::HEAD, false, v);
        if (ok)
            ok = co_await tex->SetWrinkles(ETexGen::HEAD_NORMAL, true, v);
        if (ok)
            ok = co_await tex->RenderHead(ETexGen::HEAD);
        if (ok)
            ok = co_await tex->RenderHead(ETexGen::HEAD_NORMAL);
    }
    m_currentSetting = ECurrentSetting::NONE;
    co_return ok;
}

void CustomizationUI::OnChinShapeChange() {
    InitializeCustomizableData();
    CharacterCustomizableData& d = *m_customizableData;
    // A slider at 0.3 stores 0.7, which goes to the face as a weight of 70; the clamp keeps the
    // stored value within 0 to 1.
    d.SlimChinValue =
        std::clamp(1.0f - SliderValue(m_slimChinSlider, 1.0f - d.SlimChinValue), 0.0f, 1.0f);
    if (FightCharacter* model = m_fightChar.Get())
        if (FacialController* face = model->GetFacialController())
            face->SetFacialShape(d.AfricanValue * 100, d.AsianValue * 100, d.SlimChinValue * 100);
    if (m_initialized)
        m_changesMade = true;
}

void CustomizationUI::OnEyeColorChange() {
    EyeColorWork();
}

Platform::Task<bool> CustomizationUI::EyeColorWork() {
    InitializeCustomizableData();
    CharacterCustomizableData& d = *m_customizableData;
    const float v = SliderValue(m_eyeColorSlider, d.EyeColorValue);
    m_eyeColorValue = v;
    const glm::vec4 color = CustomizationDatabase::Create().CommonData.GetEyeColor(v);
    // The record is written before the textures, so it holds the new colour even if rendering
    // fails; only m_changesMade depends on success.
    d.EyeColor = color;
    d.EyeColorValue = v;
    bool ok = true;
    if (const std::shared_ptr<ICustomizationTextures> tex = m_texGenController) {
        tex->SetEyes(color);
        ok = co_await tex->RenderEyes();
    }
    if (ok && m_initialized)
        m_changesMade = true;
    co_return ok;
}

// Only marks the change: a slider can move many times in one drag, and the wrinkle rendering waits
// for the mouse release that Update looks for.
void CustomizationUI::OnWrinklesChange() {
    m_currentSetting = ECurrentSetting::WRINKLES;
}

void CustomizationUI::SetModelX(float x) {
    if (FightCharacter* model = m_fightChar.Get()) {
        glm::vec3 position = model->GetTransform().GetLocalPosition();
        position.x = x;
        model->GetTransform().SetLocalPosition(position);
    }
}

// Spinning the wheels and holding the model off screen come before the m_initialized test, so they
// also run while a first Setup is under way.
void CustomizationUI::Update() {
    const CustomizationController* controller = CustomizationController::GetInstance();
    if (!controller || controller->m_currentTutorialSection !=
                           CustomizationController::ETutorialSection::CUSTOMIZATION)
        return;
    if (m_waitingAvailableCharacterName)
        SpinWheel(m_characterNameLoadingWheel.Get());
    if (m_offScreen) {
        SetModelX(m_offScreenPosition);
        SpinWheel(m_loadingWheel.Get());
    }
    if (!m_initialized)
        return;
    if (Platform::Input::GetMouseButtonUp(0)) {
        if (m_currentSetting == ECurrentSetting::WRINKLES)
            WrinklesOnRelease();
        else
            m_currentSetting = ECurrentSetting::NONE;
    }
    // Started without waiting, so a refresh may span several frames; the next begins only when
    // this one has ended.
    if (!m_refreshRunning)
        RunLiveRefresh();
}

Platform::Task<void> CustomizationUI::WrinklesOnRelease() {
    const bool ok = co_await ChangeWrinkles();
    if (ok)
        m_changesMade = true;
    m_currentSetting = ECurrentSetting::NONE;
}

Platform::Task<void> CustomizationUI::RunLiveRefresh() {
    m_refreshRunning = true;
    const bool ok = co_await LiveRefresh();
    if (!ok)
        Platform::Log::Warning(K_TAG, "a live refresh step failed");
    // The flag is lowered on failure as well, so a later frame tries again instead of the refresh
    // stopping for good.
    m_refreshRunning = false;
}

// Applies the record over again rather than tracking what changed. Texture parts without a
// composer are passed over, and the first failed step ends the pass with false.
Platform::Task<bool> CustomizationUI::LiveRefresh() {
    InitializeCustomizableData();
    const CharacterCustomizableData& d = *m_customizableData;
    if (FightCharacter* model = m_fightChar.Get())
        if (FacialController* face = model->GetFacialController())
            face->SetFacialShape(d.AfricanValue * 100, d.AsianValue * 100, d.SlimChinValue * 100);
    // Taken before the first await, so the colour and normal head passes agree on the stubble even
    // if the record changes in between.
    m_facialHairIndex = d.FacialHairIndex;
    const std::shared_ptr<ICustomizationTextures> tex = m_texGenController;
    if (!tex)
        co_return true;
    struct SkinPart {
        ETexGen generator;
        EObjectSlot slot;
    };
    for (const SkinPart part :
         {SkinPart{ETexGen::HEAD, EObjectSlot::HEAD}, SkinPart{ETexGen::TORSO, EObjectSlot::TORSO},
          SkinPart{ETexGen::HANDS, EObjectSlot::HANDS},
          SkinPart{ETexGen::LEGS, EObjectSlot::LEGS}}) {
        if (!tex->HasComposer(part.generator))
            continue;
        bool ok = co_await tex->SetSkin(part.generator, part.slot, d.BlackSkinValue,
                                        d.YellowSkinValue, d.RedSkinValue);
        // The head is not rendered here, because scars, eyebrows, stubble and wrinkles are still
        // to be set on it below.
        if (ok && part.generator != ETexGen::HEAD)
            ok = co_await tex->Render(part.generator);
        if (!ok)
            co_return false;
    }
    // Copied once, so hair, eyebrows and beard in one pass share the same colour, though d refers
    // to the live record, which may change during an await.
    const float W = d.WhiteHairColorValue, R = d.RedHairColorValue, Y = d.YellowHairColorValue,
                B = d.BlackHairColorValue;
    if (tex->HasComposer(ETexGen::HAIR)) {
        const bool ok = co_await tex->SetHair(d.HairIndex, W, R, Y, 1);
        if (!ok)
            co_return false;
    }
    for (const ETexGen head : {ETexGen::HEAD, ETexGen::HEAD_NORMAL}) {
        if (!tex->HasComposer(head))
            continue;
        const bool normal = head == ETexGen::HEAD_NORMAL;
        tex->SetFaceScar(head, d.FaceScarsIndex, normal);
        bool ok = co_await tex->SetEyebrows(head, d.EyebrowsIndex, normal, W, R, Y, B);
        // Facial hair 1 is a layer on the head itself, 2 and up use the BEARD composer, and 0
        // matches neither branch.
        if (ok && m_facialHairIndex == 1)
            ok = co_await tex->SetBeard(head, 1, normal, W, R, Y, B);
        if (ok)
            ok = co_await tex->SetWrinkles(head, normal, d.WrinklesValue);
        if (!ok)
            co_return false;
    }
    if (d.FacialHairIndex >= 2 && tex->HasComposer(ETexGen::BEARD)) {
        const bool ok =
            co_await tex->SetBeard(ETexGen::BEARD, d.FacialHairIndex, false, W, R, Y, 1);
        if (!ok)
            co_return false;
        // A full beard replaces the head's stubble. After a change from 1 to 3, the stubble layers
        // are switched off in both head textures and their last beard index goes to -1.
        tex->DisableTag(ETexGen::HEAD, K_STUBBLE_TAGS);
        tex->SetLastBeardIndex(ETexGen::HEAD, -1);
        tex->DisableTag(ETexGen::HEAD_NORMAL, {"BEARD_NORMAL"});
        tex->SetLastBeardIndex(ETexGen::HEAD_NORMAL, -1);
    }
    co_return true;
}

void CustomizationUI::SetBusyIndicator(bool on) {
    SetShown(m_loadingWheel.Get(), on);
    if (Platform::Text* text = m_loadingText.Get())
        text->SetEnabled(on);
}

void CustomizationUI::SetOffScreenPosition() {
    m_offScreen = true;
    SetBusyIndicator(true);
}

void CustomizationUI::SetOnScreenPosition() {
    // Has to be lowered when the model comes back, or the next Update would send it off screen
    // again.
    m_offScreen = false;
    SetBusyIndicator(false);
    SetModelX(m_onScreenPosition);
    MoveMenuCamera(K_FACE_POINT, 2 * m_cameraAdaptationTime);
}

void CustomizationUI::MoveMenuCamera(const char* point, float seconds) {
    // The viewpoints are used only while the main menu is present; otherwise the call does
    // nothing, so callers need not check.
    if (!IMainMenuPresence::GetInstance())
        return;
    if (GyroCamera* camera = Platform::FindObjectOfType<GyroCamera>().Get())
        camera->LerpToPointInfoName(point, seconds);
}

void CustomizationUI::ShowGrid(CustomizationButtonUI& button) {
    if (CustomizationGridUI* grid = m_grid.Get())
        grid->Show(button);
    // Face styles are viewed from the face point and torso styles from the torso point; other
    // settings leave the camera alone. The move also happens when Show has just closed the grid on
    // a second press.
    switch (button.m_currentSetting) {
        case ECurrentSetting::BEARD:
        case ECurrentSetting::HAIR:
        case ECurrentSetting::EYEBROWS:
        case ECurrentSetting::FACE_SCARS:
        case ECurrentSetting::FACE_PAINT:
            MoveMenuCamera(K_FACE_POINT, m_cameraAdaptationTime);
            break;
        case ECurrentSetting::TORSO_SCARS:
        case ECurrentSetting::TORSO_PAINT:
            MoveMenuCamera(K_TORSO_POINT, m_cameraAdaptationTime);
            break;
        default:
            break;
    }
}

void CustomizationUI::CloseGrid() {
    if (CustomizationGridUI* grid = m_grid.Get())
        grid->Hide();
    // Hide clears this through the grid's own link to the screen; it is cleared here too in case
    // the grid or that link is missing.
    m_gridOpen = false;
}

void CustomizationUI::EscapePressed() {
    if (CharacterManager::Player.CharacterClass == EClass::NONE)
        return;
    // One press undoes one thing: an open grid closes first, and only the next press leaves the
    // page.
    if (m_gridOpen)
        CloseGrid();
    else if (m_customizationScreenIndex > 0)
        OnPreviousButtonPressed();
}

void CustomizationUI::OnPreviousButtonPressed() {
    // Acts only from the second page, index 1, so a repeated press changes nothing.
    if (m_customizationScreenIndex != 1)
        return;
    SetShown(m_customizationScreen01.Get(), true);
    SetShown(m_customizationScreen02.Get(), false);
    m_customizationScreenIndex = 0;
    MoveMenuCamera(K_FACE_POINT, m_cameraAdaptationTime);
}

void CustomizationUI::SetCustomizeButtonsInteractable(bool interactable) {
    for (const auto* button :
         {&m_randomizeButton, &m_finishButton, &m_hairCutButton, &m_beardCutButton,
          &m_eyebrowsButton, &m_faceScarsButton, &m_torsoScarsButton})
        if (Platform::Button* b = button->Get())
            b->SetInteractable(interactable);
}

void CustomizationUI::BackToTorsoView() {
    MoveMenuCamera(K_TORSO_POINT, m_cameraAdaptationTime);
}

}  // namespace Korvane
