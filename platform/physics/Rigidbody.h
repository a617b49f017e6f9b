#pragma once
// A body the physics step moves. Its shape is the compound of the solid
// colliders on its object and on child objects without a body of their own.
//
//   auto body = limb->AddComponent<Rigidbody>();
//   body->SetIsKinematic(true);            // follows its transform (animation)
//   body->SetIsKinematic(false);           // the step moves it (ragdoll)
//   body->AddForce(direction * 30.0f, EForceMode::IMPULSE);
//
// Kinematic bodies are read from their transforms at each step and are not
// moved by forces; dynamic bodies write their transforms back after the
// step. Moving a dynamic body's transform from code places the body there.
// Velocities are in world space; angular velocity in radians per second.
// Settings may be changed at any time, also while the body is inactive.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

namespace Internal {
struct BodyEntry;
struct PhysicsWorldAccess;
}  // namespace Internal

enum class EForceMode {
    FORCE,            // newtons, over the next step
    ACCELERATION,     // m/s², over the next step, whatever the mass
    IMPULSE,          // newton-seconds, at once
    VELOCITY_CHANGE,  // m/s, at once, whatever the mass
};

// Axes the step may not move or turn the body about (world axes); a bit set.
enum ERigidbodyConstraints : int {
    RIGIDBODY_CONSTRAINTS_NONE = 0,
    FREEZE_POSITION_X = 2,
    FREEZE_POSITION_Y = 4,
    FREEZE_POSITION_Z = 8,
    FREEZE_POSITION = 14,
    FREEZE_ROTATION_X = 16,
    FREEZE_ROTATION_Y = 32,
    FREEZE_ROTATION_Z = 64,
    FREEZE_ROTATION = 112,
    FREEZE_ALL = 126,
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Kilograms, 1 unless set; values <= 0 or non-finite are refused (logged).
    float GetMass() const { return m_mass; }
    void SetMass(float mass);
    bool GetUseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool isKinematic);
    int GetConstraints() const { return m_constraints; }
    void SetConstraints(int constraints);
    // Linear drag 0, angular drag 0.05 unless set: the share of velocity lost
    // per second, roughly; negative values are taken as 0.
    float GetDrag() const { return m_drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);

    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // Ignored by kinematic and inactive bodies, as by engines.
    void AddForce(const glm::vec3& force, EForceMode mode = EForceMode::FORCE);
    void AddTorque(const glm::vec3& torque, EForceMode mode = EForceMode::FORCE);
    // The torque in the body's own axes.
    void AddRelativeTorque(const glm::vec3& torque, EForceMode mode = EForceMode::FORCE);

    // The body's centre of mass in world space (its transform's position
    // while it has no solid collider).
    glm::vec3 GetWorldCenterOfMass() const;

    // Bumped by mass, gravity, kinematic and constraint changes.
    uint32_t GetSettingsRevision() const { return m_settingsRevision; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct Internal::PhysicsWorldAccess;
    void SettingsChanged();

    float m_mass = 1.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    int m_constraints = RIGIDBODY_CONSTRAINTS_NONE;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    // Kept while the body is not in the world, taken in when it enters.
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    uint32_t m_settingsRevision = 0;
    Internal::BodyEntry* m_entry = nullptr;
};

}  // namespace Platform
