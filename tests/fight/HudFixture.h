#pragma once
// The fight scene's screens as the executable builds them (CombatHud::Build)
// with no fight controller and no fighters, on the manual clock, signed in
// on a scripted socket (what the screens send is recorded), over the local
// server's campaign catalogue; a suite sets the records and settings it
// needs.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/CombatScene.h"
#include "combat/data/CombatDataManager.h"
#include "fight/ui/CombatEndUI.h"
#include "fight/ui/CombatHud.h"
#include "fight/ui/CombatUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "platform/core/GameObject.h"
#include "progression/data/CampaignDatabase.h"
#include "tests/support/DispatchSupport.h"

namespace Korvane::Testing {

using Json = nlohmann::ordered_json;

inline Json CampaignCatalogue() {
    std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) /
                     "tools/game-server/fixtures/initial_data.json");
    const Json data = Json::parse(in, nullptr, false);
    if (data.is_object() && data.contains("packs")) {
        for (const Json& pack : data["packs"]) {
            for (const Json& sub : pack) {
                if (sub.value("command", "") == "s_update_campaign_database")
                    return sub;
            }
        }
    }
    return Json::object();
}

class HudTest : public SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        ASSERT_TRUE(CampaignDatabase::GetInstance().SetData(CampaignCatalogue()));
    }
    // The data of the commands of that name sent, in order.
    std::vector<Json> Sent(const std::string& command) const {
        std::vector<Json> out;
        for (const auto& e : socket->emits) {
            if (e.event == "command" && e.data.value("command", "") == command)
                out.push_back(e.data.value("data", Json::object()));
        }
        return out;
    }

    // Nodes 0 .. n-1 completed and node n available.
    static void Progress(int completed) {
        Json list = Json::array();
        for (int node = 0; node <= completed; ++node) {
            const auto data = CampaignDatabase::GetInstance().FindNode(node);
            if (!data)
                break;
            list.push_back({{"chapter_excel_id", data->ChapterExcelId()},
                            {"map_excel_id", data->MapExcelId()},
                            {"node_excel_id", node},
                            {"available", true},
                            {"completed", node < completed},
                            {"obtained_gift", false}});
        }
        CampaignDatabase::GetInstance().SetupCampaignProgression(
            Json{{"campaign_progression", list}});
    }

    void BuildHud() {
        {
            Platform::ConstructionScope scope;
            CombatHud::Build(CombatScene::Objects{});
        }
        Step();
        hud = CombatUI::GetInstance();
        ASSERT_NE(nullptr, hud);
        end = hud->m_endCombatUI.Get();
        ASSERT_NE(nullptr, end);
    }

    static bool Shown(const Platform::Ref<Platform::GameObject>& object) {
        return object && object->ActiveInHierarchy();
    }

    CombatUI* hud = nullptr;
    CombatEndUI* end = nullptr;
};

}  // namespace Korvane::Testing
