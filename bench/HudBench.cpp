// The fight HUD's frame: the 16 floating texts of its pools all running and
// the 10 status icons all counting down, stepped at 60 Hz. Goal: under
// 20 us a frame. The pools are warm (made when the HUD woke), so a running
// fight makes no scene object: "objects_made" counts any a frame made.
// And one steady frame of the results screen after a won campaign fight, its
// rewards shown and its count-ups done (goal: under 30 us, allocating nothing).

#include <cstddef>
#include <memory>

#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/AllocationCounter.h"
#include "combat/CombatScene.h"
#include "connection/CoreManager.h"
#include "fight/ui/CombatBuffManagerUI.h"
#include "fight/ui/CombatEndUI.h"
#include "fight/ui/CombatHud.h"
#include "fight/ui/CombatPlayerInfoUI.h"
#include "fight/ui/CombatUI.h"
#include "foundation/settings/GameState.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "progression/data/CampaignDatabase.h"

namespace {

using Korvane::CombatBuffManagerUI;
using Korvane::CombatUI;
using Korvane::ICombatBuffManagerUI;
using TextType = Korvane::ICombatPlayerInfoUI::EUIInfoTextType;

constexpr double K_FRAME = 1.0 / 60.0;
// Long enough that nothing ends while measured.
constexpr float K_FOREVER = 1e9f;

// Adds up the lengths of the six text lists. Taken once before the texts are spawned and again
// after the run, the difference shows how many texts had to be added.
size_t PoolSizes(const CombatUI& hud) {
    return hud.m_UITextEnergyList.size() + hud.m_UITextBlockList.size() +
           hud.m_UITextDamagePlayerList.size() + hud.m_UITextDamagePlayerCritList.size() +
           hud.m_UITextDamageEnemyList.size() + hud.m_UITextDamageEnemyCritList.size();
}

// Builds the HUD, fills it with texts and icons that outlast the run, then times plain engine
// frames. All the spawning is done before the loop.
void HudFrameWithEveryTextAndIcon(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    {
        // The scope ends with the braces, so the whole HUD is built inside it and the first frame
        // runs after it has closed.
        Platform::ConstructionScope scope;
        Korvane::CombatHud::Build(Korvane::CombatScene::Objects{});
    }
    Platform::Engine::Step(K_FRAME);
    CombatUI* hud = CombatUI::GetInstance();
    CombatBuffManagerUI* buffs = CombatBuffManagerUI::GetInstance();
    if (!hud || !buffs || !hud->m_playerInfoUI.Get()) {
        state.SkipWithError("no HUD");
        Platform::Engine::Shutdown();
        return;
    }
    // Set before the texts are spawned, so that they start with the long time and stay on screen.
    hud->m_damageTextTimeOnScreen = K_FOREVER;
    hud->m_infoTextTimeOnScreen = K_FOREVER;
    // Read after the HUD's first frame but before the first spawn, so a text added by the spawns
    // below is counted as well as one added while measuring.
    const size_t warm = PoolSizes(*hud);
    Korvane::CombatPlayerInfoUI& panel = *hud->m_playerInfoUI;
    panel.SpawnUIText(0, {0, 1, 0}, 1, false, TextType::ENERGY, "");
    // Each pass spawns one block text and four damage texts, one for each pairing of index and
    // critical flag. Three passes make 15, and the energy text above brings the total to 16.
    for (int i = 0; i < 3; ++i) {
        panel.SpawnUIText(0, {0, 1.8f, 0}, 10, false, TextType::BLOCK, "");
        for (int index : {0, 1}) {
            for (bool critical : {false, true})
                panel.SpawnUIText(index, {0, 1.8f, 0}, 25, critical, TextType::DAMAGE, "");
        }
    }
    // Odd rounds show a buff for index 1 and even rounds a debuff for index 0, so each side gets
    // five icons.
    for (int i = 0; i < 10; ++i)
        buffs->ShowBuff(
            i % 2 ? ICombatBuffManagerUI::EType::BUFF : ICombatBuffManagerUI::EType::DEBUFF, i % 2,
            ICombatBuffManagerUI::ECondition::ROLL, K_FOREVER);
    for (auto _ : state) Platform::Engine::Step(K_FRAME);
    state.counters["texts"] = static_cast<double>(PoolSizes(*hud));
    // Stays 0 as long as the lists are no longer than they were when warm.
    state.counters["objects_made"] = static_cast<double>(PoolSizes(*hud) - warm);
    Platform::Engine::Shutdown();
}

using Json = nlohmann::ordered_json;

// The local server's campaign, nodes 0 to 3 done, node 3 just fought again.
bool SetUpCampaign() {
    using Korvane::CampaignDatabase;
    // The path starts from the source folder fixed at build time, so the working directory does
    // not matter.
    std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) /
                     "tools/game-server/fixtures/initial_data.json");
    // Exceptions are turned off, so a missing or malformed file gives a discarded value instead of
    // a throw. That value is not an object, so the search below is skipped and the campaign stays
    // null.
    const Json data = Json::parse(in, nullptr, false);
    Json campaign;
    if (data.is_object() && data.contains("packs"))
        for (const Json& pack : data["packs"])
            for (const Json& sub : pack)
                if (sub.is_object() && sub.value("command", "") == "s_update_campaign_database")
                    campaign = sub;
    // The data has to go in first, because the nodes looked up below come from it. Refused data
    // ends the set-up with false.
    auto& db = CampaignDatabase::GetInstance();
    if (!db.SetData(campaign))
        return false;
    Json list = Json::array();
    // Lists nodes 0 to 4, all available, with 0 to 3 completed and 4 still open. A node that is
    // not in the data ends the set-up with false.
    for (int node = 0; node <= 4; ++node) {
        const auto n = db.FindNode(node);
        if (!n)
            return false;
        list.push_back({{"chapter_excel_id", n->ChapterExcelId()},
                        {"map_excel_id", n->MapExcelId()},
                        {"node_excel_id", node},
                        {"available", true},
                        {"completed", node < 4},
                        {"obtained_gift", false}});
    }
    db.SetupCampaignProgression(Json{{"campaign_progression", list}});
    // Used below without a check, because the loop has already found node 3.
    const auto played = db.FindNode(3);
    Korvane::GameState::SetIsTutorialDone(true);
    Korvane::GameState::SetLastCompletedTutorialBlock(6);
    Korvane::GameState::SetLastCombatMode(Korvane::ECombatMode::CAMPAIGN);
    Korvane::GameState::SetLastNodePlayed(3);
    Korvane::GameState::SetLastMapPlayed(played->MapExcelId());
    Korvane::GameState::SetLastChapterPlayed(played->ChapterExcelId());
    return true;
}

