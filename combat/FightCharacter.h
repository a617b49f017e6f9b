#pragma once
// The fighter component: one on each fighter model of a fight scene (index 0
// the player's, 1 the opponent) and the character model of the menus.
//
// Its combat state: hit points, the damage of one blow computed from the
// attacker's server lists (never from a random draw of its own), the
// defender's side of a landed blow, applying damage (god mode, cheat death,
// charging the special attacks, the floating text, blood decals, death),
// the end of a special attack's blow; and the timed states that outlast a
// blow: bleeding ticks, stun and the dodge roll. Game-time rules (ticks,
// stun, roll window) run as routines of this component, so they follow the
// time scale and stop with the fighter.
//
// The HUD, the cameras and the composer sit above or beside this library
// and are reached through the interfaces next to this file, each tested for
// presence; the fight controller, the motion driver, the sounds and the
// particles are components found on demand.
//
// Its operations, by file:
//   FightCharacter.cpp          the records and combat data, hit points, the
//                               damage of a blow and its landing, charging
//                               the special attacks, bleeding, stun, the roll
//   FightCharacterBlows.cpp     the hand objects' hit windows, the reach
//                               tests, the attack drawn, the special attacks'
//                               start
//   FightCharacterEquipment.cpp the item maps, the equip rules, the model's
//                               rebuild, the held and worn objects
//   FightCharacterSetUp.cpp     the records by index, the server
//                               notifications, the per-fight set-up, ragdoll,
//                               glow, the menu model's refresh and Update

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "combat/EAttackType.h"
#include "combat/data/FightCharacterSignals.h"
#include "combat/data/TalentTree.h"
#include "foundation/data/InventoryItem.h"
#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class CapsuleCollider;
class Collider;
class ParticleSystem;
class Rigidbody;
namespace Anim {
class AnimatorController;
}
}  // namespace Platform

namespace Korvane {

class ActivateAllRenderers;
class CharacterComposer;
class CharacterData;
class CombatData;
class CombatSkillsController;
class FacialController;
class WearableObject;
class FightCharacterController;
class PickableObject;
class Skill;
enum class EListType : int;

// The animator set that matches what the hands hold.
enum class EAnimationSet : int {
    ONE_1H_LONG_WEAPON_AND_SHIELD = 0,
    ONE_1H_LONG_WEAPON = 1,
    TWO_1H_LONG_WEAPONS = 2,
    ONE_SHORT_WEAPON = 3,
    TWO_SHORT_WEAPONS = 4,
    ONE_2H_SWORD = 5,
    ONE_2H_AXE = 6,
    NO_WEAPON = 7,
    ONE_2H_AXE_ENEMY_VS_FLIPPED = 8,
};
const char* ToName(EAnimationSet set);

// The attacker's current blow; copied into the fight log's attack entry.
struct TAttackDamage {
    // Random from 0 to 10000, drawn for every blow; names the blow in the log.
    float attackId = 0;
    float damage = 0;
    bool isCritical = false;
    // x total bleeding damage, y seconds; (0, 0) starts no bleeding.
    glm::vec2 bleed{0.0f};
    float totalMultiplier = 0;
    float skillsMultiplier = 0;
    float passivesMultiplier = 0;
    bool hasBeenUsed = false;
};

// The model's body parts with a collider of their own.
enum class EBodyLimb : int {
    HEAD = 0,
    BACK = 1,
    PELVIS = 2,
    LEFT_ARM_UP = 3,
    LEFT_ARM_DOWN = 4,
    RIGHT_ARM_UP = 5,
    RIGHT_ARM_DOWN = 6,
    LEFT_LEG_UP = 7,
    LEFT_LEG_DOWN = 8,
    RIGHT_LEG_UP = 9,
    RIGHT_LEG_DOWN = 10,
    ASS = 11,
    LEFT_KNEE = 12,
    RIGHT_KNEE = 13,
};

struct TBodyCollider {
    EBodyLimb limb = EBodyLimb::HEAD;
    Platform::Ref<Platform::Collider> collider;
};

class FightCharacter : public Platform::Component {
public:
    enum class EDamageReceivedType : int { NORMAL = 0, COVER = 1 };

    FightCharacter();
    ~FightCharacter() override;

