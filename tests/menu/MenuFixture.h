#pragma once
// The menu scene as the game builds it, on the manual clock, with the
// shipped assets; the fighter the menu dresses itself is replaced by a bare
// one on the player's turntable, so the tests own its place and turn.

#include <string>
#include <vector>

#include "combat/FightCharacter.h"
#include "creation/ClassSelectorUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "progression/arena/ArenaModeScreen.h"
#include "tests/support/EngineTest.h"

namespace MenuTest {

using namespace Korvane;

class MenuFixture : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        CharacterManager::ResetForTesting();
        GlobalInfo::ResetForTesting();
        DownMenuUI::m_isBackButtonOperational = true;
        DialogTemplates::Register();
        CharacterManager::Player.CharacterClass = EClass::KNIGHT;
        CharacterManager::Player.NameVisible = "Brakka#1234";
        BeforeBuild();
        menu = &MainMenuScene::Build();
        // The tests' own fighter, on the scene's turntable, instead of the
        // shipped one the menu would dress.
        Platform::Destroy(menu->m_menuFighter->GetGameObject());
        auto fighter = Platform::GameObject::Create("TestFighter", menu->m_playerPivot);
        menu->m_fightChar = fighter->AddComponent<FightCharacter>();
        closes = 0;
        closeHandler = SignalBus<SignalScreenClose>::Handler::Bind(this, &MenuFixture::OnClose);
        SignalBus<SignalScreenClose>::Subscribe(closeHandler);
    }
    void TearDown() override {
        SignalBus<SignalScreenClose>::Unsubscribe(closeHandler);
        DialogTemplates::Unregister();
        EngineTest::TearDown();
        CharacterManager::ResetForTesting();
        GlobalInfo::ResetForTesting();
        DownMenuUI::m_isBackButtonOperational = true;
    }
    // Settings and records a test wants the menu to start with.
    virtual void BeforeBuild() {}

    // Frames until the start sequence ran its last step.
    void StartMenu() {
        for (int i = 0; i < 600 && !menu->IsStarted(); ++i) Step();
        ASSERT_TRUE(menu->IsStarted());
        // The characters' render (not awaited by the start) ends a frame later.
        Step();
        Step();
    }

    Platform::GameObject& PlayerPivot() { return *menu->m_playerPivot; }
    Platform::GameObject& OpponentPivot() {
        return menu->m_arenaModeScreen->enemy->GetTransform().GetParent()->GetGameObject();
    }
    float Yaw(Platform::GameObject& pivot) { return pivot.GetTransform().GetLocalEulerAngles().y; }
    void SetYaw(Platform::GameObject& pivot, float yaw) {
        pivot.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    }
    DropDownMenuUI& TopBar() { return *menu->m_dropDownMenuUI; }

    MainMenuUI* menu = nullptr;
    int closes = 0;

private:
    void OnClose(const SignalScreenClose&) { ++closes; }
    SignalBus<SignalScreenClose>::Handler closeHandler;
};

}  // namespace MenuTest
