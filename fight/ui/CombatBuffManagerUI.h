#pragma once
// The fight HUD's buff and debuff icons: ten icons made when the manager
// wakes and reused, in four columns (player buffs, player debuffs, opponent
// buffs, opponent debuffs). A column's next icon goes one row below the
// column's count of icons placed, so an icon that hides frees a count but
// not its place. A bleeding already shown for a fighter restarts in place.

#include <array>
#include <string>
#include <vector>

#include "combat/ICombatBuffManagerUI.h"
#include "platform/core/Component.h"

namespace Platform {
class Image;
}

namespace Korvane {

class CombatBuffManagerUI;

class CombatBuffUI : public Platform::Component {
public:
    using EType = ICombatBuffManagerUI::EType;
    using ECondition = ICombatBuffManagerUI::ECondition;

    Platform::Ref<CombatBuffManagerUI> m_buffsUI;
    bool m_isBusy = false;
    Platform::Ref<Platform::Image> m_sprite;
    Platform::Ref<Platform::Image> m_overlay;
    ECondition m_name = ECondition::NONE;
    EType m_type = EType::BUFF;
    int m_charIndex = 0;
    float m_maxDuration = 0;
    float m_duration = 0;

    ECondition GetName() const { return m_name; }
    int GetCharIndex() const { return m_charIndex; }

    void Show(const glm::vec2* position, EType type, ECondition condition, int charIndex,
              const std::string& sprite, float duration);
    void Hide();

protected:
    void Update() override;
};

class CombatBuffManagerUI : public Platform::Component, public ICombatBuffManagerUI {
public:
    static CombatBuffManagerUI* GetInstance() { return s_instance; }

    // Sprite keys by condition.
    std::string m_increaseDamage_BlindRage;
    std::string m_stun_Tremor;
    std::string m_reduceDamage_DemoralizingHowl;
    std::string m_bleed;
    std::string m_roll;

    // The icon template: a prefab key whose root carries a CombatBuffUI.
    std::string m_buffTemplate;
    int m_buffInstances = 10;
    float m_playerBuffPosX = -885;
    float m_playerDebuffPosX = -600;
    float m_enemyBuffPosX = 885;
    float m_enemyDebuffPosX = 600;
    float m_notificationPosY = 360;
    float m_notificationSpaceY = -65;

    std::vector<Platform::Ref<CombatBuffUI>> m_buffList;
    int m_playerBuffCount = 0;
    int m_playerDebuffCount = 0;
    int m_enemyBuffCount = 0;
    int m_enemyDebuffCount = 0;

    void ShowBuff(EType type, int characterIndex, ECondition condition, float duration) override;
    void HideBuff(ECondition condition, int characterIndex) override;
    // An icon of that column hid.
    void NotifyHide(EType type, int characterIndex);

    const std::string& SpriteOf(ECondition condition) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int& CountOf(EType type, int characterIndex);
    float ColumnX(EType type, int characterIndex) const;

    static inline CombatBuffManagerUI* s_instance = nullptr;
};

}  // namespace Korvane
