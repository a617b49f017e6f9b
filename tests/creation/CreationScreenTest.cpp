// The creation scene's controller, entry and screen: the start-up with its
// loading bar and one hand-off, turning the model, the entry into the
// screen, the fades, style edits with their busy state, sliders and the
// live refresh.

#include <gtest/gtest.h>

#include "appearance/FacialController.h"
#include "combat/FightCharacter.h"
#include "combat/ICreationScenePresence.h"
#include "creation/ColorPicker.h"
#include "creation/CustomizationController.h"
#include "creation/CustomizationInit.h"
#include "creation/CustomizationUI.h"
#include "creation/Draggable.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/settings/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/creation/CreationSceneFixture.h"

namespace Korvane::Testing {
namespace {

using Setting = CustomizationUI::ECurrentSetting;
using Section = ICreationScenePresence::ETutorialSection;

// Gives a reference into the database, so what a test writes here is what the screen reads on its
// next edit or refresh.
CharacterCustomizableData& Look() {
    return CustomizationDatabase::Create().PlayerData;
}

class CreationScreenTest : public CreationSceneTest {
protected:
    // Both accessors dereference pointers that are only filled once the scene exists, so a test
    // calls BuildScene before using them.
    CustomizationUI& Screen() { return *scene.screen; }
    CustomizationInit& Entry() { return *CustomizationInit::GetInstance(); }
    // The scene as the cinematic leaves it: the screen shown.
    void Customize() {
        // The start-up gets time to finish first, so its own set-up does not run into the screen
        // being shown.
        Advance(0.2);
        Entry().ShowCustomization();
        Step();
    }
};

TEST_F(CreationScreenTest, TheControllerIsTheCreationScenesPresenceWhileItLives) {
    BuildScene();
    EXPECT_EQ(CustomizationController::GetInstance(), scene.controller);
    EXPECT_EQ(ICreationScenePresence::GetInstance(), scene.controller);
    EXPECT_EQ(scene.controller->CurrentTutorialSection(), Section::CINEMATIC);
    ASSERT_NE(scene.controller->TutorialPlayerAnimator(), nullptr);
    Platform::Destroy(scene.controller->GetGameObject());
    // A frame runs between Destroy and the checks, so the two instance pointers need only be
    // cleared by the end of that frame.
    Step();
    EXPECT_EQ(CustomizationController::GetInstance(), nullptr);
    EXPECT_EQ(ICreationScenePresence::GetInstance(), nullptr);
}

TEST_F(CreationScreenTest, StartUpDrivesTheBarInThreeStepsAndHandsOverOnce) {
    int handOffs = 0;
    // Added before the scene is built so that a hand-off in the very first frame is counted too.
    // The lambda refers to a local, so the listener must be removed before the test returns.
    const int listener = FightCharacter::OnHideLoadingScreen.Add([&] { ++handOffs; });
    BuildScene();
    Advance(0.5);
    FightCharacter::OnHideLoadingScreen.Remove(listener);
    const auto steps = Lines("creation_loading_step");
    ASSERT_EQ(steps.size(), 3u);
    const float targets[] = {0.118f, 0.757f, 0.991f};
    // These durations add up to 29.7 seconds while the test advances only half a second, so the
    // hand-off cannot be waiting for the bar to play them out.
    const float seconds[] = {0.6f, 21.3f, 7.8f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(steps[i]["to"].get<float>(), targets[i], 1e-4f) << i;
        EXPECT_NEAR(steps[i]["seconds"].get<float>(), seconds[i], 1e-4f) << i;
    }
    EXPECT_EQ(handOffs, 1);
    EXPECT_EQ(Lines("creation_hand_off").size(), 1u);
    // Textures first, then the screen's set-up, re-dressed at its end.
    ASSERT_GE(textures->calls.size(), 3u);
    EXPECT_EQ(textures->calls[0], "InstantiateTextures");
    EXPECT_EQ(textures->calls[1], "AssignRenderTextures");
    EXPECT_EQ(textures->calls[2], "RenderCustomizedTextures");
    EXPECT_TRUE(Screen().m_initialized);
    // The random look: the eye colour follows its value on the scale.
    EXPECT_EQ(Look().EyeColor,
              CustomizationDatabase::Create().CommonData.GetEyeColor(Look().EyeColorValue));
    // The look is random, so the sliders are compared with the record and not with fixed numbers.
    EXPECT_FLOAT_EQ(Screen().m_eyeColorSlider->GetValue(), Look().EyeColorValue);
    EXPECT_FLOAT_EQ(Screen().m_wrinklesSlider->GetValue(), Look().WrinklesValue);
}

// A start-up that cannot finish still hands off once, as the render
// sequences do, so the loading screen does not stay over the scene.
TEST_F(CreationScreenTest, AFailedStartUpStepEndsItAndStillHandsOffOnce) {
    int handOffs = 0;
    const int listener = FightCharacter::OnHideLoadingScreen.Add([&] { ++handOffs; });
    // In a good start-up this is the third texture call. Failing there leaves two of the three bar
    // steps traced and the screen not initialized, yet the hand-off still has to come.
    textures->failOn = "RenderCustomizedTextures";
    BuildScene();
    Advance(0.5);
    FightCharacter::OnHideLoadingScreen.Remove(listener);
    EXPECT_EQ(Lines("creation_loading_step").size(), 2u);
    EXPECT_EQ(Lines("creation_hand_off").size(), 1u);
    EXPECT_EQ(handOffs, 1);
    EXPECT_FALSE(Screen().m_initialized);
}

TEST_F(CreationScreenTest, TheScreenStaysOffUntilTheCinematicShowsIt) {
    BuildScene();
    EXPECT_FALSE(Entry().m_customizationCanvas->IsEnabled());
    EXPECT_FALSE(Screen().m_customizationCamera->IsEnabled());
    Customize();
    EXPECT_EQ(scene.controller->m_currentTutorialSection, Section::CUSTOMIZATION);
    EXPECT_TRUE(Entry().m_customizationCanvas->IsEnabled());
    EXPECT_TRUE(Screen().m_customizationCamera->IsEnabled());
    // Hiding turns the canvas off but does not move the tutorial section back, so the section
    // still reads CUSTOMIZATION afterwards.
    Entry().HideCustomization();
    EXPECT_FALSE(Entry().m_customizationCanvas->IsEnabled());
    EXPECT_EQ(scene.controller->m_currentTutorialSection, Section::CUSTOMIZATION);
}

TEST_F(CreationScreenTest, ACustomisedCharacterGoesToTheMenuInstead) {
    BuildScene();
    GameState::SetIsCharacterCustomized(true);
    Entry().ShowCustomization();
    Step();
    // The flag is static and would reach later tests. It is put back before the checks because a
    // failed ASSERT_EQ leaves the test at once.
    GameState::SetIsCharacterCustomized(false);
    EXPECT_EQ(scene.controller->m_currentTutorialSection, Section::CINEMATIC);
    EXPECT_FALSE(Entry().m_customizationCanvas->IsEnabled());
    const auto changes = Lines("scene_change");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["scenes"], nlohmann::json::array({"menuScene"}));
}

// One horizontal drag in screen pixels. The screen is 1920 wide, so the right half starts at 960,
// and turns says whether the model should follow.
struct TurnCase {
    const char* name;
    float startX, endX;
    bool turns;
};

class TurnTest : public CreationScreenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, OnlyADragStartedOnTheRightHalfTurnsTheModel) {
    BuildScene();
    Customize();
    Platform::Transform& model = scene.player->GetTransform();
    const float before = model.GetEulerAngles().y;
    // The press gets a frame of its own, so that the move in the next frame counts as a drag from
    // a known start.
    Platform::Input::BeginTouch(0, {GetParam().startX, 300});
    Step();
    Platform::Input::InjectTouch(0, Platform::ETouchPhase::MOVED, {GetParam().endX, 300});
    // The length of this frame is part of the expected angle below, so the two 0.05 values must
    // change together.
    Step(0.05);
    Platform::Input::EndTouch(0);
    Step();
    // Angles wrap at a full turn, so the plain difference can be off by 360. Going from 10 to 310
    // reads as 300 and is brought back to -60.
    float turned = model.GetEulerAngles().y - before;
    while (turned > 180) turned -= 360;
    while (turned < -180) turned += 360;
    // With these factors one pixel gives one degree the other way: 1500 to 1560 is 60 * 0.05 * -20
    // = -60, and 1000 to 900 is +100. A case must stay under 180 pixels, or the wrapping above
    // would change its result.
    const float expected =
        GetParam().turns ? (GetParam().endX - GetParam().startX) * 0.05f * -20.0f : 0.0f;
    EXPECT_NEAR(turned, expected, 1e-2f);
}

