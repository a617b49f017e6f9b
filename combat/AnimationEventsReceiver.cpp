/*
 * Ties the function names carried by animation events to what happens in the fight: sounds,
 * particles, slow motion, camera shakes and changes to either fighter. Awake caches the fighter
 * and its time scales, then RegisterEvents binds the handlers, with a separate set for each
 * special move. The handlers look up the other components when an event fires and skip the part
 * whose component is missing. Slow motion takes its values from the fighter's own AnimationUtils
 * or, without one, from a text asset read once and shared by all receivers.
 */
#include "combat/AnimationEventsReceiver.h"

#include <cmath>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/CombatSkillsController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/IFightCameraController.h"
#include "combat/TimeController.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/util/AnimationUtils.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

namespace Events = Platform::Anim::AnimationEvents;

namespace {

constexpr const char* K_TAG = "AnimationEventsReceiver";
constexpr const char* K_SHIPPED_TIME_SCALES = "Settings/AnimationUtils";
// How long after the rage loop is stopped its particle object is disabled.
constexpr float K_BLIND_RAGE_LOOP_OFF_SECONDS = 3.5f;

// Used for fighters that carry no AnimationUtils of their own.
struct ShippedTimeScales {
    TTimeScaleParams devastating;
    TTimeScaleParams intercept;
    TTimeScaleParams bleeding;
};

// A finite number at or above 0, else the default (1 for a scale, 0 for a phase).
float ReadParam(const nlohmann::json& map, const char* key, float fallback) {
    const auto found = map.find(key);
    if (found == map.end() || !found->is_number())
        return fallback;
    const double value = found->get<double>();
    // There is an upper limit as well, and values outside the range are replaced, not clamped:
    // both -1 and 20000 give the fallback.
    return std::isfinite(value) && value >= 0 && value <= 1e4 ? static_cast<float>(value)
                                                              : fallback;
}

TTimeScaleParams ReadParams(const nlohmann::json& root, const char* key) {
    TTimeScaleParams params;
    const auto found = root.find(key);
    if (found == root.end() || !found->is_object())
        return params;
    params.timeScale = ReadParam(*found, "timeScale", 1);
    params.fadeIn = ReadParam(*found, "fadeIn", 0);
    params.inTime = ReadParam(*found, "inTime", 0);
    params.fadeOut = ReadParam(*found, "fadeOut", 0);
    return params;
}

// The asset is read on first use and kept for the rest of the program. A failure is kept too, so
// the error is logged once and the asset is not tried again.
const ShippedTimeScales& Shipped() {
    static const ShippedTimeScales shipped = [] {
        ShippedTimeScales values;
        const std::optional<std::string> text = Platform::Assets::ReadText(K_SHIPPED_TIME_SCALES);
        // Missing text becomes a null JSON value and broken text a discarded one; neither is an
        // object, so one check handles both.
        const nlohmann::json root =
            text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!root.is_object()) {
            Platform::Log::Error(K_TAG, "no readable \"" + std::string(K_SHIPPED_TIME_SCALES) +
                                            "\"; special attacks do not slow the fight");
            return values;
        }
        // The keys have to match the asset letter for letter, "Devasting" included; a key that is
        // not found gives default values without a log line.
        values.devastating = ReadParams(root, "TimeScaleDevastingAttack");
        values.intercept = ReadParams(root, "TimeScaleIntercept");
        values.bleeding = ReadParams(root, "TimeScaleBleedingStrike");
        return values;
    }();
    return shipped;
}

// Both conditions are needed: in a tower event the player's own fighter keeps the normal sounds,
// and so do enemies in other modes. A null fighter counts as no.
bool IsTowerEventEnemy(const FightCharacter* fighter) {
    return fighter && fighter->IsEnemy() &&
           GameState::GetLastCombatMode() == ECombatMode::TOWER_EVENT;
}

// The shake runs as a routine of the receiver passed in, not of the camera. A null camera, or one
// without a camera controller, is passed over.
void ShakeCamera(Platform::Component& runner, Platform::GameObject* camera) {
    if (!camera)
        return;
    if (auto shaker = camera->GetComponent<IFightCameraController>())
        runner.StartRoutine(shaker->Shake());
}

}  // namespace

// An empty m_animationUtils is a valid result here; ParamsOf then turns to the shared asset.
void AnimationEventsReceiver::Awake() {
    Character = GetComponent<FightCharacter>();
    m_animationUtils = GetComponent<AnimationUtils>();
    RegisterEvents();
}

// For events whose name says everything: the handler gets none of the event's parameters. The name
// has to equal the function name set in the animation.
void AnimationEventsReceiver::On(std::string_view function, std::function<void()> handler) {
    Events::AddReceiver(*this, function, std::move(handler));
}

