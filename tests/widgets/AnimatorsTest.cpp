// The simple animators on the manual clock: rise and vanish, pulse,
// approach, turning, near and far objects, canvas alpha, placing a camera
// between two markers, and the reward frame's row.

#include <cmath>

#include <gmock/gmock.h>
#include <glm/gtc/quaternion.hpp>

#include "foundation/ui/ActivateObjectsAccordingToDistance.h"
#include "foundation/ui/ChangeCanvasAlpha.h"
#include "foundation/ui/FrameUI.h"
#include "foundation/ui/GUIFollow3DTransform.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/OnEnabled.h"
#include "foundation/ui/Position3DInGUI.h"
#include "foundation/ui/Rotate.h"
#include "foundation/ui/RotatingLoadingWheel.h"
#include "foundation/ui/ScaleAnimatedTransform.h"
#include "foundation/ui/TargetLocalPositionMovement.h"
#include "foundation/ui/VerticalPositionAnimatedTransform.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UITree.h"
#include "tests/widgets/WidgetFixture.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::HasSubstr;

class AnimatorsTest : public WidgetFixture {};

// Starts routines for the tests, as a screen would.
class RoutineHost : public Component {};

TEST_F(AnimatorsTest, RiseAndVanishFollowsTheSmoothstepOfTheElapsedSeconds) {
    // The routine runs on an object of its own that stays active, because the animated one begins
    // inactive and is switched off again at the end of each run.
    auto host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    auto floating = UIFactory::CreateRect("Damage", canvas, {100, 40});
    floating->GetTransform().SetLocalPosition({10, 20, 5});
    auto rise = floating->AddComponent<VerticalPositionAnimatedTransform>();
    floating->SetActive(false);
    EXPECT_EQ(rise->GetAnimatedObject(), floating.Get());

    for (int run = 0; run < 2; ++run) {
        host->StartRoutine(rise->Animate());
        EXPECT_TRUE(floating->ActiveSelf());
        // Animate turns the object on and puts it at its starting x and y at once, before time
        // passes. The depth of 5 becomes 0.
        EXPECT_EQ(floating->GetTransform().GetLocalPosition(), glm::vec3(10, 20, 0));
        Advance(0.5);
        // smoothstep(0.5) = 0.5 of the 15 units, give or take a frame.
        EXPECT_NEAR(floating->GetTransform().GetLocalPosition().y, 27.5f, 0.4f);
        EXPECT_THAT(UITree::Dump(), HasSubstr("animating=1"));
        // 1.1 s in all is past the one-second run, so the object has risen the full 15 units from
        // 20 to 35 and hidden itself.
        Advance(0.6);
        EXPECT_FALSE(floating->ActiveSelf());
        EXPECT_NEAR(floating->GetTransform().GetLocalPosition().y, 35.0f, 0.01f);
        // The next run starts from the place it had when created.
    }
}

TEST_F(AnimatorsTest, PulseFollowsTheSineOfItsAngle) {
    auto badge = UIFactory::CreateRect("Badge", canvas);
    auto pulse = badge->AddComponent<ScaleAnimatedTransform>();
    // m_scaleTime 2: the angle grows one radian a second.
    Advance(1.0);
    EXPECT_NEAR(pulse->m_angle, 1.0f, 1e-3f);
    // The scale lags the angle by one frame: it was computed from the angle before that frame's
    // 1/60 was added. The swing is 0.1 around a scale of 1.
    EXPECT_NEAR(badge->GetTransform().GetLocalScale().x, 1.0f + 0.1f * std::sin(1.0f - 1.0f / 60),
                1e-3f);
    // One frame adds 1/60, and 359.99 + 0.017 passes 360, where the angle starts again near 0. The
    // limit is 360 even though the sine takes the angle as radians.
    pulse->m_angle = 359.99f;
    Step();
    Step();
    EXPECT_LT(pulse->m_angle, 1.0f);
    pulse->m_scaleTime = 0.0f;  // no pulse time: no division by zero
    Advance(0.5);
    EXPECT_TRUE(std::isfinite(badge->GetTransform().GetLocalScale().x));
}

