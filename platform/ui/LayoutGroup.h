#pragma once
// Layout groups place their active children: one after the other along an
// axis (HorizontalLayoutGroup, VerticalLayoutGroup) or in a grid
// (GridLayoutGroup), inside their padding, with spacing between children and
// the row aligned by childAlignment. Children leave the layout with a
// LayoutElement set to ignore it. A group also reports the size its children
// need, so a ContentSizeFitter on it can grow a list's content.
//
//   auto list = content->AddComponent<VerticalLayoutGroup>();
//   list->padding = {10, 10, 20, 20};
//   list->spacing = 8;
//   list->childControlHeight = false;   // rows keep their own height
//
// Children are tied to the top-left corner of the group (anchors (0, 1)) and
// placed in layout units, as the engine's layout groups do.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Layout.h"

namespace Platform {

class RectTransform;

class LayoutGroup : public Component,
                    public ILayoutElement,
                    public ILayoutController,
                    public ILayoutFields {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float GetMinWidth() const override { return m_totalMin.x; }
    float GetPreferredWidth() const override { return m_totalPreferred.x; }
    float GetFlexibleWidth() const override { return m_totalFlexible.x; }
    float GetMinHeight() const override { return m_totalMin.y; }
    float GetPreferredHeight() const override { return m_totalPreferred.y; }
    float GetFlexibleHeight() const override { return m_totalFlexible.y; }

    // The children laid out, in sibling order (after the last input pass).
    const std::vector<RectTransform*>& GetRectChildren() const { return m_rectChildren; }
    void WriteLayoutFields(Bytes& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    RectTransform* GetRectTransform() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return m_totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_totalFlexible[axis]; }
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    std::vector<RectTransform*> m_rectChildren;

private:
    glm::vec2 m_totalMin{0.0f};
    glm::vec2 m_totalPreferred{0.0f};
    glm::vec2 m_totalFlexible{0.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    void WriteLayoutFields(Bytes& out) const override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // At least 1.
    int constraintCount = 2;

    void WriteLayoutFields(Bytes& out) const override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
};

}  // namespace Platform
