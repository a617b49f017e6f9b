/*
 * Builds the whole character creation scene in code and hands back plain pointers to its main
 * objects. Build goes from the two fighters and the texture generator to the canvas pages, the
 * style grid, the colour pickers, the fade canvas and finally the entry and controller objects,
 * since later parts are given references to earlier ones. Input travels back through listeners
 * that hold a Ref and test it on each call. A fighter that fails to load leaves null pointers and
 * empty Refs, and the rest is still built.
 */
#include "creation/CreationScene.h"

#include <string>
#include <utility>
#include <vector>

#include "combat/FightCharacter.h"
#include "combat/FighterComponentTypes.h"
#include "creation/ColorPicker.h"
#include "creation/CustomizationButtonUI.h"
#include "creation/CustomizationController.h"
#include "creation/CustomizationGridUI.h"
#include "creation/CustomizationInit.h"
#include "creation/CustomizationPreviewButton.h"
#include "creation/CustomizationUI.h"
#include "creation/Draggable.h"
#include "creation/ICustomizationTextures.h"
#include "creation/PickerThumbs.h"
#include "foundation/data/CharacterManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane::CreationScene {
namespace {

constexpr const char* K_TAG = "CreationScene";
constexpr const char* K_FIGHTER_TEMPLATE = "Prefabs/Fighter";
// The setting buttons' column (the largest grids lowest, so every grid
// stays on the screen).
constexpr float K_BUTTONS_X = -900.0f;
constexpr float K_LOWEST_BUTTON_Y = -480.0f;
// Buttons are 110 high, so this pitch leaves a gap of 10. Seven buttons starting at -480 end at
// -480 + 6 * 120 = 240.
constexpr float K_BUTTON_PITCH = 120.0f;
constexpr float K_SLIDERS_X = -400.0f;
// Corners of a picker triangle in its own space: top, bottom right, bottom left.
const glm::vec3 K_CORNERS[3] = {{0, 0.87f, 0}, {1, -0.87f, 0}, {-1, -0.87f, 0}};

// A function-local static is constructed on first use, so the factory can be set from other
// start-up code whatever the initialisation order. It stays empty until SetTexturesFactory fills
// it.
TexturesFactory& Factory() {
    static TexturesFactory factory;
    return factory;
}

using Setting = CustomizationUI::ECurrentSetting;

// The back key of the creation screen.
class CreationBackKey : public Platform::Component {
public:
    // Tested on each key press, so the component does nothing while no screen is set.
    Platform::Ref<CustomizationUI> m_screen;

protected:
    void Update() override {
        if (Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE))
            if (CustomizationUI* screen = m_screen.Get())
                screen->EscapePressed();
    }
};

// Builds one fighter from the shared template under a holder that carries the place and the yaw,
// so the two models differ by holder, index and record alone. Returns null, after logging, when
// the template does not load or has no FightCharacter on its root object; callers must test the
// result.
FightCharacter* MakeModel(const char* name, int index, CharacterData& record, glm::vec3 at,
                          float yaw) {
    auto holder = Platform::GameObject::Create(std::string(name) + "Holder");
    holder->GetTransform().SetPosition(at);
    holder->GetTransform().SetEulerAngles({0, yaw, 0});
    // Done before the template is loaded and instantiated, so the fighter's component types are
    // already registered by then.
    RegisterFighterComponentTypes();
    Platform::PrefabAssetPtr asset = Platform::PrefabLoader::Load(K_FIGHTER_TEMPLATE);
    if (!asset) {
        Platform::Log::Error(K_TAG, "no fighter template; the scene has no creation model");
        return nullptr;
    }
    Platform::PrefabInstantiateOptions options;
    options.parent = &holder->GetTransform();
    Platform::Ref<Platform::GameObject> object = asset->Instantiate(options);
    // Instantiation may give an empty Ref, so the object is tested before its component is looked
    // up; both failures end in the same null check.
    FightCharacter* fighter = object ? object->GetComponent<FightCharacter>().Get() : nullptr;
    if (!fighter) {
        Platform::Log::Error(K_TAG, "the fighter template has no fighter");
        return nullptr;
    }
    object->SetName(name);
    fighter->m_characterIndex = index;
    fighter->SetCharacterData(&record);
    return fighter;
}

