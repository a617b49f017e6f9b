/*
 * Fills the popup's texts and lays out one or two buttons each time it is initialized; closing
 * only deactivates its object, so it can be shown again.
 */
#include "items/ReplaceWeaponPopupUI.h"

#include "foundation/util/TextCase.h"
#include "platform/core/GameObject.h"

namespace Korvane {
namespace {

void PlaceX(Platform::Transform& button, float x) {
    glm::vec3 position = button.GetLocalPosition();
    position.x = x;
    button.SetLocalPosition(position);
}

}  // namespace

void ReplaceWeaponPopupUI::Initialize(const std::string& title, const std::string& text,
                                      int numButtons) {
    if (m_title)
        m_title->SetText(TextCase::ToUpperInvariant(title));
    if (m_text)
        m_text->SetText(text);
    const bool both = numButtons > 1;
    if (m_swapWeaponButton)
        m_swapWeaponButton->GetGameObject().SetActive(both);
    // Both branches set the pick button's x, so no earlier layout lingers: with the default
    // positions, numButtons 2 gives -150 and 150, while 1 puts the pick button at 0.
    if (both) {
        if (m_pickWeaponButton)
            PlaceX(*m_pickWeaponButton, m_buttonPositions[0]);
        if (m_swapWeaponButton)
            PlaceX(*m_swapWeaponButton, m_buttonPositions[1]);
    } else if (m_pickWeaponButton) {
        PlaceX(*m_pickWeaponButton, 0.0f);
    }
}

void ReplaceWeaponPopupUI::Close() {
    GetGameObject().SetActive(false);
}

}  // namespace Korvane
