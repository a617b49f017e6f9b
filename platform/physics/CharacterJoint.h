#pragma once
// A ball joint with limits, for ragdolls: holds the body on its own object to
// a connected (parent) body, or to its place in the world when none is set.
// The twist turns about Axis between the low and high twist limits; the swing
// leans within an elliptic cone, Swing1 about SwingAxis and Swing2 about the
// axis perpendicular to both. Limits in degrees, axes and the anchor in the
// object's local space.
//
// The connected anchor is taken from the pose when the joint first joins the
// world, so the bodies keep the arrangement they were built in. The joint
// works while both bodies are active; it is idle while both are kinematic.
// Connected bodies do not collide with each other unless EnableCollision.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {

class Rigidbody;
namespace Internal {
struct JointEntry;
struct PhysicsWorldAccess;
}  // namespace Internal

class CharacterJoint : public Component {
public:
    ~CharacterJoint() override;

    Rigidbody* GetConnectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);

    glm::vec3 GetAnchor() const { return m_anchor; }
    void SetAnchor(const glm::vec3& anchor);
    glm::vec3 GetAxis() const { return m_axis; }
    void SetAxis(const glm::vec3& axis);
    glm::vec3 GetSwingAxis() const { return m_swingAxis; }
    void SetSwingAxis(const glm::vec3& axis);

    float GetLowTwistLimit() const { return m_lowTwistLimit; }
    void SetLowTwistLimit(float degrees);
    float GetHighTwistLimit() const { return m_highTwistLimit; }
    void SetHighTwistLimit(float degrees);
    float GetSwing1Limit() const { return m_swing1Limit; }
    void SetSwing1Limit(float degrees);
    float GetSwing2Limit() const { return m_swing2Limit; }
    void SetSwing2Limit(float degrees);

    bool GetEnableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);

    // The anchor in the world, as placed on this body and on the connected
    // body (or the world); they differ by how far the joint is stretched.
    glm::vec3 GetWorldAnchor() const;
    glm::vec3 GetConnectedWorldAnchor() const;

    uint32_t GetSettingsRevision() const { return m_settingsRevision; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct Internal::PhysicsWorldAccess;
    void SettingsChanged() { ++m_settingsRevision; }

    Ref<Rigidbody> m_connectedBody;
    glm::vec3 m_anchor{0.0f};
    glm::vec3 m_axis{1.0f, 0.0f, 0.0f};
    glm::vec3 m_swingAxis{0.0f, 1.0f, 0.0f};
    float m_lowTwistLimit = -20.0f;
    float m_highTwistLimit = 70.0f;
    float m_swing1Limit = 40.0f;
    float m_swing2Limit = 40.0f;
    bool m_enableCollision = false;
    // Local to the connected body's object (or the world), once configured.
    bool m_hasConnectedAnchor = false;
    glm::vec3 m_connectedAnchor{0.0f};
    glm::quat m_connectedFrame{1.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_settingsRevision = 0;
    Internal::JointEntry* m_entry = nullptr;
};

}  // namespace Platform
