/*
 * Builds the connection screen, picks the socket endpoint from a version reply and starts the
 * connection. Create assembles the parts; Start launches the query, whose reply goes through
 * OnVersionQueryDone and SetSocketServerURL to Connect, which hands the URL to CoreManager. From
 * there ConnectionManager leads the sign-in and calls back through three events: show the choices,
 * ask about a found account, or register at once. Beside this a watchdog waits and sends the
 * connection log if no socket came up. The endpoint must be set before Connect, which reads it
 * from Constants.
 */
#include "connection/ConnectionUI.h"

#include <chrono>
#include <clocale>
#include <locale>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "connection/ConnectionAccountFoundUI.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ScreenWidgets.h"
#include "connection/notifications/AnalyticsManager.h"
#include "connection/recovery/RecoveryUI.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/EVolumeType.h"
#include "foundation/sound/MenuAudioListener.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ConnectionUI";
constexpr const char* K_FTUE_WEB_REQUEST = "FTUE_Ostrel Web Request";
constexpr const char* K_FTUE_CLICK_CONNECTION = "FTUE_Click Connection";

using Json = nlohmann::ordered_json;

// Empty by default, which StartVersionQuery takes as the sign to use its own HTTP client.
ConnectionUI::VersionQuery& InstalledVersionQuery() {
    static ConnectionUI::VersionQuery query;
    return query;
}

// Which endpoint a url is; "production" when both are the same.
// The endpoint the version query chose, with the URL it set: when one URL
// serves as both (a --server override), the name says which was chosen.
struct EndpointChoice {
    std::string url;
    std::string name;
};
EndpointChoice& Chosen() {
    static EndpointChoice choice;
    return choice;
}

std::string EndpointName(const std::string& url) {
    // The recorded choice counts only while the URL still matches it. If staging was chosen and
    // both endpoints share one URL, this returns "staging", where the comparisons below would say
    // "production".
    if (!Chosen().name.empty() && url == Chosen().url)
        return Chosen().name;
    if (url == Constants::PRODUCTION_SOCKET_SERVER())
        return "production";
    if (url == Constants::STAGING_SOCKET_SERVER())
        return "staging";
    return "other";
}

}  // namespace

// Takes effect at the next StartVersionQuery. An empty function brings the HTTP client back.
void ConnectionUI::SetVersionQuery(VersionQuery query) {
    InstalledVersionQuery() = std::move(query);
}

ConnectionUI::ConnectionUI() = default;

ConnectionUI::~ConnectionUI() = default;

Platform::Ref<ConnectionUI> ConnectionUI::Create() {
    using namespace Platform;
    auto canvas = Ref<GameObject>(UIFactory::CreateCanvas("ConnectionCanvas")->GetGameObject());
    canvas->AddComponent<ScreenControllerUI>();

    // Everything below is in place before the screen wakes.
    auto screenObject = GameObject::Create("ConnectionUI", canvas);
    // Awake shows and hides parts that do not exist yet at this point, so the object stays
    // inactive until the fields are filled.
    screenObject->SetActive(false);
    auto screen = screenObject->AddComponent<ConnectionUI>();
    // The button actions capture this handle instead of a bare pointer to the screen.
    Ref<ConnectionUI> self = screen;

    auto connecting = UIFactory::CreateRect("Connecting", canvas, {800, 200});
    ScreenWidgets::Label(connecting, "Text", "#CONNECTING", 40, {800, 80}, {0, 0});
    screen->connecting = connecting;

    auto choices = UIFactory::CreateRect("PlayOptions", canvas, {1000, 400});
    UIFactory::RectOf(choices)->SetAnchoredPosition({0, -300});
    ScreenWidgets::ActionButton(choices, "ContinueButton", "GUIUtils/ButtonGreen", "#CONTINUE",
                                {0, 60}, *screen, [self] { self->OnClickContinue(); }, {480, 110});
    ScreenWidgets::ActionButton(choices, "EmailButton", "GUIUtils/ButtonBlue", "#RECOVER_BY_EMAIL",
                                {0, -80}, *screen, [self] { self->OnClickEmail(); }, {480, 100});
    // Created empty. Awake writes the localised platform name into it, and ShowFoundGPOrGCAccount
    // reads that name back for its question.
    screen->gcgpText = ScreenWidgets::Label(choices, "GooglePlay", "", 28, {900, 50}, {0, -170});
    screen->playOptionButtonsGO = choices;

    auto recovery = RecoveryUI::Create(canvas);
    // The recovery screen gets the same two objects this screen switches, so a change to either is
    // seen by both. If it could not be made, recoveryUI stays empty and OnClickEmail logs an
    // error.
    if (recovery) {
        recovery->playOptionButtonsGO = choices;
        recovery->connectingGO = connecting;
    }
    screen->recoveryUI = recovery;
    screen->connectionAccountFoundUI = ConnectionAccountFoundUI::Create(canvas);

    // Has to come after the last field is set: activation wakes the screen, which subscribes to
    // the events and needs connecting, the choices and gcgpText in place.
    screenObject->SetActive(true);
    return screen;
}