TEST_F(AnimatorsTest, ApproachKeepsKOfTheWayAndStopsWithinATenThousandth) {
    auto marker = UIFactory::CreateRect("Marker", canvas);
    marker->GetTransform().SetLocalPosition({5, 0, 0});
    auto move = marker->AddComponent<TargetLocalPositionMovement>();
    move->minY = -100;
    move->maxY = 100;
    // The fraction is laid over the range from minY to maxY: -100 + 0.75 x 200 = 50. The marker's
    // x of 5 is kept.
    move->SetTargetLocalPosition(0.75f);
    EXPECT_EQ(move->targetLocalPosition, glm::vec3(5, 50, 0));
    Step();
    EXPECT_NEAR(marker->GetTransform().GetLocalPosition().y, 2.5f, 1e-4f);  // 5 % of the way
    // The distance left shrinks to 95 % a frame, so getting from 50 to a ten-thousandth takes
    // roughly 260 frames. The cap of 1000 makes a mover that never stops fail the test instead of
    // hanging it.
    for (int i = 0; i < 1000 && move->IsEnabled(); ++i) Step();
    EXPECT_FALSE(move->IsEnabled());
    EXPECT_NEAR(marker->GetTransform().GetLocalPosition().y, 50.0f, 1e-4f);

    // Far from the origin floats cannot take such small steps: it lands on the target.
    move->SetTargetLocalPosition(glm::vec3(1.0e6f, 2.0e6f, 0));
    // Reaching the first target disabled the component, so setting a new one has to enable it
    // again.
    EXPECT_TRUE(move->IsEnabled());
    // Near 2,000,000 neighbouring floats are 0.125 apart, so a 5 % step rounds to nothing once
    // about 1.25 units remain. Without the final landing the marker would stay there, which is why
    // the position is compared exactly.
    for (int i = 0; i < 5000 && move->IsEnabled(); ++i) Step();
    EXPECT_FALSE(move->IsEnabled());
    EXPECT_EQ(marker->GetTransform().GetLocalPosition(), glm::vec3(1.0e6f, 2.0e6f, 0));
}

TEST_F(AnimatorsTest, SpinnersTurnAtTheirSpeeds) {
    auto wheel = UIFactory::CreateRect("Wheel", canvas);
    auto spin = wheel->AddComponent<RotatingLoadingWheel>();
    spin->m_speed = 90.0f;
    Advance(1.0);
    const glm::vec3 forward{0, 0, 1};
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), forward);
    // A quaternion and its negative are the same rotation, so the absolute dot product is used; 1
    // means that the two rotations agree.
    EXPECT_NEAR(std::abs(glm::dot(wheel->GetTransform().GetRotation(), expected)), 1.0f, 1e-4f);
    // An inactive wheel gets no updates, so another second must leave it at 90 degrees.
    wheel->SetActive(false);
    Advance(1.0);
    EXPECT_NEAR(std::abs(glm::dot(wheel->GetTransform().GetRotation(), expected)), 1.0f, 1e-4f);

    auto model = GameObject::Create("Model");
    model->GetTransform().SetEulerAngles({0, 30, 0});
    model->AddComponent<Rotate>();
    Step();  // starts: takes the angles, then turns
    // The starting frame already turned the model, so one frame is taken off to make exactly half
    // a second. The 50 degrees gained mean 100 degrees a second, added to the 30 the model had.
    Advance(0.5 - 1.0 / 60.0);
    EXPECT_NEAR(model->GetTransform().GetEulerAngles().y, 30.0f + 50.0f, 0.5f);
}

TEST_F(AnimatorsTest, NearAndFarObjectsAreSetOnTheFirstFrameAndOnEveryChange) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    b->GetTransform().SetPosition({1, 1, 0});  // squared distance 2: near
    auto holder = GameObject::Create("Holder");
    auto nearOne = GameObject::Create("Near");
    auto farOne = GameObject::Create("Far");
    auto watch = holder->AddComponent<ActivateObjectsAccordingToDistance>();
    watch->transform1 = a;
    watch->transform2 = b;
    watch->shortDistanceObjects = {nearOne};
    watch->longDistanceObjects = {farOne};
    watch->wasShortDistance = true;  // already "near": the first frame still sets both
    Step();
    EXPECT_TRUE(nearOne->ActiveSelf());
    EXPECT_FALSE(farOne->ActiveSelf());
    // The squared distance goes from 2 to 4, which crosses the limit and swaps the two objects.
    b->GetTransform().SetPosition({2, 0, 0});
    Step();
    EXPECT_FALSE(nearOne->ActiveSelf());
    EXPECT_TRUE(farOne->ActiveSelf());
    farOne->SetActive(false);  // nothing changes: left alone
    Step();
    // The objects are written on a change of state and not on every frame, so one hidden by other
    // code stays hidden while the distance stays far.
    EXPECT_FALSE(farOne->ActiveSelf());
}

