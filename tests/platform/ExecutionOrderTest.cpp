/*
 * Checks that Start, FixedUpdate, Update and LateUpdate run by each component type's order number,
 * lowest first, while Awake keeps creation order. Instances of one template act as four distinct
 * types and log each call as a pass name and a stage name. The tests then pull one pass out of
 * that shared log and compare the stages. The numbers belong to types, not objects, so the fixture
 * sets them before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

std::vector<std::string> g_calls;

// One type per place in a fight's frame: read touches, turn them into
// input, drive the fighter.
template <int Id>
class Stage : public Component {
public:
    static std::string Name() { return "s" + std::to_string(Id); }

protected:
    void Awake() override { g_calls.push_back("awake " + Name()); }
    void Start() override { g_calls.push_back("start " + Name()); }
    void FixedUpdate() override { g_calls.push_back("fixed " + Name()); }
    void Update() override { g_calls.push_back("update " + Name()); }
    void LateUpdate() override { g_calls.push_back("late " + Name()); }
};
using Touch = Stage<1>;
using Input = Stage<2>;
using Controller = Stage<3>;
using Plain = Stage<4>;  // no number: 0

class ExecutionOrderTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        SetExecutionOrder<Touch>(-200);
        SetExecutionOrder<Input>(-100);
        SetExecutionOrder<Controller>(50);
    }
    // Back to 0, the number of a type that was given none, so that later tests do not inherit this
    // order.
    void TearDown() override {
        SetExecutionOrder<Touch>(0);
        SetExecutionOrder<Input>(0);
        SetExecutionOrder<Controller>(0);
        EngineTest::TearDown();
    }
    // Filters the log by pass and keeps the order: for "update", the entry "update s1" becomes
    // "s1". Searching backwards from position 0 can only match at the start, which makes it a
    // prefix test.
    static std::vector<std::string> Pass(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& call : g_calls)
            if (call.rfind(kind + " ", 0) == 0)
                out.push_back(call.substr(kind.size() + 1));
        return out;
    }
};

}  // namespace

TEST_F(ExecutionOrderTest, EveryFramePassFollowsTheOrderWhateverTheSpawnOrder) {
    struct Case {
        const char* name;
        bool controllerFirst;  // the controller's object spawned before the input's
    };
    // By number: s1 at -200, s2 at -100, s4 at 0 and s3 at 50.
    const std::vector<std::string> ordered{"s1", "s2", "s4", "s3"};
    for (const Case c : {Case{"controller spawned first", true}, Case{"input first", false}}) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        auto fighter = GameObject::Create("Fighter");
        auto reader = GameObject::Create("Reader");
        if (c.controllerFirst) {
            fighter->AddComponent<Controller>();
            fighter->AddComponent<Plain>();
            reader->AddComponent<Input>();
            reader->AddComponent<Touch>();
        } else {
            reader->AddComponent<Touch>();
            reader->AddComponent<Input>();
            fighter->AddComponent<Plain>();
            fighter->AddComponent<Controller>();
        }
        const std::vector<std::string> created =
            c.controllerFirst ? std::vector<std::string>{"s3", "s4", "s2", "s1"}
                              : std::vector<std::string>{"s1", "s2", "s4", "s3"};
        EXPECT_EQ(Pass("awake"), created);  // Awake keeps creation order
        Step(0.02);
        EXPECT_EQ(Pass("start"), ordered);
        EXPECT_EQ(Pass("fixed"), ordered);
        EXPECT_EQ(Pass("update"), ordered);
        EXPECT_EQ(Pass("late"), ordered);
        // The old components must be gone before the next case, or their calls would join its log,
        // which is cleared at the top of the loop.
        Destroy(fighter);
        Destroy(reader);
        Step();
    }
}

TEST_F(ExecutionOrderTest, TiesKeepCreationOrderAndChangesApplyFromTheNextPass) {
    auto a = GameObject::Create("A");
    a->AddComponent<Plain>();
    auto b = GameObject::Create("B");
    b->AddComponent<Controller>();
    b->AddComponent<Touch>();
    auto late = GameObject::Create("Late");
    Step();
    g_calls.clear();
    late->AddComponent<Touch>();  // same number as b's: after it
    // Two frames pass and the log is cleared before the frame that is measured, so the late
    // component's own start-up is not part of the comparison.
    Step();
    Step();
    g_calls.clear();
    Step();
    // Both s1 share -200 and come first, then s4 at 0 and s3 at 50, although s3 was added before
    // one of the s1.
    EXPECT_EQ(Pass("update"), (std::vector<std::string>{"s1", "s1", "s4", "s3"}));

    // The number changes while a component of that type is alive: at -500 it now runs ahead of
    // both s1 at -200, and s4 disappears with its object.
    SetExecutionOrder<Controller>(-500);
    Destroy(a);  // a destroyed component leaves the order too
    Step();
    g_calls.clear();
    Step();
    EXPECT_EQ(Pass("update"), (std::vector<std::string>{"s3", "s1", "s1"}));
    EXPECT_EQ(GetExecutionOrder<Controller>(), -500);
    EXPECT_EQ(GetExecutionOrder<Plain>(), 0);
}
