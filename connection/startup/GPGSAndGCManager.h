#pragma once
// Signs the player in to the platform's game service when created, and keeps
// the signed-in player's id as the Google Play id, by which the server can
// find the account again after a reinstall. A failure is only logged: the
// game goes on without it. (The sign-in of the "connection" scene repeats
// this on every socket connection.)

#include "platform/core/Component.h"
#include "platform/services/GameSignInService.h"

namespace Korvane {

class GPGSAndGCManager : public Platform::Component {
public:
    void InitializeGooglePlayServices();
    void OnSignInResult(const Platform::SignInResult& status);

protected:
    void Awake() override;
};

}  // namespace Korvane
