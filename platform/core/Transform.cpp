/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand by
 * walking up the parents. Nothing is cached, so a world read costs more the deeper the object
 * sits. A transform with a parent is listed in that parent's children, one without in the roots of
 * its scene, and SetParent keeps pointer and lists in step. World setters convert to parent space
 * and store the local value.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/EngineInternal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

// Degrees per radian: FromEuler divides by it and ToEuler multiplies.
constexpr float kDegrees = 57.29577951308232f;

// Rotations compose as yaw (Y), then pitch (X), then roll (Z): q = qy * qx * qz.
glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = degrees / kDegrees;
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Maps an angle into 0 up to, but not including, 360. fmod keeps the sign, so -90 needs the added
// turn to become 270. Rounding noise just below zero, such as -0.0001, would read as nearly a full
// turn and is returned as 0.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    if (d >= 359.9995f)
        d = 0.0f;
    return d;
}

// Reads the angles back from the matrix of yaw * pitch * roll. Its third column is (sin y cos x,
// -sin x, cos y cos x), which gives pitch and then yaw; roll comes from the second row. The clamp
// keeps rounding from pushing the sine past 1, where asin returns NaN.
glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[column][row]; R = Ry * Rx * Rz.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Near a pitch of 90 or -90 degrees cos x vanishes, and both atan2 calls would work on noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Here yaw and roll turn about the same axis, so roll is set to 0 and yaw takes up both:
        // (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kDegrees), Wrap360(y * kDegrees), Wrap360(z * kDegrees)};
}

}  // namespace

const std::shared_ptr<const LifeToken>& Transform::GetLifeToken() const {
    return m_owner->GetLifeToken();
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform* Transform::GetChild(size_t index) const {
    return index < m_children.size() ? m_children[index] : nullptr;
}

// The walk starts at this transform, so it counts as its own child. SetParent relies on that to
// refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

// Follows child names one level at a time, taking the first match in sibling order. Empty parts
// are skipped, so "/a//b" equals "a/b" and a leading slash does not start at the root. A path
// without names gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty())
            continue;
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            // Skipping objects about to be destroyed lets a later sibling of the same name be
            // found.
            if (child->m_owner->GetName() == name && !child->m_owner->IsPendingDestroy()) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Leaves the transform in neither a child list nor the roots, so the caller must place it again.
// For a root, the owner must still carry its old scene handle, or the wrong list is searched.
void Transform::DetachFromParent() {
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
        return;
    }
    const int scene = GameObjectAccess::SceneHandle(*m_owner);
    if (auto* record = Internal::FindScene(scene)) {
        auto& roots = record->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), m_owner), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent)
        return;
    // A loop in the parent chain would keep GetRoot and the recursive world getters from ever
    // ending.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform", "refused to parent \"" + m_owner->GetName() + "\" below itself");
        return;
    }
    if (parent && parent->m_owner->IsPendingDestroy() && !m_owner->IsPendingDestroy()) {
        Log::Warning("Transform", "refused to parent \"" + m_owner->GetName() +
                                      "\" to an object being destroyed");
        return;
    }
    // The world pose depends on the old parents, so it is read before the link is cut.
    const glm::vec3 position = GetPosition();
    const glm::quat rotation = GetRotation();
    const glm::vec3 scale = GetLossyScale();

    const int scene = GameObjectAccess::SceneHandle(*m_owner);
    // Called here while the old parent is still linked, and again once the new one is.
    m_owner->MarkHierarchyChanged();
    DetachFromParent();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        Internal::SetSceneRecursive(*m_owner, GameObjectAccess::SceneHandle(*parent->m_owner));
    } else if (auto* record = Internal::FindScene(scene)) {
        record->roots.push_back(m_owner);
    }
    m_owner->MarkHierarchyChanged();

    // Otherwise the local values stay and the object moves with its new parent's space. Scale is
    // divided per axis: world scale 3 under a parent scale of 2 becomes 1.5 locally. An axis where
    // the parent's scale is 0 cannot be divided and takes the world value.
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            m_localScale[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
    }
    // Runs last, when parent, lists and pose are final.
    Internal::RefreshObject(*m_owner);
}

