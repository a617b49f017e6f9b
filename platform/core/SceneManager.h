#pragma once
// Scenes by name. A scene is registered with a builder that creates its
// objects (our stand-in for scene files); loading runs the builder inside a
// ConstructionScope, so every object of the scene exists before any Awake.
//
//   SceneManager::Register("menuScene", [](Scene) {
//       auto canvas = GameObject::Create("Canvas");   // goes into the scene being built
//       canvas->AddComponent<MainMenu>();
//   });
//   SceneManager::LoadScene("menuScene");                         // single
//   SceneManager::LoadScene("combatLogic", ELoadSceneMode::ADDITIVE);
//   auto op = SceneManager::LoadSceneAsync("arena01");            // see AsyncOperation.h
//
// Single loads unload every loaded scene first; DontDestroyOnLoad objects
// survive. A load asked for outside a frame and outside any callback happens
// at once; one asked for during a frame happens at the end of that frame.
// Asynchronous loads and unloads are served one after another, at the end of
// frames. Loaded, unloaded and active-scene events fire after the objects
// are built (Awake/OnEnable done) or destroyed; each load and unload is
// traced ("scene_loaded", "scene_unloaded").

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace Platform {

enum class ELoadSceneMode { SINGLE, ADDITIVE };

class SceneManager {
public:
    using Builder = std::function<void(Scene scene)>;

    // Registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // False (logged) for a name never registered.
    static bool LoadScene(std::string_view name, ELoadSceneMode mode = ELoadSceneMode::SINGLE);
    // Never null; an unknown name gives an operation already done and failed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, ELoadSceneMode mode = ELoadSceneMode::SINGLE);
    // Unloads the first loaded scene of that name at the end of a frame. The
    // last loaded scene cannot be unloaded (the operation fails).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static bool IsLoaded(std::string_view name);
    static Scene GetSceneByName(std::string_view name);
    // Loaded scenes in load order (not the DontDestroyOnLoad scene).
    static size_t SceneCount();
    static Scene GetSceneAt(size_t index);

    // New root objects go into the active scene.
    static Scene GetActiveScene();
    static std::string ActiveSceneName();
    static bool SetActiveScene(Scene scene);

    // Frames an asynchronous load takes before it can activate (3 unless set).
    static void SetAsyncLoadFrames(int frames);

    static Event<Scene, ELoadSceneMode>& SceneLoaded();
    static Event<Scene>& SceneUnloaded();
    // Old and new active scene.
    static Event<Scene, Scene>& ActiveSceneChanged();
};

const char* ToString(ELoadSceneMode mode);

}  // namespace Platform
