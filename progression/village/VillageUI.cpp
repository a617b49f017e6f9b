/*
 * Runs the village screen: switches between the menu's view and the village's, turns taps into
 * building windows, and passes reported upgrades to the right building. Show activates the screen
 * object, whose OnEnable subscribes to upgrades; OnDisable unsubscribes and calls Show(false), so
 * the cameras are put back however the screen was closed. Update first reports where the buildings
 * stand, once per opening, and then feeds ended touches or mouse releases to TapAt. Missing
 * cameras, menu or window are tolerated, and the step that needs them is left out.
 */
#include "progression/village/VillageUI.h"

#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "fight/GyroCamera.h"
#include "fight/TutorialManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/EInfoButtonLayout.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "progression/village/VillageBuilding.h"
#include "progression/village/VillageBuildingInfoWindow.h"

namespace Korvane {

namespace {
constexpr std::string_view K_TAG = "VillageUI";
// The village's individual tutorial block.
constexpr int K_VILLAGE_TUTORIAL_BLOCK = 2;

// A static inside the function is built on first use, so it does not depend on the order in which
// files initialise their globals.
Platform::Ref<VillageUI>& Instance() {
    static Platform::Ref<VillageUI> instance;
    return instance;
}
}  // namespace

VillageUI* VillageUI::GetInstance() {
    return Instance().Get();
}

void VillageUI::Awake() {
    Instance() = Platform::Ref(*this);
}

void VillageUI::OnDestroy() {
    // Clears the instance only if it is still this screen. When a newer one has already taken over
    // in Awake, destroying the old one must not wipe it.
    if (Instance().Get() == this)
        Instance() = {};
}

// Hiding disables the object, and OnDisable calls Show(false) again. That is harmless because each
// call sets the same fixed states instead of toggling them. The gyro camera gets the opposite
// state to the village camera, so one view replaces the other.
void VillageUI::Show(bool show) {
    GetGameObject().SetActive(show);
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        if (GyroCamera* camera = menu->m_gyroCamera.Get())
            camera->GetGameObject().SetActive(!show);
        if (Platform::Camera* camera = menu->m_villageCamera.Get())
            camera->GetGameObject().SetActive(show);
        if (Platform::GameObject* scene = menu->m_villageScene.Get())
            scene->SetActive(show);
    }
    if (!show)
        return;
    CharacterData& player = CharacterManager::Player;
    // A one-time introduction. The flag is cleared here before the server is told, so reopening
    // the screen does not repeat it, and the tutorial starts even when there is no connection
    // manager.
    if (player.ShowVillageAnnouncer) {
        player.ShowVillageAnnouncer = false;
        if (ConnectionManager* manager = ConnectionManager::Instance())
            if (CoreManager* core = manager->GetCoreManager())
                core->C_SetAnnouncerDisplay();
        if (TutorialManager* tutorial = TutorialManager::GetInstance())
            tutorial->StartIndividualBlock(K_VILLAGE_TUTORIAL_BLOCK);
    }
    // Each opening reports the building points afresh.
    m_pointsTraced = false;
}

void VillageUI::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
    // The id is kept for OnDisable to remove. Without that removal, each reopening would add
    // another listener and one upgrade would reach BuildingUpgraded several times.
    m_upgradedListener =
        CoreManager::OnVillageBuildingUpgraded.Add([self = Platform::Ref(*this)](int buildingType) {
            if (VillageUI* village = self.Get())
                village->OnBuildingUpgraded(buildingType);
        });
    if (SceneReferences* refs = SceneReferences::Instance())
        if (CurrenciesUI* bar = refs->currenciesUI.Get())
            bar->SetLayout(EInfoButtonLayout::VILLAGE);
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->SetCurrentSection(EMenuSection::VILLAGE);
}

void VillageUI::OnDisable() {
    CoreManager::OnVillageBuildingUpgraded.Remove(m_upgradedListener);
    m_upgradedListener = 0;
    Show(false);
}