// ---- Life ------------------------------------------------------------------------

void ConnectionUI::Awake() {
    // Every number the client writes or parses from here on uses "." and no
    // group separators, whatever the machine's locale.
    std::setlocale(LC_ALL, "C");
    // The C call above serves functions such as printf and strtod; this one serves C++ streams
    // constructed from now on. Streams that already exist keep the locale they had.
    std::locale::global(std::locale::classic());

    // May create the persistent manager, and with it the CoreManager that Connect needs. The
    // handle can be empty, so its users check it.
    connectionManager = Platform::Ref<ConnectionManager>(ConnectionManager::GetInstance());
    SetChoicesShown(false);
    SetConnectingShown(true);
    MenuAudioListener::GetAudioListener();
    if (auto* text = gcgpText.Get())
        text->SetText(Localization::LocalizationManager::GetLocalizedValue("#GOOGLE_PLAY"));
    // Made here because Start sends the version query through it.
    m_http = std::make_unique<Platform::Net::HttpClient>();
}

void ConnectionUI::OnEnable() {
    // Subscribing twice would lose the first ids and run every answer twice.
    if (m_subscribed)
        return;
    m_subscribed = true;
    const Platform::Ref<ConnectionUI> self(*this);
    m_onShowChoices = ConnectionManager::OnHideConnectingImageAndShowLowerBarEvent.Add([self] {
        if (auto* screen = self.Get())
            screen->HideConnectingImageAndShowLowerBar();
    });
    m_onFoundAccount = ConnectionManager::OnFoundGPOrGCAccountEvent.Add(
        [self](const std::string& id, const std::string& password, const std::string& name) {
            if (auto* screen = self.Get())
                screen->ShowFoundGPOrGCAccount(id, password, name);
        });
    // A recovery that found nothing takes the same path as a press on Continue, including its
    // analytics event and the switch back to the connecting picture.
    m_onRegisterNow = ConnectionManager::OnRegisterNewUserEvent.Add([self] {
        if (auto* screen = self.Get())
            screen->OnClickContinue();
    });
}

// Stopping the routines also ends a waiting watchdog, so a screen put away within the 10 s sends
// no failure report.
void ConnectionUI::OnDisable() {
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
    if (!m_subscribed)
        return;
    m_subscribed = false;
    ConnectionManager::OnHideConnectingImageAndShowLowerBarEvent.Remove(m_onShowChoices);
    ConnectionManager::OnFoundGPOrGCAccountEvent.Remove(m_onFoundAccount);
    ConnectionManager::OnRegisterNewUserEvent.Remove(m_onRegisterNow);
}

void ConnectionUI::OnDestroy() {
    // A query still running is dropped with the screen.
    m_http.reset();
}

void ConnectionUI::Start() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetMusicVolume(GameState::GetMusicVolume());
        sound->SetGUIVolume(GameState::GetGUIVolume());
        sound->SetCombatFXVolume(GameState::GetCombatFXVolume());
    }
    StartVersionQuery();
}

