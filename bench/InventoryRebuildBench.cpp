// The inventory rebuilt with 80 owned items, as after every inventory update
// from the server: every tile destroyed and made anew from the sorted list,
// each picture asked, the grid shown once the loads ended, on the inventory
// the menu scene builds. The catalogues and the items are the local game
// server's fixtures (the character's items copied to 80, each its own id).
// Goal: under 16 ms a rebuild in the release build:
//   cmake --preset release && cmake --build --preset release --target inventory-rebuild-bench
// And one steady frame of the open inventory with its 80 tiles shown, nobody
// touching it (goal: under 30 us, allocating nothing).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/AllocationCounter.h"

#include "combat/FightCharacter.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/ui/DialogTemplates.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"
#include "items/ItemsMenuScene.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/ui/Canvas.h"

using namespace Korvane;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kItems = 80;
// A frame bound for the grid to show; far above what it takes.
constexpr int kMaxFrames = 600;

Json Fixture(const char* name) {
    std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) / "tools/game-server/fixtures" /
                     name);
    return Json::parse(in, nullptr, false);
}

const Json* Subcommand(const Json& fixture, const char* command) {
    if (!fixture.is_object() || !fixture.contains("packs"))
        return nullptr;
    for (const Json& pack : fixture["packs"])
        for (const Json& sub : pack)
            if (sub.is_object() && sub.value("command", "") == command)
                return &sub;
    return nullptr;
}

// The fixture's catalogues and the character's items copied to kItems.
bool LoadItems() {
    const Json initial = Fixture("initial_data.json");
    const Json* types = Subcommand(initial, "s_update_items_types");
    const Json* definitions = Subcommand(initial, "s_update_items_definition");
    const Json character = Fixture("character.json");
    const Json* inventory = Subcommand(character, "s_update_character_inventory");
    if (!types || !definitions || !inventory || !(*inventory)["inventory"].is_array() ||
        (*inventory)["inventory"].empty())
        return false;
    ItemTypesDatabase::AddTypes((*types)["items_types"]);
    ItemDefinitionsDatabase::AddDefinitions((*definitions)["items_definition"]);
    const Json& records = (*inventory)["inventory"];
    Json items = Json::array();
    for (int i = 0; i < kItems; ++i) {
        Json record = records[static_cast<size_t>(i) % records.size()];
        char id[32];
        std::snprintf(id, sizeof id, "5f0c0ffee0b0%04d", i);
        record["_id"] = id;
        record["enhance_level"] = std::to_string(i % 10);
        items.push_back(std::move(record));
    }
    CharacterData& player = CharacterManager::Player;
    player.InventoryMaxCapacityArmor = 100;
    player.InventoryMaxCapacityWeapons = 100;
    return CharacterManager::LoadCharacterInventoryData(player, Json{{"inventory", items}}) &&
           static_cast<int>(player.SortedInventoryList.size()) == kItems;
}

FightCharacter* MakeFighter() {
    RegisterFighterComponentTypes();
    auto asset = Platform::PrefabLoader::Load("Prefabs/Fighter");
    auto object = asset ? asset->Instantiate() : Platform::Ref<Platform::GameObject>();
    FightCharacter* fighter = object ? object->GetComponent<FightCharacter>().Get() : nullptr;
    if (fighter)
        fighter->SetCharacterData(&CharacterManager::Player);
    return fighter;
}

bool GridShown(const InventoryUI& inventory) {
    return inventory.m_updatingText && !inventory.m_updatingText->GetGameObject().ActiveSelf();
}

// Frames until the grid shows; false when it never does.
bool StepUntilShown(const InventoryUI& inventory) {
    for (int i = 0; i < kMaxFrames; ++i) {
        Platform::Engine::Step(1.0 / 60.0);
        if (GridShown(inventory))
            return true;
    }
    return false;
}

void Finish() {
    DialogTemplates::Unregister();
    Platform::Engine::Shutdown();
    ItemDefinitionsDatabase::ResetForTesting();
    ItemTypesDatabase::ResetForTesting();
}

// The inventory the menu scene builds, opened once on 80 items with its grid
// shown; null (the state skipped, everything torn down) when it does not.
InventoryUI* OpenInventory(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
    Platform::Physics::ApplySettings("Settings/Physics");
    DialogTemplates::Register();
    if (!LoadItems()) {
        state.SkipWithError("the fixtures' items did not load");
        Finish();
        return nullptr;
    }
    ItemsMenuScene::Build();
    FightCharacter* fighter = MakeFighter();
    Platform::Engine::Step(1.0 / 60.0);
    InventoryScreens* screens = InventoryScreens::Instance();
    InventoryUI* inventory = screens ? screens->inventoryUI.Get() : nullptr;
    if (!fighter || !inventory) {
        state.SkipWithError("no fighter or no inventory");
        Finish();
        return nullptr;
    }
    inventory->m_fightChar = Platform::Ref<FightCharacter>(*fighter);
    // Opened once: the first creation and its picture loads.
    inventory->GetGameObject().SetActive(true);
    if (!StepUntilShown(*inventory) || static_cast<int>(inventory->m_items.size()) != kItems) {
        state.SkipWithError("the first grid did not show 80 tiles");
        Finish();
        return nullptr;
    }
    return inventory;
}

void RebuildEightyItems(benchmark::State& state) {
    InventoryUI* inventory = OpenInventory(state);
    if (!inventory)
        return;
    for (auto _ : state) {
        inventory->Initialize();
        if (!StepUntilShown(*inventory)) {
            state.SkipWithError("the rebuilt grid did not show");
            break;
        }
    }
    state.counters["tiles"] = static_cast<double>(inventory->m_items.size());
    state.counters["pictures"] = static_cast<double>(inventory->itemsToLoad);
    Finish();
}
BENCHMARK(RebuildEightyItems)->Unit(benchmark::kMillisecond);

void SteadyInventoryFrame(benchmark::State& state) {
    InventoryUI* inventory = OpenInventory(state);
    if (!inventory)
        return;
    // Whatever the opening started (slides, fades) comes to rest.
    for (int i = 0; i < 300; ++i) Platform::Engine::Step(1.0 / 60.0);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        Platform::Engine::Step(1.0 / 60.0);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["tiles"] = static_cast<double>(inventory->m_items.size());
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Finish();
}
BENCHMARK(SteadyInventoryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
