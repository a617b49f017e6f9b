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
//
// The finishing side: looks from the built-in presets (each once per
// cycle, never twice in a row), the confirmation, the name page, the record
// written and the look uploaded as "c_customize_character"; the first of
// the two replies ends the wait (the menu, or the name-taken message).
//
// Its operations, by file:
//   CustomizationUI.cpp        set-up, the sliders, the live refresh, the
//                              grid, the views and the busy state
//   CustomizationUIStyles.cpp  UpdateSetting and the seven style edits
//   CustomizationUIPresets.cpp the presets, the random look and the
//                              authoring aids that write presets
//   CustomizationUIFinish.cpp  confirmation, name page, the record, the
//                              look's wire form, upload, replies, back

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "foundation/ui/ServerWait.h"
#include "foundation/ui/UI.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Camera;
class GameObject;
class InputField;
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

    // One look the random-look button offers.
    struct TPreset {
        int hairIcon = 0;
        int beardIcon = 0;
        glm::vec3 raceTrianglePos{0.0f};
        glm::vec3 hairColorTrianglePos{0.0f};
        float whiteHairValue = 0;
    };
    static constexpr const char* K_PRESETS_KEY = "JSONs/Characters/CustomizationPresets/presets";

    // Wire forms of the look: two decimals ("0.50") and "(x, y)" with one
    // decimal each; halves go away from zero, a zero is never "-0.0".
    static std::string FormatN2(float value);
    static std::string FormatVector(glm::vec2 value);
    // The 14-key map of "c_customize_character", in the wire's order.
    static nlohmann::ordered_json BuildCustomizationMap(const CharacterCustomizableData& data,
                                                        const std::string& nameVisible);
    // The presets of a presets text; bad elements are skipped (logged).
    static std::vector<TPreset> ParsePresets(std::string_view text);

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
    Platform::Ref<Platform::InputField> m_nameInput;
    Platform::Ref<Platform::Button> m_yesButton, m_noButton, m_previousButton;
    Platform::Ref<Platform::GameObject> m_printCustomizationValuesButtonGO;
    std::vector<TPreset> m_presets;
    std::vector<int> m_possiblePresets;
    int m_lastPreset = -1;
    float m_cameraAdaptationTime = 0.5f;
    float m_onScreenPosition = 0;
    float m_offScreenPosition = 25;
    bool m_offScreen = false;
    bool m_initialized = false;
    bool m_gridOpen = false;
    bool m_changesMade = false;
    // The upload waits for the server's answer; the name wheel turns.
    bool m_waitingAvailableCharacterName = false;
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

    // Finishing.
    void ReadPresetsFile();
    // The next preset; none without presets. With one preset it is returned
    // every time (no other to alternate with).
    std::optional<TPreset> GetRandomPreset();
    // The random-look button; runs without anyone awaiting it.
    Platform::Task<void> OnRandomizeButtonPressed();
    bool IsRandomizing() const { return m_randomizing; }
    void OnFinishButtonPressed();
    void OnNoButtonPressed();
    void OnConfirmAppearanceButtonPressed();
    void ShowSelectNameWindow();
    void OnSetNameButtonPressed(bool nameCantBeEmpty);
    void ActivateLoadingNameButton(bool active);
    void SaveLocalCustomizationCharacterData();
    void UploadCustomizationCharacterData();
    void CustomizeCharacterDone(const nlohmann::ordered_json& reply);
    void ShowCharacterNameNotAvailable();
    void OnBackButtonPressed();
    // The values of the look, one a line (15 lines).
    std::string PrintValues() const;
    void OnPrintValuesButtonClicked();
    // Authoring only: appends the current look to the presets file of the
    // source tree; false (logged) where that tree is not there.
    bool OnMakePresetButtonPressed();
    nlohmann::ordered_json GetOldPresets() const;

    // The live refresh of one frame; false when a step failed.
    Platform::Task<bool> LiveRefresh();
    bool IsRefreshRunning() const { return m_refreshRunning; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The head layers of the stubble, off while a full beard is worn.
    static inline const std::vector<std::string> K_STUBBLE_TAGS = {"BEARD_WHITE", "BEARD_RED",
                                                                   "BEARD_BLONDE", "BEARD_BLACK"};

    Platform::Task<bool> EyeColorWork();
    Platform::Task<void> WrinklesOnRelease();
    Platform::Task<void> RunLiveRefresh();
    void SetModelX(float x);
    void SetBusyIndicator(bool on);
    static void MoveMenuCamera(const char* point, float seconds);
    int SharedPartId(ECurrentSetting setting, int index) const;

    void SetUpNameInput();
    void RemoveReplyListeners();
    // The upload ended without a reply (refused, lost, the screen gone).
    void LookNotTaken();

    bool m_refreshRunning = false;
    bool m_randomizing = false;
    // The look's upload: a refused or lost one gives the page its button back.
    ServerWait m_lookWait{"character look"};
    int m_doneListener = 0;
    int m_takenListener = 0;
};

}  // namespace Korvane
