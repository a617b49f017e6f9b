// Start-up, connection and notices: the two triggers that end the start-up
// bursts, purchase and update notices, the waiting overlay, the background
// limit, server texts and the account's deletion.

#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/handlers/HandlerServices.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Log.h"

namespace Korvane {

// The server ends the catalogue burst that answers "c_get_initial_data" with
// this; the sign-in flow then asks for the character.
void CoreManager::t_InitialDataSent(const Json&) {
    OnGetInitialDataDoneEvent.Invoke();
}

// The end of the burst that answers "c_get_my_character": the game can start.
void CoreManager::t_GetMyCharacterDataSent(const Json&) {
    OnGetMyCharacterDataDoneEvent.Invoke();
}

void CoreManager::r_TriggerGameUpdateNeeded(const Json&) {
    OnGameUpdateNeeded.Invoke();
}

void CoreManager::r_PurchaseCompleted(const Json&) {
    OnPurchaseCompleted.Invoke();
}

void CoreManager::r_ShowWaitingUI(const Json& inputDic) {
    bool flag = false;
    if (!SubcommandReader(inputDic).Bool("flag", flag))
        return;
    HandlerServices::ShowWaitingOverlay(flag);
}

void CoreManager::r_SaveGameState(const Json&) {
    if (!GameState::SaveState())
        Platform::Log::Warning("CoreManager", "s_save_game_state: the settings were not saved");
}

void CoreManager::r_UpdateAllowedSecondsUntilClientDisconnection(const Json& inputDic) {
    int seconds = 0;
    if (!SubcommandReader(inputDic).Int("seconds", seconds))
        return;
    SetAllowedSecondsUntilClientDisconnection(seconds);
}

void CoreManager::r_SendInternalNotification(const Json& inputDic) {
    std::string text;
    if (!SubcommandReader(inputDic).Text("text", text))
        return;
    OnInternalNotificationReceived.Invoke(text);
}

void CoreManager::r_DeleteDeviceInfoDone(const Json&) {
    OnDeleteDeviceInfoDone.Invoke();
}

// The account is gone on the server: nothing is waited for any more, and the
// client signs out as on the player's own logout (back to the connection
// scene once the server has dropped this device).
void CoreManager::r_DeleteAccount(const Json&) {
    HandlerServices::ShowWaitingOverlay(false);
    if (ConnectionManager* manager = ConnectionManager::Instance())
        manager->Logout();
    else
        HandlerServices::SignOutAfterAccountDeletion();
}

void CoreManager::r_UpdateLocalization(const Json& inputDic) {
    const Json* entries = SubcommandReader(inputDic).List("localization");
    if (!entries)
        return;
    Localization::LocalizationManager::UpdateServerLocalization(*entries);
}

}  // namespace Korvane
