#pragma once
// One cell of the style grid: its picture, its button and a glow frame that
// marks the style the record holds (the UI dump's "glow"). CustomizationPreviewTooltip is a marker
// component of the grid's tooltips, with no behaviour.

#include "platform/core/Component.h"
#include "platform/ui/UIState.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace Korvane {

class CustomizationPreviewButton : public Platform::Component, public Platform::IUIStateReporter {
public:
    static constexpr Platform::Color K_GLOW_COLOR{1.0f, 0.85f, 0.3f, 1.0f};

    Platform::Ref<Platform::Image> m_glow;
    Platform::Ref<Platform::Button> m_button;

    void ToggleGlow(bool on);
    void AppendUIState(std::string& line) const override;

protected:
    void OnEnable() override;
};

class CustomizationPreviewTooltip : public Platform::Component {};

}  // namespace Korvane
