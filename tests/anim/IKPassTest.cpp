// The animator's inverse-kinematics pass: which layers call which
// components, when in the update, what the targets keep, and callbacks that
// pull the animator away mid-pass.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/anim/AnimTestSupport.h"

namespace {

using namespace AnimTest;

// Three layers; the first and the last take IK passes. The base state moves
// the object 2 units a second along z.
const char* kLayers = R"({"layers":[
  {"name":"Base","ikPass":true,"states":[{"name":"Walk","length":1,"loop":true,"rootMotion":[0,0,2]}]},
  {"name":"Upper","states":[{"name":"Idle","length":1,"loop":true}]},
  {"name":"Face","ikPass":true,"weight":0,"states":[{"name":"Blink","length":1,"loop":true}]}]})";

// Leaving out ikPass is the same as turning it off.
const char* kNoPass = R"({"layers":[{"name":"Base","states":[{"name":"Idle","length":1}]}]})";

// Writes "<label>@<layer>" for each pass it takes and runs the hook.
class IKProbe : public Component, public IAnimatorIK {
public:
    explicit IKProbe(std::string label) : m_label(std::move(label)) {}
    void OnAnimatorIK(int layerIndex) override {
        // The call is recorded before the hook runs, so a hook that throws or destroys the object
        // still leaves its pass in the list.
        calls.push_back(m_label + "@" + std::to_string(layerIndex));
        // Calling an empty std::function throws, and most probes have no hook.
        if (hook)
            hook(layerIndex);
    }
    std::vector<std::string> calls;
    std::function<void(int)> hook;

private:
    std::string m_label;
};

class IKPassTest : public AnimFixture {
protected:
    // Needs a spawned object. The reference is good only until that object is destroyed at the end
    // of a frame.
    IKProbe& Probe(const std::string& label) { return *m_object->AddComponent<IKProbe>(label); }
};

// Layers 0 and 2 take the pass, the latter even at weight 0, and layer 1 is skipped. Each probe
// sees the layers in rising order; the order between two probes isn't checked.
TEST_F(IKPassTest, EachIKPassLayerCallsTheEnabledReceiversAfterTheLayersMoved) {
    Spawn(kLayers);
    IKProbe& first = Probe("a");
    IKProbe& off = Probe("off");
    IKProbe& second = Probe("b");
    off.SetEnabled(false);
    // Neither value can come out of the pass as -1, so a hook that never ran would show.
    float timeSeen = -1.0f;
    float zSeen = -1.0f;
    first.hook = [&](int) {
        timeSeen = Anim().GetCurrentAnimatorStateInfo(0).normalizedTime;
        zSeen = m_object->GetTransform().GetPosition().z;
    };

    // Moves the animator on directly, without an engine frame. At 2 units a second, 0.25 s bring
    // the object to z 0.5.
    Anim().Advance(0.25f);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"a@0", "a@2"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"b@0", "b@2"}));
    EXPECT_TRUE(off.calls.empty());
    // The pass sees this update's state time and root motion.
    EXPECT_NEAR(0.25f, timeSeen, 1e-5);
    EXPECT_NEAR(0.5f, zSeen, 1e-5);

    // The engine's animation pass runs it each frame.
    first.calls.clear();
    Step();
    Step();
    EXPECT_EQ(first.calls, (std::vector<std::string>{"a@0", "a@2", "a@0", "a@2"}));
}

