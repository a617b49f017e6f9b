/*
 * Publishes the latest menu to awaken as the shared instance and remembers which drop-down button
 * was pressed last.
 */
#include "menu/data/MainMenuUI.h"

namespace Korvane {
namespace {

Platform::Ref<MainMenuUI>& InstanceRef() {
    static Platform::Ref<MainMenuUI> instance;
    return instance;
}

}  // namespace

MainMenuUI* MainMenuUI::Instance() {
    return InstanceRef().Get();
}

void MainMenuUI::Awake() {
    InstanceRef() = Platform::Ref<MainMenuUI>(*this);
}

void MainMenuUI::OnDestroy() {
    // A menu already replaced by a newer one leaves that registration alone.
    if (InstanceRef() == this)
        InstanceRef().Reset();
}

void MainMenuUI::OnMenuButtonCliked(DropDownMenuButton& button) {
    m_highlighted = Platform::Ref<DropDownMenuButton>(button);
}

}  // namespace Korvane
