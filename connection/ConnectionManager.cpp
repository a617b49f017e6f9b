/*
 * Runs sign-in as a chain of event handlers: a handler reads a server reply, updates the stored
 * settings, and then sends the next command through CoreManager or raises an event that the
 * connection screen answers. Subscribe ties the handlers to the socket and core events while the
 * component is enabled, and GetInstance creates the persistent object behind them. The stored
 * settings decide which way TryEnterGame goes, so credentials are written there before a login is
 * sent. Logout works in two halves, local clean-up first and the scene change after the server's
 * reply. The connection log is shared by the whole process and outlives the component.
 */
#include "connection/ConnectionManager.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "connection/notifications/PushMessagingManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/EClass.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/util/Constants.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/GameSignInService.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ConnectionManager";

using Json = nlohmann::ordered_json;

// A weak handle: Get() gives null once the component is gone, and GetInstance then builds a new
// one.
Platform::Ref<ConnectionManager> g_instance;
// 0 means no listener is registered. It is kept outside the object so that a second component
// waking up does not add another.
int g_connectFlagListener = 0;

// An empty function means no replacement is installed, and SendUnableToConnectData then uses
// m_http. The static is built on first call, so it can be set before any component exists.
ConnectionManager::FailureReportSender& InstalledReportSender() {
    static ConnectionManager::FailureReportSender sender;
    return sender;
}

// Starts as an object rather than JSON null, so a log without entries still dumps as "{}".
Json& Logs() {
    static Json logs = Json::object();
    return logs;
}

// A server text that may be URL-escaped ("Iron%20Fist"); a broken escape is
// shown as it came rather than dropped.
std::string Unescaped(const std::string& text) {
    std::string out;
    if (Platform::Net::PercentDecode(text, out))
        return out;
    Platform::Log::Warning(K_TAG, "character name with a broken escape; shown as sent");
    return text;
}

// A credential from a server reply: its text, or nothing when the key is
// missing, null or empty (a login with "-1" would only fail later, and the
// garbage would be stored as the account).
std::optional<std::string> Credential(const Json& map, std::string_view key) {
    // Objects and arrays are refused along with null. A bare number passes on to ToText, so an id
    // need not arrive as a JSON string.
    const Json* value = Platform::Loose::Find(map, key);
    if (!value || value->is_null() || value->is_structured())
        return std::nullopt;
    std::string text = Platform::Loose::ToText(*value);
    if (text.empty())
        return std::nullopt;
    return text;
}

}  // namespace

ConnectionManager::ConnectionManager() = default;

ConnectionManager::~ConnectionManager() = default;

ConnectionManager* ConnectionManager::Instance() {
    return g_instance.Get();
}

// The lookup comes before the engine check, so an existing manager is returned whatever the
// engine's state, and only creation needs it running. Callers must expect null, which also comes
// back when the object or the component cannot be made.
ConnectionManager* ConnectionManager::GetInstance() {
    if (auto* existing = g_instance.Get())
        return existing;
    if (!Platform::Engine::IsRunning()) {
        Platform::Log::Error(K_TAG, "GetInstance before the engine runs");
        return nullptr;
    }
    auto object = Platform::GameObject::Create(std::string(K_OBJECT_NAME));
    if (!object)
        return nullptr;
    Platform::DontDestroyOnLoad(object);
    auto manager = object->AddComponent<ConnectionManager>();
    auto core = object->AddComponent<CoreManager>();
    if (!manager)
        return nullptr;
    // Only the manager was checked above, so core may be null here. The handlers therefore test
    // GetCoreManager() before they send anything.
    manager->coreManager = core;
    // Awake fills g_instance only if it is empty. Assigning here makes this manager the one later
    // calls find, whether or not Awake has run yet.
    g_instance = manager;
    // Once per run: the e-mail as stored, then only the kept settings survive.
    email = GameState::GetUserEmail();
    // Runs only on the creating call. Later calls return at the top, so they do not wipe settings
    // written during the session.
    ClearCache();
    return manager.Get();
}

