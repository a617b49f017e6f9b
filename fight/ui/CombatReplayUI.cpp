/*
 * Keeps the three speed buttons exclusive and passes the chosen speed to TimeController.
 */
#include "fight/ui/CombatReplayUI.h"

#include "combat/TimeController.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/util/TextColorUtils.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {

// The index is used unchecked for buttons, labels and K_SPEEDS alike, so it must be 0 to 2. All
// buttons are reset before one is marked, which leaves a single active one whatever was pressed
// before.
void CombatReplayUI::Select(int index) {
    for (size_t i = 0; i < m_speedButtons.size(); ++i) {
        if (Platform::Button* button = m_speedButtons[i].Get()) {
            if (auto image = button->GetGameObject().GetComponent<Platform::Image>())
                image->SetSprite(m_normalButton);
            button->SetInteractable(true);
        }
        TextColorUtils::SetTextGradientColor(m_speedButtonsText[i].Get(), EColor::BLUE);
    }
    const auto at = static_cast<size_t>(index);
    if (Platform::Button* button = m_speedButtons[at].Get()) {
        if (auto image = button->GetGameObject().GetComponent<Platform::Image>())
            image->SetSprite(m_activeButton);
        button->SetInteractable(false);
    }
    TextColorUtils::SetTextGradientColor(m_speedButtonsText[at].Get(), EColor::ORANGE);
    TimeController::SetOldTimeScale(K_SPEEDS[at]);
}

void CombatReplayUI::Hide() {
    // Hiding the bar also puts the running time scale back to 1.
    TimeController::SetTimeScale(1);
    GetGameObject().SetActive(false);
}

}  // namespace Korvane
