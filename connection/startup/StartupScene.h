#pragma once
// The first scene of the client: the consent screens (terms and privacy,
// then the age question), optionally the beta notice over them, and the
// services that live for the whole run (analytics, local notifications,
// push messaging, the update-needed screen), the game-service sign-in and
// the tracking-permission request. It ends by loading "connection".
//
//   StartupScene::Register("startup");            // before the first load
//   Platform::SceneManager::LoadScene("startup");

#include <string_view>

namespace Korvane {

struct StartupSceneOptions {
    // A test build shows the beta notice over the consent screens until accepted.
    bool showBetaNotice = false;
};

class StartupScene {
public:
    static constexpr std::string_view K_SCENE_NAME = "startup";

    // Makes the scene's objects in the scene being built.
    static void Build(const StartupSceneOptions& options = {});
    static void Register(std::string_view sceneName = K_SCENE_NAME,
                         StartupSceneOptions options = {});
};

}  // namespace Korvane
