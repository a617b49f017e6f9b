#pragma once
// The arena's ways to the shop and its one-button messages.

#include <string_view>

namespace Korvane::ArenaShop {

constexpr int K_GEMS_TAB = 0;
constexpr int K_GOLD_TAB = 1;
constexpr int K_CONSUMABLES_TAB = 3;

// The top bar's store button pressed, then the shop on that tab.
void Open(int tab);
// "#ERROR" (or another title) and a text, both localization keys; OK runs action.
void Message(std::string_view title, std::string_view text, void (*action)() = nullptr);

}  // namespace Korvane::ArenaShop
