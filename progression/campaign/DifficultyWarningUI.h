#pragma once
// The main menu's warning before a fight against a far stronger opponent:
// the energy cost and "#difficulty_warning" with the opponent's name. Its
// fight button closes it and launches the node from the node pop-up. The
// auto-battle chain's own launch is not reachable from here yet: an
// auto-battle warning is logged and closes.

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
    Platform::Ref<Platform::Text> m_energyCostText;
    Platform::Ref<Platform::Text> m_warningText;
    Platform::Ref<NodeBlockPopupUI> m_nodePopup;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Initialize(bool isAutoBattle, int energyCost, const std::string& enemyName);
    void OnFightButtonPressed();
    void OnCloseButtonPressed();

    bool IsAutoBattle() const { return m_isAutoBattle; }

protected:
    void OnEnable() override;

private:
    bool m_isAutoBattle = false;
};

}  // namespace Korvane
