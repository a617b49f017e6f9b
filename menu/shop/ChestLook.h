#pragma once
// What the shop's chest slots and the members' chest show alike: the title
// and subtitle read from the chest's record, its content, and the contents
// screen its "?" button opens.

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform {
class Text;
}

namespace Korvane {

class ChestContent;

namespace ChestLook {

// Reads "num_items" into count, then "text_1" and "text_2" as ChestRecord
// does, and shows the title and the subtitle with its "@" made the count;
// false at the first value that does not read (what was read before stays).
bool FillTitles(const nlohmann::ordered_json& record, std::string_view tag, Platform::Text* title,
                Platform::Text* subtitle, int& count);
// content (made when missing) filled from the record's "content" list.
void FillContent(const nlohmann::ordered_json& record, std::unique_ptr<ChestContent>& content);
// The contents screen on the chest: its title, subtitle, picture and content
// (an empty one when none was read).
void ShowContents(const Platform::Text* title, const Platform::Text* subtitle, int spriteIndex,
                  const ChestContent* content);

}  // namespace ChestLook
}  // namespace Korvane
