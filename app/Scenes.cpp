#include "app/Scenes.h"

#include "app/LaunchOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace Korvane {
namespace {

// Stands in for the first scene's screens until the start-up flow exists.
class StartupPlaceholder : public Platform::Component {
protected:
    void Start() override { Platform::Log::Info("Startup", "first scene running"); }
};

}  // namespace

void RegisterScenes(const LaunchOptions& /*options*/) {
    Platform::SceneManager::Register(K_FIRST_SCENE, [](Platform::Scene) {
        Platform::GameObject::Create("Startup")->AddComponent<StartupPlaceholder>();
    });
}

}  // namespace Korvane
