#include "combat/AnimationEventsReceiver.h"

#include <functional>

#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "foundation/util/AnimationUtils.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/GameObject.h"

namespace Korvane {

namespace Events = Platform::Anim::AnimationEvents;

void AnimationEventsReceiver::Awake() {
    Character = GetComponent<FightCharacter>();
    m_animationUtils = GetComponent<AnimationUtils>();
    RegisterEvents();
}

void AnimationEventsReceiver::On(std::string_view function, std::function<void()> handler) {
    Events::AddReceiver(*this, function, std::move(handler));
}

void AnimationEventsReceiver::OnText(std::string_view function,
                                     std::function<void(std::string_view)> handler) {
    Events::AddReceiver(*this, function,
                        [handler = std::move(handler)](const Platform::Anim::AnimationEvent& e) {
                            handler(e.stringParameter);
                        });
}

void AnimationEventsReceiver::OnInt(std::string_view function, std::function<void(int)> handler) {
    Events::AddReceiver(*this, function,
                        [handler = std::move(handler)](const Platform::Anim::AnimationEvent& e) {
                            handler(e.intParameter);
                        });
}

FightCharacterController* AnimationEventsReceiver::OwnController() const {
    return GetComponent<FightCharacterController>().Get();
}

FightCharacterController* AnimationEventsReceiver::EnemyController() const {
    FightCharacter* fighter = Character.Get();
    FightCharacter* enemy = fighter ? fighter->m_enemy.Get() : nullptr;
    return enemy ? enemy->GetComponent<FightCharacterController>().Get() : nullptr;
}

FightCharacterSoundsPlayer* AnimationEventsReceiver::Sounds() const {
    return GetComponent<FightCharacterSoundsPlayer>().Get();
}

void TremorEvents::RegisterEvents() {
    On("PlayEffortFXEvent", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayEffortFX(1.0f);
    });
    On("TremorDoneEvent", [this] {
        Record("TremorDone");
        if (FightCharacter* fighter = Character.Get())
            fighter->TremorDone();
    });
}

void DevastatingAttackEvents::RegisterEvents() {
    On("SetTimeScaleDevastingAttack", [this] { Record("SetTimeScaleDevastingAttack"); });
    On("PlayDevastatingAttackEffort", [this] { Record("PlayDevastatingAttackEffort"); });
}

void InterceptEvents::RegisterEvents() {
    On("UseInterceptEvent", [this] {
        Record("UseIntercept");
        if (FightCharacter* fighter = Character.Get())
            fighter->UseIntercept();
    });
    On("SetTimeScaleIntercept", [this] { Record("SetTimeScaleIntercept"); });
    On("PlayInterceptEffort", [this] { Record("PlayInterceptEffort"); });
}

void DemoralizingHowlEvents::RegisterEvents() {
    On("ActivateDemoralizingHowlParticles",
       [this] { Record("ActivateDemoralizingHowlParticles"); });
}

void BleedingStrikeEvents::RegisterEvents() {
    // A strike that failed its range check slows nothing and hits no one.
    On("SetTimeScaleBleedingStrike", [this] {
        const FightCharacterController* own = OwnController();
        if (!own || !own->m_bleedingStrikeFailed)
            Record("SetTimeScaleBleedingStrike");
    });
    On("LaunchBleedingStrikeReceivedOnEnemy", [this] {
        const FightCharacterController* own = OwnController();
        if (own && own->m_bleedingStrikeFailed)
            return;
        if (FightCharacterController* enemy = EnemyController())
            enemy->ActivatePersistentInputBleedingStrikeReceived(true);
    });
    On("PlayBleedingStrikeEffort", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayEffortFX(1.0f);
    });
    On("PlayPunchFX", [this] { Record("PlayPunchFX"); });
    On("BleedingStrikeReceivedEvent", [this] { Record("BleedingStrikeReceivedEvent"); });
    On("PlayBleedingStrikeReceived", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayHurtFX();
    });
}

void HemorrhageEvents::RegisterEvents() {
    On("LaunchHemorrhageReceivedOnEnemy", [this] {
        const FightCharacterController* own = OwnController();
        if (own && own->m_hemorrhageFailed)
            return;
        if (FightCharacterController* enemy = EnemyController())
            enemy->ActivatePersistentInputHemorrhageReceived(true);
    });
    On("PlayHemorrhageEffort", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayEffortFX(1.0f);
    });
    On("HemorrhageReceivedEvent", [this] { Record("HemorrhageReceivedEvent"); });
    On("PlayHemorrhageHitEvent", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayHitSoundFX();
    });
    On("PlayHemorrhageReceived", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayHurtFX();
    });
}

void BlindRageEvents::RegisterEvents() {
    On("PlayBlindRageEffort", [this] { Record("PlayBlindRageEffort"); });
    OnText("ToggleBlindRageParticles", [this](std::string_view text) {
        Record("ToggleBlindRageParticles(" + std::string(text) + ")");
    });
}

}  // namespace Korvane
