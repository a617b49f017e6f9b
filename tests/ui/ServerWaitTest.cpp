// The shared wait on the server: what it holds, every way it ends, late
// answers, and which wait a server error belongs to.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/ServerWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITree.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using EEnd = ServerWait::EEnd;

// Tests a wait that locks parts of a screen while a server command is under way. The fixture
// builds one screen with two buttons, a blocker and a picker, and names them all in a ServerWait.
// Begin runs a send callback and takes hold; an answer, an error, a failure, the time-out or the
// screen's closing ends the wait, gives things back and reports through onEnd into a list. Errors
// arrive through a static call, which goes by the latest command sent, so the order of sends
// decides whose error it is.
class Screen : public Component {};

class ServerWaitTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        screenObject = GameObject::Create("Screen", canvas);
        screen = screenObject->AddComponent<Screen>();
        button = UIFactory::CreateButton("Repeat", screenObject, "GUI/Blue", "REPEAT");
        greyed = UIFactory::CreateButton("Next", screenObject, "GUI/Blue", "NEXT");
        // Off before any wait begins. It must still be off afterwards, which tells restoring the
        // old state from simply switching everything on.
        greyed->SetInteractable(false);
        greyed->GetComponent<RectTransform>()->SetAnchoredPosition({600, 0});
        blocker = GameObject::Create("BlockScreen", screenObject);
        // The blocker rests inactive and the picker enabled; a wait turns both round.
        blocker->SetActive(false);
        picker = GameObject::Create("Picker", screenObject)->AddComponent<Screen>();
        Name(wait);
    }
    // Fills in a wait with the fixture's objects. It takes the wait as a parameter because the
    // last test sets up a second one on the same objects. The callback refers to the fixture's
    // list.
    void Name(ServerWait& w) {
        w.owner = screen;
        w.buttons = {button, greyed};
        w.blockers = {blocker};
        w.components = {picker};
        w.blockBack = true;
        w.onEnd = [this](EEnd end) { ends.push_back(end); };
    }
    // A send that reaches the protocol hub as any command does.
    static std::function<bool()> Sent() {
        // The note makes this the latest command, which is what ties a following error to the
        // wait. Returning true tells the wait that something was sent.
        return [] {
            ServerWait::NoteCommandSent();
            return true;
        };
    }
    // The second button is left out, since it is off whether held or not.
    bool Held() const {
        return !button->GetInteractable() && blocker->ActiveSelf() && !picker->IsEnabled() &&
               GlobalInfo::GetInstance().BlockBack;
    }
    // Every part must be back in its resting state, with the second button still off.
    bool GivenBack() const {
        return button->GetInteractable() && !greyed->GetInteractable() && !blocker->ActiveSelf() &&
               picker->IsEnabled() && !GlobalInfo::GetInstance().BlockBack;
    }

    Ref<GameObject> screenObject;
    Ref<Screen> screen;
    Ref<Button> button;
    Ref<Button> greyed;
    Ref<GameObject> blocker;
    Ref<Screen> picker;
    ServerWait wait{"repeat"};
    std::vector<EEnd> ends;
};

TEST_F(ServerWaitTest, EveryEndGivesBackWhatWasHeldAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> end;
        EEnd expected;
    };
    // The two screen cases take a step, because the wait notices a closed owner as frames run. The
    // time-out case goes just past the default 30 s.
    const std::vector<Case> cases = {
        {"answer", [this] { EXPECT_TRUE(wait.Answer()); }, EEnd::ANSWER},
        {"server error", [] { EXPECT_TRUE(ServerWait::TakeServerError()); }, EEnd::ERROR},
        {"time-out", [this] { Advance(30.1); }, EEnd::TIMEOUT},
        {"screen disabled", [this] { screen->SetEnabled(false), Step(); }, EEnd::CLOSED},
        {"screen hidden", [this] { screenObject->SetActive(false), Step(); }, EEnd::CLOSED},
        {"unusable answer", [this] { wait.Fail(); }, EEnd::ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, and some leave it disabled or hidden. It must be live again
        // before the next Begin, or the wait would end as closed.
        screenObject->SetActive(true);
        screen->SetEnabled(true);
        ends.clear();
        ASSERT_TRUE(wait.Begin(Sent()));
        EXPECT_TRUE(wait.IsOpen());
        EXPECT_TRUE(Held());
        EXPECT_FALSE(UITree::Click("Repeat"));
        c.end();
        EXPECT_FALSE(wait.IsOpen());
        // Exactly one entry: an end is reported once.
        EXPECT_EQ(ends, std::vector<EEnd>{c.expected});
        EXPECT_TRUE(GivenBack());
    }
}

