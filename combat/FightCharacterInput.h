#pragma once
// The base of a fighter's inputs (the player's thumbs or pad, the combat
// tutorial's script, the AI): each decides once a frame what the fighter
// wants and passes it to the fighter's motion driver (Move). It also reports
// each action it performed, so the tutorial and the opponent can react.
//
// An enabled input hooks the opponent's input onto its own reports; the
// fight controller enables exactly one input per fighter.

#include <map>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Korvane {

class FightCharacter;
class FightCharacterController;

enum class CharacterInputAction : int {
    IDLE = 0,
    LEFT = 1,
    RIGHT = 2,
    FORWARD = 3,
    BACKWARD = 4,
    DODGE_LEFT = 5,
    DODGE_RIGHT = 6,
    DODGE_FORWARD = 7,
    DODGE_BACKWARD = 8,
    ATTACK = 9,
    COVER = 10,
};

class FightCharacterInput : public Platform::Component {
public:
    // Raised after every reported action; read the two fields below.
    Platform::Event<> OnActionDone;
    CharacterInputAction LastActionDone = CharacterInputAction::IDLE;
    // (0, 0) for a heavy or centre blow.
    glm::vec2 LastAttackDirection{0.0f};

    Platform::Ref<FightCharacterController> fightCharacterController;
    Platform::Ref<FightCharacter> fightCharacter;
    // The first input on the opponent's object.
    Platform::Ref<FightCharacterInput> enemyInput;

    // Called when the opponent's input reports an action; no input reacts.
    virtual void EnemyHasDoneAction() {}

    void ActionDone(CharacterInputAction action, glm::vec2 attackDirection);
    // Hooks this input's EnemyHasDoneAction onto other's reports, once.
    void SubscribeToInputEvents(FightCharacterInput& other);
    void UnsubscribeFromInputEvents(FightCharacterInput& other);

    // Neither fighter is in a special attack (always true outside a fight).
    static bool CanMove(const FightCharacter& fighter);
    // A two-handed weapon or a shield in the left hand.
    static bool CanBeCovered(const FightCharacter& fighter);
    // A fight controller exists and its fight is active.
    static bool IsFightActive();
    // The fight scene's pair on a fighter: the user input (enabled on the
    // player's fighter) and the AI (enabled on the opponent's); the fight
    // controller switches them.
    static void AddFighterInputs(FightCharacter& fighter);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The opponent's input, found again if it was not known on creation.
    FightCharacterInput* EnemyInput();

private:
    std::map<const FightCharacterInput*, int> m_subscriptions;
};

}  // namespace Korvane
