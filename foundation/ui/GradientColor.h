#pragma once
// The two-colour gradient of a text or image: a mesh modifier that rewrites
// the vertex colours each time the graphic's mesh is built. TextColorUtils
// sets its colours from the label schemes.
//
//   auto gradient = label->GetGameObject().AddComponent<GradientColor>();
//   TextColorUtils::SetTextGradientColor(gradient.Get(), EColor::ORANGE);
//   label->GetMesh();   // the top corners of every glyph orange-white, the bottom orange
//
// Local gives each quad of six vertices its own gradient; the global modes
// spread one gradient over the bounding box of the vertices (the text area)
// or over the graphic's rectangle.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class GradientColor : public Platform::Component,
                      public Platform::IMeshModifier,
                      public Platform::IUIStateReporter {
public:
    enum class GradientMode : int { Local = 0, GlobalTextArea = 1, GlobalFullRect = 2 };
    enum class GradientDirection : int { Vertical = 0, Horizontal = 1 };
    enum class ColorMode : int { Override = 0, Additive = 1, Multiply = 2 };

    // Each setter stores the value and marks the graphic's mesh for rebuilding.
    GradientMode GetGradientMode() const { return m_GradientMode; }
    void SetGradientMode(GradientMode value);
    GradientDirection GetGradientDirection() const { return m_GradientDirection; }
    void SetGradientDirection(GradientDirection value);
    ColorMode GetColorMode() const { return m_ColorMode; }
    void SetColorMode(ColorMode value);
    glm::vec4 GetFirstColor() const { return m_FirstColor; }
    void SetFirstColor(const glm::vec4& value);
    glm::vec4 GetSecondColor() const { return m_SecondColor; }
    void SetSecondColor(const glm::vec4& value);
    bool GetUseGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(std::vector<Platform::UIVertex>& vertices) override;
    void AppendUIState(std::string& line) const override;

private:
    void MarkDirty();
    Platform::Color32 Combine(const Platform::Color32& own, const glm::vec4& gradient) const;

    GradientMode m_GradientMode = GradientMode::Local;
    GradientDirection m_GradientDirection = GradientDirection::Vertical;
    ColorMode m_ColorMode = ColorMode::Override;
    glm::vec4 m_FirstColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 m_SecondColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_UseGraphicAlpha = true;
    std::vector<Platform::UIVertex> m_Verts;
};

}  // namespace Korvane