TEST_F(ServerWaitTest, TheTimeOutCountsRealTimeFromTheSend) {
    wait.timeoutSeconds = 15.0f;
    // Scaled time stands still, so the wait can only run out if it counts unscaled time: open at
    // 14.9 s, over at 15.1 s.
    Time::SetTimeScale(0.0f);
    ASSERT_TRUE(wait.Begin(Sent()));
    Advance(14.9);
    EXPECT_TRUE(wait.IsOpen()) << "a paused game must not end the wait early";
    Advance(0.2);
    EXPECT_FALSE(wait.IsOpen());
    EXPECT_EQ(ends, std::vector<EEnd>{EEnd::TIMEOUT});
    Time::SetTimeScale(1.0f);

    // A wait with no owner and nothing to hold still runs and times out, here after the default 30
    // s.
    ServerWait plain;
    plain.onEnd = [this](EEnd end) { ends.push_back(end); };
    ASSERT_TRUE(plain.Begin(Sent()));
    Advance(29.9);
    EXPECT_TRUE(plain.IsOpen()) << "30 s unless the screen says otherwise";
    Advance(0.2);
    EXPECT_FALSE(plain.IsOpen());
}

TEST_F(ServerWaitTest, ALateAnswerChangesNothing) {
    ASSERT_TRUE(wait.Begin(Sent()));
    Advance(30.1);
    ASSERT_EQ(ends.size(), 1u);
    // Differs from the state the time-out restored. A late answer that gave things back again
    // would switch the button on.
    button->SetInteractable(false);  // the screen moved on
    EXPECT_FALSE(wait.Answer());
    EXPECT_FALSE(ServerWait::TakeServerError());
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_FALSE(button->GetInteractable());
}

TEST_F(ServerWaitTest, AnErrorAfterAnotherCommandIsNoWaitsAndAnotherScreensIsNotThis) {
    ASSERT_TRUE(wait.Begin(Sent()));
    // Another screen sends without a wait, and that is what the server refuses.
    ServerWait::NoteCommandSent();
    // False means the error belongs to no wait. The latest command was not this wait's, so it
    // stays open and keeps its hold.
    EXPECT_FALSE(ServerWait::TakeServerError());
    EXPECT_TRUE(wait.IsOpen());
    EXPECT_TRUE(Held());

    // A second screen's wait sends last: the error is its.
    auto otherObject = GameObject::Create("Forge", canvas);
    auto other = otherObject->AddComponent<Screen>();
    auto forge = UIFactory::CreateButton("Forge", otherObject, "GUI/Blue", "FORGE");
    // Empty until the second wait ends, so an end that was never reported fails the check too.
    std::optional<EEnd> otherEnd;
    ServerWait forgeWait{"forge"};
    forgeWait.owner = other;
    forgeWait.buttons = {forge};
    forgeWait.onEnd = [&](EEnd end) { otherEnd = end; };
    ASSERT_TRUE(forgeWait.Begin(Sent()));
    EXPECT_TRUE(ServerWait::TakeServerError());
    EXPECT_EQ(otherEnd, EEnd::ERROR);
    EXPECT_TRUE(forge->GetInteractable());
    EXPECT_TRUE(wait.IsOpen()) << "the first screen's wait was not refused";
    EXPECT_TRUE(ends.empty());
    // Nothing was sent since: the next error is still no wait's.
    EXPECT_FALSE(ServerWait::TakeServerError());
    // The first screen sends something of its own, outside its wait: an
    // error now is that screen's.
    ServerWait::NoteCommandSent();
    // Credits the command just noted to this screen. The error then ends the screen's open wait,
    // although the wait's own request was not the one refused.
    ServerWait::SentBy(*screen);
    EXPECT_TRUE(ServerWait::TakeServerError());
    EXPECT_EQ(ends, std::vector<EEnd>{EEnd::ERROR});
    EXPECT_TRUE(GivenBack());
    // A wait that ended with an error can be used again.
    ASSERT_TRUE(wait.Begin(Sent()));
    EXPECT_TRUE(wait.Answer());
    EXPECT_TRUE(GivenBack());
}

