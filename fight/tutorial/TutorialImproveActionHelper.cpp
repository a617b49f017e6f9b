/*
 * Starts one of two follow-up sequences by the open menu section; with no menu at all it counts as
 * home.
 */
#include "fight/tutorial/TutorialImproveActionHelper.h"

#include "menu/MainMenuUI.h"

namespace Korvane {

void TutorialImproveActionHelper::StartNextSequence() {
    const MainMenuUI* menu = MainMenuUI::GetInstance();
    const bool home = !menu || menu->m_currentMenuSection == EMenuSection::HOME;
    if (EventSequence* next = (home ? menuSequence : weaponPanelSequence).Get())
        next->StartSequenceAsync();
}

}  // namespace Korvane
