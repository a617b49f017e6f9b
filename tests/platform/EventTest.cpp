/*
 * Checks that an Event drops a handler once the component it was bound to is destroyed. Two
 * handlers have owners and one has none; after one owner dies, the other two must still be called,
 * and the dead one's captures must be released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

using EventTest = Testing::EngineTest;

class Listener : public Component {
public:
    std::vector<int> heard;
};

}  // namespace

TEST_F(EventTest, AListenerBoundToADestroyedOwnerIsDropped) {
    Event<int> changed;
    auto kept = GameObject::Create("Kept")->AddComponent<Listener>();
    auto gone = GameObject::Create("Gone")->AddComponent<Listener>();
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> watch = capture;
    changed.Add(*kept, [k = kept.Get()](int v) { k->heard.push_back(v); });
    changed.Add(gone, [g = gone.Get(), capture](int v) { g->heard.push_back(v); });
    int free = 0;
    changed.Add([&](int) { ++free; });
    // Leaves the handler's copy as the last owner of the value, so the weak pointer expires only
    // when the event lets go of that handler.
    capture.reset();

    changed.Invoke(1);
    EXPECT_EQ(gone->heard, std::vector<int>{1});
    Destroy(gone.As<Component>());
    Step();
    EXPECT_FALSE(gone);
    changed.Invoke(2);  // would write into freed memory if still called
    EXPECT_EQ(kept->heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(free, 2);
    EXPECT_EQ(changed.Count(), 2u);
    EXPECT_TRUE(watch.expired());  // what it captured went with it

    EXPECT_EQ(changed.Add(gone, [](int) {}), 0);  // a dead owner adds nothing
    EXPECT_EQ(changed.Count(), 2u);
}
