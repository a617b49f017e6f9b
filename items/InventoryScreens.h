#pragma once
// The menu scene's registry of item screens: the inventory, its equipper and
// the multi-melt tool. Set by the menu scene's builder (the multi-melt
// screen registers itself while it lives); Instance() is null in scenes
// without one, and every caller tests what it needs for presence.

#include "platform/core/Component.h"

namespace Korvane {

class InventoryUI;
class InventoryEquipper;
class IMultiMeltTool;

class InventoryScreens : public Platform::Component {
public:
    static InventoryScreens* Instance();

    Platform::Ref<InventoryUI> inventoryUI;
    Platform::Ref<InventoryEquipper> inventoryEquipper;

    IMultiMeltTool* GetMultiMeltTool() const { return m_multiMelt; }
    void SetMultiMeltTool(IMultiMeltTool* tool) { m_multiMelt = tool; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    IMultiMeltTool* m_multiMelt = nullptr;
};

}  // namespace Korvane
