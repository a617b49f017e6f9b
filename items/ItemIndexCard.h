#pragma once
// The item card: the pop-up over the inventory that shows one owned item (or
// a campaign node's gift, opened without an id) under a title in its rarity
// colours, with a page per operation: information, improve, fuse, melt and
// clone. The server decides every outcome: pages check what they can here
// (money, room, equipped state), ask first where items are spent, send one
// command and refill from what the server sends back.
//
// One scene object reached through SceneReferences::itemIndexCard; shown and
// hidden, never made per item. Page 0 is the information page, page 1 the
// improve page.

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "foundation/data/InventoryItem.h"
#include "foundation/ui/UI.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class GradientColor;
class InventoryEquipper;
class NodeData;
class ScreenTypeInfo;
class TabsSystem;

class ItemIndexCard : public UI, public Platform::IUIStateReporter {
public:
    static constexpr int K_INFO_PAGE = 0;
    static constexpr int K_IMPROVE_PAGE = 1;

    Platform::Ref<Platform::Transform> containerTransform;
    Platform::Ref<TabsSystem> tabsSystem;
    std::string ItemId;
    InventoryItemPtr Item;
    Platform::Ref<Platform::Text> title;
    Platform::Ref<GradientColor> titleGradientColor;
    Platform::Ref<InventoryEquipper> inventoryEquipper;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    std::shared_ptr<NodeData> nodeData;

    // The card of an owned item (instanceId) or of a node's gift (item, node)
    // on a page.
    void Show(const std::string& instanceId, int tab, InventoryItemPtr item,
              std::shared_ptr<NodeData> node);
    // Closes the card; nothing when it is not open, so a second close never
    // reaches the screen under it.
    void Hide();

    bool CanItemBeCollected() const;
    bool IsItemEquipped() const;
    bool IsItemEquippable() const;
    bool IsItemUnequippable() const;
    bool DoWeHaveToAskAboutWhatHandSideToEquip() const;
    void Equip(bool isLeftHandInCaseOfTwoEquippedDaggers);
    void Unequip();
    void Collect();
    bool IsOpen() const;

    // The title gradient's second colour: the first less a quarter of mid grey.
    static glm::vec4 SecondGradientColor(const glm::vec4& first);
    // The rarity colour of a definition's rarity; white outside 1 to 6.
    static glm::vec4 RarityColor(int rarity);

    const std::string& ShownId() const { return ItemId; }
    int ShownTab() const { return m_shownTab; }
    int ShowCount() const { return m_showCount; }
    // The dump line tells the item shown and its page.
    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_shownTab = -1;
    int m_showCount = 0;
};

}  // namespace Korvane
