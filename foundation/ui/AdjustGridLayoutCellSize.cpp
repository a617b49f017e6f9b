/*
 * Derives the grid's cell size from the parent's rect, shared among constraintCount cells along
 * the expand axis once padding and spacing are taken off. This runs at the end of the frame after
 * enabling, and again when the child count differs from the one the last update stored. In X mode
 * the rect's own height can then be fitted to the resulting rows.
 */
#include "foundation/ui/AdjustGridLayoutCellSize.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace Korvane {

using namespace Platform;

namespace {

// A reference too small for its margins gives empty cells, never negative ones.
float Cell(float value) {
    // Infinity would pass through max unchanged, so non-finite values become 0 first.
    return std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
}

}  // namespace

void AdjustGridLayoutCellSize::Awake() {
    transform = GetComponent<RectTransform>();
    grid = GetComponent<GridLayoutGroup>();
}

void AdjustGridLayoutCellSize::OnEnable() {
    // The component may be disabled before the frame ends, so UpdateCellSize checks again that it
    // is active.
    StartRoutine([this]() -> Routine {
        co_await WaitForEndOfFrame{};
        UpdateCellSize();
    });
}

void AdjustGridLayoutCellSize::LateUpdate() {
    // Children added or removed: the same rule as after a resize.
    OnRectTransformDimensionsChange();
}

void AdjustGridLayoutCellSize::OnRectTransformDimensionsChange() {
    if (!grid)
        return;
    if (static_cast<int>(GetTransform().ChildCount()) != numObjectsInGridLastTimeRectHeightUpdated)
        UpdateCellSize();
}

void AdjustGridLayoutCellSize::UpdateCellSize() {
    if (!IsActiveAndEnabled() || !grid || !transform)
        return;
    // At least 1, because n is a divisor below.
    const int n = std::max(1, grid->constraintCount);
    RectTransform* reference = transform->GetParentRect();
    if (!reference)
        reference = transform.Get();
    const glm::vec2 size = reference->GetSize();
    const RectOffset& padding = grid->padding;
    glm::vec2 cell = grid->cellSize;
    if (expand == Axis::Y) {
        // Three cells have two gaps between them: height 330, padding 10 and 10, spacing 20 and n
        // = 3 give (330 - 20 - 40) / 3 = 90.
        cell.y = Cell((size.y - padding.top - padding.bottom - grid->spacing.y * (n - 1)) / n);
        if (ratioMode == RatioMode::Fixed)
            cell.x = Cell(cell.y * cellRatio);
        grid->cellSize = cell;
    } else {
        cell.x = Cell((size.x - padding.left - padding.right - grid->spacing.x * (n - 1)) / n);
        // cellRatio multiplies the computed side, so it is height over width here but width over
        // height in Y mode.
        if (ratioMode == RatioMode::Fixed)
            cell.y = Cell(cell.x * cellRatio);
        // Must be stored before UpdateRectHeight, which reads the cell size back from the grid.
        grid->cellSize = cell;
        if (updateRectHeightIfXMode)
            UpdateRectHeight();
    }
    numObjectsInGridLastTimeRectHeightUpdated = static_cast<int>(GetTransform().ChildCount());
}

void AdjustGridLayoutCellSize::UpdateRectHeight() {
    if (!grid || !transform)
        return;
    const int children = static_cast<int>(GetTransform().ChildCount());
    const int count = std::max(1, grid->constraintCount);
    int rows = 0;
    switch (grid->constraint) {
        case GridLayoutGroup::Constraint::FixedRowCount:
            rows = count;
            break;
        case GridLayoutGroup::Constraint::FixedColumnCount:
            // Rounds up so a part-filled row counts: 7 children in 3 columns give 9 / 3 = 3 rows.
            rows = (children + count - 1) / count;
            break;
        case GridLayoutGroup::Constraint::Flexible: {
            const float step = grid->cellSize.x + grid->spacing.x;
            int columns = 1;
            if (step > 0.0f) {
                // A row has one gap fewer than cells, hence the extra spacing: width 320, cell 100
                // and spacing 10 give 330 / 110 = 3 columns.
                const float fit = std::floor((transform->GetSize().x + grid->spacing.x) / step);
                // Clamped before the cast, since converting a float outside int's range is
                // undefined; the lower bound keeps the division below valid.
                columns = std::isfinite(fit) ? static_cast<int>(std::clamp(fit, 1.0f, 1.0e6f)) : 1;
            }
            rows = (children + columns - 1) / columns;
            break;
        }
    }
    // No rows: no height (not minus one spacing).
    const float height =
        rows > 0 ? grid->cellSize.y * rows + grid->spacing.y * static_cast<float>(rows - 1) : 0.0f;
    transform->SetSizeWithCurrentAnchors(Platform::Axis::Vertical, height);
}

void AdjustGridLayoutCellSize::AppendUIState(std::string& line) const {
    if (grid)
        UIState::Field(line, "cell", grid->cellSize);
    if (transform)
        UIState::Field(line, "size", transform->GetSize());
}

}  // namespace Korvane