// Makes a slider with the range 0 to 1, which ColorPicker counts on when it turns the value into
// white as 1 - value. No listener is attached yet, so setting the limits here cannot reach a
// handler; callers add theirs afterwards.
Platform::Ref<Platform::Slider> MakeSlider(const char* name,
                                           const Platform::Ref<Platform::GameObject>& parent,
                                           glm::vec2 at) {
    auto object = Platform::UIFactory::CreateRect(name, parent, {400, 40});
    Platform::UIFactory::RectOf(object)->SetAnchoredPosition(at);
    auto slider = object->AddComponent<Platform::Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    return slider;
}

// One row per setting button. The picture is a name stem, completed with the sprite prefix in
// front and a style number behind, and styles tells how many such names are generated.
struct SettingButton {
    Setting setting;
    const char* name;
    const char* picture;
    int styles;
};

// Row order is screen order from the bottom up, because the building loop starts at the lowest
// place and adds one pitch per row. Moving a row moves its button, and with it the place its grid
// opens from.
const SettingButton K_SETTING_BUTTONS[] = {
    {Setting::HAIR, "HairButton", "Hair_", K_HAIR_STYLES},
    {Setting::BEARD, "BeardButton", "Beard_", K_BEARD_STYLES},
    {Setting::EYEBROWS, "EyebrowsButton", "Eyebrows_", K_EYEBROW_STYLES},
    {Setting::FACE_SCARS, "FaceScarsButton", "FaceScar_", K_FACE_SCAR_STYLES},
    {Setting::FACE_PAINT, "FacePaintButton", "FacePaint_", K_FACE_PAINT_STYLES},
    {Setting::TORSO_SCARS, "TorsoScarsButton", "TorsoScar_", K_TORSO_SCAR_STYLES},
    {Setting::TORSO_PAINT, "TorsoPaintButton", "TorsoPaint_", K_TORSO_PAINT_STYLES},
};

// A picker area: collider, mesh, thumb, corners and its thumb holder.
Draggable* MakeArea(const char* name, Platform::GameObject& pickers, glm::vec3 at, glm::vec3 size,
                    Draggable::EDragSelector selector, ColorPicker& picker,
                    CustomizationUI& screen) {
    // The area is a child of the pickers' object, so its position and its corners are local to
    // that object and move with it.
    auto area = Platform::GameObject::Create(name, Platform::Ref<Platform::GameObject>(pickers));
    area->GetTransform().SetLocalPosition(at);
    auto collider = area->AddComponent<Platform::BoxCollider>();
    collider->SetSize(size);
    auto mesh = area->AddComponent<Platform::MeshFilter>();
    auto thumb = Platform::GameObject::Create("Thumb", area);
    auto* draggable = area->AddComponent<Draggable>().Get();
    draggable->m_selector = selector;
    draggable->m_meshFilter = mesh;
    draggable->m_collider = collider;
    draggable->m_thumb = thumb;
    draggable->m_colorPicker = Platform::Ref<ColorPicker>(picker);
    draggable->m_customizationUI = Platform::Ref<CustomizationUI>(screen);
    // The white bar is dragged along one axis, so its y is fixed and it gets no triangle corners.
    // Its thumb holder is not stored in the ColorPicker, which keeps references to the race and
    // hair holders alone.
    if (selector == Draggable::EDragSelector::WHITE) {
        draggable->m_fixY = true;
        area->AddComponent<ColorBrightnessPicker>()->m_thumb = thumb;
    } else {
        for (int i = 0; i < 3; ++i) {
            auto corner = Platform::GameObject::Create("Corner" + std::to_string(i), area);
            corner->GetTransform().SetLocalPosition(K_CORNERS[i]);
            // Corner i lands in slot i, so m_vertices keeps the order of K_CORNERS: top, bottom
            // right, bottom left. Code that reads the slots by index depends on this.
            draggable->m_vertices[static_cast<size_t>(i)] = corner;
        }
        if (selector == Draggable::EDragSelector::SKIN) {
            auto holder = area->AddComponent<RacePicker>();
            holder->m_thumb = thumb;
            // The ColorPicker gets its thumb holder here. Through it, Show restores the saved
            // thumb place and a drag writes the new place into the record; without it both steps
            // are skipped.
            picker.m_racePicker = holder;
        } else {
            auto holder = area->AddComponent<HairColorPicker>();
            holder->m_thumb = thumb;
            picker.m_hairColorPicker = holder;
        }
    }
    return draggable;
}

}  // namespace

