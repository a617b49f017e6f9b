/*
 * Starts the game-service sign-in when the component awakes and stores the player id once it
 * succeeds. The result arrives later through a task, and C_Login then reads the id from GameState.
 */
#include "connection/startup/GPGSAndGCManager.h"

#include <string>

#include "foundation/settings/GameState.h"
#include "platform/core/Log.h"

namespace Korvane {

void GPGSAndGCManager::Awake() {
    InitializeGooglePlayServices();
}

void GPGSAndGCManager::InitializeGooglePlayServices() {
    auto& service = Platform::GameSignIn::Instance();
    service.Activate();
    // The callback holds a Ref, not this, because the component may be gone when the task ends;
    // Get() is then null.
    const Platform::Ref<GPGSAndGCManager> self(*this);
    service.Authenticate().ContinueWith([self](const Platform::Task<Platform::SignInResult>& task) {
        GPGSAndGCManager* manager = self.Get();
        if (!manager || !task.IsCompleted())
            return;
        manager->OnSignInResult(task.Result());
    });
}

void GPGSAndGCManager::OnSignInResult(const Platform::SignInResult& status) {
    // A failure is only logged, leaving any id stored earlier unchanged.
    if (status.Ok()) {
        GameState::SetGooglePlayId(status.playerId);
        GameState::SaveState();
        Platform::Log::Info("GPGSAndGCManager", "signed in to the game service");
        return;
    }
    Platform::Log::Info("GPGSAndGCManager", std::string("Failed to authenticate with ") +
                                                Platform::SignInStatusName(status.status));
}

}  // namespace Korvane
