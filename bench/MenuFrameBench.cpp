// One steady 60 Hz frame of the main menu as the executable builds it: its
// scenes registered as the executable registers them, the start-up data the
// local game server sends after a sign-in handled by the protocol layer (every
// catalogue of tools/game-server/fixtures/initial_data.json, then the
// character of character.json filled in as the server fills it for a player
// past the tutorial with three campaign nodes done), the menu scene loaded
// by name (the menu, the items menu and the forge), the start sequence done
// and the menu fighter dressed and idle, nobody touching the screen. Goal:
// under 20 us a frame in a release build, allocating nothing.
//
// Under callgrind only the measured frames are counted:
//   valgrind --tool=callgrind --collect-atstart=no build/release/bench/menu-bench

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <valgrind/callgrind.h>

#include "app/LaunchOptions.h"
#include "app/Scenes.h"
#include "bench/AllocationCounter.h"
#include "combat/FighterComponentTypes.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/UISetup.h"
#include "foundation/util/Constants.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/ui/TouchInputModule.h"

using namespace Korvane;

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Json = nlohmann::ordered_json;

Json Fixture(const char* name) {
    const auto text = Platform::Files::ReadAll(std::string(KORVANE_SOURCE_DIR) +
                                               "/tools/game-server/fixtures/" + name);
    return text ? Json::parse(*text, nullptr, false) : Json();
}

// A copy with every "$name" string replaced by values[name], as the server
// fills its character fixture for an account.
Json Fill(const Json& value, const Json& values) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() > 1 && text[0] == '$' && values.contains(text.substr(1)))
            return values[text.substr(1)];
        return value;
    }
    Json out = value;
    if (value.is_array() || value.is_object())
        for (auto it = out.begin(); it != out.end(); ++it) *it = Fill(*it, values);
    return out;
}

// The account the server would hold for a player past the tutorial, with
// campaign nodes 0 .. completed - 1 done and node completed open.
Json AccountValues(const Json& character, const Json& initial, int completed) {
    Json values = character.value("new_account", Json::object());
    values.erase("names");
    values["user_id"] = "5f0c0ffee0b0c0ffee0b0001";
    values["character_id"] = "5f0c0ffee0b0c0ffee0b0002";
    values["name_visible"] = "Brakka#4242";
    values["name_plain"] = "brakka";
    values["email"] = "";
    values["tutorial_done"] = true;
    values["last_completed_tutorial_block"] = 6;
    values["is_customized"] = true;
    values["completed_nodes"] = completed;
    const std::string id = values["user_id"].get<std::string>().substr(0, 12);
    const char* items[][2] = {{"item_helmet", "0001"}, {"item_chest", "0002"},
                              {"item_shield", "0003"}, {"item_sword", "0004"},
                              {"item_spare", "0005"},  {"item_sword2", "0006"},
                              {"item_spare2", "0007"}, {"item_spare3", "0008"}};
    for (const auto& item : items) values[item[0]] = id + item[1];
    Json talents = Json::array();
    for (const Json& talent : values.value("saved_talents", Json::array()))
        talents.push_back({{"talent_upgrade_id", talent}});
    values["saved_talents"] = talents;
    Json progression = Json::array();
    for (const Json& pack : initial.value("packs", Json::array()))
        for (const Json& sub : pack)
            if (sub.is_object() && sub.value("command", "") == "s_update_campaign_database")
                for (const Json& node : sub["campaign_database"].value("node_data", Json::array()))
                    if (node.value("excel_id", completed + 1) <= completed)
                        progression.push_back({{"chapter_excel_id", node["chapter_excel_id"]},
                                               {"map_excel_id", node["map_excel_id"]},
                                               {"node_excel_id", node["excel_id"]},
                                               {"available", true},
                                               {"completed", node["excel_id"] < completed},
                                               {"obtained_gift", false}});
    values["campaign_progression"] = progression;
    return values;
}

// The initial data and the character, pack by pack, as they arrive after a sign-in.
bool FeedStartupData() {
    const Json initial = Fixture("initial_data.json");
    const Json character = Fixture("character.json");
    if (!initial.contains("packs") || !character.contains("packs"))
        return false;
    CoreManager* core = ConnectionManager::GetInstance()->GetCoreManager();
    if (!core)
        return false;
    const Json filled = Fill(character["packs"], AccountValues(character, initial, 3));
    for (const Json* packs : {&initial["packs"], &filled})
        for (const Json& subcommands : *packs)
            core->R_OnSubcommandsPackReceived(Json{{"subcommands", subcommands}});
    return true;
}

void SteadyMenuFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "korvane-menu-bench";
    std::filesystem::create_directories(folder);
    Platform::Log::SetConsoleEnabled(false);
    Platform::DataFolder::Set(folder);
    Platform::KeyValueStore::Instance().Open(folder / Platform::KeyValueStore::kFileName);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    // As main() sets the engine up.
    Platform::Physics::ApplySettings("Settings/Physics");
    UISetup::Install();
    Platform::TouchInputModule::Install();
    RegisterFighterComponentTypes();
    RegisterScenes(LaunchOptions{});
    Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    if (!FeedStartupData()) {
        state.SkipWithError("the start-up fixtures did not load");
        Platform::Engine::Shutdown();
        return;
    }
    // What the executable's menu scene builder builds.
    Platform::SceneManager::LoadScene(Constants::K_MAIN_MENU_SCENE_NAME);
    // The load, the start sequence, the fighter's dressing and the bars' first slides.
    for (int i = 0; i < 900; ++i) Platform::Engine::Step(kFrame);
    // Without the start-up scene's run-long services (its sound manager) a
    // step of the start sequence reports them missing: "started" says so.
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (!menu)
        state.SkipWithError("no menu");
    uint64_t allocations = 0;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        Platform::Engine::Step(kFrame);
        allocations += Bench::AllocationCount() - before;
    }
    CALLGRIND_TOGGLE_COLLECT;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Platform::Engine::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(SteadyMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
