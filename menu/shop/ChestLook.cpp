/*
 * Turns a chest's server record into what its slot shows and opens the contents screen from it.
 * ShowContents takes its texts from the labels themselves, not from the record, so FillTitles has
 * to run before that screen can show the right title.
 */
#include "menu/shop/ChestLook.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/ui/SceneReferences.h"
#include "items/ContentChestScreen.h"
#include "items/data/ChestContent.h"
#include "menu/shop/ChestRecord.h"
#include "platform/core/Loose.h"
#include "platform/ui/Text.h"

namespace Korvane::ChestLook {

bool FillTitles(const nlohmann::ordered_json& record, std::string_view tag, Platform::Text* title,
                Platform::Text* subtitle, int& count) {
    const std::optional<int> items = ChestRecord::Int(record, "num_items", tag);
    if (!items)
        return false;
    // Stored before the texts are read, since the subtitle needs it. A record with a count but no
    // "text_1" therefore leaves the new count beside the old title.
    count = *items;
    const std::optional<std::string> titleKey = ChestRecord::Text(record, "text_1", tag);
    if (!titleKey)
        return false;
    if (title)
        title->SetText(ChestRecord::UpperLocalized(*titleKey));
    const std::optional<std::string> subtitleKey = ChestRecord::Text(record, "text_2", tag);
    if (!subtitleKey)
        return false;
    if (subtitle)
        subtitle->SetText(ChestRecord::UpperLocalizedWithCount(*subtitleKey, count));
    return true;
}

void FillContent(const nlohmann::ordered_json& record, std::unique_ptr<ChestContent>& content) {
    // An object that exists already is refilled in place, so pointers to it stay valid.
    if (!content)
        content = std::make_unique<ChestContent>();
    content->Fill(Platform::Loose::GetList(record, "content"));
}

void ShowContents(const Platform::Text* title, const Platform::Text* subtitle, int spriteIndex,
                  const ChestContent* content) {
    SceneReferences* refs = SceneReferences::Instance();
    ContentChestScreen* screen = refs ? refs->contentChestScreen.Get() : nullptr;
    if (!screen)
        return;
    // Static, so the reference passed on outlives this call even when no content was read.
    static const ChestContent kEmpty;
    screen->Show(title ? title->GetText() : std::string(),
                 subtitle ? subtitle->GetText() : std::string(), spriteIndex,
                 content ? *content : kEmpty);
}

}  // namespace Korvane::ChestLook
