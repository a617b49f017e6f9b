#pragma once
// The persistent owner of the protocol: the "ConnectionManager" scene object,
// made on first use and kept across every scene load, holds this component,
// CoreManager and (once connected) SocketManager. Every screen reaches the
// command senders through GetInstance()->coreManager.
//
// It also keeps the connection log: step markers of the socket's road
// ("SocketManager OpenSocket", "SocketManager OnConnect", ...) that are
// uploaded when the client cannot connect. Keys keep the order they were
// first written in; writing a key again replaces its value in place.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace Korvane {

class CoreManager;

class ConnectionManager : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::string_view K_OBJECT_NAME = "ConnectionManager";

    // The singleton; on first use makes the persistent object with a
    // ConnectionManager and a CoreManager. Null when the engine is not running.
    static ConnectionManager* GetInstance();
    // The singleton if it exists; never creates it.
    static ConnectionManager* Instance();

    CoreManager* GetCoreManager() const { return coreManager.Get(); }
    Platform::Ref<CoreManager> coreManager;

    // The connection log (connectionLogsDict).
    static void AddConnectionLog(std::string_view key, std::string_view value);
    static void ClearConnectionLogs();
    static const Json& ConnectionLogs();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
