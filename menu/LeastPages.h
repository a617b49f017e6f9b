#pragma once
// Least forms of the menu's pages and helpers that are not built yet: each
// keeps the entry operations the main menu calls, records every call (and
// traces it as "menu_page" {"page", "call"}) and, as a page, shows and
// hides its object and writes its menu section when shown. The subsystems
// that build the real screens replace them one by one.

#include <string>
#include <vector>

#include "menu/EMenuSection.h"
#include "platform/core/Component.h"

namespace Platform {
class Button;
class Canvas;
}  // namespace Platform

namespace Korvane {

class ScreenTypeInfo;

class LeastMenuPage : public Platform::Component {
public:
    // The page's name in records and traces ("InventoryUI", ...).
    std::string m_page;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    // Written into the main menu when the page is shown; DEFAULT writes none.
    EMenuSection m_section = EMenuSection::DEFAULT;
    std::vector<std::string> calls;
    // The inventory's unsent equipment changes.
    bool m_changesMade = false;

    void Record(const std::string& call);
    // Activates or deactivates the page's object.
    void Show(bool show);

protected:
    void OnEnable() override;
};

}  // namespace Korvane
