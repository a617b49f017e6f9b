#pragma once
// The detail panel of one talent: its current and next level with their
// descriptions, requirements and initial charges, and the upgrade button,
// live only with a point available and the talent's requirement met. The
// upgrade is a petition; the panel refreshes when the learned list arrives.

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class FightCharacter;
class GradientColor;
class ScreenTypeInfo;
class TalentButton;
class TalentDef;
class TalentUpgradeDef;

class TalentDetailUI : public Platform::Component {
public:
    static constexpr float K_START_SCALE = 0.85f;
    static constexpr float K_SCALE_FACTOR = 1.17f;
    static constexpr float K_POP_SECONDS = 0.5f;

    // Set by the scene.
    Platform::Ref<Platform::GameObject> m_talentNameBackground;
    Platform::Ref<Platform::Text> m_talentNameText;
    Platform::Ref<Platform::Image> m_talentImage;
    Platform::Ref<Platform::Image> m_talentImageBottom;
    Platform::Ref<Platform::Text> m_currentUpgradeText;
    Platform::Ref<Platform::Text> m_currentLevelDescription;
    Platform::Ref<Platform::Text> m_nextUpgradeText;
    Platform::Ref<Platform::Text> m_nextLevelDescription;
    Platform::Ref<Platform::Text> m_effectUpperText;
    Platform::Ref<Platform::Text> m_effectDownText;
    Platform::Ref<Platform::Text> m_requirementUpperText;
    Platform::Ref<Platform::Text> m_requirementDownText;
    Platform::Ref<Platform::Text> m_castUpperText;
    Platform::Ref<Platform::Text> m_castDownText;
    Platform::Ref<Platform::Text> m_initialChargeUpperText;
    Platform::Ref<Platform::Text> m_initialChargeDownText;
    Platform::Ref<Platform::GameObject> m_initialChargeUpperTitle;
    Platform::Ref<Platform::GameObject> m_initialChargeDownTitle;
    Platform::Ref<Platform::GameObject> m_spellBookUpperIcon;
    Platform::Ref<Platform::GameObject> m_spellBookDownIcon;
    Platform::Ref<Platform::GameObject> m_frame;
    Platform::Ref<Platform::GameObject> m_topFrame;
    Platform::Ref<Platform::GameObject> m_bottomBox;
    Platform::Ref<Platform::Button> m_upgradeButton;
    Platform::Ref<Platform::Image> m_upgradeButtonImage;
    Platform::Ref<GradientColor> m_upgradeButtonText;
    std::string m_buttonActive{"GUI/ButtonOrange"};
    std::string m_buttonInactive{"GUI/ButtonGrey"};
    Platform::Ref<ScreenTypeInfo> screenInfo;
    float m_backgroundMinWidth = 45.0f;
    float m_letterWidth = 35.0f;

    Platform::Ref<TalentButton> m_talentButton;
    std::shared_ptr<TalentDef> m_talent;
    Platform::Ref<FightCharacter> m_character;

    // max(570, 45 + 35 x the UTF-8 characters of the name).
    float NameBackgroundWidth(const std::string& name) const;
    // "#talent_desc_" + effect with @1, @2 and @3 filled.
    static std::string GetTalentDescription(const TalentUpgradeDef& upgrade);
    // A number as the general format writes it: up to 7 significant digits.
    static std::string FormatGeneral(double value);

    void Fill(TalentButton* talentButton, std::shared_ptr<TalentDef> talent,
              Platform::Ref<FightCharacter> character);
    void OnUpgradeButtonPressed();
    void OnCloseButtonPressed();
    void UpdateUIInfo();
    // Whether the upgrade button was left live by the last fill.
    bool IsUpgradeLive() const { return m_upgradeLive; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_savedListener = 0;
    bool m_upgradeLive = false;
};

}  // namespace Korvane
