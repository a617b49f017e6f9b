#include "tests/dispatch/DispatchFixture.h"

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

namespace DispatchTest {

bool ScriptedSocket::Emit(std::string_view event, const Json& map) {
    if (!m_connected)
        return false;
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
        auto handler = m_onConnect;
        handler();
    }
}

void ScriptedSocket::Deliver(std::string_view event, const Json& args) {
    if (!m_onEvent)
        return;
    auto handler = m_onEvent;
    handler(event, args);
}

namespace {

void ResetGameData() {
    Korvane::CharacterManager::ResetForTesting();
    Korvane::GlobalInfo::ResetForTesting();
    Korvane::CustomizationDatabase::ResetForTesting();
    Korvane::ItemTypesDatabase::ResetForTesting();
    Korvane::ItemDefinitionsDatabase::ResetForTesting();
    Korvane::ItemEvolutionsDatabase::ResetForTesting();
    Korvane::CurrenciesDatabase::currencies.clear();
    Korvane::VillageBuildingsDatabase::ResetForTesting();
    Korvane::TalentDatabase::ResetInstance();
    Korvane::CampaignDatabase::ResetInstance();
    Korvane::CombatDataManager::GetInstance()->ClearData();
    // A fresh local service on this test's data folder.
    Platform::Notifications::SetService(nullptr);
}

}  // namespace

void DispatchFixture::SetUp() {
    EngineTest::SetUp();
    m_savedLogLevel = Platform::Log::GetMinLevel();
    // The log is read through the capture; the console would only be noise.
    Platform::Log::SetConsoleEnabled(false);
    ResetGameData();
    Korvane::Localization::LocalizationManager::Shutdown();
    Korvane::Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Korvane::Localization::LocalizationManager::LoadLanguage(
        Korvane::Localization::Language::English);
    Korvane::UISetup::Install();

    Korvane::SocketManager::SetSocketClientFactory([this](const std::string&) {
        auto made = std::make_unique<ScriptedSocket>();
        socket = made.get();
        return made;
    });
    manager = Korvane::ConnectionManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    core = manager->GetCoreManager();
    ASSERT_NE(core, nullptr);
    core->Initialize("http://game.test/core/");
    ASSERT_NE(socket, nullptr);
    socket->RaiseConnect();
    socket->Deliver("s_login", Json::array({Json{{"seq", 1}}}));
    ASSERT_TRUE(core->IsLoggedIn());
    socket->emits.clear();
    log.Clear();
}

void DispatchFixture::TearDown() {
    EngineTest::TearDown();
    Platform::Log::SetMinLevel(m_savedLogLevel);
    Platform::Log::SetConsoleEnabled(true);
    Korvane::SocketManager::SetSocketClientFactory(nullptr);
    Korvane::UISetup::Uninstall();
    Korvane::Localization::LocalizationManager::Shutdown();
    ResetGameData();
}

Json DispatchFixture::Sub(std::string_view name, const Json& payload) {
    Json sub = {{"command", std::string(name)}};
    for (auto it = payload.begin(); it != payload.end(); ++it) sub[it.key()] = it.value();
    return sub;
}

Json DispatchFixture::Pack(const Json& subcommands) {
    return {{"seq", core->Ack() + 1}, {"subcommands", subcommands}};
}

void DispatchFixture::Deliver(const Json& pack) {
    m_args = Json::array({pack});
    DeliverStaged();
}

const Json& DispatchFixture::StagePack(const Json& subcommands) {
    m_args = Json::array({Pack(subcommands)});
    return m_args[0];
}

void DispatchFixture::DeliverStaged() {
    socket->Deliver("subcommands_pack", m_args);
}

void DispatchFixture::DeliverSubcommands(const Json& subcommands) {
    Deliver(Pack(subcommands));
}

std::vector<std::string> DispatchFixture::CommandsSent() const {
    std::vector<std::string> names;
    for (const auto& e : socket->emits) {
        if (e.event == "command")
            names.push_back(e.data.value("command", ""));
    }
    return names;
}

std::vector<std::string> DispatchFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == Platform::LogLevel::Error)
            out.push_back(e.message);
    }
    return out;
}

std::vector<std::string> DispatchFixture::Warnings() const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == Platform::LogLevel::Warning)
            out.push_back(e.message);
    }
    return out;
}

}  // namespace DispatchTest

namespace DispatchTest {

std::vector<std::string> DispatchFixture::HandlerWarnings() const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == Platform::LogLevel::Warning && e.tag == "CoreManager")
            out.push_back(e.message);
    }
    return out;
}

}  // namespace DispatchTest
