/*
 * Gives the physics tests objects to collide and a log to check afterwards. A test places objects,
 * hangs colliders on them and adds a Recorder; the physics callbacks then append one entry per
 * event, in order of arrival. Entries carry the name of the other object, so partners need
 * different names to be told apart.
 */
#pragma once
// Shared pieces of the physics tests: a receiver that records what reaches
// it, and a few builders for shapes placed in the world.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsReceiver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace PhysicsTesting {

class Recorder : public Platform::Component, public Platform::PhysicsReceiver {
public:
    std::vector<std::string> events;  // "enter:Name", "exit:Name", "collision:Name"
    // One copy for each "collision:" entry, in the same order, so collisions[0] belongs to the
    // first such event.
    std::vector<Platform::Collision> collisions;

    // Matches the whole text: "enter:Ball" does not count "enter:Ball2".
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }

    void OnTriggerEnter(Platform::Collider& other) override {
        events.push_back("enter:" + other.GetGameObject().GetName());
    }
    void OnTriggerExit(Platform::Collider& other) override {
        events.push_back("exit:" + other.GetGameObject().GetName());
    }
    void OnCollisionEnter(const Platform::Collision& collision) override {
        events.push_back("collision:" + collision.GetGameObject().GetName());
        collisions.push_back(collision);
    }
};

inline Platform::Ref<Platform::GameObject> Place(const std::string& name, const glm::vec3& at) {
    auto object = Platform::GameObject::Create(name);
    object->GetTransform().SetPosition(at);
    return object;
}

inline Platform::SphereCollider& AddSphere(Platform::GameObject& object, float radius,
                                           bool trigger = false) {
    auto sphere = object.AddComponent<Platform::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return *sphere;
}

inline Platform::BoxCollider& AddGround(float top = 0.0f) {
    // The box is 1 high, so its centre lies half a metre under the wanted surface: top 0 gives a
    // centre at -0.5 and faces at -1 and 0.
    auto ground = Place("Ground", {0, top - 0.5f, 0});
    auto box = ground->AddComponent<Platform::BoxCollider>();
    box->SetSize({40, 1, 40});
    return *box;
}

}  // namespace PhysicsTesting
