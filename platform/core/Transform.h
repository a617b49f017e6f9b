#pragma once
// A game object's place in the world and in the hierarchy: local position,
// rotation (quaternion) and scale relative to the parent, world values
// derived from the parent chain, children in sibling order.
//
//   auto& t = object->GetTransform();
//   t.SetParent(&panel->GetTransform(), /*worldPositionStays*/ false);
//   t.SetLocalPosition({0, 10, 0});
//   glm::vec3 ahead = t.GetPosition() + t.Forward() * 2.0f;
//
// Axes as on the engine the game was made for: +X right, +Y up, +Z forward,
// angles in degrees. Every object has exactly one Transform, owned by its
// GameObject; Ref<Transform> reads null once the object is destroyed.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

namespace Platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_owner; }
    const std::shared_ptr<const LifeToken>& GetLifeToken() const;

    // Hierarchy.
    Transform* GetParent() const { return m_parent; }
    // Keeps the world position, rotation and scale when worldPositionStays.
    // Refuses (logs) a parent below this transform or one being destroyed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& GetRoot();
    size_t ChildCount() const { return m_children.size(); }
    // Null when out of range.
    Transform* GetChild(size_t index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // A direct child by name, or a path of names "Panel/Title".
    Transform* Find(std::string_view path) const;

    // Local values.
    glm::vec3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& position) { m_localPosition = position; }
    glm::quat GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& scale) { m_localScale = scale; }
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The product of the scales up the chain (exact without rotated, skewed parents).
    glm::vec3 GetLossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    // Moves by a world-space offset; rotates by Euler degrees in local space.
    void Translate(const glm::vec3& offset) { SetPosition(GetPosition() + offset); }
    void Rotate(const glm::vec3& degrees);
    // Turns Forward() toward a world point.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

private:
    friend class GameObject;
    friend struct TransformAccess;
    glm::mat4 LocalMatrix() const;
    void DetachFromParent();

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
};

}  // namespace Platform
