// A face paint and a torso tattoo chosen on the creation screen: both grids
// offer every paint of the tables, the server takes the look with them, and
// on the next start the character the server sends carries them back: the
// menu's fighter's head and torso pictures show the paint and the tattoo the
// creation model was painted with.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/ColorSpace.h"
#include "platform/render/Texture2D.h"
#include "tests/e2e/RoadFixture.h"

namespace E2E {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNameInput = "CustomizationUI/NamePage/NameInput";
constexpr int kFacePaint = 11;  // the last of the face's twelve
constexpr int kTorsoPaint = 5;  // the last of the torso's six
// Whose pictures: the creation model's, the menu's fighter's.
constexpr const char* kCreation = "CreationPlayer.";
constexpr const char* kMenu = "PlayerFighter.";

// A PNG's pixels; empty when it cannot be read.
std::vector<Platform::Color32> Pixels(const std::string& png) {
    Platform::Texture2D picture(2, 2);
    if (!picture.LoadImage(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size())))
        return {};
    return picture.GetPixels32();
}

int Distance(const Platform::Color32& a, const Platform::Color32& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Whether worn shows the paint that turned unpainted into painted: 95 in a
// hundred of the pixels the paint changed are nearer painted than unpainted,
// and 95 in a hundred of the others near painted. Near, not equal: the server
// keeps the skin's position to one decimal, so worn's skin tone may differ a
// little; an empty (cleared) picture is far from both.
bool WearsPaint(const std::string& unpainted, const std::string& painted, const std::string& worn) {
    const auto u = Pixels(unpainted), p = Pixels(painted), w = Pixels(worn);
    if (u.empty() || u.size() != p.size() || u.size() != w.size())
        return false;
    long paint = 0, paintShown = 0, rest = 0, restNear = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        if (Distance(u[i], p[i]) >= 120) {
            ++paint;
            paintShown += Distance(w[i], p[i]) < Distance(w[i], u[i]) ? 1 : 0;
        } else {
            ++rest;
            restNear += Distance(w[i], p[i]) < 120 ? 1 : 0;
        }
    }
    return paint > 0 && paintShown * 100 >= paint * 95 && restNear * 100 >= rest * 95;
}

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

    // Writes the targets of prefix each frame until done(part's picture) holds,
    // they are released (baked) or the time is up; the last written.
    std::map<std::string, std::string> TargetsOnce(
        const std::string& prefix, const std::string& part,
        const std::function<bool(const std::string&)>& done) {
        std::map<std::string, std::string> targets;
        const auto until = std::chrono::steady_clock::now() + 60s;
        do {
            auto written = WriteTargets(prefix);
            if (written.empty() && !targets.empty())
                break;
            targets = std::move(written);
            const auto found = targets.find(part);
            if (found != targets.end() && !found->second.empty() && done(found->second))
                break;
        } while (std::chrono::steady_clock::now() < until);
        return targets;
    }
};

TEST_F(CreationPaintRoadTest, APaintAndATattooChosenAtCreationReachTheServerAndComeBack) {
    ASSERT_TRUE(server.ControlOk("account_defaults",
                                 {{"is_customized", false}, {"last_completed_tutorial_block", 0}}));
    StartClient();
    ASSERT_TRUE(Ok({{"cmd", "wait"}, {"trace", "creation_screen"}, {"timeout_s", 90}}, 100s));

    const auto unpainted = WriteTargets(kCreation);
    ASSERT_FALSE(unpainted.at("HeadDiffuse").empty());
    ASSERT_FALSE(unpainted.at("TorsoDiffuse").empty());

    Choose("FacePaintButton", "FACE_PAINT", kFacePaint);
    // The grid waits for the model's re-paint before it takes taps again.
    Choose("TorsoPaintButton", "TORSO_PAINT", kTorsoPaint);
    // Both pictures repainted and settled (the same twice running): the
    // torso's the later.
    auto repainted = [&](const char* part) {
        return [&unpainted, part, last = std::string()](const std::string& png) mutable {
            const bool settled = png != unpainted.at(part) && png == last;
            last = png;
            return settled;
        };
    };
    TargetsOnce(kCreation, "HeadDiffuse", repainted("HeadDiffuse"));
    const auto painted = TargetsOnce(kCreation, "TorsoDiffuse", repainted("TorsoDiffuse"));
    ASSERT_NE(painted.at("HeadDiffuse"), unpainted.at("HeadDiffuse"));
    ASSERT_NE(painted.at("TorsoDiffuse"), unpainted.at("TorsoDiffuse"));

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
    // What the menu's fighter wears is the look the server sent back: its
    // pictures are painted while the menu loads, then baked.
    auto worn = [&](const char* part) {
        return [&unpainted, &painted, part](const std::string& png) {
            return WearsPaint(unpainted.at(part), painted.at(part), png);
        };
    };
    TargetsOnce(kMenu, "HeadDiffuse", worn("HeadDiffuse"));
    const auto menu = TargetsOnce(kMenu, "TorsoDiffuse", worn("TorsoDiffuse"));
    ASSERT_EQ(menu.count("HeadDiffuse"), 1u) << "the menu's fighter has no pictures";
    EXPECT_TRUE(
        WearsPaint(unpainted.at("HeadDiffuse"), painted.at("HeadDiffuse"), menu.at("HeadDiffuse")))
        << "the menu's fighter does not wear the face paint";
    EXPECT_TRUE(WearsPaint(unpainted.at("TorsoDiffuse"), painted.at("TorsoDiffuse"),
                           menu.at("TorsoDiffuse")))
        << "the menu's fighter does not wear the tattoo";
    ASSERT_TRUE(Ok({{"cmd", "quit"}}));
    EXPECT_TRUE(client.WaitForExit(15s));
}

}  // namespace
}  // namespace E2E
