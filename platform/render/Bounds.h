/*
 * Works out a box's corners from centre and size on demand, so no stored corner can fall out of
 * step.
 */
#pragma once
// An axis-aligned box by centre and size.

#include <glm/vec3.hpp>

namespace Platform {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Extents() const { return size * 0.5f; }
    glm::vec3 Min() const { return center - Extents(); }
    glm::vec3 Max() const { return center + Extents(); }
    // Points on the faces count as inside; a negative size on an axis admits none.
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
               p.z <= hi.z;
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace Platform
