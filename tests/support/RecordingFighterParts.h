/*
 * Each class derives from a real component, overrides virtual methods of it and appends one line
 * of text per call to its own public calls vector, while the base class still does the work. A
 * test that compares these strings depends on their spelling, argument order and number format.
 * The logs are separate, so order is known within one component but not between two. Nothing here
 * empties them: a test interested only in later calls has to clear the vector itself.
 */
#pragma once
// Stand-ins for a fighter's controller, sound player and particles controller
// that note every reaction, sound and effect asked of them, in order, and
// then do what the real ones do. A fixture adds them in place of the real
// components; the fighter finds them as those.

#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"

namespace Korvane::Testing {

// The base runs first and the line is added once it returns, so an override that the base reaches
// through a virtual call logs ahead of the outer call.
class RecordingFightCharacterController : public FightCharacterController {
public:
    std::vector<std::string> calls;

    void BreakCover() override {
        FightCharacterController::BreakCover();
        calls.push_back("BreakCover");
    }
    void SetAttackRejected(bool value, int rejectedAttackSide) override {
        FightCharacterController::SetAttackRejected(value, rejectedAttackSide);
        calls.push_back(std::string("SetAttackRejected(") + (value ? "true" : "false") + ", " +
                        std::to_string(rejectedAttackSide) + ")");
    }
    void SetInjured(bool value) override {
        FightCharacterController::SetInjured(value);
        calls.push_back(std::string("SetInjured(") + (value ? "true" : "false") + ")");
    }
    // Both overloads are overridden, since declaring one alone would hide the other from callers
    // of this class. The text holds the fixed word "direction", so the log tells which overload
    // ran but not the vector or the collider.
    void SetInjured(bool value, glm::vec3 damageDirection,
                    Platform::Collider* injuredCollider) override {
        FightCharacterController::SetInjured(value, damageDirection, injuredCollider);
        calls.push_back(std::string("SetInjured(") + (value ? "true" : "false") + ", direction)");
    }
};

// Here the line is added before the base runs, so a call counts even if the base then plays
// nothing, and nested calls follow the outer one.
class RecordingSoundsPlayer : public FightCharacterSoundsPlayer {
    using Base = FightCharacterSoundsPlayer;

public:
    std::vector<std::string> calls;

    void PlayBlowFX() override {
        calls.push_back("PlayBlowFX");
        Base::PlayBlowFX();
    }
    void PlayCoverSoundFX() override {
        calls.push_back("PlayCoverSoundFX");
        Base::PlayCoverSoundFX();
    }
    void PlayHurtFX() override {
        calls.push_back("PlayHurtFX");
        Base::PlayHurtFX();
    }
    void PlayHitSoundFX() override {
        calls.push_back("PlayHitSoundFX");
        Base::PlayHitSoundFX();
    }
    void PlayCharacterDeathFX() override {
        calls.push_back("PlayCharacterDeathFX");
        Base::PlayCharacterDeathFX();
    }
    void PlayEffortFX(float probability) override {
        // std::to_string prints six decimals: 0.5 becomes "PlayEffortFX(0.500000)".
        calls.push_back("PlayEffortFX(" + std::to_string(probability) + ")");
        Base::PlayEffortFX(probability);
    }
    void PlayShoutFX() override {
        calls.push_back("PlayShoutFX");
        Base::PlayShoutFX();
    }
    void PlaySlowMotionFX() override {
        calls.push_back("PlaySlowMotionFX");
        Base::PlaySlowMotionFX();
    }
    void PlayBodyFallSound() override {
        calls.push_back("PlayBodyFallSound");
        Base::PlayBodyFallSound();
    }
    void PlayStepFX(const std::string& event) override {
        calls.push_back("PlayStepFX(" + event + ")");
        Base::PlayStepFX(event);
    }
};

class RecordingParticlesController : public FightCharacterParticlesController {
public:
    std::vector<std::string> calls;

    void PlayParticles(EParticleFX fx, bool playChildren, bool disableAfterOnePlay) override {
        Note("PlayParticles", fx, Bool(playChildren) + Bool(disableAfterOnePlay));
        FightCharacterParticlesController::PlayParticles(fx, playChildren, disableAfterOnePlay);
    }
    void StopParticles(EParticleFX fx, bool stopChildren) override {
        Note("StopParticles", fx, Bool(stopChildren));
        FightCharacterParticlesController::StopParticles(fx, stopChildren);
    }
    void DisableParticleSystemObjectWithWaitTime(EParticleFX fx, float waitTime) override {
        std::ostringstream rest;
        // A stream drops trailing zeros, unlike std::to_string: 0.5 is written as ", 0.5".
        rest << ", " << waitTime;
        Note("DisableParticleSystemObjectWithWaitTime", fx, rest.str());
        FightCharacterParticlesController::DisableParticleSystemObjectWithWaitTime(fx, waitTime);
    }
    void DisableParticleSystemObjectImmediate(EParticleFX fx) override {
        Note("DisableParticleSystemObjectImmediate", fx, "");
        FightCharacterParticlesController::DisableParticleSystemObjectImmediate(fx);
    }

private:
    static std::string Bool(bool value) { return value ? ", true" : ", false"; }
    // rest must be empty or begin with a comma, as Bool's results do, because it follows the
    // number directly: effect 3 with true and false gives "PlayParticles(3, true, false)".
    // Reordering EParticleFX changes the text.
    void Note(const char* name, EParticleFX fx, const std::string& rest) {
        std::ostringstream out;
        out << name << "(" << static_cast<int>(fx) << rest << ")";
        calls.push_back(out.str());
    }
};

}  // namespace Korvane::Testing
