/*
 * Implements the setters of the collider shapes and their registration with the physics world. A
 * setter that changes size, centre or direction stores the value and bumps the shape revision; the
 * world compares that number at its next sync and resizes or rebuilds the shape then, so several
 * changes between two syncs cost one update.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsReceiver.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Platform {
namespace {

float NonNegative(float value) {
    // Zero is accepted here; the world raises it to a tiny positive size when it builds the Bullet
    // shape.
    return (std::isfinite(value) && value > 0.0f) ? value : 0.0f;
}

}  // namespace

Collider::~Collider() {
    // OnDisable ran if the collider was live; this is the last guard.
    if (m_entry)
        Internal::PhysicsWorld::Remove(*this, /*deliverExits*/ false);
}

void Collider::SetIsTrigger(bool isTrigger) {
    // No revision is bumped, because the sync compares the flag itself with the one the collider
    // was built with.
    m_isTrigger = isTrigger;
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Warning("Physics", "Collider centre must be finite: refused");
        return;
    }
    m_center = center;
    ShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    // A disabled body does not end the walk: the search goes on to the parents behind it.
    for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
        if (auto body = t->GetGameObject().GetComponent<Rigidbody>();
            body && body->IsActiveAndEnabled())
            return body.Get();
    }
    return nullptr;
}

void Collider::OnEnable() {
    Internal::PhysicsWorld::Add(*this);
}

void Collider::OnDisable() {
    Internal::PhysicsWorld::Remove(*this);
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = NonNegative(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = NonNegative(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < X_AXIS || direction > Z_AXIS) {
        Log::Warning("Physics", "Capsule direction must be 0, 1 or 2: refused");
        return;
    }
    m_direction = direction;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = NonNegative(radius);
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = {NonNegative(size.x), NonNegative(size.y), NonNegative(size.z)};
    ShapeChanged();
}

GameObject& Collision::GetGameObject() const {
    return collider->GetGameObject();
}

}  // namespace Platform
