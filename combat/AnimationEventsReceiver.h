#pragma once
// Components that take the fighter's clip events by name (registered with
// the animator's event receivers when they wake). The base keeps the fighter
// and the slow-motion settings of its object.
//
// The special attacks' receivers: their latched reactions on the opponent
// and their sounds are played here; the parts that belong to the special
// attacks themselves (slow motion, particles, the impacts, the cameras) are
// recorded by name until the special attacks come.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class AnimationUtils;
class FightCharacter;
class FightCharacterController;
class FightCharacterSoundsPlayer;

class AnimationEventsReceiver : public Platform::Component {
public:
    Platform::Ref<FightCharacter> Character;
    Platform::Ref<AnimationUtils> m_animationUtils;

    // Calls made on the parts still to come, in order.
    std::vector<std::string> m_recordedCalls;

protected:
    void Awake() override;
    // Registers one event of this receiver.
    void On(std::string_view function, std::function<void()> handler);
    void OnText(std::string_view function, std::function<void(std::string_view)> handler);
    void OnInt(std::string_view function, std::function<void(int)> handler);

    FightCharacterController* OwnController() const;
    FightCharacterController* EnemyController() const;
    FightCharacterSoundsPlayer* Sounds() const;
    void Record(std::string call) { m_recordedCalls.push_back(std::move(call)); }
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
protected:
    void RegisterEvents() override;
};

}  // namespace Korvane
