#include "fuzz/FuzzClient.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "combat/data/CombatStatus.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/SocketClient.h"
#include "connection/SocketManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/scenes/LoadingUI.h"
#include "foundation/sound/MenuAudioListener.h"
#include "foundation/ui/UISetup.h"
#include "items/data/ForgeShadersData.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/net/SocketIoPacket.h"
#include "platform/services/NotificationService.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Korvane::Fuzz {
namespace {

// A socket that never touches the network: the fixture hands it events.
class ScriptedSocket final : public SocketClient {
public:
    void Connect() override {}
    void Close() override { m_connected = false; }
    bool Emit(std::string_view, const Json&) override { return m_connected; }
    bool IsConnected() const override { return m_connected; }
    void OnEvent(EventHandler handler) override { m_onEvent = std::move(handler); }
    void OnConnect(std::function<void()> handler) override { m_onConnect = std::move(handler); }
    void OnDisconnect(std::function<void(std::string_view)>) override {}
    void OnReconnect(std::function<void(int)>) override {}
    void OnConnectError(std::function<void(std::string_view)>) override {}
    void OffAll() override {
        m_onEvent = nullptr;
        m_onConnect = nullptr;
    }

    void RaiseConnect() {
        m_connected = true;
        if (auto handler = m_onConnect)
            handler();
    }
    void Deliver(std::string_view event, const Json& args) {
        if (auto handler = m_onEvent)
            handler(event, args);
    }

private:
    bool m_connected = false;
    EventHandler m_onEvent;
    std::function<void()> m_onConnect;
};

ScriptedSocket* g_socket = nullptr;
Client* g_client = nullptr;
const std::filesystem::path* g_scratchToRemove = nullptr;

// A scene change (fades, the loading screen, the load) runs over many frames.
// Left alone it would go on through the next inputs: each of them would start
// from somewhere else, and every one would look to the fuzzer like a leak (a
// full leak scan each). It is played to its end in the input that began it,
// in frames as long as the engine takes one to be.
constexpr double kSettleFrameSeconds = 1.0 / 3.0;
// The longest change, a load that waits for the characters: the fades and
// the loading screen's 30-second time-out.
constexpr int kSettleFrameLimit = 128;

bool SceneChangeUnderWay() {
    if (LoadingUI::GetInstance())
        return true;
    const LoadingManager* loading = LoadingManager::Instance();
    return loading && (loading->IsFadingToBlack() || loading->IsFadingToTransparent() ||
                       loading->RunningRoutineCount() > 0);
}

void SettleSceneChange() {
    for (int frame = 0; frame < kSettleFrameLimit && SceneChangeUnderWay(); ++frame)
        Platform::Engine::Step(kSettleFrameSeconds);
}

std::filesystem::path StorePath() {
    return ScratchFolder() / Platform::KeyValueStore::kFileName;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
    if (Platform::Net::SocketIo::JsonDepth(text) > Platform::Net::SocketIo::K_MAX_JSON_DEPTH)
        return std::nullopt;
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

const std::filesystem::path& ScratchFolder() {
    // In memory where the machine has it: some inputs make the client save
    // its settings, and a disk flush per input would halve the speed.
    static const std::filesystem::path folder = [] {
        std::error_code ignored;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ignored))
            base = std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("korvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made, ignored);
        // The exit handler runs after this static is destroyed (it was
        // registered first): it removes a copy that is never destroyed.
        g_scratchToRemove = new std::filesystem::path(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*g_scratchToRemove, ignored);
        });
        return made;
    }();
    return folder;
}

Client& Client::Get() {
    if (!g_client)
        g_client = new Client();
    return *g_client;
}

