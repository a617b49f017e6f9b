/*
 * Fills an information box with rows made from templates and opens it. Show clears the old rows,
 * makes, fills and attaches one row per element, then activates the object and traces the title
 * and the row texts. OnEnable announces the box to the screen contract, and Hide only sends a
 * close request: nothing here deactivates the box itself.
 */
#include "foundation/ui/InfoBoxUI.h"

#include <nlohmann/json.hpp>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenTrace.h"
#include "foundation/util/TextReplace.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

}  // namespace

std::string InfoBoxTextLayout::GetLocalizedString(const InfoBoxElement& element) {
    const GlobalInfo& info = GlobalInfo::GetInstance();
    switch (element.values.size()) {
        case 0:
            return LocalizationManager::GetLocalizedValue(element.literal);
        case 1: {
            std::string text = LocalizationManager::GetLocalizedValue(element.literal);
            ReplaceAll(text, "@1", info.GetStringFromConstant(element.values[0]));
            return text;
        }
        case 2: {
            std::string text = LocalizationManager::GetLocalizedValue(element.literal);
            ReplaceAll(text, "@1", info.GetStringFromConstant(element.values[0]));
            ReplaceAll(text, "@2", info.GetStringFromConstant(element.values[1]));
            return text;
        }
        default:
            return {};
    }
}

void InfoBoxTextLayout::SetText(const InfoBoxElement& element) {
    // Mark and text are checked separately, so a row without a mark object still gets its text.
    if (auto* m = mark.Get())
        m->SetActive(element.showMark);
    if (auto* t = infoText.Get())
        t->SetText(GetLocalizedString(element));
}

void InfoBoxUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void InfoBoxUI::ClearContent() {
    Platform::GameObject* parent = content.Get();
    if (!parent)
        return;
    // The loop runs over its own copy of the child list, so removing rows from the parent cannot
    // disturb it.
    const std::vector<Platform::Transform*> rows = parent->GetTransform().Children();
    for (Platform::Transform* row : rows) Platform::Destroy(row->GetGameObject());
}

// Position and scale are set after attaching, so they are relative to the new parent; rotation is
// left as the template has it.
void InfoBoxUI::SetTransformValues(Platform::Transform& row, Platform::Transform& parent) {
    row.SetParent(&parent, false);
    row.SetLocalPosition(glm::vec3(0.0f));
    row.SetLocalScale(glm::vec3(1.0f));
}

void InfoBoxUI::Show(std::string mainTitle, const std::vector<InfoBoxElement>& infoList) {
    ClearContent();
    if (auto* t = mainTitleText.Get())
        t->SetText(mainTitle);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // Without a content object the box still opens with its main title, and the trace lists no
    // rows.
    if (Platform::GameObject* parent = content.Get()) {
        for (const InfoBoxElement& element : infoList) {
            const bool title = element.textType == EInfoBoxTextType::TITLE_TEXT;
            auto row = Platform::Prefabs::Instantiate(title ? titleRowTemplate : infoRowTemplate);
            // An element whose template gives no object is skipped and is missing from the trace
            // too; the remaining elements still get their rows.
            if (!row)
                continue;
            std::string shown;
            if (title) {
                shown = LocalizationManager::GetLocalizedValue(element.literal);
                if (auto text = row->GetComponentInChildren<Platform::Text>(true))
                    text->SetText(shown);
            } else if (auto layout = row->GetComponent<InfoBoxTextLayout>()) {
                layout->SetText(element);
                // The text is built a second time for the trace. A row without the layout
                // component is still attached, but traced as an empty text.
                shown = InfoBoxTextLayout::GetLocalizedString(element);
            }
            SetTransformValues(row->GetTransform(), parent->GetTransform());
            rows.push_back(shown);
        }
    } else {
        Platform::Log::Warning("InfoBoxUI", "no content to put the rows in");
    }
    // The rows are in place before activation, so a box that was hidden already has its content
    // when OnEnable announces it.
    GetGameObject().SetActive(true);
    nlohmann::ordered_json fields;
    fields["title"] = mainTitle;
    fields["rows"] = rows;
    ScreenTrace::Dialog("InfoBox", fields);
}

void InfoBoxUI::Hide() {
    ScreenContract::RequestClose();
}

}  // namespace Korvane
