/*
 * Plays small controllers written as JSON and checks which animation events arrive, how often and
 * in what order. A test spawns an object with an animator and a log of named receivers, moves time
 * on with Step, then compares the recorded names with a list. Time scale, state speed, looping,
 * fades and backward play change the stretch of state time a frame covers, and an event must fire
 * once for each time that stretch reaches it. Later tests add, remove, destroy or throw from
 * receivers around a delivery.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/anim/AnimTestSupport.h"

namespace {

using namespace AnimTest;

// A: 0.0, B: 0.25, C: 0.75 in each pass of a 1 s state.
std::string OneState(bool loop, const std::string& extra = "") {
    // The events stand out of time order in the text, so the expected A, B, C also relies on the
    // loader sorting them. The extra text lands right behind the loop value, so it must be empty
    // or begin with a comma.
    return R"({"parameters":[{"name":"rate","type":"float","default":1}],
        "layers":[{"name":"Base","states":[{"name":"S","length":1,"loop":)" +
           std::string(loop ? "true" : "false") + extra + R"(,
        "events":[{"time":0.75,"function":"C"},{"time":0.0,"function":"A"},{"time":0.25,"function":"B"}]}]}]})";
}

// One row of the table: frames holds the seconds passed to Step before timeScale is applied, and
// expected is the complete list of names in order of delivery.
struct SpanCase {
    const char* name;
    bool loop;
    std::string extra;  // more state keys
    float timeScale;
    std::vector<double> frames;
    std::vector<std::string> expected;
};

// Cuts a time into frames and shortens the last one to fit. The 1e-9 margin keeps a rounding
// remainder from adding a nearly empty frame, so 2.6 s at 1/60 gives 156. The frame must be above
// zero or the loop never ends.
std::vector<double> Frames(double seconds, double frame) {
    std::vector<double> out;
    for (double t = 0; t + 1e-9 < seconds; t += frame) out.push_back(std::min(frame, seconds - t));
    return out;
}

class ClipEventTest : public AnimFixture {};

TEST_F(ClipEventTest, EachEventOfEachPassFiresOnceInOrder) {
    // What 2.6 passes give however they are cut: A at 0, 1 and 2, B at 0.25, 1.25 and 2.25, C at
    // 0.75 and 1.75. At half scale 2.6 s reach only 1.3, which ends with the second B.
    const std::vector<std::string> passes = {"A", "B", "C", "A", "B", "C", "A", "B"};
    const SpanCase cases[] = {
        {"one 2.6 s frame over a loop", true, "", 1.0f, {2.6}, passes},
        {"60 Hz frames for 2.6 s", true, "", 1.0f, Frames(2.6, 1.0 / 60), passes},
        {"uneven frames", true, "", 1.0f, {0.1, 0.9, 0.05, 1.2, 0.35}, passes},
        {"frames ending on event times",
         true,
         "",
         1.0f,
         {0.25, 0.5, 0.25, 0.25, 1.0, 0.35},
         passes},
        {"slowed to half", true, "", 0.5f, {2.6}, {"A", "B", "C", "A", "B"}},
        {"paused", true, "", 0.0f, {2.6, 1.0 / 60}, {}},
        {"not looping: one pass only", false, "", 1.0f, {2.6}, {"A", "B", "C"}},
        {"not looping at 60 Hz", false, "", 1.0f, Frames(2.6, 1.0 / 60), {"A", "B", "C"}},
        {"state speed 2", true, R"(,"speed":2)", 1.0f, {1.3}, passes},
        {"speed parameter", true, R"(,"speedParameter":"rate")", 1.0f, {1.0}, {"A", "B", "C", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn(OneState(c.loop, c.extra), {"A", "B", "C"});
        Time::SetTimeScale(c.timeScale);
        for (double dt : c.frames) Step(dt);
        EXPECT_EQ(c.expected, Names());
        // The time scale is static and outlives the object, so it goes back to 1 before the next
        // row spawns.
        Time::SetTimeScale(1.0f);
        Destroy(m_object);
        // A destroyed object goes at the end of a frame; this one ends without moving time.
        Step(0);
    }
}

// Z at 0.0 and E at 1.0: the same instant of a loop, two events, each once.
std::string BothEnds(bool loop, const std::string& extra = "") {
    return R"({"layers":[{"name":"Base","states":[{"name":"S","length":1,"loop":)" +
           std::string(loop ? "true" : "false") + extra +
           R"(,"events":[{"time":1.0,"function":"E"},{"time":0.0,"function":"Z"}]}]}]})";
}

// On a loop, time 1.0 is the end of one pass and the start of the next. Going forward through it
// gives E, then Z; going backward from 0 gives Z, then the E of the pass below. Playing from
// exactly 1.0 starts with Z alone, as that E belongs to the pass before. Without a loop the time
// stops at the end, so the third half-second frame adds nothing.
TEST_F(ClipEventTest, EventsAtBothEndsOfAPassFireOnceEach) {
    struct Case {
        const char* name;
        bool loop;
        std::string extra;
        float playAt;  // NaN: the default state as it starts
        std::vector<double> frames;
        std::vector<std::string> expected;
    };
    const float start = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"loop, frames ending on whole passes",
         true,
         "",
         start,
         {1.0, 1.0},
         {"Z", "E", "Z", "E", "Z"}},
        {"loop, one frame over two passes", true, "", start, {2.0}, {"Z", "E", "Z", "E", "Z"}},
        {"loop played at 1.0", true, "", 1.0f, {0.5, 0.5}, {"Z", "E", "Z"}},
        {"loop backward from 0", true, R"(,"speed":-1)", start, {0.5, 0.5}, {"Z", "E", "Z"}},
        {"not looping, past its end", false, "", start, {0.5, 0.5, 0.5}, {"Z", "E"}},
        {"not looping, backward from its end",
         false,
         R"(,"speed":-1)",
         1.0f,
         {0.5, 0.5, 0.5},
         {"E", "Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn(BothEnds(c.loop, c.extra), {"Z", "E"});
        // NaN is unequal even to itself, so the marker can't be found with a plain comparison.
        if (!std::isnan(c.playAt))
            Anim().Play("S", 0, c.playAt);
        for (double dt : c.frames) Step(dt);
        EXPECT_EQ(c.expected, Names());
        Destroy(m_object);
        Step(0);
    }
}

TEST_F(ClipEventTest, PausedFramesFireNothingAndResumeWhereTheyStopped) {
    Spawn(OneState(true), {"A", "B", "C"});
    Step(0.2);  // A
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) Step(1.0 / 60);
    EXPECT_EQ((std::vector<std::string>{"A"}), Names());
    EXPECT_FLOAT_EQ(0.2f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    Time::SetTimeScale(1.0f);
    Step(0.1);  // 0.3: B
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Names());
}

TEST_F(ClipEventTest, NormalizedTimeGoesPastOneInLoops) {
    Spawn(OneState(true));
    Step(2.5);
    EXPECT_FLOAT_EQ(2.5f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
}

TEST_F(ClipEventTest, ArgumentsReachTheReceiver) {
    Spawn(R"({"layers":[{"name":"Base","states":[{"name":"S","length":1,"events":[
        {"time":0.5,"function":"Hit","string":"LAST_ATTACK","int":7,"float":0.25}]}]}]})",
          {"Hit"});
    Step(0.6);
    ASSERT_EQ(1u, m_log->args.size());
    EXPECT_EQ("LAST_ATTACK|7|0.250000", m_log->args[0]);
}

TEST_F(ClipEventTest, BothStatesOfACrossFadeAdvanceAndFire) {
    Spawn(R"({"layers":[{"name":"Base","states":[
        {"name":"A","length":1,"loop":true,"events":[{"time":0.5,"function":"a"}]},
        {"name":"B","length":1,"loop":true,"events":[{"time":0.5,"function":"b"}]}]}]})",
          {"a", "b"});
    Anim().Play("A", 0, 0.4f);
    Anim().CrossFadeInFixedTime("B", 1.0f, 0);
    Step(0.2);  // A 0.4 -> 0.6, B 0 -> 0.2
    EXPECT_EQ((std::vector<std::string>{"a"}), Names());
    Step(0.4);  // B -> 0.6
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Names());
    EXPECT_TRUE(Anim().IsInTransition(0));
    // A gets the whole 0.5 s although only 0.4 s of the fade were left; cut off at the fade's end
    // it would stop at 1.4, short of its event at 1.5.
    Step(0.5);  // A -> 1.5 fires again, the fade ends
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), Names());
    EXPECT_FALSE(Anim().IsInTransition(0));
    EXPECT_EQ("B", Current());
    Step(0.5);  // only B now
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a", "b"}), Names());
}

TEST_F(ClipEventTest, UnknownEventNameIsLoggedOncePerAnimator) {
    Spawn(OneState(true), {"A"});
    LogCapture log;
    Step(3.0);
    // B comes up at 0.25, 1.25 and 2.25 but may warn only once. Searching for the quoted name
    // leaves out the warning for C, which has no receiver either.
    size_t warnings = 0;
    for (const auto& e : log.Entries()) {
        if (e.message.find("\"B\"") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(1u, warnings);
    EXPECT_TRUE(log.Contains("no receiver for animation event"));
    EXPECT_EQ(4u, Names().size());  // A at 0, 1, 2, 3
}

TEST_F(ClipEventTest, BackwardPlayFiresInReverseOrder) {
    Spawn(OneState(true, R"(,"speed":-1)"), {"A", "B", "C"});
    // From 2.0 down to 1.0 the events met are A at 2.0, C at 1.75, B at 1.25 and A at 1.0, both
    // ends included.
    Anim().Play("S", 0, 2.0f);
    Step(1.0);
    EXPECT_EQ((std::vector<std::string>{"A", "C", "B", "A"}), Names());
    EXPECT_FLOAT_EQ(1.0f, Anim().GetCurrentAnimatorStateInfo(0).normalizedTime);
    Step(0.5);  // 1.0 itself was taken
    EXPECT_EQ((std::vector<std::string>{"A", "C", "B", "A", "C"}), Names());
}

// Adds a receiver and removes its own from inside a delivery.
class Churner : public Component {
public:
    std::vector<std::string> seen;

protected:
    void Awake() override {
        AnimationEvents::AddReceiver(*this, "A", [this] {
            seen.push_back("A");
            for (int i = 0; i < 50; ++i)  // enough to move the list
                AnimationEvents::AddReceiver(*this, "B", [this] { seen.push_back("B"); });
        });
        // This removes the receiver that is running as well, so the name is recorded first.
        AnimationEvents::AddReceiver(*this, "C", [this] {
            seen.push_back("C");
            AnimationEvents::RemoveReceivers(*this);
        });
    }
};

TEST_F(ClipEventTest, ReceiversMayBeAddedAndRemovedDuringADelivery) {
    Spawn(OneState(true));
    auto churner = m_object->AddComponent<Churner>();
    Step(0.1);  // A adds 50 receivers of B
    EXPECT_EQ((std::vector<std::string>{"A"}), churner->seen);
    Step(0.2);  // B: each once
    EXPECT_EQ(51u, churner->seen.size());
    Step(0.5);  // C removes them all
    EXPECT_EQ("C", churner->seen.back());
    EXPECT_EQ(0u, AnimationEvents::ReceiverCount(*m_object));
    // Time goes from 0.8 to 1.8 past A, B and C, and the count stays at 1 A, 50 B and 1 C.
    Step(1.0);
    EXPECT_EQ(52u, churner->seen.size());
}

class Owner : public Component {
public:
    int calls = 0;

protected:
    void Awake() override {
        AnimationEvents::AddReceiver(*this, "A", [this] { ++calls; });
    }
};

TEST_F(ClipEventTest, ReceiversOfADestroyedComponentAreDropped) {
    Spawn(OneState(true));
    auto owner = m_object->AddComponent<Owner>();
    // Awake has already run inside AddComponent, so the receiver counts before the first step.
    EXPECT_EQ(1u, AnimationEvents::ReceiverCount(*m_object));
    Step(0.1);
    EXPECT_EQ(1, owner->calls);
    Destroy(owner);
    Step(0.0);  // destroyed at the end of this frame
    EXPECT_FALSE(owner);
    EXPECT_EQ(0u, AnimationEvents::ReceiverCount(*m_object));
    LogCapture log;
    Step(1.0);  // A fires again, nobody takes it
    EXPECT_TRUE(log.Contains("no receiver for animation event \"A\""));
}

TEST_F(ClipEventTest, RemovedReceiversAreNotCalledAndOthersStillAre) {
    Spawn(OneState(true), {"A"});
    auto owner = m_object->AddComponent<Owner>();
    // Removal goes by component, so the log's own receiver of A stays.
    AnimationEvents::RemoveReceivers(*owner);
    Step(0.1);
    EXPECT_EQ(0, owner->calls);
    EXPECT_EQ(1u, Names().size());
}

class Thrower : public Component {
protected:
    void Awake() override {
        AnimationEvents::AddReceiver(*this, "A", [] { throw std::runtime_error("boom"); });
    }
};

TEST_F(ClipEventTest, AThrowingReceiverIsLoggedAndTheUpdateGoesOn) {
    GameObject::Create("x");
    m_object = GameObject::Create("Fighter");
    // The components are added by hand to put the thrower ahead of the log, which must still get A
    // from the same delivery and B after it.
    m_object->AddComponent<Thrower>();
    m_log = m_object->AddComponent<EventLog>(std::vector<std::string>{"A", "B"});
    m_animator = m_object->AddComponent<Animator>(Make(OneState(true)));
    LogCapture log;
    Step(0.3);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Names());
}

}  // namespace
