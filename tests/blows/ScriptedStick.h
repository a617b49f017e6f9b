#pragma once
// A stand-in for a fighter's input in duels: walks forward until within 1.3
// of the opponent, then swings every 0.8 s. Shared by the duel test and the
// duel benchmark.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane::Testing {

class ScriptedStick : public Platform::Component {
public:
    Platform::Ref<FightCharacter> opponent;
    float untilSwing = 0;
    bool released = true;

protected:
    void Update() override {
        auto controller = GetComponent<FightCharacterController>();
        FightCharacter* other = opponent.Get();
        if (!controller || !other)
            return;
        const float distance =
            glm::length(other->GetTransform().GetPosition() - GetTransform().GetPosition());
        bool load = false;
        bool release = false;
        glm::vec2 movement{0.0f};
        if (distance > 1.3f) {
            movement = {0.0f, 1.0f};
        } else {
            untilSwing -= Platform::Time::DeltaTime();
            if (untilSwing <= 0 && released) {
                load = true;
                released = false;
            } else if (!released) {
                release = true;
                released = true;
                untilSwing = 0.8f;
            }
        }
        controller->Move(movement, load, release, {0.0f, 0.0f}, false, 0, false);
    }
};

}  // namespace Korvane::Testing
