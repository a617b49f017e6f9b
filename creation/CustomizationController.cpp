/*
 * Brings the creation scene up behind the loading screen and afterwards lets the player turn the
 * model by dragging. Awake registers the instance and the data records, and Start finds the
 * stage's sequencer and launches Initialize, a coroutine in which each step waits for the one
 * before. A finished and a failed start-up both end in HideCustomizationLoadingScreen. The loading
 * bar's movement hangs on one cancellation source, which StartLoadingStep replaces at each step.
 */
#include "creation/CustomizationController.h"

#include <string>

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "combat/FightCharacterInputUser.h"
#include "combat/ICharacterInfoUI.h"
#include "creation/CustomizationInit.h"
#include "creation/CustomizationUI.h"
#include "creation/Draggable.h"
#include "creation/ICustomizationTextures.h"
#include "fight/Arena.h"
#include "fight/CameraSequencer.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/input/TouchInput.h"
#include "foundation/scenes/LoadingUI.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CustomizationController";

// A press that a colour picker or a widget (a button, a grid, a slider) takes.
bool StartsOnAControl(glm::vec2 point) {
    // The pickers do their own hit test, so they are asked directly; other widgets are found
    // through the event system's topmost hit.
    for (const auto& picker : Platform::FindObjectsOfType<Draggable>())
        if (picker && picker->Hits(point))
            return true;
    Platform::Ref<Platform::GameObject> hit = Platform::EventSystem::RaycastTop(point);
    Platform::GameObject* top = hit.Get();
    namespace Events = Platform::ExecuteEvents;
    // One of the five handler kinds is enough. A hit that answers to none of them, such as a plain
    // picture, leaves the press free for turning the model.
    return Events::GetEventHandler<Platform::IPointerDownHandler>(top) ||
           Events::GetEventHandler<Platform::IPointerClickHandler>(top) ||
           Events::GetEventHandler<Platform::IInitializePotentialDragHandler>(top) ||
           Events::GetEventHandler<Platform::IBeginDragHandler>(top) ||
           Events::GetEventHandler<Platform::IDragHandler>(top);
}

}  // namespace

void CustomizationController::Awake() {
    s_instance = this;
    ICreationScenePresence::SetInstance(this);
    if (FightCharacter* player = m_player.Get())
        m_playerInput = player->GetComponent<FightCharacterInputUser>().Get();
    if (TouchInput* touch = m_touchInput.Get())
        touch->GetGameObject().SetActive(false);
    AssignCustomizableDataReferences();
    if (SceneReferences* references = SceneReferences::Instance())
        if (CurrenciesUI* currencies = references->currenciesUI.Get())
            currencies->Hide();
    if (ICharacterInfoUI* info = ICharacterInfoUI::GetInstance())
        info->ShowCanvas(false);
}

void CustomizationController::OnDestroy() {
    // Cleared only while it still points here, so that a controller registered later keeps its
    // entry.
    if (s_instance == this)
        s_instance = nullptr;
    if (ICreationScenePresence::GetInstance() == this)
        ICreationScenePresence::SetInstance(nullptr);
    if (m_barCancellation)
        m_barCancellation->Cancel();
}

// Fills only the pointers that are still null, so records assigned before Awake are kept. The
// pointers lead into the database's own members, so edits through them change the database.
void CustomizationController::AssignCustomizableDataReferences() {
    CustomizationDatabase& database = CustomizationDatabase::Create();
    if (!m_playerCustomizableData)
        m_playerCustomizableData = &database.PlayerData;
    if (!m_enemyCustomizableData)
        m_enemyCustomizableData = &database.EnemyData;
    if (!m_commonCustomizableData)
        m_commonCustomizableData = &database.CommonData;
}