    // Per fighter.
    Platform::Event<> OnCharacterUpdated;
    Platform::Event<> OnCharacterInit;
    // (attacker, the special attack's name or empty for a normal blow).
    Platform::Event<FightCharacter&, const std::string&> OnCharacterHasAttacked;
    Platform::Event<Skill&> SkillUsedEvent;
    Platform::Event<> DamageReceivedTutorial;
    // (index, hit points, maximum) when hit points are set at fight start.
    static inline Platform::Event<int, float, float> InitHealthPoints;
    // (index, hit points); raised for both fighters on every applied damage.
    static inline Platform::Event<int, float> DamageReceived;
    // The characters are ready; the loading screen listens.
    static inline Platform::Event<>& OnHideLoadingScreen =
        FightCharacterSignals::OnHideLoadingScreen;

    // 0 the player's fighter, 1 the opponent.
    int m_characterIndex = 0;
    Platform::Ref<FightCharacter> m_enemy;

    float HealthPoints = 0;
    float FinalMaxHealthPoints = 0;
    // Damage is shown and reported but takes no hit points and charges nothing.
    bool godMode = false;
    // In its own special attack: takes no damage.
    bool doingSpecialAttack = false;
    TAttackDamage m_currentAttackDamage;
    EDamageReceivedType m_lastDamageReceivedType = EDamageReceivedType::NORMAL;
    bool LastAttackHurt = false;
    bool HasLost = false;
    // Share of the maximum at which the fight music steps up.
    float hpBarPercentageToIncrementMusic = 0.4f;
    int m_healthPointsToIncrementMusic = 0;
    float m_lastDamageTextSpawnTime = 1;
    // Set on this fighter by the opponent's howl; 1 = no howl.
    float m_demoralizingHowlActiveDamageMultiplier = 1;
    float m_blindRageActiveDamageMultiplier = 1;
    // Forced counter-attack and blow counters, kept for the fight controller and the AI.
    bool ForceAttack = false;
    float AttacksReceivedToForceAttack = 0;
    float AttacksReceived = 0;

    // Stun.
    float StunTime = 0;
    float m_currentStunTime = 0;
    // The stun effect shown over the fighter; may be null.
    Platform::Ref<Platform::GameObject> m_stunnedEffect;
    // Roll.
    bool CanUseRoll = false;
    bool IsRolling = false;
    bool SetRollAnimation = false;

    // Set-up state the motion driver reads; 1 and false on creation.
    float MovementSpeedFactor = 1;
    bool HasSurrendered = false;
    // What the hands hold, as the equipment rules leave it.
    bool m_has2HWeaponEquipped = false;
    bool m_hasLeftHandObject = false;

    // Open attack windows of the right-hand object; not clamped.
    int m_rightHandObjectActivations = 0;

    // ---- Set-up (FightCharacterSetUp.cpp)
    // The main collider and body, and the body parts' colliders (the ragdoll).
    Platform::Ref<Platform::Collider> m_capsuleCollider;
    Platform::Ref<Platform::Rigidbody> m_rigidBody;
    std::vector<TBodyCollider> m_bodyColliders;
    bool m_isRagdollModeOn = false;
    // The intercept camera's inertia while this fighter intercepts.
    float m_interceptInertia = 3;
    // The blind-rage glow: between the first two colours while animating.
    bool AnimateEmissionColors = false;
    float EmissionStartTime = 0;
    std::vector<Platform::Color> m_blindRageColorEffect;
    Platform::Color m_currentBlindRageColor{0, 0, 0, 1};
    bool m_lerpingTo0 = false;

    // This fight's special attacks, made by SetUpCombatSkillsController; may be null.
    CombatSkillsController* GetCombatSkillsController() const {
        return m_combatSkillsController.get();
    }
    void SetUpCombatSkillsController();
    // Hit points 0, speed factor 1.
    void ResetAll();
    void InitPickableObjects();
    void InitAttackSpeed();
    // Ragdoll on: animator off, main collider off, body kinematic, body
    // parts solid and free, held objects dropped. Off: the reverse.
    void SetRagdollMode(bool value);
    void ChangeRagdollMode() { SetRagdollMode(!m_isRagdollModeOn); }
    void SetBodyCollidersAsTriggers(bool value);
    // True plays the victory trigger, false resets it.
    void SetHasWon(bool value);
    // In a fight: while neither fighter is in a special attack.
    bool CanMove() const;
    // The menu model re-dressed after the server changed the equipment or the inventory.
    void UpdateItemsAndCharacterSync();
    void UpdateCharacterVisually();
    // The glow's colour at that brightness (never below 0.3 before gamma).
    void SetCharacterEmission(float emission, Platform::Color colour);

    bool IsPlayer() const { return m_characterIndex == 0; }
    bool IsEnemy() const { return m_characterIndex == 1; }

