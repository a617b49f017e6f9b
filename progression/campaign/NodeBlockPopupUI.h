#pragma once
// The node pop-up: the opponent's portrait, name, title, difficulty, class,
// attack and defence, the kinds of items it drops with their chances and
// the energy cost. Its fight button checks, in order, the gems (below 0:
// only the negative-gems message), the room for one armour and one weapon
// (else a yes/no question whose yes launches at once) and, for a far stronger
// opponent after the tutorial, the difficulty warning; the launch needs the
// energy (else the not-enough-energy message with the shop's shortcut).
//
// The launched fight button stays dead while the request waits and the
// scene changes; it comes back when the request ends without a fight (the
// server's error or the time-out), since the pop-up stays open then.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class DifficultyWarningUI;
class MapUI;
class MultipleSelectionIcon;
class NodeBlockUI;
class NodeRewardsProbability;
class RewardIcon;
class ScreenTypeInfo;

class NodeBlockPopupUI : public Platform::Component {
public:
    Platform::Ref<Platform::Text> m_enemyNameText;
    Platform::Ref<Platform::Image> m_enemyImage;
    Platform::Ref<Platform::GameObject> activeFill;
    Platform::Ref<Platform::GameObject> inactiveFill;
    Platform::Ref<MultipleSelectionIcon> m_typeIcon;
    Platform::Ref<MultipleSelectionIcon> m_difficultyIcon;
    Platform::Ref<MultipleSelectionIcon> m_classIcon;
    Platform::Ref<Platform::Button> m_fightButton;
    Platform::Ref<Platform::Button> m_autoFightButton;
    Platform::Ref<Platform::Text> m_typeText;
    Platform::Ref<Platform::Text> m_difficultyText;
    Platform::Ref<Platform::Text> m_classText;
    Platform::Ref<Platform::Text> m_attackText;
    Platform::Ref<Platform::Text> m_defenseText;
    std::vector<Platform::Ref<RewardIcon>> m_rewardsArray;
    Platform::Ref<Platform::Text> m_energyCostText;
    Platform::Ref<NodeRewardsProbability> _nodeRewardsProbability;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<MapUI> m_mapUI;
    Platform::Ref<DifficultyWarningUI> m_difficultyWarning;

    void Initialize(NodeBlockUI& node);
    void OnFightButtonPressed();
    void OnAutoBattleButtonPressed();
    void OnCloseButtonPressed();
    // The energy check and the launch.
    void FightButtonPressed();
    static void OpenBuyGems();
    static void OpenBuyConsumables();
    // The yes/no question before a fight that one more item may not fit;
    // yes runs fight. Without the box nothing runs (logged under tag).
    static void AskToFightWithoutInventorySpace(const char* tag, std::function<void()> fight);

    NodeBlockUI* Node() const { return m_node.Get(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    Platform::Routine LoadPortrait(std::string key);

    Platform::Ref<NodeBlockUI> m_node;
    Platform::RoutineHandle m_portrait;
    // Set by a launch until its request ends.
    bool m_launched = false;
};

}  // namespace Korvane
