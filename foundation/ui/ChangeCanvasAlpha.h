#pragma once
// Writes alpha into its canvas group each frame, so an animation of alpha
// fades the group.

#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace Korvane {

class ChangeCanvasAlpha : public Platform::Component {
public:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float alpha = 1.0f;

protected:
    void Update() override;
};

}  // namespace Korvane