// The first component to wake becomes the singleton; another one leaves the handle as it is.
void ConnectionManager::Awake() {
    if (!g_instance)
        g_instance = Platform::Ref<ConnectionManager>(*this);
    m_http = std::make_unique<Platform::Net::HttpClient>();
    if (g_connectFlagListener == 0) {
        // Registered here and not in Subscribe, so disabling the component does not stop the flag
        // from being set. The listener touches only a static and needs no handle to the object.
        g_connectFlagListener =
            SocketManager::OnSocketConnect.Add([] { s_connectedSinceLogStart = true; });
    }
}

void ConnectionManager::OnEnable() {
    Subscribe();
}

void ConnectionManager::OnDisable() {
    Unsubscribe();
}

void ConnectionManager::OnDestroy() {
    // Does nothing if OnDisable has already unsubscribed, because m_subscribed is false by then.
    Unsubscribe();
    // Only the component that is the singleton takes the connect listener away; a duplicate being
    // destroyed leaves both in place. Setting the id back to 0 lets the next Awake register again.
    if (g_instance.Get() == this) {
        g_instance.Reset();
        SocketManager::OnSocketConnect.Remove(g_connectFlagListener);
        g_connectFlagListener = 0;
    }
    // Pending requests die with us; nothing is called back afterwards.
    m_http.reset();
}

void ConnectionManager::Subscribe() {
    // A second pass would overwrite the stored listener ids, and the first set of listeners could
    // then no longer be removed.
    if (m_subscribed)
        return;
    m_subscribed = true;
    const Platform::Ref<ConnectionManager> self(*this);
    // Listeners hold a weak handle: an event raised while we are being
    // destroyed finds us gone.
    auto with = [self](auto method) {
        // Turns a member function into a listener. Forwarding whatever the event passes lets one
        // wrapper serve handlers that take a JSON reply and handlers that take nothing.
        return [self, method](auto&&... args) {
            if (ConnectionManager* manager = self.Get())
                (manager->*method)(std::forward<decltype(args)>(args)...);
        };
    };
    m_onSocketInitialized =
        SocketManager::SocketInitialized.Add(with(&ConnectionManager::OnSocketInitialized));
    m_onLoginDone =
        CoreManager::CoreManagerLoginDone.Add(with(&ConnectionManager::OnCoreManagerLoginDone));
    m_onRegisterDone =
        CoreManager::UserRegisterDone.Add(with(&ConnectionManager::OnUserRegisterDone));
    m_onRecoverDone = CoreManager::RecoverDone.Add(with(&ConnectionManager::OnRecoverDone));
    m_onGetUserDone = CoreManager::GetUserDone.Add(with(&ConnectionManager::OnGetUserDone));
    m_onInitialDataDone =
        CoreManager::OnGetInitialDataDoneEvent.Add(with(&ConnectionManager::OnGetInitialDataDone));
    m_onMyCharacterDone = CoreManager::OnGetMyCharacterDataDoneEvent.Add(
        with(&ConnectionManager::OnGetMyCharacterDone));
    m_onDeleteDeviceInfoDone =
        CoreManager::OnDeleteDeviceInfoDone.Add(with(&ConnectionManager::OnDeleteDeviceInfoDone));
}

void ConnectionManager::Unsubscribe() {
    if (!m_subscribed)
        return;
    // This flag alone tells whether the ids are live; they keep their old numbers after removal.
    m_subscribed = false;
    SocketManager::SocketInitialized.Remove(m_onSocketInitialized);
    CoreManager::CoreManagerLoginDone.Remove(m_onLoginDone);
    CoreManager::UserRegisterDone.Remove(m_onRegisterDone);
    CoreManager::RecoverDone.Remove(m_onRecoverDone);
    CoreManager::GetUserDone.Remove(m_onGetUserDone);
    CoreManager::OnGetInitialDataDoneEvent.Remove(m_onInitialDataDone);
    CoreManager::OnGetMyCharacterDataDoneEvent.Remove(m_onMyCharacterDone);
    CoreManager::OnDeleteDeviceInfoDone.Remove(m_onDeleteDeviceInfoDone);
}

