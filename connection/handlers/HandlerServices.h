#pragma once
// The features of other subsystems that several subcommand handlers call
// (the waiting overlay, signing out, the "stock full" notices, the currency
// events), reached from one place so each handler stays a few lines of
// reading and writing. Internal to connection/handlers/.

#include <string_view>

#include "foundation/data/Currency.h"

namespace Korvane {
class LocalNotifications;
}

namespace Korvane::HandlerServices {

// The id field of one kind of local notification.
using NotificationKind = int LocalNotifications::*;

// Shows or hides the waiting overlay of the current scene.
void ShowWaitingOverlay(bool show);

// After the server deleted the account: the stored credentials are dropped so
// the next start cannot sign in with them.
void SignOutAfterAccountDeletion();

// A currency amount changed: the hub's event for the screens, then the low
// one the currency bar listens to.
void RaiseCurrencyUpdated(Currency currency);

// A regenerating stock's "full" notice: scheduled (replacing the pending one
// of its kind) when the stock fills in secondsToFull, cancelled otherwise.
// textKey is the notice's localization key; the delay is in whole seconds.
void ScheduleFullStockNotice(bool schedule, std::string_view textKey, float secondsToFull,
                             NotificationKind kind, std::string_view channelId);

}  // namespace Korvane::HandlerServices
