#pragma once
// A toggle of one armour or weapon filter of the inventory grid. It tells
// the screen above it in the object hierarchy to add or remove its filter,
// by name ("AddArmorFilter", "RemoveArmorFilter", "AddWeaponFilter",
// "RemoveWeaponFilter"), as scene bindings do: every receiver on its own
// object and on its ancestors takes the call; none is no error.

#include <string>
#include <string_view>

#include "items/InventoryEnums.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace Korvane {

// A component that takes the filter buttons' calls.
class IInventoryFilterReceiver {
public:
    // True when the name was one of its operations.
    virtual bool ReceiveFilterMessage(std::string_view name, int filter) = 0;

protected:
    ~IInventoryFilterReceiver() = default;
};

class InventoryFilterButton : public Platform::Component {
public:
    static constexpr const char* K_SOUND = "UI_SUBTAB";

    EInventoryArmorFilter m_armorFilter = EInventoryArmorFilter::NONE;
    EInventoryWeaponFilter m_weaponFilter = EInventoryWeaponFilter::NONE;
    bool m_startPressed = false;
    Platform::Ref<Platform::Image> m_buttonImage;
    std::string m_pressedSprite;
    std::string m_releasedSprite;

    void OnInventoryFilterButtonPressed();
    bool IsPressed() const { return m_isPressed; }

    // The by-name call up the hierarchy; the number of receivers that took it.
    static int SendUpwards(Platform::GameObject& from, std::string_view name, int filter);

protected:
    void Start() override;

private:
    // Calls the add or the remove operation of the button's filter.
    void Call(bool add);

    bool m_isPressed = false;
};

}  // namespace Korvane
