#pragma once
// The information box (SceneReferences::infoBoxUI): a main title and rows of
// titles and texts, each row made from a template. Row texts come from
// localization keys; a text row may put server constants in for "@1" and
// "@2" and show a mark in front.
//
//   infoBox->Show(title, {{EInfoBoxTextType::TITLE_TEXT, "#ARENA"},
//                         {EInfoBoxTextType::INFO_TEXT, "#arena_medals",
//                         {EServerConstants::ARENA_MEDALS_PER_COMBAT}, true}});

#include <string>
#include <vector>

#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

enum class EInfoBoxTextType : int {
    TITLE_TEXT = 0,
    INFO_TEXT = 1,
};

struct InfoBoxElement {
    EInfoBoxTextType textType = EInfoBoxTextType::INFO_TEXT;
    std::string literal;
    std::vector<EServerConstants> values;
    bool showMark = false;
};

// The layout of one information row.
class InfoBoxTextLayout : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> mark;
    Platform::Ref<Platform::Text> infoText;

    void SetText(const InfoBoxElement& element);
    // No values: the localized literal; one: every "@1" replaced by the
    // constant's text; two: "@1" then "@2"; more: the empty text.
    static std::string GetLocalizedString(const InfoBoxElement& element);
};

class InfoBoxUI : public Platform::Component {
public:
    static constexpr const char* K_TITLE_ROW_TEMPLATE = "GUIUtils/InfoBoxTitleRow";
    static constexpr const char* K_INFO_ROW_TEMPLATE = "GUIUtils/InfoBoxInfoRow";

    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<Platform::GameObject> content;
    Platform::Ref<Platform::Text> mainTitleText;
    // Template keys of the rows.
    std::string titleRowTemplate = K_TITLE_ROW_TEMPLATE;
    std::string infoRowTemplate = K_INFO_ROW_TEMPLATE;

    void Show(std::string mainTitle, const std::vector<InfoBoxElement>& infoList);
    // Bound to the close button.
    void Hide();
    void ClearContent();
    static void SetTransformValues(Platform::Transform& row, Platform::Transform& parent);

protected:
    void OnEnable() override;
};

}  // namespace Korvane
