/*
 * Gives a menu page its common behaviour: Show logs the call and switches the object, and
 * switching it on leads to OnEnable, which announces the screen and tells the main menu which
 * section is on show. Record is the one place where calls are both stored and traced.
 */
#include "menu/LeastPages.h"

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "menu/CharacterInfoUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace Korvane {
namespace {

void TraceCall(const std::string& page, const std::string& call) {
    Platform::Trace::Emit("menu_page", {{"page", page}, {"call", call}});
}

}  // namespace

const char* ToString(EMenuSection section) {
    switch (section) {
        case EMenuSection::HOME:
            return "HOME";
        case EMenuSection::VERSUS:
            return "VERSUS";
        case EMenuSection::INVENTORY:
            return "INVENTORY";
        case EMenuSection::FIGHT:
            return "FIGHT";
        case EMenuSection::VILLAGE:
            return "VILLAGE";
        case EMenuSection::DEFAULT:
            return "DEFAULT";
    }
    return "?";
}

void LeastMenuPage::Record(const std::string& call) {
    calls.push_back(call);
    TraceCall(m_page, call);
}

void LeastMenuPage::Show(bool show) {
    // Recorded before the switch, so the entry stands ahead of anything OnEnable causes. Showing a
    // page that is already on is recorded too.
    Record(show ? "Show" : "Hide");
    GetGameObject().SetActive(show);
}

void LeastMenuPage::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    // A page left at DEFAULT is still announced, but the menu keeps its previous section.
    if (m_section == EMenuSection::DEFAULT)
        return;
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->SetCurrentSection(m_section);
}

}  // namespace Korvane
