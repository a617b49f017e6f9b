#pragma once
// A cloth piece as data: the colliders it is told to collide with, kept by
// weak handle (capsules, and spheres as pairs that make a tapered capsule
// when both are set). Nothing is simulated; the fighter's set-up and the
// composer switch it on and off (the component's enabled flag) and tests
// read what it was given. Colliders destroyed later read null.

#include <vector>

#include "platform/core/Component.h"

namespace Platform {

struct ClothSphereColliderPair {
    Ref<Component> first;
    Ref<Component> second;
};

class Cloth : public Component {
public:
    const std::vector<Ref<Component>>& GetCapsuleColliders() const { return m_capsules; }
    void SetCapsuleColliders(std::vector<Ref<Component>> colliders) {
        m_capsules = std::move(colliders);
    }
    const std::vector<ClothSphereColliderPair>& GetSphereColliders() const { return m_spheres; }
    void SetSphereColliders(std::vector<ClothSphereColliderPair> colliders) {
        m_spheres = std::move(colliders);
    }

private:
    std::vector<Ref<Component>> m_capsules;
    std::vector<ClothSphereColliderPair> m_spheres;
};

}  // namespace Platform
