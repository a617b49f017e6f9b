#pragma once
// The physics world behind the components: engine use only. Components
// register here while active and enabled; the world builds and owns every
// Bullet object, so no Bullet type appears in a header.

#include <glm/glm.hpp>

#include "platform/physics/Rigidbody.h"

namespace Platform {
class CharacterJoint;
class Collider;
}  // namespace Platform

namespace Platform::Internal::PhysicsWorld {

void Add(Collider& collider);
// Exits of its pairs go to the receivers unless the collider is being torn down.
void Remove(Collider& collider, bool deliverExits = true);
void Add(Rigidbody& body);
void Remove(Rigidbody& body);
// Mass, gravity, kinematic or constraints changed: applied at once.
void ApplySettings(Rigidbody& body);
void Add(CharacterJoint& joint);
void Remove(CharacterJoint& joint);

// Live bodies only (the component keeps the values otherwise).
glm::vec3 GetVelocity(const Rigidbody& body);
void SetVelocity(Rigidbody& body, const glm::vec3& velocity);
glm::vec3 GetAngularVelocity(const Rigidbody& body);
void SetAngularVelocity(Rigidbody& body, const glm::vec3& velocity);
void AddForce(Rigidbody& body, const glm::vec3& force, EForceMode mode);
void AddTorque(Rigidbody& body, const glm::vec3& worldTorque, EForceMode mode);
glm::vec3 GetWorldCenterOfMass(const Rigidbody& body);

}  // namespace Platform::Internal::PhysicsWorld
