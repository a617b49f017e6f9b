#pragma once
// The scripted combat tutorial as the fight controller starts it. The
// tutorial registers itself while it lives (set when it wakes, cleared when
// it goes); with none registered its steps are skipped.

namespace Korvane {

enum class TutorialCombatEventType : int {
    INITIALIZE_AND_MOVEMENT = 0,
};

class ITutorialManagerCombat {
public:
    static ITutorialManagerCombat* GetInstance() { return s_instance; }
    static void SetInstance(ITutorialManagerCombat* instance) { s_instance = instance; }

    // Starts that step after delayMilliseconds; not awaited by the caller.
    virtual void StartTutorialCombatEvent(TutorialCombatEventType type, int delayMilliseconds) = 0;

protected:
    ~ITutorialManagerCombat() = default;

private:
    static inline ITutorialManagerCombat* s_instance = nullptr;
};

}  // namespace Korvane
