/*
 * Keeps a graphic's colour and tint, and builds its mesh on demand. GetMesh lets OnPopulateMesh
 * write the vertices, in the visible colour by default, then passes the same list through each
 * enabled modifier, so a later one sees what earlier ones wrote.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Checked before clamping, because NaN would pass through the clamp.
bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
Color Clamped(const Color& c) {
    return glm::clamp(c, Color(0.0f), Color(1.0f));
}

}  // namespace

void Graphic::Awake() {
    RectTransform::Require(GetGameObject());
}

void Graphic::SetColor(const Color& color) {
    if (!Finite(color)) {
        Log::Warning("Graphic", "refused a non-finite colour");
        return;
    }
    m_color = Clamped(color);
}

void Graphic::CrossFadeColor(const Color& tint) {
    if (Finite(tint))
        m_tint = Clamped(tint);
}

void Graphic::CrossFadeAlpha(float alpha) {
    // Changes only the tint's alpha; the tint's other channels and the graphic's own colour stay.
    if (std::isfinite(alpha))
        m_tint.a = std::clamp(alpha, 0.0f, 1.0f);
}

Color Graphic::GetVisibleColor() const {
    Color c = m_color * m_tint;
    // Colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2. Groups affect alpha only.
    c.a *= CanvasGroup::EffectiveAlpha(GetGameObject());
    return c;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>().Get();
}

void Graphic::AddQuad(std::vector<UIVertex>& vertices, const Rect& rect, Color32 color) {
    const glm::vec3 topLeft{rect.XMin(), rect.YMax(), 0.0f};
    const glm::vec3 topRight{rect.XMax(), rect.YMax(), 0.0f};
    const glm::vec3 bottomRight{rect.XMax(), rect.YMin(), 0.0f};
    const glm::vec3 bottomLeft{rect.XMin(), rect.YMin(), 0.0f};
    // Two triangles that share the diagonal from top-left to bottom-right, whose corners are
    // therefore written twice. Y grows upward, so YMax is the top.
    for (const glm::vec3& p : {topLeft, topRight, bottomRight, bottomRight, bottomLeft, topLeft})
        vertices.push_back(UIVertex{p, color});
}

void Graphic::OnPopulateMesh(std::vector<UIVertex>& vertices) const {
    const RectTransform* rect = GetRectTransform();
    // Without a rectangle nothing is added, but modifiers still run on the empty list.
    if (!rect)
        return;
    AddQuad(vertices, rect->GetRect(), ToColor32(GetVisibleColor()));
}

std::vector<UIVertex> Graphic::GetMesh() const {
    std::vector<UIVertex> vertices;
    if (!IsAlive())
        return vertices;
    OnPopulateMesh(vertices);
    for (auto& ref : GetGameObject().GetComponents<Component>()) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        if (auto* modifier = ComponentCast<IMeshModifier>(c))
            modifier->ModifyMesh(vertices);
    }
    return vertices;
}

}  // namespace Platform
