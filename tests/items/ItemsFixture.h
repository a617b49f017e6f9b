/*
 * Builds a complete item scene before each test and clears the process-wide state after it. SetUp
 * goes from assets and catalogues to templates and then to the scene, because widgets are made
 * from a template key and placed under the canvas. Tests then create widgets, run frames, feed
 * server messages in through the scripted socket and read what the client sent from the socket's
 * recorded emits.
 */
#pragma once
// The item screens' fixture: a signed-in protocol hub on a scripted socket,
// the shipped assets (item pictures, texts, the fighter template), the local
// game server's item catalogues, a scene canvas with its screen stack and
// shared dialogs, the item templates and the item screens' registry.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/WaitingUI.h"
#include "items/IMultiMeltTool.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/ItemTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "tests/support/DispatchSupport.h"
#include "tests/support/FighterTemplate.h"

namespace Korvane::Testing {

// A derived fixture that overrides SetUp has to call this one first, since canvas, references and
// screens are empty until it has run.
class ItemsTest : public SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        Platform::EventSystem::Reset();
        Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
        SetShippedAssets();
        LoadItemCatalogues();
        FillSharedItems(CharacterManager::Player);
        ItemTemplates::Register();
        canvas = Platform::Ref<Platform::GameObject>(
            Platform::UIFactory::CreateCanvas("SceneCanvas")->GetGameObject());
        controller = canvas->AddComponent<ScreenControllerUI>();
        references = canvas->AddComponent<SceneReferences>();
        DialogTemplates::CreateSceneDialogs(*references, &canvas->GetTransform());
        screens =
            Platform::GameObject::Create("InventoryScreens")->AddComponent<InventoryScreens>();
        Step();
    }

    // The buses, events and message box state cleared here are static. Tests subscribe lambdas
    // that refer to their own locals, so a subscriber left behind would be called with dead
    // references by the next test that raises the event.
    void TearDown() override {
        SignedInFixture::TearDown();
        Platform::EventSystem::Reset();
        SignalBus<SignalScreenShow>::Dispose();
        SignalBus<SignalScreenClose>::Dispose();
        SignalBus<SignalTutorialClick>::Dispose();
        MessageBox::s_isMessageBoxActive = false;
        MessageBox::messageBox.Reset();
        IMultiMeltTool::OnMultiMeltToolActivated.Clear();
        InventoryItemButton::OnItemSpirteLoaded.Clear();
        ResetItemCatalogues();
    }

    Platform::Ref<Platform::GameObject> Instantiate(const char* key) {
        return Platform::Prefabs::Instantiate(key, &canvas->GetTransform());
    }
    Platform::Ref<InventoryItemButton> Tile() {
        return Instantiate(ItemTemplates::K_ITEM_TILE)->GetComponent<InventoryItemButton>();
    }
    // Frames until the background loads have landed.
    void Settle(int frames = 3) {
        for (int i = 0; i < frames; ++i) Step();
    }

    // One server pack holding the subcommand, then a frame.
    void DeliverSubcommand(const Json& subcommand) {
        // The pack takes the number after the last acknowledged one, for example 5 when Ack() is
        // 4, so it arrives as the next in order.
        socket->Deliver("subcommands_pack",
                        Json::array({Json{{"seq", core->Ack() + 1},
                                          {"subcommands", Json::array({subcommand})}}}));
        Step();
    }

    struct EquipCommand {
        std::vector<std::string> ids;
        std::vector<int> slots;
    };
    // Returns the equipment changes in the order they were sent. Emits of another kind, or without
    // a command name, are skipped; a matching one must carry both lists.
    std::vector<EquipCommand> EquipCommands() const {
        std::vector<EquipCommand> out;
        for (const auto& e : socket->emits) {
            if (e.event != "command" || e.data.value("command", "") != "c_change_equipped_items")
                continue;
            const Json& data = e.data["data"];
            out.push_back({data["ids"].get<std::vector<std::string>>(),
                           data["slots"].get<std::vector<int>>()});
        }
        return out;
    }
    // Gives the payloads of one command in sending order. An empty result means it was not sent,
    // which tests use to prove that nothing happened.
    std::vector<Json> CommandData(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& e : socket->emits)
            if (e.event == "command" && e.data.value("command", "") == name)
                out.push_back(e.data["data"]);
        return out;
    }
    // The texts of the topmost message box, or empty.
    std::string MessageBoxText() const { return Platform::UITree::ReadText("MessageBox/Box/Text"); }

    Platform::Ref<Platform::GameObject> canvas;
    Platform::Ref<ScreenControllerUI> controller;
    Platform::Ref<SceneReferences> references;
    Platform::Ref<InventoryScreens> screens;
};

}  // namespace Korvane::Testing