// ---- The sign-in road --------------------------------------------------------

void ConnectionManager::OnSocketInitialized() {
    AddConnectionLog("On Socket Initialized", "H");
    TraceStep("socket_connected");
    // Numbers this connect event. If the first connect gets 1 and a reconnect makes it 2 before
    // the game service answers, the answer carrying 1 no longer matches m_connection and
    // ContinueAfterGameSignIn drops it.
    const uint64_t connection = ++m_connection;
    Platform::GameSignInService& service = Platform::GameSignIn::Instance();
    service.Activate();
    const Platform::Ref<ConnectionManager> self(*this);
    service.Authenticate().ContinueWith(
        [self, connection](const Platform::Task<Platform::SignInResult>& task) {
            ConnectionManager* manager = self.Get();
            if (!manager)
                return;
            // A task that did not complete is turned into a CANCELED result, so success and
            // failure take the same path below and the road goes on without a player id.
            Platform::SignInResult result;
            if (task.IsCompleted()) {
                result = task.Result();
            } else {
                result.status = Platform::ESignInStatus::CANCELED;
                task.ErrorMessage();  // looked at: the sign-in goes on without it
            }
            if (result.Ok()) {
                // Stored before the connection number is checked: a late answer for an older
                // connection still saves its player id, and only the step into TryEnterGame is
                // skipped. Saving now lets TryEnterGame find the id when it chooses between
                // recovery and the first-start choices.
                GameState::SetGooglePlayId(result.playerId);
                GameState::SaveState();
            } else {
                Platform::Log::Warning(K_TAG, std::string("Failed to authenticate with ") +
                                                  Platform::SignInStatusName(result.status));
            }
            TraceStep("game_sign_in",
                      {{"ok", result.Ok()}, {"status", Platform::SignInStatusName(result.status)}});
            manager->ContinueAfterGameSignIn(connection);
        });
}

void ConnectionManager::ContinueAfterGameSignIn(uint64_t connection) {
    if (connection != m_connection) {
        // A newer connection started its own sign-in meanwhile.
        Platform::Log::Info(K_TAG, "game-service answer for an older connection; ignored");
        return;
    }
    TryEnterGame();
}

void ConnectionManager::TryEnterGame() {
    CoreManager* core = GetCoreManager();
    if (!core) {
        Platform::Log::Error(K_TAG, "no CoreManager; cannot sign in");
        return;
    }
    const std::string userId = GameState::GetUserId();
    const std::string password = GameState::GetUserPassword();
    // Both parts are needed. An id without a password falls through to the later cases instead of
    // sending a login that cannot succeed.
    if (!userId.empty() && !password.empty()) {
        TraceStep("try_enter_game", {{"decision", "login"}, {"user_id", userId}});
        core->C_Login(userId, password);
        return;
    }
    // ConnectionUI stores the temporary id when it opens the question, and Logout empties it.
    // Without this case a reconnect would send another recovery while the player is still
    // deciding.
    if (!GameState::GetTempUserId().empty()) {
        // The found-account question is open; its answer goes on.
        TraceStep("try_enter_game", {{"decision", "waiting_for_answer"}});
        return;
    }
    const std::string facebookId = GameState::GetFacebookId();
    const std::string gameCenterId = GameState::GetGameCenterId();
    const std::string googlePlayId = GameState::GetGooglePlayId();
    // One stored id is enough. All three are sent, and those not stored go as empty strings.
    if (!facebookId.empty() || !gameCenterId.empty() || !googlePlayId.empty()) {
        TraceStep("try_enter_game", {{"decision", "recover"}});
        core->C_Recover(facebookId, gameCenterId, googlePlayId);
        return;
    }
    TraceStep("try_enter_game", {{"decision", "first_start_choices"}});
    OnHideConnectingImageAndShowLowerBarEvent.Invoke();
}

