#pragma once
// Components that take the fighter's clip events by name (registered with
// the animator's event receivers when they wake). The base keeps the fighter
// and the slow-motion settings of its object.
//
// The special attacks' receivers: their sounds, particles and slow motions,
// the latched reactions they set off on the opponent, the tremor's impact and
// the intercept's moment. Slow motions take the values of the object's
// AnimationUtils, or the shipped ones ("Settings/AnimationUtils") without it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class AnimationUtils;
class FightCharacter;
class FightCharacterController;
class FightCharacterParticlesController;
class FightCharacterSoundsPlayer;
struct TTimeScaleParams;

class AnimationEventsReceiver : public Platform::Component {
public:
    Platform::Ref<FightCharacter> Character;
    Platform::Ref<AnimationUtils> m_animationUtils;

protected:
    void Awake() override;
    // Registers one event of this receiver.
    void On(std::string_view function, std::function<void()> handler);
    void OnText(std::string_view function, std::function<void(std::string_view)> handler);
    void OnInt(std::string_view function, std::function<void(int)> handler);

    FightCharacterController* OwnController() const;
    FightCharacterController* EnemyController() const;
    FightCharacterSoundsPlayer* Sounds() const;
    FightCharacterParticlesController* Particles() const;
    // A 3D fight sound at the fighter.
    void Play3D(std::string_view label) const;
    // The opponent's sound in a tower-event fight, else the normal one.
    std::string_view UndeadOr(std::string_view normal, std::string_view undead) const;
    enum class ESlowMotion { DEVASTATING_ATTACK, INTERCEPT, BLEEDING_STRIKE };
    // A full slow motion with the settings of that special attack, and its sound.
    void SlowMotion(ESlowMotion which) const;
    TTimeScaleParams ParamsOf(ESlowMotion which) const;
    // Registers the receiver's events; called from Awake.
    virtual void RegisterEvents() {}
};

class TremorEvents : public AnimationEventsReceiver {
protected:
    void RegisterEvents() override;
};

class DevastatingAttackEvents : public AnimationEventsReceiver {
protected:
    void RegisterEvents() override;
};

class InterceptEvents : public AnimationEventsReceiver {
protected:
    void RegisterEvents() override;
};

class DemoralizingHowlEvents : public AnimationEventsReceiver {
protected:
    void RegisterEvents() override;
};

class BleedingStrikeEvents : public AnimationEventsReceiver {
protected:
    void RegisterEvents() override;
};

class HemorrhageEvents : public AnimationEventsReceiver {
protected:
    void RegisterEvents() override;
};

class BlindRageEvents : public AnimationEventsReceiver {
public:
    // "false": the glow and the looping particles stop; anything else starts them.
    void ToggleBlindRageParticles(std::string_view text);

protected:
    void RegisterEvents() override;
};

}  // namespace Korvane
