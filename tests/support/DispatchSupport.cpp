/*
 * Plays the server's side of the protocol in memory, so the client's handlers run without a
 * network. Setup empties the game tables, installs a factory that hands out a scripted socket,
 * then raises the connect and the login on it; a test starts signed in, with no emits and no log
 * lines. From there packs go in through Deliver, and the replies are read from the socket's list
 * of emits and from the log capture. The helpers share the bare socket pointer and two counters
 * that mark which emits were already taken, so they work only once setup has succeeded.
 */
#include "tests/support/DispatchSupport.h"

#include <memory>

#include "combat/data/CombatDataManager.h"
#include "connection/SocketManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/UISetup.h"
#include "platform/services/NotificationService.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Korvane::Testing {

bool ScriptedSocket::Emit(std::string_view event, const Json& map) {
    if (!m_connected)
        return false;
    // A refused emit leaves no record, so emits lists just what was sent while connected.
    emits.push_back({std::string(event), map});
    return true;
}

void ScriptedSocket::OffAll() {
    m_onEvent = nullptr;
    m_onConnect = nullptr;
}

void ScriptedSocket::RaiseConnect() {
    m_connected = true;
    if (m_onConnect) {
        // The handler runs from a copy because it may call OffAll or OnConnect, which would
        // destroy the stored function in the middle of its own call.
        auto handler = m_onConnect;
        handler();
    }
}

void ScriptedSocket::Deliver(std::string_view event, const Json& args) {
    if (!m_onEvent)
        return;
    // Copied for the same reason as in RaiseConnect. The connected flag is not checked here, so
    // events can arrive even before RaiseConnect.
    auto handler = m_onEvent;
    handler(event, args);
}

std::vector<std::string> ScriptedSocket::CommandsSent() const {
    std::vector<std::string> names;
    for (const auto& e : emits) {
        if (e.event == "command")
            names.push_back(e.data.value("command", ""));
    }
    return names;
}

// Runs in SetUp with the engine up and again in TearDown after the engine has shut down, so an
// override must not rely on a running engine.
void SignedInFixture::ResetGameData() {
    CharacterManager::ResetForTesting();
    GlobalInfo::ResetForTesting();
    CustomizationDatabase::ResetForTesting();
    ItemTypesDatabase::ResetForTesting();
    ItemDefinitionsDatabase::ResetForTesting();
    ItemEvolutionsDatabase::ResetForTesting();
    CurrenciesDatabase::currencies.clear();
    VillageBuildingsDatabase::ResetForTesting();
    TalentDatabase::ResetInstance();
    CampaignDatabase::ResetInstance();
    CombatDataManager::GetInstance()->ClearData();
    // A fresh local service on this test's data folder.
    Platform::Notifications::SetService(nullptr);
}

void SignedInFixture::SetUp() {
    EngineTest::SetUp();
    m_savedLogLevel = Platform::Log::GetMinLevel();
    // The log is read through the capture; the console would only be noise.
    Platform::Log::SetConsoleEnabled(false);
    ResetGameData();
    Localization::LocalizationManager::Shutdown();
    Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    UISetup::Install();

    // Must be installed before core->Initialize, which is expected to run it. Ownership goes to
    // the caller; the fixture keeps a bare pointer that is valid only as long as the client keeps
    // that socket.
    SocketManager::SetSocketClientFactory([this](const std::string&) {
        auto made = std::make_unique<ScriptedSocket>();
        socket = made.get();
        return made;
    });
    manager = ConnectionManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    core = manager->GetCoreManager();
    ASSERT_NE(core, nullptr);
    core->Initialize("http://game.test/core/");
    ASSERT_NE(socket, nullptr);
    // Connect first: until then Emit refuses everything, including what the client sends in answer
    // to the login.
    socket->RaiseConnect();
    socket->Deliver("s_login", Json::array({Json{{"seq", 1}}}));
    ASSERT_TRUE(core->IsLoggedIn());
    socket->emits.clear();
    log.Clear();
}

void SignedInFixture::TearDown() {
    EngineTest::TearDown();
    Platform::Log::SetMinLevel(m_savedLogLevel);
    Platform::Log::SetConsoleEnabled(true);
    // The factory captures this fixture, so it must not stay behind once the fixture is destroyed.
    SocketManager::SetSocketClientFactory(nullptr);
    UISetup::Uninstall();
    Localization::LocalizationManager::Shutdown();
    ResetGameData();
}

void SignedInFixture::Deliver(const Json& subcommands) {
    // With Ack() at 4 the pack goes out as seq 5.
    socket->Deliver("subcommands_pack",
                    Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
}

std::vector<Json> SignedInFixture::TakeCommands() {
    std::vector<Json> out;
    for (size_t i = m_seenEmits; i < socket->emits.size(); ++i) {
        const auto& emit = socket->emits[i];
        if (emit.event != "command")
            continue;
        const int seq = emit.data.value("seq", 0);
        // After seq 1 and 2, a repeated 1 is skipped and 3 is taken. An envelope without a seq
        // reads as 0 and is skipped as well, because the counter starts at 0.
        if (seq <= m_lastCommandSeq)
            continue;
        m_lastCommandSeq = seq;
        out.push_back(emit.data);
    }
    m_seenEmits = socket->emits.size();
    return out;
}

// Uses up the same emits as TakeCommands, so a call to one leaves nothing for the other.
std::vector<std::string> SignedInFixture::TakeCommandNames() {
    std::vector<std::string> names;
    for (const Json& command : TakeCommands())
        names.push_back(command.value("command", std::string()));
    return names;
}

Json SignedInFixture::Sub(std::string_view name, const Json& payload) {
    Json sub = {{"command", std::string(name)}};
    // Insertion order is kept, so "command" stays in front. A payload with its own "command" key
    // would overwrite the name.
    for (auto it = payload.begin(); it != payload.end(); ++it) sub[it.key()] = it.value();
    return sub;
}

std::vector<std::string> SignedInFixture::HandlerWarnings() const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == Platform::LogLevel::Warning && e.tag == "CoreManager")
            out.push_back(e.message);
    }
    return out;
}

std::vector<std::string> SignedInFixture::Messages(Platform::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == level)
            out.push_back(e.message);
    }
    return out;
}

}  // namespace Korvane::Testing
