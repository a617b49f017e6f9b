#pragma once
// Sets its own height to what a grid needs (at least minHeight) plus
// extraHeightToAdd: a frame after it is enabled and whenever the grid's
// children change (its listener on the grid's object tells it).

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class AdjustHeightFromGridLayoutGroup : public Platform::Component,
                                        public Platform::IUIStateReporter {
public:
    // Its own rectangle, found on creation.
    Platform::Ref<Platform::RectTransform> transform;
    Platform::Ref<Platform::GridLayoutGroup> gridLayoutGroup;
    float minHeight = 50.0f;
    float extraHeightToAdd = 50.0f;

    void UpdateRectHeight();
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void HookListener();
};

}  // namespace Korvane