// Plays a won fight through to a settled results screen, then times frames in which nothing new is
// started. Storage goes to a temporary folder, so the run does not use the player's own data.
void SteadyResultsFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "korvane-results-bench";
    // The folder has to exist before the store opens its file in it.
    std::filesystem::create_directories(folder);
    Platform::Log::SetConsoleEnabled(false);
    Platform::DataFolder::Set(folder);
    Platform::KeyValueStore::Instance().Open(folder / Platform::KeyValueStore::kFileName);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    // Shared by every way out after this point, so no exit leaves the engine running. The engine
    // is shut down before the folder is deleted, and the error code keeps a failed delete from
    // throwing.
    auto finish = [&] {
        Platform::Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    };
    if (!SetUpCampaign()) {
        state.SkipWithError("the campaign fixture did not load");
        finish();
        return;
    }
    {
        Platform::ConstructionScope scope;
        Korvane::CombatHud::Build(Korvane::CombatScene::Objects{});
    }
    Platform::Engine::Step(K_FRAME);
    CombatUI* hud = CombatUI::GetInstance();
    if (!hud || !hud->m_endCombatUI.Get()) {
        state.SkipWithError("no HUD");
        finish();
        return;
    }
    hud->EndCombat(true, false);
    Platform::Engine::Step(K_FRAME);
    // The rewards arrive as an event, one frame after the fight has ended, with the amounts as
    // strings.
    Korvane::CoreManager::FightRewardsReceived.Invoke(
        Json{{"command", "s_send_fight_rewards"},
             {"rewards", {{"experience_reward", "85"}, {"gold_reward", "120"}}}});
    // The count-ups, the tiles' entrance and the buttons.
    Platform::Engine::Advance(6.0, K_FRAME);
    // No return is needed here: once the state is marked as skipped, the loop below runs no rounds
    // and the normal clean-up follows.
    if (!hud->m_endCombatUI->m_bottomButtons || !hud->m_endCombatUI->m_bottomButtons->ActiveSelf())
        state.SkipWithError("the results did not finish showing");
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The count is read right before and right after the step, so allocations made by the
        // benchmark loop itself stay out of the sum.
        const uint64_t before = Bench::AllocationCount();
        Platform::Engine::Step(K_FRAME);
        allocations += Bench::AllocationCount() - before;
    }
    // The library divides the total by the number of rounds, so 50 allocations over 1000 frames
    // show as 0.05.
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    finish();
}

}  // namespace

BENCHMARK(SteadyResultsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(HudFrameWithEveryTextAndIcon)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
