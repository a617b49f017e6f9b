#pragma once
// Shared pieces of the animator tests: a controller from text, an object
// with an animator, and a component that records the clip events it takes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

namespace AnimTest {

using namespace Platform;
using namespace Platform::Anim;

// Records "<function>@<state normalized time>" of each event it is given.
class EventLog : public Component {
public:
    explicit EventLog(std::vector<std::string> functions) : m_functions(std::move(functions)) {}
    std::vector<std::string> names;
    std::vector<std::string> args;

protected:
    void Awake() override {
        for (const auto& f : m_functions) {
            AnimationEvents::AddReceiver(*this, f, [this](const AnimationEvent& e) {
                names.emplace_back(e.function);
                args.push_back(std::string(e.stringParameter) + "|" +
                               std::to_string(e.intParameter) + "|" +
                               std::to_string(e.floatParameter));
            });
        }
    }

private:
    std::vector<std::string> m_functions;
};

inline std::shared_ptr<const AnimatorController> Make(const std::string& text) {
    auto c = AnimatorController::Parse(text, "Animators/Test");
    EXPECT_TRUE(c) << text;
    return c;
}

class AnimFixture : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Long frames reach the animator whole.
        Time::SetMaximumDeltaTime(10.0f);
    }

    // An object with the animator (and an event log when functions are given).
    Animator& Spawn(const std::string& controller, std::vector<std::string> functions = {}) {
        m_object = GameObject::Create("Fighter");
        if (!functions.empty())
            m_log = m_object->AddComponent<EventLog>(std::move(functions));
        m_animator = m_object->AddComponent<Animator>(Make(controller));
        return *m_animator;
    }
    std::vector<std::string>& Names() { return m_log->names; }
    Animator& Anim() { return *m_animator; }
    std::string Current(int layer = 0) {
        return std::string(m_animator->GetCurrentAnimatorStateInfo(layer).name);
    }

    Ref<GameObject> m_object;
    Ref<EventLog> m_log;
    Ref<Animator> m_animator;
};

}  // namespace AnimTest
