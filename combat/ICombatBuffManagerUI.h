#pragma once
// The fight HUD's buff and debuff icons as the fight engine calls them. The
// HUD's buff manager implements it and registers itself while it lives (set
// when it wakes, cleared when it goes); callers test for presence, since the
// HUD exists only in the fight scene.

namespace Korvane {

class ICombatBuffManagerUI {
public:
    enum class EType : int { BUFF = 0, DEBUFF = 1 };
    enum class ECondition : int {
        NONE = 0,
        INCREASE_DAMAGE_BLIND_RAGE = 1,
        STUN_TREMOR = 2,
        DECREASE_DAMAGE_DEMORALIZING_HOWL = 3,
        BLEED = 4,
        ROLL = 5,
    };

    // The registered instance, or null.
    static ICombatBuffManagerUI* GetInstance() { return s_instance; }
    static void SetInstance(ICombatBuffManagerUI* instance) { s_instance = instance; }

    // Shows an icon over the HUD panel of the fighter (0 the player, 1 the
    // opponent) for duration seconds.
    virtual void ShowBuff(EType type, int characterIndex, ECondition condition, float duration) = 0;
    // Hides the first shown icon with that condition and fighter.
    virtual void HideBuff(ECondition condition, int characterIndex) = 0;

protected:
    ~ICombatBuffManagerUI() = default;

private:
    static inline ICombatBuffManagerUI* s_instance = nullptr;
};

}  // namespace Korvane
