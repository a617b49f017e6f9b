// The fighter's life outside single blows: the records of its index, the
// server notifications it follows, the per-fight initialisation steps, the
// ragdoll, the blind-rage glow, the menu model's refresh and the flags the
// fight controller sets.

#include <algorithm>
#include <cmath>

#include "combat/CharacterParser.h"
#include "combat/CombatController.h"
#include "combat/CombatSkillsController.h"
#include "combat/DebugEquipAllItems.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/ICharacterComposer.h"
#include "combat/IMainMenuPresence.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ColorSpace.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FightCharacter";
// Lower bound that keeps the glow from fading out entirely at the low end of the ping-pong.
constexpr float K_MIN_EMISSION = 0.3f;

}  // namespace

FightCharacter::FightCharacter() = default;
FightCharacter::~FightCharacter() = default;

// ---- Creation, start, destruction

void FightCharacter::BindRecordsByIndex() {
    // The first binding stays, so repeated calls change nothing.
    if (m_characterData)
        return;
    CharacterData& record = IsPlayer() ? CharacterManager::Player : CharacterManager::Enemy;
    // A record's tree follows one fighter: a live one keeps it.
    const FightCharacter* bound = record.Talents().Character.Get();
    // A null here means that no live fighter holds the record, and this one takes it over through
    // SetCharacterData. If another live fighter holds it, only the pointer is set, and both then
    // read the same record.
    if (!bound || bound == this)
        SetCharacterData(&record);
    else
        m_characterData = &record;
}

void FightCharacter::SubscribeServerEvents() {
    // The listeners capture a reference instead of this and resolve it at each event, so an event
    // that comes after the fighter is gone does nothing. Call this once per
    // UnsubscribeServerEvents: a second call would overwrite the stored ids, and the earlier
    // listeners could no longer be removed.
    const Platform::Ref<FightCharacter> self(*this);
    m_equippedItemsListener = CoreManager::OnCharacterEquippedItemsUpdatedEvent.Add([self] {
        if (FightCharacter* fighter = self.Get())
            fighter->UpdateItemsAndCharacterSync();
    });
    m_savedTalentsListener = CoreManager::OnUpdateSavedTalentsEvent.Add([self] {
        if (FightCharacter* fighter = self.Get())
            fighter->CheckForEquipmentUnlockInTalents();
    });
}

void FightCharacter::Start() {
    SetRagdollMode(false);
    // The controller gets its target here only if the opponent was assigned before Start.
    if (FightCharacter* opponent = m_enemy.Get()) {
        if (FightCharacterController* controller = Controller())
            controller->SetEnemy(&opponent->GetTransform());
    }
    // These listeners complete the pair added by SubscribeServerEvents; UnsubscribeServerEvents
    // removes both groups.
    const Platform::Ref<FightCharacter> self(*this);
    m_talentsResetListener = CoreManager::OnTalentsResetEvent.Add([self] {
        if (FightCharacter* fighter = self.Get())
            fighter->CheckForEquipmentUnlockInTalents();
    });
    m_inventoryListener = CoreManager::OnInventoryDataUpdated.Add([self] {
        if (FightCharacter* fighter = self.Get())
            fighter->UpdateCharacterVisually();
    });
#ifdef KORVANE_DEBUG
    m_equipAllItemsListener = DebugEquipAllItems::OnToggled.Add([self] {
        if (FightCharacter* fighter = self.Get())
            fighter->CheckForEquipmentUnlockInTalents();
    });
#endif
}

void FightCharacter::UnsubscribeServerEvents() {
    CoreManager::OnCharacterEquippedItemsUpdatedEvent.Remove(m_equippedItemsListener);
    CoreManager::OnUpdateSavedTalentsEvent.Remove(m_savedTalentsListener);
    CoreManager::OnTalentsResetEvent.Remove(m_talentsResetListener);
    CoreManager::OnInventoryDataUpdated.Remove(m_inventoryListener);
    DebugEquipAllItems::OnToggled.Remove(m_equipAllItemsListener);
    // Back to 0, so a later call does not pass the ids of listeners that are already removed.
    m_equippedItemsListener = m_savedTalentsListener = 0;
    m_talentsResetListener = m_inventoryListener = m_equipAllItemsListener = 0;
}

void FightCharacter::OnDestroy() {
    UnsubscribeServerEvents();
}

// ---- Per-fight initialisation

void FightCharacter::SetUpCombatSkillsController() {
    // Each call replaces the previous controller, so the state it held does not carry over into
    // the next fight.
    m_combatSkillsController = std::make_unique<CombatSkillsController>();
    m_combatSkillsController->Initialize(*this);
}

void FightCharacter::ResetAll() {
    HealthPoints = 0;
    MovementSpeedFactor = 1;
}

void FightCharacter::InitPickableObjects() {
    if (auto composer = GetComponent<ICharacterComposer>())
        composer->InitPickableObjects(*this);
}

void FightCharacter::InitAttackSpeed() {
    if (FightCharacterController* controller = Controller())
        controller->m_attackSpeedFactor = 1;
}

// ---- Ragdoll

