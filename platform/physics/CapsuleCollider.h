#pragma once
// A capsule: a cylinder of the given radius with half-sphere caps, its total
// height (caps included) along one local axis. The fighter's animator driver
// resizes its radius every frame; the world picks the change up at the next
// physics step.

#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider : public Collider {
public:
    enum EDirection { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

    EColliderShape GetShape() const override { return EColliderShape::CAPSULE; }

    float GetRadius() const { return m_radius; }
    // Negative and non-finite values are taken as 0.
    void SetRadius(float radius);
    // Never shorter than two radii in effect (then a sphere).
    float GetHeight() const { return m_height; }
    void SetHeight(float height);
    // 0 X, 1 Y (default), 2 Z; other values are refused (logged).
    int GetDirection() const { return m_direction; }
    void SetDirection(int direction);

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = Y_AXIS;
};

}  // namespace Platform
