/*
 * Turns a two-state button into add and remove calls for one inventory filter. Start and each
 * press set the sprite and go through Call, which picks the operation's name, and SendUpwards
 * offers it to the enabled receivers from the button up to the root. m_isPressed changes only
 * after the call, so a press works with the old state until then.
 */
#include "items/InventoryFilterButton.h"

#include "foundation/sound/SoundManager.h"
#include "items/IMultiMeltTool.h"
#include "items/InventoryScreens.h"

namespace Korvane {

// Start, not Awake: the screen above has to be awake to take the call.
void InventoryFilterButton::Start() {
    if (m_buttonImage)
        m_buttonImage->SetSprite(m_startPressed ? m_pressedSprite : m_releasedSprite);
    // Sent for a released start too, as a remove call, so the receivers agree with the button from
    // the beginning.
    Call(m_startPressed);
    m_isPressed = m_startPressed;
}

void InventoryFilterButton::OnInventoryFilterButtonPressed() {
    if (InventoryScreens* screens = InventoryScreens::Instance())
        if (IMultiMeltTool* tool = screens->GetMultiMeltTool())
            tool->EnableMultiMeltTool(false);
    if (m_buttonImage)
        m_buttonImage->SetSprite(m_isPressed ? m_releasedSprite : m_pressedSprite);
    Call(!m_isPressed);
    m_isPressed = !m_isPressed;
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_SOUND, false, 1.0f, EVolumeType::GUI);
}

void InventoryFilterButton::Call(bool add) {
    // The armour filter wins if both are set; with neither set nothing is sent.
    if (m_armorFilter != EInventoryArmorFilter::NONE)
        SendUpwards(GetGameObject(), add ? "AddArmorFilter" : "RemoveArmorFilter",
                    static_cast<int>(m_armorFilter));
    else if (m_weaponFilter != EInventoryWeaponFilter::NONE)
        SendUpwards(GetGameObject(), add ? "AddWeaponFilter" : "RemoveWeaponFilter",
                    static_cast<int>(m_weaponFilter));
}

int InventoryFilterButton::SendUpwards(Platform::GameObject& from, std::string_view name,
                                       int filter) {
    int taken = 0;
    for (Platform::Transform* at = &from.GetTransform(); at; at = at->GetParent())
        for (auto& component : at->GetGameObject().GetComponents<Platform::Component>())
            if (auto* receiver = dynamic_cast<IInventoryFilterReceiver*>(component.Get()))
                if (component->IsEnabled() && receiver->ReceiveFilterMessage(name, filter))
                    ++taken;
    return taken;
}

}  // namespace Korvane
