/*
 * Checks the order of work inside a fixed step and how long a routine's wait for the next one
 * lasts. A registered engine system plays the part of physics, counting its runs and writing to
 * the same log as the component and its routines, so one list shows the order of all three. The
 * log and the counter are globals that outlive a test, so the fixture resets them before
 * registering the system and unregisters it before the engine goes down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

constexpr const char* kPhysics = "TestPhysics";

std::vector<std::string> g_log;
int g_physicsSteps = 0;

class Body : public Component {
public:
    bool waitFromFixedUpdate = false;
    int stepsWaited = -1;  // fixed steps from the one asked in (or the last) to the one resumed in

    Routine WaitOneStep() {
        const double before = Time::FixedTime();
        co_await WaitForFixedUpdate();
        // Turns elapsed fixed time into whole steps of 0.02. The added 0.5 rounds, since the cast
        // truncates: a difference of 0.01999 gives 0.9995 + 0.5 and so 1, not 0.
        stepsWaited = static_cast<int>((Time::FixedTime() - before) / 0.02 + 0.5);
    }
    Routine CountSteps(int n, int* seen) {
        const int before = g_physicsSteps;
        for (int i = 0; i < n; ++i) {
            co_await WaitForFixedUpdate();
            g_log.push_back("routine");
        }
        *seen = g_physicsSteps - before;
    }

protected:
    void FixedUpdate() override {
        g_log.push_back("fixed");
        if (waitFromFixedUpdate) {
            // Cleared before the routine starts, so one request gives one wait and later fixed
            // steps do not start more.
            waitFromFixedUpdate = false;
            StartRoutine(WaitOneStep());
        }
    }
};

class FixedStepTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        g_physicsSteps = 0;
        EngineSystem physics;
        physics.name = kPhysics;
        physics.phase = EEngineSystemPhase::FIXED_STEP;
        physics.run = [] {
            ++g_physicsSteps;
            g_log.push_back("physics");
        };
        Engine::RegisterSystem(std::move(physics));
        m_body = GameObject::Create("Body")->AddComponent<Body>();
        // A frame of zero length. The count of exactly 3 physics steps in the first test relies on
        // this frame running none.
        Step(0.0);
    }
    void TearDown() override {
        Engine::UnregisterSystem(kPhysics);
        EngineTest::TearDown();
    }
    Ref<Body> m_body;
};

}  // namespace

TEST_F(FixedStepTest, PhysicsRunsAfterFixedUpdateAndBeforeFixedRoutines) {
    int seen = 0;
    m_body->StartRoutine(m_body->CountSteps(3, &seen));
    g_log.clear();
    Step(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"fixed", "physics", "routine"}));
    // Two steps of 0.02, which complete the three waits together with the step above.
    Step(0.04);
    EXPECT_EQ(seen, 3);  // three waits, three physics steps
    Time::SetTimeScale(0.0f);
    Step(0.02);
    EXPECT_EQ(g_physicsSteps, 3);  // paused: no step
}

TEST_F(FixedStepTest, AFixedWaitIsAlwaysOneStepWhereverItIsAsked) {
    struct Case {
        const char* name;
        bool fromFixedUpdate;
    };
    for (const Case c : {Case{"asked in FixedUpdate", true}, Case{"asked between frames", false}}) {
        SCOPED_TRACE(c.name);
        m_body->stepsWaited = -1;
        if (c.fromFixedUpdate)
            m_body->waitFromFixedUpdate = true;
        else
            m_body->StartRoutine(m_body->WaitOneStep());
        Step(0.02);  // one step: a wait asked inside it is not over yet
        // Asked inside FixedUpdate, the wait does not end in that same step, so the value is still
        // -1. Asked between frames, it ends in the first step that follows.
        EXPECT_EQ(m_body->stepsWaited, c.fromFixedUpdate ? -1 : 1);
        Step(0.02);
        EXPECT_EQ(m_body->stepsWaited, 1);
    }
}
