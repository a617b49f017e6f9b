#pragma once
// Fits a 3D text to m_maxWidth when enabled: by breaking lines at spaces
// (LINE_BREAK) or by shrinking the characters 0.01 at a time (SCALE).
//
// WrapLine reads words with the space before them; when a word brings the
// line to at least the width, its space becomes a line break (so a line
// that reaches the width exactly breaks, and a single word wider than the
// width stays on its line).

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/TextMesh.h"

namespace Korvane {

class TextMeshWrapping : public Platform::Component {
public:
    enum class EWrappingMode : int { LINE_BREAK = 0, SCALE = 1 };

    EWrappingMode m_wrappingMode = EWrappingMode::LINE_BREAK;
    // In the text's rendered units; must be positive.
    float m_maxWidth = 15.0f;

    void Fit();
    void FitToWidth();
    void ScaleToWidth();
    std::string WrapLine(std::string_view line, float width);

protected:
    void OnEnable() override;

private:
    float CharacterWidth(char32_t c);

    Platform::Ref<Platform::TextMesh> m_textMesh;
    std::map<char32_t, float> m_characterWidths;
};

}  // namespace Korvane