void ConnectionManager::Login(std::string_view userId, std::string_view password) {
    // Stored before sending, so if the socket is rebuilt before the reply, TryEnterGame finds the
    // credentials and logs in again by itself. A failed save is only logged, because the values in
    // memory still serve this run.
    GameState::SetUserId(userId);
    GameState::SetUserPassword(password);
    if (!GameState::SaveState())
        Platform::Log::Warning(K_TAG, "the credentials were not saved; they hold for this run");
    if (CoreManager* core = GetCoreManager())
        core->C_Login(userId, password);
}

void ConnectionManager::OnUserRegisterDone(const Json& inputDic) {
    const auto id = Credential(inputDic, "id");
    const auto password = Credential(inputDic, "password");
    // Nothing is stored from an incomplete reply. The choices are shown again so that the player
    // is not left on the connecting picture.
    if (!id || !password) {
        Platform::Log::Error(K_TAG, "registration reply without an id and a password");
        TraceStep("registered", {{"ok", false}});
        OnHideConnectingImageAndShowLowerBarEvent.Invoke();
        return;
    }
    TraceStep("registered", {{"ok", true}, {"user_id", *id}});
    Login(*id, *password);
}

void ConnectionManager::OnRecoverDone(const Json& inputDic) {
    // Compared as text with "1"; a missing key gives "" and counts as not found.
    const bool found = Platform::Loose::GetText(inputDic, "success", "") == "1";
    const auto id = Credential(inputDic, "id");
    const auto password = Credential(inputDic, "password");
    // All three are required. A reply that says found but lacks a credential ends in registration,
    // like one that found nothing.
    if (found && id && password) {
        // Without a name in the reply the player's question is filled with an empty string.
        const std::string name =
            Platform::Loose::Has(inputDic, "character_name")
                ? Unescaped(Platform::Loose::GetText(inputDic, "character_name", ""))
                : std::string();
        TraceStep("recovered", {{"found", true}, {"user_id", *id}, {"character_name", name}});
        OnFoundGPOrGCAccountEvent.Invoke(*id, *password, name);
        return;
    }
    if (found)
        Platform::Log::Error(K_TAG, "recovery reply says found but carries no credentials");
    TraceStep("recovered", {{"found", false}});
    // The connection screen answers this by running its Continue action, which sends the
    // registration.
    OnRegisterNewUserEvent.Invoke();
}

void ConnectionManager::OnGetUserDone(const Json& inputDic) {
    const Json* error = Platform::Loose::Find(inputDic, "error_type");
    // Goes on only when "error_type" is present, not null and empty as text: "" passes, while a
    // missing key, null or an error name returns here.
    if (!error || !Platform::Loose::ToText(*error).empty() || error->is_null())
        return;  // the recovery screen shows the error
    // This reply names the account id "_id", where the registration and recovery replies use "id".
    const auto id = Credential(inputDic, "_id");
    const auto password = Credential(inputDic, "password");
    if (!id || !password) {
        Platform::Log::Error(K_TAG, "account reply without an id and a password");
        return;
    }
    TraceStep("account_recovered_by_email", {{"user_id", *id}});
    Login(*id, *password);
}

void ConnectionManager::OnCoreManagerLoginDone(const Json&) {
    CoreManager* core = GetCoreManager();
    if (!core)
        return;
    TraceStep("logged_in", {{"user_id", core->LoginUserId()}});
    core->C_GetInitialData();
    // One wait covers every login: a token that comes late still goes once.
    if (!m_waitingForPushToken) {
        // Set before the call, because the coroutine clears it when it ends. Were it set
        // afterwards, a token that is ready at once would leave it true and no later login would
        // send the device info.
        m_waitingForPushToken = true;
        SendDeviceInfoWhenTokenReady();
    }
}

