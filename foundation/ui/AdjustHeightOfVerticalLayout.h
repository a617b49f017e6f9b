#pragma once
// Sets its own height to the sum of its vertical list's rows, the spacing
// between them and addExtraHeightToResult (the list's inner margins are not
// counted): when it starts, a frame after each change of its size, and in
// the frame its rows change.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class AdjustHeightOfVerticalLayout : public Platform::Component,
                                     public Platform::IRectTransformDimensionsChangeHandler,
                                     public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::RectTransform> transform;
    // Found on creation.
    Platform::Ref<Platform::VerticalLayoutGroup> verticalLayoutGroup;
    float addExtraHeightToResult = 50.0f;

    void UpdateRectHeight();
    void OnRectTransformDimensionsChange() override;
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    float DesiredHeight() const;
    Platform::RoutineHandle m_pending;
};

}  // namespace Korvane
