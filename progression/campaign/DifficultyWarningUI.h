#pragma once
// The main menu's warning before a fight against a far stronger opponent:
// the energy cost and "#difficulty_warning" with the opponent's name. Its
// fight button closes it and goes on with the fight it guards: the node
// pop-up's manual fight or the menu's auto-battle chain.

#include <string>

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class NodeBlockPopupUI;
class ScreenTypeInfo;

class DifficultyWarningUI : public Platform::Component {
public:
    Platform::Ref<Platform::Text> _energyCostText;
    Platform::Ref<Platform::Text> _warningText;
    Platform::Ref<NodeBlockPopupUI> m_nodePopup;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Initialize(bool isAutoBattle, int energyCost, const std::string& enemyName);
    void OnFightButtonPressed();
    void OnCloseButtonPressed();

    bool IsAutoBattle() const { return _isAutoBattle; }

protected:
    void OnEnable() override;

private:
    bool _isAutoBattle = false;
};

}  // namespace Korvane
