#pragma once
// The character-creation screen, its editing side: seven style settings
// chosen from preview grids, the chin, eye-colour and wrinkles sliders, the
// colour pickers' results, and how each edit becomes a changed model (the
// part it wears, the generator layers re-painted). While a style edit runs
// the screen is busy: the model stands out of view and the wheel turns.
// Every frame of the customisation section the model is refreshed from the
// record, so the pickers' weights and the face shape show at once; one
// refresh runs at a time (a frame whose last refresh still waits skips it,
// the next reads the record as it is then).
//
// By-name messages from the grid and the buttons ("ShowGrid",
// "UpdateSetting") are direct calls here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/UI.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Camera;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace Platform

namespace Korvane {

class CharacterCustomizableData;
class ColorPicker;
class CustomizationButtonUI;
class CustomizationGridUI;
class Draggable;
class ICustomizationTextures;

class CustomizationUI : public UI {
public:
    enum class ECurrentSetting : int {
        NONE = 0,
        BEARD = 1,
        HAIR = 2,
        EYEBROWS = 3,
        FACE_SCARS = 4,
        FACE_PAINT = 5,
        TORSO_SCARS = 6,
        TORSO_PAINT = 7,
        WRINKLES = 8
    };
    static std::string_view SettingName(ECurrentSetting setting);
    // The record field a style setting edits; null for NONE and WRINKLES.
    static int* SettingField(CharacterCustomizableData& data, ECurrentSetting setting);

    static constexpr const char* K_FACE_POINT = "face";
    static constexpr const char* K_TORSO_POINT = "torso";

    CharacterCustomizableData* m_customizableData = nullptr;
    std::shared_ptr<ICustomizationTextures> m_texGenController;
    Platform::Ref<Platform::Camera> m_customizationCamera;
    Platform::Ref<Platform::GameObject> m_customizationScreen01;
    Platform::Ref<Platform::GameObject> m_customizationScreen02;
    int m_customizationScreenIndex = 0;
    Platform::Ref<Platform::GameObject> m_yesNoWindow;
    Platform::Ref<Platform::Button> m_finishButton, m_randomizeButton, m_setNameButton,
        m_backButton, m_hairCutButton, m_beardCutButton, m_eyebrowsButton, m_faceScarsButton,
        m_torsoScarsButton;
    Platform::Ref<CustomizationGridUI> m_grid;
    std::vector<Platform::Ref<CustomizationButtonUI>> m_settingButtons;
    std::vector<Platform::Ref<Draggable>> m_colorPickerDraggables;
    Platform::Ref<ColorPicker> m_colorPicker;
    Platform::Ref<Platform::Slider> m_slimChinSlider, m_eyeColorSlider, m_wrinklesSlider;
    Platform::Ref<Platform::Text> m_loadingText;
    Platform::Ref<Platform::GameObject> m_loadingWheel;
    Platform::Ref<Platform::Text> m_characterNameLoadingText;
    Platform::Ref<Platform::GameObject> m_characterNameLoadingWheel;
    Platform::Ref<Platform::GameObject> m_errorText;
    float m_cameraAdaptationTime = 0.5f;
    float m_onScreenPosition = 0;
    float m_offScreenPosition = 25;
    bool m_offScreen = false;
    bool m_initialized = false;
    bool m_gridOpen = false;
    bool m_changesMade = false;
    // The name check waits (the name page sets it); its wheel turns.
    bool m_checkingName = false;
    ECurrentSetting m_currentSetting = ECurrentSetting::NONE;

    // Screen copies of the record.
    int m_facialHairIndex = 0, m_hairIndex = 0, m_eyebrowsIndex = 0, m_faceScarsIndex = 0,
        m_facePaintIndex = 0, m_torsoScarsIndex = 0, m_torsoPaintIndex = 0;
    float m_wrinklesValue = 0;
    float m_eyeColorValue = 0;

    void InitializeCustomizableData();
    void Initialize(bool updateChar, bool show);
    void Show();
    void SetSliders();
    // Paints and dresses everything from the record; false when a step failed.
    Platform::Task<bool> Setup();
    Platform::Task<bool> UpdateSetting(ECurrentSetting setting);

    Platform::Task<bool> ChangeBeard();
    Platform::Task<bool> ChangeHair();
    Platform::Task<bool> ChangeEyebrows();
    Platform::Task<bool> ChangeFaceScars();
    Platform::Task<bool> ChangeFacePaints();
    Platform::Task<bool> ChangeTorsoScars();
    Platform::Task<bool> ChangeTorsoPaints();
    Platform::Task<bool> ChangeWrinkles();

    void OnChinShapeChange();
    void OnEyeColorChange();
    void OnWrinklesChange();

    void ShowGrid(CustomizationButtonUI& button);
    void CloseGrid();
    void EscapePressed();
    void OnPreviousButtonPressed();
    void SetOffScreenPosition();
    void SetOnScreenPosition();
    void SetCustomizeButtonsInteractable(bool interactable);
    void BackToTorsoView();

    // The live refresh of one frame; false when a step failed.
    Platform::Task<bool> LiveRefresh();
    bool IsRefreshRunning() const { return m_refreshRunning; }

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Task<bool> EyeColorWork();
    Platform::Task<void> WrinklesOnRelease();
    Platform::Task<void> RunLiveRefresh();
    void SetModelX(float x);
    void SetBusyIndicator(bool on);
    static void MoveMenuCamera(const char* point, float seconds);
    int SharedPartId(ECurrentSetting setting, int index) const;

    bool m_refreshRunning = false;
};

}  // namespace Korvane
