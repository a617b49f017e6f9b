#pragma once
// The command senders of the running connection, for screens that talk to
// the server.

#include "connection/ConnectionManager.h"

namespace Korvane {

// The connection's CoreManager, or null while no ConnectionManager exists
// (never creates one: a screen built in a test or torn down at quit finds
// nothing to send through).
inline CoreManager* ExistingCoreManager() {
    ConnectionManager* manager = ConnectionManager::Instance();
    return manager ? manager->GetCoreManager() : nullptr;
}

}  // namespace Korvane
