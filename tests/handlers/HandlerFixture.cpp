#include "tests/handlers/HandlerFixture.h"

#include <memory>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "combat/data/CombatStatus.h"
#include "connection/ConnectionManager.h"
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
#include "items/data/ForgeShadersData.h"
#include "platform/services/NotificationService.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace HandlerTest {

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
    using namespace Korvane;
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
    CombatActionsLogger::GetInstance()->ClearAttacksList();
    CombatStatus::SetCombatActive(false);
    ForgeShadersData::rimColors.clear();
    ConnectionManager::email.clear();
    // A fresh local service on this test's data folder.
    Platform::Notifications::SetService(nullptr);
}

}  // namespace

void HandlerFixture::SetUp() {
    EngineTest::SetUp();
    m_savedLogLevel = Platform::Log::GetMinLevel();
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
    Korvane::ConnectionManager* manager = Korvane::ConnectionManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    core = manager->GetCoreManager();
    ASSERT_NE(core, nullptr);
    core->Initialize("http://game.test/core/");
    ASSERT_NE(socket, nullptr);
    socket->RaiseConnect();
    socket->Deliver("s_login", Json::array({Json{{"seq", 1}}}));
    ASSERT_TRUE(core->IsLoggedIn());
    // What sign-in wrote is not the test's business.
    ResetGameData();
    log.Clear();
}

void HandlerFixture::TearDown() {
    EngineTest::TearDown();
    Platform::Log::SetMinLevel(m_savedLogLevel);
    Platform::Log::SetConsoleEnabled(true);
    Korvane::SocketManager::SetSocketClientFactory(nullptr);
    Korvane::UISetup::Uninstall();
    Korvane::Localization::LocalizationManager::Shutdown();
    ResetGameData();
}

Json HandlerFixture::Sub(std::string_view name, const Json& payload) {
    Json sub = {{"command", std::string(name)}};
    for (auto it = payload.begin(); it != payload.end(); ++it) sub[it.key()] = it.value();
    return sub;
}

void HandlerFixture::Deliver(const Json& subcommands) {
    socket->Deliver("subcommands_pack",
                    Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
}

std::vector<std::string> HandlerFixture::HandlerWarnings() const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == Platform::LogLevel::Warning && e.tag == "CoreManager")
            out.push_back(e.message);
    }
    return out;
}

std::vector<std::string> HandlerFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : log.Entries()) {
        if (e.level == Platform::LogLevel::Error)
            out.push_back(e.tag + ": " + e.message);
    }
    return out;
}

}  // namespace HandlerTest
