// A 120-line arena ranking reply into the rankings tab, its 100 pooled lines
// already made (goal: under 1 ms in release, with no line made). The counters
// tell the lines shown and the free lines left.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "connection/EArenaRankingType.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/UISetup.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progression/arena/ArenaRanking.h"
#include "progression/arena/ArenaScreens.h"

using namespace Korvane;
using Json = nlohmann::ordered_json;

namespace {

// Builds a reply whose entries run from position 1 to the given count, which must be at least 1
// because the first entry is also used as character_ranking. Numbers are sent partly as strings
// and partly as integers. Entry 4 has rating 56, "196" stolen medals, class ROGUE and
// changed_position "True"; from entry 61 on the rating is negative.
Json Reply(int lines) {
    Json ranking = Json::array();
    for (int i = 1; i <= lines; ++i)
        ranking.push_back({{"character_id", "c" + std::to_string(i)},
                           {"position", std::to_string(i)},
                           {"character_name", "Ranked#" + std::to_string(1000 + i)},
                           {"character_class", i % 2 ? "KNIGHT" : "ROGUE"},
                           {"rating", 60 - i},
                           {"stolen_medals", std::to_string(200 - i)},
                           {"changed_position", i % 4 == 0 ? "True" : "False"},
                           {"ranking_up", "True"}});
    // With 120 entries, character_position 150 lies past the end of the list.
    return {{"ranking_info",
             {{"end_time", 90000},
              {"character_ranking", ranking[0]},
              {"ranking", ranking},
              {"character_position", 150}}}};
}

// Sets up the engine, language and UI, fills the screen once to warm it, then times repeated fills
// with the same reply. Teardown runs in the reverse order of set-up.
void BM_RankingFill(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    UISetup::Install();
    // The entries are named c1, c2 and so on, so none of them has the player's id.
    CharacterManager::Player.CharacterId = "me";
    {
        auto pivot = Platform::GameObject::Create("OpponentPivot");
        const ArenaScreens::Objects arena = ArenaScreens::Build({}, pivot);
        ArenaRanking& ranking = *arena.ranking;
        ranking.GetGameObject().SetActive(true);
        Platform::Engine::Step(1.0 / 60.0);
        // Built once ahead of the loop, so making the JSON is not part of the measured time.
        const Json reply = Reply(120);
        // A warm pool: one fill has taken every line once.
        ranking.PrepareShowRanking(EArenaTournamentType::CURRENT);
        ranking.ShowRanking(reply, EArenaRankingType::TOURNAMENT);
        // The baseline is read after the warm fill, when the lines in use have already been taken
        // from the pool.
        const size_t free = ranking.FreeLines();
        for (auto _ : state) {
            ranking.ShowRanking(reply, EArenaRankingType::TOURNAMENT);
        }
        // One item is one whole reply, so the items per second are fills, not lines.
        state.SetItemsProcessed(state.iterations());
        state.counters["lines_shown"] = static_cast<double>(ranking.LinesShown());
        state.counters["free_lines"] = static_cast<double>(ranking.FreeLines());
        // Each fill should give back as many lines as it takes. A different free count at the end
        // means the pool grew or shrank, and the result is then reported as an error.
        if (ranking.FreeLines() != free)
            state.SkipWithError("the fill made or lost lines");
        // The screen is destroyed and one more frame stepped while the UI set-up, the language and
        // the engine are still in place.
        Platform::Destroy(ranking.GetGameObject());
        Platform::Engine::Step(1.0 / 60.0);
    }
    UISetup::Uninstall();
    Localization::LocalizationManager::Shutdown();
    Platform::Engine::Shutdown();
}
BENCHMARK(BM_RankingFill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
