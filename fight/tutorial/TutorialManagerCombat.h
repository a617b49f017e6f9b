#pragma once
// The first fight's lesson. It watches the distance between the fighters
// each frame, counts the opponent's hurts, rigs the special attacks' charges,
// switches the opponent between a scripted input and its fight AI and grants
// and takes invulnerability; six scene-authored step events show each stage.
//
//   movement -> approach -> attack lesson (charged attack inside)
//            -> dodge lesson (attempts until one passes unhurt)
//            -> free fight with rigged intercept and devastating attack
//            -> the opponent's tremor ends the script
//
// The fight controller starts it (INITIALIZE_AND_MOVEMENT) only while the
// tutorial has no completed block. The HUD and the results screen report
// the tutorial's fight blocks through SetLastCompletedBlock. A missing skill
// or button is logged and its stage skipped; the script still ends.

#include <vector>

#include "combat/ITutorialManagerCombat.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/UIEvent.h"

#include <glm/vec3.hpp>

namespace Korvane {

class FightCharacter;
class FightCharacterInputAI;
class FightCharacterInputTutorial;
class FightCharacterInputUser;
class Skill;
class SkillButton;
class TutorialCombatUI;

class TutorialManagerCombat : public Platform::Component, public ITutorialManagerCombat {
public:
    static constexpr float K_TREMOR_UNUSABLE_CHARGE = -100000000.0f;
    static constexpr float K_NO_FORCED_COUNTER = -999.0f;
    static constexpr float K_INTERCEPT_START_SHARE = 0.85f;
    static constexpr float K_DEVASTATOR_START_SHARE = 0.25f;
    static constexpr int K_CHARGED_LESSON_DELAY_MS = 500;
    static constexpr int K_INTERCEPT_HINT_DELAY_MS = 250;
    static constexpr int K_TREMOR_DELAY_MS = 3500;

    // What one hurt of the opponent does in the attack lesson.
    struct HitReaction {
        bool hideHint = false;
        bool coverAndGodMode = false;
        bool chargedLesson = false;
        bool endLesson = false;
    };
    // The attack lesson's table: hit n (from 1), whether it was a charged
    // blow, and the charged lesson's pending flag (cleared here).
    static HitReaction ReactToEnemyHit(int n, bool charged, bool& showChargedAttackTutorial);

    // Set in the scene (the fighters and inputs are found on the fight
    // controller's fighters when left unset).
    Platform::Ref<FightCharacter> player;
    Platform::Ref<FightCharacter> enemy;
    Platform::Ref<FightCharacterInputUser> playerInput;
    Platform::Ref<FightCharacterInputAI> enemyNormalAI;
    Platform::Ref<FightCharacterInputTutorial> enemyTutorialAI;
    Platform::Ref<Platform::GameObject> playerStartPosition;
    float maxStartDistance = 2.0f;
    float maxPlayerAndEnemyDistance = 6.0f;
    Platform::Ref<TutorialCombatUI> tutorialCombatUI;
    // One per TutorialCombatEventType, by its value.
    std::vector<Platform::UIEvent<>> newTutorialCombatEvents;
    Platform::Ref<Platform::GameObject> blockLeft;
    Platform::Ref<Platform::GameObject> blockRight;

    glm::vec3 playerPos{0.0f};
    glm::vec3 enemyPos{0.0f};
    int enemyHitsReceived = 0;
    bool canShowHandAttack = true;
    bool checkMovementTutorialDistance = false;
    bool checkAttackTutorialDistance = false;
    bool checkDodgeTutorialDistance = false;
    bool checkPlayerTooFarFromEnemy = false;
    bool showChargedAttackTutorial = true;
    bool hasPlayerReceivedDamage = true;
    bool startDogeTutorial = false;
    Platform::Ref<SkillButton> playerSkillButtonIntercept;
    Platform::Ref<SkillButton> playerSkillButtonDevastator;
    bool playerUsedIntercept = false;
    bool playerUsedDevastator = false;

    // Scene-bound operations (the step events call them).
    void Initialize();
    void ForceEnemyMove(bool move);
    void ForceEnemyCover(bool cover);
    void ForceEnemyAttack(bool attack);
    void EnableDodgeTutorial(bool enable);
    void EnablePlayerMovement(bool enable);
    void ToggleEnemyTutorialAI(bool toggle);
    void ShowInterceptTutorialArrow(bool show);
    void BlockAllScreenExceptInterceptor();

    void StartTutorialCombatEvent(TutorialCombatEventType type, int delayMilliseconds) override;
    Platform::Task<void> StartTutorialCombatEventAsync(TutorialCombatEventType type,
                                                       int miliSecondsDelay);
    void SetLastCompletedBlock(int blockIndex) override;

    // The opponent's tremor, held unusable until the tremor stage.
    Skill* EnemySkillTremor() const;
    bool IsScriptOver() const { return m_scriptOver; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResolveFighters();
    void RunChecks();
    void OnPlayerAction();
    void OnEnemyHurtInAttackLesson();
    void EndAttackLesson();
    void TryDodge();
    void OnPlayerHurtInDodgeLesson();
    void OnPlayerDodge();
    void OnPlayerHurtSpecialChecks();
    void OnPlayerSkillUsed(Skill& skill);
    void OnEnemySkillUsed(Skill& skill);
    Platform::Task<void> PrepareTremor();
    void OnEnemyHurtTryTremor();
    void HideHint();
    void StopScript();
    void SetTimeScale(float scale);
    void ShowSkillArrow(SkillButton* button, bool show);

    glm::vec3 m_startPoint{0.0f};
    bool m_holdTremor = false;
    bool m_scriptOver = false;
    bool m_interceptHintRaised = false;
    int m_enemyHurtLesson = 0;
    int m_playerHurtDodge = 0;
    int m_playerDodge = 0;
    int m_playerHurtSpecial = 0;
    int m_playerAction = 0;
    int m_playerSkill = 0;
    int m_enemySkill = 0;
    int m_enemyHurtTremor = 0;
};

}  // namespace Korvane
