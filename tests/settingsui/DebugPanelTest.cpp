// The developer tools: compiled only into debug builds, where the panel's
// cheats, the equip-anything switch, the reset button, the frame-rate text
// and the log capture are checked.

#include <string>

#include <gtest/gtest.h>

#include "tests/settingsui/SettingsFixture.h"
#include "tests/support/BuiltLibraries.h"

#ifdef KORVANE_DEBUG
#include "foundation/settings/GameState.h"
#include "menu/debug/ConsoleLogsHelper.h"
#include "menu/debug/DebugCanvasController.h"
#include "menu/debug/DebugUtils.h"
#include "menu/debug/EnableDebugButton.h"
#include "menu/debug/HUDFPS2.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#endif

namespace SettingsTest {
namespace {

// Put together at run time, so this test's own binary does not hold it.
std::string CheatName() {
    // Read backwards this is the command that the first row of the cheat table below expects.
    std::string name = "smeg_dda_gubed";
    return std::string(name.rbegin(), name.rend());
}

TEST(DebugOnly, TheCheatsAreCompiledOnlyIntoDebugBuilds) {
    int libraries = 0;
    const bool held =
        Korvane::Testing::LibrariesHold(CheatName(), {"connection", "game"}, libraries);
    // Both libraries must really have been looked into. Otherwise a release build would pass
    // simply because nothing was searched.
    ASSERT_EQ(libraries, 2);
#ifdef KORVANE_DEBUG
    // Finding the name here also shows that the search works, which gives the opposite result in a
    // release build its meaning.
    EXPECT_TRUE(held);
#else
    EXPECT_FALSE(held);
#endif
}

#ifdef KORVANE_DEBUG

class DebugPanel : public SettingsFixture {
protected:
    DebugCanvasController& Panel() {
        return *Platform::FindObjectsOfType<DebugCanvasController>(true).at(0);
    }
    bool PanelShown() { return Panel().m_canvas->GetGameObject().ActiveSelf(); }
    // The switch is a stored setting and not part of the panel, so it is turned off here to keep
    // it from reaching later tests.
    void TearDown() override {
        GameState::Debug_SetEnableEquipAllItems(false);
        SettingsFixture::TearDown();
    }
};

TEST_F(DebugPanel, OpensFromItsButtonAndEachCheatWaitsForTheServer) {
    Open();
    Tab(4);
    EXPECT_FALSE(PanelShown());
    Platform::FindObjectsOfType<EnableDebugButton>().at(0)->OnClick();
    Step();
    EXPECT_TRUE(PanelShown());
    struct Case {
        // A pointer to the panel's handler, so that one loop can press each button in turn.
        void (DebugCanvasController::*press)();
        const char* command;
    };
    const Case cases[] = {
        {&DebugCanvasController::OnAddGemsClick, "debug_add_gems"},
        {&DebugCanvasController::OnAddAllItemsClick, "debug_add_all_items_to_inventory"},
        {&DebugCanvasController::OnLearnAllTalentsClick, "debug_learn_all_talents"},
        {&DebugCanvasController::OnCompleteCampaignButtonClick, "debug_set_campaign_as_completed"},
    };
    for (const Case& c : cases) {
        // Forgets the earlier messages, so each row sees its own command sent exactly once.
        ClearSent();
        (Panel().*c.press)();
        Step();
        EXPECT_EQ(Sent(c.command), (std::vector<Json>{Json::object()})) << c.command;
        EXPECT_TRUE(OverlayShown()) << c.command;
        // The overlay goes only when the server sends this flag as false; the cheat itself does
        // not take it away.
        DeliverOne("s_show_waiting_ui", {{"flag", false}});
        EXPECT_FALSE(OverlayShown()) << c.command;
    }
    Panel().OnClickClose();
    EXPECT_FALSE(PanelShown());
}

TEST_F(DebugPanel, EquipAnythingChangesRecordSettingAndTellsInOneStep) {
    int told = 0;
    // The checks run inside the callback, while the toggle is still being changed. They prove that
    // the player's record and the stored setting are both up to date before any listener is told.
    const int id = DebugCanvasController::DEBUG_OnEquipAllItemsToggle.Add([&] {
        ++told;
        EXPECT_TRUE(CharacterManager::Player.CanEquipAnyItem);
        EXPECT_TRUE(GameState::Debug_GetEnableEquipAllItems());
    });
    Panel().m_equipAllItemsToggle->SetIsOn(true);
    // The event is static and the callback refers to the local `told`, so it must be removed
    // before this test returns.
    DebugCanvasController::DEBUG_OnEquipAllItemsToggle.Remove(id);
    EXPECT_EQ(told, 1);
    // Puts the record and the toggle out of step with the stored setting, which stays on.
    // Initialize must bring both back from it. The toggle is changed without notifying, since a
    // notified change would switch the setting off as well.
    CharacterManager::Player.CanEquipAnyItem = false;
    Panel().m_equipAllItemsToggle->SetIsOnWithoutNotify(false);
    Panel().Initialize();
    EXPECT_TRUE(Panel().m_equipAllItemsToggle->GetIsOn());
    EXPECT_TRUE(CharacterManager::Player.CanEquipAnyItem);
    EXPECT_FALSE(PanelShown());
}

class DebugTools : public Platform::Testing::EngineTest {};

TEST_F(DebugTools, TheNewestResetButtonWinsAndWipesTheStore) {
    auto first = Platform::GameObject::Create("First")->AddComponent<DebugUtils>();
    Step();
    auto second = Platform::GameObject::Create("Second")->AddComponent<DebugUtils>();
    second->showGUI = true;
    Step();
    Step();
    // A reference to a destroyed component reads as false, so this shows that the older one is
    // gone.
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    // Stores two values first, as a missing key proves a wipe only if the key was there before.
    GameState::SetFightsPlayedForRating(4);
    GameState::SetMusicVolume(0.7f);
    auto reset = Platform::GameObject::Find("Second/DebugReset/Reset");
    ASSERT_TRUE(reset);
    reset->GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_FALSE(Platform::KeyValueStore::Instance().HasKey("fights_played_for_rating"));
    EXPECT_FALSE(Platform::KeyValueStore::Instance().HasKey("music_volume"));
}

TEST_F(DebugTools, TheFrameRateTextsColourFollowsRateAndCameras) {
    auto text = Platform::UIFactory::CreateText(
        "FPS", Platform::Ref<Platform::GameObject>(Platform::GameObject::Create("HUD")), "");
    auto hud = text->GetGameObject().AddComponent<HUDFPS2>();
    // Each loop runs for more than two seconds of game time at one rate: 40 frames at 15 per
    // second, 70 at 30 and 20 at 5. They stand for yellow, green and red.
    for (int i = 0; i < 40; ++i) Step(1.0 / 15.0);
    EXPECT_EQ(hud->fps, 15);
    EXPECT_EQ(text->GetColor(), HUDFPS2::K_YELLOW);
    // Only the start of the text is fixed, with the rate to two decimals; what follows the comma
    // is left open.
    EXPECT_EQ(text->GetText().rfind("15.00 FPS, ", 0), 0u) << text->GetText();
    for (int i = 0; i < 70; ++i) Step(1.0 / 30.0);
    EXPECT_EQ(text->GetColor(), HUDFPS2::K_GREEN);
    for (int i = 0; i < 20; ++i) Step(1.0 / 5.0);
    EXPECT_EQ(text->GetColor(), HUDFPS2::K_RED);
}

TEST(ConsoleLogs, NewestFirstWithoutWarningsCutToTheNewest) {
    // The log text is static, so it is emptied before and after to keep other tests' entries out.
    ConsoleLogsHelper::myLog.clear();
    ConsoleLogsHelper::HandleLog(Platform::LogLevel::Info, "one");
    ConsoleLogsHelper::HandleLog(Platform::LogLevel::Warning, "ignored");
    ConsoleLogsHelper::HandleLog(Platform::LogLevel::Error, "two");
    EXPECT_EQ(ConsoleLogsHelper::myLog, "Error: two\nLog: one\n");
    // 4990 characters, then an entry that takes it past 5000.
    ConsoleLogsHelper::myLog = std::string(4990, 'x');
    ConsoleLogsHelper::HandleLog(Platform::LogLevel::Info, "newest");
    // "Log: newest\n" has 12 characters, which makes 5002 with the 4990 before it. The two oldest
    // characters, at the end, are cut and the new entry stays whole.
    EXPECT_EQ(ConsoleLogsHelper::myLog.size(), ConsoleLogsHelper::K_KEPT_CHARACTERS);
    EXPECT_EQ(ConsoleLogsHelper::myLog.rfind("Log: newest\n", 0), 0u);
    ConsoleLogsHelper::myLog = std::string(4980, 'x');
    ConsoleLogsHelper::HandleLog(Platform::LogLevel::Info, "fits");
    // "Log: fits\n" has 10 characters, so 4980 becomes 4990, which is under the limit and nothing
    // is cut.
    EXPECT_EQ(ConsoleLogsHelper::myLog.size(), 4990u);
    ConsoleLogsHelper::myLog.clear();
}

TEST(ConsoleLogs, SecretValuesAreMasked) {
    struct Case {
        const char* message;
        const char* kept;
    };
    // Only the value is replaced; its name and the text after it stay. The rows end the value in
    // three ways, with a space, a closing quote and a comma, and the third also has a capital
    // letter in the name.
    const Case cases[] = {
        {"login password=hunter2 ok", "login password=*** ok"},
        {R"({"user_jwt_token":"abc.def","id":"7"})", R"({"user_jwt_token":"***","id":"7"})"},
        {"Password: s3cret, next", "Password: ***, next"},
        {"no secrets here", "no secrets here"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleLogsHelper::Redacted(c.message), c.kept);
}

#endif  // KORVANE_DEBUG

}  // namespace
}  // namespace SettingsTest
