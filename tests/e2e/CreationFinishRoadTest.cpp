// The end of the creation road played from outside: a new account whose
// first tutorial block the server marks done takes two random looks,
// finishes, confirms, asks for a name the server has taken (the message
// box), types another one with a refused character in it and sends it; the
// server checks and stores the look and the client goes to the menu. A
// second start goes straight to the menu.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNameInput = "CustomizationUI/NamePage/NameInput";

class CreationFinishRoadTest : public RoadTest {
protected:
    std::string DumpLine(const std::string& endsWith) {
        const Json dump = client.Command({{"cmd", "dump"}}, 30s);
        for (const Json& line : dump.value("lines", Json::array())) {
            const std::string text = line.get<std::string>();
            const std::string path = text.substr(0, text.find(' '));
            if (path.size() >= endsWith.size() &&
                path.compare(path.size() - endsWith.size(), endsWith.size(), endsWith) == 0)
                return text;
        }
        return "";
    }
};

TEST_F(CreationFinishRoadTest, ANewCharacterIsNamedCheckedByTheServerAndGoesToTheMenu) {
    ASSERT_TRUE(server.ControlOk("account_defaults",
                                 {{"is_customized", false}, {"last_completed_tutorial_block", 0}}));
    ASSERT_TRUE(server.ControlOk("taken_names", {{"names", Json::array({"Taken"})}}));
    StartClient();
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"trace", "creation_screen"}, {"timeout_s", 90}}, 100s));
    const std::vector<std::string> scenes = client.ScenesLoaded();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], "arena00");

    // Two random looks; the second press waits until the buttons are back.
    for (size_t look = 1; look <= 2; ++look) {
        ASSERT_TRUE(Click("EditingPage/RandomizeButton", 20)) << look;
        ASSERT_TRUE(client.WaitFor(
            [&](const Json&) { return client.Lines("creation_random_look").size() >= look; }, 20s))
            << look;
    }
    EXPECT_GE(client.Lines("creation_random_look").size(), 2u);

    ASSERT_TRUE(Click("EditingPage/FinishButton", 10));
    ASSERT_TRUE(Click("YesNoWindow/YesButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", kNameInput}, {"timeout_s", 10}}));

    ASSERT_TRUE(Ok({{"cmd", "type"}, {"path", kNameInput}, {"text", "Taken"}}));
    ASSERT_TRUE(Click("NamePage/SetNameButton", 10));
    ASSERT_TRUE(client.WaitFor(
        [](const Json& l) {
            return l.value("kind", "") == "dialog_shown" &&
                   l.dump().find("This name is already in use") != std::string::npos;
        },
        20s))
        << "no name-taken message";
    ASSERT_TRUE(Click("Box/Button", 10));

    // A fresh name: the refused character never reaches the field.
    ASSERT_TRUE(Ok({{"cmd", "type"}, {"path", kNameInput}, {"text", "Ma#x"}, {"clear", true}}));
    const std::string field = DumpLine("NameInput/Text");
    EXPECT_NE(field.find("\"Max\""), std::string::npos) << field;
    ASSERT_TRUE(Click("NamePage/SetNameButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 60}}, 70s));

    const std::vector<Json> sent = Sent("c_customize_character");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["customization"].value("name_visible", ""), "Taken");
    EXPECT_EQ(sent[1]["customization"].value("name_visible", ""), "Max");
    const Json verdicts = server.Control("customizations", Json::object());
    ASSERT_EQ(verdicts["customizations"].size(), 2u) << verdicts.dump();
    EXPECT_EQ(verdicts["customizations"][0].value("verdict", ""), "name_taken");
    EXPECT_EQ(verdicts["customizations"][1].value("verdict", ""), "accepted") << verdicts.dump();
    EXPECT_TRUE(PackReceivedAfter("s_customize_character", SentFrame("c_customize_character")));

    const Json accounts = server.Control("accounts", Json::object());
    const Json character = accounts["accounts"][0]["character"];
    EXPECT_EQ(character.value("name_visible", ""), "Max");
    EXPECT_TRUE(character.value("is_customized", false));
    ASSERT_TRUE(character.contains("customization")) << character.dump();
    EXPECT_EQ(character["customization"]["hairIcon"], sent[1]["customization"]["hairIcon"]);
    EXPECT_EQ(character["customization"]["raceTrianglePos"],
              sent[1]["customization"]["raceTrianglePos"]);

    // A second start goes straight to the menu.
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    std::vector<std::string> args = ServerArgs();
    args.push_back("--control");
    std::string error;
    ASSERT_TRUE(client.Start(data, args, temp.Path(), &error)) << error;
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 90}}, 100s));
    for (const std::string& scene : client.ScenesLoaded()) EXPECT_NE(scene, "tutorialLogic");
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));
}

}  // namespace
}  // namespace E2E
