#pragma once
// Sizes a grid's cells so that its constraint count of them fill the
// reference rectangle (the parent's) along one axis, keeping a ratio when
// fixed; along X it can also set its own height to the rows it holds.
//
// It runs at the end of the frame it is enabled in, and after a size change
// of its rectangle (or in a later frame) only when the grid's number of
// children changed since (so the height it sets itself does not start it
// again).

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class AdjustGridLayoutCellSize : public Platform::Component,
                                 public Platform::IRectTransformDimensionsChangeHandler,
                                 public Platform::IUIStateReporter {
public:
    enum class Axis : int { X = 0, Y = 1 };
    enum class RatioMode : int { Free = 0, Fixed = 1 };

    Axis expand = Axis::X;
    RatioMode ratioMode = RatioMode::Free;
    float cellRatio = 1.0f;
    bool updateRectHeightIfXMode = true;
    // Found on creation.
    Platform::Ref<Platform::RectTransform> transform;
    Platform::Ref<Platform::GridLayoutGroup> grid;
    int numObjectsInGridLastTimeRectHeightUpdated = 0;

    void UpdateCellSize();
    void UpdateRectHeight();
    void OnRectTransformDimensionsChange() override;
    void AppendUIState(std::string& line) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace Korvane
