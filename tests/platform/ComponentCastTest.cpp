/*
 * Checks that ComponentCast gives the same pointer as dynamic_cast while answering repeated
 * questions from a table. The component types below carry the interfaces at different offsets,
 * lack them, or inherit one twice, so an answer stored for the wrong pair of types would show.
 * Each question is asked in two rounds, the first filling the table and the second reading it. The
 * last test covers ForEachComponent, which picks components by interface.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace Platform;

namespace {

// Interfaces placed at different distances from the Component part, so a
// remembered offset of one type applied to another would land wrongly.
class IFirst {
public:
    virtual ~IFirst() = default;
    virtual std::string First() const = 0;
};
class ISecond {
public:
    virtual ~ISecond() = default;
    virtual std::string Second() const = 0;
};

class Plain : public Component {};
class FirstOnly : public Component, public IFirst {
public:
    std::string First() const override { return "first-only"; }
};
class Padded : public Component {
public:
    // Pushes the bases that follow further from the start of the object, so IFirst sits elsewhere
    // in Both than in FirstOnly.
    double padding[5] = {};
};
class Both : public Padded, public ISecond, public IFirst {
public:
    std::string First() const override { return "both.first"; }
    std::string Second() const override { return "both.second"; }
};
// Overrides First but inherits Second, so calls through both cast pointers show that each landed
// on the right base.
class DerivedBoth : public Both {
public:
    std::string First() const override { return "derived.first"; }
};
// IFirst twice: a dynamic_cast finds it ambiguous.
class FirstA : public IFirst {
public:
    std::string First() const override { return "a"; }
};
class FirstB : public IFirst {
public:
    std::string First() const override { return "b"; }
};
// Derives from Component once, so it can be added like the rest, but holds two separate IFirst
// parts, and a cast to IFirst must give null.
class Ambiguous : public Component, public FirstA, public FirstB {};

class ComponentCastTest : public Platform::Testing::EngineTest {};

// Each case asked twice, in an order that mixes types: the second answer
// comes from the table and must still match a dynamic_cast.
TEST_F(ComponentCastTest, AnswersAsDynamicCastDoesForEveryTypeAndBase) {
    auto object = GameObject::Create("Mixed");
    // The order matters: the checks after the loop use index 3 for DerivedBoth and index 4 for
    // Ambiguous.
    std::vector<Component*> components = {
        object->AddComponent<Plain>().Get(),     object->AddComponent<FirstOnly>().Get(),
        object->AddComponent<Both>().Get(),      object->AddComponent<DerivedBoth>().Get(),
        object->AddComponent<Ambiguous>().Get(),
    };
    for (int round = 0; round < 2; ++round) {
        for (Component* c : components) {
            SCOPED_TRACE(c->TypeName() + " round " + std::to_string(round));
            EXPECT_EQ(ComponentCast<IFirst>(c), dynamic_cast<IFirst*>(c));
            EXPECT_EQ(ComponentCast<ISecond>(c), dynamic_cast<ISecond*>(c));
            EXPECT_EQ(ComponentCast<Padded>(c), dynamic_cast<Padded*>(c));
            EXPECT_EQ(ComponentCast<Both>(c), dynamic_cast<Both*>(c));
            EXPECT_EQ(ComponentCast<const DerivedBoth>(c), dynamic_cast<const DerivedBoth*>(c));
            EXPECT_EQ(ComponentCast<Component>(c), c);
        }
    }
    EXPECT_EQ(ComponentCast<IFirst>(components[3])->First(), "derived.first");
    EXPECT_EQ(ComponentCast<ISecond>(components[3])->Second(), "both.second");
    EXPECT_EQ(ComponentCast<IFirst>(components[4]), nullptr);
    EXPECT_EQ(ComponentCast<IFirst>(static_cast<Component*>(nullptr)), nullptr);
}

// Many types through one table: it grows and keeps every answer.
template <int N>
class Numbered : public Component, public IFirst {
public:
    std::string First() const override { return std::to_string(N); }
};
template <int... N>
std::vector<Component*> AddNumbered(GameObject& object, std::integer_sequence<int, N...>) {
    // Elements of a braced list are evaluated from left to right, so the component at index i is
    // Numbered<i>; the growth test relies on that.
    return {object.AddComponent<Numbered<N>>().Get()...};
}

TEST_F(ComponentCastTest, KeepsEveryAnswerAsTheTableGrows) {
    auto object = GameObject::Create("Many");
    // Forty types asked for two interfaces make 80 answers to keep, half of them null.
    const auto components = AddNumbered(*object, std::make_integer_sequence<int, 40>{});
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < components.size(); ++i) {
            IFirst* first = ComponentCast<IFirst>(components[i]);
            ASSERT_NE(first, nullptr);
            // Each type returns its own number, so an entry mixed up with another type's gives the
            // wrong text even where the pointer is usable.
            EXPECT_EQ(first->First(), std::to_string(i));
            EXPECT_EQ(ComponentCast<ISecond>(components[i]), nullptr);
        }
    }
}

TEST_F(ComponentCastTest, ForEachComponentVisitsTheTypeInOrderUntilAsked) {
    auto object = GameObject::Create("Visits");
    object->AddComponent<Both>();
    object->AddComponent<Plain>();
    auto gone = object->AddComponent<FirstOnly>();
    object->AddComponent<DerivedBoth>();
    object->AddComponent<FirstOnly>();
    // No Step follows, so the visit has to skip a component that was destroyed in the same frame.
    Destroy(gone);
    std::vector<std::string> seen;
    object->ForEachComponent<IFirst>([&](IFirst& f) {
        seen.push_back(f.First());
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"both.first", "derived.first", "first-only"}));
    seen.clear();
    object->ForEachComponent<IFirst>([&](IFirst& f) {
        seen.push_back(f.First());
        // Returning false ends the visit: after the first entry 1 < 2 goes on, after the second 2
        // < 2 stops, and the last FirstOnly is not reached.
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"both.first", "derived.first"}));
}

}  // namespace
