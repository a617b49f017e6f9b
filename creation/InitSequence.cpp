/*
 * Takes the player's and the enemy's texture controllers through their stages in a fixed order:
 * create the textures, assign the targets, paint, dress the model, then bake and swap. Both full
 * sequences share one pattern: a bar step marks the stage, then Both runs it on the controllers
 * that exist and waits for all of them, so no stage begins before the one ahead of it has ended.
 * Guarded turns a failing stage into a log line, which keeps the closing hand-off reachable. The
 * single-character renders run a shorter chain without the bar and check between awaits that their
 * objects still exist.
 */
#include "creation/InitSequence.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "appearance/CharacterComposer.h"
#include "appearance/TextureGenerationController.h"
#include "combat/CharacterParser.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/IMainMenuPresence.h"
#include "foundation/scenes/LoadingUI.h"
#include "items/InventoryEquipper.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace Korvane {

namespace {

constexpr const char* K_TAG = "InitSequence";

// Keeps three decimals so that float noise stays out of the trace: 0.1 + 0.9 * 0.01 is written as
// 0.109.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

std::string CharacterName(const TextureGenerationController& controller) {
    return controller.GetGameObject().GetName();
}

}  // namespace

void InitSequence::Awake() {
    s_instance = this;
    ICombatInitSequence::SetInstance(this);
}

// Each registration is cleared only while it still points here. A newer sequence whose Awake ran
// before this call has already replaced both, and the older one going away must not unregister it.
void InitSequence::OnDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
    if (ICombatInitSequence::GetInstance() == this)
        ICombatInitSequence::SetInstance(nullptr);
}

void InitSequence::Start() {
    if (m_startMenuSequence)
        MenuInitCharactersRenderSequence();
}

TextureGenerationController* InitSequence::ControllerFor(FightCharacter* fighter, bool player) {
    // This is a reference to the member, so the assignment at the end wires the new controller for
    // good: a later call returns it whatever fighter is passed. With none wired and no fighter or
    // composer, nothing is created and the result is null.
    Platform::Ref<TextureGenerationController>& wired = player ? m_playerTexGen : m_enemyTexGen;
    if (wired)
        return wired.Get();
    CharacterComposer* composer = fighter ? fighter->GetComposer() : nullptr;
    if (!composer)
        return nullptr;
    auto object =
        Platform::GameObject::Create(player ? "PlayerTextureGeneration" : "EnemyTextureGeneration");
    auto controller = object->AddComponent<TextureGenerationController>();
    controller->m_charComposer = Platform::Ref<CharacterComposer>(*composer);
    wired = controller;
    return controller.Get();
}

// Player first, then enemy, with unset references left out, so callers never meet a null and an
// absent character simply drops out of every step.
std::vector<TextureGenerationController*> InitSequence::Controllers() const {
    std::vector<TextureGenerationController*> controllers;
    for (const auto* ref : {&m_playerTexGen, &m_enemyTexGen})
        if (TextureGenerationController* c = ref->Get())
            controllers.push_back(c);
    return controllers;
}

// The share applies to the 0.9 of the width that lies beyond the initial 0.1. In a fight the first
// share, 0.01, moves the mark from 0.1 to 0.109 over 0.1 s, and the next, 0.30, takes it on to
// 0.379 over 3 s. The mark advances even without a loading UI, so the traced targets stay the
// same.
void InitSequence::BarStep(Bar& bar, float share) {
    ++bar.step;
    const float from = bar.initPercentage;
    const float to = from + K_PERCENTAGE_TO_SHARE * share;
    if (LoadingUI* loading = LoadingUI::GetInstance())
        loading->IncreaseLoadingBarSize(from, to, bar.maxTime * share, bar.cancellation.Token());
    bar.initPercentage = to;
    if (Platform::Trace::Active())
        Platform::Trace::Emit(
            "init_sequence",
            {{"sequence", bar.sequence}, {"step", bar.step}, {"bar", Rounded(to)}});
}

// The strings are taken by value because the coroutine can outlive the caller's temporaries. Since
// exceptions end here, one character's failure does not reach the WhenAll in Both.
Platform::Task<void> InitSequence::Guarded(Platform::Task<void> task, std::string step,
                                           std::string character) {
    try {
        co_await task;
    } catch (const Platform::TaskCanceledError&) {
        Platform::Log::Warning(K_TAG, "step \"" + step + "\" for " + character +
                                          " was cancelled; the sequence goes on");
    } catch (const std::exception& error) {
        Platform::Log::Error(K_TAG, "step \"" + step + "\" failed for " + character + ": " +
                                        error.what() + "; the sequence goes on");
    } catch (...) {
        Platform::Log::Error(
            K_TAG, "step \"" + step + "\" failed for " + character + "; the sequence goes on");
    }
}

template <class Step>
Platform::Task<void> InitSequence::Both(const char* step, Step run) {
    std::vector<Platform::Task<void>> tasks;
    for (TextureGenerationController* controller : Controllers())
        tasks.push_back(Guarded(run(*controller), step, CharacterName(*controller)));
    co_await Platform::Tasks::WhenAll(std::move(tasks));
}

