#pragma once
// The base of what a canvas draws (texts, images): a colour, whether touches
// can hit it, and the tint that selectables cross-fade to show their state
// (normal, pressed, disabled...). The visible colour is colour x tint, with
// the alpha of the canvas groups above multiplied in.
//
// Its mesh is data too: GetMesh gives the triangle list it would draw (a
// quad over the rectangle, or a quad per glyph for a text) with a colour per
// vertex, after the mesh modifiers on its object (a gradient) have rewritten
// it. Nothing is cached: every read rebuilds, so a change shows at the next
// read; SetVerticesDirty only counts the requests a modifier makes.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/ColorSpace.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class RectTransform;

// One vertex of a UI mesh: a position in the graphic's own space (the
// rectangle's pivot at the origin) and its colour.
struct UIVertex {
    glm::vec3 position{0.0f};
    Color32 color{255, 255, 255, 255};
};

// Rewrites a graphic's vertices each time its mesh is built (six vertices a
// quad: top-left, top-right, bottom-right, bottom-right, bottom-left,
// top-left). Enabled modifiers on the graphic's object run in component order.
class IMeshModifier {
public:
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;

protected:
    ~IMeshModifier() = default;
};

class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    // Non-finite channels are refused; channels are clamped to 0..1.
    void SetColor(const Color& color);
    bool GetRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // The state tint of a selectable (white when untouched); applied at once.
    Color GetTint() const { return m_tint; }
    void CrossFadeColor(const Color& tint);
    void CrossFadeAlpha(float alpha);

    // Colour x tint x canvas-group alpha.
    Color GetVisibleColor() const;
    RectTransform* GetRectTransform() const;

    // The triangle list as drawn, modifiers applied.
    std::vector<UIVertex> GetMesh() const;
    void SetVerticesDirty() { ++m_verticesDirtyCount; }
    int GetVerticesDirtyCount() const { return m_verticesDirtyCount; }

    // Appends a quad in the corner order above.
    static void AddQuad(std::vector<UIVertex>& vertices, const Rect& rect, Color32 color);

protected:
    void Awake() override;
    // The vertices before the modifiers: one quad over the rectangle, in the
    // visible colour.
    virtual void OnPopulateMesh(std::vector<UIVertex>& vertices) const;

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_raycastTarget = true;
    int m_verticesDirtyCount = 0;
};

}  // namespace Platform
