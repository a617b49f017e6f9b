#pragma once
// One talent of a tree: its level as "current/max" in the screen's normal,
// mid-way or maxed colour; a press opens the talent's detail panel.

#include "platform/core/Component.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class FightCharacter;
class TalentsUI;

class TalentButton : public Platform::Component {
public:
    // Set by the scene.
    int m_talentID = -1;
    Platform::Ref<Platform::Text> m_upgradeText;
    Platform::Ref<Platform::Image> m_talentIcon;
    // The enclosing screen.
    Platform::Ref<TalentsUI> m_screen;

    Platform::Ref<FightCharacter> m_fightChar;
    void SetFightChar(Platform::Ref<FightCharacter> character) {
        m_fightChar = std::move(character);
    }

    void OnTalentButtonPressed();
    void UpdateText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_loadedListener = 0;
    int m_savedListener = 0;
    int m_resetListener = 0;
};

}  // namespace Korvane
