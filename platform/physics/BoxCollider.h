#pragma once
// A box around the collider's centre, aligned with the object's axes.

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider : public Collider {
public:
    EColliderShape GetShape() const override { return EColliderShape::BOX; }

    // Full edge lengths; negative and non-finite components are taken as 0.
    glm::vec3 GetSize() const { return m_size; }
    void SetSize(const glm::vec3& size);

private:
    glm::vec3 m_size{1.0f};
};

}  // namespace Platform
