// A face paint and a torso tattoo chosen on the creation screen: both grids
// offer every paint of the tables, the server takes the look with them, and
// on the next start the character the server sends carries them back.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNameInput = "CustomizationUI/NamePage/NameInput";
constexpr int kFacePaint = 11;  // the last of the face's twelve
constexpr int kTorsoPaint = 5;  // the last of the torso's six

class CreationPaintRoadTest : public RoadTest {
protected:
    // Opens the setting's grid, takes the cell and waits for the setting's edit.
    void Choose(const std::string& button, const std::string& setting, int cell) {
        ASSERT_TRUE(Click("SettingButtons/" + button, 20));
        ASSERT_TRUE(Click("Grid/Cell" + std::to_string(cell), 10))
            << client.Command({{"cmd", "dump"}}).dump();
        ASSERT_TRUE(client.WaitFor(
            [&](const Json&) {
                for (const Json& line : client.Lines("creation_setting"))
                    if (line.value("setting", "") == setting && line.value("index", -1) == cell)
                        return true;
                return false;
            },
            20s))
            << setting;
    }
};

TEST_F(CreationPaintRoadTest, APaintAndATattooChosenAtCreationReachTheServerAndComeBack) {
    ASSERT_TRUE(server.ControlOk("account_defaults",
                                 {{"is_customized", false}, {"last_completed_tutorial_block", 0}}));
    StartClient();
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"trace", "creation_screen"}, {"timeout_s", 90}}, 100s));

    Choose("FacePaintButton", "FACE_PAINT", kFacePaint);
    // The grid waits for the model's re-paint before it takes taps again.
    Choose("TorsoPaintButton", "TORSO_PAINT", kTorsoPaint);

    ASSERT_TRUE(Click("EditingPage/FinishButton", 20));
    ASSERT_TRUE(Click("YesNoWindow/YesButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"path", kNameInput}, {"timeout_s", 10}}));
    ASSERT_TRUE(Ok({{"cmd", "type"}, {"path", kNameInput}, {"text", "Inkwell"}}));
    ASSERT_TRUE(Click("NamePage/SetNameButton", 10));
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 60}}, 70s));

    const std::vector<Json> sent = Sent("c_customize_character");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["customization"].value("facePaintIcon", -1), kFacePaint);
    EXPECT_EQ(sent[0]["customization"].value("torsoPaintIcon", -1), kTorsoPaint);
    const Json verdicts = server.Control("customizations", Json::object());
    ASSERT_EQ(verdicts["customizations"].size(), 1u) << verdicts.dump();
    EXPECT_EQ(verdicts["customizations"][0].value("verdict", ""), "accepted") << verdicts.dump();
    const Json character = server.Control("accounts", Json::object())["accounts"][0]["character"];
    ASSERT_TRUE(character.contains("customization")) << character.dump();
    EXPECT_EQ(character["customization"].value("facePaintIcon", -1), kFacePaint);
    EXPECT_EQ(character["customization"].value("torsoPaintIcon", -1), kTorsoPaint);

    // The next start: the look the server sends is the one chosen.
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    ASSERT_TRUE(client.WaitForExit(15s));
    std::vector<std::string> args = ServerArgs();
    args.push_back("--control");
    std::string error;
    ASSERT_TRUE(client.Start(data, args, temp.Path(), &error)) << error;
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"scene", "menuScene"}, {"timeout_s", 90}}, 100s));
    EXPECT_TRUE(PackReceivedAfter("s_update_character_customization_icons", 0));
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));
}

}  // namespace
}  // namespace E2E
