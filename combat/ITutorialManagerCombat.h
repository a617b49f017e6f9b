#pragma once
// The scripted combat tutorial as the fight controller and the HUD reach it.
// The tutorial registers itself while it lives (set when it wakes, cleared
// when it goes); with none registered its steps are skipped.

namespace Korvane {

enum class TutorialCombatEventType : int {
    INITIALIZE_AND_MOVEMENT = 0,
    ATTACK = 1,
    CHARGED_ATTACK = 2,
    PREPARE_DODGE = 3,
    DODGE = 4,
    PLAYER_INTERCEPT = 5,
};

inline const char* ToName(TutorialCombatEventType type) {
    switch (type) {
        case TutorialCombatEventType::INITIALIZE_AND_MOVEMENT:
            return "INITIALIZE_AND_MOVEMENT";
        case TutorialCombatEventType::ATTACK:
            return "ATTACK";
        case TutorialCombatEventType::CHARGED_ATTACK:
            return "CHARGED_ATTACK";
        case TutorialCombatEventType::PREPARE_DODGE:
            return "PREPARE_DODGE";
        case TutorialCombatEventType::DODGE:
            return "DODGE";
        case TutorialCombatEventType::PLAYER_INTERCEPT:
            return "PLAYER_INTERCEPT";
    }
    return "";
}

class ITutorialManagerCombat {
public:
    static ITutorialManagerCombat* GetInstance() { return s_instance; }
    static void SetInstance(ITutorialManagerCombat* instance) { s_instance = instance; }

    // Starts that step after delayMilliseconds; not awaited by the caller.
    virtual void StartTutorialCombatEvent(TutorialCombatEventType type, int delayMilliseconds) = 0;
    // A tutorial block of this fight is over: the server is told.
    virtual void SetLastCompletedBlock(int blockIndex) = 0;

protected:
    ~ITutorialManagerCombat() = default;

private:
    static inline ITutorialManagerCombat* s_instance = nullptr;
};

}  // namespace Korvane
