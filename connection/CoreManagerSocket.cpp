// CoreManager and the socket: building the socket layer, the server events
// it routes to us, focus and the return from a long background, pause, quit
// and the full restart.

#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/IPurchases.h"
#include "connection/SocketManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/util/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CoreManager";

using Json = nlohmann::ordered_json;

// Whole microseconds of engine real time, so that "at least 180 s" is exact
// however the seconds were summed.
int64_t Micros(double seconds) {
    return std::llround(seconds * 1e6);
}

}  // namespace

void CoreManager::Awake() {
    Platform::DontDestroyOnLoad(GetGameObject());
    m_toBrackgroundDT = Platform::Time::BootTimeSinceStartup();
    m_fromBrackgroundDT = m_toBrackgroundDT;
    // Nothing to do on connect here; the sign-in listens to SocketInitialized.
    m_onSocketConnectHandler = SocketManager::OnSocketConnect.Add([] {});
}

void CoreManager::OnDestroy() {
    UnsubscribeSocketConnect();
}

void CoreManager::UnsubscribeSocketConnect() {
    if (m_onSocketConnectHandler == 0)
        return;
    SocketManager::OnSocketConnect.Remove(m_onSocketConnectHandler);
    m_onSocketConnectHandler = 0;
}

void CoreManager::Initialize(std::string_view url) {
    ResetOutgoingMaps();

    Platform::Ref<SocketManager> socket = GetComponent<SocketManager>();
    if (!socket)
        socket = GetGameObject().AddComponent<SocketManager>();
    if (!socket) {
        Platform::Log::Error(K_TAG, "cannot add the socket layer");
        return;
    }
    m_socketManager = socket;
    socket->SetSocketUrl(std::string(url));

    // Handlers hold a weak handle: a late event after we are gone does nothing.
    const Platform::Ref<CoreManager> self(*this);
    auto bind = [self](void (CoreManager::*handler)(const Json&)) {
        return [self, handler](const Json& map) {
            if (CoreManager* core = self.Get())
                (core->*handler)(map);
        };
    };
    socket->AddExternalEventCallback("ack_sent_from_server", bind(&CoreManager::R_OnACKReceived));
    socket->AddExternalEventCallback("command_error", bind(&CoreManager::R_OnCommandError));
    socket->AddExternalEventCallback("s_send_error", bind(&CoreManager::R_OnErrorReceived));
    socket->AddExternalEventCallback("disconnected", bind(&CoreManager::R_OnDisconnected));
    socket->AddExternalEventCallback("subcommands_pack",
                                     bind(&CoreManager::R_OnSubcommandsPackReceived));
    socket->AddExternalEventCallback("s_login", bind(&CoreManager::S_Login));
    socket->AddExternalEventCallback("s_register", bind(&CoreManager::S_Register));
    socket->AddExternalEventCallback("s_recover", bind(&CoreManager::S_Recover));
    socket->AddExternalEventCallback("s_send_password_by_email",
                                     bind(&CoreManager::S_SendPasswordByEmail));
    socket->AddExternalEventCallback("s_get_user", bind(&CoreManager::S_GetUser));

    // A fresh numbering for the coming login; the buffer keeps what is still
    // unacknowledged. Set before the socket opens, so a connect that comes at
    // once already signs in with "reset": 1.
    m_canReconnectFromBackground = true;
    m_reset = 1;
    m_seq = 1;
    m_ack = 0;

    socket->SubscribeSocketsToEvent();
    socket->OpenSocket();
}

bool CoreManager::IsSocketActive() const {
    const SocketManager* socket = m_socketManager.Get();
    return socket && socket->IsConnectionOpen();
}

void CoreManager::Disconnect() {
    if (SocketManager* socket = m_socketManager.Get())
        socket->Disconnect();
}

void CoreManager::DropSocketManager() {
    m_socketManager.Reset();
}

void CoreManager::SetAllowedSecondsUntilClientDisconnection(int seconds) {
    m_allowedSecondsUntilClientDisconnection = seconds;
}

void CoreManager::ReconnectUserToGame() {
    ConnectionManager::AddConnectionLog("Reconnect User To Game", "");
    if (SocketManager* socket = m_socketManager.Get())
        socket->Close();
    m_socketManager.Reset();
    GameState::ResetDataForGameReset();
    // Only a sound manager that exists can be playing anything.
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopAllSounds();
    m_isFirstConnection = true;
    // The connection scene signs in again and ends in a new Initialize.
    if (LoadingManager* loading = LoadingManager::GetInstance()) {
        loading->LoadScene(std::string(Constants::K_CONNECTION_SCENE_NAME));
    } else {
        Platform::Log::Error(K_TAG, "no loading manager; cannot restart");
    }
}

bool CoreManager::FocusRulesApply() const {
    if (!m_canReconnectFromBackground)
        return false;
    const IPurchases* purchases = IPurchases::GetInstance();
    return purchases && !purchases->PurchaseUnderWay();
}

void CoreManager::OnApplicationFocus(bool focus) {
    // The boot clock: a phone asleep in the background still counts as away,
    // and a changed wall clock fakes nothing.
    const double now = Platform::Time::BootTimeSinceStartup();
    if (focus) {
        // Never restart under a fight or a purchase: both would be lost.
        if (FocusRulesApply() &&
            !Platform::SceneManager::IsLoaded(Constants::K_COMBAT_SCENE_NAME)) {
            m_fromBrackgroundDT = now;
            const int64_t away = Micros(m_fromBrackgroundDT) - Micros(m_toBrackgroundDT);
            const int64_t allowed =
                static_cast<int64_t>(m_allowedSecondsUntilClientDisconnection) * 1000000;
            if (away >= allowed) {
                Platform::Log::Info(K_TAG, "back after " + std::to_string(away / 1000000) +
                                               " s in the background: restarting");
                ReconnectUserToGame();
            }
        }
    } else if (FocusRulesApply()) {
        m_toBrackgroundDT = now;
    }

    if (IsSocketActive() && m_isLoggedIn && !GameState::GetUserId().empty()) {
        C_UpdateUserFocusStatus(focus);
    }
}

void CoreManager::OnApplicationPause(bool paused) {
    if (!paused && OnResumeFromPause)
        OnResumeFromPause();
}

void CoreManager::OnApplicationQuit() {
    if (SocketManager* socket = m_socketManager.Get())
        socket->Close();
    UnsubscribeSocketConnect();
}

void CoreManager::R_OnDisconnected(const Json& inputDic) {
    Platform::Log::Info(K_TAG,
                        "server says disconnected: " + Platform::Log::RedactedDump(inputDic));
}

void CoreManager::R_OnCommandError(const Json& inputDic) {
    Platform::Log::Warning(K_TAG, "command error for \"" +
                                      Platform::Loose::GetText(inputDic, "command", "") +
                                      "\": " + Platform::Log::RedactedDump(inputDic));
}

}  // namespace Korvane
