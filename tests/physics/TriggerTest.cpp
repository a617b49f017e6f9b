/*
 * Checks when trigger overlaps report enter and exit, and to whom. The tests place spheres or a
 * capsule at known distances, run a few steps and compare what Recorder components logged as
 * "enter:Name" and "exit:Name". A parameterized test crosses the ways an overlap can begin with
 * the ways it can end. The others cover which pairs need a rigid body, delivery to a parent body's
 * object, callbacks that destroy objects, and a collider resized while in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/core/GameObject.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/EngineTest.h"

using namespace Platform;
using namespace PhysicsTesting;

namespace {

enum class EStart { ACTIVATE, ENABLE, TRIGGER_ON, MOVE_IN };
enum class EEnd { DEACTIVATE, DISABLE, DESTROY, TRIGGER_OFF, MOVE_OUT, OTHER_DEACTIVATED };

const char* Name(EStart s) {
    switch (s) {
        case EStart::ACTIVATE:
            return "activate";
        case EStart::ENABLE:
            return "enable";
        case EStart::TRIGGER_ON:
            return "trigger_on";
        case EStart::MOVE_IN:
            return "move_in";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too.
    return "?";
}
const char* Name(EEnd e) {
    switch (e) {
        case EEnd::DEACTIVATE:
            return "deactivate";
        case EEnd::DISABLE:
            return "disable";
        case EEnd::DESTROY:
            return "destroy";
        case EEnd::TRIGGER_OFF:
            return "trigger_off";
        case EEnd::MOVE_OUT:
            return "move_out";
        case EEnd::OTHER_DEACTIVATED:
            return "other_deactivated";
    }
    return "?";
}

// Each parameter is one start joined with one end, so 4 starts and 6 ends give 24 runs of the same
// test body.
class TriggerLifecycleTest : public Testing::EngineTest,
                             public ::testing::WithParamInterface<std::tuple<EStart, EEnd>> {};

// A kinematic hit box (trigger sphere) over a static target sphere: one
// enter when the overlap begins however it begins, one exit however it ends.
TEST_P(TriggerLifecycleTest, OneEnterAndOneExitOnEachSide) {
    const auto [start, end] = GetParam();
    // The radii add up to 1.0, so a hit box at the origin, 0.6 away, overlaps the target, while
    // one at x = 5 is 4.4 away and clear of it.
    auto target = Place("Target", {0.6f, 0, 0});
    AddSphere(*target, 0.5f);
    auto& targetLog = *target->AddComponent<Recorder>();

    // Only MOVE_IN begins apart. The other starts stand in the overlap already and hold back one
    // condition each: an active object, an enabled collider or the trigger flag.
    auto hitbox = Place("Hitbox", start == EStart::MOVE_IN ? glm::vec3(5, 0, 0) : glm::vec3(0));
    hitbox->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto& trigger = AddSphere(*hitbox, 0.5f, start != EStart::TRIGGER_ON);
    auto& hitboxLog = *hitbox->AddComponent<Recorder>();
    if (start == EStart::ACTIVATE)
        hitbox->SetActive(false);
    if (start == EStart::ENABLE)
        trigger.SetEnabled(false);
    // Nothing may be reported while that condition is missing. The later checks compare whole
    // logs, so an early event would spoil them; hence the assert.
    for (int i = 0; i < 3; ++i) Step();
    ASSERT_TRUE(targetLog.events.empty());

    switch (start) {
        case EStart::ACTIVATE:
            hitbox->SetActive(true);
            break;
        case EStart::ENABLE:
            trigger.SetEnabled(true);
            break;
        case EStart::TRIGGER_ON:
            trigger.SetIsTrigger(true);
            break;
        case EStart::MOVE_IN:
            hitbox->GetTransform().SetPosition({0, 0, 0});
            break;
    }
    // Five steps rather than one, so that an enter repeated while the overlap lasts would show up
    // as an extra entry.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(targetLog.events, (std::vector<std::string>{"enter:Hitbox"}));
    EXPECT_EQ(hitboxLog.events, (std::vector<std::string>{"enter:Target"}));

    switch (end) {
        case EEnd::DEACTIVATE:
            hitbox->SetActive(false);
            break;
        case EEnd::DISABLE:
            trigger.SetEnabled(false);
            break;
        case EEnd::DESTROY:
            // This destroys the Recorder behind hitboxLog as well, so that reference must not be
            // read afterwards; the check at the end leaves this case out.
            Destroy(hitbox);
            break;
        case EEnd::TRIGGER_OFF:
            trigger.SetIsTrigger(false);
            break;
        case EEnd::MOVE_OUT:
            hitbox->GetTransform().SetPosition({5, 0, 0});
            break;
        case EEnd::OTHER_DEACTIVATED:
            target->SetActive(false);
            break;
    }
    for (int i = 0; i < 5; ++i) Step();
    // A deactivated target is itself the receiver that went away, so its log is not compared in
    // that case.
    if (end != EEnd::OTHER_DEACTIVATED) {
        EXPECT_EQ(targetLog.events, (std::vector<std::string>{"enter:Hitbox", "exit:Hitbox"}));
    }
    // The side that left still hears the exit when its receiver stays live.
    const bool hitboxHears = end == EEnd::DISABLE || end == EEnd::TRIGGER_OFF ||
                             end == EEnd::MOVE_OUT || end == EEnd::OTHER_DEACTIVATED;
    if (hitbox && hitboxHears) {
        EXPECT_EQ(hitboxLog.events, (std::vector<std::string>{"enter:Target", "exit:Target"}));
    }
}

INSTANTIATE_TEST_SUITE_P(StartsAndEnds, TriggerLifecycleTest,
                         ::testing::Combine(::testing::Values(EStart::ACTIVATE, EStart::ENABLE,
                                                              EStart::TRIGGER_ON, EStart::MOVE_IN),
                                            ::testing::Values(EEnd::DEACTIVATE, EEnd::DISABLE,
                                                              EEnd::DESTROY, EEnd::TRIGGER_OFF,
                                                              EEnd::MOVE_OUT,
                                                              EEnd::OTHER_DEACTIVATED)),
                         [](const auto& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores; this gives, for example, "move_in_trigger_off".
                             return std::string(Name(std::get<0>(info.param))) + "_" +
                                    Name(std::get<1>(info.param));
                         });

using TriggerTest = Testing::EngineTest;

// Which pairs report: a trigger needs a rigid body on one side or the other.
TEST_F(TriggerTest, PairsNeedARigidBodyOnOneSide) {
    // The kinematic flag applies to whichever bodies the case adds, so it has no effect in the row
    // without a body.
    struct Case {
        const char* name;
        bool bodyOnTrigger;
        bool bodyOnOther;
        bool kinematic;
        bool reports;
    };
    const Case cases[] = {
        {"no body", false, false, true, false},
        {"kinematic body on the trigger", true, false, true, true},
        {"kinematic body on the other", false, true, true, true},
        {"dynamic body on the trigger", true, false, false, true},
        {"kinematic bodies on both", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The centres are 0.5 apart and the radii add up to 1.0, so the spheres overlap in each
        // case and only the bodies decide the outcome.
        auto other = Place("Other", {0.5f, 0, 0});
        AddSphere(*other, 0.5f);
        auto& log = *other->AddComponent<Recorder>();
        auto trigger = Place("Trigger", {0, 0, 0});
        AddSphere(*trigger, 0.5f, true);
        // The first element fixes the list's type as a pair, which lets the second be written as
        // bare braces.
        for (auto [object, has] : {std::pair{trigger, c.bodyOnTrigger}, {other, c.bodyOnOther}}) {
            if (!has)
                continue;
            auto body = object->AddComponent<Rigidbody>();
            body->SetIsKinematic(c.kinematic);
            // With gravity on, a dynamic body would start to fall during the steps and shift the
            // overlap under test.
            body->SetUseGravity(false);
        }
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(log.Count("enter:Trigger"), c.reports ? 1 : 0);
        // The next case puts objects with the same names in the same places, so this pair has to
        // go first; the step gives the destruction a frame to finish.
        Destroy(other);
        Destroy(trigger);
        Step();
    }
}

// A hit box on a child object of a limb body: the event reaches receivers on
// the collider's object and on the body's object, once each.
TEST_F(TriggerTest, EventsReachTheColliderAndItsBodyObject) {
    auto limb = Place("Limb", {0, 0, 0});
    limb->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto& limbLog = *limb->AddComponent<Recorder>();
    auto box = GameObject::Create("LimbBox", limb);
    AddSphere(*box, 0.3f, true);
    auto& boxLog = *box->AddComponent<Recorder>();
    // Box and blade are 0.4 apart with radii 0.3 + 0.2 = 0.5, so they overlap. The blade has no
    // body; the limb's body alone makes the pair report.
    auto blade = Place("Blade", {0.4f, 0, 0});
    AddSphere(*blade, 0.2f);

    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(limbLog.events, (std::vector<std::string>{"enter:Blade"}));
    EXPECT_EQ(boxLog.events, (std::vector<std::string>{"enter:Blade"}));
    // The box has no body of its own, so its collider must resolve to the one on its parent.
    ASSERT_EQ(box->GetComponent<SphereCollider>()->GetAttachedRigidbody(),
              limb->GetComponent<Rigidbody>().Get());
}

// A receiver that destroys and deactivates things from inside its callback.
class Wrecker : public Component, public PhysicsReceiver {
public:
    Ref<GameObject> victim;
    void OnTriggerEnter(Collider& other) override {
        Destroy(other.GetGameObject());
        // The victim may be the object just destroyed or one lost in an earlier callback, so the
        // pointer is tested before use.
        if (auto* v = victim.Get())
            v->SetActive(false);
    }
};

TEST_F(TriggerTest, ReceiversMayDestroyWhatTheyTouch) {
    auto sensor = Place("Sensor", {0, 0, 0});
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    AddSphere(*sensor, 1.0f, true);
    auto& wrecker = *sensor->AddComponent<Wrecker>();
    // The things stand at x = 0, 0.2, 0.4 and 0.6, all within the combined radius of 1.3, so
    // several enters are due together and the first callback changes objects whose own events may
    // still be waiting.
    for (int i = 0; i < 4; ++i) {
        auto thing = Place("Thing" + std::to_string(i), {0.2f * float(i), 0, 0});
        AddSphere(*thing, 0.3f);
        thing->AddComponent<Recorder>();
    }
    wrecker.victim = GameObject::Find("Thing3");
    for (int i = 0; i < 5; ++i) Step();
    // Thing3 is not checked: the first callback deactivates it, so whether its own touch is still
    // reported, and destroys it, depends on the order of the callbacks.
    EXPECT_FALSE(GameObject::Find("Thing0"));
    EXPECT_FALSE(GameObject::Find("Thing1"));
    EXPECT_FALSE(GameObject::Find("Thing2"));
}

}  // namespace

namespace {

// The fighter's capsule widens with the cover pose: a wider capsule reaches
// a trigger the narrow one missed, and leaves it when it narrows again.
TEST_F(TriggerTest, AResizedCapsuleEntersAndLeavesATrigger) {
    auto fighter = Place("Fighter", {0, 0, 0});
    fighter->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto capsule = fighter->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetCenter({0, 1, 0});
    auto sensor = Place("Sensor", {0.7f, 1, 0});
    AddSphere(*sensor, 0.2f, true);
    auto& log = *sensor->AddComponent<Recorder>();
    // The sensor's centre is 0.7 from the capsule's and its radius is 0.2, so they meet once the
    // capsule's radius passes 0.5: 0.45 misses, 0.6 and 0.55 touch, 0.4 is clear again.
    const float radii[] = {0.3f, 0.45f, 0.6f, 0.55f, 0.4f, 0.3f};
    // Both tables hold running totals, since the log is not cleared between steps; a second enter
    // at 0.55 would make the count 2.
    const int enters[] = {0, 0, 1, 1, 1, 1};
    const int exits[] = {0, 0, 0, 0, 1, 1};
    for (size_t i = 0; i < std::size(radii); ++i) {
        SCOPED_TRACE(radii[i]);
        capsule->SetRadius(radii[i]);
        Step(0.02);
        EXPECT_EQ(log.Count("enter:Fighter"), enters[i]);
        EXPECT_EQ(log.Count("exit:Fighter"), exits[i]);
    }
}

}  // namespace
