// The start-up burst: what handling the catalogues the server sends after
// sign-in costs (every catalogue, 2.7 MB of JSON in four packs, from
// tests/dispatch/fixtures/initial_data_burst.json), next to the bare JSON
// parse of the same bytes.
//
//   ParseBurst             the packs' text to JSON maps, nothing else, as the
//                          socket reads them (ParseBurstLibrary: through the
//                          JSON library's parser instead)
//   DispatchBurst          the parsed packs through CoreManager's dispatcher
//                          and every handler (the catalogues rebuilt)
//   ParseAndDispatchBurst  both, as a pack arriving on the socket costs
//   DispatchLookupOnly     a pack of 156 subcommands without payload: the
//                          dispatcher's own cost per subcommand

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/JsonReader.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;

// One engine and CoreManager for the whole program, on a manual clock, with
// its settings in a temporary folder.
class Client {
public:
    Client() {
        m_folder = std::filesystem::temp_directory_path() / "korvane-dispatch-bench";
        std::filesystem::create_directories(m_folder);
        Platform::Log::SetConsoleEnabled(false);
        Platform::DataFolder::Set(m_folder);
        Platform::KeyValueStore::Instance().Open(m_folder / Platform::KeyValueStore::kFileName);
        Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
        Korvane::Localization::LocalizationManager::LoadHelperEnglishLanguage();
        Korvane::Localization::LocalizationManager::LoadLanguage(
            Korvane::Localization::Language::English);
        core = Korvane::ConnectionManager::GetInstance()->GetCoreManager();

        const auto text = Platform::Files::ReadAll(
            std::string(KORVANE_SOURCE_DIR) + "/tests/dispatch/fixtures/initial_data_burst.json");
        const Json burst = text ? Json::parse(*text, nullptr, false) : Json();
        if (!burst.is_object() || !burst.contains("packs"))
            return;
        // As the server sends them: one text per pack, no "seq" (taken as it comes).
        for (const Json& pack : burst["packs"]) {
            packTexts.push_back(pack.dump());
            bytes += packTexts.back().size();
        }
    }
    ~Client() {
        Platform::Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    Korvane::CoreManager* core = nullptr;
    std::vector<std::string> packTexts;
    size_t bytes = 0;

private:
    std::filesystem::path m_folder;
};

Client& TheClient() {
    static Client client;
    return client;
}

bool Ready(benchmark::State& state) {
    if (TheClient().core && !TheClient().packTexts.empty())
        return true;
    state.SkipWithError("no engine or no burst fixture");
    return false;
}

std::vector<Json> ParsedPacks() {
    std::vector<Json> packs;
    for (const std::string& text : TheClient().packTexts)
        packs.push_back(Platform::JsonReader::Parse(text));
    return packs;
}

void ParseBurst(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        for (const std::string& text : TheClient().packTexts) {
            Json pack = Platform::JsonReader::Parse(text);
            benchmark::DoNotOptimize(pack);
            Platform::JsonReader::Release(pack);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheClient().bytes));
}
BENCHMARK(ParseBurst)->Unit(benchmark::kMillisecond);

// The same through the JSON library's own parser, for comparison.
void ParseBurstLibrary(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        for (const std::string& text : TheClient().packTexts) {
            Json pack = Json::parse(text, nullptr, false);
            benchmark::DoNotOptimize(pack);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheClient().bytes));
}
BENCHMARK(ParseBurstLibrary)->Unit(benchmark::kMillisecond);

void DispatchBurst(benchmark::State& state) {
    if (!Ready(state))
        return;
    const std::vector<Json> packs = ParsedPacks();
    for (auto _ : state) {
        for (const Json& pack : packs) TheClient().core->R_OnSubcommandsPackReceived(pack);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheClient().bytes));
}
BENCHMARK(DispatchBurst)->Unit(benchmark::kMillisecond);

void ParseAndDispatchBurst(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state) {
        for (const std::string& text : TheClient().packTexts) {
            Json pack = Platform::JsonReader::Parse(text);
            TheClient().core->R_OnSubcommandsPackReceived(pack);
            Platform::JsonReader::Release(pack);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheClient().bytes));
}
BENCHMARK(ParseAndDispatchBurst)->Unit(benchmark::kMillisecond);

// Names only, each bound to a handler that finds its keys missing and
// returns, or raises an event nobody listens to.
void DispatchLookupOnly(benchmark::State& state) {
    if (!Ready(state))
        return;
    Json subcommands = Json::array();
    for (std::string_view name : Korvane::CoreManager::SubcommandNames()) {
        // These two would act on the whole client (sign-out, a settings save).
        if (name == "s_delete_account" || name == "s_save_game_state")
            continue;
        subcommands.push_back({{"command", std::string(name)}});
    }
    const Json pack = {{"subcommands", subcommands}};
    Platform::Log::SetMinLevel(Platform::LogLevel::Error);
    for (auto _ : state) TheClient().core->R_OnSubcommandsPackReceived(pack);
    Platform::Log::SetMinLevel(Platform::LogLevel::Info);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * subcommands.size()));
}
BENCHMARK(DispatchLookupOnly);

}  // namespace

BENCHMARK_MAIN();
