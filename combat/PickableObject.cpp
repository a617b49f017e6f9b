/*
 * Switches a weapon or shield between held and loose, and between idle and in use.
 * SetAsPickedObject sets the physics and finds the owner from the hierarchy; SetInUse then opens
 * and closes the trigger and the trail around each blow. A trigger contact during an attack use
 * starts the blood or spark search, and closing the use ends that search and rearms the contact
 * flag. The owner reference also tells a held object from a loose one when it strikes the ground.
 */
#include "combat/PickableObject.h"

#include <string>

#include "combat/FightCharacter.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/IMainMenuPresence.h"
#include "combat/ObjectTrail.h"
#include "combat/ParticlesSource.h"
#include "foundation/data/ItemDef.h"
#include "foundation/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvane {
namespace {

// Looks only at the topmost object: a fighter component lower in the hierarchy is not found, and
// the result is then null.
FightCharacter* FighterAtRoot(const Platform::Transform& transform) {
    const Platform::Transform* root = &transform;
    while (root->GetParent()) root = root->GetParent();
    return root->GetGameObject().GetComponent<FightCharacter>().Get();
}

}  // namespace

void PickableObject::Awake() {
    m_rigidBody = GetComponent<Platform::Rigidbody>();
    if (Platform::GameObject* triggers = m_triggers.Get()) {
        // The trail sits on the trigger object, so switching the triggers on and off also enables
        // and disables it, and each use starts without a previous pose.
        if (!triggers->GetComponent<ObjectTrail>())
            triggers->AddComponent<ObjectTrail>();
        triggers->SetActive(false);
    }
}

void PickableObject::FillItem(const ItemDef& def) {
    Item::FillItem(def);
    m_speedFactor = 1;
    m_pickableObjectType = def.PickableObjectType();
    // Passes the present owner back in, so filling the item does not lose it.
    Init(m_owner.Get());
}

void PickableObject::Init(FightCharacter* character) {
    m_owner = Platform::Ref<FightCharacter>(character);
    m_dropSoundPlayed = false;
    // The normal colour is remembered here because SetInUse may paint the trail red and needs it
    // for the next ordinary blow.
    if (auto* trail = m_trailActiveWhenInUse.Get())
        m_weaponTrailColor = trail->GetStartColor();
}

FightCharacter* PickableObject::GetOwner() {
    if (!m_owner)
        m_owner = Platform::Ref<FightCharacter>(FighterAtRoot(GetTransform()));
    return m_owner.Get();
}

void PickableObject::SetOwner(FightCharacter* character) {
    m_owner = Platform::Ref<FightCharacter>(character);
}

void PickableObject::SetAsPickedObject(bool value, bool rightHand) {
    if (!m_rigidBody)
        m_rigidBody = GetComponent<Platform::Rigidbody>();
    if (auto* body = m_rigidBody.Get())
        body->SetIsKinematic(value);
    if (auto* colliders = m_colliders.Get())
        colliders->SetActive(!value);
    // Clearing first makes GetOwner search the hierarchy again instead of returning the former
    // holder, so the object must already be attached to its new fighter when this is called with
    // true.
    m_owner = {};
    m_inRightHand = rightHand;
    if (value)
        GetOwner();
}

void PickableObject::SetInUse(bool value, bool isAttackUse, bool isLastAttackFromSkill) {
    // Repeated calls with the same value stop here, so the blow sound and BlowEnded are not
    // triggered twice for one use.
    if (IMainMenuPresence::GetInstance() || value == m_inUse)
        return;
    m_inUse = value;
    FightCharacter* owner = m_owner.Get();
    if (value) {
        m_isAttackUse = isAttackUse;
    } else {
        if (owner && isLastAttackFromSkill)
            owner->BlowEnded();
        // Rearms the contact for the next use; left set, it would make OnTriggerEnter ignore every
        // later blow.
        m_hasCollideThisTime = false;
        if (auto* source = m_particlesSource.Get())
            source->DeactivateParticleCollisionSearch();
    }
    if (auto* triggers = m_triggers.Get())
        triggers->SetActive(value);
    auto* trail = m_trailActiveWhenInUse.Get();
    if (!trail)
        return;
    if (!value) {
        if (m_trailBlendOutTime > 0)
            trail->FadeOut(m_trailBlendOutTime);
        else
            trail->SetEmitting(false);
        return;
    }
    trail->SetEmitting(true);
    if (owner) {
        if (auto sounds = owner->GetComponent<FightCharacterSoundsPlayer>())
            sounds->PlayBlowFX();
        // A cover-breaking blow shows red.
        trail->SetStartColor(owner->GetLastAttackBreakCover() ? Platform::Color{1, 0, 0, 1}
                                                              : m_weaponTrailColor);
    }
}

void PickableObject::ActivateParticlesCollisionSearch(int particleType) {
    if (auto* source = m_particlesSource.Get())
        source->ActivateParticleCollisionSearch(static_cast<EParticleType>(particleType));
}

void PickableObject::Delete() {
    if (auto* source = m_particlesSource.Get())
        source->Delete();
}

void PickableObject::OnTriggerEnter(Platform::Collider& other) {
    if (!m_inUse || !m_isAttackUse || m_hasCollideThisTime)
        return;
    FightCharacter* owner = GetOwner();
    if (!owner)
        return;
    FightCharacter* touched = FighterAtRoot(other.GetTransform());
    // The weapon's trigger can touch its own holder, which must not use up the single contact.
    if (!touched || touched == owner)
        return;
    m_hasCollideThisTime = true;
    // A touch on an opponent whose last attack did not hurt still counts as the contact but starts
    // no search.
    if (m_particlesSource && touched->LastAttackHurt)
        ActivateParticlesCollisionSearch(
            static_cast<int>(touched->IsInCover() ? EParticleType::SPARKS : EParticleType::BLOOD));
}

void PickableObject::OnCollisionEnter(const Platform::Collision& collision) {
    if (m_owner || m_dropSoundPlayed || m_pickableObjectType == EPickableObjectType::SHIELD)
        return;
    // Matches a part of the name, so "Ground_02" counts as ground too.
    if (!collision.collider ||
        collision.GetGameObject().GetName().find("Ground") == std::string::npos)
        return;
    // Set even when no sound manager exists; Init clears it.
    m_dropSoundPlayed = true;
    if (auto* sound = SoundManager::GetInstance())
        sound->Play3DFX("DROP_SWORD", GetTransform().GetPosition(), false, 1.0f,
                        EVolumeType::CombatFX);
}

}  // namespace Korvane
