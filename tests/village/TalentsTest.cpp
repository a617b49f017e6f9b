/*
 * Drives the talents screen from both sides of the connection. Packs of subcommands delivered
 * through the test socket set the points and saved upgrades, and the tests then read the texts,
 * colours and buttons that follow. Button presses are checked the other way round, by the commands
 * that the socket recorded. The talent database and the player are shared static state, so the
 * fixture resets the database before loading its definitions and again at the end. SetUp delivers
 * the definitions and the starting state before it builds the screen, so each test begins with one
 * point in hand and no talent learned.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/data/TalentDatabase.h"
#include "progression/talents/TalentButton.h"
#include "progression/talents/TalentDetailUI.h"
#include "progression/talents/TalentsScreen.h"
#include "progression/talents/TalentsUI.h"
#include "tests/progression/ProgressionFixtures.h"
#include "tests/support/DispatchSupport.h"

using Korvane::CharacterManager;
using Korvane::TalentDatabase;
using Korvane::TalentDetailUI;
using Korvane::TalentsUI;
using Json = nlohmann::ordered_json;
using Korvane::Localization::LocalizationManager;

namespace {

// The talents screen on the fixtures' catalogue: knight talent 1 has three
// levels (the first with an initial charge of 0.25), talent 3 needs talent 1
// maxed and 5 points spent.
class TalentsTest : public Korvane::Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        TalentDatabase::ResetInstance();
        CharacterManager::Player.CharacterClass = Korvane::EClass::KNIGHT;
        // Within the pack the definitions come before the saved list, because saved upgrades are
        // named by ids that the definitions introduce.
        DeliverAll({ProgressionTest::LoadFixture("talent_definitions.json"),
                    ProgressionTest::LoadFixture("talent_upgrade_definitions.json"), Points(1, 0),
                    Saved({})});
        auto refsObject = Platform::GameObject::Create("SceneReferences");
        refsObject->AddComponent<Korvane::SceneReferences>();
        refsObject->AddComponent<Korvane::ScreenControllerUI>();
        talents = Korvane::TalentsScreen::Build();
        talents.screen->Show(true);
        talents.screen->InitializeTalents();
        Step();
    }
    void TearDown() override {
        TalentDatabase::ResetInstance();
        SignedInFixture::TearDown();
    }

    // The pack takes the number right after the last one acknowledged. It is read anew on each
    // call, so packs sent one after another stay in sequence.
    void Deliver(const Json& subcommands) {
        socket->Deliver(
            "subcommands_pack",
            Json::array({Json{{"seq", core->Ack() + 1}, {"subcommands", subcommands}}}));
    }
    // Gives an array of two subcommands, whereas Saved gives a single object. DeliverAll accepts
    // both forms for that reason.
    static Json Points(int available, int spent) {
        return Json::array(
            {Sub("s_update_available_talent_points", {{"available_talent_points", available}}),
             Sub("s_update_spent_talent_points", {{"spent_talent_points", spent}})});
    }
    // The list states the whole saved state, not an addition to it: an empty one puts the talents
    // back to level 0. One id stands for the level reached, so up_k_1_2 alone means level 2.
    static Json Saved(std::initializer_list<const char*> ids) {
        Json list = Json::array();
        for (const char* id : ids) list.push_back({{"talent_upgrade_id", id}});
        return Sub("s_update_saved_character_talents", {{"saved_talents", list}});
    }
    // Deliver flattens nested lists of subcommands.
    void DeliverAll(std::initializer_list<Json> parts) {
        // Everything goes out as one pack under one sequence number, in the order given.
        Json all = Json::array();
        for (const Json& part : parts) {
            if (part.is_array())
                for (const Json& p : part) all.push_back(p);
            else
                all.push_back(part);
        }
        Deliver(all);
    }

    // Looks only among the knight's buttons, which fits the class set in SetUp. An unknown id
    // throws, since a reference has no empty value to return.
    Korvane::TalentButton& Button(int excelId) {
        for (const auto& b : talents.screen->m_knightTalentButtons)
            if (b->m_talentID == excelId)
                return *b;
        throw std::runtime_error("no button");
    }
    TalentDetailUI& Detail() { return *talents.detail; }
    static std::string L(const char* key) { return LocalizationManager::GetLocalizedValue(key); }

    Korvane::TalentsScreen::Objects talents;
};

TEST_F(TalentsTest, TierMarkerCountsTowardsTheNextTier) {
    // The text is points spent over the threshold of the next tier. Reaching a threshold already
    // moves on: 4 shows 4/5, but 5 shows 5/9, with the marker 220 lower. From 35 on no tier is
    // left, so the threshold reads 0 and the holder is hidden, which is why its height is not
    // checked then.
    struct Case {
        int spent;
        bool shown;
        std::string text;
        float height;
    } cases[] = {
        {0, true, "0/5", -270},     {4, true, "4/5", -270}, {5, true, "5/9", -490},
        {34, true, "34/35", -1370}, {35, false, "35/0", 0}, {40, false, "40/0", 0},
    };
    Platform::Text& marker = *talents.screen->m_knightMarker;
    // The text's parent is what gets moved and hidden, not the text object itself.
    Platform::GameObject& holder =
        marker.GetGameObject().GetTransform().GetParent()->GetGameObject();
    for (const auto& c : cases) {
        DeliverAll({Points(1, c.spent)});
        EXPECT_EQ(holder.ActiveSelf(), c.shown) << c.spent;
        EXPECT_EQ(marker.GetText(), c.text) << c.spent;
        if (c.shown) {
            EXPECT_FLOAT_EQ(holder.GetTransform().GetLocalPosition().y, c.height) << c.spent;
        }
    }
    EXPECT_TRUE(talents.screen->m_talentsChanged);
}

TEST_F(TalentsTest, PointsTextAndButtonLevelsFollowTheServer) {
    Platform::Text& points = *talents.screen->m_skillPointsLeftText;
    // Puts the number in place of the first @ of a localized text. A text without @ comes back
    // unchanged.
    const auto with = [](std::string text, int n) {
        const size_t at = text.find('@');
        if (at != std::string::npos)
            text.replace(at, 1, std::to_string(n));
        return text;
    };
    // Exactly one point uses a text of its own, while 2 and 0 share the other one.
    EXPECT_EQ(points.GetText(), with(L("#ONE_SKILL_POINT_LEFT"), 1));
    Platform::Text& level = *Button(1).m_upgradeText;
    EXPECT_EQ(level.GetText(), "0/3");
    EXPECT_EQ(level.GetColor(), talents.screen->m_talentNormalColor);

    // The second upgrade of three gives 2/3 and the midway colour. The normal colour belongs to
    // level 0 and the maxed colour to 3/3.
    DeliverAll({Points(2, 2), Saved({"up_k_1_2"})});
    EXPECT_EQ(points.GetText(), with(L("#SKILL_POINTS_LEFT"), 2));
    EXPECT_EQ(level.GetText(), "2/3");
    EXPECT_EQ(level.GetColor(), talents.screen->m_talentMidWayColor);
    DeliverAll({Points(0, 3), Saved({"up_k_1_3"})});
    EXPECT_EQ(level.GetText(), "3/3");
    EXPECT_EQ(level.GetColor(), talents.screen->m_talentMaxedOutColor);
    EXPECT_EQ(points.GetText(), with(L("#SKILL_POINTS_LEFT"), 0));
    // A reset: the empty list.
    DeliverAll({Points(3, 0), Saved({})});
    EXPECT_EQ(level.GetText(), "0/3");
}

TEST_F(TalentsTest, NameBackgroundWidthCountsCharactersNotBytes) {
    // Twenty characters take 40 bytes in UTF-8. Both widths fit 395 plus 17.5 per character, 395 +
    // 350 = 745 and 395 + 175 = 570, so counting bytes would give 1095 here.
    EXPECT_FLOAT_EQ(Detail().NameBackgroundWidth("ÀÀÀÀÀÀÀÀÀÀÀÀÀÀÀÀÀÀÀÀ"), 745.0f);
    EXPECT_FLOAT_EQ(Detail().NameBackgroundWidth("abcdefghij"), 570.0f);
    EXPECT_EQ(TalentDetailUI::FormatGeneral(0.25 * 100), "25");
    EXPECT_EQ(TalentDetailUI::FormatGeneral(20.5), "20.5");
    // Seven significant digits are kept, and trailing zeros are dropped, as 25 and 20.5 show.
    EXPECT_EQ(TalentDetailUI::FormatGeneral(1.0 / 3.0), "0.3333333");
}

// The detail of a talent at level 0, and the upgrade: a petition with the
// talent's id and nothing changed here until the server answers.
TEST_F(TalentsTest, DetailAtLevelZeroAndTheUpgradePetition) {
    Button(1).OnTalentButtonPressed();
    Step();
    TalentDetailUI& d = Detail();
    ASSERT_TRUE(d.GetGameObject().ActiveSelf());
    EXPECT_EQ(d.m_currentUpgradeText->GetText(), "0/3");
    EXPECT_EQ(d.m_nextUpgradeText->GetText(), "1/3");
    EXPECT_EQ(d.m_currentLevelDescription->GetText(), L("#skill_not_learned"));
    // The lower field describes the next level, where the charge of 0.25 reads 25%. The upper
    // field describes the current level and stays blank with its title hidden, because nothing is
    // learned yet.
    EXPECT_EQ(d.m_initialChargeDownText->GetText(), "25%");
    EXPECT_TRUE(d.m_initialChargeDownTitle->ActiveSelf());
    EXPECT_EQ(d.m_initialChargeUpperText->GetText(), "");
    EXPECT_FALSE(d.m_initialChargeUpperTitle->ActiveSelf());
    EXPECT_TRUE(d.m_upgradeButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(d.m_topFrame->ActiveSelf());
    ASSERT_TRUE(d.IsUpgradeLive());
    EXPECT_TRUE(d.m_upgradeButton->IsInteractable());
    EXPECT_EQ(d.m_upgradeButtonImage->GetSprite(), d.m_buttonActive);

    // Only what is emitted after this point belongs to the click, and events other than commands
    // are skipped.
    const size_t before = socket->emits.size();
    d.m_upgradeButton->onClick.Invoke();
    std::vector<Json> sent;
    for (size_t i = before; i < socket->emits.size(); ++i)
        if (socket->emits[i].event == "command")
            sent.push_back(socket->emits[i].data);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["command"], "c_talent_upgrade_petition");
    EXPECT_EQ(sent[0]["data"], (Json{{"node_id", "tal_k_1"}}));
    // The level and the points are unchanged after the click, so the client does not run ahead of
    // a server that might refuse.
    EXPECT_EQ(TalentDatabase::GetInstance().FindTalent(1)->CurrentUpgrade(), 0);
    EXPECT_EQ(CharacterManager::Player.AvailableTalentPoints, 1);

    // The answer moves the panel on.
    DeliverAll({Points(0, 1), Saved({"up_k_1_1"})});
    EXPECT_EQ(d.m_currentUpgradeText->GetText(), "1/3");
    // Level 1 is now the current one, so its 25% has moved to the upper field. Two levels remain,
    // but with no points the button is disabled.
    EXPECT_EQ(d.m_initialChargeUpperText->GetText(), "25%");
    EXPECT_FALSE(d.IsUpgradeLive()) << "no point left";
    EXPECT_FALSE(d.m_upgradeButton->IsInteractable());
    EXPECT_EQ(d.m_upgradeButtonImage->GetSprite(), d.m_buttonInactive);
}

TEST_F(TalentsTest, MaxedTalentAndUnmetRequirement) {
    // Two points are in hand, so the missing upgrade button comes from the talent being maxed and
    // not from a lack of points.
    DeliverAll({Points(2, 3), Saved({"up_k_1_3"})});
    Button(1).OnTalentButtonPressed();
    TalentDetailUI& d = Detail();
    EXPECT_EQ(d.m_nextUpgradeText->GetText(), "-");
    EXPECT_EQ(d.m_nextLevelDescription->GetText(), "-");
    EXPECT_TRUE(d.m_topFrame->ActiveSelf());
    EXPECT_FALSE(d.m_upgradeButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(d.IsUpgradeLive());

    // Talent 3 needs 5 points spent: 3 are not enough, with a point in hand.
    Button(3).OnTalentButtonPressed();
    EXPECT_FALSE(d.IsUpgradeLive());
    // Only the points are sent. Talent 1 stays maxed from the first pack, so the step from 3 to 5
    // spent is what opens talent 3.
    DeliverAll({Points(2, 5)});
    Button(3).OnTalentButtonPressed();
    EXPECT_TRUE(d.IsUpgradeLive());
}

#ifdef KORVANE_DEBUG
TEST_F(TalentsTest, TheClientOnlyPointIsADebugTool) {
    DeliverAll({Points(0, 0)});
    Button(1).OnTalentButtonPressed();
    EXPECT_FALSE(Detail().IsUpgradeLive());
    // The point is added on the client without any pack, and the detail counts it when the talent
    // is pressed again.
    talents.screen->OnAddTalentPointButtonPressed();
    Button(1).OnTalentButtonPressed();
    EXPECT_TRUE(Detail().IsUpgradeLive());
}
#endif

TEST_F(TalentsTest, ResetAsksTheServer) {
    const size_t before = socket->emits.size();
    talents.screen->OnResetButtonPressed();
    // The list must have grown, or back() would show a command from before the press.
    ASSERT_GT(socket->emits.size(), before);
    EXPECT_EQ(socket->emits.back().data["command"], "c_talents_reset_petition");
}

}  // namespace
