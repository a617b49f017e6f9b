// The settings road through --control against the local game server: the
// language is changed and the show-chat box unticked, a canned support
// feedback is confirmed only once the server's "s_ok" comes, and two yes
// to the logout land in the connection scene.

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

class SettingsRoadTest : public RoadTest {
protected:
    bool Shown(const std::string& path, double timeout = 20) {
        return Ok({{"cmd", "wait"}, {"path", path}, {"timeout_s", timeout}});
    }
};

TEST_F(SettingsRoadTest, LanguageShowChatCannedFeedbackAndLogout) {
    SignIn({{"id", "5f0c0ffee0000000000000e4"},
            {"password", "pw-settings-road-1"},
            {"is_customized", true},
            {"tutorial_done", true},
            {"level", 5}});
    WaitForMenu();
    ASSERT_TRUE(Click("BottomCanvas/DownMenu/SettingsButton"));
    ASSERT_TRUE(Shown("SettingsCanvas/Pages/General/ShowChat"));

    // Show-chat unticked: the chat button goes at once, the server is told.
    ASSERT_TRUE(Click("SettingsCanvas/Pages/General/ShowChat"));
    ASSERT_TRUE(Ok({{"cmd", "wait"},
                    {"trace", "event_received"},
                    {"fields", {{"names", Json::array({"s_update_user_options"})}}},
                    {"timeout_s", 20}}));
    const auto options = Sent("c_update_user_options");
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].value("show_chat", true), false);

    // Spanish.
    ASSERT_TRUE(Click("SettingsCanvas/Tabs/LanguageTab"));
    ASSERT_TRUE(Click("SettingsCanvas/Pages/Language/Spanish"));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    const auto language = Sent("c_set_language");
    ASSERT_EQ(language.size(), 1u);
    EXPECT_EQ(language[0].value("language", -1), 1);

    // A canned feedback, confirmed only after the server's "s_ok".
    ASSERT_TRUE(server.Control("settings_options", {{"hold_ok", true}}).value("hold_ok", false));
    ASSERT_TRUE(Click("SettingsCanvas/Tabs/SupportTab"));
    ASSERT_TRUE(Click("SettingsCanvas/Pages/Support/Sections/Lines/Line2"));
    ASSERT_TRUE(Shown("SettingsCanvas/Pages/Support/Loading"));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "command_sent" &&
                   l.value("command", "") == "c_send_support_feedback";
        },
        std::chrono::seconds(20)));
    const Json held = server.Control("settings_options", {{"hold_ok", false}});
    EXPECT_EQ(held.value("held_ok", -1), 0);
    ASSERT_TRUE(Shown("SettingsCanvas/Pages/Support/Confirmation/RateButton"));
    const auto feedback = Sent("c_send_support_feedback");
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0].value("feedback_type", ""), "like");
    EXPECT_EQ(feedback[0].value("free_feedback", "-"), "");

    // Logout: two yes, then the connection scene.
    ASSERT_TRUE(Click("SettingsCanvas/Tabs/AccountTab"));
    ASSERT_TRUE(Click("SettingsCanvas/Pages/Account/LogoutButton"));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(Ok({{"cmd", "sleep"}, {"seconds", 0.5}}));
    ASSERT_TRUE(Click("YesNoBox/Panel/YesButton"));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "connection"}, {"timeout_s", 30}}));

    const Json state = server.Control("settings", {{"id", "5f0c0ffee0000000000000e4"}});
    EXPECT_EQ(state.value("language", -1), 1);
    EXPECT_EQ(state["options"].value("show_chat", true), false);
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(std::chrono::seconds(15)));
}

}  // namespace
}  // namespace E2E
