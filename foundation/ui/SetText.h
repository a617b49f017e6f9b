#pragma once
// Writing a screen text that may be missing (not built, or gone).

#include <string>
#include <utility>

#include "platform/ui/Text.h"

namespace Korvane {

// Sets the text's string; nothing when the text is null or destroyed.
inline void SetText(const Platform::Ref<Platform::Text>& text, std::string value) {
    if (Platform::Text* t = text.Get())
        t->SetText(std::move(value));
}

}  // namespace Korvane
