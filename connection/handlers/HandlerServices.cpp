/*
 * Each call looks up its target afresh and no state is kept here, so handlers can run in a scene
 * without an overlay or notifications and those steps are simply skipped.
 */
#include "connection/handlers/HandlerServices.h"

#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "connection/notifications/LocalNotifications.h"
#include "foundation/data/CurrencyEvents.h"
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
    // One save follows both deletions and so covers the two; a failure is logged but not returned
    // to the caller.
    if (!GameState::SaveState())
        Platform::Log::Warning("CoreManager", "the settings were not saved");
    Platform::Log::Info("CoreManager", "account deleted by the server; stored credentials dropped");
}

// Only the currency's id is passed on, so callers write the new amount to the player record first.
void RaiseCurrencyUpdated(Currency currency) {
    CoreManager::OnCurrencyUpdated.Invoke(currency);
    CurrencyEvents::OnCurrencyUpdated.Invoke(currency);
}

void ScheduleFullStockNotice(bool schedule, std::string_view textKey, float secondsToFull,
                             NotificationKind kind, std::string_view channelId) {
    LocalNotifications* notifications = LocalNotifications::GetInstance();
    if (!notifications)
        return;
    // The caller picks which id field to read, such as fullPveEnergyId, and it is read from the
    // live instance.
    const int id = notifications->*kind;
    if (schedule) {
        notifications->SetLocalNotification(
            "#notice", textKey, HandlerMath::TruncateToInt(secondsToFull), id, channelId);
    } else {
        // Reached for a stock already full, with secondsToFull at 0, and for energy during the
        // tutorial.
        notifications->CancelLocalNotification(id);
    }
}

}  // namespace Korvane::HandlerServices
