#pragma once
// Switches a button between two looks: a background sprite and a label
// colour scheme for enabled and for disabled, with the button's
// interactable flag to match.

#include <string>

#include "foundation/util/EColor.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ButtonDisabler : public Platform::Component, public Platform::IUIStateReporter {
public:
    struct State {
        std::string backgroundSprite;
        EColor textColor = EColor::WHITE;
    };

    // Found on creation.
    Platform::Ref<Platform::Button> button;
    State stateEnabled;
    State stateDisabled;
    Platform::Ref<Platform::Image> backgroundImage;
    Platform::Ref<Platform::Text> text;

    // true: the disabled look and not interactable; false: the enabled look.
    void Disable(bool disabled);
    // The background sprite and the label's gradient.
    void ApplyState(const State& state);
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;

private:
    bool m_disabled = false;
};

}  // namespace Korvane
