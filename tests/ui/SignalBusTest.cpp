// The firing rules shared by SignalBus and EventBus: order of subscription,
// the list as it was when firing began, duplicates, re-entrancy, removal of
// the most recent equal handler, dead subscribers.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/ui/EventBus.h"
#include "foundation/ui/SignalBus.h"
#include "items/data/InventoryTabPressedEvent.h"
#include "platform/core/Log.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using ::testing::ElementsAre;

// Runs one set of tests against two buses, SignalBus and EventBus, to hold them to the same firing
// rules, then tests bound methods and dead subscribers on SignalBus. Recording handlers append
// their name to a list in the fixture, so the list shows who ran and in what order. Subscriptions
// belong to the bus type and not to a test, so they outlive the fixture unless removed; each
// tear-down therefore disposes its bus.
struct Ping {
    int value = 0;
};
// Needs the same field as the other payload, because the shared re-entrancy test reads it for both
// buses.
struct Pong {
    int value = 0;
};

template <class Bus>
class BusTest : public UITest {
protected:
    using Handler = typename Bus::Handler;
    void TearDown() override {
        // The handlers refer to this fixture, so they must be off the bus before the fixture is
        // gone.
        Bus::Dispose();
        UITest::TearDown();
    }
    // The name is captured by value because the argument ends with this call. The generic
    // parameter lets one lambda accept either payload. Copies of the returned handler compare
    // equal, which is how the tests unsubscribe it later.
    Handler Record(std::string name) {
        return Handler::From([this, name](const auto&) { calls.push_back(name); });
    }
    std::vector<std::string> calls;
};

using Buses = ::testing::Types<SignalBus<Ping>, EventBus<Pong>>;
TYPED_TEST_SUITE(BusTest, Buses);

TYPED_TEST(BusTest, CallsHandlersInSubscriptionOrderAndDuplicatesTwice) {
    auto a = this->Record("a");
    auto b = this->Record("b");
    TypeParam::Subscribe(a);
    TypeParam::Subscribe(b);
    TypeParam::Subscribe(a);
    TypeParam::Fire({});
    EXPECT_THAT(this->calls, ElementsAre("a", "b", "a"));

    // The most recent occurrence goes first; a needs two removals.
    this->calls.clear();
    TypeParam::Unsubscribe(a);
    TypeParam::Fire({});
    // From a, b, a the last entry went. Taking the first one instead would leave b, a.
    EXPECT_THAT(this->calls, ElementsAre("a", "b"));
    TypeParam::Unsubscribe(a);
    // One more removal than there were subscriptions; it must leave b alone.
    TypeParam::Unsubscribe(a);  // not subscribed any more: no change
    this->calls.clear();
    TypeParam::Fire({});
    EXPECT_THAT(this->calls, ElementsAre("b"));
}

TYPED_TEST(BusTest, ChangesDuringAFiringCountFromTheNextOne) {
    auto late = this->Record("late");
    auto second = this->Record("second");
    // Changes the list while it is being fired. The second handler still runs, although it is
    // already unsubscribed, and the late one does not run yet.
    auto first = TypeParam::Handler::From([&](const auto&) {
        this->calls.push_back("first");
        TypeParam::Unsubscribe(second);
        TypeParam::Subscribe(late);
    });
    TypeParam::Subscribe(first);
    TypeParam::Subscribe(second);
    TypeParam::Fire({});
    EXPECT_THAT(this->calls, ElementsAre("first", "second"));
    this->calls.clear();
    // Leaves the late handler as the sole subscriber; otherwise the first would run again and
    // subscribe it once more.
    TypeParam::Unsubscribe(first);
    TypeParam::Fire({});
    EXPECT_THAT(this->calls, ElementsAre("late"));
}

TYPED_TEST(BusTest, ReentrantFiringRunsToItsEndBeforeTheOuterGoesOn) {
    int depth = 0;
    auto outer = TypeParam::Handler::From([&](const auto& signal) {
        this->calls.push_back("outer" + std::to_string(signal.value));
        // Fires again on the first call alone; without the counter the handler would call itself
        // without end.
        if (depth++ == 0)
            TypeParam::Fire({1});
    });
    TypeParam::Subscribe(outer);
    TypeParam::Subscribe(this->Record("after"));
    TypeParam::Fire({0});
    // The inner firing, with value 1, reaches both handlers before the outer one gets to its
    // second. That gives outer0, outer1, the inner after and then the outer after.
    EXPECT_THAT(this->calls, ElementsAre("outer0", "outer1", "after", "after"));
}

