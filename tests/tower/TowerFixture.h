#pragma once
// The tower tests' fixture: a signed-in client on a scripted socket (the
// real dispatcher) with the tower event screen built as the menu scene
// builds it, the scene's dialogs and a screen stack, on the manual clock.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/TabsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/data/TowerEventLevelsDatabase.h"
#include "progression/tower/TowerEventScreen.h"
#include "progression/tower/TowerEventUI.h"
#include "tests/support/DispatchSupport.h"

namespace TowerTest {

using Json = nlohmann::ordered_json;

// A floor row of the floors reply.
inline Json Floor(int level, int energyCost = 5, int points = 10) {
    return Json{{"level", level},           {"energy_cost", energyCost}, {"points", points},
                {"enemy_class", "WARRIOR"}, {"npc_title", "HENCHMAN"},   {"enemy_attack", 10},
                {"enemy_defense", 10}};
}

// A floors reply for levels 1..count (highest first, as the server lists them).
inline Json Floors(int count, int levelToPlay) {
    Json levels = Json::array();
    for (int level = count; level >= 1; --level) levels.push_back(Floor(level));
    return Json{{"level_to_play", levelToPlay}, {"levels", levels}};
}

// A text as the player reads it.
inline std::string L(std::string_view key) {
    return Korvane::Localization::LocalizationManager::GetLocalizedValue(key);
}

class TowerFixture : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        Korvane::CharacterManager::Player.ShowTowerEventAnnouncer = false;
        Korvane::TowerEventLevelsDatabase::GetInstance().ForEvent(-1);
        auto refsObject = Platform::GameObject::Create("SceneReferences");
        refs = refsObject->AddComponent<Korvane::SceneReferences>();
        refsObject->AddComponent<Korvane::ScreenControllerUI>();
        Korvane::DialogTemplates::CreateSceneDialogs(*refs);
        screen = Korvane::TowerEventScreen::Build();
        Step();
    }
    void TearDown() override {
        Korvane::TowerEventLevelsDatabase::GetInstance().ForEvent(-1);
        SignedInFixture::TearDown();
    }

    using SignedInFixture::Deliver;
    void Deliver(std::string_view name, const Json& payload) {
        Deliver(Json::array({Sub(name, payload)}));
    }

    // The data of the commands of that name among those sent since the last call.
    std::vector<Json> Taken(const std::string& name) {
        std::vector<Json> out;
        for (const Json& command : TakeCommands())
            if (command.value("command", "") == name)
                out.push_back(command.contains("data") ? command["data"] : Json::object());
        return out;
    }

    // The text of the message box on top, "" when none is shown.
    static std::string MessageShown() {
        auto& box = Korvane::MessageBox::messageBox;
        if (!box || !box->GetGameObject().ActiveSelf() || !box->m_text)
            return "";
        return box->m_text->GetText();
    }

    Platform::Ref<Korvane::SceneReferences> refs;
    Platform::Ref<Korvane::TowerEventUI> screen;
};

}  // namespace TowerTest