    // The bound record; its talent tree is this fighter's.
    CharacterData* GetCharacterData() const { return m_characterData; }
    // Binds the record and its talent tree to this fighter.
    void SetCharacterData(CharacterData* record);
    // The record's tree, or the fighter's own empty one while unbound.
    TalentTree& Talents();
    const TalentTree& Talents() const;

    // The player's fight data for index 0, the enemy's otherwise.
    CombatData& GetCombatData() const;

    // Per-fight initialisation: hit points zeroed, then set from the fight data.
    void Init(bool waitForTexture);
    void InitMaxHealthPoints();
    // Hit points over the maximum; 1 (and one logged error) when there is no maximum.
    float GetHealthPointsShare() const;

    // The defender's side of a landed blow: the damage done, or -1 when the
    // fight is not active. byRightHand is not used; the collider may be null.
    float HasBeenAttacked(bool byRightHand, Platform::Collider* injuredCollider,
                          bool isNormalAttack, bool reproduceDefaultInjuredAnimation);
    // Computes this fighter's blow from its own side's lists.
    void SetLastAttackDamage(bool canBeCrit, bool canBleed, bool breakCover, bool canMiss);
    // The attacker's side after the defender took the blow.
    void HasAttacked(PickableObject* pickableObject);
    void Hurt(float finalDamage, bool isBleedingDamage);
    void ChargeSkills(float charge);
    Platform::Routine ShowDamageText(float finalDamage, bool isBleeding, std::string message,
                                     bool isReflected);
    EListType GetDamageListType(bool breakCover) const;
    bool IsInCover() const;
    bool GetLastAttackBreakCover() const;
    EAttackType GetLastAttackDirection() const;
    // The attacker's forward, turned ±90 degrees for side blows.
    glm::vec3 CalculateDamageDirection(EAttackType attackSide) const;
    // The end of a special attack's last blow.
    void BlowEnded();
    void ResetSpecialAttackDamages();

    // Bleeding from the opponent's current blow; attackId -1 draws a new id.
    void StartBleeding(float extraDamageMultiplier, float attackId);
    Platform::Routine Bleed(int damagePerTick, int totalSeconds, float totalDamage, float attackId);

    bool IsStunned() const { return m_isStunned; }
    // Also shows or hides the stun effect.
    void SetIsStunned(bool value);
    Platform::Routine Stun();
    // StunTime = stunTime and the stun routine starts over.
    void CallStun(float stunTime);

    void RollCharacterIfPossible();
    Platform::Routine ResetIsRolling();
    void ResetIsRollingFromAnimation();
    void PlayEvadeSound();

    // The hand objects leave use; the stun calls them too.
    void SetRightHandObjectInUseOff(const std::string& lastSkillAttack);
    void SetLeftHandObjectInUseOff();
    // The state of an interrupted tremor: its charge is lost.
    void TremorDeactivated();

    // ---- Blows, reach and special-attack use (FightCharacterBlows.cpp)
    // The hit moment of a swing: counts inside a layer-0 "attack" state out of
    // any transition, for a special attack's blow (its name as skillParams) or
    // in a forced counter-attack. The blow is resolved before the object goes
    // into use.
    void SetRightHandObjectInUseAttackOn(const std::string& skillParams);
    void SetLeftHandObjectInUseAttackOn();
    void SetRightHandObjectInUseDefenseOn();
    void SetLeftHandObjectInUseDefenseOn();
    // Takes the hand events of this fighter's clips; called when it wakes.
    void RegisterBlowEvents();

    // Distance to the opponent; false from every reach test without one.
    float DistanceToEnemy() const;
    // The distance is strictly below the attack type's reach.
    bool IsAttackTypeOnHitRange(EAttackType attackType) const;
    // max(1, distance - offset) strictly below the reach (the AI's test).
    bool IsAttackTypeInRange(EAttackType attackType, float offset) const;
    // Owns the special attack and the squared distance is at most its squared reach.
    bool IsSkillOnHitRange(ESkillName skillName) const;
    std::vector<EAttackType> AttacksInRange() const;
    // CENTER for an empty list.
    static EAttackType GetRandomAttackFromPossibleList(const std::vector<EAttackType>& attacks);
    static glm::vec2 GenerateVectorBasedOnESideInput(EAttackType attackType);
    static glm::vec2 GetRandomAttackAndDirectionFromList(const std::vector<EAttackType>& attacks);