// The handler is moved into the wrapper because the registration outlives this call. It receives a
// view of the event's text, so a handler that wants to keep the text must copy it.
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

// Goes from this fighter to its current enemy and on to that enemy's controller, and gives null if
// any step is missing. It is looked up per event, so a change of enemy is picked up.
FightCharacterController* AnimationEventsReceiver::EnemyController() const {
    FightCharacter* fighter = Character.Get();
    FightCharacter* enemy = fighter ? fighter->m_enemy.Get() : nullptr;
    return enemy ? enemy->GetComponent<FightCharacterController>().Get() : nullptr;
}

FightCharacterSoundsPlayer* AnimationEventsReceiver::Sounds() const {
    return GetComponent<FightCharacterSoundsPlayer>().Get();
}

FightCharacterParticlesController* AnimationEventsReceiver::Particles() const {
    return GetComponent<FightCharacterParticlesController>().Get();
}

// The sound comes from where this object stands at the moment of the event.
void AnimationEventsReceiver::Play3D(std::string_view label) const {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->Play3DFX(label, GetTransform().GetPosition(), false, 1.0f, EVolumeType::CombatFX);
}

// Picks the sound label for the event at hand: the intercept effort is "UNDEAD_EFFORT" for a tower
// event enemy and "INTERCEPT_EFFORT" for anyone else.
std::string_view AnimationEventsReceiver::UndeadOr(std::string_view normal,
                                                   std::string_view undead) const {
    return IsTowerEventEnemy(Character.Get()) ? undead : normal;
}

TTimeScaleParams AnimationEventsReceiver::ParamsOf(ESlowMotion which) const {
    // The fighter's own component wins outright: its values are not mixed with the asset's, even
    // where they are left at their defaults. A new slow motion needs a case in both switches, or
    // it ends at the empty parameters below.
    if (const AnimationUtils* own = m_animationUtils.Get()) {
        switch (which) {
            case ESlowMotion::DEVASTATING_ATTACK:
                return own->TimeScaleDevastingAttack;
            case ESlowMotion::INTERCEPT:
                return own->TimeScaleIntercept;
            case ESlowMotion::BLEEDING_STRIKE:
                return own->TimeScaleBleedingStrike;
        }
    }
    const ShippedTimeScales& shipped = Shipped();
    switch (which) {
        case ESlowMotion::DEVASTATING_ATTACK:
            return shipped.devastating;
        case ESlowMotion::INTERCEPT:
            return shipped.intercept;
        case ESlowMotion::BLEEDING_STRIKE:
            return shipped.bleeding;
    }
    return {};
}

void AnimationEventsReceiver::SlowMotion(ESlowMotion which) const {
    const TTimeScaleParams params = ParamsOf(which);
    // A slow motion already running refuses this one; the sound plays anyway.
    TimeController::ChangeTimeScaleOverTime(params.timeScale, params.fadeIn, params.inTime,
                                            params.fadeOut, true);
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX("SLOW_MOTION_IN_FX", false, 1.0f, EVolumeType::CombatFX);
}

void TremorEvents::RegisterEvents() {
    On("PlayEffortFXEvent", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayEffortFX(1.0f);
    });
    // The moment the tremor counts as done is set by where this event sits in the animation, not
    // by a timer here.
    On("TremorDoneEvent", [this] {
        if (FightCharacter* fighter = Character.Get())
            fighter->TremorDone();
    });
}

void DevastatingAttackEvents::RegisterEvents() {
    On("SetTimeScaleDevastingAttack", [this] { SlowMotion(ESlowMotion::DEVASTATING_ATTACK); });
    // Unlike the intercept, howl and blind rage sounds, this label is the same for tower event
    // enemies.
    On("PlayDevastatingAttackEffort", [this] { Play3D("DEVASTATING_ATTACK_EFFORT"); });
}

void InterceptEvents::RegisterEvents() {
    On("UseInterceptEvent", [this] {
        if (FightCharacter* fighter = Character.Get())
            fighter->UseIntercept();
    });
    On("SetTimeScaleIntercept", [this] { SlowMotion(ESlowMotion::INTERCEPT); });
    // The label is chosen inside the handler, so it follows the combat mode at the time of the
    // event and not the one at registration.
    On("PlayInterceptEffort", [this] { Play3D(UndeadOr("INTERCEPT_EFFORT", "UNDEAD_EFFORT")); });
}

void DemoralizingHowlEvents::RegisterEvents() {
    // Particles and sound are independent: a fighter without a particles controller still howls.
    On("ActivateDemoralizingHowlParticles", [this] {
        if (auto* particles = Particles())
            particles->PlayParticles(EParticleFX::DEMORALIZING_HOWL, true, true);
        Play3D(UndeadOr("DEMORALIZING_HOWL", "UNDEAD_DEMORALIZING_HOWL"));
    });
}

