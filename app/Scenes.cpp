#include "app/Scenes.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/LaunchOptions.h"
#include "combat/CombatScene.h"
#include "combat/EffectsComponentTypes.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterInput.h"
#include "combat/data/FightCharacterSignals.h"
#include "connection/ConnectionUI.h"
#include "connection/startup/StartupScene.h"
#include "creation/CreationScene.h"
#include "creation/CreationTextures.h"
#include "creation/InitSequence.h"
#include "creation/SmoothBorderSpriteMask.h"
#include "fight/ArenaScene.h"
#include "fight/NewTutorialCombatHelper.h"
#include "fight/tutorial/TutorialCombatScene.h"
#include "fight/ui/CombatHud.h"
#include "foundation/input/TouchInput.h"
#include "foundation/localization/Localization.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/Constants.h"
#include "items/ItemsMenuScene.h"
#include "items/forge/ForgeScene.h"
#include "menu/MainMenuScene.h"
#include "menu/shop/IAPManager.h"
#include "menu/shop/XsollaManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/ShaderLibrary.h"

namespace Korvane {
namespace {

// A scene whose characters no render sequence prepares (an arena loaded
// without a fight): a frame after it starts its characters count as
// prepared, which lets the loading screen go. With the fight's logic among
// the scenes being loaded, the fight's render sequence hands off instead.
class CharactersReadyStandIn : public Platform::Component {
protected:
    void Start() override {
        Platform::Log::Info("Scenes", "scene \"" + GetGameObject().GetScene().GetName() +
                                          "\" running (least scene)");
        if (LoadingManager* loading = LoadingManager::GetInstance()) {
            const auto& scenes = loading->GetScenesToLoad();
            if (std::find(scenes.begin(), scenes.end(), Constants::K_COMBAT_SCENE_NAME) !=
                scenes.end())
                return;
        }
        StartRoutine(AnnounceReady());
    }
    void OnDisable() override { StopAllRoutines(); }

private:
    Platform::Routine AnnounceReady() {
        co_await Platform::NextFrame{};
        FightCharacterSignals::OnHideLoadingScreen.Invoke();
    }
};

void BuildConnectionScene() {
    ConnectionUI::Create();
    // The first tutorial fight starts from the scene open when the first
    // character data arrives.
    Platform::GameObject::Create("NewTutorialCombatHelper")
        ->AddComponent<NewTutorialCombatHelper>();
}

// An arena: its stage from the authored asset; its characters count as
// prepared a frame after it starts.
void RegisterArenaScene(std::string_view name) {
    Platform::SceneManager::Register(std::string(name), [name](Platform::Scene) {
        auto root = Platform::GameObject::Create("SceneRoot");
        // In the creation arena of a look not yet made, the creation scene
        // it adds hands the loading screen over.
        if (name != Constants::K_TUTORIAL_ARENA_SCENE_NAME || GameState::GetIsCharacterCustomized())
            root->AddComponent<CharactersReadyStandIn>();
        ArenaScene::Build(name);
    });
}

void BuildStartupScene() {
    // Before any text is built: the language, saved or the device's. Started
    // here rather than from a component's Awake, which runs only once the
    // whole scene is built, after its screens looked their texts up.
    Localization::Localization::Start(Localization::Localization::SystemLanguage());
    StartupScene::Build();
    // Persistent: a purchase outlives every scene between the store and the
    // server's confirmation.
    if (!IAPManager::GetInstance())
        Platform::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    XsollaManager::Create();
}

}  // namespace

void RegisterScenes(const LaunchOptions& /*options*/) {
    RegisterEffectsComponentTypes();
    // The shaders the scenes' materials are made from by name.
    Platform::Shader::Add(SmoothBorderSpriteMask::K_SHADER);
    Localization::Localization::SetSystemLanguageSource(
        [] { return Platform::Application::SystemLanguage(); });
    Platform::SceneManager::Register(K_FIRST_SCENE, [](Platform::Scene) { BuildStartupScene(); });
    Platform::SceneManager::Register(std::string(Constants::K_CONNECTION_SCENE_NAME),
                                     [](Platform::Scene) { BuildConnectionScene(); });

    Platform::SceneManager::Register(std::string(Constants::K_MAIN_MENU_SCENE_NAME),
                                     [](Platform::Scene) {
                                         MainMenuScene::Build();
                                         ItemsMenuScene::Build();
                                         ForgeScene::Build();
                                     });
    RegisterArenaScene(Constants::K_TUTORIAL_ARENA_SCENE_NAME);
    for (std::string_view arena : Constants::K_ARENA_SCENE_NAMES) RegisterArenaScene(arena);
    ArenaScene::InstallFightCameras();
    // The fighters' will: the player's touch controls, and on each fighter
    // its user input and its AI for the fight controller to switch.
    static const int inputsHook =
        CombatScene::AddBuilderHook([](const CombatScene::Objects& scene) {
            TouchInput::CreateFightControls(scene.root);
            for (FightCharacter* fighter : {scene.player, scene.enemy})
                if (fighter)
                    FightCharacterInput::AddFighterInputs(*fighter);
        });
    (void)inputsHook;
    // The fight's screens: HUD, start banner, results.
    static const int hudHook = CombatScene::AddBuilderHook(
        [](const CombatScene::Objects& scene) { CombatHud::Build(scene); });
    (void)hudHook;
    // The first fight's lesson; every fight carries it, the fight controller
    // starts it only in the first tutorial fight.
    static const int lessonHook = CombatScene::AddBuilderHook(
        [](const CombatScene::Objects& scene) { TutorialCombatScene::Build(scene); });
    (void)lessonHook;
    // The fighters' looks behind the loading screen: the sequence the fight
    // controller starts, which also hands the loading screen off.
    static const int renderSequenceHook =
        CombatScene::AddBuilderHook([](const CombatScene::Objects&) {
            Platform::GameObject::Create("InitSequence")->AddComponent<InitSequence>();
        });
    (void)renderSequenceHook;
    Platform::SceneManager::Register(std::string(Constants::K_COMBAT_SCENE_NAME),
                                     [](Platform::Scene) { CombatScene::Build(); });
    // The creation model paints through its own texture controller.
    CreationScene::SetTexturesFactory(
        [](FightCharacter* model) -> std::shared_ptr<ICustomizationTextures> {
            return CreationTextures::For(model);
        });
    Platform::SceneManager::Register(std::string(Constants::K_TUTORIAL_SCENE_NAME),
                                     [](Platform::Scene) { CreationScene::Build(); });
}

}  // namespace Korvane