glm::vec3 VillageUI::SetUIFromWorldToScreenPos(const Platform::GameObject& worldPosition) const {
    const glm::vec3 world = worldPosition.GetTransform().GetPosition();
    const Platform::Camera* scene = villageCamera.Get();
    const Platform::Camera* gui = guiCamera.Get();
    if (!scene || !gui)
        return world;
    const glm::vec3 screen = scene->WorldToScreenPoint(world);
    // ScreenToWorldPoint takes z as the distance from the camera, so this puts the result at the
    // canvas's depth. For example, a canvas object at (960, 540, 0) and a camera at (960, 540,
    // -100) give 100. The length equals that depth only while the object lies straight ahead of
    // the camera.
    const float depth = glm::length(GetGameObject().GetTransform().GetPosition() -
                                    gui->GetGameObject().GetTransform().GetPosition());
    return gui->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void VillageUI::OnBuildingUpgraded(int buildingType) {
    for (const auto& building : buildings) {
        if (building && static_cast<int>(building->buildingType) == buildingType) {
            building->BuildingUpgraded();
            return;
        }
    }
    Platform::Log::Info(K_TAG, "upgrade of building " + std::to_string(buildingType) +
                                   ", which the village does not show; ignored");
}

bool VillageUI::BuildingScreenPoint(const VillageBuilding& building, glm::vec2& screenPoint) const {
    const Platform::Camera* camera = villageCamera.Get();
    const Platform::BoxCollider* collider = building.BoxCollider();
    if (!camera || !collider)
        return false;
    const glm::vec3 world =
        collider->GetGameObject().GetTransform().GetPosition() + collider->GetCenter();
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // A point at or behind the camera still projects to some x and y, but nothing is seen there.
    // screenPoint keeps its old value whenever the result is false.
    if (screen.z <= 0.0f)
        return false;
    screenPoint = {screen.x, screen.y};
    return true;
}

bool VillageUI::TapAt(glm::vec2 screenPoint) {
    // The interface goes first: a tap on a button or an open panel must not also open the building
    // behind it.
    if (!Platform::EventSystem::RaycastAll(screenPoint).empty())
        return false;
    const Platform::Camera* camera = villageCamera.Get();
    if (!camera)
        return false;
    const Platform::Ray ray = camera->ScreenPointToRay(screenPoint);
    Platform::RaycastHit hit;
    // The ray ends at the far clip plane, so nothing too distant to be drawn can be tapped.
    if (!Platform::Physics::Raycast(ray.origin, ray.direction, camera->GetFarClipPlane(),
                                    Platform::LayerMask::kDefaultRaycastLayers, hit) ||
        !hit.collider)
        return false;
    // Colliders sit on the look models, and VillageBuilding is on their parent. A collider with no
    // parent, or under something else, counts as no building.
    Platform::Transform* parent = hit.collider->GetGameObject().GetTransform().GetParent();
    VillageBuilding* building =
        parent ? parent->GetGameObject().GetComponent<VillageBuilding>().Get() : nullptr;
    if (!building)
        return false;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
    if (VillageBuildingInfoWindow* window = buildingInfoWindow.Get())
        window->ShowBuildingInfoWindow(static_cast<int>(building->buildingType), building->level);
    return true;
}

// All or nothing: the first pass leaves without output if any building has no screen point yet,
// and Update tries again next frame. The second pass therefore never reports part of the village.
// Empty Refs are skipped in both.
void VillageUI::TraceBuildingPoints() {
    for (const auto& building : buildings) {
        glm::vec2 point{0.0f};
        if (building && !BuildingScreenPoint(*building, point))
            return;
    }
    for (const auto& building : buildings) {
        glm::vec2 point{0.0f};
        if (building && BuildingScreenPoint(*building, point))
            Platform::Trace::Emit("village",
                                  {{"building", static_cast<int>(building->buildingType)},
                                   {"x", point.x},
                                   {"y", point.y}});
    }
    m_pointsTraced = true;
}

void VillageUI::Update() {
    // Once the buildings show their looks: where each is, so a tool can tap it.
    if (!m_pointsTraced)
        TraceBuildingPoints();
    // A finger drives the mouse too, so the mouse is read only without fingers.
    const auto& touches = Platform::Input::Touches();
    // Returns even when no touch has ended, so a mouse release caused by a finger is not taken as
    // a second tap. Fingers lifted in the same frame are each tried.
    if (!touches.empty()) {
        for (const Platform::Touch& touch : touches)
            if (touch.phase == Platform::ETouchPhase::ENDED)
                TapAt(touch.position);
        return;
    }
    if (Platform::Input::GetMouseButtonUp(0))
        TapAt(Platform::Input::MousePosition());
}

}  // namespace Korvane
