#pragma once
// An infinite plane: the points p with dot(normal, p) + distance = 0, the
// normal unit length. Raycast tells how far along a ray the plane is met.
//
//   Plane ground({0, 1, 0}, 0.0f);
//   float enter = 0.0f;
//   if (ground.Raycast(ray, enter)) hit = ray.GetPoint(enter);

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Ray.h"

namespace Platform {

struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // A zero normal makes a plane no ray meets.
    Plane(const glm::vec3& inNormal, float inDistance) : distance(inDistance) {
        const float length = glm::length(inNormal);
        normal = length > 0.0f && std::isfinite(length) ? inNormal / length : glm::vec3(0.0f);
    }

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const {
        return glm::dot(normal, point) + distance;
    }

    // True when the ray meets the plane at or after its origin; enter is the
    // distance along the ray (0 when parallel; negative when met behind).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        if (std::abs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / along;
        return enter >= 0.0f;
    }
};

}  // namespace Platform
