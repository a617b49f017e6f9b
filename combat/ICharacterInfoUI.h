#pragma once
// The main menu's character info canvas as the fight controller calls it on
// the way back to the menu. The canvas registers itself while it lives;
// with none registered the call is skipped. The results screen's experience
// showcase flies its number to the panel's experience bar and refreshes it.

#include <optional>

#include <glm/vec3.hpp>

namespace Korvane {

class ICharacterInfoUI {
public:
    static ICharacterInfoUI* GetInstance() { return s_instance; }
    static void SetInstance(ICharacterInfoUI* instance) { s_instance = instance; }

    virtual void ShowCanvas(bool show) = 0;
    // World position of the experience bar's frame; none when the panel has no bar.
    virtual std::optional<glm::vec3> GetExperienceBarFramePosition() const { return std::nullopt; }
    virtual void UpdateLevel() {}
    virtual void UpdateExperienceBar() {}

protected:
    ~ICharacterInfoUI() = default;

private:
    static inline ICharacterInfoUI* s_instance = nullptr;
};

}  // namespace Korvane
