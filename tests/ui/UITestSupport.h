#pragma once
// Fixtures of the UI tests. UITest: a fresh engine on the manual clock, a
// clean event system and the standard screen size. FrameworkTest adds the
// screen framework as the client starts it (templates, hooks), English texts
// from a test asset folder, a scene canvas and its screen stack, and cleans
// every static channel afterwards so tests stay independent.

#include <string>

#include <gtest/gtest.h>

#include "combat/data/CombatStatus.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/UISetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace Korvane::Testing {

class UITest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::EventSystem::Reset();
        Platform::Canvas::SetScreenSize({1920.0f, 1080.0f});
    }
    void TearDown() override {
        EngineTest::TearDown();
        Platform::EventSystem::Reset();
    }
};

// What the host screens do with the back key: one press, one close signal.
class BackKeyHost : public Platform::Component {
protected:
    void Update() override {
        if (Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE))
            SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
    }
};

class FrameworkTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Platform::Files::WriteAtomically(m_assets.Path() / "Localization" / "english.txt",
                                         "#OK=OK\n#YES=Yes\n#NO=No\n#ERROR=Error\n#notice=Notice\n"
                                         "#information=Information\n#lore_gold=Gold buys things.\n"
                                         "#arena_rule=Win @1 medals, lose @1 at most\n"
                                         "#arena_two=@1 and @2\n#ARENA=Arena");
        Platform::Assets::SetRoot(m_assets.Path());
        Localization::LocalizationManager::Shutdown();
        Localization::LocalizationManager::LoadHelperEnglishLanguage();
        Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
        UISetup::Install();
        canvas = Platform::Ref<Platform::GameObject>(
            Platform::UIFactory::CreateCanvas("SceneCanvas")->GetGameObject());
        controller = canvas->AddComponent<ScreenControllerUI>();
        canvas->AddComponent<BackKeyHost>();
    }
    void TearDown() override {
        UITest::TearDown();
        UISetup::Uninstall();
        Localization::LocalizationManager::Shutdown();
        SignalBus<SignalScreenShow>::Dispose();
        SignalBus<SignalScreenClose>::Dispose();
        SignalBus<SignalTutorialClick>::Dispose();
        MessageBox::s_isMessageBoxActive = false;
        MessageBox::messageBox.Reset();
        CombatStatus::SetCombatActive(false);
        GlobalInfo::ResetForTesting();
    }

    // A screen object under the scene canvas that announces itself when it
    // becomes active; created inactive.
    Platform::Ref<ScreenTypeInfo> MakeScreen(const std::string& name, EScreenType type) {
        auto image = Platform::UIFactory::CreateImage(name, canvas, "GUI/" + name, {600, 400});
        Platform::GameObject& object = image->GetGameObject();
        object.SetActive(false);
        auto info = object.AddComponent<ScreenTypeInfo>();
        info->screenType = type;
        object.AddComponent<PopUpUI>()->screenInfo = info;
        return info;
    }
    static void Open(const Platform::Ref<ScreenTypeInfo>& screen) {
        screen->GetGameObject().SetActive(true);
    }
    static bool IsOpen(const Platform::Ref<ScreenTypeInfo>& screen) {
        return screen && screen->GetGameObject().ActiveSelf();
    }
    std::vector<std::string> StackNames() {
        std::vector<std::string> names;
        for (auto& s : controller->GetStack())
            names.push_back(s ? s->GetGameObject().GetName() : "<dead>");
        return names;
    }
    void PressBack() {
        Platform::Input::PressKey(Platform::EKeyCode::ESCAPE);
        Step();
        Platform::Input::ReleaseKey(Platform::EKeyCode::ESCAPE);
        Step();
    }

    Platform::Testing::TempFolder m_assets;
    Platform::Ref<Platform::GameObject> canvas;
    Platform::Ref<ScreenControllerUI> controller;
};

}  // namespace Korvane::Testing
