/*
 * Holds the settings of a limited ball joint and counts accepted changes in a settings revision,
 * which the physics world compares at its next sync to decide whether the constraint must be
 * rebuilt. Enabling and disabling just register and unregister the joint. Setters that alter the
 * joint's frame also drop the captured connected anchor, so the next build takes it from the pose
 * of that moment; the limits and the collision flag leave it in place.
 */
#include "platform/physics/CharacterJoint.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Limits in degrees: finite, within a half turn.
float Limit(float degrees, float low, float high) {
    // fmax ignores a NaN operand, so without this test NaN would come out as the low bound, for
    // instance -177, instead of 0.
    if (!std::isfinite(degrees))
        return 0.0f;
    return std::fmin(std::fmax(degrees, low), high);
}

}  // namespace

CharacterJoint::~CharacterJoint() {
    // The world keeps a plain pointer to the joint, so an entry still registered here would be
    // left dangling.
    if (m_entry)
        Internal::PhysicsWorld::Remove(*this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = Ref<Rigidbody>(body);
    m_hasConnectedAnchor = false;
    SettingsChanged();
}

void CharacterJoint::SetAnchor(const glm::vec3& anchor) {
    if (!Finite(anchor))
        return;
    m_anchor = anchor;
    m_hasConnectedAnchor = false;
    SettingsChanged();
}

void CharacterJoint::SetAxis(const glm::vec3& axis) {
    if (!Finite(axis) || glm::length(axis) < 1e-6f) {
        Log::Warning("Physics", "Joint axis must be a finite, non-zero vector: refused");
        return;
    }
    m_axis = axis;
    m_hasConnectedAnchor = false;
    SettingsChanged();
}

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    if (!Finite(axis) || glm::length(axis) < 1e-6f) {
        Log::Warning("Physics", "Joint swing axis must be a finite, non-zero vector: refused");
        return;
    }
    m_swingAxis = axis;
    m_hasConnectedAnchor = false;
    SettingsChanged();
}

void CharacterJoint::SetLowTwistLimit(float degrees) {
    m_lowTwistLimit = Limit(degrees, -177.0f, 177.0f);
    SettingsChanged();
}

void CharacterJoint::SetHighTwistLimit(float degrees) {
    m_highTwistLimit = Limit(degrees, -177.0f, 177.0f);
    SettingsChanged();
}

void CharacterJoint::SetSwing1Limit(float degrees) {
    m_swing1Limit = Limit(degrees, 0.0f, 177.0f);
    SettingsChanged();
}

void CharacterJoint::SetSwing2Limit(float degrees) {
    m_swing2Limit = Limit(degrees, 0.0f, 177.0f);
    SettingsChanged();
}

void CharacterJoint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    SettingsChanged();
}

void CharacterJoint::OnEnable() {
    Internal::PhysicsWorld::Add(*this);
}

void CharacterJoint::OnDisable() {
    Internal::PhysicsWorld::Remove(*this);
}

}  // namespace Platform

namespace Platform {

glm::vec3 CharacterJoint::GetWorldAnchor() const {
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * (m_anchor * t.GetLossyScale());
}

glm::vec3 CharacterJoint::GetConnectedWorldAnchor() const {
    // Before the first build there is no captured anchor, so both anchors coincide and the stretch
    // reads as zero.
    if (!m_hasConnectedAnchor)
        return GetWorldAnchor();
    if (Rigidbody* body = m_connectedBody.Get()) {
        const Transform& t = body->GetTransform();
        // No scale is applied, because the anchor was captured in the body's unscaled frame.
        return t.GetPosition() + t.GetRotation() * m_connectedAnchor;
    }
    return m_connectedAnchor;
}

}  // namespace Platform
