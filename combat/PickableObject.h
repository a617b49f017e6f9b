#pragma once
// A held weapon or shield: the object that carries a blow's hit trigger and
// weapon trail. Kinematic with its colliders off while held; physics and
// colliders on once dropped. The trigger is live only while the object is
// in use, touches at most one opponent per use and decides nothing (the
// fight controller settles blows); a loose blade that hits the ground plays
// its drop sound once.

#include "combat/Item.h"
#include "foundation/data/ItemEnums.h"
#include "platform/physics/PhysicsReceiver.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Rigidbody;
class TrailRenderer;
}  // namespace Platform

namespace Korvane {

class FightCharacter;
class ParticlesSource;

class PickableObject : public Item, public Platform::PhysicsReceiver {
public:
    Platform::Ref<FightCharacter> m_owner;
    // 0 on creation, 1 once filled.
    float m_speedFactor = 0;
    EPickableObjectType m_pickableObjectType = EPickableObjectType::LONG_WEAPON_1H_SWORD;
    Platform::Ref<Platform::Rigidbody> m_rigidBody;
    // Physical colliders (active only while loose) and hit triggers (only in use).
    Platform::Ref<Platform::GameObject> m_colliders;
    Platform::Ref<Platform::GameObject> m_triggers;
    Platform::Ref<Platform::TrailRenderer> m_trailActiveWhenInUse;
    Platform::Color m_weaponTrailColor{1, 1, 1, 1};
    // Seconds the trail fades out when use ends; 0 or less: off at once.
    float m_trailBlendOutTime = 0;
    bool m_hasCollideThisTime = false;
    Platform::Ref<ParticlesSource> m_particlesSource;
    // The grip point the composer puts on the hand bone; may be null.
    Platform::Ref<Platform::Transform> m_handAnchor;
    bool m_inUse = false;
    bool m_isAttackUse = false;
    bool m_inRightHand = false;
    bool m_dropSoundPlayed = false;

    float SpeedFactorInSeconds() const { return m_speedFactor * 2.3f; }

    void FillItem(const ItemDef& def) override;
    void Init(FightCharacter* character);
    // The owner, else the fighter at the root of this object's hierarchy.
    FightCharacter* GetOwner();
    void SetOwner(FightCharacter* character);
    // Held (kinematic, colliders off) or loose; remembers the hand.
    void SetAsPickedObject(bool value, bool rightHand);
    void SetInUse(bool value, bool isAttackUse, bool isLastAttackFromSkill);
    bool IsInUse() const { return m_inUse; }
    bool IsAttackUse() const { return m_isAttackUse; }
    void ActivateParticlesCollisionSearch(int particleType);
    // Deletes the hit-particle source; the composer calls it before destroying the object.
    void Delete();
    void Reset() {}

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

protected:
    void Awake() override;
};

}  // namespace Korvane