TEST_F(IKPassTest, ALayerWithoutThePassCallsNothing) {
    Spawn(kNoPass);
    IKProbe& probe = Probe("a");
    Anim().Advance(0.1f);
    Step();
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(IKPassTest, TargetsKeepWhatIsSetWithWeightsClampedAndBadInputIgnored) {
    Spawn(kNoPass);
    Animator& a = Anim();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    using Goal = EAvatarIKGoal;
    struct Weights {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> get;
    };
    // Wraps each setter with its getter so that the same steps run against all three weights.
    const Weights weights[] = {
        {"look at", [&](float w) { a.SetLookAtWeight(w); }, [&] { return a.GetLookAtWeight(); }},
        {"hand position", [&](float w) { a.SetIKPositionWeight(Goal::RIGHT_HAND, w); },
         [&] { return a.GetIKPositionWeight(Goal::RIGHT_HAND); }},
        {"hand rotation", [&](float w) { a.SetIKRotationWeight(Goal::RIGHT_HAND, w); },
         [&] { return a.GetIKRotationWeight(Goal::RIGHT_HAND); }},
    };
    // Each value is set after the one before; a refused one keeps it.
    const struct {
        float set;
        float expected;
    } steps[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {kNaN, 1.0f}, {-2.0f, 0.0f}, {kInf, 0.0f}};
    // Finite values are clamped, so 1.5 becomes 1 and -2 becomes 0. NaN and infinity are refused,
    // not clamped: after -2 the infinite weight leaves 0 where a clamp would have given 1.
    for (const auto& w : weights) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(0.0f, w.get());
        for (const auto& step : steps) {
            w.set(step.set);
            EXPECT_EQ(step.expected, w.get()) << step.set;
        }
    }

    a.SetLookAtPosition({1, 2, 3});
    // One bad component refuses the whole vector; the y and z of 0 must not get through either.
    a.SetLookAtPosition({kNaN, 0, 0});
    EXPECT_EQ(glm::vec3(1, 2, 3), a.GetLookAtPosition());
    a.SetIKPosition(Goal::RIGHT_HAND, {4, 5, 6});
    a.SetIKPosition(Goal::RIGHT_HAND, {0, kInf, 0});
    EXPECT_EQ(glm::vec3(4, 5, 6), a.GetIKPosition(Goal::RIGHT_HAND));
    // Rotations are kept unit length; one of no length is refused.
    a.SetIKRotation(Goal::RIGHT_HAND, glm::quat(2, 0, 0, 0));
    // The constructor takes w first, so the 2 set above is scaled down to the identity. Scaling
    // this one would divide by a length of zero, so the identity stays.
    a.SetIKRotation(Goal::RIGHT_HAND, glm::quat(0, 0, 0, 0));
    EXPECT_EQ(glm::quat(1, 0, 0, 0), a.GetIKRotation(Goal::RIGHT_HAND));
    a.SetIKRotation(Goal::RIGHT_HAND, glm::quat(0, 0, 3, 0));
    EXPECT_EQ(glm::quat(0, 0, 1, 0), a.GetIKRotation(Goal::RIGHT_HAND));
    // The other goals are untouched; one out of range reads as nothing.
    EXPECT_EQ(glm::vec3(0), a.GetIKPosition(Goal::LEFT_HAND));
    EXPECT_EQ(0.0f, a.GetIKPositionWeight(Goal::LEFT_FOOT));
    // A value outside the enum must not be used as an index, neither when writing nor when
    // reading.
    a.SetIKPositionWeight(static_cast<Goal>(7), 1.0f);
    EXPECT_EQ(0.0f, a.GetIKPositionWeight(static_cast<Goal>(7)));
}

// In the first three rows the animator is taken away during a@0, and even the second probe's call
// on the same layer is dropped. A thrown exception costs nothing but the rest of that callback, so
// all four calls arrive.
TEST_F(IKPassTest, ACallbackThatPullsTheAnimatorAwayEndsThatUpdatesPasses) {
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> calls;
    } cases[] = {
        {"destroys the object", [this] { Destroy(m_object); }, {"a@0"}},
        {"unbinds the controller",
         [this] { Anim().SetRuntimeAnimatorController(nullptr); },
         {"a@0"}},
        {"disables the animator", [this] { Anim().SetEnabled(false); }, {"a@0"}},
        {"throws", [] { throw std::runtime_error("boom"); }, {"a@0", "b@0", "a@2", "b@2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn(kLayers);
        IKProbe& first = Probe("a");
        IKProbe& second = Probe("b");
        // The hook acts once only, as it is called again for layer 2 and in the Step below when
        // the animator is still running.
        bool done = false;
        first.hook = [&](int) {
            if (!done) {
                done = true;
                c.act();
            }
        };
        Anim().Advance(0.1f);
        // Destroy takes effect at the end of a frame, so the probes can still be read here, but
        // not after the Step below.
        std::vector<std::string> calls = first.calls;
        calls.insert(calls.end(), second.calls.begin(), second.calls.end());
        // Joining the lists probe by probe loses the order between them, so both sides are sorted
        // and only their content is compared.
        std::sort(calls.begin(), calls.end());
        std::vector<std::string> expected = c.calls;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, calls);
        Step();
        // In the first row the object is already gone by now; in the others this clears it away
        // before the next spawn.
        Destroy(m_object);
        Step();
    }
}

}  // namespace