// Where the drag starts decides, not where it ends: 1000 to 900 crosses the middle at 960 and
// still turns the model. The names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drags, TurnTest,
                         ::testing::Values(TurnCase{"RightHalf", 1500, 1560, true},
                                           TurnCase{"RightToLeftHalf", 1000, 900, true},
                                           TurnCase{"LeftHalf", 400, 460, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pickers and the screen's buttons stand on the right half too: a drag
// that begins on one of them is theirs.
TEST_F(CreationScreenTest, ADragStartedOnAPickerOrAButtonDoesNotTurnTheModel) {
    BuildScene();
    Customize();
    std::vector<std::pair<std::string, glm::vec2>> starts;
    for (const auto& picker : Screen().m_colorPickerDraggables) {
        const ColorPicker* owner = picker ? picker->m_colorPicker.Get() : nullptr;
        ASSERT_TRUE(owner && owner->m_camera);
        // A picker has a place in the world, so its own camera turns that into the screen point a
        // touch would need.
        const glm::vec3 p =
            owner->m_camera->WorldToScreenPoint(picker->GetTransform().GetPosition());
        if (p.x > 960)
            starts.emplace_back("picker " + picker->GetGameObject().GetName(), glm::vec2(p.x, p.y));
    }
    for (const auto& button : Platform::FindObjectsOfType<Platform::Button>()) {
        auto* rect = Platform::RectTransform::Require(button->GetGameObject());
        const Platform::Rect r = rect->GetScreenRect();
        const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // The centre must be on the right half, inside the screen, and hit this very button. A
        // button covered by something else would not be the one that receives the touch.
        if (centre.x > 960 && centre.x < 1920 && centre.y > 0 && centre.y < 1080 &&
            Platform::EventSystem::RaycastTop(centre).Get() == &button->GetGameObject()) {
            starts.emplace_back("button " + button->GetGameObject().GetName(), centre);
            break;
        }
    }
    ASSERT_EQ(starts.size(), 2u) << "a picker and a button on the right half";
    Platform::Transform& model = scene.player->GetTransform();
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        const float before = model.GetEulerAngles().y;
        Platform::Input::BeginTouch(0, start);
        Step();
        // The same 60 pixels turn the model by 60 degrees when the drag starts on a free spot of
        // the right half, so an unchanged angle here comes from the starting point.
        Platform::Input::InjectTouch(0, Platform::ETouchPhase::MOVED, start + glm::vec2(60, 0));
        Step(0.05);
        Platform::Input::EndTouch(0);
        Step();
        EXPECT_NEAR(model.GetEulerAngles().y, before, 1e-3f);
    }
}

TEST_F(CreationScreenTest, ASecondFadeIsDroppedAndAnInstantOneIsBlackAtOnce) {
    BuildScene();
    Entry().StartRoutine(Entry().FadeToBlackAndBack(false, false, 0.5f, 1.0f));
    Entry().StartRoutine(Entry().FadeToBlackAndBack(true, true, 0.5f, 1.0f));
    EXPECT_EQ(Lines("creation_fade").size(), 1u);
    // No frame has run since StartRoutine, so the instant fade must set the black before its first
    // wait.
    EXPECT_FLOAT_EQ(Entry().m_blackImage->GetColor().a, 1.0f);
    // The checks fall at 0.9 and then 1.7 seconds, on either side of the 1.0 passed in and of its
    // sum with 0.5. The image has to be opaque at the first and clear at the second.
    Advance(0.9);
    EXPECT_FLOAT_EQ(Entry().m_blackImage->GetColor().a, 1.0f);
    Advance(0.8);
    EXPECT_FLOAT_EQ(Entry().m_blackImage->GetColor().a, 0.0f);
    EXPECT_FALSE(Entry().fading);
}

// The index goes into FacialHairIndex, and work lists the texture calls that must come first, in
// order.
struct BeardCase {
    const char* name;
    int index;
    std::vector<std::string> work;
};

class BeardTest : public CreationScreenTest, public ::testing::WithParamInterface<BeardCase> {};

TEST_P(BeardTest, TheBeardStyleChoosesStubbleInTheHeadOrItsOwnPicture) {
    BuildScene();
    Advance(0.2);
    // The colours are set after the start-up, which picks a random look. Black is 0.5 so that a
    // case which passes it on can be told from one that paints with full black.
    Look().WhiteHairColorValue = 0.25f;
    Look().RedHairColorValue = 0;
    Look().YellowHairColorValue = 0;
    Look().BlackHairColorValue = 0.5f;
    Look().FacialHairIndex = GetParam().index;
    textures->calls.clear();
    Screen().UpdateSetting(Setting::BEARD);
    Step();
    const std::vector<std::string> expected = GetParam().work;
    ASSERT_GE(textures->calls.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(textures->calls.begin(),
                                 textures->calls.begin() + static_cast<long>(expected.size())),
        expected);
    EXPECT_EQ(textures->calls[expected.size()], "AssignRenderTextures");
}

// Index 1 is painted into HEAD and HEAD_NORMAL with the record's black of 0.5. Indices 2 and 0
// first take the beard tags off HEAD, then paint the separate BEARD picture with black at 1, so
// having no beard takes the same path as a full one.
INSTANTIATE_TEST_SUITE_P(
    Styles, BeardTest,
    ::testing::Values(BeardCase{"Stubble",
                                1,
                                {"DisableBeard", "SetBeard HEAD 1 w0.25 r0 y0 b0.5",
                                 "RenderHead HEAD", "SetBeard HEAD_NORMAL 1 n w0.25 r0 y0 b0.5",
                                 "RenderHead HEAD_NORMAL"}},
                      BeardCase{"Beard",
                                2,
                                {"DisableTag HEAD BEARD_WHITE BEARD_RED BEARD_BLONDE BEARD_BLACK",
                                 "EnableBeard", "SetBeard BEARD 2 w0.25 r0 y0 b1"}},
                      BeardCase{"NoBeard",
                                0,
                                {"DisableTag HEAD BEARD_WHITE BEARD_RED BEARD_BLONDE BEARD_BLACK",
                                 "EnableBeard", "SetBeard BEARD 0 w0.25 r0 y0 b1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationScreenTest, FaceEditsReapplyTheWrinklesFromTheirSlider) {
    BuildScene();
    Advance(0.2);
    // Moving the slider silently leaves the record alone. The 0.4 found in the record at the end
    // must therefore have been copied from the slider by the edits.
    Screen().m_wrinklesSlider->SetValueWithoutNotify(0.4f);
    for (const Setting setting : {Setting::EYEBROWS, Setting::FACE_SCARS, Setting::FACE_PAINT}) {
        textures->calls.clear();
        Screen().UpdateSetting(setting);
        Step();
        EXPECT_EQ(textures->Count("SetWrinkles HEAD 0.4"), 1u)
            << CustomizationUI::SettingName(setting);
        EXPECT_EQ(textures->Count("SetWrinkles HEAD_NORMAL n 0.4"), 1u);
    }
    EXPECT_FLOAT_EQ(Look().WrinklesValue, 0.4f);
}

TEST_F(CreationScreenTest, DuringAStyleEditTheModelStandsAsideAndComesBack) {
    BuildScene();
    Customize();
    Advance(0.2);
    // An unusual resting place shows that the model returns to the stored position and not to a
    // fixed one.
    Screen().m_onScreenPosition = 1.5f;
    textures->skinDelayFrames = 0;
    Look().HairIndex = 4;
    // Stepping aside is a call of its own, made before the edit: it moves the model to x 25 and
    // shows the wheel. Finishing UpdateSetting is what undoes both.
    Screen().SetOffScreenPosition();
    Step();
    EXPECT_FLOAT_EQ(scene.player->GetTransform().GetLocalPosition().x, 25.0f);
    EXPECT_TRUE(Screen().m_loadingWheel->ActiveSelf());
    Screen().UpdateSetting(Setting::HAIR);
    Advance(0.5);  // the re-dress loads its parts
    EXPECT_FALSE(Screen().m_offScreen);
    EXPECT_FALSE(Screen().m_loadingWheel->ActiveSelf());
    EXPECT_FLOAT_EQ(scene.player->GetTransform().GetLocalPosition().x, 1.5f);
    EXPECT_TRUE(Screen().m_changesMade);
}

TEST_F(CreationScreenTest, AFailedEditStillLeavesTheBusyState) {
    BuildScene();
    Customize();
    Advance(0.2);
    Screen().m_gridOpen = true;
    // Set only after the start-up, so that the edit is what fails. The open grid must be closed as
    // well, even though the hair was never applied.
    textures->failOn = "SetHair";
    Screen().UpdateSetting(Setting::HAIR);
    Advance(0.5);
    EXPECT_FALSE(Screen().m_offScreen);
    EXPECT_FALSE(Screen().m_loadingWheel->ActiveSelf());
    EXPECT_FALSE(Screen().m_gridOpen);
    EXPECT_FLOAT_EQ(scene.player->GetTransform().GetLocalPosition().x, Screen().m_onScreenPosition);
}

TEST_F(CreationScreenTest, TheChinSliderShowsTheOppositeOfTheSlimChin) {
    BuildScene();
    Advance(0.2);
    // The record holds one minus the slider, and the face takes that times 100: 0.3 gives 0.7 and
    // then 70.
    Screen().m_slimChinSlider->SetValue(0.3f);
    EXPECT_NEAR(Look().SlimChinValue, 0.7f, 1e-5f);
    FacialController* face = scene.player->GetFacialController();
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->m_shapeChinValue, 70.0f, 1e-3f);
    EXPECT_TRUE(Screen().m_changesMade);
    // The way back turns the value round again, 1 - 0.7 = 0.3, so filling the sliders from the
    // record does not flip the chin.
    Screen().SetSliders();
    EXPECT_NEAR(Screen().m_slimChinSlider->GetValue(), 0.3f, 1e-5f);
}

TEST_F(CreationScreenTest, WrinklesArePaintedWhenThePointerIsReleased) {
    BuildScene();
    Customize();
    // A known value first: the random one could read like the new one.
    Screen().m_wrinklesSlider->SetValueWithoutNotify(0.25f);
    Look().WrinklesValue = 0.25f;
    Advance(0.2);
    textures->calls.clear();
    // Unlike the silent set above, this one notifies. It selects WRINKLES as the current setting
    // but must not render the head yet.
    Screen().m_wrinklesSlider->SetValue(0.8f);
    EXPECT_EQ(Screen().m_currentSetting, Setting::WRINKLES);
    Step();
    EXPECT_EQ(textures->Count("RenderHead"), 0u);
    // The press is away from the slider, on the left half: the release alone triggers the
    // painting, wherever the pointer is.
    Platform::Input::BeginTouch(0, {300, 300});
    Step();
    Platform::Input::EndTouch(0);
    Step();
    EXPECT_EQ(textures->Count("SetWrinkles HEAD 0.8"), 2u);  // the release's, the refresh's
    EXPECT_EQ(textures->Count("RenderHead HEAD_NORMAL"), 1u);
    // The shorter text matches the calls for both HEAD and HEAD_NORMAL. Both belong to the
    // release, as a live refresh sets the wrinkles without calling RenderHead.
    EXPECT_EQ(textures->Count("RenderHead"), 2u);
    EXPECT_EQ(Screen().m_currentSetting, Setting::NONE);
}

TEST_F(CreationScreenTest, TheLiveRefreshRepaintsFromTheRecordInOrder) {
    BuildScene();
    Customize();
    Advance(0.2);
    Look().FacialHairIndex = 3;
    Look().HairIndex = 5;
    // Each skin channel gets its own value, so a swapped pair would show in the calls: they list
    // black, yellow, red as 1 0.5 0.25.
    Look().BlackSkinValue = 1;
    Look().YellowSkinValue = 0.5f;
    Look().RedSkinValue = 0.25f;
    Look().WhiteHairColorValue = 0;
    Look().RedHairColorValue = 0;
    Look().YellowHairColorValue = 0;
    Look().BlackHairColorValue = 1;
    Look().WrinklesValue = 0.5f;
    Look().EyebrowsIndex = 2;
    Look().FaceScarsIndex = 1;
    // A first frame takes in the new record and its calls are thrown away, so that the list below
    // holds just one refresh.
    Step();
    textures->calls.clear();
    Step();
    // Skin comes first, and each body part is rendered right after its own. The head gets only its
    // skin there; scars, eyebrows and wrinkles follow on HEAD and then in the same order on
    // HEAD_NORMAL. Beard 3 has its own picture, so the beard tags are then taken off both head
    // textures and their last index goes to -1.
    const std::vector<std::string> expected = {
        "SetSkin HEAD 1 0.5 0.25",
        "SetSkin TORSO 1 0.5 0.25",
        "Render TORSO",
        "SetSkin HANDS 1 0.5 0.25",
        "Render HANDS",
        "SetSkin LEGS 1 0.5 0.25",
        "Render LEGS",
        "SetHair 5 w0 r0 y0 b1",
        "SetFaceScar HEAD 1",
        "SetEyebrows HEAD 2 w0 r0 y0 b1",
        "SetWrinkles HEAD 0.5",
        "SetFaceScar HEAD_NORMAL 1 n",
        "SetEyebrows HEAD_NORMAL 2 n w0 r0 y0 b1",
        "SetWrinkles HEAD_NORMAL n 0.5",
        "SetBeard BEARD 3 w0 r0 y0 b1",
        "DisableTag HEAD BEARD_WHITE BEARD_RED BEARD_BLONDE BEARD_BLACK",
        "SetLastBeardIndex HEAD -1",
        "DisableTag HEAD_NORMAL BEARD_NORMAL",
        "SetLastBeardIndex HEAD_NORMAL -1"};
    EXPECT_EQ(textures->calls, expected);
}

TEST_F(CreationScreenTest, AFrameWhoseLastRefreshStillWaitsSkipsItsOwn) {
    BuildScene();
    Customize();
    Advance(0.2);
    // Six frames of delay outlast the three steps below, so the first refresh is still waiting in
    // each of them.
    textures->skinDelayFrames = 6;
    textures->calls.clear();
    Step();  // a refresh starts and waits on the head's skin
    ASSERT_TRUE(Screen().IsRefreshRunning());
    Step();
    Step();
    // Three frames ran but the head's skin was set once: the later two started no refresh of their
    // own.
    EXPECT_EQ(textures->Count("SetSkin HEAD"), 1u);
    // The next one reads the record as it is when it starts.
    Look().YellowSkinValue = 0.9f;
    textures->skinDelayFrames = 0;
    // Long enough for the waiting refresh to end and for new ones to run, which then pick up the
    // 0.9.
    Advance(0.5);
    EXPECT_GE(textures->Count("SetSkin HEAD 1 0.9"), 1u);
    EXPECT_FALSE(Screen().IsRefreshRunning());
}

TEST_F(CreationScreenTest, TheBackKeyDoesNothingWhileTheClassIsNone) {
    BuildScene();
    Screen().m_gridOpen = true;
    // Set here explicitly, so the test does not lean on the value from SetUp or on what building
    // the scene does to it.
    CharacterManager::Player.CharacterClass = EClass::NONE;
    Screen().EscapePressed();
    EXPECT_TRUE(Screen().m_gridOpen);
    CharacterManager::Player.CharacterClass = EClass::KNIGHT;
    // The same call with a class chosen does close the grid, which shows that the first check held
    // because of the class and not because the key has no effect.
    Screen().EscapePressed();
    EXPECT_FALSE(Screen().m_gridOpen);
}

}  // namespace
}  // namespace Korvane::Testing