// GetKeyDown reports the press and not the holding, so one press asks for one close. The click
// sounds whether or not a screen was there to close.
void ConnectionUI::Update() {
    if (!Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE))
        return;
    ScreenContract::RequestClose();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_BUTTON_CLICK", false, 1.0f, EVolumeType::GUI);
}

// ---- Version query and endpoint ----------------------------------------------

void ConnectionUI::StartVersionQuery() {
    // Sent once, and only for a player without a stored user id. The flag is set only together
    // with the event, so a returning player leaves it untouched.
    if (!GameState::GetUserOstrelWebRequestFirstTime() && GameState::GetUserId().empty()) {
        AnalyticsManager::ShowNewDesignEvent(K_FTUE_WEB_REQUEST);
        GameState::SetUserOstrelWebRequestFirstTime(true);
    }
    // Started before the query, so its wait covers the query and the socket together. It reads the
    // log and the connect flag only after the wait, which is why clearing them on the next line
    // does no harm.
    StartRoutine(FailureWatchdog());
    // Also resets the connect flag, so a connect event from before this query does not count as a
    // working connection.
    ConnectionManager::ClearConnectionLogs();
    ConnectionManager::AddConnectionLog("GetRequest Enter", "A");

    const std::string url =
        Constants::VERSION_URL() + std::string(K_VERSION_QUERY_PATH) + "?platform=android";
    const Platform::Ref<ConnectionUI> self(*this);
    // The reply may come after the screen is gone; the handle is then empty and the reply is
    // dropped, so Connect does not run.
    auto done = [self](const Platform::Net::HttpResponse& response) {
        if (auto* screen = self.Get())
            screen->OnVersionQueryDone(response);
    };
    // A replacement gets the same URL and callback, so the steps after the reply are the same
    // either way.
    if (const VersionQuery& query = InstalledVersionQuery()) {
        query(url, std::move(done));
        return;
    }
    // Begins with a copy of the client's defaults and changes two of them: the timeout, and the
    // body limit of 64u << 10 = 65,536 bytes.
    Platform::Net::HttpRequestOptions options = m_http->Defaults();
    options.timeout = std::chrono::milliseconds(K_VERSION_QUERY_TIMEOUT_MS);
    // The reply is a few bytes of JSON; anything large is not it.
    options.maxBodyBytes = 64u << 10;
    m_http->Send("GET", url, "", "", options, false, std::move(done));
}

// Ends in Connect for every outcome. A failed query, an unreadable reply or a missing version only
// leaves the endpoint as it was.
void ConnectionUI::OnVersionQueryDone(const Platform::Net::HttpResponse& response) {
    using Platform::Net::EHttpOutcome;
    switch (response.outcome) {
        case EHttpOutcome::SUCCESS:
            // An empty body leaves no success marker, and the parsing below is skipped for it too.
            if (!response.body.empty())
                ConnectionManager::AddConnectionLog("OstrelWebRequest Success", "B4");
            break;
        case EHttpOutcome::CONNECTION_ERROR:
            ConnectionManager::AddConnectionLog("OstrelWebRequest ConnectionError", "B1");
            break;
        case EHttpOutcome::PROTOCOL_ERROR:
            ConnectionManager::AddConnectionLog("OstrelWebRequest ProtocolError", "B3");
            break;
        case EHttpOutcome::DATA_PROCESSING_ERROR:
            ConnectionManager::AddConnectionLog("OstrelWebRequest DataProcessingError", "B2");
            break;
    }

    // Points into body, which is why body is declared out here: it has to live until the version
    // has been traced and passed on below.
    const Json* stagingVersion = nullptr;
    std::optional<Json> body;
    if (response.outcome == EHttpOutcome::SUCCESS && !response.body.empty()) {
        body = Platform::Loose::Parse(response.body);
        if (body && body->is_object()) {
            // A null version is treated like a missing one and does not touch the endpoint.
            if (const Json* value = Platform::Loose::Find(*body, "staging_version");
                value && !value->is_null())
                stagingVersion = value;
        } else {
            Platform::Log::Warning(K_TAG, "version reply is not a JSON object; endpoint unchanged");
        }
    } else if (!response.Ok()) {
        Platform::Log::Warning(K_TAG, std::string("version query failed (") +
                                          Platform::Net::OutcomeName(response.outcome) +
                                          "): " + response.error);
    }
    ConnectionManager::TraceStep("version_query",
                                 {{"outcome", Platform::Net::OutcomeName(response.outcome)},
                                  {"status", response.status},
                                  {"staging_version", stagingVersion ? *stagingVersion : Json()}});
    if (stagingVersion)
        SetSocketServerURL(Platform::Loose::ToText(*stagingVersion));
    // Must follow SetSocketServerURL, because Connect reads the URL that call may just have
    // changed.
    Connect();
}

