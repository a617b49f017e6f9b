#pragma once
// A sphere around the collider's centre.

#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider : public Collider {
public:
    EColliderShape GetShape() const override { return EColliderShape::SPHERE; }

    float GetRadius() const { return m_radius; }
    // Negative and non-finite values are taken as 0.
    void SetRadius(float radius);

private:
    float m_radius = 0.5f;
};

}  // namespace Platform
