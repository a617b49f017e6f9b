#pragma once
// The fight scene's controller: the two fighters, whether the fight is
// active, the special-attack cameras and the end of the fight. One instance,
// registered while it lives (GetInstance is null outside a fight scene).
//
// It gives the fight log its readings of the running fight while it lives.
// For now only what the fighters call: the fight flow itself (start, pause,
// speeds, the end with its winner and slow motion) comes with the flow
// controller; EndCombat is recorded until then.

#include <string>
#include <vector>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/TalentTree.h"
#include "platform/core/Component.h"

namespace Korvane {

class FightCharacter;

class CombatController : public Platform::Component, public CombatActionsLogger::IFightReadings {
public:
    // The live instance, or null.
    static CombatController* GetInstance() { return m_instance; }

    // Scene objects of the fight camera and the special-attack cameras, each
    // carrying an IFightCameraController; may be null.
    Platform::Ref<Platform::GameObject> m_combatCamera;
    Platform::Ref<Platform::GameObject> m_interceptCamera;
    Platform::Ref<Platform::GameObject> m_devastatingAttackCamera;
    Platform::Ref<Platform::GameObject> m_bleedingStrikeCamera;

    // The player's fighter (index 0) and the opponent (index 1).
    Platform::Ref<FightCharacter> m_player;
    Platform::Ref<FightCharacter> m_enemy;

    // Blows, damage and the AI count only while it is set.
    bool IsCombatActive() const { return m_isCombatActive; }
    void SetCombatActive(bool active);
    bool m_isCombatEnded = false;

    // A fighter's hit points crossed 0.
    void EndCombat();

    // The log's readings: the fighters' hit points (0 for a missing one) and
    // the game time since the fight's scenes loaded.
    float PlayerHitPoints() const override;
    float EnemyHitPoints() const override;
    double TimeSinceCombatStart() const override;

    // Calls made on the parts still to come, in order.
    std::vector<std::string> m_recordedCalls;

    // ---- Blow resolution
    // Landed player blows the opponent must take before it is made to strike back.
    int aiMaxAttacksReceivedToForceAttack = 0;

    // Both fighters' attack events, and while the tutorial is not done the
    // player's damage; the fight's start subscribes them. Again: nothing doubled.
    void SubscribeFighterEvents();
    void UnsubscribeFighterEvents();

    // A fighter's hit moment: angle, then reach, then a roll dodge or the blow settled.
    void OnCharacterHasAttacked(FightCharacter& attacker, const std::string& skillUsed);
    bool CheckIfAttackIsInAngleToHit(const FightCharacter& attacker) const;
    bool CheckIfAttackerIsOnHitRange(const FightCharacter& attacker,
                                     const std::string& skillUsed) const;
    void HandleAttackInRoll(FightCharacter& attacker);
    void HandleAttack(FightCharacter& attacker, const std::string& skillUsed);
    float GetAttackMultiplierValue(const FightCharacter& attacker) const;
    bool GetIsBlockedAttack(const FightCharacter& attacker) const;
    bool MustReproduceDefaultInjuredAnimation(const FightCharacter& attacker,
                                              const std::string& skillUsed) const;
    // Below a quarter of its hit points the player's fighter takes no more.
    void TutorialPlayerReceivedDamage();
    // The defender of a blow by this fighter, or null.
    FightCharacter* DefenderOf(const FightCharacter& attacker) const;

    // The special-attack cameras and the intercept camera's inertia; recorded
    // until the cameras come.
    void ToggleActionCamera(ESkillName skill, const FightCharacter& fighter, bool active,
                            float waitTime);
    void SetCameraInertiaEffect(const FightCharacter& fighter, bool high);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline CombatController* m_instance = nullptr;
    bool m_isCombatActive = false;

    struct Subscription {
        Platform::Ref<FightCharacter> fighter;
        int attacked = 0;
        int tutorialDamage = 0;
    };
    std::vector<Subscription> m_subscriptions;
};

}  // namespace Korvane
