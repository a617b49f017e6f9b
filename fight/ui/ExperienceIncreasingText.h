#pragma once
// The results screen's experience: "+N" counted up from 0 over about a
// second, then a copy of the number flies to the player panel's experience
// bar, closing in ever faster. Past half-way the copy hides and the panel
// refreshes level and bar; a level-up the server announced meanwhile is
// recorded and, outside an auto-battle chain, shown with the level-up
// pop-up. OnAnimationEnd is raised when the flight ends. Without a player
// panel the flight still runs (to where the copy stands) and ends.

#include <nlohmann/json_fwd.hpp>

#include "fight/ui/IExperienceShowcaseHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace Platform {
class Text;
}

namespace Korvane {

class ExperienceIncreasingText : public Platform::Component, public IExperienceShowcaseHandler {
public:
    static inline Platform::Event<> OnAnimationEnd;
    static constexpr float K_ANIMATION_SECONDS = 1.5f;

    Platform::Ref<Platform::GameObject> m_titleExperienceGO;
    Platform::Ref<Platform::Text> m_gainedExpText;
    Platform::Ref<Platform::Text> m_copyText;
    float m_experienceGained = 0;
    bool m_hasLeveledUp = false;
    float m_currentExperience = 0;

    void Initialize() override;
    void SetExperienceData(const Json& rewardsMessage) override;
    void SetExperienceGainedText(float experienceGained) override;
    void ShowGainedExperienceText(bool flag, bool isCopyText) override;
    float AnimateGainedExperience() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Routine CountUp();
    Platform::Routine Fly(glm::vec3 target, float speed, bool hide);
    void OnArrivedHalfway();

    int m_levelUpListener = 0;
};

}  // namespace Korvane
