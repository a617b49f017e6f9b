// The colour pickers: the race and hair formulas on the record, the order
// in which the hair tones are stored, the first update that is no change,
// and the thumb's way along the triangle when the finger leaves it.

#include <functional>

#include <gtest/gtest.h>

#include "creation/ColorPicker.h"
#include "creation/CustomizationController.h"
#include "creation/CustomizationGridUI.h"
#include "creation/CustomizationUI.h"
#include "creation/Draggable.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "tests/creation/CreationSceneFixture.h"

namespace Korvane::Testing {
namespace {

// Drives the colour pickers in a freshly built creation scene, by direct calls or by injected
// touches, and reads the outcome from the shared customization record. A touch moves a thumb, the
// thumb's place becomes a normalised point, and the picker's formulas turn such a point into skin,
// race or hair weights. Updates after a control's first one also mark the screen as changed.
// BuildScene has to run before a picker is reached, because the helpers look into the scene it
// makes. The line intersection is tested without a scene.
constexpr float kEps = 1e-5f;

CharacterCustomizableData& Look() {
    return CustomizationDatabase::Create().PlayerData;
}

class ColorPickerTest : public CreationSceneTest {
protected:
    ColorPicker& Picker() { return *scene.screen->m_colorPicker.Get(); }
};

struct RaceCase {
    const char* name;
    glm::vec2 point;
    float asian, african, yellow, red;
};

class RaceWeightsTest : public ColorPickerTest, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(RaceWeightsTest, APointGivesTheSkinAndRaceWeights) {
    BuildScene();
    const RaceCase& c = GetParam();
    Picker().DistributeRaceWeights(c.point);
    EXPECT_NEAR(Look().AsianValue, c.asian, kEps);
    EXPECT_NEAR(Look().AfricanValue, c.african, kEps);
    EXPECT_NEAR(Look().YellowSkinValue, c.yellow, kEps);
    EXPECT_NEAR(Look().RedSkinValue, c.red, kEps);
    EXPECT_EQ(Look().BlackSkinValue, 1.0f);
    if (c.point.y == 1.0f) {  // on the bottom edge the race weights share the whole
        EXPECT_NEAR(Look().AsianValue + Look().AfricanValue, 1.0f, kEps);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, RaceWeightsTest,
    ::testing::Values(RaceCase{"TopMiddle", {0.4f, 0.0f}, 0, 0, 0.5f, 1},
                      RaceCase{"BottomLeftCorner", {1.0f, 1.0f}, 0, 1, 0, 0},
                      RaceCase{"BottomMiddle", {0.4f, 1.0f}, 0.5f, 0.5f, 0.5f, 0},
                      RaceCase{"BottomQuarter", {0.7f, 1.0f}, 0.25f, 0.75f, 0.25f, 0},
                      RaceCase{"BottomRightEnd", {-0.2f, 1.0f}, 1, 0, 1, 0},
                      RaceCase{"NotANumber", {NAN, NAN}, 0.5f, 0.5f, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorPickerTest, OnlyTheUpdatesAfterTheFirstOfEachControlAreChanges) {
    BuildScene();
    // The areas' start sent the stored race and hair points.
    EXPECT_FALSE(Picker().m_firstTimeRace);
    EXPECT_FALSE(Picker().m_firstTimeHair);
    struct Control {
        bool ColorPicker::*first;
        std::function<void()> update;
    };
    const Control controls[] = {
        {&ColorPicker::m_firstTimeRace,
         [&] {
             Picker().DistributeRaceWeights({0.5f, 0.5f});
         }},
        {&ColorPicker::m_firstTimeHair,
         [&] {
             Picker().DistributeHairColorWeights({0.5f, 0.5f});
         }},
        {&ColorPicker::m_firstTimeWhite, [&] { Picker().OnWhiteColorChange(); }}};
    // The flag is raised by hand for each control. The first update may only lower it; the second,
    // with the same input, has to mark the screen.
    for (const Control& control : controls) {
        Picker().*control.first = true;
        scene.screen->m_changesMade = false;
        control.update();
        EXPECT_FALSE(scene.screen->m_changesMade);
        EXPECT_FALSE(Picker().*control.first);
        control.update();
        EXPECT_TRUE(scene.screen->m_changesMade);
    }
}

TEST_F(ColorPickerTest, FullWhiteZeroesEveryHairToneWherEverTheThumbIs) {
    BuildScene();
    Picker().m_white = 1;
    for (const glm::vec2 q : {glm::vec2(0.4f, 0.0f), glm::vec2(1, 1), glm::vec2(-0.2f, 0.5f)}) {
        Picker().DistributeHairColorWeights(q);
        EXPECT_EQ(Look().YellowHairColorValue, 0.0f);
        EXPECT_EQ(Look().RedHairColorValue, 0.0f);
        EXPECT_EQ(Look().BlackHairColorValue, 0.0f);
    }
}

TEST_F(ColorPickerTest, ANearlyPureYellowExcludesRedAndBlackInTheSameDrag) {
    BuildScene();
    Picker().m_white = 0;
    // Red and black start at 0.5, so the zeros below must come from this call. Yellow reaches 1 at
    // the top and is stored first, so the other two already see it.
    Look().RedHairColorValue = 0.5f;
    Look().BlackHairColorValue = 0.5f;
    Picker().DistributeHairColorWeights({0.4f, 0.0f});
    EXPECT_NEAR(Look().YellowHairColorValue, 1.0f, kEps);
    EXPECT_EQ(Look().RedHairColorValue, 0.0f);
    EXPECT_EQ(Look().BlackHairColorValue, 0.0f);
    EXPECT_EQ(CustomizationDatabase::Create().CommonData.HairColorPoint, glm::vec2(0.4f, 0.0f));
}

TEST_F(ColorPickerTest, ADragStoresYellowFirstButTheSliderRedFirst) {
    BuildScene();
    const glm::vec2 q{0.4f, 0.5f};
    // A yellow of 0.99 left from before: the drag replaces it before red
    // looks, the slider computes red while it still stands.
    Look().RedHairColorValue = 0;
    Look().YellowHairColorValue = 0.99f;
    Picker().m_white = 0;
    Picker().DistributeHairColorWeights(q);
    // Half way down yellow gets 0.5, and red and black share the other half at 0.25 each.
    EXPECT_NEAR(Look().YellowHairColorValue, 0.5f, kEps);
    EXPECT_NEAR(Look().RedHairColorValue, 0.25f, kEps);
    EXPECT_NEAR(Look().BlackHairColorValue, 0.25f, kEps);

    Look().RedHairColorValue = 0;
    Look().YellowHairColorValue = 0.99f;
    // Set without notifying, so the explicit call below is the only update.
    Picker().m_whiteSlider->SetValueWithoutNotify(1);  // white 0
    Picker().OnWhiteColorChange();
    // Red reads the old 0.99 and becomes 0. Yellow is then replaced by 0.5, so black, which comes
    // later, gets the same 0.25 as in the drag. The point is still the one the drag stored.
    EXPECT_EQ(Look().RedHairColorValue, 0.0f);
    EXPECT_NEAR(Look().YellowHairColorValue, 0.5f, kEps);
    EXPECT_NEAR(Look().BlackHairColorValue, 0.25f, kEps);
}

TEST_F(ColorPickerTest, TheBrightnessBarSetsWhiteWithoutRecomputingOrFlagging) {
    BuildScene();
    Look().RedHairColorValue = 0.3f;
    scene.screen->m_changesMade = false;
    // White is one minus the brightness: 0.25 gives 0.75. Red has to keep its 0.3, as the tones
    // are not computed again here.
    Picker().SetBrightness(0.25f);
    EXPECT_NEAR(Look().WhiteHairColorValue, 0.75f, kEps);
    EXPECT_NEAR(Picker().m_white, 0.75f, kEps);
    EXPECT_EQ(Look().RedHairColorValue, 0.3f);
    EXPECT_FALSE(scene.screen->m_changesMade);
}

TEST_F(ColorPickerTest, HairWeightsAreLeftAloneOutsideTheCreationScene) {
    BuildScene();
    Platform::Destroy(scene.controller->GetGameObject());
    // The controller is gone only after a step. Without it both calls must return before storing a
    // tone.
    Step();
    ASSERT_EQ(CustomizationController::GetInstance(), nullptr);
    Look().YellowHairColorValue = 0.2f;
    Picker().DistributeHairColorWeights({0.4f, 0.0f});
    Picker().OnWhiteColorChange();
    EXPECT_EQ(Look().YellowHairColorValue, 0.2f);
}

// Drags on the race triangle through the picker camera.
class DragTest : public ColorPickerTest {
protected:
    void SetUp() override {
        ColorPickerTest::SetUp();
        BuildScene();
        race = scene.screen->m_colorPickerDraggables[0].Get();
        ASSERT_NE(race, nullptr);
    }
    glm::vec2 Screen(glm::vec3 world) {
        const glm::vec3 p = Picker().m_camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    glm::vec3 Thumb() { return race->m_thumb->GetTransform().GetPosition(); }
    glm::vec3 Centre() { return race->GetTransform().GetPosition(); }
    // Press and MoveTo each run one step after the touch, so its effect is there when the test
    // looks.
    void Press(glm::vec3 world) {
        Platform::Input::BeginTouch(0, Screen(world));
        Step();
    }
    void MoveTo(glm::vec3 world) {
        Platform::Input::InjectTouch(0, Platform::ETouchPhase::MOVED, Screen(world));
        Step();
    }
    Draggable* race = nullptr;
};

TEST_F(DragTest, AFingerLeftOfTheTriangleKeepsTheThumbOnTheLeftEdgeAtItsHeight) {
    Press(Centre());
    ASSERT_TRUE(race->m_dragging);
    MoveTo(Centre() + glm::vec3(-1.5f, 0.3f, 0));
    // The left edge runs from the bottom left corner (-1, -0.87) to the top (0, 0.87).
    const float edgeX = Centre().x - 1 + (0.3f + 0.87f) / 1.74f;
    // At height 0.3 the edge has climbed 1.17 of its 1.74, so x lies about 0.33 left of the
    // centre. The heights are compared without Centre().y, which fits only while the area sits at
    // world height 0.
    EXPECT_NEAR(Thumb().x, edgeX, 1e-3f);
    EXPECT_NEAR(Thumb().y, 0.3f, 1e-3f);
    EXPECT_EQ(Thumb().z, Draggable::K_THUMB_DEPTH);
    EXPECT_TRUE(scene.screen->m_changesMade);
    // The record keeps the thumb's place in the triangle's own space.
    EXPECT_NEAR(Look().RaceThumbPos.y, 0.3f, 1e-3f);

    // Above the triangle the thumb stays where it was.
    const glm::vec3 before = Thumb();
    MoveTo(Centre() + glm::vec3(-1.5f, 2.0f, 0));
    EXPECT_EQ(Thumb(), before);
    // Below it the thumb takes the bottom edge under the finger.
    MoveTo(Centre() + glm::vec3(0.2f, -2.0f, 0));
    EXPECT_NEAR(Thumb().x, Centre().x + 0.2f, 1e-3f);
    EXPECT_NEAR(Thumb().y, -0.87f, 1e-3f);
    Platform::Input::EndTouch(0);
    Step();
    EXPECT_FALSE(race->m_dragging);
}

TEST_F(DragTest, InsideTheAreaTheThumbFollowsTheFinger) {
    Press(Centre());
    MoveTo(Centre() + glm::vec3(0.4f, -0.2f, 0));
    // Where the ray meets the area's front face: close to the finger.
    EXPECT_NEAR(Thumb().x, Centre().x + 0.4f, 5e-3f);
    EXPECT_NEAR(Thumb().y, -0.2f, 5e-3f);
    // Its normalised point measures from the area's left and bottom by the height.
    const glm::vec3 p = race->NormalisedPoint();
    const glm::vec3 t = Thumb() - (Centre() - glm::vec3(1, 0.87f, 0));
    // Both axes are divided by the height 1.74 although the base is 2 wide, so x falls below 0
    // near the right corner. Here t is about (1.4, 0.67), which gives p about (0.20, 0.61).
    EXPECT_NEAR(p.x, 1 - t.x / 1.74f, 1e-5f);
    EXPECT_NEAR(p.y, 1 - t.y / 1.74f, 1e-5f);
}

TEST_F(DragTest, WhileTheGridIsOpenTouchesOnThePickersDoNothing) {
    scene.screen->m_gridOpen = true;
    const glm::vec3 before = Thumb();
    Press(Centre());
    MoveTo(Centre() + glm::vec3(0.4f, -0.2f, 0));
    EXPECT_FALSE(race->m_dragging);
    EXPECT_EQ(Thumb(), before);
}

TEST(LineLineIntersection, MeetsOnlyCoplanarLinesThatAreNotParallel) {
    glm::vec3 at(7.0f);
    // The second line climbs from y = -1 to 0.5 after 0.75 of its direction, where x is -1 + 0.75
    // = -0.25.
    EXPECT_TRUE(
        Draggable::LineLineIntersection(at, {0, 0.5f, 0}, {1, 0, 0}, {-1, -1, 0}, {1, 2, 0}));
    EXPECT_NEAR(at.x, -0.25f, kEps);
    EXPECT_NEAR(at.y, 0.5f, kEps);
    at = glm::vec3(7.0f);
    // Two parallel lines first, then two that pass each other 1 apart in z. A failed call must
    // leave the output point as it was.
    EXPECT_FALSE(Draggable::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}));
    EXPECT_FALSE(Draggable::LineLineIntersection(at, {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 1, 0}));
    EXPECT_EQ(at, glm::vec3(7.0f));
}

}  // namespace
}  // namespace Korvane::Testing