Platform::Task<void> InitSequence::CombatInitSequence() {
    CombatController* combat = CombatController::GetInstance();
    ControllerFor(combat ? combat->m_player.Get() : nullptr, true);
    ControllerFor(combat ? combat->m_enemy.Get() : nullptr, false);

    Bar bar;
    bar.sequence = "combat";
    bar.maxTime = K_COMBAT_MAX_TIME;
    for (TextureGenerationController* controller : Controllers()) controller->InstantiateTextures();

    BarStep(bar, 0.01f);
    co_await Both("assign targets",
                  [](TextureGenerationController& c) { return c.AssignRenderTextures(); });
    BarStep(bar, 0.30f);
    co_await Both("paint",
                  [](TextureGenerationController& c) { return c.RenderCustomizedTextures(); });
    BarStep(bar, 0.36f);
    co_await Both("dress",
                  [](TextureGenerationController& c) { return c.UpdateCharacterParts(true); });
    BarStep(bar, 0.24f);
    // Looked up afresh, because the controller found at the start may have gone during the awaits.
    // The set-up is guarded like the other steps, so its failure still leads on to the bake and
    // the hand-off.
    if (CombatController* controller = CombatController::GetInstance())
        co_await Guarded(controller->Init(), "fight set-up", "the fight");
    BarStep(bar, 0.08f);
    co_await Both("bake and swap",
                  [](TextureGenerationController& c) { return c.DisableCameras(); });

    bar.cancellation.Cancel();
    if (Platform::Trace::Active())
        Platform::Trace::Emit("init_sequence", {{"sequence", bar.sequence}, {"state", "hand_off"}});
    // The hand-off last: destroying this object ends this very task.
    FightCharacter::OnHideLoadingScreen.Invoke();
    ++m_handOffs;
    DestroyCustomizedTextures();
}

Platform::Task<void> InitSequence::LoadMenuPlayer() {
    // This object may be destroyed while the load is awaited. The reference tells so afterwards,
    // before any member is touched, and the menu is looked up again for the same reason.
    const Platform::Ref<InitSequence> self(*this);
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (menu)
        menu->LoadCharacter();
    // The template comes asynchronously: the targets need its composer.
    MainMenuFighter* owner = menu ? menu->m_menuFighter.Get() : nullptr;
    if (owner)
        co_await owner->Load();
    if (!self)
        co_return;
    menu = MainMenuUI::GetInstance();
    FightCharacter* fighter = menu ? menu->GetMenuFighter() : nullptr;
    if (!m_playerTexGen && !fighter)
        Platform::Log::Warning(K_TAG, "the menu has no player fighter to render");
    if (TextureGenerationController* controller = ControllerFor(fighter, true))
        controller->InstantiateTextures();
}

Platform::Task<void> InitSequence::MenuInitCharactersRenderSequence() {
    Bar bar;
    bar.sequence = "menu";
    bar.maxTime = K_MENU_MAX_TIME;
    for (TextureGenerationController* controller : Controllers()) controller->InstantiateTextures();

    // The four shares add up to 1, so the bar targets are 0.136, 0.685, 0.928 and 1.0.
    BarStep(bar, 0.04f);
    co_await LoadMenuPlayer();
    co_await Both("assign targets",
                  [](TextureGenerationController& c) { return c.AssignRenderTextures(); });
    BarStep(bar, 0.61f);
    co_await Both("paint",
                  [](TextureGenerationController& c) { return c.RenderCustomizedTextures(); });
    BarStep(bar, 0.27f);
    co_await Both("dress",
                  [](TextureGenerationController& c) { return c.UpdateCharacterParts(true); });
    BarStep(bar, 0.08f);
    co_await Both("bake and swap",
                  [](TextureGenerationController& c) { return c.DisableCameras(); });

    bar.cancellation.Cancel();
    if (Platform::Trace::Active())
        Platform::Trace::Emit("init_sequence", {{"sequence", bar.sequence}, {"state", "hand_off"}});
    HideLoadingScreen();
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->CheckIfStartTutorial();
}

Platform::Task<void> InitSequence::RenderPlayerCharacter() {
    Platform::Ref<InitSequence> self(*this);
    // A count rather than a flag, since renders may overlap: with two under way it is 2, and
    // IsRenderingPlayer stays true until both have finished.
    ++m_playerRenders;
    if (TextureGenerationController* controller = m_playerTexGen.Get()) {
        Platform::Ref<TextureGenerationController> keep(*controller);
        co_await controller->AssignRenderTextures();
        if (keep)
            co_await controller->UpdateCharacterParts(false);
        if (keep)
            co_await controller->DisableCameras();
    }
    // The count is a member, so it must not be touched once this object is gone.
    if (!self)
        co_return;
    --m_playerRenders;
    // The equipment change that asked for this render is finished: the
    // preview fighter shows again (also when the model went, so it is not
    // left hidden).
    if (auto equipper = Platform::FindObjectOfType<InventoryEquipper>(true))
        equipper->ShowCharacterAndEquipItemAnimation();
}

// Unlike the player's re-render, this one calls Render between assigning the targets and dressing.
// The finish is reported to CharacterParser even when no enemy controller is wired.
Platform::Task<void> InitSequence::RenderEnemyCharacter() {
    TextureGenerationController* controller = m_enemyTexGen.Get();
    if (controller) {
        Platform::Ref<TextureGenerationController> keep(*controller);
        co_await controller->AssignRenderTextures();
        if (keep)
            co_await controller->Render();
        if (keep)
            co_await controller->UpdateCharacterParts(false);
        if (keep)
            co_await controller->DisableCameras();
    }
    CharacterParser::EnemyCharacterFinishRender();
}

void InitSequence::DestroyCustomizedTextures() {
    for (TextureGenerationController* controller : Controllers())
        Platform::Destroy(controller->GetGameObject());
    Platform::Destroy(GetGameObject());
}

void InitSequence::HideLoadingScreen() {
    FightCharacter::OnHideLoadingScreen.Invoke();
    ++m_handOffs;
}

}  // namespace Korvane