void ConnectionUI::SetSocketServerURL(std::string_view stagingVersion) {
    // The value arrives as text, so a JSON number and a quoted one are handled alike. Text that is
    // not a whole number must not move the endpoint, hence the early return.
    const std::optional<int> version = Platform::Loose::ParseInt(stagingVersion);
    if (!version) {
        Platform::Log::Warning(K_TAG,
                               "\"staging_version\" is not a whole number; endpoint "
                               "unchanged");
        ConnectionManager::TraceStep("endpoint", {{"staging_version", std::string(stagingVersion)},
                                                  {"choice", "unchanged"}});
        return;
    }
    ConnectionManager::AddConnectionLog("SetSocketServer URL", "C");
    // Production is chosen only when the staging version is above this build's own. With a
    // GAME_VERSION of 50, say, 51 gives production, while 50 and 49 give staging.
    const bool production = *version > Constants::GAME_VERSION;
    Constants::SetSocketServer(production ? Constants::PRODUCTION_SOCKET_SERVER()
                                          : Constants::STAGING_SOCKET_SERVER());
    // The URL is read back from Constants, where Connect reads it too, so the comparison in
    // EndpointName matches until the endpoint changes.
    Chosen() = {Constants::SOCKET_SERVER(), production ? "production" : "staging"};
    ConnectionManager::TraceStep("endpoint", {{"staging_version", std::string(stagingVersion)},
                                              {"choice", production ? "production" : "staging"}});
}

void ConnectionUI::Connect() {
    ConnectionManager::AddConnectionLog("ConnectionUI Connect", "D");
    const std::string url = Constants::SOCKET_SERVER();
    ConnectionManager::TraceStep("connect", {{"url", url}, {"endpoint", EndpointName(url)}});
    // The core is reached through the persistent manager and either may be missing. Without a core
    // nothing is started, and the watchdog is left to report the failure.
    ConnectionManager* manager = connectionManager.Get();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(K_TAG, "no CoreManager; cannot connect");
        return;
    }
    // This screen's part ends here. Once the socket is up, ConnectionManager's OnSocketInitialized
    // takes over.
    core->Initialize(url);
}

Platform::Routine ConnectionUI::FailureWatchdog() {
    co_await Platform::WaitForSeconds(static_cast<float>(K_FAILURE_WATCHDOG_SECONDS));
    // Looked up after the wait, because the manager may have gone in the meantime.
    ConnectionManager* manager = connectionManager.Get();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    // A socket that never connected still reports itself open: only a
    // connect event since the query started counts as up.
    const bool up =
        core && core->IsSocketActive() && ConnectionManager::HasSocketConnectedSinceLogStart();
    if (up) {
        // The markers were gathered for a failure report that is not needed now. The connect flag
        // is reset with them, after it was read above.
        ConnectionManager::ClearConnectionLogs();
        co_return;
    }
    Platform::Log::Warning(K_TAG, "no connection 10 s after start; sending the failure report");
    // The log still holds the steps reached so far, so the last marker shows how far the
    // connection came.
    if (manager)
        manager->SendUnableToConnectData();
}

// ---- Screen actions ------------------------------------------------------------

