#pragma once
// The auto-battle pop-up of a completed node: the energy cost of each fight
// and two stop conditions (inventory full, a battle lost), kept between
// openings. Its fight button checks, in order, the gems (below 0: the
// negative-gems message), the room for one armour and one weapon (else a
// yes/no question whose yes starts at once) and, for a far stronger
// opponent after the tutorial, the difficulty warning; starting needs the
// energy (else the not-enough-energy message with the shop's shortcut) and
// asks the campaign map for the node's first fight of the chain.

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class CheckboxItem;
class DifficultyWarningUI;
class MapUI;
class NodeBlockPopupUI;
class NodeBlockUI;
class ScreenTypeInfo;

class AutoBattlePopupUI : public Platform::Component {
public:
    Platform::Ref<CheckboxItem> m_inventorySpaceCBOption;
    Platform::Ref<CheckboxItem> m_battleLostCBOption;
    Platform::Ref<Platform::Text> m_energyCostText;
    Platform::Ref<NodeBlockUI> m_node;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    // Set by the scene: the map that launches, the node details and the
    // warning.
    Platform::Ref<MapUI> m_mapUI;
    Platform::Ref<NodeBlockPopupUI> m_nodePopup;
    Platform::Ref<DifficultyWarningUI> m_difficultyWarning;

    void Initialize(NodeBlockUI& node, int energyCost);
    void OnFightButtonPressed();
    void OnCancelButtonPressed();
    // Stores the options and starts the chain when the energy suffices.
    void FightButtonPressed();

    int EnergyCost() const { return m_energyCost; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StoreOptions() const;
    void Close();
    // Hides the node details under the message box's way to the shop.
    void CloseNodeDetails() const;

    int m_energyCost = 0;
};

}  // namespace Korvane
