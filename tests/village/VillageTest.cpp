/*
 * Drives the village through scripted server messages, button presses and simulated touches, then
 * reads back what the scene shows and which commands went out. A test delivers levels or stock,
 * steps a frame so that the scene takes them in, and checks looks, colliders, animators or texts.
 * The mine timer and the percentage sums are checked as plain functions, without a scene. Tests
 * that count commands empty the sent list just before the press, so that what they read afterwards
 * belongs to that press. Player data such as gold and stock is shared through
 * CharacterManager::Player.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/data/CharacterManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/anim/Animator.h"
#include "platform/core/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/village/VillageBuildingInfoPanel.h"
#include "progression/village/VillageBuildingInfoWindow.h"
#include "progression/village/VillageBuildingTharnite.h"
#include "tests/village/VillageFixture.h"

using namespace VillageTest;
using Korvane::CharacterManager;
using Korvane::MineTimer;
using Korvane::VillageBuildingInfoWindow;

namespace {

class VillageScreenTest : public VillageFixture {
protected:
    // True needs two things to agree: every animator of the building is enabled and the building's
    // own flag says so. A stopped animator gives false whatever the flag holds, and a building
    // without animators answers with the flag alone.
    bool AnimsOn(int type) {
        for (const auto& animator : Building(type).buildingsAnimController)
            if (!animator->IsEnabled())
                return false;
        return Building(type).areAnimControllersEnabled;
    }
    // Touch down and touch up are a frame apart, so the screen meets a press and then a release.
    // False means the building has no screen point to touch, which callers assert on so that a
    // missed tap is not taken for an ignored one.
    bool TapBuilding(int type) {
        glm::vec2 at{0.0f};
        if (!village.screen->BuildingScreenPoint(Building(type), at))
            return false;
        Platform::Input::BeginTouch(0, at);
        Step();
        Platform::Input::EndTouch(0);
        Step();
        return true;
    }
    bool WindowOpen() { return village.window->GetGameObject().ActiveInHierarchy(); }
};

// The upgrade effect applies the new level's look half-way through its
// 3.5 s, with the building untappable meanwhile; a building first read at a
// level shows that level's look at once.
TEST_F(VillageScreenTest, UpgradeKeepsTheOldLookUntilHalfWayAndFirstReadShowsItsLevel) {
    // With a look of level - 1, levels 1, 2 and 4 should show looks 0, 1 and 3 without any effect
    // being played.
    BuildVillage({{0, 1}, {1, 2}, {2, 4}});
    EXPECT_EQ(LookShown(1), 1);
    EXPECT_EQ(LookShown(2), 3);
    EXPECT_EQ(LookShown(3), 0) << "type 3 is missing from the levels: level 0 has no row, the "
                                  "look is kept";
    EXPECT_EQ(Building(3).level, 0);

    // The new level and the upgrade notice travel in one batch. The level therefore reads 3 at
    // once while the model still shows look 1, that of level 2.
    Deliver(Json::array({Levels({{0, 1}, {1, 3}, {2, 4}}),
                         Sub("s_village_building_upgraded", {{"building_type", 1}})}));
    EXPECT_EQ(Building(1).level, 3);
    EXPECT_EQ(LookShown(1), 1);
    Platform::BoxCollider* before = Building(1).BoxCollider();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->IsEnabled());
    // Half of 3.5 s is 1.75 s: 1.70 is just before the change of look, 1.80 just after it, and the
    // last 1.8 brings the total to 3.6, past the end.
    Advance(1.70);
    EXPECT_EQ(LookShown(1), 1);
    Advance(0.1);
    EXPECT_EQ(LookShown(1), 2);
    EXPECT_FALSE(Building(1).BoxCollider()->IsEnabled());
    Advance(1.8);
    EXPECT_TRUE(Building(1).BoxCollider()->IsEnabled());
    EXPECT_FALSE(Building(1).IsUpgrading());
    // Speed follows the level.
    EXPECT_FLOAT_EQ(Building(1).buildingsAnimController[2]->GetFloat("speed_multiplier"), 0.9f);

    // Leaving the village mid-effect ends it: new look, tappable again.
    Deliver(Json::array({Levels({{0, 1}, {1, 4}, {2, 4}}),
                         Sub("s_village_building_upgraded", {{"building_type", 1}})}));
    // Only 0.5 s have run, well short of 1.75, so the new look found on return comes from ending
    // the effect and not from its half-way point.
    Advance(0.5);
    EXPECT_FALSE(Building(1).BoxCollider()->IsEnabled());
    // The 3-D scene and the screen are separate objects, so both are hidden and both are shown
    // again, as BuildVillage does when it first shows them.
    village.scene->SetActive(false);
    village.screen->Show(false);
    Step();
    village.screen->Show(true);
    village.scene->SetActive(true);
    Step();
    EXPECT_EQ(LookShown(1), 3);
    EXPECT_TRUE(Building(1).BoxCollider()->IsEnabled());
    EXPECT_FALSE(Building(1).IsUpgrading());

    // An upgrade of a type no building shows is ignored.
    Deliver(Json::array({Sub("s_village_building_upgraded", {{"building_type", 9}})}));
    // Nothing is asserted here: the frame just has to run without failing on building type 9,
    // which the catalogue lacks.
    Step();
}

TEST_F(VillageScreenTest, AnimationsStopWhileTheMineIsFullAndRunAgainAfterACollection) {
    // The stock arrives before the village is built, so the mine has to pick it up while being set
    // up. At level 1 it holds 10, and 10 units of 60 s make the 600 s.
    Deliver(Json::array({Stock(0, 600.0f)}));
    BuildVillage({{0, 1}, {1, 1}});
    EXPECT_TRUE(AnimsOn(0));
    // Full: stock 10 of 10.
    Deliver(Json::array({Stock(10, 0.0f)}));
    Step();
    EXPECT_FALSE(AnimsOn(0));
    // Without capacity (-1) a building never stops.
    EXPECT_TRUE(AnimsOn(1));
    // The confirmation and the emptied stock come in the same batch, so one frame is enough to set
    // the animations going again.
    Deliver(Json::array({Sub("s_village_tharnite_collected"), Stock(0, 600.0f)}));
    Step();
    EXPECT_TRUE(AnimsOn(0));
}

TEST(MineTimerTest, TimeToNextUnitWrapsAndRefreshesOnceWhenFull) {
    // 130 s to full is two whole units of 60 s and 10 s more, so the next unit is due in 10 s.
    EXPECT_FLOAT_EQ(MineTimer::TimeToNextUnit(130.0f, 60), 10.0f);
    // A negative result stands for "no timer". It covers zero seconds per unit, which could not be
    // divided by, as well as the catalogue's -1.
    EXPECT_LT(MineTimer::TimeToNextUnit(130.0f, 0), 0.0f) << "no timer";
    EXPECT_LT(MineTimer::TimeToNextUnit(130.0f, -1), 0.0f);

    MineTimer timer;
    // Full comes at 130 on the clock passed to Advance. At 10.5 there are 119.5 s left, so the
    // next unit is 59.5 s away; that is more than the 5 s read before, and this jump upwards is
    // what marks a finished unit.
    timer.Reset(130.0f, 60);
    struct Step {
        float now;
        bool refresh;
        bool running;
        float next;
    } steps[] = {
        {0.0f, false, true, 10.0f},  // first frame: nothing to compare with
        {5.0f, false, true, 5.0f},    {10.5f, true, true, 59.5f},   // wrapped: a unit was made
        {60.0f, false, true, 10.0f},  {130.0f, true, false, 0.0f},  // full: once
        {131.0f, false, false, 0.0f},
    };
    for (const auto& s : steps) {
        const MineTimer::Tick tick = timer.Advance(s.now);
        EXPECT_EQ(tick.refresh, s.refresh) << "at " << s.now;
        EXPECT_EQ(tick.running, s.running) << "at " << s.now;
        // A stopped timer has no meaningful next time, so the zeros in the last two rows are not
        // compared.
        if (s.running) {
            EXPECT_NEAR(tick.next, s.next, 1e-3f) << "at " << s.now;
        }
    }
}

TEST(PercentageIncreaseTest, Cases) {
    struct Case {
        float init, end;
        int expected;
    } cases[] = {
        {60, 50, 16}, {100, 150, 50}, {0, 50, 0},         {100, 100, 0},
        {-1, -1, 0},  {3, 4, 33},     {1e-30f, 1e30f, 0},
    };
    // The change is given without sign and cut to a whole number: 60 to 50 is 16.67 % and gives
    // 16. A start of 0 has no base to compare with and gives 0, and so does 1e-30 to 1e30, whose
    // ratio is too large for a float.
    for (const auto& c : cases)
        EXPECT_EQ(VillageBuildingInfoWindow::GetPercentageIncrease(c.init, c.end), c.expected)
            << c.init << " -> " << c.end;
}

TEST_F(VillageScreenTest, MineIconIsCollectableFromTheMinimumAndSendsTheCollection) {
    BuildVillage({{0, 2}});
    Korvane::VillageBuildingTharnite& mine = *village.mine;
    // 20 capacity, 60 s a unit: 11 units short of full is a stock of 9.
    Deliver(Json::array({Stock(9, 11 * 60.0f)}));
    Step();
    EXPECT_EQ(CharacterManager::Player.VillageTharnite(), 9);
    EXPECT_FALSE(mine.icon->ActiveSelf());
    EXPECT_FALSE(mine.pile->ActiveSelf());
    EXPECT_FALSE(mine.collectButton->IsInteractable());
    EXPECT_EQ(mine.capacityText->GetText(), "9/20");

    // 10 is exactly the minimum set by the fixture, so the limit itself counts as collectable
    // while 9 did not.
    Deliver(Json::array({Stock(10, 10 * 60.0f)}));
    Step();
    EXPECT_TRUE(mine.icon->ActiveSelf());
    EXPECT_TRUE(mine.pile->ActiveSelf());
    ASSERT_TRUE(mine.collectButton->IsInteractable());
    TakeCommands();
    mine.collectButton->onClick.Invoke();
    const auto sent = TakeCommands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["command"], "c_collect_village_tharnite");
    // The button goes off with the press itself, before any answer has been delivered.
    EXPECT_FALSE(mine.collectButton->IsInteractable());

    // The confirmation flies the copy; it hides half-way and ends at t = 1.
    Deliver(Json::array({Sub("s_village_tharnite_collected")}));
    EXPECT_TRUE(mine.IsFlying());
    EXPECT_TRUE(mine.iconCopy->ActiveSelf());
    // The flight is sampled at 0.4, 0.6 and 1.1 s: before the copy hides, after it hides with the
    // flight still running, and after the end.
    Advance(0.4);
    EXPECT_TRUE(mine.iconCopy->ActiveSelf());
    Advance(0.2);
    EXPECT_FALSE(mine.iconCopy->ActiveSelf());
    EXPECT_TRUE(mine.IsFlying());
    Advance(0.5);
    EXPECT_FALSE(mine.IsFlying());
}

// Between the press and the server's answer the collect button stays off,
// whatever the mine's timer or a stock update says; a refusal or a lost
// answer lets the stock decide again.
TEST_F(VillageScreenTest, TheCollectButtonStaysOffUntilTheServerAnswers) {
    // One way for a pending collection to end: the closure brings that ending about, and onAfter
    // is the button state expected once it has happened.
    struct Case {
        const char* name;
        std::function<void()> end;
        bool onAfter;
    };
    // The answer empties the stock to 0, below the minimum of 10, so the button stays off. A
    // refusal or a lost answer leaves the 11 units in place, and the button comes back.
    const Case cases[] = {
        {"answered",
         [this] {
             Deliver(Json::array({Sub("s_village_tharnite_collected"), Stock(0, 20 * 60.0f)}));
         },
         false},
        {"refused",
         [this] {
             socket->Deliver("s_send_error",
                             Json::array({Json{{"message", "ERR_NOT_ENOUGH_VILLAGE_THARNITE"},
                                               {"error_code", 1}}}));
         },
         true},
        {"lost", [this] { Advance(31.0); }, true},
    };
    BuildVillage({{0, 2}});
    Korvane::VillageBuildingTharnite& mine = *village.mine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The next unit in 5 s.
        Deliver(Json::array({Stock(10, 10 * 60.0f - 55.0f)}));
        // The 545 s just sent are 9 x 60 + 5, which puts the next unit 5 s away; the 6 s advanced
        // below therefore pass it.
        Step();
        ASSERT_TRUE(mine.collectButton->IsInteractable());
        TakeCommands();
        mine.collectButton->onClick.Invoke();
        EXPECT_EQ(TakeCommands().size(), 1u);
        // A unit comes (the timer redraws the stock) and the stock is sent again.
        Advance(6.0);
        EXPECT_FALSE(mine.collectButton->IsInteractable());
        Deliver(Json::array({Stock(11, 9 * 60.0f)}));
        Step();
        EXPECT_FALSE(mine.collectButton->IsInteractable());
        c.end();
        Step();
        EXPECT_EQ(c.onAfter, mine.collectButton->IsInteractable());
        // The cases share one village, so a message box left by this one is closed, and the 1.5 s
        // outlast the one-second flight that the answered case starts.
        Korvane::MessageBox::CloseMessageBox();
        Advance(1.5);
    }
}

TEST_F(VillageScreenTest, CapacityZeroFillsNothingAndNoRowHidesTheIcon) {
    Json rows = Catalogue();
    // Row 0 is the mine at level 1, here with a capacity of 0 and 0 seconds per unit, the two
    // values that could end up as divisors.
    rows[0] = Row(0, 1, 0, 0);
    BuildVillage({{0, 1}}, rows);
    Deliver(Json::array({Stock(0, 100.0f)}));
    Step();
    EXPECT_EQ(village.mine->timer.secondsToRecoverOneUnit, 0);
    Advance(0.5);  // no timer, no division by zero
    // The catalogue stops at level 5, so level 7 finds no row: the icon hides and the window
    // refuses to open.
    Deliver(Json::array({Levels({{0, 7}})}));
    Step();
    EXPECT_FALSE(village.mine->icon->ActiveSelf());
    EXPECT_FALSE(village.window->ShowBuildingInfoWindow(0, 7));
    EXPECT_FALSE(WindowOpen());
}

TEST_F(VillageScreenTest, ATapOnABuildingOpensItsWindowAndATapOverTheInterfaceNothing) {
    BuildVillage({{0, 1}, {1, 2}});
    ASSERT_TRUE(TapBuilding(1));
    ASSERT_TRUE(WindowOpen());
    EXPECT_EQ(village.window->buildingData->buildingType, 1);
    EXPECT_EQ(village.window->buildingData->level, 2);
    EXPECT_FALSE(village.window->mineBlock->ActiveSelf());
    village.window->Hide();
    Step();
    EXPECT_FALSE(WindowOpen());

    // A button over the mine takes the touch.
    glm::vec2 at{0.0f};
    ASSERT_TRUE(village.screen->BuildingScreenPoint(Building(0), at));
    auto cover = Platform::UIFactory::CreateButton(
        "Cover", Platform::Ref<Platform::GameObject>(village.screen->GetGameObject()), "GUI/Button",
        "", {300, 300});
    // Taking off 960 and 540 turns the screen point into an offset from the middle of a 1920 x
    // 1080 area, which centres the button on the mine.
    Platform::UIFactory::RectOf(Platform::Ref<Platform::GameObject>(cover->GetGameObject()))
        ->SetAnchoredPosition({at.x - 960.0f, at.y - 540.0f});
    Step();
    EXPECT_FALSE(village.screen->TapAt(at));
    EXPECT_FALSE(WindowOpen());
}

// The window shows the current row and the next with the gain; the price of
// the current row is checked against the gold.
TEST_F(VillageScreenTest, WindowValuesAndTheGoldCheck) {
    // The catalogue lists the mine's levels first, so rows 0 and 1 are its levels 1 and 2.
    Json rows = Catalogue();
    rows[1] = Row(0, 2, 150, 50, 300);  // level 2 of the mine
    rows[0] = Row(0, 1, 100, 60, 250);
    BuildVillage({{0, 1}, {1, 5}}, rows);
    CharacterManager::Player.SetGold(250);
    ASSERT_TRUE(village.window->ShowBuildingInfoWindow(0, 1));
    VillageBuildingInfoWindow& w = *village.window;
    EXPECT_EQ(w.upgradePriceText->GetText(), "250");
    // Going from 60 s to 50 s a unit is a gain although the number falls, hence the plus sign;
    // capacity goes from 100 to 150. Gains belong to the next level's panel, so the current one
    // hides its percentage.
    EXPECT_EQ(w.nextLevelInfoPanel->upgradePercentageSecondsToEarnText->GetText(), "+16%");
    EXPECT_EQ(w.nextLevelInfoPanel->upgradePercentageCapacityText->GetText(), "+50%");
    EXPECT_FALSE(
        w.currentLevelInfoPanel->upgradePercentageCapacityText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.mineBlock->ActiveSelf());
    EXPECT_TRUE(w.upgradeButtonGO->ActiveSelf());
    EXPECT_FALSE(w.maxLevelGO->ActiveSelf());
    EXPECT_EQ(w.buildingImage->GetSprite(), "Village/Building0_0");

    // Gold equal to the price asks.
    TakeCommands();
    w.OnUpgradeButtonPress();
    Step();
    ASSERT_TRUE(refs->yesNoBox->GetGameObject().ActiveInHierarchy());
    refs->yesNoBox->OnYesPressed();
    Step();
    auto sent = TakeCommands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["command"], "c_improve_building_to_next_level");
    // The command carries the level the building has now, 1, and not the one it is to reach.
    EXPECT_EQ(sent[0]["data"], (Json{{"building_type", 0}, {"building_level", 1}}));

    // One short: the error, then the gold tab of the shop; nothing sent.
    CharacterManager::Player.SetGold(249);
    ASSERT_TRUE(w.ShowBuildingInfoWindow(0, 1));
    Step();
    w.OnUpgradeButtonPress();
    Step();
    ASSERT_TRUE(Korvane::MessageBox::messageBox);
    EXPECT_TRUE(TakeCommands().empty());
    // The shop has to be in the scene references before the error box's button is pressed, since
    // that press is what opens it.
    auto shopObject = Platform::GameObject::Create("Shop");
    shopObject->SetActive(false);
    refs->shopScreen = shopObject->AddComponent<Korvane::ShopScreen>();
    Korvane::MessageBox::messageBox->m_button->onClick.Invoke();
    Step();
    EXPECT_EQ(refs->shopScreen->GetShownSection(), 1);
    EXPECT_FALSE(WindowOpen());

    // The last level: the max-level panel, no upgrade.
    ASSERT_TRUE(w.ShowBuildingInfoWindow(1, 5));
    // Level 5 is the last row of type 1, so there is no next level to point at or pay for.
    EXPECT_FALSE(w.upgradeButtonGO->ActiveSelf());
    EXPECT_FALSE(w.nextLevelArrowGO->ActiveSelf());
    EXPECT_TRUE(w.maxLevelGO->ActiveSelf());
    EXPECT_FALSE(w.mineBlock->ActiveSelf());
    EXPECT_FALSE(w.currentLevelInfoPanel->firstStat->ActiveSelf()) << "-1 seconds: no line";
}

}  // namespace