Client::Client() {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Log::SetMinLevel(Platform::LogLevel::Info);
    Platform::DataFolder::Set(ScratchFolder());
    Platform::KeyValueStore::Instance().Open(StorePath());
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    // Server texts land in the loaded dictionary: it is loaded again after
    // an input that changed it, never otherwise.
    Localization::LocalizationManager::AddLanguageChangedListener(
        [this] { m_textsChanged = true; });
    UISetup::Install();
    // Made on first use by the handlers that need them, and kept: made here,
    // so no input is the one that first makes them.
    LoadingManager::GetInstance();
    MenuAudioListener::GetAudioListener();
    SocketManager::SetSocketClientFactory([](const std::string&) {
        auto made = std::make_unique<ScriptedSocket>();
        g_socket = made.get();
        return made;
    });
    m_core = ConnectionManager::GetInstance()->GetCoreManager();
    SignIn();
    Reset();
}

void Client::SignIn() {
    m_core->Initialize("http://game.test/core/");
    if (!g_socket)
        std::abort();
    g_socket->RaiseConnect();
    // The connect starts the games-service sign-in, answered a moment later;
    // its answer comes here, not in whichever input would be running then.
    Platform::Engine::Step(kSettleFrameSeconds);
    Platform::Engine::Step(kSettleFrameSeconds);
    g_socket->Deliver("s_login", Json::array({Json{{"seq", 1}}}));
    if (!m_core->IsLoggedIn())
        std::abort();
    m_seqAfterSignIn = m_core->Seq();
    m_firstConnectionAfterSignIn = m_core->IsFirstConnection();
}

void Client::Deliver(std::string_view event, const Json& args) {
    if (g_socket)
        g_socket->Deliver(event, args);
}

void Client::DeliverSubcommands(Json subcommands) {
    Json pack = Json::object();
    pack["subcommands"] = std::move(subcommands);
    Deliver("subcommands_pack", Json::array({std::move(pack)}));
}

void Client::DeliverSubcommandsWithoutConnectionManager(Json subcommands) {
    ReplaceConnectionManager([&] { DeliverSubcommands(std::move(subcommands)); });
}

void Client::ReplaceConnectionManager(const std::function<void()>& whileGone) {
    ConnectionManager* manager = ConnectionManager::Instance();
    if (!manager) {
        whileGone();
        return;
    }
    Platform::GameObject& object = manager->GetGameObject();
    Platform::Destroy(*manager);
    Platform::Engine::Step(1.0 / 60.0);
    whileGone();
    auto again = object.AddComponent<ConnectionManager>();
    if (!again)
        std::abort();
    again->coreManager = Platform::Ref<CoreManager>(*m_core);
}

void Client::Reset() {
    // Notifications the handlers scheduled would pile up from input to input
    // (and every input would look like a leak to the fuzzer).
    Platform::NotificationService& notifications = Platform::Notifications::Instance();
    if (!notifications.Scheduled().empty())
        notifications.CancelAll();
    // One frame: what the handlers destroyed goes, their routines run once.
    Platform::Engine::Step(1.0 / 60.0);
    SettleSceneChange();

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

    if (m_textsChanged) {
        Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
        m_textsChanged = false;
    }
    // A logout waits for the server to forget the device, still signed in;
    // that answer would end the session in whichever later input the fuzzer
    // made of it. A new connection manager waits for nothing.
    if (ConnectionManager* manager = ConnectionManager::Instance();
        manager && manager->IsLogoutPending())
        ReplaceConnectionManager([] {});
    // A numbered pack or a sign-out moved the stream on: sign in afresh.
    if (!g_socket || !m_core->IsLoggedIn() || m_core->Ack() != 1) {
        SignIn();
        SettleSceneChange();
    }
    // The first character reply of a session picks the first scene.
    m_core->SetIsFirstConnection(m_firstConnectionAfterSignIn);
    // Commands the handlers (and a sign-in) sent wait for an acknowledgement
    // that never comes here: dropped, and numbering starts where sign-in left it.
    m_core->ResetCommandsBuffer();
    m_core->SetSeq(m_seqAfterSignIn);
}

void Client::Shutdown() {
    if (!g_client)
        return;
    UISetup::Uninstall();
    Localization::LocalizationManager::Shutdown();
    SocketManager::SetSocketClientFactory(nullptr);
    Platform::Engine::Shutdown();
    delete g_client;
    g_client = nullptr;
    g_socket = nullptr;
}

}  // namespace Korvane::Fuzz
