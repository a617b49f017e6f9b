#pragma once
// The features of other subsystems that several subcommand handlers call
// (the waiting overlay, signing out), reached from one place so each handler
// stays a few lines of reading and writing. Internal to connection/handlers/.

namespace Korvane::HandlerServices {

// Shows or hides the waiting overlay of the current scene.
void ShowWaitingOverlay(bool show);

// After the server deleted the account: the stored credentials are dropped so
// the next start cannot sign in with them.
void SignOutAfterAccountDeletion();

}  // namespace Korvane::HandlerServices
