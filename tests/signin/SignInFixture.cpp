#include "tests/signin/SignInFixture.h"

#include "connection/ConnectionManager.h"
#include "connection/ConnectionUI.h"
#include "connection/CoreManager.h"
#include "connection/SocketManager.h"
#include "connection/notifications/PushMessagingManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/UISetup.h"
#include "foundation/util/Constants.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/GameSignInService.h"
#include "platform/services/PushService.h"
#include "platform/ui/EventSystem.h"

namespace SignInTest {

void ScriptedSocket::Close() {
    // Only an open connection reports its end, so closing twice calls the handler once. The flag
    // falls first, so the handler already sees the socket as closed.
    const bool was = m_connected;
    m_connected = false;
    if (was && m_onDisconnect) {
        // Runs a copy, because the handler may call OffAll, which empties the member while the
        // call is still in progress.
        auto handler = m_onDisconnect;
        handler("io client disconnect");
    }
}

bool ScriptedSocket::Emit(std::string_view event, const Json& map) {
    if (!m_connected)
        return false;
    m_emits.push_back({std::string(event), map});
    return true;
}

void ScriptedSocket::OffAll() {
    m_onEvent = nullptr;
    m_onConnect = nullptr;
    m_onDisconnect = nullptr;
    m_onReconnect = nullptr;
}

void ScriptedSocket::RaiseConnect() {
    m_connected = true;
    if (auto handler = m_onConnect)
        handler();
}

void ScriptedSocket::RaiseDisconnect() {
    // Unlike Close, this calls the handler even when the socket was not connected.
    m_connected = false;
    if (auto handler = m_onDisconnect)
        handler("transport close");
}

void ScriptedSocket::Deliver(std::string_view event, const Json& map) {
    if (auto handler = m_onEvent)
        handler(event, Json::array({map}));
}

void SignInFixture::SetUp() {
    EngineTest::SetUp();
    using namespace Korvane;
    CharacterManager::ResetForTesting();
    Localization::LocalizationManager::Shutdown();
    Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    UISetup::Install();
    Constants::ResetEndpoints();
    ConnectionManager::ClearConnectionLogs();
    trace = std::make_unique<Platform::TraceCapture>();

    Platform::LocalGameSignInService::Options signIn;
    signIn.playerId = K_PLAYER_ID;
    signIn.delaySeconds = 0.0;
    Platform::GameSignIn::SetService(std::make_unique<Platform::LocalGameSignInService>(signIn));
    Platform::LocalPushService::Options push;
    push.tokenDelaySeconds = 0.0;
    Platform::PushMessaging::SetService(std::make_unique<Platform::LocalPushService>(push));
    Platform::CrashReporting::SetService(nullptr);
    PushMessagingManager::ResetForTesting();
    PushMessagingManager::Create();

    SocketManager::SetSocketClientFactory([this](const std::string&) {
        auto socket = std::make_unique<ScriptedSocket>(m_emits);
        // The caller owns the socket; the fixture keeps a borrowed pointer to the newest one,
        // which a rebuild replaces.
        m_socket = socket.get();
        ++m_socketsMade;
        return socket;
    });
    // Nothing here reaches the network.
    ConnectionUI::SetVersionQuery([](const std::string&, auto) {});
    ConnectionManager::SetFailureReportSender([](const std::string&, const std::string&) {});

    manager = ConnectionManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    core = manager->GetCoreManager();
    ASSERT_NE(core, nullptr);
    // Lets the push component learn that its service is available.
    Step();
}

void SignInFixture::TearDown() {
    using namespace Korvane;
    EngineTest::TearDown();
    trace.reset();
    m_socket = nullptr;
    // The factory lambda captures this fixture and must not outlive it.
    SocketManager::SetSocketClientFactory(nullptr);
    ConnectionUI::SetVersionQuery(nullptr);
    ConnectionManager::SetFailureReportSender(nullptr);
    ConnectionManager::ClearConnectionLogs();
    PushMessagingManager::ResetForTesting();
    Platform::GameSignIn::SetService(nullptr);
    Platform::PushMessaging::SetService(nullptr);
    Platform::CrashReporting::SetService(nullptr);
    Constants::ResetEndpoints();
    CharacterManager::ResetForTesting();
    UISetup::Uninstall();
    Localization::LocalizationManager::Shutdown();
    Platform::EventSystem::Reset();
}

void SignInFixture::Connect() {
    core->Initialize(K_URL);
    // Initialize has to make the socket within the call, since no frame runs in between.
    ASSERT_NE(m_socket, nullptr);
    m_serverSeq = 0;
    m_socket->RaiseConnect();
    SettleSignIn();
}

void SignInFixture::SettleSignIn() {
    // The game-service answer comes in a later frame.
    for (int i = 0; i < 3; ++i) Step();
}

void SignInFixture::Answer(std::string_view event, const Json& map) {
    ASSERT_NE(m_socket, nullptr);
    m_socket->Deliver(event, map);
}

void SignInFixture::LoginReply() {
    // Set rather than counted up: a login restarts the server's numbering, so the first Pack
    // afterwards carries 2.
    m_serverSeq = 1;
    Answer("s_login", {{"seq", m_serverSeq}});
}

void SignInFixture::Pack(const Json& subcommands) {
    Answer("subcommands_pack", {{"seq", ++m_serverSeq}, {"subcommands", subcommands}});
}

std::vector<Json> SignInFixture::Commands() const {
    std::vector<Json> out;
    for (const auto& e : m_emits)
        if (e.event == "command")
            out.push_back(e.data);
    return out;
}

std::vector<std::string> SignInFixture::CommandNames() const {
    std::vector<std::string> out;
    for (const auto& c : Commands()) out.push_back(c.value("command", ""));
    return out;
}

Json SignInFixture::LastCommand() const {
    const auto all = Commands();
    // With no command recorded, an empty object lets a test index the result and fail on a
    // comparison instead of reading past the end.
    return all.empty() ? Json::object() : all.back();
}

size_t SignInFixture::Count(const std::string& command) const {
    size_t n = 0;
    for (const auto& c : Commands())
        if (c.value("command", "") == command)
            ++n;
    return n;
}

std::vector<Json> SignInFixture::Steps() const {
    std::vector<Json> out;
    // A trace line that is not valid JSON throws here and fails the test.
    for (const auto& line : trace->Lines("sign_in")) out.push_back(Json::parse(line));
    return out;
}

std::vector<Json> SignInFixture::Steps(const std::string& step) const {
    std::vector<Json> out;
    for (const auto& s : Steps())
        if (s.value("step", "") == step)
            out.push_back(s);
    return out;
}

}  // namespace SignInTest
