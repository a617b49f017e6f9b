// Scroll snaps, the glide to a child and the self-scrolling list.

#include <gmock/gmock.h>

#include "foundation/ui/AutomaticScrollView.h"
#include "foundation/ui/ScrollRectController.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UITree.h"
#include "tests/widgets/WidgetFixture.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::HasSubstr;

// Each test calls MakeList first, since the refs below are empty until then. The scrolling range
// that the expected numbers rest on is 1000 - 400 = 600 across and 2000 - 300 = 1700 down.
class ScrollWidgetsTest : public WidgetFixture {
protected:
    // A 400 x 300 list over a 1000 x 2000 content, the controller inactive
    // until the test enables it.
    void MakeList(
        ScrollRectController::Dimesion2D snap = ScrollRectController::Dimesion2D::Default) {
        list = UIFactory::CreateRect("List", canvas, {400, 300});
        scroll = list->AddComponent<ScrollRect>();
        // Some expected positions lie outside that range, such as y = 2000, so the rect must not
        // pull the content back, and without inertia nothing drifts between a snap and its check.
        scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        content = UIFactory::CreateRect("Content", list, {1000, 2000});
        scroll->SetContent(UIFactory::RectOf(content));
        // The controller is added to an inactive object so that it is not enabled before its
        // references and snapOnEnable are set. SetActive(true) at the end is what triggers the
        // snap.
        list->SetActive(false);
        controller = list->AddComponent<ScrollRectController>();
        controller->scrollRect = scroll;
        controller->contentPanel = Ref<RectTransform>(*UIFactory::RectOf(content));
        controller->viewPortRectTransform = Ref<RectTransform>(*UIFactory::RectOf(list));
        controller->snapOnEnable = snap;
        // An odd start on both axes shows which axis a snap touched: Horizontal must give (0, 77),
        // Vertical (-123, 0), and Default must leave both.
        UIFactory::RectOf(content)->SetAnchoredPosition({-123, 77});
        list->SetActive(true);
    }
    glm::vec2 At() { return UIFactory::RectOf(content)->GetAnchoredPosition(); }

    Ref<GameObject> list, content;
    Ref<ScrollRect> scroll;
    Ref<ScrollRectController> controller;
};

TEST_F(ScrollWidgetsTest, SnapsWhenEnabledAsSet) {
    using D = ScrollRectController::Dimesion2D;
    struct Case {
        D snap;
        glm::vec2 at;
    };
    // HorizontalLeft ends at half the horizontal overhang, (1000 - 400) / 2 = 300, and VerticalEnd
    // at the whole vertical one, 2000 - 300 = 1700.
    const Case cases[] = {
        {D::Default, {-123, 77}},       {D::Both, {0, 0}},
        {D::Horizontal, {0, 77}},       {D::Vertical, {-123, 0}},
        {D::HorizontalLeft, {300, 77}}, {D::VerticalEnd, {-123, 1700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.snap));
        MakeList(c.snap);
        EXPECT_EQ(At(), c.at);
        Destroy(list);
        Step();
    }
}

TEST_F(ScrollWidgetsTest, SnapsToSharesOfTheContent) {
    MakeList();
    controller->SnapXToPercentage(0.5f);
    // Across, the share is taken of the overhang and negated: -(1000 - 400) x 0.5 = -300. Down, it
    // is taken of the whole height and stays positive.
    EXPECT_FLOAT_EQ(At().x, -300.0f);
    controller->SnapYToPercentage(1.0f);
    EXPECT_FLOAT_EQ(At().y, 2000.0f);  // the full height: the viewport is not taken off
    controller->SnapYToPercentage(0.25f);
    EXPECT_FLOAT_EQ(At().y, 500.0f);
    // Content narrower than the viewport: x = 0 at any share.
    UIFactory::RectOf(content)->SetSizeDelta({200, 2000});
    // The same sum would give -(200 - 400) x 0.8 = 160 here, so the overhang has to stop at zero.
    controller->SnapXToPercentage(0.8f);
    EXPECT_FLOAT_EQ(At().x, 0.0f);
    controller->SnapXToInitLeft();
    EXPECT_FLOAT_EQ(At().x, 0.0f);
}

TEST_F(ScrollWidgetsTest, SnapToGlidesWithoutOvershootAndStopsAtTheGoal) {
    MakeList(ScrollRectController::Dimesion2D::Both);
    scroll->SetHorizontal(false);
    auto row = UIFactory::CreateRect("Row", content, {1000, 100});
    // The 50 in the sum below is half the row's height of 100, so the goal is the row centre's
    // offset plus that half, negated.
    row->GetTransform().SetLocalPosition({0, -650, 0});
    Step();
    // Vertical only: y = -(-650 + 50), x stays.
    controller->SnapTo(UIFactory::RectOf(row), 0.0f);
    EXPECT_EQ(At(), glm::vec2(0, 600));

    controller->SnapToInit();
    controller->SnapTo(UIFactory::RectOf(row), 0.3f);
    EXPECT_TRUE(controller->IsSnapping());
    EXPECT_EQ(At(), glm::vec2(0, 0));  // nothing moves in the frame it starts
    float last = 0.0f;
    // The cap of 600 frames keeps a glide that never ends from hanging the test; IsSnapping would
    // then still be true and fail the check after the loop. Comparing with the last y catches any
    // step backwards.
    for (int frame = 0; frame < 600 && controller->IsSnapping(); ++frame) {
        Step();
        EXPECT_GE(At().y, last);
        EXPECT_LE(At().y, 600.0f);
        last = At().y;
    }
    EXPECT_FALSE(controller->IsSnapping());
    EXPECT_NEAR(At().y, 600.0f, 0.5f);
    // The expected text stops after 600, so whatever follows in the dump is not compared.
    EXPECT_THAT(UITree::Dump(),
                HasSubstr("Canvas/List ScrollRect \"\" active=1 interactable=1 content=(0,600"));
}

TEST_F(ScrollWidgetsTest, SelfScrollingListWaitsScrollsAndTurns) {
    MakeList();
    auto automatic = list->AddComponent<AutomaticScrollView>();
    automatic->_scrollRect = scroll;
    // This pause applies at the ends of the scroll. The first wait is longer, as the list is still
    // waiting after 4.9 s.
    automatic->_timeBetweenScrollSenseChanges = 2.0f;
    // Starting away from both ends makes the jump to the top (1.0) visible.
    scroll->SetNormalizedPosition({0, 0.3f});
    Step();
    Step();
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-3f);
    Advance(4.9);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_THAT(UITree::Dump(), HasSubstr("autoScroll=waiting"));
    // After the first 5 s, a whole length a second.
    Advance(0.6);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.5f, 0.05f);
    EXPECT_THAT(UITree::Dump(), HasSubstr("autoScroll=down"));
    Advance(0.6);
    EXPECT_TRUE(automatic->_timeWaiting > 0.0f);
    // The direction already turns when the bottom is reached, before the pause has run out.
    EXPECT_FALSE(automatic->_isScrollingToBottom);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.0f, 0.02f);
    // The bottom was reached about 0.12 s ago: 2 s of pause, then upwards.
    Advance(2.5);
    EXPECT_TRUE(automatic->_isScrollingToBottom == false);
    // About 0.12 + 2.5 s since the bottom, less 2 s of pause, leaves 0.62 s of climbing at one
    // length a second.
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.6f, 0.05f);
}

}  // namespace
}  // namespace Korvane::Testing