// Takes effect at the next Build, which reads the factory once; a scene that already exists keeps
// the textures it was given. An empty factory brings back the NoCustomizationTextures fallback.
void SetTexturesFactory(TexturesFactory factory) {
    Factory() = std::move(factory);
}

Objects Build() {
    // Declared first and held to the end of the function, so it covers the creation and wiring of
    // all objects below.
    Platform::ConstructionScope scope;
    Objects scene;

    // The player stands at the origin and the enemy four units along z, turned by 180 degrees.
    // Their indices, 0 and 1, go with the Player and Enemy records.
    FightCharacter* player = MakeModel(K_PLAYER_NAME, 0, CharacterManager::Player, {0, 0, 0}, 0);
    FightCharacter* enemy = MakeModel(K_ENEMY_NAME, 1, CharacterManager::Enemy, {0, 0, 4}, 180);
    // The fighters are linked both ways or not at all, so neither points at an opponent that
    // failed to load.
    if (player && enemy) {
        player->m_enemy = Platform::Ref<FightCharacter>(*enemy);
        enemy->m_enemy = Platform::Ref<FightCharacter>(*player);
    }
    scene.player = player;
    scene.enemy = enemy;
    // An empty Ref when the player failed to load. The screen, the entry object and the controller
    // all receive this same value.
    const Platform::Ref<FightCharacter> model =
        player ? Platform::Ref<FightCharacter>(*player) : Platform::Ref<FightCharacter>{};

    auto combatCamera = Platform::GameObject::Create("CreationCombatCamera");
    combatCamera->GetTransform().SetPosition({0, 1.6f, -3});
    combatCamera->AddComponent<Platform::Camera>()->SetFieldOfView(40.0f);

    std::shared_ptr<ICustomizationTextures> textures;
    // The factory is called with the player pointer as it is, possibly null, and may itself return
    // null. Either that or an unset factory leads to the fallback below, so the screen and the
    // controller are never handed a null generator.
    if (Factory())
        textures = Factory()(player);
    if (!textures)
        textures = std::make_shared<NoCustomizationTextures>();

    // The creation canvas: the editing page, the name page, the grid.
    Platform::Ref<Platform::Canvas> canvas =
        Platform::UIFactory::CreateCanvas("CustomizationCanvas", 20);
    Platform::Ref<Platform::GameObject> canvasObject(canvas->GetGameObject());
    auto screenObject = Platform::UIFactory::CreateStretched("CustomizationUI", canvasObject);
    auto* screen = screenObject->AddComponent<CustomizationUI>().Get();
    scene.screen = screen;
    screen->m_fightChar = model;
    // The same shared generator is given to the controller at the end of Build, so both work on
    // one instance and share its ownership.
    screen->m_texGenController = textures;
    auto screenCamera = Platform::GameObject::Create("CustomizationCamera");
    screenCamera->GetTransform().SetPosition({0, 1.6f, -2.5f});
    screen->m_customizationCamera = screenCamera->AddComponent<Platform::Camera>();

    // The two pages are siblings under the screen object, which lets them be switched
    // independently. Widgets are parented to the page they belong to, while those needed outside a
    // single page hang from the screen object itself.
    auto editing = Platform::UIFactory::CreateStretched("EditingPage", screenObject);
    auto naming = Platform::UIFactory::CreateStretched("NamePage", screenObject);
    screen->m_customizationScreen01 = editing;
    screen->m_customizationScreen02 = naming;
    screen->m_randomizeButton = Platform::UIFactory::CreateButton(
        "RandomizeButton", editing, "GUI/ButtonBlue", "#RANDOMIZE", {300, 90});
    Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(screen->m_randomizeButton->GetGameObject()))
        ->SetAnchoredPosition({750, -450});
    screen->m_finishButton = Platform::UIFactory::CreateButton(
        "FinishButton", editing, "GUI/ButtonGreen", "#FINISH", {300, 90});
    Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(screen->m_finishButton->GetGameObject()))
        ->SetAnchoredPosition({750, -340});
    screen->m_backButton = Platform::UIFactory::CreateButton("BackButton", editing,
                                                             "GUI/ButtonBlue", "#BACK", {300, 90});
    Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(screen->m_backButton->GetGameObject()))
        ->SetAnchoredPosition({-750, 450});
    auto printButton = Platform::UIFactory::CreateButton("PrintValuesButton", editing,
                                                         "GUI/ButtonBlue", "PRINT", {200, 60});
    // Kept as a game object rather than a button, unlike its neighbours, so the local printButton
    // is what gets its click handler further down.
    screen->m_printCustomizationValuesButtonGO =
        Platform::Ref<Platform::GameObject>(printButton->GetGameObject());

    // The confirmation window.
    auto window =
        Platform::UIFactory::CreateImage("YesNoWindow", screenObject, "GUI/Panel", {900, 500});
    Platform::Ref<Platform::GameObject> windowObject(window->GetGameObject());
    // A child of the screen object and not of the editing page, so switching that page does not
    // carry the window with it.
    screen->m_yesNoWindow = windowObject;
    Platform::UIFactory::CreateText("Question", windowObject, "#CONFIRM_APPEARANCE", 44,
                                    {800, 200});
    screen->m_yesButton = Platform::UIFactory::CreateButton("YesButton", windowObject,
                                                            "GUI/ButtonGreen", "#YES", {300, 90});
    Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(screen->m_yesButton->GetGameObject()))
        ->SetAnchoredPosition({200, -150});
    screen->m_noButton = Platform::UIFactory::CreateButton("NoButton", windowObject,
                                                           "GUI/ButtonBlue", "#NO", {300, 90});
    Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(screen->m_noButton->GetGameObject()))
        ->SetAnchoredPosition({-200, -150});

    // The name page: the field, its button and the way back.
    auto field = Platform::UIFactory::CreateImage("NameInput", naming, "GUI/Field", {600, 90});
    auto* input = field->GetGameObject().AddComponent<Platform::InputField>().Get();
    // The input field needs a text component to write into, so an empty text is created as its
    // child and handed over as a plain pointer.
    input->SetTextComponent(
        Platform::UIFactory::CreateText(
            "Text", Platform::Ref<Platform::GameObject>(field->GetGameObject()), "")
            .Get());
    screen->m_nameInput = Platform::Ref<Platform::InputField>(*input);
    screen->m_setNameButton = Platform::UIFactory::CreateButton(
        "SetNameButton", naming, "GUI/ButtonGreen", "#OK", {300, 90});
    Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(screen->m_setNameButton->GetGameObject()))
        ->SetAnchoredPosition({0, -150});
    screen->m_previousButton = Platform::UIFactory::CreateButton(
        "PreviousButton", naming, "GUI/ButtonBlue", "#BACK", {300, 90});
    Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(screen->m_previousButton->GetGameObject()))
        ->SetAnchoredPosition({-750, 450});
    {
        const Platform::Ref<CustomizationUI> self(*screen);
        // Ties a button to one screen method. The handlers passed in capture nothing, which is
        // what lets them convert to a plain function pointer.
        const auto bind = [&self](const Platform::Ref<Platform::Button>& button,
                                  void (*call)(CustomizationUI&)) {
            // The outer lambda sees self by reference, but this one copies it together with call.
            // The copy matters: the listener outlives the block in which self is declared.
            button->onClick.AddPersistentListener([self, call] {
                if (CustomizationUI* s = self.Get())
                    call(*s);
            });
        };
        bind(screen->m_previousButton, [](CustomizationUI& s) { s.OnPreviousButtonPressed(); });
        bind(screen->m_backButton, [](CustomizationUI& s) { s.OnBackButtonPressed(); });
        bind(screen->m_randomizeButton, [](CustomizationUI& s) { s.OnRandomizeButtonPressed(); });
        bind(screen->m_finishButton, [](CustomizationUI& s) { s.OnFinishButtonPressed(); });
        // Yes confirms the appearance and No calls its own handler; neither goes through the
        // finish button's method again.
        bind(screen->m_yesButton, [](CustomizationUI& s) { s.OnConfirmAppearanceButtonPressed(); });
        bind(screen->m_noButton, [](CustomizationUI& s) { s.OnNoButtonPressed(); });
        bind(screen->m_setNameButton, [](CustomizationUI& s) { s.OnSetNameButtonPressed(true); });
        bind(printButton, [](CustomizationUI& s) { s.OnPrintValuesButtonClicked(); });
    }

    // Sliders: chin, eye colour, wrinkles, the hair's white; between the
    // button column and the grids.
    screen->m_slimChinSlider = MakeSlider("ChinSlider", editing, {K_SLIDERS_X, -250});
    screen->m_eyeColorSlider = MakeSlider("EyeColorSlider", editing, {K_SLIDERS_X, -320});
    screen->m_wrinklesSlider = MakeSlider("WrinklesSlider", editing, {K_SLIDERS_X, -390});
    Platform::Ref<Platform::Slider> whiteSlider =
        MakeSlider("WhiteSlider", editing, {K_SLIDERS_X, -460});
    {
        const Platform::Ref<CustomizationUI> self(*screen);
        // The slider's new value is dropped because the screen's handlers take no argument.
        screen->m_slimChinSlider->onValueChanged.AddPersistentListener([self](float) {
            if (CustomizationUI* s = self.Get())
                s->OnChinShapeChange();
        });
        screen->m_eyeColorSlider->onValueChanged.AddPersistentListener([self](float) {
            if (CustomizationUI* s = self.Get())
                s->OnEyeColorChange();
        });
        screen->m_wrinklesSlider->onValueChanged.AddPersistentListener([self](float) {
            if (CustomizationUI* s = self.Get())
                s->OnWrinklesChange();
        });
    }

    // Setting buttons, a column on the left; their grid opens up and to the
    // right of them (a sibling, so the layout reads their local places). The
    // blocker lies under both.
    auto blocker = Platform::UIFactory::CreateStretched("GridBlocker", editing);
    // Created after the blocker, so it is the later sibling and is drawn above it. The grid
    // becomes a child of this object further down.
    auto buttons = Platform::UIFactory::CreateStretched("SettingButtons", editing);
    float y = K_LOWEST_BUTTON_Y;
    for (const SettingButton& entry : K_SETTING_BUTTONS) {
        // The button starts with the picture of style 0, for example the prefix followed by
        // Hair_0.
        Platform::Ref<Platform::Button> button = Platform::UIFactory::CreateButton(
            entry.name, buttons, std::string(K_SPRITE_PREFIX) + entry.picture + "0", "",
            {110, 110});
        Platform::GameObject& object = button->GetGameObject();
        Platform::UIFactory::RectOf(Platform::Ref<Platform::GameObject>(object))
            ->SetAnchoredPosition({K_BUTTONS_X, y});
        y += K_BUTTON_PITCH;
        auto setting = object.AddComponent<CustomizationButtonUI>();
        setting->m_currentSetting = entry.setting;
        // Collects one sprite name per style, numbered from 0, so the position in m_sprites equals
        // the style number. A setting with three styles would get the endings 0, 1 and 2.
        for (int i = 0; i < entry.styles; ++i)
            setting->m_sprites.push_back(std::string(K_SPRITE_PREFIX) + entry.picture +
                                         std::to_string(i));
        // Captures the component's Ref by value, so each button opens the grid for its own setting
        // even though the loop variables are gone by then.
        button->onClick.AddPersistentListener([setting] {
            if (CustomizationButtonUI* b = setting.Get())
                b->OnShowGridButtonPressed();
        });
        screen->m_settingButtons.push_back(setting);
        // Five of the settings also have a named field on the screen. Face paint and torso paint
        // fall to the default case and are reached through m_settingButtons alone, as the list
        // above holds all seven.
        switch (entry.setting) {
            case Setting::HAIR:
                screen->m_hairCutButton = button;
                break;
            case Setting::BEARD:
                screen->m_beardCutButton = button;
                break;
            case Setting::EYEBROWS:
                screen->m_eyebrowsButton = button;
                break;
            case Setting::FACE_SCARS:
                screen->m_faceScarsButton = button;
                break;
            case Setting::TORSO_SCARS:
                screen->m_torsoScarsButton = button;
                break;
            default:
                break;
        }
    }

    // Busy indicators.
    auto wheel = Platform::UIFactory::CreateImage("LoadingWheel", screenObject, "GUI/Wheel");
    // There are two wheel and text pairs: this one hangs from the screen object, the other from
    // the name page.
    screen->m_loadingWheel = Platform::Ref<Platform::GameObject>(wheel->GetGameObject());
    screen->m_loadingText =
        Platform::UIFactory::CreateText("LoadingText", screenObject, "#LOADING");
    auto nameWheel = Platform::UIFactory::CreateImage("NameLoadingWheel", naming, "GUI/Wheel");
    screen->m_characterNameLoadingWheel =
        Platform::Ref<Platform::GameObject>(nameWheel->GetGameObject());
    screen->m_characterNameLoadingText =
        Platform::UIFactory::CreateText("NameLoadingText", naming, "#LOADING");

    // The style grid: a blocker, the backdrop and its cells.
    auto gridObject = Platform::UIFactory::CreateRect("Grid", buttons, {700, 700});
    // The grid is created after the setting buttons under the same parent, so it is their last
    // sibling and is drawn over them when open.
    auto* grid = gridObject->AddComponent<CustomizationGridUI>().Get();
    grid->m_ui = Platform::Ref<CustomizationUI>(*screen);
    grid->m_blockingBacground = blocker;
    // Wide enough for five cells of 120 and six gaps of 17.5, which makes 705. The height of 120
    // is that of a single row.
    auto backdrop = Platform::UIFactory::CreateImage("Backdrop", gridObject, "GUI/Panel",
                                                     {5 * 120 + 6 * 17.5f, 120});
    grid->m_background = Platform::Ref<Platform::RectTransform>(*Platform::UIFactory::RectOf(
        Platform::Ref<Platform::GameObject>(backdrop->GetGameObject())));
    // Creates a fixed pool of cells once; the grid reaches them through m_previewList, so styles
    // can be shown without creating buttons each time.
    for (int i = 0; i < K_GRID_CELLS; ++i) {
        Platform::Ref<Platform::Button> cellButton = Platform::UIFactory::CreateButton(
            "Cell" + std::to_string(i), gridObject, "", "", {120, 120});
        Platform::GameObject& cellObject = cellButton->GetGameObject();
        // The step of 137.5 is a cell of 120 plus a gap of 17.5, and five columns run from -275 to
        // 275, centred on the grid. With five to a row, cell 7 is column 2, row 1 and lands at (0,
        // -137.5).
        const int column = i % CustomizationGridUI::K_PER_ROW;
        const int row = i / CustomizationGridUI::K_PER_ROW;
        // Rows go down from the grid's place: the first row stands highest.
        const glm::vec2 at{-275.0f + 137.5f * column, -137.5f * row};
        Platform::UIFactory::RectOf(Platform::Ref<Platform::GameObject>(cellObject))
            ->SetAnchoredPosition(at);
        auto cell = cellObject.AddComponent<CustomizationPreviewButton>();
        cell->m_button = cellButton;
        auto glow = Platform::UIFactory::CreateImage(
            "Glow", Platform::Ref<Platform::GameObject>(cellObject), "GUI/Glow", {130, 130});
        // The glow is a child drawn over the cell and, at 130 against 120, larger than it. As a
        // raycast target it would take the clicks meant for the button.
        glow->SetRaycastTarget(false);
        cell->m_glow = glow;
        const Platform::Ref<CustomizationGridUI> gridRef(*grid);
        // The index is captured by value, so each cell reports its own number. It matches the
        // cell's position in m_previewList because cells are appended in the same loop; keep the
        // two in step.
        cellButton->onClick.AddPersistentListener([gridRef, i] {
            if (CustomizationGridUI* g = gridRef.Get())
                g->OnSettingButtonPressed(i);
        });
        grid->m_previewList.push_back(cell);
    }
    screen->m_grid = Platform::Ref<CustomizationGridUI>(*grid);

    // The colour pickers, away from the models, with their own camera.
    auto pickers = Platform::GameObject::Create("ColorPicker");
    // The pickers are world objects with colliders rather than canvas widgets. Their camera is
    // placed at the same x, so it looks at them and not at the fighters.
    pickers->GetTransform().SetPosition({K_PICKERS_X, 0, 0});
    auto* picker = pickers->AddComponent<ColorPicker>().Get();
    picker->m_customizationUI = Platform::Ref<CustomizationUI>(*screen);
    picker->m_whiteSlider = whiteSlider;
    auto pickerCamera = Platform::GameObject::Create("PickerCamera");
    pickerCamera->GetTransform().SetPosition({K_PICKERS_X, 0, K_PICKER_CAMERA_Z});
    picker->m_camera = pickerCamera->AddComponent<Platform::Camera>();
    picker->m_camera->SetFieldOfView(K_PICKER_CAMERA_FOV);
    auto swatch = Platform::GameObject::Create("WhiteReference", pickers);
    swatch->GetTransform().SetLocalPosition({0, K_WHITE_BAR_Y - 0.6f, 0});
    auto swatchRenderer = swatch->AddComponent<Platform::MeshRenderer>();
    // The swatch gets a material of its own because ColorPicker writes the white amount into its
    // colour; with a shared one, other objects would change too.
    swatchRenderer->SetSharedMaterial(
        std::make_shared<Platform::Material>("Standard", "WhiteReference"));
    picker->m_whiteReference = swatchRenderer;
    {
        const Platform::Ref<ColorPicker> self(*picker);
        // Added here because it needs the finished picker. The value is dropped, since
        // OnWhiteColorChange reads the slider through m_whiteSlider, set above.
        whiteSlider->onValueChanged.AddPersistentListener([self](float) {
            if (ColorPicker* p = self.Get())
                p->OnWhiteColorChange();
        });
    }
    screen->m_colorPicker = Platform::Ref<ColorPicker>(*picker);
    // The box matches the corner positions exactly: x from -1 to 1 is 2 wide and y from -0.87 to
    // 0.87 is 1.74 high. Change it together with K_CORNERS.
    const glm::vec3 triangle{2.0f, 1.74f, 0.2f};
    // A braced list is evaluated from left to right, so the areas are created and stored in the
    // order race, hair, white.
    for (Draggable* area :
         {MakeArea("RaceArea", *pickers, {K_RACE_AREA_X, 0, 0}, triangle,
                   Draggable::EDragSelector::SKIN, *picker, *screen),
          MakeArea("HairArea", *pickers, {K_HAIR_AREA_X, 0, 0}, triangle,
                   Draggable::EDragSelector::HAIR, *picker, *screen),
          MakeArea("WhiteArea", *pickers, {0, K_WHITE_BAR_Y, 0}, {3.0f, 0.3f, 0.2f},
                   Draggable::EDragSelector::WHITE, *picker, *screen)})
        screen->m_colorPickerDraggables.push_back(Platform::Ref<Draggable>(*area));

    // The fade canvas stays on through the cinematic.
    Platform::Ref<Platform::Canvas> fadeCanvas =
        Platform::UIFactory::CreateCanvas("CreationFadeCanvas", 90);
    // Starts fully transparent, with an alpha of 0. Its canvas has order 90 against 20 for the
    // creation canvas, so the image covers the whole interface once it is made opaque.
    Platform::Ref<Platform::Image> black = Platform::UIFactory::CreateImage(
        "BlackImage", Platform::Ref<Platform::GameObject>(fadeCanvas->GetGameObject()), "",
        {1920, 1080}, {0, 0, 0, 0});
    // The image lies over all the buttons even while it is transparent, so it must let clicks
    // through.
    black->SetRaycastTarget(false);

    auto entryObject = Platform::GameObject::Create("CustomizationInit");
    // This is the tag defined by CustomizationInit, not the log tag declared above.
    entryObject->SetTag(CustomizationInit::K_TAG);
    auto* entry = entryObject->AddComponent<CustomizationInit>().Get();
    entry->m_fightChar = model;
    entry->m_customizationUI = Platform::Ref<CustomizationUI>(*screen);
    entry->m_customizationCanvas = canvas;
    entry->m_blackImage = black;
    entry->m_skipTutoButton = Platform::Ref<Platform::GameObject>(
        Platform::UIFactory::CreateButton("SkipTutoButton", canvasObject, "GUI/ButtonBlue", "#SKIP",
                                          {200, 80})
            ->GetGameObject());
    // The back key sits on the entry object instead of the screen, so it does not depend on the
    // screen object being active to receive updates.
    entryObject->AddComponent<CreationBackKey>()->m_screen =
        Platform::Ref<CustomizationUI>(*screen);

    auto controllerObject = Platform::GameObject::Create("CustomizationController");
    auto* controller = controllerObject->AddComponent<CustomizationController>().Get();
    controller->m_player = model;
    // The enemy has no shared Ref like model, so the null case is handled here: a failed enemy
    // becomes an empty Ref instead of a null dereference.
    controller->m_enemy =
        enemy ? Platform::Ref<FightCharacter>(*enemy) : Platform::Ref<FightCharacter>{};
    controller->m_tutorialPlayerAnimator =
        Platform::Anim::AnimatorController::Load(K_PLAYER_ANIMATOR);
    controller->m_tutorialEnemyAnimator =
        Platform::Anim::AnimatorController::Load(K_ENEMY_ANIMATOR);
    controller->m_textureGenerationControllerPlayer = textures;
    controller->m_combatCamera = combatCamera;
    scene.controller = controller;
    // The caller receives plain pointers that own nothing. The player and the enemy may be null in
    // them, so they need a test before use.
    return scene;
}

}  // namespace Korvane::CreationScene
