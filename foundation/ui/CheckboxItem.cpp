/*
 * Keeps the tick state in m_checkboxState and passes it on to whichever widgets are bound, so
 * IsChecked answers even without an image. Initialize and clicks both change the state through
 * SetChecked.
 */
#include "foundation/ui/CheckboxItem.h"

namespace Korvane {

using namespace Platform;

void CheckboxItem::Start() {
    if (!m_button)
        m_button = GetComponentInChildren<Button>(true);
    if (m_button)
        m_button->onClick.AddListener(*this, [this] { OnCheckboxButtonClick(); });
}

void CheckboxItem::Initialize(bool ticked, bool interactable, const std::string& text) {
    SetChecked(ticked);
    SetInteractable(interactable);
    SetText(text);
}

void CheckboxItem::SetChecked(bool ticked) {
    m_checkboxState = ticked ? ECheckboxState::ACTIVE : ECheckboxState::INACTIVE;
    if (m_checkboxImage)
        m_checkboxImage->SetSprite(m_stateImages[ticked ? 1 : 0]);
}

// Before Start the button may still be unset; then only the label's colour changes.
void CheckboxItem::SetInteractable(bool interactable) {
    if (m_button)
        m_button->SetInteractable(interactable);
    if (m_text)
        m_text->SetColor(m_colors[interactable ? 1 : 0]);
}

void CheckboxItem::SetText(const std::string& text) {
    // Initialize with an empty text therefore keeps the label's present wording.
    if (text.empty() || !m_text)
        return;
    m_text->SetText(text);
}

void CheckboxItem::OnCheckboxButtonClick() {
    SetChecked(!IsChecked());
}

void CheckboxItem::AppendUIState(std::string& line) const {
    UIState::Field(line, "checked", IsChecked());
}

}  // namespace Korvane