    bool TryUseSkill(ESkillName skillName);
    bool UseSkill(Skill& skill);
    bool IsAnySkillAvailable() const;
    void SetSkillsInitialCharge();
    // Restarts the special attack's duration routine on this fighter.
    void StartSkillDuration(Skill& skill);
    void InterceptAndUseSkill();
    void UseIntercept();
    void TremorDone();
    // The running duration routine of each special attack.
    std::map<ESkillName, Platform::RoutineHandle> m_skillDurations;
    // What the worn torso and legs are made of, as the equipment leaves them.
    EItemMaterialType CurrentTorsoWeight = EItemMaterialType::NONE;
    EItemMaterialType CurrentLegsWeight = EItemMaterialType::NONE;
    // A fall's clip event: plate sounds for metal on the torso or legs.
    void PlayBodyFallSound();
    const char* BodyFallSoundLabel() const;

    // ---- Equipment and model assembly (FightCharacterEquipment.cpp)
    using AnimatorControllerPtr = std::shared_ptr<const Platform::Anim::AnimatorController>;
    // Equipment by slot key: "helm", "chest", "hands", "feet", "leftHand", "rightHand".
    std::map<std::string, InventoryItemPtr> EquippedItems;
    // Base body parts: "head", "hair", "beard".
    std::map<std::string, InventoryItemPtr> EquippedBaseItems;
    // A whole-body model replacing the parts (opponents only).
    std::string ModelMesh;
    bool IsCarrying2hWeapon = false;
    bool IsDualWielding = false;
    bool HasShield = false;
    EAnimationSet m_animationSet = EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD;
    EAnimationSet m_menuAnimationSet = EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD;
    std::vector<AnimatorControllerPtr> m_animators;
    std::vector<AnimatorControllerPtr> m_menuAnimators;
    std::map<EAnimationSet, AnimatorControllerPtr> m_animatorTable;
    std::map<EAnimationSet, AnimatorControllerPtr> m_menuAnimatorTable;
    // Forces one animator assignment in the main menu's versus section.
    bool k_forceAssign = false;
    // Pieces of the model set on the template.
    Platform::Ref<Platform::ParticleSystem> m_levelUpParticles;
    Platform::Ref<ActivateAllRenderers> activateAllRenderers;

    CharacterComposer* GetComposer() const;
    FacialController* GetFacialController() const;
    PickableObject* LeftPObject() const;
    PickableObject* RightPObject() const;
    void SetLeftPObject(PickableObject* object);
    void SetRightPObject(PickableObject* object);
    // The composer's worn armour per slot; empty without a composer.
    std::map<EWearableObjectType, Platform::Ref<WearableObject>> ArmorObjects() const;

    // False when an equip rule refuses the item; nothing is rebuilt here.
    bool SetItem(InventoryItemPtr inventoryItem, const std::string& key, EObjectSlot slot);
    void RemoveItem(const std::string& key, EObjectSlot slot, bool setNaked, bool addEmptyObject);
    InventoryItemPtr GetSharedInventoryItemFromExcelId(int excelId) const;
    InventoryItemPtr GetInventoryItemFromMongoID(const std::string& instanceId) const;
    int GetItemIDFromInventory(const std::string& instanceId) const;
    bool InventoryContainsItemDef(int excelId) const;
    bool IsItemDefEquipped(int excelId) const;
    bool CanEquipItem(const ItemDef& def) const;
    // The equipment unlocks of the talents (shield, two-handed, daggers).
    void CheckForEquipmentUnlockInTalents();
    WearableObject* GetEquippedWearableObjectForSlot(EWearableObjectType type) const;
    // Rebuilds the model from the maps, part by part, each add awaited.
    Platform::Task<void> UpdateCharacter(bool fillItems);
    void FillItems();
    void AssignController();
    void SetModelScale();
    void SetModelScaleToOne();
    void SetModelMesh();
    // Builds the animator tables from the arrays (when the component wakes).
    void BuildAnimatorTables();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindRecordsByIndex();
    void SubscribeServerEvents();
    void UnsubscribeServerEvents();
    Platform::Task<void> RefreshMenuModel();

    FightCharacterController* Controller() const;
    void AwakeEquipment();
    const std::string& ObjectName() const;

    CharacterData* m_characterData = nullptr;
    TalentTree m_unboundTalents;
    bool m_isStunned = false;
    Platform::RoutineHandle m_stunRoutine;
    mutable bool m_noMaximumLogged = false;
    std::unique_ptr<CombatSkillsController> m_combatSkillsController;
    // The server notifications followed while the fighter lives.
    int m_equippedItemsListener = 0;
    int m_savedTalentsListener = 0;
    int m_talentsResetListener = 0;
    int m_inventoryListener = 0;
    int m_equipAllItemsListener = 0;  // debug builds
};

}  // namespace Korvane