void FightCharacter::SetRagdollMode(bool value) {
    m_isRagdollModeOn = value;
    if (FightCharacterController* controller = Controller())
        controller->SetAnimatorActive(value);
    // The main capsule and the body part colliders take turns. With the ragdoll on, the capsule is
    // disabled and the main body is kinematic, while the parts become solid and are moved by
    // physics. With it off, the capsule collides again and the parts are kinematic triggers, which
    // report overlaps without pushing anything.
    if (Platform::Collider* main = m_capsuleCollider.Get())
        main->SetEnabled(!value);
    if (Platform::Rigidbody* body = m_rigidBody.Get())
        body->SetIsKinematic(value);
    for (const TBodyCollider& part : m_bodyColliders) {
        Platform::Collider* collider = part.collider.Get();
        if (!collider)
            continue;
        collider->SetIsTrigger(!value);
        if (Platform::Rigidbody* attached = collider->GetAttachedRigidbody())
            attached->SetIsKinematic(!value);
    }
    // Objects are dropped only on entering the ragdoll; switching it off does not give them back.
    if (value) {
        if (auto composer = GetComponent<ICharacterComposer>()) {
            composer->DropPickableObject(true, glm::vec3(0.0f));
            composer->DropPickableObject(false, glm::vec3(0.0f));
        }
    }
}

void FightCharacter::SetBodyCollidersAsTriggers(bool value) {
    // Changes only the trigger flag. The attached bodies and m_isRagdollModeOn stay as they are,
    // and the next SetRagdollMode call overwrites what is set here.
    for (const TBodyCollider& part : m_bodyColliders) {
        if (Platform::Collider* collider = part.collider.Get())
            collider->SetIsTrigger(value);
    }
}

// ---- Flags

void FightCharacter::SetHasWon(bool value) {
    FightCharacterController* controller = Controller();
    if (!controller)
        return;
    if (value)
        controller->TriggerHasWon();
    else
        controller->ResetTriggerHasWon();
}

bool FightCharacter::CanMove() const {
    const CombatController* combat = CombatController::GetInstance();
    // Without a combat controller nothing restricts movement, so the answer is true.
    return !combat || !combat->CombatSpecialAttackInUse();
}

// ---- The menu model

void FightCharacter::UpdateItemsAndCharacterSync() {
    // Both fighters may listen to the event, but an enemy ignores it because the menu shows the
    // player's character.
    if (IsPlayer())
        UpdateCharacterVisually();
}

void FightCharacter::UpdateCharacterVisually() {
    // The returned task is dropped, so callers go on without waiting for the model to be redrawn.
    RefreshMenuModel();
}

Platform::Task<void> FightCharacter::RefreshMenuModel() {
    IMainMenuPresence* menu = IMainMenuPresence::GetInstance();
    if (!menu || menu->IsClassSelectorShown())
        co_return;
    FightCharacter* menuFighter = menu->GetMenuFighter();
    if (!menuFighter) {
        Platform::Log::Warning(K_TAG, "the main menu has no fighter to re-dress");
        co_return;
    }
    // It is the menu's fighter that gets the data, not this object, which only received the event.
    // The data is fetched before the render sequence is awaited, so that the sequence finds it in
    // place.
    CharacterParser::RetrieveCharacterData(*menuFighter, false);
    co_await menu->RenderPlayerCharacterSequence();
}

// ---- The blind-rage glow

void FightCharacter::Update() {
    // Entries 0 and 1 are both read below, so fewer than two colours means no glow.
    if (!CombatController::GetInstance() || !AnimateEmissionColors ||
        m_blindRageColorEffect.size() < 2)
        return;
    const float elapsed = static_cast<float>(Platform::Time::TimeSinceStart()) - EmissionStartTime;
    // Ping-pong over 1: up in one second, down in the next.
    const float cycle = std::fmod(std::max(elapsed, 0.0f), 2.0f);
    // At 0.25 s e is 0.25; at 1.25 s the cycle is 1.25 and e is 0.75 on the way down; at 2.5 s the
    // cycle is 0.5 and e is 0.5 again. A start time in the future counts as 0.
    const float e = cycle <= 1 ? cycle : 2 - cycle;
    Platform::Color from = m_blindRageColorEffect[0];
    Platform::Color to = m_blindRageColorEffect[1];
    if (m_lerpingTo0)
        std::swap(from, to);
    const Platform::Color c = from + (to - from) * e;
    m_currentBlindRageColor = c;
    SetCharacterEmission(e, c);
    if (e >= 1)
        m_lerpingTo0 = !m_lerpingTo0;
}

void FightCharacter::SetCharacterEmission(float emission, Platform::Color colour) {
    // The floor is applied before the gamma conversion: an emission of 0.1 is raised to 0.3, which
    // becomes a factor of about 0.58.
    const float k = Platform::LinearToGammaSpace(std::max(emission, K_MIN_EMISSION));
    Platform::Color value = colour * k;
    // Alpha is set explicitly, so it carries the same factor whatever the colour's operator does
    // with it.
    value.a = colour.a * k;
    if (auto composer = GetComponent<ICharacterComposer>())
        composer->SetEmissionColor(value);
}

}  // namespace Korvane
