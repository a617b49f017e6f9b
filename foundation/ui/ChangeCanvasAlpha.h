#pragma once
// Writes alpha into its canvas group each frame, so an animation of alpha
// fades the group.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class ChangeCanvasAlpha : public Platform::Component, public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float alpha = 1.0f;

    void AppendUIState(std::string& line) const override {
        Platform::UIState::Field(line, "alpha", alpha);
    }

protected:
    void Update() override;
};

}  // namespace Korvane