TYPED_TEST(BusTest, ThrowingHandlerIsLoggedAndOthersRun) {
    TypeParam::Subscribe(
        TypeParam::Handler::From([](const auto&) { throw std::runtime_error("bad handler"); }));
    TypeParam::Subscribe(this->Record("ok"));
    // Capturing starts before the firing, so that the message of the caught exception is seen.
    Platform::LogCapture log;
    TypeParam::Fire({});
    EXPECT_THAT(this->calls, ElementsAre("ok"));
    EXPECT_TRUE(log.Contains("bad handler"));
    TypeParam::Dispose();
    EXPECT_EQ(TypeParam::HandlerCount(), 0);
}

// A subscriber component: bound methods compare equal per object and method.
class Listener : public Platform::Component {
public:
    void OnPing(const Ping& p) { received.push_back(p.value); }
    // Records a fixed -1 instead of the payload, so the list shows which of the two methods was
    // called.
    void OnOther(const Ping&) { received.push_back(-1); }
    std::vector<int> received;
};

class SignalBusBindingTest : public UITest {
protected:
    void TearDown() override {
        // Takes off the subscriptions that a test leaves behind, such as that of a destroyed
        // listener.
        SignalBus<Ping>::Dispose();
        UITest::TearDown();
    }
};

TEST_F(SignalBusBindingTest, BoundMethodsAreEqualPerObjectAndMethod) {
    auto a = Platform::GameObject::Create("A")->AddComponent<Listener>();
    auto b = Platform::GameObject::Create("B")->AddComponent<Listener>();
    using H = SignalBus<Ping>::Handler;
    SignalBus<Ping>::Subscribe(H::Bind(a.Get(), &Listener::OnPing));
    SignalBus<Ping>::Subscribe(H::Bind(a.Get(), &Listener::OnOther));
    SignalBus<Ping>::Subscribe(H::Bind(b.Get(), &Listener::OnPing));
    // A fresh binding of the same object and method removes the subscription.
    SignalBus<Ping>::Unsubscribe(H::Bind(a.Get(), &Listener::OnPing));
    SignalBus<Ping>::Fire({7});
    // Only the OnPing entry of A was removed. Its other method still ran, and B's binding of the
    // same method was untouched.
    EXPECT_THAT(a->received, ElementsAre(-1));
    EXPECT_THAT(b->received, ElementsAre(7));
}

TEST_F(SignalBusBindingTest, DestroyedSubscriberIsNeverCalled) {
    auto object = Platform::GameObject::Create("Gone");
    auto listener = object->AddComponent<Listener>();
    SignalBus<Ping>::Subscribe(SignalBus<Ping>::Handler::Bind(listener.Get(), &Listener::OnPing));
    Platform::Destroy(object);
    Step();
    SignalBus<Ping>::Fire({1});  // would touch freed memory if called
    // The dead subscriber is skipped, not removed: its entry still counts after the firing.
    EXPECT_EQ(SignalBus<Ping>::HandlerCount(), 1);
}

TEST_F(SignalBusBindingTest, InventoryTabPressCarriesThePressedTab) {
    auto tab = Platform::GameObject::Create("Tab")->AddComponent<Listener>();
    Platform::Component* pressed = nullptr;
    auto handler = EventBus<InventoryTabPressedEvent>::Handler::From(
        [&](const InventoryTabPressedEvent& e) { pressed = e.PressedTab.Get(); });
    EventBus<InventoryTabPressedEvent>::Subscribe(handler);
    EventBus<InventoryTabPressedEvent>::Fire({Platform::Ref<Platform::Component>(tab)});
    EXPECT_EQ(pressed, tab.Get());
    // The tear-down disposes the Ping bus and not this one, and the handler refers to a local
    // variable, so it has to be taken off here.
    EventBus<InventoryTabPressedEvent>::Unsubscribe(handler);
    EXPECT_EQ(EventBus<InventoryTabPressedEvent>::HandlerCount(), 0);
}

}  // namespace
}  // namespace Korvane::Testing
