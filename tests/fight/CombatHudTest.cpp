// The fight HUD as built for the fight scene: the fighter panels' health
// bars, the floating-text pools and their fade, the status icons' columns,
// and the end-of-fight rules on the local settings (lose streak, chapter
// bypass).

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "combat/FightCharacter.h"
#include "fight/ui/CombatBuffManagerUI.h"
#include "fight/ui/CombatPlayerInfoUI.h"
#include "fight/ui/CombatStartUI.h"
#include "foundation/settings/GameState.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/Text.h"
#include "tests/fight/HudFixture.h"

namespace Korvane::Testing {
namespace {

using EType = ICombatBuffManagerUI::EType;
using ECondition = ICombatBuffManagerUI::ECondition;
using TextType = ICombatPlayerInfoUI::EUIInfoTextType;

// Works a fight HUD through its public calls and static events, then reads its lists and widgets
// directly to check the outcome. Time moves only through Advance and Step, so a text, icon or
// banner is read at a chosen moment of its life. The helpers turn pooled objects into values to
// compare: how many are active, what a label says, and which busy icon belongs to a condition and
// a fighter. The streak and bypass tests need no HUD: they fill GameState, call a static function
// of CombatUI and read GameState back. Index 0 is the player and index 1 the enemy throughout.
class CombatHudTest : public HudTest {
protected:
    size_t ActiveCount(const std::vector<Platform::Ref<Platform::GameObject>>& pool) const {
        size_t active = 0;
        // The result of && is added as 0 or 1, so an empty reference counts as inactive and is not
        // dereferenced.
        for (const auto& instance : pool) active += instance && instance->ActiveSelf();
        return active;
    }
    // The label sits on the pooled object's first child, not on the object itself, so the instance
    // passed in must have that child.
    Platform::Text* TextOf(const Platform::Ref<Platform::GameObject>& instance) const {
        return instance->GetTransform()
            .GetChild(0)
            ->GetGameObject()
            .GetComponent<Platform::Text>()
            .Get();
    }
    // Looks an icon up by its state and not by its slot, because the manager decides which slot
    // serves a call. Both fighters can have the same condition at once, so the index must match
    // too. Null means that no busy icon has this pair.
    CombatBuffUI* IconShowing(ECondition condition, int index) const {
        for (const auto& icon : CombatBuffManagerUI::GetInstance()->m_buffList) {
            if (icon->m_isBusy && icon->GetName() == condition && icon->GetCharIndex() == index)
                return icon.Get();
        }
        return nullptr;
    }
};

// One health event and the bar it must give. With limits of -600 and 0, x is -600 + 600 * ratio
// and alpha is the ratio itself: 50 of 100 gives -300 and 0.5.
struct BarCase {
    const char* name;
    float health;
    float maximum;
    float x;
    float alpha;
};

class HealthBarTest : public CombatHudTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarTest, BothBarsSitAtTheRatioBetweenTheLimitsAndGreenFadesWithIt) {
    const BarCase& c = GetParam();
    BuildHud();
    CombatPlayerInfoUI& panel = *hud->m_playerInfoUI;
    // Set here so that the expected positions depend on these two numbers and not on the layout:
    // -600 is an empty bar and 0 a full one.
    panel.m_HPBarLimits = {-600, 0};
    // The maximum has to be announced first, since the damage event below carries no maximum of
    // its own.
    FightCharacter::InitHealthPoints.Invoke(0, c.maximum, c.maximum);
    // The value sent is the health left, not the amount lost: 100 of 100 expects the full bar at
    // 0, and 0 of 100 expects -600.
    FightCharacter::DamageReceived.Invoke(0, c.health);
    // The other fighter's events leave this panel alone.
    FightCharacter::DamageReceived.Invoke(1, 1);
    const float greenX = panel.m_HPBarGreen->GetTransform().GetLocalPosition().x;
    const float redX = panel.m_HPBarRed->GetTransform().GetLocalPosition().x;
    const float alpha = panel.m_HPBarGreen->GetColor().a;
    // A NaN would fail the comparisons below as well, but stopping here names the cause: a ratio
    // taken with no usable maximum.
    ASSERT_FALSE(std::isnan(greenX));
    ASSERT_FALSE(std::isnan(alpha));
    EXPECT_FLOAT_EQ(c.x, greenX);
    EXPECT_FLOAT_EQ(c.x, redX);
    EXPECT_FLOAT_EQ(c.alpha, alpha);
}

// The last four cases keep the ratio between 0 and 1. A maximum of 0 or less counts as an empty
// bar whatever the health. A health of -35 stops at -600 where the plain formula gives -810, and
// 130 of 100 stops at 0 where it gives 180.
INSTANTIATE_TEST_SUITE_P(Cases, HealthBarTest,
                         ::testing::Values(BarCase{"Half", 50, 100, -300, 0.5f},
                                           BarCase{"Full", 100, 100, 0, 1},
                                           BarCase{"Empty", 0, 100, -600, 0},
                                           BarCase{"NoMaximum", 30, 0, -600, 0},
                                           BarCase{"NegativeMaximum", 30, -5, -600, 0},
                                           BarCase{"FinishedBelowZero", -35, 100, -600, 0},
                                           BarCase{"AboveTheMaximum", 130, 100, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatHudTest, SixteenTextsWaitInTheirPoolsAndADryPoolGrowsByOneThatIsReused) {
    BuildHud();
    // Sixteen is 1 energy text, 3 block texts and 3 in each of the four damage pools: 1 + 3 + 12.
    EXPECT_EQ(1u, hud->m_UITextEnergyList.size());
    EXPECT_EQ(3u, hud->m_UITextBlockList.size());
    for (const auto* pool : {&hud->m_UITextDamagePlayerList, &hud->m_UITextDamagePlayerCritList,
                             &hud->m_UITextDamageEnemyList, &hud->m_UITextDamageEnemyCritList})
        EXPECT_EQ(3u, pool->size());
    // Under the panels' parent, drawn first.
    EXPECT_EQ(hud->m_playerInfoUI->GetTransform().GetParent(),
              hud->m_UITextBlockList[0]->GetTransform().GetParent());

    CombatPlayerInfoUI& panel = *hud->m_playerInfoUI;
    // Four texts from a pool of three force one growth. The values 10 to 13 tell the instances
    // apart, so "13" at index 3 shows that the new instance is appended and serves the fourth
    // call.
    for (int i = 0; i < 4; ++i)
        panel.SpawnUIText(0, {0, 1.8f, 0}, 10 + i, false, TextType::DAMAGE, "");
    EXPECT_EQ(4u, hud->m_UITextDamagePlayerList.size());
    EXPECT_EQ(4u, ActiveCount(hud->m_UITextDamagePlayerList));
    // Fighter 0 without a critical hit draws on the plain player pool alone; growth does not
    // borrow from the critical one.
    EXPECT_EQ(0u, ActiveCount(hud->m_UITextDamagePlayerCritList));
    EXPECT_EQ("13", TextOf(hud->m_UITextDamagePlayerList[3])->GetText());

    // A text lives for 1.5 s, twice its half-way point of 0.75 s, so after 1.6 s the four are
    // inactive again.
    Advance(1.6);
    EXPECT_EQ(0u, ActiveCount(hud->m_UITextDamagePlayerList));
    // A text that has ended is reset to "-1"; the "10" it showed is not kept for the next use.
    EXPECT_EQ("-1", TextOf(hud->m_UITextDamagePlayerList[0])->GetText());
    // Four requests meet four free instances, so the pool stays at 4. A pool that added an
    // instance per request would now hold 8.
    for (int i = 0; i < 4; ++i) panel.SpawnUIText(0, {0, 1.8f, 0}, 1, false, TextType::DAMAGE, "");
    EXPECT_EQ(4u, hud->m_UITextDamagePlayerList.size()) << "the grown pool is reused";
}

TEST_F(CombatHudTest, AFloatingTextShowsItsMessageAndFadesFromHalfWayToNothingBeforeItEnds) {
    BuildHud();
    // Fighter 1 and a critical hit select the enemy's critical pool. The message takes the place
    // of the number, so 25 is not shown.
    hud->m_playerInfoUI->SpawnUIText(1, {0, 1.8f, 0}, 25, true, TextType::DAMAGE, "Miss");
    const auto& instance = hud->m_UITextDamageEnemyCritList[0];
    Platform::Text* text = TextOf(instance);
    EXPECT_EQ("Miss", text->GetText());
    Advance(0.70);
    EXPECT_FLOAT_EQ(1, text->GetColor().a) << "no fading before half-way (0.75 s)";
    // Now at 1.15 s, which is 0.4 s past half-way. The fade runs at 1.5 per second, so alpha is
    // about 1 - 0.4 * 1.5 = 0.4; the bounds of 0.2 and 0.5 leave room for the frame length.
    Advance(0.45);
    EXPECT_LT(text->GetColor().a, 0.5f);
    EXPECT_GT(text->GetColor().a, 0.2f);
    // Fully transparent 1/T s (0.67 s) after half-way, while still shown.
    Advance(0.28);
    // At 1.43 s the fade has run for 0.68 s, just over the 0.67 s it needs, while the text's 1.5 s
    // are not over yet.
    EXPECT_TRUE(instance->ActiveSelf());
    EXPECT_LE(text->GetColor().a, 0.05f);
    // 1.63 s is past the end of the text's life, so the instance must be switched off and not
    // merely transparent.
    Advance(0.2);
    EXPECT_FALSE(instance->ActiveSelf());
}

// The damage templates count as a set: with only the enemy's critical one gone, the plain player
// and enemy pools stay empty too, while the block pool fills as usual.
TEST_F(CombatHudTest, WithoutEveryDamageTemplateNoDamageTextIsMade) {
    Platform::Prefabs::Unregister(CombatHud::K_TEXT_DAMAGE_ENEMY_CRIT);
    {
        // BuildHud is not used, because the template has to go after Build has registered it and
        // before the HUD wakes. The scope holds the waking back until its closing brace.
        Platform::ConstructionScope scope;
        CombatHud::Build(CombatScene::Objects{});
        // The build registers its templates again; this one goes before the HUD wakes.
        Platform::Prefabs::Unregister(CombatHud::K_TEXT_DAMAGE_ENEMY_CRIT);
    }
    Step();
    // The fixture's pointer is filled by hand here, since BuildHud did not run.
    hud = CombatUI::GetInstance();
    ASSERT_NE(nullptr, hud);
    EXPECT_TRUE(hud->m_UITextDamagePlayerList.empty());
    EXPECT_TRUE(hud->m_UITextDamageEnemyList.empty());
    EXPECT_EQ(3u, hud->m_UITextBlockList.size());
    // With nothing to copy, the request is dropped and the empty pool does not grow. The block
    // text asked for next shows that the panel goes on working.
    hud->m_playerInfoUI->SpawnUIText(0, {}, 5, false, TextType::DAMAGE, "");
    EXPECT_TRUE(hud->m_UITextDamagePlayerList.empty());
    hud->m_playerInfoUI->SpawnUIText(0, {}, 5, false, TextType::BLOCK, "");
    EXPECT_EQ(1u, ActiveCount(hud->m_UITextBlockList));
}

TEST_F(CombatHudTest, DebuffsStackDownTheColumnAndTheNextTakesTheCountsRowAfterAHide) {
    BuildHud();
    CombatBuffManagerUI& buffs = *CombatBuffManagerUI::GetInstance();
    // These ten icons are shared by both fighters and by buffs and debuffs alike; there is no
    // separate list for a column.
    ASSERT_EQ(10u, buffs.m_buffList.size());
    buffs.ShowBuff(EType::DEBUFF, 0, ECondition::STUN_TREMOR, 5);
    buffs.ShowBuff(EType::DEBUFF, 0, ECondition::DECREASE_DAMAGE_DEMORALIZING_HOWL, 5);
    CombatBuffUI* first = IconShowing(ECondition::STUN_TREMOR, 0);
    CombatBuffUI* second = IconShowing(ECondition::DECREASE_DAMAGE_DEMORALIZING_HOWL, 0);
    ASSERT_TRUE(first && second);
    // The first player debuff takes the top row at y 360 and the next one goes 65 lower: 360 - 65
    // = 295.
    EXPECT_EQ(glm::vec3(-600, 360, 0), first->GetTransform().GetLocalPosition());
    EXPECT_EQ(glm::vec3(-600, 295, 0), second->GetTransform().GetLocalPosition());
    EXPECT_EQ("GUI/Buffs/Tremor", first->m_sprite->GetSprite());

    // The row comes from the number of icons in the column, not from a search for a gap. The hide
    // brings the count from 2 to 1, so the next icon goes to 360 - 1 * 65 = 295 and not to the top
    // row that was freed.
    buffs.HideBuff(ECondition::STUN_TREMOR, 0);
    buffs.ShowBuff(EType::DEBUFF, 0, ECondition::ROLL, 2);
    CombatBuffUI* third = IconShowing(ECondition::ROLL, 0);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(glm::vec3(-600, 295, 0), third->GetTransform().GetLocalPosition());

    // Columns by side and kind.
    buffs.ShowBuff(EType::BUFF, 1, ECondition::INCREASE_DAMAGE_BLIND_RAGE, 3);
    // Enemy buffs count in a column of their own at x 885, so this one starts at the top row
    // although player debuffs are showing.
    EXPECT_EQ(
        glm::vec3(885, 360, 0),
        IconShowing(ECondition::INCREASE_DAMAGE_BLIND_RAGE, 1)->GetTransform().GetLocalPosition());
}

TEST_F(CombatHudTest, ABleedingRestartsInPlaceAndAnIconRunsOutByItself) {
    BuildHud();
    CombatBuffManagerUI& buffs = *CombatBuffManagerUI::GetInstance();
    buffs.ShowBuff(EType::DEBUFF, 1, ECondition::BLEED, 2);
    CombatBuffUI* bleed = IconShowing(ECondition::BLEED, 1);
    ASSERT_NE(nullptr, bleed);
    Advance(1);
    // One second of the two has passed, so the overlay stands at half; 0.02 allows for the frame
    // length.
    EXPECT_NEAR(0.5f, bleed->m_overlay->GetFillAmount(), 0.02f);
    // A bleeding that is already showing keeps its icon and takes the new duration. A second icon
    // would give a different pointer and an enemy count of 2.
    buffs.ShowBuff(EType::DEBUFF, 1, ECondition::BLEED, 3);
    EXPECT_EQ(bleed, IconShowing(ECondition::BLEED, 1));
    EXPECT_EQ(1, buffs.m_enemyDebuffCount);
    EXPECT_FLOAT_EQ(3, bleed->m_maxDuration);
    // The player's bleeding gets its own icon.
    buffs.ShowBuff(EType::DEBUFF, 0, ECondition::BLEED, 1);
    EXPECT_NE(bleed, IconShowing(ECondition::BLEED, 0));
    // Longer than the restarted 3 s and the player's 1 s. HideBuff is not called, so the icons
    // must free themselves and lower both column counts.
    Advance(3.2);
    EXPECT_EQ(nullptr, IconShowing(ECondition::BLEED, 1));
    EXPECT_EQ(0, buffs.m_enemyDebuffCount);
    EXPECT_EQ(0, buffs.m_playerDebuffCount);
}

TEST_F(CombatHudTest, WithEveryIconBusyTheExtraIsNotShownAndTheColumnCountStays) {
    BuildHud();
    CombatBuffManagerUI& buffs = *CombatBuffManagerUI::GetInstance();
    // Unlike BLEED, a repeated ROLL takes a new icon at each call, so ten calls use up the ten
    // icons.
    for (int i = 0; i < 10; ++i) buffs.ShowBuff(EType::BUFF, 0, ECondition::ROLL, 10);
    EXPECT_EQ(10, buffs.m_playerBuffCount);
    // The eleventh call finds no free icon. The count must stay at 10, because the next row is
    // worked out from it.
    buffs.ShowBuff(EType::BUFF, 0, ECondition::ROLL, 10);
    EXPECT_EQ(10, buffs.m_playerBuffCount);
    // Ten icons match but one is freed: the next call brings the count back to 10. Had they all
    // been hidden, it would be 1.
    buffs.HideBuff(ECondition::ROLL, 0);
    buffs.ShowBuff(EType::BUFF, 0, ECondition::ROLL, 10);
    EXPECT_EQ(10, buffs.m_playerBuffCount);
}

// The settings and outcomes of a run of fights, with the streak and the number of block starts
// that must result.
struct StreakCase {
    const char* name;
    ECombatMode mode;
    int map;
    int level;
    // Either this flag or the next one makes the fights automatic, and their losses are then left
    // out of the streak.
    bool autoControl;
    bool chain;
    // Two fights in a row, then a third: each won or lost.
    std::vector<bool> wins;
    // The streak at the end, not the total of losses, since a win sets it back to 0.
    int count;
    int blocksStarted;
};

class LoseStreakTest : public CombatHudTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(LoseStreakTest, ManualCampaignLossesPastTheFirstMapStartTheLoseBlockFromTheSecond) {
    const StreakCase& c = GetParam();
    GameState::SetLastCombatMode(c.mode);
    GameState::SetLastMapPlayed(c.map);
    GameState::SetIsCombatControlModeAuto(c.autoControl);
    GameState::SetIsAutoCombatSequence(c.chain);
    CharacterManager::Player.Level = c.level;
    std::vector<int> started;
    // The event is static and outlives the test, while the listener writes to a local vector, so
    // it is removed again as soon as the fights are over.
    const int id =
        CombatUI::StartIndividualTutorialBlock.Add([&](int block) { started.push_back(block); });
    for (bool win : c.wins) CombatUI::StartLoseTutorialIfNeeded(win);
    CombatUI::StartIndividualTutorialBlock.Remove(id);
    EXPECT_EQ(c.count, GameState::GetNonAutoCombatsLostInARow());
    EXPECT_EQ(static_cast<size_t>(c.blocksStarted), started.size());
    for (int block : started) EXPECT_EQ(3, block);
}

// The level limits only the block: at 30 two losses still count as 2 but start nothing, while at
// 29 the second loss starts it. In AWinResets the streak goes 1, 0, 1 and never reaches 2. Losses
// on the first map or in other modes are not counted at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoseStreakTest,
    ::testing::Values(
        StreakCase{
            "TwoLossesStart", ECombatMode::CAMPAIGN, 1, 29, false, false, {false, false}, 2, 1},
        StreakCase{"AThirdStartsAgain",
                   ECombatMode::CAMPAIGN,
                   1,
                   29,
                   false,
                   false,
                   {false, false, false},
                   3,
                   2},
        StreakCase{"OneLossOnly", ECombatMode::CAMPAIGN, 1, 29, false, false, {false}, 1, 0},
        StreakCase{
            "AWinResets", ECombatMode::CAMPAIGN, 1, 29, false, false, {false, true, false}, 1, 0},
        StreakCase{"FirstMap", ECombatMode::CAMPAIGN, 0, 29, false, false, {false, false}, 0, 0},
        StreakCase{"Level30", ECombatMode::CAMPAIGN, 1, 30, false, false, {false, false}, 2, 0},
        StreakCase{"Tower", ECombatMode::TOWER_EVENT, 1, 29, false, false, {false, false}, 0, 0},
        StreakCase{"Arena", ECombatMode::ARENA, 1, 29, false, false, {false, false}, 0, 0},
        StreakCase{"AutoControl", ECombatMode::CAMPAIGN, 1, 29, true, false, {false, false}, 0, 0},
        StreakCase{"Chain", ECombatMode::CAMPAIGN, 1, 29, false, true, {false, false}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BypassCase {
    const char* name;
    int chapter;
    int map;
    int node;
    bool bypass;
    bool chapterCompleted;
    // A won campaign fight is the default, so the plain cases leave out these last two fields.
    ECombatMode mode = ECombatMode::CAMPAIGN;
    bool won = true;
};

class BypassTest : public CombatHudTest, public ::testing::WithParamInterface<BypassCase> {};

TEST_P(BypassTest, AMapOrChapterFinisherSendsTheCampaignBackToTheChapters) {
    const BypassCase& c = GetParam();
    GameState::SetLastChapterPlayed(c.chapter);
    GameState::SetLastMapPlayed(c.map);
    GameState::SetLastNodePlayed(c.node);
    GameState::SetLastCombatMode(c.mode);
    // Cleared first, so that a true value afterwards can only come from the call below.
    GameState::SetMustBypassToChapterSelection(false);
    CombatUI::CheckForBypassToChapterSelection(c.won);
    EXPECT_EQ(c.bypass, GameState::GetMustBypassToChapterSelection());
    EXPECT_EQ(c.chapterCompleted, GameState::GetChapterWasCompletedLastFight());
}

// Node 11 ends a map but not its chapter, so only the bypass is set. Node 23 ends map 3 and
// chapter 1 together, so both flags are set. A node of -1 means that none is stored and finishes
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, BypassTest,
                         ::testing::Values(BypassCase{"MapFinisher", 0, 1, 11, true, false},
                                           BypassCase{"ChapterFinisher", 1, 3, 23, true, true},
                                           BypassCase{"MidMap", 0, 0, 3, false, false},
                                           BypassCase{"NoNode", 0, 0, -1, false, false},
                                           // The stored node is the last campaign
                                           // fight's: other fights and a loss leave it.
                                           BypassCase{"LostMapFinisher", 0, 1, 11, false, false,
                                                      ECombatMode::CAMPAIGN, false},
                                           BypassCase{"ArenaAfterAMapFinisher", 0, 1, 11, false,
                                                      false, ECombatMode::ARENA, true},
                                           BypassCase{"TowerAfterAChapterFinisher", 1, 3, 23, false,
                                                      false, ECombatMode::TOWER_EVENT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
TEST_F(CombatHudTest, TheTowerBannerFlickersItsLinesInAndFadesUpEachTimeItShowsThem) {
    BuildHud();
    GameState::SetLastCombatMode(ECombatMode::TOWER_EVENT);
    CombatStartUI& banner = *hud->m_startCombatUI;
    const Platform::CanvasGroup* group =
        banner.towerEvent->GetComponent<Platform::CanvasGroup>().Get();
    ASSERT_NE(nullptr, group);
    const std::vector<Platform::Ref<Platform::Text>> lines = {
        banner.towerEventRoomOwner, banner.towerEventFloor, banner.towerEventPoints};
    auto linesShown = [&] {
        int shown = 0;
        for (const auto& line : lines) shown += line->GetGameObject().ActiveSelf() ? 1 : 0;
        return shown;
    };
    // The second round starts from what the first one left, an alpha of 1 and visible lines, so it
    // shows whether Show puts both back.
    for (int showing = 0; showing < 2; ++showing) {
        banner.Show(true);
        EXPECT_TRUE(Shown(banner.towerEvent));
        EXPECT_FLOAT_EQ(0.0f, group->GetAlpha());
        // Off and on three times, a frame each, all lines together.
        std::vector<int> flicker;
        // The count is taken before the step, so the first entry is the state that Show itself
        // left. A value other than 0 or 3 would mean that the lines do not switch together.
        for (int frame = 0; frame < 6; ++frame) {
            flicker.push_back(linesShown());
            Step();
        }
        EXPECT_EQ((std::vector<int>{0, 3, 0, 3, 0, 3}), flicker);
        EXPECT_EQ(3, linesShown());
        // The fade is checked for its direction and its end, not its speed: alpha may not drop
        // between frames and has 30 frames to reach 1.
        float last = group->GetAlpha();
        for (int frame = 0; frame < 30 && group->GetAlpha() < 1.0f; ++frame) {
            Step();
            EXPECT_GE(group->GetAlpha(), last);
            last = group->GetAlpha();
        }
        EXPECT_FLOAT_EQ(1.0f, group->GetAlpha());
        EXPECT_EQ(3, linesShown());
        banner.Show(false);
    }
}

}  // namespace Korvane::Testing
