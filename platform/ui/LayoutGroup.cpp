/*
 * Arranges the children of an object in a row, a column or a grid. The horizontal input pass
 * collects the participating children into m_rectChildren, and the three later passes reuse that
 * list, so it must run first. Input passes store minimum, preferred and flexible totals per axis,
 * padding included; layout passes compare those totals with the real rectangle and place the
 * children. Axis 0 is horizontal and 1 vertical throughout. Rows and columns share one algorithm,
 * told apart by isVertical, while the grid has its own.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Server-filled lists can be long; a bad cell size must not turn into a
// division by zero or a count that overflows.
float Positive(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}
// Negative values pass, so a negative spacing can overlap children; only NaN and the infinities
// become 0.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

void LayoutGroup::Awake() {
    RectTransform::Require(GetGameObject());
}

void LayoutGroup::OnEnable() {
    LayoutRebuilder::WatchFields(*this, *this);
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::UnwatchFields(*this);
}

// Derived groups call this first and then append their own fields. A setting left out of these
// lists can change without causing a rebuild.
void LayoutGroup::WriteLayoutFields(Bytes& out) const {
    out.Add(padding);
    out.Add(childAlignment);
}

void HorizontalOrVerticalLayoutGroup::WriteLayoutFields(Bytes& out) const {
    LayoutGroup::WriteLayoutFields(out);
    out.Add(spacing);
    out.Add(childForceExpandWidth);
    out.Add(childForceExpandHeight);
    out.Add(childControlWidth);
    out.Add(childControlHeight);
    out.Add(reverseArrangement);
}

void GridLayoutGroup::WriteLayoutFields(Bytes& out) const {
    LayoutGroup::WriteLayoutFields(out);
    out.Add(cellSize);
    out.Add(spacing);
    out.Add(startCorner);
    out.Add(startAxis);
    out.Add(constraint);
    out.Add(constraintCount);
}

RectTransform* LayoutGroup::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>().Get();
}

// Rebuilds the list in sibling order, leaving out children that are inactive, being destroyed,
// ignored or without a RectTransform. The pointers are raw and stay in use until the vertical
// layout pass, so children must outlive the rebuild.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_rectChildren.clear();
    for (Transform* child : GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (object.IsPendingDestroy() || !object.ActiveInHierarchy())
            continue;
        auto rect = object.GetComponent<RectTransform>();
        if (!rect || LayoutUtility::IsIgnored(object))
            continue;
        m_rectChildren.push_back(rect.Get());
    }
}

// One NaN or infinite total would spread to the position of every child, so such values become 0
// here.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    m_totalMin[axis] = Finite(min);
    m_totalPreferred[axis] = Finite(preferred);
    m_totalFlexible[axis] = Finite(flexible);
}

// The alignment values count through a three by three grid row by row, so the remainder gives the
// column and the quotient the row. Value 5 yields 5 % 3 = 2, or 1.0 horizontally, and 5 / 3 = 1,
// or 0.5 vertically. Reordering the enum would break this.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// The required space must come without padding, which is added here. With 300 available, 180
// required and 10 of padding on each side, 100 is left over, so centred content starts at 10 + 50
// = 60. If the content is too large the surplus is negative and centred or end-aligned content
// starts before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding +
        static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    RectTransform* rect = GetRectTransform();
    const float available = rect ? rect->GetRect().Size()[axis] : 0.0f;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// For children whose size the group does not control: the size delta is written back as it was and
// only the position changes.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.GetSizeDelta()[axis]);
}

// ---------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    // A child that is not controlled counts with its own size as both minimum and preferred, so it
    // cannot shrink; its layout elements are not asked.
    if (!controlSize) {
        min = child.GetSizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, a);
        preferred = LayoutUtility::GetPreferredSize(child, a);
        flexible = LayoutUtility::GetFlexibleSize(child, a);
    }
    // Forced expansion gives each child a share of at least 1, so children without a flexible size
    // still divide the spare space.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float gap = Finite(spacing);
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when this axis runs across the arrangement: the vertical axis of a row or the
    // horizontal axis of a column. Across, the largest child decides; along, the children add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : m_rectChildren) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + gap;
            totalPreferred += preferred + gap;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after each child, so the last one comes off again: three children of 50
    // with a gap of 10 make 180 - 10 = 170. Without children there is no gap to remove.
    if (!alongOtherAxis && !m_rectChildren.empty()) {
        totalMin -= gap;
        totalPreferred -= gap;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = GetRectTransform();
    if (!self)
        return;
    const float size = self->GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float gap = Finite(spacing);
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());

    // Reversed in a copy, because m_rectChildren must keep sibling order for the passes that
    // follow.
    std::vector<RectTransform*> children = m_rectChildren;
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner size, others stop at their preferred size, and
            // neither goes below its minimum. With an inner size of 80, a preferred 50 stays 50 or
            // grows to 80 if flexible, while a minimum of 90 overflows. The inner maximum keeps
            // the bounds in the order std::clamp requires.
            const float upper = flexible > 0.0f ? size : preferred;
            const float required = std::clamp(innerSize, min, std::max(min, upper));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within the space it was given: 50 in a
                // cell of 80, centred, moves by 15.
                const float offsetInCell = (required - child->GetSizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    // Spare space has two uses. Without flexible children the whole block is shifted by the
    // alignment; padding is subtracted because GetStartOffset adds it again. Otherwise the space
    // is divided by flexible share: 100 spare over a total of 2 gives 50 for each unit.
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        else if (GetTotalFlexibleSize(axis) > 0.0f)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Between the minimum and preferred totals, children shrink by the same fraction: with totals
    // of 100 and 200, a size of 150 gives 0.5, halfway for each child. Equal totals are skipped to
    // avoid dividing by zero, and then 0 already yields the right size.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
            0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->GetSizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + gap;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(m_rectChildren.size());
    const int fixed = std::max(1, constraintCount);
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps a
        // quotient that rounding left just above a whole number from adding a column.
        minColumns = preferredColumns = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(fixed) - 0.001f));
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 10 children ask for 4 columns. The minimum of one column
        // lets a narrow parent stack them.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float cell = Positive(cellSize.x);
    const float gap = Finite(spacing.x);
    const float pad = static_cast<float>(padding.Horizontal());
    // One gap fewer than columns: three cells of 100 with a gap of 10 and padding of 20 make 20 +
    // 330 - 10 = 340. The -1 means the grid asks for no flexible space.
    SetLayoutInputForAxis(pad + (cell + gap) * static_cast<float>(minColumns) - gap,
                          pad + (cell + gap) * static_cast<float>(preferredColumns) - gap, -1.0f,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(m_rectChildren.size());
    const int fixed = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(fixed) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = fixed;
    } else {
        // Reads the width set by the horizontal layout pass, so this must run after it. Adding one
        // gap makes up for the last column having none: (340 - 20 + 10) / 110 gives 3 columns, and
        // 0.001 protects an exact fit from rounding down.
        RectTransform* self = GetRectTransform();
        const float width = self ? self->GetRect().width : 0.0f;
        const float step = Positive(cellSize.x) + Finite(spacing.x);
        int columns = 1;
        if (step > 0.0f) {
            const float fit = std::floor(
                (width - static_cast<float>(padding.Horizontal()) + Finite(spacing.x) + 0.001f) /
                step);
            // Clamped as a float first, because converting a value outside the range of int is
            // undefined.
            columns = std::max(1, static_cast<int>(std::clamp(fit, 1.0f, 1.0e6f)));
        }
        minRows =
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(columns)));
    }
    const float gap = Finite(spacing.y);
    const float minSpace = static_cast<float>(padding.Vertical()) +
                           (Positive(cellSize.y) + gap) * static_cast<float>(minRows) - gap;
    SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const glm::vec2 cell{Positive(cellSize.x), Positive(cellSize.y)};
    const glm::vec2 gap{Finite(spacing.x), Finite(spacing.y)};
    const long count = static_cast<long>(m_rectChildren.size());
    if (axis == 0) {
        // The horizontal pass only sizes the cells; placing needs both axes.
        for (RectTransform* child : m_rectChildren) {
            // Both anchors sit on the same point, the parent's top left corner, so the size delta
            // is the full cell size and does not stretch with the parent.
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(cell);
        }
        return;
    }
    RectTransform* self = GetRectTransform();
    // An empty grid must leave here, since the clamps below use the child count as upper bound and
    // need at least 1.
    if (!self || count == 0)
        return;
    const glm::vec2 size = self->GetRect().Size();
    const long fixed = std::max(1, constraintCount);
    // Counts are kept within the child count: a zero cell must not claim
    // "infinitely many" cells per row.
    auto fitCount = [&](float available, float step) -> long {
        if (step <= 0.0f)
            return count;
        const float fit = std::floor((available + 0.001f) / step);
        return std::clamp(static_cast<long>(std::clamp(fit, 1.0f, 1.0e9f)), 1L,
                          std::max(1L, count));
    };
    long cellsX = 1;
    long cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        // Whole rows plus one for a remainder: 7 children in 3 columns take 3 rows. With no more
        // children than columns, the single row stands.
        if (count > cellsX)
            cellsY = count / cellsX + (count % cellsX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        if (count > cellsY)
            cellsX = count / cellsY + (count % cellsY > 0 ? 1 : 0);
    } else {
        cellsX =
            fitCount(size.x - static_cast<float>(padding.Horizontal()) + gap.x, cell.x + gap.x);
        cellsY = fitCount(size.y - static_cast<float>(padding.Vertical()) + gap.y, cell.y + gap.y);
    }
    // The corner values are read as two bits: odd values start from the right, values from 2 up
    // start from the bottom.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    long perMainAxis = 1;
    long actualX = 1;
    long actualY = 1;
    if (startAxis == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        // Only cells in use count towards the block to align. With 5 children and room for 3 by 4,
        // filling rows first gives 3 columns and 5 / 3 rounded up, 2 rows.
        actualX = std::clamp(cellsX, 1L, count);
        actualY = std::clamp(cellsY, 1L, (count + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1L, count);
        actualX = std::clamp(cellsX, 1L, (count + perMainAxis - 1) / perMainAxis);
    }
    const glm::vec2 required{
        static_cast<float>(actualX) * cell.x + static_cast<float>(actualX - 1) * gap.x,
        static_cast<float>(actualY) * cell.y + static_cast<float>(actualY - 1) * gap.y};
    const glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (long i = 0; i < count; ++i) {
        long x = 0;
        long y = 0;
        if (startAxis == StartAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index within the used columns: with 3 of them, column 0 becomes 2. Rows are
        // mirrored the same way.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        RectTransform& child = *m_rectChildren[static_cast<size_t>(i)];
        // Both axes are placed in this vertical pass, because the row and column of a cell depend
        // on the final width and height together.
        SetChildAlongAxis(child, 0, start.x + (cell.x + gap.x) * static_cast<float>(x), cell.x);
        SetChildAlongAxis(child, 1, start.y + (cell.y + gap.y) * static_cast<float>(y), cell.y);
    }
}

}  // namespace Platform