Platform::Task<void> ConnectionManager::SendDeviceInfoWhenTokenReady() {
    std::string token;
    try {
        // A failed request throws here. The handler leaves the token empty, so failure and an
        // empty token end the same way below.
        token = co_await PushMessagingManager::GetPushKeyToken();
    } catch (const std::exception& e) {
        // Without a token there is nothing to register; the game goes on.
        Platform::Log::Warning(K_TAG, std::string("no push token: ") + e.what());
    }
    // Cleared before the token is looked at, so that both endings let a later login start a new
    // wait.
    m_waitingForPushToken = false;
    if (token.empty()) {
        TraceStep("device_info", {{"sent", false}});
        co_return;
    }
    // Looked up after the wait, since the token may arrive much later than the login that asked
    // for it.
    if (CoreManager* core = GetCoreManager()) {
        core->C_SendDeviceInfo(token);
        TraceStep("device_info", {{"sent", true}});
    }
}

void ConnectionManager::OnGetInitialDataDone() {
    TraceStep("initial_data_done");
    if (CoreManager* core = GetCoreManager())
        core->C_GetMyCharacter();
}

void ConnectionManager::OnGetMyCharacterDone() {
    CoreManager* core = GetCoreManager();
    if (!core)
        return;
    const CharacterData& player = CharacterManager::Player;
    TraceStep("character_ready", {{"name", player.NameVisible},
                                  {"level", player.Level},
                                  {"class", std::string(ToName(player.CharacterClass))},
                                  {"first_connection", core->IsFirstConnection()}});
    if (core->IsFirstConnection()) {
        // Cleared before the scene is loaded. The server repeats its data after a reconnect, and a
        // second pass must not load the first scene again.
        core->SetIsFirstConnection(false);
        std::string scene;
        // The most advanced state wins. An uncustomised character whose last completed block is 0
        // goes to the arena; with -1 and the tutorial not done, scene stays empty and the tutorial
        // fight starts.
        if (GameState::GetIsCharacterCustomized()) {
            scene = std::string(Constants::K_MAIN_MENU_SCENE_NAME);
        } else if (GameState::GetIsTutorialDone() ||
                   GameState::GetLastCompletedTutorialBlock() >= 0) {
            scene = std::string(Constants::K_TUTORIAL_ARENA_SCENE_NAME);
        }
        if (!scene.empty()) {
            TraceStep("first_scene", {{"scene", scene}});
            if (LoadingManager* loading = LoadingManager::GetInstance()) {
                loading->LoadScene(scene);
            } else {
                Platform::Log::Error(K_TAG, "no loading manager; cannot load " + scene);
            }
        } else {
            TraceStep("first_scene", {{"scene", "tutorial_fight"}});
            OnStartFightTutorial.Invoke();
        }
    }
    // Outside the first-connection branch, so it is repeated when a reconnect refreshes the
    // character.
    const std::string userId = GameState::GetUserId();
    if (!userId.empty())
        Platform::CrashReporting::Instance().SetUserId(userId);
}

// ---- Logout ------------------------------------------------------------------

void ConnectionManager::Logout() {
    // The local half of a logout. The socket stays open here because C_DeleteDeviceInfo still
    // needs it; OnDeleteDeviceInfoDone closes it and changes the scene.
    TraceStep("logout");
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopAllSounds();
    GameState::DeleteUserId();
    GameState::DeleteUserPassword();
    ClearCache();
    // A temporary id left behind would make the next TryEnterGame wait for an answer to a question
    // that is no longer open.
    GameState::SetTempUserId("");
    GameState::SetUserId("");
    GameState::SetUserPassword("");
    GameState::SetUserEmail("");
    GameState::SetGooglePlayId("");
    GameState::SetGameCenterId("");
    if (!GameState::SaveState())
        Platform::Log::Warning(K_TAG, "the settings were not saved after the logout");
    GameState::SetFightsPlayedForRating(0);
    email.clear();
    PushMessagingManager::DeletePushKeyToken();
    // Set before the command goes out, so that the reply finds it whenever it comes.
    m_logoutPending = true;
    if (CoreManager* core = GetCoreManager())
        core->C_DeleteDeviceInfo();
}

