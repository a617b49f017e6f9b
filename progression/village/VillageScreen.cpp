/*
 * Builds the village's objects in code and joins them by filling the public fields of their
 * components. Build makes the 3-D scene with two cameras and a row of buildings, then the screen's
 * canvas with VillageUI and the collect icon, and last the popup window, which VillageUI is given
 * so that a tap can open it. The scene and both canvases start inactive, so the fields are filled
 * before anything is shown. Button handlers hold a Ref to their target and look it up at each
 * press.
 */
#include "progression/village/VillageScreen.h"

#include <string>

#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/village/VillageBuilding.h"
#include "progression/village/VillageBuildingInfoPanel.h"
#include "progression/village/VillageBuildingInfoWindow.h"
#include "progression/village/VillageBuildingTharnite.h"
#include "progression/village/VillageBuildingUpgradeHelper.h"
#include "progression/village/VillageUI.h"

namespace Korvane {

namespace {

using Platform::GameObject;
using Platform::Ref;
namespace UIFactory = Platform::UIFactory;

constexpr int K_VILLAGE_ORDER = 0;
constexpr int K_WINDOW_ORDER = 20;
// Taken from the window, so the models made for each building and the sprites listed in
// BuildWindow keep the same count.
constexpr int K_LOOKS = VillageBuildingInfoWindow::K_LOOKS_PER_BUILDING;
constexpr int K_BUILDINGS = 4;
// The buildings stand in a row in front of the camera.
constexpr float K_CAMERA_DISTANCE = 15.0f;
constexpr float K_BUILDING_SPACING = 4.0f;

using UIFactory::Place;

Ref<Platform::Text> Label(const char* name, const Ref<GameObject>& parent, std::string text,
                          glm::vec2 at, int size = 32) {
    return UIFactory::CreateLabel(name, parent, std::move(text), at, {600, 50}, size);
}

Ref<GameObject> Object(const Ref<Platform::Text>& text) {
    return Ref<GameObject>(text->GetGameObject());
}

// Makes one block of two stat rows, 40 above and 40 below its middle, each with a value and a
// percentage. The texts are children of their row, so hiding firstStat or secondStat hides both of
// its texts.
Ref<VillageBuildingInfoPanel> Panel(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto root = UIFactory::CreateRect(name, parent, {300, 200});
    Place(root, at);
    auto panel = root->AddComponent<VillageBuildingInfoPanel>();
    panel->firstStat = UIFactory::CreateRect("FirstStat", root, {300, 60});
    Place(panel->firstStat, {0, 40});
    panel->secondStat = UIFactory::CreateRect("SecondStat", root, {300, 60});
    Place(panel->secondStat, {0, -40});
    panel->secondsToEarnText = Label("SecondsToEarn", panel->firstStat, "", {-40, 0});
    panel->upgradePercentageSecondsToEarnText = Label("Percentage", panel->firstStat, "", {120, 0});
    panel->capacityText = Label("Capacity", panel->secondStat, "", {-40, 0});
    panel->upgradePercentageCapacityText = Label("Percentage", panel->secondStat, "", {120, 0});
    return panel;
}

Ref<VillageBuildingInfoWindow> BuildWindow() {
    auto canvas = UIFactory::CreateCanvas("VillageBuildingInfoCanvas", K_WINDOW_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Switched off before the components are added, so that the window's fields are complete by
    // the time it is first enabled.
    root->SetActive(false);
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    auto window = root->AddComponent<VillageBuildingInfoWindow>();
    window->ownCanvas = canvas;
    window->screenInfo = info;

    auto container = UIFactory::CreateImage("Container", root, "GUI/Panel", {1200, 800});
    Ref<GameObject> box(container->GetGameObject());
    window->containerTransform = box;
    window->titleText = Label("Title", box, "", {0, 340}, 44);
    window->currentLevelText = Label("Level", box, "", {0, 280});
    window->descriptionText = Label("Description", box, "", {0, 220});
    window->buildingImage = UIFactory::CreateImage("Picture", box, "", {200, 200});
    window->buildingImage->SetRaycastTarget(false);
    Place(Ref<GameObject>(window->buildingImage->GetGameObject()), {-420, 40});
    // The list is flat, building by building: a sprite stands at type * K_LOOKS + look. Look 1 of
    // building 2 therefore comes after the 2 * K_LOOKS sprites of buildings 0 and 1 and after its
    // own look 0. Swapping the loops would give other buildings' pictures at the same index.
    for (int type = 0; type < K_BUILDINGS; ++type)
        for (int look = 0; look < K_LOOKS; ++look)
            window->buildingSprites.push_back("Village/Building" + std::to_string(type) + "_" +
                                              std::to_string(look));
    // The panels are 300 wide. The current one spans x -250 to 50 and the next one 150 to 450,
    // which leaves a gap of 100 for the 60-wide arrow at 100. The panel for the top level sits at
    // 100 too, so it would overlap the other panels and the arrow if they were shown together.
    window->currentLevelInfoPanel = Panel("CurrentLevel", box, {-100, 40});
    window->nextLevelInfoPanel = Panel("NextLevel", box, {300, 40});
    window->maxLevelInfoPanel = Panel("MaxLevel", box, {100, 40});
    window->nextLevelArrowGO = UIFactory::CreateRect("NextLevelArrow", box, {60, 60});
    Place(window->nextLevelArrowGO, {100, 40});
    window->maxLevelGO = Object(Label("MaxLevelMark", box, "#max_level", {0, -150}));

    // The stock, the time and the bar are children of this one block, so they can be shown or
    // hidden together through mineBlock.
    auto mine = UIFactory::CreateRect("MineBlock", box, {600, 120});
    Place(mine, {0, -170});
    window->mineBlock = mine;
    window->mineStockText = Label("Stock", mine, "", {-150, 0});
    window->mineTimeText = Label("TimeToNextUnit", mine, "", {150, 0});
    window->mineProgressBar =
        UIFactory::CreateImage("ProgressBar", mine, "GUI/ProgressBar", {500, 20});
    window->mineProgressBar->SetRaycastTarget(false);
    Place(Ref<GameObject>(window->mineProgressBar->GetGameObject()), {0, -45});

    auto upgrade =
        UIFactory::CreateButton("UpgradeButton", box, "GUI/ButtonOrange", "#upgrade", {360, 100});
    Ref<GameObject> upgradeObject(upgrade->GetGameObject());
    Place(upgradeObject, {200, -320});
    window->upgradeButtonGO = upgradeObject;
    window->upgradePriceText = Label("Price", upgradeObject, "", {0, -70});
    // Both handlers below copy this Ref and test it on each press, so a press does nothing once
    // the window is gone.
    Ref<VillageBuildingInfoWindow> self = window;
    upgrade->onClick.AddListener([self] {
        if (VillageBuildingInfoWindow* w = self.Get())
            w->OnUpgradeButtonPress();
    });
    auto close = UIFactory::CreateButton("CloseButton", box, "GUI/ButtonClose", "X", {90, 90});
    Place(Ref<GameObject>(close->GetGameObject()), {560, 360});
    close->onClick.AddListener([self] {
        if (VillageBuildingInfoWindow* w = self.Get())
            w->Hide();
    });
    return window;
}

// Makes a root that carries VillageBuilding, with the looks, wheels and particles as direct
// children. VillageUI::TapAt steps from the collider it hit to that object's parent to find
// VillageBuilding, so a model nested any deeper would stop answering taps.
Ref<VillageBuilding> BuildBuilding(
    const Ref<GameObject>& scene, int type,
    const std::shared_ptr<const Platform::Anim::AnimatorController>& controller) {
    auto root = GameObject::Create("Building" + std::to_string(type), scene);
    // Centres the row on x = 0: indices 0 to 3 give -6, -2, 2 and 6.
    const float x = (static_cast<float>(type) - 1.5f) * K_BUILDING_SPACING;
    root->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    auto building = root->AddComponent<VillageBuilding>();
    building->buildingType = static_cast<EVillageBuildingType>(type);
    for (int look = 0; look < K_LOOKS; ++look) {
        auto model = GameObject::Create("Look" + std::to_string(look), root);
        auto collider = model->AddComponent<Platform::BoxCollider>();
        // A box 3 wide every 4 units leaves 1 unit free between neighbours, so the tap areas of
        // two buildings do not overlap.
        collider->SetSize({3.0f, 3.0f, 3.0f});
        // The model and its animator are added in the same pass, so one look number indexes both
        // lists.
        building->buildingsMesh.push_back(model);
        building->buildingsAnimController.push_back(
            model->AddComponent<Platform::Anim::Animator>(controller));
        // Only look 0 starts active. The colliders of the other looks are off along with their
        // models, so a tap meets the visible one.
        model->SetActive(look == 0);
    }
    auto wheels = GameObject::Create("Wheels", root);
    building->buildingWheelsAnimController.push_back(
        wheels->AddComponent<Platform::Anim::Animator>(controller));
    auto particles = GameObject::Create("Details", root);
    building->detailParticles = particles->AddComponent<Platform::ParticleSystem>();
    return building;
}

}  // namespace

// The scene and its camera are returned because VillageUI::Show switches them through the main
// menu's m_villageScene and m_villageCamera, which Build does not set.
VillageScreen::Objects VillageScreen::Build(const Ref<ScreenTypeInfo>& previous) {
    // Done first, so the template exists before any building could need it for an upgrade.
    VillageBuildingUpgradeHelper::RegisterTemplate();
    Objects out;

    // The 3-D village, shown with the screen.
    auto scene = GameObject::Create("VillageScene");
    scene->SetActive(false);
    out.scene = scene;
    auto cameraObject = GameObject::Create("VillageCamera", scene);
    cameraObject->GetTransform().SetLocalPosition({0.0f, 0.0f, -K_CAMERA_DISTANCE});
    out.camera = cameraObject->AddComponent<Platform::Camera>();
    auto guiObject = GameObject::Create("VillageGuiCamera", scene);
    auto gui = guiObject->AddComponent<Platform::Camera>();
    // One interface unit per screen pixel: the village's interface is a
    // screen canvas.
    gui->SetOrthographic(true);
    // Half of a height of 1080. With the camera centred at (960, 540), a 1920 by 1080 screen has
    // its pixel (0, 0) at world (0, 0), and x and y match from there on.
    gui->SetOrthographicSize(540.0f);
    guiObject->GetTransform().SetPosition({960.0f, 540.0f, -100.0f});

    // Loaded once and shared by the animators of the looks and wheels of all the buildings; the
    // pointer is to const, so none of them changes it for the others.
    const auto controller = Platform::Anim::AnimatorController::Load("Animators/Village/Building");
    std::vector<Ref<VillageBuilding>> buildings;
    for (int type = 0; type < K_BUILDINGS; ++type)
        buildings.push_back(BuildBuilding(scene, type, controller));

    // The screen.
    auto canvas = UIFactory::CreateCanvas("VillageCanvas", K_VILLAGE_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Must come before VillageUI is added: its OnEnable sends screenInfo out in a signal, and that
    // field is set only further down.
    root->SetActive(false);
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    info->previousScreen = previous;
    auto village = root->AddComponent<VillageUI>();
    village->screenInfo = info;
    village->villageCamera = out.camera;
    village->guiCamera = gui;
    village->buildings = buildings;
    Label("Title", root, "#VILLAGE", {0, 480}, 48);
    out.screen = village;

    // The mine's collect icon and its flying copy.
    auto mine = buildings[0]->GetGameObject().AddComponent<VillageBuildingTharnite>();
    // Building 0 is the mine. The anchor is a point in the 3-D scene, 3 units above the building's
    // origin, while the icon lives on the canvas; VillageUI::SetUIFromWorldToScreenPos maps the
    // one onto the other.
    auto anchor = GameObject::Create("IconAnchor", Ref<GameObject>(buildings[0]->GetGameObject()));
    anchor->GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    mine->anchor = anchor;
    mine->pile = GameObject::Create("Pile", Ref<GameObject>(buildings[0]->GetGameObject()));
    auto icon = UIFactory::CreateRect("MineIcon", root, {140, 140});
    mine->icon = icon;
    mine->fillImage = UIFactory::CreateImage("Fill", icon, "GUI/TharniteFill", {120, 120});
    // Left out of raycasts because the button is what takes the press; TapAt also drops a tap that
    // hits any interface element.
    mine->fillImage->SetRaycastTarget(false);
    mine->capacityText = Label("Capacity", icon, "", {0, -90}, 28);
    mine->collectButton =
        UIFactory::CreateButton("CollectButton", icon, "GUI/TharniteIcon", "", {100, 100});
    Ref<VillageBuildingTharnite> mineRef = mine;
    mine->collectButton->onClick.AddListener([mineRef] {
        if (VillageBuildingTharnite* m = mineRef.Get())
            m->CollectVillageTharnite();
    });
    auto copy = UIFactory::CreateImage("MineIconCopy", root, "GUI/TharniteIcon", {100, 100});
    // As a raycast target the copy would swallow taps on the buildings it passes over.
    copy->SetRaycastTarget(false);
    mine->iconCopy = Ref<GameObject>(copy->GetGameObject());
    mine->iconCopy->SetActive(false);
    out.mine = mine;

    out.window = BuildWindow();
    village->buildingInfoWindow = out.window;
    return out;
}

}  // namespace Korvane
