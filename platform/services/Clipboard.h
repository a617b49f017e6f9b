#pragma once
// The system clipboard. Headless, it is a slot in memory that tests read
// back. What is copied may be an account id or a recovery code, so only its
// length reaches the log.

#include <string>
#include <string_view>

namespace Platform::Clipboard {

void SetText(std::string_view text);
const std::string& GetText();
void Clear();

}  // namespace Platform::Clipboard
