/*
 * Records what the senders emit and plays the server's side, so that tests can compare exact
 * packet text. An emit passes through the socket into the session's list, and is refused until
 * RaiseConnect opens the socket. SetUp installs the socket factory before it fetches the manager.
 * Connect must come before Login, which delivers its reply through the socket the factory made.
 */
#include "tests/senders/RecordingSocket.h"

#include "combat/data/CombatDataManager.h"
#include "connection/ConnectionManager.h"
#include "connection/SocketManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/Localization.h"
#include "platform/net/SocketIoPacket.h"

namespace SendersTest {

bool RecordingSocket::Emit(std::string_view event, const Json& map) {
    if (!m_connected)
        return false;
    m_sink.push_back({std::string(event), map, WireOf(event, map)});
    return true;
}

void RecordingSocket::RaiseConnect() {
    m_connected = true;
    if (m_onConnect) {
        // Calling a copy keeps the running function alive even if the handler calls OffAll or sets
        // a new one.
        auto handler = m_onConnect;
        handler();
    }
}

void RecordingSocket::Deliver(std::string_view event, const Json& arg) {
    if (!m_onEvent)
        return;
    auto handler = m_onEvent;
    handler(event, Json::array({arg}));
}

std::string WireOf(std::string_view event, const Json& map) {
    return Platform::Net::SocketIo::EncodeEventWithArgument("/", event, map);
}

void SenderSession::SetUp() {
    EngineTest::SetUp();
    Korvane::CharacterManager::ResetForTesting();
    Korvane::CombatDataManager::GetInstance()->ClearData();
    Korvane::Localization::Localization::SetSystemLanguageSource(nullptr);
    // The caller owns the socket; m_socket only observes it, and points to the newest one if
    // several are made.
    Korvane::SocketManager::SetSocketClientFactory([this](const std::string&) {
        auto socket = std::make_unique<RecordingSocket>(m_emits);
        m_socket = socket.get();
        return socket;
    });
    Korvane::ConnectionManager* manager = Korvane::ConnectionManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    // Only the senders' own commands: the sign-in road is switched off.
    manager->SetEnabled(false);
    core = manager->GetCoreManager();
    ASSERT_NE(core, nullptr);
}

void SenderSession::TearDown() {
    EngineTest::TearDown();
    Korvane::SocketManager::SetSocketClientFactory(nullptr);
    Korvane::Localization::Localization::SetSystemLanguageSource(nullptr);
    Korvane::CombatDataManager::GetInstance()->ClearData();
    Korvane::CharacterManager::ResetForTesting();
    m_socket = nullptr;
}

void SenderSession::Connect() {
    core->Initialize("http://game.test/core/");
    ASSERT_NE(m_socket, nullptr);
    m_socket->RaiseConnect();
}

void SenderSession::Login() {
    ASSERT_NE(m_socket, nullptr);
    m_socket->Deliver("s_login", {{"seq", 1}});
    ASSERT_TRUE(core->IsLoggedIn());
}

// The pointers lead into m_emits, so a further emit or ClearEmits can leave them dangling.
std::vector<const Emitted*> SenderSession::Commands() const {
    std::vector<const Emitted*> out;
    for (const auto& e : m_emits) {
        if (e.event == "command")
            out.push_back(&e);
    }
    return out;
}

}  // namespace SendersTest
