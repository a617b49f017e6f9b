#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (a
// fraction of the parent's rectangle each corner is tied to), a pivot (the
// point of the own rectangle that sits at the anchored position), the size
// delta (how much bigger than the anchors' span it is) and the anchored
// position (the pivot's offset from the anchors' reference point).
//
//   auto rect = object->AddComponent<RectTransform>();
//   rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});   // centred, fixed size
//   rect->SetSizeDelta({300, 80});
//   rect->SetAnchoredPosition({0, -120});
//   rect->Stretch();                                  // fill the parent
//
// The game object's Transform stays the truth for position, rotation and
// scale (tweens and game code move it directly); the rectangle keeps its
// anchored position and writes the matching local position whenever anchors,
// pivot, size or the parent's size change. A local position moved from
// outside is taken over as the new anchored position. Units are the canvas's
// layout units; a root canvas maps them 1:1 to screen pixels.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {

// Told when the rectangle of its object changes size: through a setter, or
// when a layout pass refreshes it after its parent was resized. A handler
// that resizes its own rectangle is not called again from inside the call;
// the change it made is told in a follow-up round (a few at most: a layout
// that still changes after them is logged as not settling).
class IRectTransformDimensionsChangeHandler {
public:
    virtual void OnRectTransformDimensionsChange() = 0;

protected:
    ~IRectTransformDimensionsChangeHandler() = default;
};

class RectTransform : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };

    // The object's RectTransform, added when it has none. Null for a dead object.
    static RectTransform* Require(GameObject& object);

    glm::vec2 GetAnchorMin() const { return m_anchorMin; }
    glm::vec2 GetAnchorMax() const { return m_anchorMax; }
    glm::vec2 GetPivot() const { return m_pivot; }
    glm::vec2 GetSizeDelta() const { return m_sizeDelta; }
    glm::vec2 GetAnchoredPosition();
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    // Anchors (0,0)-(1,1), no size delta, centred: fills the parent.
    void Stretch();

    // The rectangle in the object's own space (the pivot at the origin).
    Rect GetRect() const;
    glm::vec2 GetSize() const { return GetRect().Size(); }
    // Sets the size along one axis keeping the anchors (the size delta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Ties one axis to a parent edge: inset from that edge and a size, as
    // layout groups place their children.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    // The axis-aligned screen rectangle covering the world corners (under a
    // root canvas world units are screen pixels).
    Rect GetScreenRect();

    // The parent's RectTransform (null for a root or a plain parent).
    RectTransform* GetParentRect() const;
    // Writes the local position from the anchored position (taking over a
    // position moved from outside first). Layout passes call it top down.
    void Refresh();

protected:
    void Awake() override;

private:
    struct Values {
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        bool operator==(const Values&) const = default;
    };
    Values GetValues() const {
        return {m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta, m_anchoredPosition};
    }
    // A setter that changed a value marks the layout for a rebuild (a
    // position only taken over from the transform does not).
    void MarkIfChanged(const Values& before);
    glm::vec2 AnchorReference() const;
    void TakeOverMovedPosition();
    void Apply();
    void NotifyIfResized();

    glm::vec2 m_anchorMin{0.5f, 0.5f};
    glm::vec2 m_anchorMax{0.5f, 0.5f};
    glm::vec2 m_pivot{0.5f, 0.5f};
    glm::vec2 m_sizeDelta{100.0f, 100.0f};
    glm::vec2 m_anchoredPosition{0.0f, 0.0f};
    glm::vec2 m_writtenLocal{0.0f, 0.0f};
    bool m_written = false;
    glm::vec2 m_notifiedSize{0.0f};
    bool m_sizeKnown = false;
    bool m_notifying = false;
};

}  // namespace Platform
