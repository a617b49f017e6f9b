#pragma once
// The settings tests' fixture: a signed-in protocol hub on a scripted
// socket and the menu scene as the game builds it (bars, shared dialogs,
// the settings screen and its pop-ups). Server messages arrive as numbered
// packs; what the screens send is read back by name.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/TabsSystem.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuUI.h"
#include "menu/settings/SettingsUI.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/support/DispatchSupport.h"

namespace SettingsTest {

using Json = nlohmann::ordered_json;
using namespace Korvane;

inline std::string Localized(const std::string& key) {
    return Localization::LocalizationManager::GetLocalizedValue(key);
}

class SettingsFixture : public Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        if (HasFatalFailure())
            return;
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        DialogTemplates::Register();
        Platform::Application::ClearOpenedUrls();
        auto& player = CharacterManager::Player;
        player.CharacterId = "C-42";
        player.UserId = "U-7";
        player.NameVisible = "Brakka#1234";
        player.CharacterClass = EClass::KNIGHT;
        BeforeBuild();
        menu = &MainMenuScene::Build();
        // No fighter to dress: the settings never show one.
        Platform::Destroy(menu->m_menuFighter->GetGameObject());
        auto fighter = Platform::GameObject::Create("TestFighter", menu->m_playerPivot);
        menu->m_fightChar = fighter->AddComponent<FightCharacter>();
        Step();
        socket->emits.clear();
    }
    void TearDown() override {
        DialogTemplates::Unregister();
        SignedInFixture::TearDown();
    }
    virtual void BeforeBuild() {}

    SettingsUI& Settings() { return *SettingsUI::GetInstance(); }
    // Opens the settings as the bottom bar's button does.
    void Open() {
        menu->ShowSettings();
        Step();
        ASSERT_NE(SettingsUI::GetInstance(), nullptr);
    }
    void Close() {
        Settings().CloseSettings();
        Step();
    }
    void Tab(int index) {
        Settings().tabsSystem->SetButtonAsSelected(index);
        Step();
    }
    template <class T>
    T& Page() {
        return *Platform::GameObject::Find("SettingsCanvas")->GetComponentInChildren<T>(true).Get();
    }

    // The "data" of every command of that name sent since the last ClearSent.
    std::vector<Json> Sent(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& e : socket->emits)
            if (e.event == "command" && e.data.value("command", "") == name)
                out.push_back(e.data.value("data", Json::object()));
        return out;
    }
    void ClearSent() { socket->emits.clear(); }

    void Deliver(const Json& subcommands) {
        socket->Deliver(
            "subcommands_pack",
            Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
        Step();
    }
    void DeliverOne(const std::string& name, const Json& payload = Json::object()) {
        Deliver(Json::array({Sub(name, payload)}));
    }

    YesNoBoxUI& YesNo() { return *SceneReferences::Instance()->yesNoBox; }
    bool YesNoShown() { return YesNo().GetGameObject().ActiveInHierarchy(); }
    std::string YesNoQuestion() { return YesNo().questionText->GetText(); }
    void Answer(bool yes) {
        if (yes)
            YesNo().OnYesPressed();
        else
            YesNo().OnNoPressed();
        Step();
    }
    // The text of the message box shown last, "" when none is open.
    std::string MessageText() {
        MessageBoxUI* box = MessageBox::messageBox.Get();
        if (!box || !box->GetGameObject().ActiveInHierarchy())
            return "";
        return box->m_text->GetText();
    }
    bool OverlayShown() {
        WaitingUI* overlay = WaitingUI::GetInstance();
        return overlay && overlay->IsActive();
    }
    void Wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.5f) Step(0.5f);
    }

    MainMenuUI* menu = nullptr;
};

}  // namespace SettingsTest
