/*
 * Lights or clears a style cell's glow frame when the grid asks for it, and reports that state to
 * the UI dump.
 */
#include "creation/CustomizationPreviewButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvane {

void CustomizationPreviewButton::OnEnable() {
    if (!m_button)
        m_button = GetComponent<Platform::Button>();
}

void CustomizationPreviewButton::ToggleGlow(bool on) {
    Platform::Image* glow = m_glow.Get();
    if (!glow)
        return;
    glow->SetEnabled(on);
    // A frame being switched off keeps the colour it had.
    if (on)
        glow->SetColor(K_GLOW_COLOR);
}

}  // namespace Korvane

namespace Korvane {

void CustomizationPreviewButton::AppendUIState(std::string& line) const {
    const Platform::Image* glow = m_glow.Get();
    // A cell without a glow image reports false.
    Platform::UIState::Field(line, "glow", glow && glow->IsEnabled());
}

}  // namespace Korvane