void BleedingStrikeEvents::RegisterEvents() {
    // A strike that failed its range check slows nothing and hits no one.
    On("SetTimeScaleBleedingStrike", [this] {
        const FightCharacterController* own = OwnController();
        // Only a known failure holds the slow motion back; with no controller to ask, it goes
        // ahead.
        if (!own || !own->m_bleedingStrikeFailed)
            SlowMotion(ESlowMotion::BLEEDING_STRIKE);
    });
    // The attacker's animation starts the victim's reaction: the event fires on this fighter, but
    // the input is set on the enemy's controller. This ties the reaction to the attacker's timing.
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
    On("PlayPunchFX", [this] { Play3D("HIT_CLOSE_COMBAT"); });
    On("BleedingStrikeReceivedEvent", [this] {
        FightCharacter* fighter = Character.Get();
        const CombatSkillsController* skills =
            fighter ? fighter->GetCombatSkillsController() : nullptr;
        // A missing fighter leaves skills null, so this one test also covers that case. The skill
        // is looked up on the fighter that received the event, and a refusal drops both the hit
        // sound and the shake.
        if (!skills || !skills->CanUseSkill(ESkillName::BLEEDING_STRIKE))
            return;
        if (auto* sounds = Sounds())
            sounds->PlayHitSoundFX();
        if (CombatController* combat = CombatController::GetInstance())
            ShakeCamera(*this, combat->m_bleedingStrikeCamera.Get());
    });
    On("PlayBleedingStrikeReceived", [this] {
        if (auto* sounds = Sounds())
            sounds->PlayHurtFX();
    });
}

// Built like the bleeding strike, with its own failure flag and camera, but without a slow motion
// event and with particles added when the hit is received.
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
    // Sound, shake and particles all hang on the skill check, but not on each other: without a
    // CombatController only the shake is lost.
    On("HemorrhageReceivedEvent", [this] {
        FightCharacter* fighter = Character.Get();
        const CombatSkillsController* skills =
            fighter ? fighter->GetCombatSkillsController() : nullptr;
        if (!skills || !skills->CanUseSkill(ESkillName::HEMORRHAGE))
            return;
        if (auto* sounds = Sounds())
            sounds->PlayHitSoundFX();
        if (CombatController* combat = CombatController::GetInstance())
            ShakeCamera(*this, combat->m_hemorrhageCamera.Get());
        if (auto* particles = Particles())
            particles->PlayParticles(EParticleFX::HEMORRHAGE, true, true);
    });
    // Plays the same hit sound as the event above, but without the skill check and without shake
    // or particles.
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
    On("PlayBlindRageEffort", [this] { Play3D(UndeadOr("BLIND_RAGE_EFFORT", "UNDEAD_SHOUT")); });
    // One event name serves both ends of the effect; its text tells which.
    OnText("ToggleBlindRageParticles",
           [this](std::string_view text) { ToggleBlindRageParticles(text); });
}

// Only the exact text "false" switches the effect off. Any other text, even an empty one or
// "False", switches it on.
void BlindRageEvents::ToggleBlindRageParticles(std::string_view text) {
    FightCharacter* fighter = Character.Get();
    // The cached fighter may be empty, so it is looked up again; if there is still none, the
    // particles are handled all the same.
    if (!fighter)
        fighter = GetComponent<FightCharacter>().Get();
    FightCharacterParticlesController* particles = Particles();
    if (text == "false") {
        if (fighter)
            fighter->AnimateEmissionColors = false;
        if (particles) {
            // The loop is stopped at once, but its object is disabled only after the delay, so the
            // two calls belong together and in this order.
            particles->StopParticles(EParticleFX::BLIND_RAGE_LOOP_PARTICLES, true);
            particles->DisableParticleSystemObjectWithWaitTime(
                EParticleFX::BLIND_RAGE_LOOP_PARTICLES, K_BLIND_RAGE_LOOP_OFF_SECONDS);
        }
        if (fighter)
            fighter->SetCharacterEmission(0, Platform::Color(0, 0, 0, 1));
        return;
    }
    if (fighter) {
        fighter->AnimateEmissionColors = true;
        // Stamped each time the effect is switched on, so a second rage starts its emission from
        // its own beginning and not from the first one's.
        fighter->EmissionStartTime = static_cast<float>(Platform::Time::TimeSinceStart());
    }
    if (particles) {
        // The start burst and the loop begin together. The branch above stops only the loop, so
        // the burst is left to end by itself.
        particles->PlayParticles(EParticleFX::BLIND_RAGE_START_PARTICLES, true, true);
        particles->PlayParticles(EParticleFX::BLIND_RAGE_LOOP_PARTICLES, true, false);
    }
}

}  // namespace Korvane
