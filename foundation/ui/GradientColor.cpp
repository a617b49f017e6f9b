/*
 * Recolours a graphic's vertices as its mesh is built. ModifyMesh gives a vertex a gradient
 * colour, either one of the two colours by its corner in the quad or a blend by its position, and
 * Combine merges that with the colour the vertex already had. The setters only store a value and
 * mark the vertices dirty, so a change shows once the mesh is built again.
 */
#include "foundation/ui/GradientColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/ui/RectTransform.h"

namespace Korvane {
namespace {

using Platform::Color32;
using Platform::UIVertex;

bool Finite(const glm::vec4& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

const char* ModeName(GradientColor::GradientMode mode) {
    switch (mode) {
        case GradientColor::GradientMode::Local:
            return "Local";
        case GradientColor::GradientMode::GlobalTextArea:
            return "GlobalTextArea";
        case GradientColor::GradientMode::GlobalFullRect:
            return "GlobalFullRect";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

}  // namespace

// Without a Graphic on the object there is nothing to rebuild; the value set stays stored.
void GradientColor::MarkDirty() {
    if (auto graphic = GetGameObject().GetComponent<Platform::Graphic>())
        graphic->SetVerticesDirty();
}

void GradientColor::SetGradientMode(GradientMode value) {
    m_GradientMode = value;
    MarkDirty();
}

void GradientColor::SetGradientDirection(GradientDirection value) {
    m_GradientDirection = value;
    MarkDirty();
}

void GradientColor::SetColorMode(ColorMode value) {
    m_ColorMode = value;
    MarkDirty();
}

void GradientColor::SetFirstColor(const glm::vec4& value) {
    // A colour with a NaN or infinite component is dropped whole: the previous one stays and no
    // rebuild is asked for. This keeps such values out of the blend in ModifyMesh.
    if (!Finite(value))
        return;
    m_FirstColor = value;
    MarkDirty();
}

void GradientColor::SetSecondColor(const glm::vec4& value) {
    if (!Finite(value))
        return;
    m_SecondColor = value;
    MarkDirty();
}

void GradientColor::SetUseGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    MarkDirty();
}

// Override starts from the gradient alone, so the vertex's own red, green and blue are lost; the
// other two modes work on all four components, alpha included.
Color32 GradientColor::Combine(const Color32& own, const glm::vec4& gradient) const {
    const glm::vec4 vertex = Platform::ToColor(own);
    glm::vec4 result = gradient;
    if (m_ColorMode == ColorMode::Additive)
        result = vertex + gradient;
    else if (m_ColorMode == ColorMode::Multiply)
        result = vertex * gradient;
    Color32 out = Platform::ToColor32(result);
    // The product of two bytes can reach 65025, so it is divided by 255 before going back into a
    // byte, rounding down: alphas 128 and 128 give 16384 / 255 = 64. A fully faded vertex thus
    // stays invisible whatever the gradient's alpha.
    if (m_UseGraphicAlpha)
        out.a = static_cast<uint8_t>((static_cast<int>(own.a) * static_cast<int>(out.a)) / 255);
    return out;
}

void GradientColor::ModifyMesh(std::vector<UIVertex>& vertices) {
    if (vertices.empty())
        return;
    m_Verts = vertices;
    const bool vertical = m_GradientDirection == GradientDirection::Vertical;
    if (m_GradientMode == GradientMode::Local) {
        // Corner order of a quad: top-left, top-right, bottom-right,
        // bottom-right, bottom-left, top-left.
        static constexpr std::array<bool, 6> kFirstVertical{true, true, false, false, false, true};
        static constexpr std::array<bool, 6> kFirstHorizontal{true,  false, false,
                                                              false, true,  true};
        const auto& first = vertical ? kFirstVertical : kFirstHorizontal;
        // Vertices after the last full group of six keep their colour: of 14, the first 12 are
        // recoloured.
        const size_t whole = m_Verts.size() - m_Verts.size() % 6;
        for (size_t i = 0; i < whole; ++i) {
            UIVertex& v = m_Verts[i];
            v.color = Combine(v.color, first[i % 6] ? m_FirstColor : m_SecondColor);
        }
    } else {
        // The bounds start inside out, so the first vertex measured replaces all four.
        float left = std::numeric_limits<float>::max();
        float bottom = left;
        float right = std::numeric_limits<float>::lowest();
        float top = right;
        const Platform::RectTransform* rect =
            GetGameObject().GetComponent<Platform::RectTransform>().Get();
        // Without a RectTransform the full-rectangle mode falls back to the bounds of the
        // vertices.
        if (m_GradientMode == GradientMode::GlobalFullRect && rect) {
            const Platform::Rect r = rect->GetRect();
            left = r.XMin();
            right = r.XMax();
            bottom = r.YMin();
            top = r.YMax();
        } else {
            for (const UIVertex& v : m_Verts) {
                left = std::min(left, v.position.x);
                right = std::max(right, v.position.x);
                bottom = std::min(bottom, v.position.y);
                top = std::max(top, v.position.y);
            }
        }
        const float width = right - left;
        const float height = top - bottom;
        for (UIVertex& v : m_Verts) {
            // The weight is 0 at the top or left edge and 1 at the opposite one. With left 10 and
            // width 100, a vertex at x = 35 gets 0.25: three quarters first colour, one quarter
            // second. A zero extent keeps 0, which gives the first colour and avoids dividing by
            // zero.
            float t = 0.0f;
            if (vertical && height > 0.0f)
                t = (top - v.position.y) / height;
            else if (!vertical && width > 0.0f)
                t = (v.position.x - left) / width;
            // This has to come before the clamp, which would let NaN through.
            if (!std::isfinite(t))
                t = 0.0f;
            // In the full-rectangle mode a vertex can lie outside the rectangle; it takes the
            // colour of the nearer edge.
            t = std::clamp(t, 0.0f, 1.0f);
            v.color = Combine(v.color, m_FirstColor + (m_SecondColor - m_FirstColor) * t);
        }
    }
    vertices = m_Verts;
}

// The colours are written on every call, mode and direction only when they differ from the
// defaults.
void GradientColor::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "gradient",
                             Platform::UIState::ColorText(m_FirstColor) + ">" +
                                 Platform::UIState::ColorText(m_SecondColor));
    if (m_GradientMode != GradientMode::Local)
        Platform::UIState::Field(line, "gradientMode", ModeName(m_GradientMode));
    if (m_GradientDirection != GradientDirection::Vertical)
        Platform::UIState::Field(line, "gradientDirection", "Horizontal");
}

}  // namespace Korvane
