#pragma once
// The player panel over the menu and the results screen: name with its
// coloured code, class icon, level, experience bar and text, arena rank,
// the protection and rage countdowns with their icons, and the under-attack
// mark. One live panel: a second one made while the first lives removes its
// own root. It keeps itself up to date from the server's events; the fight
// flow hides and shows it through ICharacterInfoUI.

#include <chrono>
#include <optional>

#include <glm/vec3.hpp>

#include "combat/ICharacterInfoUI.h"
#include "foundation/ui/UI.h"

namespace Platform {
class Canvas;
class Text;
}  // namespace Platform

namespace Korvane {

class Countdown;
class RankIcon;

class CharacterInfoUI : public UI, public ICharacterInfoUI {
public:
    using DateTime = std::chrono::system_clock::time_point;

    static CharacterInfoUI* GetInstance();

    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<Platform::Text> m_nameText;
    Platform::Ref<Platform::Text> m_playerLevelText;
    // The bar's fill; it slides between the two markers' x.
    Platform::Ref<Platform::GameObject> m_expBar;
    Platform::Ref<Platform::GameObject> pointInitBar;
    Platform::Ref<Platform::GameObject> pointEndBar;
    Platform::Ref<Platform::Text> m_expText;
    Platform::Ref<Platform::GameObject> m_knightClassGO;
    Platform::Ref<Platform::GameObject> m_warriorClassGO;
    Platform::Ref<Platform::GameObject> m_assassinClassGO;
    Platform::Ref<RankIcon> rankIcon;
    Platform::Ref<Platform::GameObject> protectionIcon;
    Platform::Ref<Platform::GameObject> rageIcon;
    Platform::Ref<Countdown> protectionTimer;
    Platform::Ref<Countdown> rageTimer;
    Platform::Ref<Platform::GameObject> isBeingAttackedIcon;

    void ShowCanvas(bool flag) override;
    void InitializeValues();
    void SetClassIcon();
    void UpdateName();
    void UpdateExperienceBar() override;
    void UpdateLevel() override;
    std::optional<glm::vec3> GetExperienceBarFramePosition() const override;
    void SetBarPercentage(float percentage);
    void Set0() { SetBarPercentage(0.0f); }
    void Set05() { SetBarPercentage(0.5f); }
    void Set1() { SetBarPercentage(1.0f); }
    void SetIsBeingAttacked();
    void UpdatePlayerRank(int rankPoints);
    void UpdatePlayerProtectionTime(DateTime end);
    void UpdatePlayerRageTime(DateTime end);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe();

    bool m_registered = false;
    int m_loadedListener = 0;
    int m_nameListener = 0;
    int m_dataListener = 0;
    int m_rankListener = 0;
    int m_protectionListener = 0;
    int m_attackedListener = 0;
    int m_rageListener = 0;
};

}  // namespace Korvane
