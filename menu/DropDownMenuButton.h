#pragma once
// One button of the main menu's top bar: its section and caption. The bar
// (DropDownMenuUI) slides its highlight under it; the main menu routes to
// its page.

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class DropDownMenuButton : public Platform::Component {
public:
    enum class EDropDownMenuButtonType : int {
        HOME = 0,
        FIGHT = 1,
        INVENTORY = 2,
        VILLAGE = 3,
        STORE = 4
    };

    EDropDownMenuButtonType m_buttonType = EDropDownMenuButtonType::HOME;
    // May be empty: the type's name is the caption then.
    Platform::Ref<Platform::Text> m_text;

    // The button's local position.
    glm::vec2 GetPosition() const;
    std::string GetText() const;
};

const char* ToString(DropDownMenuButton::EDropDownMenuButtonType type);

}  // namespace Korvane
