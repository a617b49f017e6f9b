/*
 * Holds a body's settings and velocities and passes them to the physics world while m_entry is
 * set. OnEnable and OnDisable ask the world to add and remove the body; no method here assigns
 * m_entry, so each branch on it depends on the world's bookkeeping. Settings are stored before
 * SettingsChanged runs, so ApplySettings sees the new values. Velocities set through here go to
 * the world or to the members, not both.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// A body can be destroyed while still entered, and the world must let go of it first.
Rigidbody::~Rigidbody() {
    if (m_entry)
        Internal::PhysicsWorld::Remove(*this);
}

void Rigidbody::SettingsChanged() {
    // Counted even without an entry, so a reader comparing revisions also notices changes made
    // while inactive.
    ++m_settingsRevision;
    if (m_entry)
        Internal::PhysicsWorld::ApplySettings(*this);
}

void Rigidbody::SetMass(float mass) {
    // NaN <= 0 is false, so the finite test has to stand beside the range test.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Warning("Physics", "Rigidbody mass must be above 0: refused");
        return;
    }
    m_mass = mass;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_useGravity = useGravity;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (m_isKinematic == isKinematic)
        return;
    m_isKinematic = isKinematic;
    SettingsChanged();
}

void Rigidbody::SetConstraints(int constraints) {
    // Drops bits outside the set: 127 & 126 gives 126.
    m_constraints = constraints & FREEZE_ALL;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    m_drag = (std::isfinite(drag) && drag > 0.0f) ? drag : 0.0f;
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = (std::isfinite(drag) && drag > 0.0f) ? drag : 0.0f;
}

glm::vec3 Rigidbody::GetVelocity() const {
    return m_entry ? Internal::PhysicsWorld::GetVelocity(*this) : m_velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity))
        return;
    if (m_entry)
        Internal::PhysicsWorld::SetVelocity(*this, velocity);
    else
        m_velocity = velocity;
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    return m_entry ? Internal::PhysicsWorld::GetAngularVelocity(*this) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity))
        return;
    if (m_entry)
        Internal::PhysicsWorld::SetAngularVelocity(*this, velocity);
    else
        m_angularVelocity = velocity;
}

void Rigidbody::AddForce(const glm::vec3& force, EForceMode mode) {
    if (m_entry && !m_isKinematic && Finite(force))
        Internal::PhysicsWorld::AddForce(*this, force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, EForceMode mode) {
    if (m_entry && !m_isKinematic && Finite(torque))
        Internal::PhysicsWorld::AddTorque(*this, torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, EForceMode mode) {
    // Turns body axes into world axes; AddTorque then makes the checks.
    AddTorque(GetTransform().GetRotation() * torque, mode);
}

glm::vec3 Rigidbody::GetWorldCenterOfMass() const {
    return m_entry ? Internal::PhysicsWorld::GetWorldCenterOfMass(*this)
                   : GetTransform().GetPosition();
}

void Rigidbody::OnEnable() {
    Internal::PhysicsWorld::Add(*this);
}

void Rigidbody::OnDisable() {
    Internal::PhysicsWorld::Remove(*this);
}

}  // namespace Platform