void CustomizationController::Start() {
    if (Platform::GameObject* stage = Platform::GameObject::FindWithTag("Arena").Get()) {
        if (Arena* arena = stage->GetComponent<Arena>().Get()) {
            m_arena = Platform::Ref<Arena>(*arena);
            // A stage whose sequencer is of another kind counts as having none.
            if (auto* sequencer = dynamic_cast<CameraSequencer*>(arena->GetSequencer()))
                m_introCamera = Platform::Ref<CameraSequencer>(*sequencer);
        }
    }
    if (!m_introCamera)
        Platform::Log::Error(K_TAG, "no stage with a tutorial sequencer; no cinematic can start");
    // Runs even without a sequencer; only the cinematic at its end is left out. The result is not
    // looked at here, since Initialize reports its failures through StartUpFailed.
    Initialize();
}

// Moves the bar by a part of the whole load, with distance and time in the same proportion.
// Initialize uses 0.02, 0.71 and 0.26, together 0.99, so the bar ends at 99 percent of
// K_LOADING_SHARE above its starting point.
void CustomizationController::StartLoadingStep(float part) {
    // Stops the previous step's movement first, or two of them could drive the bar at once.
    if (m_barCancellation)
        m_barCancellation->Cancel();
    m_barCancellation = std::make_unique<Platform::CancellationTokenSource>();
    const float from = m_loadingFraction;
    const float to = from + K_LOADING_SHARE * part;
    const float seconds = K_LOADING_TOTAL_SECONDS * part;
    ++m_loadingStep;
    Platform::Trace::Emit(
        "creation_loading_step",
        {{"step", m_loadingStep}, {"from", from}, {"to", to}, {"seconds", seconds}});
    if (LoadingUI* loading = LoadingUI::GetInstance())
        loading->IncreaseLoadingBarSize(from, to, seconds, m_barCancellation->Token());
    // Set to the target at once, so the next step starts from there even if this movement is cut
    // short.
    m_loadingFraction = to;
}

Platform::Task<bool> CustomizationController::Initialize() {
    // The local shared_ptr keeps the texture object alive across the awaits, even if the member is
    // reset meanwhile.
    std::shared_ptr<ICustomizationTextures> textures = m_textureGenerationControllerPlayer;
    if (!textures) {
        StartUpFailed("the creation model has no texture controller");
        co_return false;
    }
    StartLoadingStep(0.02f);
    textures->InstantiateTextures();
    // Each await stands in a statement of its own (never inside a condition).
    bool ok = co_await textures->AssignRenderTextures();
    if (!ok) {
        StartUpFailed("the model's targets could not be assigned; start-up ends");
        co_return false;
    }
    StartLoadingStep(0.71f);
    ok = co_await textures->RenderCustomizedTextures();
    if (!ok) {
        StartUpFailed("the model's textures could not be painted; start-up ends");
        co_return false;
    }
    StartLoadingStep(0.26f);
    // Fetched only after the awaits, because the model may have been destroyed while they ran.
    FightCharacter* player = m_player.Get();
    if (!player) {
        StartUpFailed("no creation model; start-up ends");
        co_return false;
    }
    SetItems(*player, K_BASE_ITEMS);
    CustomizationInit* entry = CustomizationInit::GetInstance();
    CustomizationUI* screen = entry ? entry->m_customizationUI.Get() : nullptr;
    if (!screen) {
        StartUpFailed("no creation screen; start-up ends");
        co_return false;
    }
    ok = co_await screen->Setup();
    if (!ok) {
        StartUpFailed("the creation screen's set-up failed; start-up ends");
        co_return false;
    }
    if (m_barCancellation)
        m_barCancellation->Cancel();
    HideCustomizationLoadingScreen();
    // Looked up again instead of reusing entry, as the instance may have gone while Setup was
    // awaited.
    if (CustomizationInit* init = CustomizationInit::GetInstance())
        init->InitializeCustomization();
    if (CameraSequencer* cinematic = m_introCamera.Get())
        cinematic->InitCameraSequencer();
    co_return true;
}

