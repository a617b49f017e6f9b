/*
 * Gives a top-bar button its caption and its place, falling back to the section's name when it has
 * no text component.
 */
#include "menu/DropDownMenuButton.h"

#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace Korvane {

const char* ToString(DropDownMenuButton::EDropDownMenuButtonType type) {
    using T = DropDownMenuButton::EDropDownMenuButtonType;
    switch (type) {
        case T::HOME:
            return "HOME";
        case T::FIGHT:
            return "FIGHT";
        case T::INVENTORY:
            return "INVENTORY";
        case T::VILLAGE:
            return "VILLAGE";
        case T::STORE:
            return "STORE";
    }
    // Reached only by a value outside the five sections, such as a bad cast from int; the result
    // is never null.
    return "?";
}

glm::vec2 DropDownMenuButton::GetPosition() const {
    const glm::vec3 p = GetTransform().GetLocalPosition();
    return {p.x, p.y};
}

std::string DropDownMenuButton::GetText() const {
    if (const Platform::Text* text = m_text.Get())
        return text->GetText();
    return ToString(m_buttonType);
}

}  // namespace Korvane
