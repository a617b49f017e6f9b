#pragma once
// Stand-in of the item card the scene registry holds before the items
// subsystem builds it (a UI screen whose pages are TabSections). The
// registry only holds it; its Show only remembers what it was asked to open.

#include <memory>
#include <string>

#include "foundation/data/InventoryItem.h"
#include "foundation/ui/UI.h"
#include "platform/core/Component.h"

namespace Korvane {

class NodeData;

class ItemIndexCard : public UI {
public:
    // The card of an owned item (instanceId) or a node's gift (node), on a tab.
    virtual void Show(const std::string& instanceId, int tab, InventoryItemPtr item,
                      std::shared_ptr<NodeData> node) {
        m_shownId = instanceId;
        m_shownTab = tab;
        (void)item;
        (void)node;
        ++m_showCount;
    }
    const std::string& ShownId() const { return m_shownId; }
    int ShownTab() const { return m_shownTab; }
    int ShowCount() const { return m_showCount; }

private:
    std::string m_shownId;
    int m_shownTab = -1;
    int m_showCount = 0;
};

}  // namespace Korvane
