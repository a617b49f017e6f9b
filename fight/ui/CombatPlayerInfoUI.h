#pragma once
// One fighter's panel on the fight HUD: name, class badge and health bar,
// and the floating texts over that fighter. Index 0 shows the player, 1 the
// opponent. The bars follow the fighters' static health events for this
// panel's index; the name and badge are filled on the fighter's first
// update. Floating texts come from the HUD's pools and run their fade on
// this panel.

#include <string>

#include <glm/vec2.hpp>

#include "combat/ICombatPlayerInfoUI.h"
#include "foundation/ui/UI.h"
#include "platform/core/Routine.h"

namespace Platform {
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class CombatPlayerInfoUI : public UI, public ICombatPlayerInfoUI {
public:
    // Set by the HUD's layout.
    int m_charIndex = 0;
    Platform::Ref<Platform::Text> m_name;
    Platform::Ref<Platform::Image> m_HPBarGreen;
    Platform::Ref<Platform::Image> m_HPBarRed;
    Platform::Ref<Platform::GameObject> m_knightClassGO;
    Platform::Ref<Platform::GameObject> m_warriorClassGO;
    Platform::Ref<Platform::GameObject> m_assassinClassGO;
    // Local x of the bars when empty (x) and full (y).
    glm::vec2 m_HPBarLimits{-300, 0};
    float maxHP = 0;

    void SpawnUIText(int characterIndex, glm::vec3 spawnPosition, int damageValue, bool isCritical,
                     EUIInfoTextType type, const std::string& customText) override;

    // Health over maximum; 0 for a maximum of 0 or less (or not finite).
    static float HealthRatio(float health, float maximum);
    // Name and class badge from the record of the panel's side.
    void Initialize();
    // The bar's placement for a health ratio (bars and green alpha).
    void SetHealthRatio(float ratio);

    // Pixels a floating text sits below the fighter's head, by index.
    static constexpr float K_PLAYER_TEXT_DROP = 150;
    static constexpr float K_ENEMY_TEXT_DROP = 50;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SubscribeFighter();
    void Unsubscribe();
    void OnInitHealthPoints(int index, float health, float maximum);
    void OnDamageReceived(int index, float health);
    Platform::Routine AnimateText(Platform::Ref<Platform::GameObject> instance,
                                  Platform::Ref<Platform::Text> text, float timeOnScreen,
                                  bool fadeOut);

    int m_initListener = 0;
    int m_damageListener = 0;
    int m_updatedListener = 0;
    Platform::Ref<Platform::Object> m_subscribedFighter;
};

}  // namespace Korvane