TEST_F(ServerWaitTest, OnlyTheNewestOfRequestsAskedAgainEndsTheWait) {
    ASSERT_TRUE(wait.Begin(Sent()));
    ASSERT_TRUE(wait.Again(Sent()));
    ASSERT_TRUE(wait.Again(Sent()));
    // One request from Begin and two from Again. The error brings this to 2 and returns true, as
    // it belonged to this wait; the first answer brings it to 1 and returns false, as the wait
    // goes on; the last answer ends it.
    EXPECT_EQ(wait.Outstanding(), 3);
    // The oldest is refused, the second answered: both are counted off.
    EXPECT_TRUE(ServerWait::TakeServerError());
    EXPECT_FALSE(wait.Answer());
    EXPECT_TRUE(wait.IsOpen());
    EXPECT_TRUE(Held());
    EXPECT_TRUE(wait.Answer());
    EXPECT_EQ(ends, std::vector<EEnd>{EEnd::ANSWER});
    EXPECT_TRUE(GivenBack());
}

TEST_F(ServerWaitTest, NothingSentGivesBackAtOnceAndASecondBeginIsRefused) {
    // A send that returns false leaves nothing to wait for: what was held is given back and no end
    // is reported.
    EXPECT_FALSE(wait.Begin([] { return false; }));
    EXPECT_FALSE(wait.IsOpen());
    EXPECT_TRUE(GivenBack());
    EXPECT_TRUE(ends.empty());

    int sends = 0;
    auto counted = [&sends] {
        ++sends;
        return true;
    };
    ASSERT_TRUE(wait.Begin(counted));
    // Refused before the callback runs, so the command is not sent twice, and the first wait keeps
    // its hold.
    EXPECT_FALSE(wait.Begin(counted));
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(Held());
}

TEST_F(ServerWaitTest, AHeldAnswerKeepsEverythingUntilReleasedAndADestroyedWaitGivesBack) {
    // Parts the end of the wait from the giving back: the answer is accepted, but the screen stays
    // locked until Release.
    wait.holdAfterAnswer = true;
    ASSERT_TRUE(wait.Begin(Sent()));
    EXPECT_TRUE(wait.Answer());
    EXPECT_TRUE(Held()) << "the screen is leaving";
    wait.Release();
    EXPECT_TRUE(GivenBack());

    auto gone = std::make_unique<ServerWait>("gone");
    Name(*gone);
    ASSERT_TRUE(gone->Begin(Sent()));
    EXPECT_TRUE(Held());
    // Drops the answer recorded by the first half, so that the check below sees just what
    // destruction reports, which is nothing.
    ends.clear();
    gone.reset();
    EXPECT_TRUE(GivenBack());
    EXPECT_TRUE(ends.empty());
    // The destroyed wait sent the latest command, but an error can no longer be handed to it.
    EXPECT_FALSE(ServerWait::TakeServerError());
    Step();
}

}  // namespace
}  // namespace Korvane::Testing
