#pragma once
// A check box with a label: its image shows the second of two sprites when
// ticked, the first when not; the label takes the second of two colours
// when interactable, the first when not. A click of its button flips it.

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class CheckboxItem : public Platform::Component, public Platform::IUIStateReporter {
public:
    enum class ECheckboxState : int { INACTIVE = 0, ACTIVE = 1 };

    ECheckboxState m_checkboxState = ECheckboxState::INACTIVE;
    Platform::Ref<Platform::Image> m_checkboxImage;
    // Unticked, then ticked.
    std::array<std::string, 2> m_stateImages;
    Platform::Ref<Platform::Text> m_text;
    // Not interactable, then interactable.
    std::array<Platform::Color, 2> m_colors{Platform::Colors::Grey, Platform::Colors::White};
    Platform::Ref<Platform::Button> m_button;

    void Initialize(bool ticked, bool interactable, const std::string& text);
    void SetChecked(bool ticked);
    void SetInteractable(bool interactable);
    // An empty text is ignored.
    void SetText(const std::string& text);
    bool IsChecked() const { return m_checkboxState == ECheckboxState::ACTIVE; }
    void OnCheckboxButtonClick();
    void AppendUIState(std::string& line) const override;

protected:
    // Binds the button (set by the builder, or the first below it).
    void Start() override;
};

}  // namespace Korvane
