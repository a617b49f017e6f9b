// Senders of the session itself: what the client tells the server about its
// own state.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::C_UpdateUserFocusStatus(bool focus) {
    Json& data = BeginCommand();
    data["focus"] = focus;
    SendCommandToServer("c_update_user_focus_status", data, true);
}

}  // namespace Korvane
