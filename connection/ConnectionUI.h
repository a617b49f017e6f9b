#pragma once
// The screen of the "connection" scene, where every start-up (and every full
// restart) begins: it makes sure the persistent ConnectionManager exists,
// asks the version endpoint which socket endpoint to use, opens the socket
// and then shows what the sign-in asks for: the connecting indicator, the
// first-start choices (Continue, which registers a new account with one tap,
// and the e-mail recovery), or the question whether to enter the account
// found for this device's game-service id.
//
//   the version query  GET <version url>/addresables?platform=android
//                      {"staging_version": N}: N > 30 production, N <= 30
//                      staging, anything else leaves the endpoint as it is;
//                      a failed query connects all the same
//   the watchdog       10 s of game time after the query started: no socket
//                      up -> one connection-failure report
//
//   ConnectionUI::Create();        // the scene's builder; see app/Scenes.cpp

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Platform {
class Text;
namespace Net {
class HttpClient;
struct HttpResponse;
}  // namespace Net
}  // namespace Platform

namespace Korvane {

class ConnectionAccountFoundUI;
class ConnectionManager;
class RecoveryUI;

class ConnectionUI : public Platform::Component {
public:
    static constexpr std::string_view K_VERSION_QUERY_PATH = "/addresables";
    static constexpr double K_FAILURE_WATCHDOG_SECONDS = 10.0;
    // A version endpoint that does not answer must not hold the start-up
    // for long: the socket is opened without its advice after this.
    static constexpr int K_VERSION_QUERY_TIMEOUT_MS = 10000;

    // Builds the screen in the scene being built: "ConnectionCanvas" with
    // "Connecting", "PlayOptions" ("ContinueButton", "EmailButton",
    // "GooglePlay"), the recovery screen and the found-account dialog.
    static Platform::Ref<ConnectionUI> Create();

    // The first-start choices: Continue and e-mail recovery.
    Platform::Ref<Platform::GameObject> playOptionButtonsGO;
    // Holds the localized "#GOOGLE_PLAY".
    Platform::Ref<Platform::Text> gcgpText;
    Platform::Ref<Platform::GameObject> connecting;
    Platform::Ref<RecoveryUI> recoveryUI;
    Platform::Ref<ConnectionManager> connectionManager;
    Platform::Ref<ConnectionAccountFoundUI> connectionAccountFoundUI;
    std::string foundGPOrGCAccountUserId;
    std::string foundGPOrGCAccountPassword;

    ConnectionUI();
    ~ConnectionUI() override;

    // How the version query reaches the network: the real HTTP client unless
    // a test puts a scripted one in place (nullptr puts the real one back).
    using VersionQuery = std::function<void(
        const std::string& url, std::function<void(const Platform::Net::HttpResponse&)> done)>;
    static void SetVersionQuery(VersionQuery query);

    // The endpoint choice of the version reply's "staging_version" text.
    static void SetSocketServerURL(std::string_view stagingVersion);
    // The end of the version query: its log entry, the endpoint, Connect.
    void OnVersionQueryDone(const Platform::Net::HttpResponse& response);
    // Opens the socket on the chosen endpoint.
    void Connect();

    void OnClickContinue();
    void OnClickEmail();
    void ShowFoundGPOrGCAccount(const std::string& userId, const std::string& password,
                                const std::string& characterName);
    void HideConnectingImageAndShowLowerBar();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartVersionQuery();
    Platform::Routine FailureWatchdog();
    void SetChoicesShown(bool shown);
    void SetConnectingShown(bool shown);

    std::unique_ptr<Platform::Net::HttpClient> m_http;
    int m_onShowChoices = 0;
    int m_onFoundAccount = 0;
    int m_onRegisterNow = 0;
    bool m_subscribed = false;
};

}  // namespace Korvane
