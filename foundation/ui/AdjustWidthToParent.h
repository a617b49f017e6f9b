#pragma once
// Keeps its own width equal to its parent's, then tells OnWidthAdjusted:
// when it starts, after each change of its own size, and when the parent's
// width changed since the last frame.

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class AdjustWidthToParent : public Platform::Component,
                            public Platform::IRectTransformDimensionsChangeHandler,
                            public Platform::IUIStateReporter {
public:
    Platform::Ref<Platform::RectTransform> transform;
    Platform::UIEvent<> OnWidthAdjusted;

    void UpdateRectWidth();
    void OnRectTransformDimensionsChange() override;
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    float m_parentWidth = -1.0f;
};

}  // namespace Korvane
