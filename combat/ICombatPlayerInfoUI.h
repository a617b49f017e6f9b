#pragma once
// One fighter's panel of the fight HUD, as the fight engine calls it: the
// floating texts over the fighter. Reached through ICombatUI::GetPlayerInfo.

#include <string>

#include <glm/vec3.hpp>

namespace Korvane {

class ICombatPlayerInfoUI {
public:
    // Kinds of floating text.
    enum class EUIInfoTextType : int { ENERGY = 0, BLOCK = 1, DAMAGE = 2 };

    // One floating text for the fighter at the screen point of the world
    // position: the custom text when not empty, else the value.
    virtual void SpawnUIText(int characterIndex, glm::vec3 spawnPosition, int damageValue,
                             bool isCritical, EUIInfoTextType type,
                             const std::string& customText) = 0;

protected:
    ~ICombatPlayerInfoUI() = default;
};

}  // namespace Korvane
