#pragma once
// The sign-in and the persistent owner of the protocol.
//
// The "ConnectionManager" scene object, made on first use and kept across
// every scene load, holds this component, CoreManager and (once connected)
// SocketManager. Every screen reaches the command senders through
// GetInstance()->coreManager.
//
// The road from a connected socket to the first game scene runs here:
//
//   SocketInitialized      game-service sign-in (its player id is stored),
//                          then TryEnterGame:
//                            stored id and password  -> "c_login"
//                            a found-account question open (temp id) -> wait
//                            a stored platform id    -> "c_recover"
//                            nothing                 -> the first-start choices
//   "s_register"           Login with the issued credentials
//   "s_recover"            found: ask the player (ConnectionUI); not found:
//                          register at once
//   "s_get_user"           Login with the recovered credentials
//   "s_login"              "c_get_initial_data", then the device info once
//                          the push token is there
//   initial data done      "c_get_my_character"
//   character data done    the first game scene, once per start-up: the menu
//                          for a customised character, else the creation
//                          arena once the tutorial (or its first block) is
//                          done, else the first tutorial fight
//
// A socket rebuilt on the way signs in again and the server repeats its
// bursts; after the first game scene a reconnection only refreshes the
// records (CoreManager::IsFirstConnection).
//
// It also keeps the connection log: step markers of the road ("GetRequest
// Enter", "SocketManager OpenSocket", ...) uploaded as the failure report
// when no socket is up 10 s after start. Keys keep the order they were first
// written in; writing a key again replaces its value in place.
//
// With --trace every step is one "sign_in" line; credentials never reach it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

namespace Platform::Net {
class HttpClient;
}

namespace Korvane {

class CoreManager;

class ConnectionManager : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::string_view K_OBJECT_NAME = "ConnectionManager";
    static constexpr std::string_view K_FAILURE_REPORT_PATH = "/log/can_not_connect";

    ConnectionManager();
    ~ConnectionManager() override;

    // The singleton; on first use makes the persistent object with a
    // ConnectionManager and a CoreManager, takes the stored e-mail and resets
    // the local game data. Null when the engine is not running.
    static ConnectionManager* GetInstance();
    // The singleton if it exists; never creates it.
    static ConnectionManager* Instance();

    CoreManager* GetCoreManager() const { return coreManager.Get(); }
    Platform::Ref<CoreManager> coreManager;

    // The account e-mail: the stored one at creation, then the server's
    // updates (written by the "s_update_email" handler).
    inline static std::string email;

    // Ask the screen to offer the first-start choices.
    inline static Platform::Event<> OnHideConnectingImageAndShowLowerBarEvent;
    // An account was found for a stored platform id: user id, password,
    // character name (unescaped).
    inline static Platform::Event<const std::string&, const std::string&, const std::string&>
        OnFoundGPOrGCAccountEvent;
    // Register a new account now.
    inline static Platform::Event<> OnRegisterNewUserEvent;
    // Start the first tutorial fight.
    inline static Platform::Event<> OnStartFightTutorial;

    // The sign-in decision, in order (see above).
    void TryEnterGame();
    // Stores the credentials, saves the settings and sends "c_login".
    void Login(std::string_view userId, std::string_view password);
    // Forgets the account on this device, tells the server to drop this
    // device, and goes back to the "connection" scene once it has.
    void Logout();
    // Resets the local game data (every setting but the kept ones).
    static void ClearCache();
    // The connection-failure report: the log with the stored user id, as
    // the form field "data". The answer is not read.
    void SendUnableToConnectData();

    // How the failure report reaches the network: the real HTTP client
    // unless a test puts its own in place (nullptr puts the real one back).
    using FailureReportSender =
        std::function<void(const std::string& url, const std::string& data)>;
    static void SetFailureReportSender(FailureReportSender sender);

    // The connection log (connectionLogsDict).
    static void AddConnectionLog(std::string_view key, std::string_view value);
    static void ClearConnectionLogs();
    static const Json& ConnectionLogs();

    // Whether a connect event came since the log was last emptied at the
    // start of a version query: a socket that never connected is not up,
    // whatever its state says.
    static bool HasSocketConnectedSinceLogStart() { return s_connectedSinceLogStart; }

    // One "sign_in" trace line.
    static void TraceStep(std::string_view step, const Json& fields);
    static void TraceStep(std::string_view step);

    // The handlers of the sign-in road (public for the screens and tests).
    void OnSocketInitialized();
    void OnCoreManagerLoginDone(const Json& inputDic);
    void OnUserRegisterDone(const Json& inputDic);
    void OnRecoverDone(const Json& inputDic);
    void OnGetUserDone(const Json& inputDic);
    void OnGetInitialDataDone();
    void OnGetMyCharacterDone();
    void OnDeleteDeviceInfoDone();

    // A logout is waiting for the server's "s_delete_device_info_done".
    bool IsLogoutPending() const { return m_logoutPending; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ContinueAfterGameSignIn(uint64_t connection);
    Platform::Task<void> SendDeviceInfoWhenTokenReady();

    // Each connect event starts one sign-in; a late game-service answer for
    // an older connection does not sign in twice.
    uint64_t m_connection = 0;
    bool m_waitingForPushToken = false;
    bool m_logoutPending = false;
    std::unique_ptr<Platform::Net::HttpClient> m_http;

    int m_onSocketInitialized = 0;
    int m_onLoginDone = 0;
    int m_onRegisterDone = 0;
    int m_onRecoverDone = 0;
    int m_onGetUserDone = 0;
    int m_onInitialDataDone = 0;
    int m_onMyCharacterDone = 0;
    int m_onDeleteDeviceInfoDone = 0;
    bool m_subscribed = false;

    inline static bool s_connectedSinceLogStart = false;
};

}  // namespace Korvane