void ConnectionManager::OnDeleteDeviceInfoDone() {
    if (!m_logoutPending) {
        // Only our logout asks for this; an unasked one must not end the session.
        Platform::Log::Warning(K_TAG, "device info deleted without a logout; ignored");
        return;
    }
    // Cleared first, so a repeated reply is refused above instead of loading the connection scene
    // twice.
    m_logoutPending = false;
    TraceStep("logged_out");
    CoreManager* core = GetCoreManager();
    if (core) {
        // Lets the next login pick and load a first scene again; otherwise OnGetMyCharacterDone
        // would only refresh the records.
        core->SetIsFirstConnection(true);
        // The socket has to be closed while the core still holds it, before DropSocketManager lets
        // go of it.
        if (SocketManager* socket = core->GetActiveSocket())
            socket->Close();
        core->DropSocketManager();
    }
    if (LoadingManager* loading = LoadingManager::GetInstance()) {
        loading->LoadScene(std::string(Constants::K_CONNECTION_SCENE_NAME));
    } else {
        Platform::Log::Error(K_TAG, "no loading manager; cannot go back to the connection scene");
    }
}

void ConnectionManager::ClearCache() {
    GameState::ResetDataForGameReset();
}

// ---- Connection log and failure report -----------------------------------------

void ConnectionManager::SendUnableToConnectData() {
    // Added before the dump so that the report carries it. It lands last in the log, or in its old
    // place if an earlier report already wrote it.
    AddConnectionLog("user id", GameState::GetUserId());
    const std::string url = Constants::LOG_URL() + std::string(K_FAILURE_REPORT_PATH);
    const std::string data = Logs().dump();
    TraceStep("failure_report", {{"url", url}, {"log", Logs()}});
    // The condition tests whether the function is set, not whether the reference exists. A
    // replacement gets the same URL and text that the form post would carry.
    if (const FailureReportSender& sender = InstalledReportSender()) {
        sender(url, data);
        return;
    }
    if (!m_http)
        return;
    m_http->PostForm(url, {{"data", data}}, [](const Platform::Net::HttpResponse& response) {
        // Nothing depends on the answer; it is only noted.
        Platform::Log::Debug(
            K_TAG, std::string("failure report: ") + Platform::Net::OutcomeName(response.outcome));
    });
}

void ConnectionManager::SetFailureReportSender(FailureReportSender sender) {
    InstalledReportSender() = std::move(sender);
}

void ConnectionManager::AddConnectionLog(std::string_view key, std::string_view value) {
    // Indexing adds a missing key at the end and overwrites an existing one without moving it, so
    // writing A, B, A leaves the order A, B with the newer value in A.
    Logs()[std::string(key)] = std::string(value);
    Platform::Log::Debug(K_TAG, "connection log: " + std::string(key) + " = " + std::string(value));
}

void ConnectionManager::ClearConnectionLogs() {
    // The log and the connect flag are reset together, since the flag only has meaning for the
    // time the current log covers.
    Logs() = Json::object();
    s_connectedSinceLogStart = false;
}

// A reference to the live log, not a snapshot: later entries show up in it, and clearing empties
// it. Copy it to keep a state.
const ConnectionManager::Json& ConnectionManager::ConnectionLogs() {
    return Logs();
}

void ConnectionManager::TraceStep(std::string_view step, const Json& fields) {
    if (!Platform::Trace::Active())
        return;
    // The double braces make an object with one member, not an array. "step" is written first and
    // stays first in the line; a field of the same name would replace its value.
    Json line = {{"step", std::string(step)}};
    // Iterator key() throws for anything but an object, so other JSON kinds add no fields.
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    }
    Platform::Trace::Emit("sign_in", line);
}

void ConnectionManager::TraceStep(std::string_view step) {
    TraceStep(step, Json::object());
}

}  // namespace Korvane