// Reads ids at 0, 1 and 4 to 7; entries 2 and 3 are not used. Each of these slots is emptied
// before it is filled. An id of 0 or less leaves a weapon hand empty, while the helm, chest, hands
// and feet are set whatever their id. A part that cannot be set gives a warning and the rest still
// follow.
void CustomizationController::SetItems(FightCharacter& fighter, const std::array<int, 8>& ids) {
    auto set = [&fighter](int id, const char* key, EObjectSlot slot) {
        if (!fighter.SetItem(fighter.GetSharedInventoryItemFromExcelId(id), key, slot))
            Platform::Log::Warning(K_TAG, std::string("no base part of id ") + std::to_string(id) +
                                              " for \"" + key + "\"");
    };
    set(K_HEAD_ITEM, "head", EObjectSlot::HEAD);
    fighter.RemoveItem("leftHand", EObjectSlot::LEFT_HAND, true, true);
    if (ids[0] > 0)
        set(ids[0], "leftHand", EObjectSlot::LEFT_HAND);
    fighter.RemoveItem("rightHand", EObjectSlot::RIGHT_HAND, true, true);
    if (ids[1] > 0)
        set(ids[1], "rightHand", EObjectSlot::RIGHT_HAND);
    fighter.RemoveItem("helm", EObjectSlot::HELMET, true, true);
    set(ids[4], "helm", EObjectSlot::HELMET);
    fighter.RemoveItem("chest", EObjectSlot::TORSO, true, true);
    set(ids[5], "chest", EObjectSlot::TORSO);
    fighter.RemoveItem("hands", EObjectSlot::HANDS, true, true);
    set(ids[6], "hands", EObjectSlot::HANDS);
    fighter.RemoveItem("feet", EObjectSlot::LEGS, true, true);
    set(ids[7], "feet", EObjectSlot::LEGS);
}

// A start-up that cannot finish still hands off, as the render sequences
// do: the loading screen must not stay over the scene for good.
void CustomizationController::StartUpFailed(const char* why) {
    Platform::Log::Error(K_TAG, why);
    if (m_barCancellation)
        m_barCancellation->Cancel();
    HideCustomizationLoadingScreen();
}

void CustomizationController::HideCustomizationLoadingScreen() {
    Platform::Trace::Emit("creation_hand_off");
    // Skips the call when nobody listens; the trace above is written either way.
    if (FightCharacter::OnHideLoadingScreen.Count() > 0)
        FightCharacter::OnHideLoadingScreen.Invoke();
}

void CustomizationController::Update() {
    if (m_currentTutorialSection == ETutorialSection::CUSTOMIZATION)
        TurnModel();
}

// A press decides whether a drag may turn the model, holding turns it and release ends it. A press
// that starts on a control or in the left half stays without effect until the next press, wherever
// the pointer moves.
void CustomizationController::TurnModel() {
    FightCharacter* player = m_player.Get();
    Platform::Transform* model = player ? &player->GetTransform() : nullptr;
    const float x = Platform::Input::MousePosition().x;
    if (Platform::Input::GetMouseButtonDown(0)) {
        // The middle itself belongs to the left: on a screen 1920 wide, x = 960 does not turn the
        // model and 961 does.
        const bool rightHalf = x > Platform::Canvas::GetScreenSize().x * 0.5f;
        m_rotatingPlayer =
            rightHalf && !StartsOnAControl(Platform::Input::MousePosition()) ? model : nullptr;
        // Both positions start at the press, so the first difference is 0 and the model does not
        // jump by the distance from the last drag.
        m_mouseCurrentPos = x;
        m_mouseLastPos = x;
    }
    if (Platform::Input::GetMouseButton(0)) {
        m_mouseCurrentPos = x;
        // The comparison with the current model keeps a pointer to a replaced or vanished one from
        // being used. Moving 10 pixels in a frame of 0.02 seconds turns the model by 0.2 times
        // K_TURN_SPEED about the Y axis.
        if (m_rotatingPlayer && m_rotatingPlayer == model)
            m_rotatingPlayer->Rotate(
                {0,
                 (m_mouseCurrentPos - m_mouseLastPos) * Platform::Time::DeltaTime() * K_TURN_SPEED,
                 0});
        m_mouseLastPos = m_mouseCurrentPos;
    }
    if (Platform::Input::GetMouseButtonUp(0) && m_rotatingPlayer == model)
        m_rotatingPlayer = nullptr;
}

}  // namespace Korvane
