#pragma once
// An interface text that cuts itself with "..." when it is wider than its
// rectangle: the characters that fit, less four, then "...". The cut is
// worked out when the text is laid out (at the end of a frame) and shown in
// the next frame's step, which lays it out again and cuts further if needed.
// A rectangle too narrow for four characters leaves the text whole (a cut
// is never negative).

#include <string>

#include "platform/ui/Text.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class TextTruncExt : public Platform::Text, public Platform::IUIStateReporter {
public:
    static constexpr std::string_view K_ELLIPSIS = "...";
    static constexpr int K_CUT = 4;

    std::string updatedText;

    // Lays the text out for its rectangle and sets updatedText.
    void UpdateTruncation();
    void AppendUIState(std::string& line) const override;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // The text the cut was worked out from.
    std::string m_cutFrom;
};

}  // namespace Korvane
