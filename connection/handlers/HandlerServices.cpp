#include "connection/handlers/HandlerServices.h"

#include "foundation/settings/GameState.h"
#include "foundation/ui/WaitingUI.h"
#include "platform/core/Log.h"

namespace Korvane::HandlerServices {

void ShowWaitingOverlay(bool show) {
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(show);
}

void SignOutAfterAccountDeletion() {
    GameState::DeleteUserId();
    GameState::DeleteUserPassword();
    if (!GameState::SaveState())
        Platform::Log::Warning("CoreManager", "the settings were not saved");
    Platform::Log::Info("CoreManager", "account deleted by the server; stored credentials dropped");
}

}  // namespace Korvane::HandlerServices