size_t Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto& s = m_parent->m_children;
        return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (auto* record = Internal::FindScene(GameObjectAccess::SceneHandle(*m_owner))) {
        auto& r = record->roots;
        return static_cast<size_t>(std::find(r.begin(), r.end(), m_owner) - r.begin());
    }
    return 0;
}

namespace {
// The index counts positions after the item is taken out: moving A to 1 in A, B, C gives B, A, C.
// Larger indices are cut to the end, as inserting past it is undefined. A missing item leaves the
// list as it was.
template <class T>
void MoveInList(std::vector<T*>& list, T* item, size_t index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), item);
}
}  // namespace

void Transform::SetSiblingIndex(size_t index) {
    m_owner->MarkHierarchyChanged();
    if (m_parent) {
        MoveInList(m_parent->m_children, this, index);
    } else if (auto* record = Internal::FindScene(GameObjectAccess::SceneHandle(*m_owner))) {
        MoveInList(record->roots, m_owner, index);
    }
}

void Transform::SetAsLastSibling() {
    // The largest size_t, which MoveInList cuts to the end of the list.
    SetSiblingIndex(static_cast<size_t>(-1));
}

// Keeps the stored rotation at unit length, which the matrix and inverse code counts on. A zero or
// non-finite quaternion cannot be normalized and becomes the identity, written w first.
void Transform::SetLocalRotation(const glm::quat& rotation) {
    const float length = glm::length(rotation);
    m_localRotation =
        (std::isfinite(length) && length > 1e-6f) ? rotation / length : glm::quat(1, 0, 0, 0);
}

// Computed from the quaternion, so other angles than those set may come back for the same
// rotation: (100, 0, 0) reads as about (80, 180, 180).
glm::vec3 Transform::GetLocalEulerAngles() const {
    return ToEuler(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

// A point is scaled first, then rotated, then moved. With scale 2, yaw 90 and position (10, 0, 0),
// the point (1, 0, 0) ends at (10, 0, -2).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return m_parent ? m_parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::GetPosition() const {
    if (!m_parent)
        return m_localPosition;
    return glm::vec3(m_parent->LocalToWorldMatrix() * glm::vec4(m_localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& position) {
    if (!m_parent) {
        m_localPosition = position;
        return;
    }
    m_localPosition = glm::vec3(m_parent->WorldToLocalMatrix() * glm::vec4(position, 1.0f));
}

// Multiplies rotations up the chain instead of taking them from the world matrix, whose columns
// also carry scale.
glm::quat Transform::GetRotation() const {
    return m_parent ? m_parent->GetRotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(m_parent ? glm::inverse(m_parent->GetRotation()) * rotation : rotation);
}

glm::vec3 Transform::GetEulerAngles() const {
    return ToEuler(GetRotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

// A per-axis product that ignores rotation, so it is exact only while the axes line up. Under a
// parent scaled (2, 1, 1), a child yawed by 90 still reports (2, 1, 1), though the stretch falls
// on its own z axis.
glm::vec3 Transform::GetLossyScale() const {
    return m_parent ? m_parent->GetLossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Applies rotation only, so the length is kept whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return GetRotation() * local;
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& degrees) {
    SetLocalRotation(m_localRotation * FromEuler(degrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - GetPosition();
    const float length = glm::length(direction);
    // Written as a negation so that a NaN length also returns, leaving the rotation as it was.
    if (!(length > 1e-6f))
        return;
    const glm::vec3 forward = direction / length;
    glm::vec3 up = worldUp;
    // An up vector along the view direction leaves the roll undefined, as when looking straight up
    // with up (0, 1, 0).
    if (std::abs(glm::dot(glm::normalize(up), forward)) > 0.9999f)
        up = glm::vec3(0, 0, 1);
    // Needed when the view runs along Z, where the first substitute is parallel too.
    if (std::abs(glm::dot(up, forward)) > 0.9999f)
        up = glm::vec3(1, 0, 0);
    // The left-handed form aims +Z at the target, matching Forward().
    SetRotation(glm::quatLookAtLH(forward, up));
}

}  // namespace Platform

namespace Platform {
// Does not look for an existing entry, so a second call would list the same root twice.
void TransformAccess::AttachAsRoot(Transform& t) {
    if (t.m_parent)
        return;
    if (auto* record = Internal::FindScene(GameObjectAccess::SceneHandle(*t.m_owner)))
        record->roots.push_back(t.m_owner);
}
}  // namespace Platform
