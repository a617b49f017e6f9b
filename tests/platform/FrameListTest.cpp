// The frame visits only what has work: components without per-frame
// callbacks leave the lists after their first call, inactive or disabled
// ones are not in them, and changes made during a pass follow the rule of a
// list of every component (ahead of the pass: called in it; behind: next pass).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EngineInternal.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

std::vector<std::string> g_updates;

class Idle : public Component {};

class Named : public Component {
public:
    std::string name;
    // What this one does to another during its Update.
    Ref<Component> enable, disable, destroy;

protected:
    void Update() override {
        g_updates.push_back(name);
        if (auto* c = enable.Get())
            c->SetEnabled(true);
        if (auto* c = disable.Get())
            c->SetEnabled(false);
        if (auto* c = destroy.Get())
            Destroy(*c);
    }
};

class FrameListTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_updates.clear();
    }
    static size_t Listed(Internal::EFrameList list) {
        size_t n = 0;
        for (const auto& e : Internal::Engine()->frameLists[static_cast<int>(list)].entries)
            n += e.component != nullptr;
        return n;
    }
    Named& Add(const std::string& name) {
        auto object = GameObject::Create(name);
        auto c = object->AddComponent<Named>();
        c->name = name;
        return *c;
    }
};

}  // namespace

TEST_F(FrameListTest, ComponentsWithoutCallbacksAndInactiveOnesAreNotListed) {
    auto idle = GameObject::Create("Idle");
    for (int i = 0; i < 200; ++i) idle->AddComponent<Idle>();
    Named& worker = Add("worker");
    Named& hidden = Add("hidden");
    Advance(0.1);
    EXPECT_EQ(0u, Listed(Internal::EFrameList::FIXED_UPDATE));
    EXPECT_EQ(0u, Listed(Internal::EFrameList::LATE_UPDATE));
    EXPECT_EQ(2u, Listed(Internal::EFrameList::UPDATE));
    hidden.GetGameObject().SetActive(false);
    EXPECT_EQ(1u, Listed(Internal::EFrameList::UPDATE));
    g_updates.clear();
    Step();
    EXPECT_EQ(std::vector<std::string>{"worker"}, g_updates);
    // Back again: listed in its place (creation order).
    hidden.GetGameObject().SetActive(true);
    g_updates.clear();
    Step();
    EXPECT_EQ((std::vector<std::string>{"worker", "hidden"}), g_updates);
    Destroy(worker.GetGameObject());
    Step();
    EXPECT_EQ(1u, Listed(Internal::EFrameList::UPDATE));
}

TEST_F(FrameListTest, ChangesDuringAPassFollowTheOrderOfTheList) {
    Named& a = Add("a");
    Named& b = Add("b");
    Named& c = Add("c");
    Named& d = Add("d");
    Step();
    // b (ahead of a) is enabled by a: called in this pass; a (behind c) is
    // enabled by c: next pass; d is destroyed by c before its turn.
    b.SetEnabled(false);
    a.enable = Ref<Component>(b);
    c.destroy = Ref<Component>(d);
    g_updates.clear();
    Step();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), g_updates);
    a.enable = {};
    c.destroy = {};
    c.disable = Ref<Component>(a);
    g_updates.clear();
    Step();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), g_updates);
    c.disable = {};
    c.enable = Ref<Component>(a);
    g_updates.clear();
    Step();
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), g_updates) << "re-enabled behind the pass";
    g_updates.clear();
    Step();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), g_updates);
}