TEST_F(AnimatorsTest, CanvasAlphaAndEnableEvents) {
    auto panel = UIFactory::CreateRect("Panel", canvas);
    auto group = panel->AddComponent<CanvasGroup>();
    auto fade = panel->AddComponent<ChangeCanvasAlpha>();
    fade->canvasGroup = group;
    fade->alpha = 0.25f;
    // The component passes its alpha to the group during a frame, so the value is read after a
    // step.
    Step();
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.25f);
    auto enabled = panel->AddComponent<OnEnabled>();
    int told = 0;
    // The listener joins after the component was first enabled, so just the two reactivations
    // below are counted.
    enabled->onEnabled.AddListener([&] { ++told; });
    panel->SetActive(false);
    panel->SetActive(true);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(told, 2);
}

TEST_F(AnimatorsTest, CameraViewportBetweenTwoMarkers) {
    Application::SetScreen(2000, 1000, 400.0f);
    auto guiObject = GameObject::Create("GuiCamera");
    auto gui = guiObject->AddComponent<Camera>();
    gui->SetOrthographic(true);
    // The orthographic size is half the height of the view, so 1000 units cover 1000 pixels. With
    // the camera at (1000, 500), world x and y are the same numbers as screen pixels.
    gui->SetOrthographicSize(500.0f);  // world units are pixels around the origin
    guiObject->GetTransform().SetPosition({1000, 500, -10});
    auto topLeft = GameObject::Create("TopLeft");
    topLeft->GetTransform().SetPosition({500, 800, 0});
    auto bottomRight = GameObject::Create("BottomRight");
    bottomRight->GetTransform().SetPosition({1500, 200, 0});
    auto model = GameObject::Create("ModelCamera")->AddComponent<Camera>();

    auto holder = GameObject::Create("Holder");
    // The holder stays inactive until all four references are set, because the viewport is worked
    // out on activation: it is read right after that, with no frame in between.
    holder->SetActive(false);
    auto place = holder->AddComponent<Position3DInGUI>();
    place->guiCamera = gui;
    place->cameraToModify = model;
    place->topLeft3DCorner = topLeft;
    place->bottomRight3DCorner = bottomRight;
    holder->SetActive(true);
    const Rect r = model->GetRect();
    // As fractions of the screen, with y counted from the bottom: 500 / 2000 = 0.25, 200 / 1000 =
    // 0.2, a width of 1000 / 2000 = 0.5 and a height of 600 / 1000 = 0.6.
    EXPECT_NEAR(r.x, 0.25f, 1e-4f);
    EXPECT_NEAR(r.y, 0.2f, 1e-4f);
    EXPECT_NEAR(r.width, 0.5f, 1e-4f);
    EXPECT_NEAR(r.height, 0.6f, 1e-4f);
    // Its points map into that part of the screen.
    const glm::vec3 centre = model->ViewportToScreenPoint({0.5f, 0.5f, 1.0f});
    // The middle of the viewport is 0.25 + 0.25 across and 0.2 + 0.3 up, half of the screen each
    // way, which is pixel (1000, 500).
    EXPECT_NEAR(centre.x, 1000.0f, 0.01f);
    EXPECT_NEAR(centre.y, 500.0f, 0.01f);
}

TEST_F(AnimatorsTest, FollowerReadsTheNearestCanvasScaler) {
    auto plain = UIFactory::CreateRect("Label", canvas);
    EXPECT_FLOAT_EQ(plain->AddComponent<GUIFollow3DTransform>()->referenceYResolution, 1080.0f);
    // The scaler has to be on the canvas before the second follower is added, as the follower
    // takes the resolution when it is created. It uses the height, 720, and not the width.
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
    auto scaled = UIFactory::CreateRect("Other", canvas);
    auto follow = scaled->AddComponent<GUIFollow3DTransform>();
    EXPECT_FLOAT_EQ(follow->referenceYResolution, 720.0f);
    EXPECT_EQ(follow->rectTransform.Get(), UIFactory::RectOf(scaled));
}

// ---------------------------------------------------------------------------
// Reward frame

class CollectReceiver : public Component, public ICollectButtonPressedHandler {
public:
    // Keeps the address of the frame that reported the press, so the test can tell that it was the
    // expected frame and not just that some call came.
    void CollectButtonPressed(FrameUI& frame) override { collected = &frame; }
    FrameUI* collected = nullptr;
};

TEST_F(AnimatorsTest, RewardFramesSitInTheirRow) {
    struct Case {
        int count, index;
        float x;
    };
    // Frames sit symmetrically around 0, and the outer two of four are at 370. An index out of
    // range is held to the nearest end: 7 of 4 gives the last place, -4 of 2 the first. Counts of
    // 0 and -1 give the middle.
    const Case cases[] = {{1, 0, 0},   {2, 0, -125}, {2, 1, 125},  {3, 0, -250}, {3, 1, 0},
                          {3, 2, 250}, {4, 0, -370}, {4, 1, -125}, {4, 2, 125},  {4, 3, 370},
                          {4, 7, 370}, {5, 2, 0},    {0, 0, 0},    {-1, 3, 0},   {2, -4, -125}};
    for (const auto& c : cases) {
        EXPECT_EQ(FrameUI::CalculatePosition(c.count, c.index), glm::vec2(c.x, 0))
            << c.count << " frames, index " << c.index;
    }
}

