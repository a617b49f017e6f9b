#pragma once
// Shared set-up of the data-model tests: every static table and both
// character records start empty, the real-time clock is a manual value the
// test steps, and server-shaped JSON fixtures load by name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Korvane::Testing {

using Json = nlohmann::ordered_json;

inline Json Fixture(std::string_view name) {
    const std::string path =
        std::string(KORVANE_SOURCE_DIR) + "/tests/data/fixtures/" + std::string(name);
    auto text = Platform::Files::ReadAll(path);
    if (!text)
        ADD_FAILURE() << "fixture missing: " << path;
    auto json = text ? Platform::Loose::Parse(*text) : std::nullopt;
    if (text && !json)
        ADD_FAILURE() << "fixture is not JSON: " << path;
    return json ? *json : Json::object();
}

inline void ResetDataModel() {
    CharacterManager::ResetForTesting();
    ItemTypesDatabase::ResetForTesting();
    ItemDefinitionsDatabase::ResetForTesting();
    ItemEvolutionsDatabase::ResetForTesting();
    VillageBuildingsDatabase::ResetForTesting();
    GlobalInfo::ResetForTesting();
    CustomizationDatabase::ResetForTesting();
    Localization::LocalizationManager::Shutdown();
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        ResetDataModel();
        RealTimeClock::SetSource([this] { return m_now; });
    }

    void TearDown() override {
        RealTimeClock::SetSource(nullptr);
        ResetDataModel();
        Platform::Log::SetConsoleEnabled(true);
    }

    // The item catalogue every inventory test builds on.
    static void LoadItemCatalogue() {
        const Json catalogue = Fixture("item_catalogue.json");
        ASSERT_TRUE(ItemTypesDatabase::AddTypes(catalogue["s_update_items_types"]["items_types"]));
        // The catalogue holds two forge bases; both are accepted as elements.
        ASSERT_TRUE(ItemDefinitionsDatabase::AddDefinitions(
            catalogue["s_update_items_definition"]["items_definition"]));
        ASSERT_TRUE(ItemEvolutionsDatabase::AddEvolutions(
            catalogue["s_update_items_evolution_info"]["items_evolutions"]));
    }

    double m_now = 1000.0;
};

}  // namespace Korvane::Testing