void ConnectionUI::OnClickContinue() {
    // The same once-only rule as for the web request event. It also applies when registration
    // starts without a press, through the register event.
    if (!GameState::GetClickConnectionFirstTime() && GameState::GetUserId().empty()) {
        AnalyticsManager::ShowNewDesignEvent(K_FTUE_CLICK_CONNECTION);
        GameState::SetClickConnectionFirstTime(true);
    }
    ConnectionManager::TraceStep("register");
    ConnectionManager* manager = connectionManager.Get();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr) {
        // All three stored platform ids go with the request; those not stored are sent as empty
        // strings.
        core->C_Register(GameState::GetFacebookId(), GameState::GetGameCenterId(),
                         GameState::GetGooglePlayId());
    }
    // The choices go away while the reply is awaited. If it lacks credentials, OnUserRegisterDone
    // raises the event that brings them back.
    SetChoicesShown(false);
    SetConnectingShown(true);
}

void ConnectionUI::OnClickEmail() {
    if (auto* recovery = recoveryUI.Get()) {
        recovery->Show();
    } else {
        Platform::Log::Error(K_TAG, "no recovery screen in this scene");
    }
}

void ConnectionUI::ShowFoundGPOrGCAccount(const std::string& userId, const std::string& password,
                                          const std::string& characterName) {
    SetConnectingShown(false);
    SetChoicesShown(false);
    // A socket rebuilt while the question is open must not ask again.
    GameState::SetTempUserId(userId);
    // Held here until the player answers: only the temporary id is in the settings so far, and the
    // real credentials are stored when Yes calls Login.
    foundGPOrGCAccountUserId = userId;
    foundGPOrGCAccountPassword = password;

    using Localization::LocalizationManager;
    const std::string title = LocalizationManager::GetLocalizedValue("#notice");
    std::string question = LocalizationManager::GetLocalizedValue("#found_gp_gc_account");
    const std::string platformName = gcgpText ? gcgpText->GetText() : std::string();
    // Fills the two placeholders, character first. A text like "Enter with @1 (@2)?" and the name
    // "Iron Fist" become "Enter with Iron Fist (...)?", with the label's platform name in the
    // brackets.
    question = Replaced(Replaced(std::move(question), "@1", characterName), "@2", platformName);

    auto* dialog = connectionAccountFoundUI.Get();
    if (!dialog) {
        Platform::Log::Error(K_TAG, "no found-account dialog in this scene");
        return;
    }
    // The actions run later, when the dialog closes, so they hold a handle and do nothing if the
    // screen is gone.
    const Platform::Ref<ConnectionUI> self(*this);
    dialog->Show(
        title, question,
        [self] {
            ConnectionUI* screen = self.Get();
            if (!screen)
                return;
            ConnectionManager::TraceStep("found_account_answer", {{"enter", true}});
            if (auto* manager = screen->connectionManager.Get())
                manager->Login(screen->foundGPOrGCAccountUserId,
                               screen->foundGPOrGCAccountPassword);
            // Closing the dialog has already run the No action, which hid the connecting picture
            // and showed the choices. Both are set again here, or the choices would stay up during
            // the login.
            screen->SetConnectingShown(true);
            screen->SetChoicesShown(false);
        },
        [self] {
            ConnectionUI* screen = self.Get();
            if (!screen)
                return;
            // Nothing is sent on a No. The player goes on from the choices, with a new account or
            // recovery by e-mail.
            screen->SetConnectingShown(false);
            screen->SetChoicesShown(true);
        });
}

// Reached when TryEnterGame finds nothing stored to sign in with, and when a registration reply
// lacks its credentials.
void ConnectionUI::HideConnectingImageAndShowLowerBar() {
    ConnectionManager::TraceStep("first_start_choices");
    SetConnectingShown(false);
    SetChoicesShown(true);
}

void ConnectionUI::SetChoicesShown(bool shown) {
    SetShown(playOptionButtonsGO, shown);
}

void ConnectionUI::SetConnectingShown(bool shown) {
    SetShown(connecting, shown);
}

}  // namespace Korvane