TEST_F(AnimatorsTest, RewardFrameFillsCollectsAndTellsTheObjectsAbove) {
    auto row = UIFactory::CreateRect("Rewards", canvas, {1200, 400});
    auto receiver = row->AddComponent<CollectReceiver>();
    auto frameObject = UIFactory::CreateRect("Frame", row, {220, 300});
    FrameUI* frame = nullptr;
    {
        ConstructionScope scope;
        frame = frameObject->AddComponent<FrameUI>().Get();
        frame->m_topFrameText = UIFactory::CreateText("Top", frameObject, "#ARENA");
        frame->m_innerFrameText = UIFactory::CreateText("Inner", frameObject, "");
        frame->m_icon = UIFactory::CreateImage("Icon", frameObject, "");
        frame->m_button =
            UIFactory::CreateButton("Collect", frameObject, "GUI/Blue", "", {200, 80});
        frame->m_buttonText = frame->m_button->GetGameObject().GetComponentInChildren<Text>();
        // The label's gradient has to exist before Initialize, which colours it to match the
        // button.
        frame->m_buttonText->GetGameObject().AddComponent<GradientColor>();
        frame->m_blueButton = "GUI/Blue";
        frame->m_orangeButton = "GUI/Orange";
        frame->m_greenButton = "GUI/Green";
        frame->m_full = UIFactory::CreateRect("Full", frameObject);
        frame->m_empty = UIFactory::CreateRect("Empty", frameObject);
    }
    int actions = 0;
    // The frame starts at a fifth of its size to show that Initialize brings the scale back to 1.
    frameObject->GetTransform().SetLocalScale(glm::vec3(0.2f));
    frame->Initialize(4, 3, {"#OK", EColor::GREEN, "Icons/Gold"}, "#ARENA", "#YES",
                      [&] { ++actions; });
    EXPECT_FLOAT_EQ(frameObject->GetTransform().GetLocalPosition().x, 370.0f);
    EXPECT_EQ(frameObject->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(frame->m_button->GetImage()->GetSprite(), "GUI/Green");
    EXPECT_EQ(frame->m_icon->GetSprite(), "Icons/Gold");
    auto gradient = frame->m_buttonText->GetGameObject().GetComponent<GradientColor>();
    EXPECT_EQ(gradient->GetFirstColor(), TextColorUtils::GetGradientColors(EColor::GREEN)->first);

    // Only the x of the given place is used: the 999 is dropped and y stays 0.
    frame->Reposition({-40, 999});
    EXPECT_FLOAT_EQ(frameObject->GetTransform().GetLocalPosition().x, -40.0f);
    EXPECT_FLOAT_EQ(frameObject->GetTransform().GetLocalPosition().y, 0.0f);

    // False selects the empty state, which swaps the two halves of the frame and is also reported
    // in the tree dump.
    frame->Init(false, {"#OK", EColor::RED, ""}, "", "");
    EXPECT_TRUE(frame->m_empty->ActiveSelf());
    EXPECT_FALSE(frame->m_full->ActiveSelf());
    EXPECT_THAT(UITree::Dump(), HasSubstr("frame=empty"));
    // Init refills the frame but, unlike Initialize, gives it no place in the row, so the x set by
    // Reposition survives.
    frame->Init(true, {"#OK", EColor::RED, "Icons/Gem"}, "#ARENA", "#NO");
    EXPECT_FALSE(frame->m_empty->ActiveSelf());
    EXPECT_EQ(frame->m_button->GetImage()->GetSprite(), "GUI/Blue");  // any other colour: blue
    EXPECT_FLOAT_EQ(frameObject->GetTransform().GetLocalPosition().x, -40.0f);  // not moved

    // The two Init calls passed no action, so this click shows that the one given to Initialize is
    // still attached.
    EXPECT_TRUE(UITree::Click("Frame/Collect"));
    EXPECT_EQ(actions, 1);
    // The receiver sits on the row and not on the frame, so the press has travelled up to the
    // parent.
    EXPECT_EQ(receiver->collected, frame);
    // The first press switches the button off, so a second click finds nothing to press and the
    // reward cannot be collected twice.
    EXPECT_FALSE(frame->m_button->GetInteractable());
    EXPECT_FALSE(UITree::Click("Frame/Collect"));
}

}  // namespace
}  // namespace Korvane::Testing
