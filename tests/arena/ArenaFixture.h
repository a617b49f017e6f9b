/*
 * Builds a complete arena screen for a test and gives it the means to play the server and the
 * user. SetUp() creates the dialogs, shop and chat window first and then the screen, and the tests
 * reach all of it through refs, shop and objects. Opponent() and List() compose the JSON that
 * DeliverList() sends in as a server message. A typical test shows a tab, steps, delivers a list
 * and then reads the rows, the dialogs or the commands sent.
 */
#pragma once
// The arena screen as the menu scene builds it, signed in on a scripted
// socket, on the manual clock, with the scene's dialogs and a shop that
// records the tabs it is opened on.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/arena/ArenaAttack.h"
#include "progression/arena/ArenaAttackRow.h"
#include "progression/arena/ArenaLog.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/arena/ArenaRanking.h"
#include "progression/arena/ArenaScreens.h"
#include "tests/support/DispatchSupport.h"

namespace ArenaTest {

using namespace Korvane;
using Json = nlohmann::ordered_json;

// Show() does not call the base class, so no real shop opens; the sections just collect in call
// order.
class RecordingShop : public ShopScreen {
public:
    void Show(int section) override { tabs.push_back(section); }
    std::vector<int> tabs;
};

class ArenaFixture : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        // Comes before CreateSceneDialogs() and is paired with Unregister() in TearDown().
        DialogTemplates::Register();
        // Differs from the short opponent ids the tests use, so no listed opponent is the player.
        CharacterManager::Player.CharacterId = "me";
        CharacterManager::Player.NameVisible = "Brakka#1234";
        CharacterManager::Player.Level = 20;
        auto refsObject = Platform::GameObject::Create("SceneReferences");
        refs = refsObject->AddComponent<SceneReferences>();
        DialogTemplates::CreateSceneDialogs(*refs);
        auto shopObject = Platform::GameObject::Create("Shop");
        shop = shopObject->AddComponent<RecordingShop>();
        refs->shopScreen = shop;
        auto chatObject = Platform::GameObject::Create("ChatInteraction");
        // Switched off before the component is added, so the window starts out hidden.
        chatObject->SetActive(false);
        refs->chatInteractionWindow = chatObject->AddComponent<ChatInteractionWindow>();
        auto pivot = Platform::GameObject::Create("OpponentPivot");
        objects = ArenaScreens::Build({}, pivot);
        Step();
    }
    void TearDown() override {
        // Undone in reverse order: the templates go first and the signed-in base last.
        DialogTemplates::Unregister();
        SignedInFixture::TearDown();
    }

    // These accessors dereference without a check, so they are valid only once SetUp() has built
    // the screen.
    ArenaModeScreen& Screen() { return *objects.screen; }
    ArenaAttack& Attack() { return *Screen().arenaAttack; }
    ArenaLog& Log() { return *Screen().arenaLog; }
    ArenaRanking& Ranking() { return *objects.ranking; }

    void DeliverList(const Json& data) {
        // The rows are rebuilt during the delivery itself; several tests read them without a
        // Step() in between.
        Deliver(Json::array({Sub("s_arena_attack_list", {{"data", data}})}));
    }

    // The message box shown last, or null.
    MessageBoxUI* Box() {
        MessageBoxUI* box = MessageBox::messageBox.Get();
        // A closed box may still exist as an object, so being active, parents included, decides
        // whether it counts as shown.
        return box && box->GetGameObject().ActiveInHierarchy() ? box : nullptr;
    }
    std::string BoxText() {
        MessageBoxUI* box = Box();
        return box && box->m_text ? box->m_text->GetText() : std::string();
    }
    void PressBox() {
        // With no box on screen nothing is pressed and only the step runs, so a caller has to
        // check the effect of the press.
        if (MessageBoxUI* box = Box())
            box->m_button->onClick.Invoke();
        Step();
    }
    YesNoBoxUI* Question() {
        YesNoBoxUI* box = refs->yesNoBox.Get();
        return box && box->GetGameObject().ActiveInHierarchy() ? box : nullptr;
    }

    // An opponent map.
    static Json Opponent(const std::string& id, int seconds = 7200, int chips = 1) {
        // The level is text while the rank is a number. The default 7200 seconds is the first age
        // that reads as 2 hours.
        return {{"character_id", id},
                {"rank", 2},
                {"level", "12"},
                {"name", "Foe#" + id},
                {"seconds_since_last_time_attacked", seconds},
                {"class", "WARRIOR"},
                {"num_chips_filled", chips}};
    }
    // The membership, new-list and currency keys are left out on purpose of the defaults, so a
    // test can cover their absence. Ids are not checked for repeats.
    static Json List(std::vector<std::string> ids, Json extra = Json::object()) {
        Json data = {{"fight_mana_cost", 1},
                     {"refresh_cost", 10},
                     {"refresh_number", 1},
                     {"max_refresh_number", 5},
                     {"opponents", Json::array()}};
        for (const auto& id : ids) data["opponents"].push_back(Opponent(id));
        // Applied last, so an extra replaces a default: {"refresh_number", 2} overrides the 1
        // above, and an "opponents" key would replace the whole list built from ids.
        for (auto it = extra.begin(); it != extra.end(); ++it) data[it.key()] = it.value();
        return data;
    }

    // The screen opened on the opponents tab and a list delivered.
    void OpenWithList(const Json& data) {
        Screen().Show(1);
        // Lets the tab send its own request before the list arrives, as in play. That command
        // stays recorded, so tests that count commands exactly call TakeCommands() afterwards.
        Step();
        DeliverList(data);
        Step();
    }

    Platform::Ref<SceneReferences> refs;
    Platform::Ref<RecordingShop> shop;
    ArenaScreens::Objects objects;
};

}  // namespace ArenaTest
