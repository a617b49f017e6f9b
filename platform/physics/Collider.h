#pragma once
// The base of the physics shapes (CapsuleCollider, SphereCollider,
// BoxCollider). A collider takes part in the physics world while it is active
// and enabled. It belongs to the nearest active rigid body on its own object
// or up its parents (GetAttachedRigidbody); the solid colliders of one body
// make one compound shape, so a body's collider may sit on a child object.
// Without a body the collider is static: it follows its transform.
//
// A trigger reports overlaps (PhysicsReceiver) and pushes nothing. Solid
// colliders of a rigid body collide as the body's layer says (the body's
// object); triggers and static colliders use their own object's layer.
// Sizes are in the object's local units: the lossy scale of the transform
// scales them.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class Rigidbody;
namespace Internal {
struct ColliderEntry;
struct PhysicsWorldAccess;
}  // namespace Internal

enum class EColliderShape { CAPSULE, SPHERE, BOX };

class Collider : public Component {
public:
    ~Collider() override;

    virtual EColliderShape GetShape() const = 0;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // The shape's centre in the object's local space.
    glm::vec3 GetCenter() const { return m_center; }
    void SetCenter(const glm::vec3& center);

    // The nearest active and enabled rigid body on this object or a parent.
    Rigidbody* GetAttachedRigidbody() const;

    // Bumped by every change of shape, size or centre.
    uint32_t GetShapeRevision() const { return m_shapeRevision; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ShapeChanged() { ++m_shapeRevision; }

private:
    friend struct Internal::PhysicsWorldAccess;
    bool m_isTrigger = false;
    glm::vec3 m_center{0.0f};
    uint32_t m_shapeRevision = 0;
    Internal::ColliderEntry* m_entry = nullptr;
};

}  // namespace Platform
