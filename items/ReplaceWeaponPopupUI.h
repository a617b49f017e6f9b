#pragma once
// The warning shown when the inventory is left with no right-hand weapon:
// a pick button, and a swap button (left-hand item to the right hand) when
// the left hand holds something other than a shield. The texts are fixed
// English texts, not localization keys.

#include <array>
#include <string>

#include "foundation/ui/UI.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ReplaceWeaponPopupUI : public UI {
public:
    Platform::Ref<Platform::Text> m_title;
    Platform::Ref<Platform::Text> m_text;
    Platform::Ref<Platform::Transform> m_pickWeaponButton;
    Platform::Ref<Platform::Transform> m_swapWeaponButton;
    std::array<float, 2> m_buttonPositions{-150.0f, 150.0f};

    void Initialize(const std::string& title, const std::string& text, int numButtons);
    void Close();
};

}  // namespace Korvane
