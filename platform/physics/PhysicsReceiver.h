#pragma once
// What a component implements to hear about contacts. The physics step
// delivers each event to every active and enabled receiver on the collider's
// own object and, when the collider belongs to a rigid body on another
// object, on that body's object too:
//
//   class Blade : public Platform::Component, public Platform::PhysicsReceiver {
//       void OnTriggerEnter(Platform::Collider& other) override { ... }
//   };
//
// Enter and exit come in pairs: a pair that starts touching gives one enter;
// one exit follows when it separates, when either collider is disabled,
// deactivated or destroyed, or when its trigger flag is switched. Trigger
// pairs need a rigid body (kinematic or not) on at least one side; collisions
// need a dynamic one.

#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points away from the other collider, towards the receiver's.
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
};

// One side's view of a collision that has just begun: "other" is the collider
// touched, its rigid body (may be null) and the velocity of the other side
// relative to this one.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    GameObject& GetGameObject() const;
};

class PhysicsReceiver {
public:
    virtual ~PhysicsReceiver() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

}  // namespace Platform
