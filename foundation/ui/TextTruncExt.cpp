#include "foundation/ui/TextTruncExt.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace Korvane {

using namespace Platform;

void TextTruncExt::UpdateTruncation() {
    const RectTransform* rect = GetRectTransform();
    if (!rect)
        return;
    const float width = rect->GetRect().width;
    const float preferred = GetPreferredWidth();
    const std::string shown = GetDisplayedText();
    if (!(preferred > 0.0f) || !(width / preferred < 1.0f)) {
        // It fits: a cut worked out for an earlier, longer text must not
        // replace a new one.
        if (shown != updatedText)
            updatedText.clear();
        return;
    }
    const int keep = CountCharactersFitting(shown, width) - K_CUT;
    if (keep < 0)
        return;
    std::vector<char32_t> codePoints = Utf8::Decode(shown);
    codePoints.resize(static_cast<size_t>(keep));
    m_cutFrom = GetText();
    updatedText = Utf8::Encode(codePoints) + std::string(K_ELLIPSIS);
}

void TextTruncExt::Update() {
    if (updatedText.empty() || updatedText == GetText())
        return;
    if (GetText() != m_cutFrom) {
        // Set anew since the cut was worked out: the new text is laid out first.
        updatedText.clear();
        return;
    }
    SetText(updatedText);
}

void TextTruncExt::LateUpdate() {
    UpdateTruncation();
}

void TextTruncExt::AppendUIState(std::string& line) const {
    UIState::Field(line, "truncated", !updatedText.empty() && updatedText == GetText());
}

}  // namespace Korvane
