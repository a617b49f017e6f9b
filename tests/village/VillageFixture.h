#pragma once
// The village tests' fixture: a signed-in client on a scripted socket (the
// real dispatcher) with the village built as the menu scene builds it, a
// screen stack and the scene's dialogs, on the manual clock. The catalogue
// is small: each building type has levels 1 to 5 whose look is level - 1.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "platform/core/GameObject.h"
#include "progression/data/VillageBuildingsDatabase.h"
#include "progression/village/VillageBuilding.h"
#include "progression/village/VillageScreen.h"
#include "progression/village/VillageUI.h"
#include "tests/support/DispatchSupport.h"

namespace VillageTest {

using Json = nlohmann::ordered_json;

// A catalogue row; capacity and seconds per unit -1 for none.
inline Json Row(int type, int level, int capacity = -1, int seconds = -1, int price = 100,
                int look = -1) {
    return Json{{"excel_id", type * 10 + level},
                {"building_type", type},
                {"level", level},
                {"building_apparence", look >= 0 ? look : level - 1},
                {"seconds_to_earn_unit", seconds},
                {"seconds_protected", 0},
                {"capacity", capacity},
                {"medals_safe", 0},
                {"price_value", price}};
}

class VillageFixture : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        Korvane::CharacterManager::Player.ShowVillageAnnouncer = false;
        Korvane::GlobalInfo::GetInstance().MinVillageTharniteToCollect = 10;
    }
    void TearDown() override {
        Korvane::VillageBuildingsDatabase::ResetForTesting();
        SignedInFixture::TearDown();
    }

    // Rows for types 0..3, levels 1..5; the mine holds 10 x level and makes
    // a unit each 60 s.
    static Json Catalogue() {
        Json rows = Json::array();
        for (int type = 0; type < 4; ++type)
            for (int level = 1; level <= 5; ++level)
                rows.push_back(type == 0 ? Row(type, level, 10 * level, 60, 100 * level)
                                         : Row(type, level, -1, -1, 100 * level));
        return rows;
    }

    static Json Levels(const std::vector<std::pair<int, int>>& levels) {
        Json list = Json::array();
        for (auto [type, level] : levels)
            list.push_back({{"building_type", type}, {"level", level}});
        return Sub("s_update_character_village_buildings", {{"character_village_buildings", list}});
    }
    // The mine's stock data: the stock now and the seconds until it is full.
    static Json Stock(int stock, float secondsToFull) {
        return Sub("s_update_village_tharnite_data",
                   {{"village_tharnite", stock},
                    {"tharnite", 0},
                    {"seconds_to_full_village_tharnite", secondsToFull}});
    }

    // The village with the catalogue and levels delivered first, shown.
    void BuildVillage(const std::vector<std::pair<int, int>>& levels,
                      const Json& rows = Catalogue()) {
        Deliver(Json::array(
            {Sub("s_update_village_buildings", {{"village_buildings", rows}}), Levels(levels)}));
        auto refsObject = Platform::GameObject::Create("SceneReferences");
        refs = refsObject->AddComponent<Korvane::SceneReferences>();
        refsObject->AddComponent<Korvane::ScreenControllerUI>();
        Korvane::DialogTemplates::CreateSceneDialogs(*refs);
        village = Korvane::VillageScreen::Build();
        village.screen->Show(true);
        // The main menu shows the 3-D village with the screen.
        village.scene->SetActive(true);
        Step();
    }

    Korvane::VillageBuilding& Building(int type) { return *village.screen->buildings.at(type); }
    // The look shown (the one active model), -1 when none or several.
    int LookShown(int type) {
        int shown = -1;
        const auto& models = Building(type).buildingsMesh;
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->ActiveSelf()) {
                if (shown != -1)
                    return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }

    Platform::Ref<Korvane::SceneReferences> refs;
    Korvane::VillageScreen::Objects village;
};

}  // namespace VillageTest
