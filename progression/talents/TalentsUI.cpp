/*
 * Draws the player's talent tree from the class and point counts held in CharacterManager::Player,
 * and redraws parts of it when events report new values. OnEnable subscribes to those events; a
 * loaded character leads to InitializeTalents, which picks the tree and then calls UpdateInfo for
 * the points, marker and button texts. Show chooses the fighter in m_fightChar, which is handed on
 * to buttons and the detail panel, so it has to run before a talent is pressed. The pressed button
 * stays in m_lastTalentButton, and RefreshDetail uses it to refill the panel when saved talents
 * arrive.
 */
#include "progression/talents/TalentsUI.h"

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "combat/CharacterParser.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/util/TextReplace.h"
#include "items/InventoryStatsUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "progression/data/TalentDatabase.h"
#include "progression/talents/TalentButton.h"
#include "progression/talents/TalentDetailUI.h"

namespace Korvane {

namespace {
constexpr std::string_view K_TAG = "TalentsUI";
using Localization::LocalizationManager;

}  // namespace

// Finds the first tier that is not below the spent points, which relies on listMarker being in
// ascending order. With the default list, 0 points skip the -1 entry and give index 1 (tier 5).
// Points beyond the last tier give the last index, and an empty list gives 0, which callers must
// not use as an index.
int TalentsUI::GetMarkerIndex(int spentPoints) const {
    for (size_t i = 0; i < listMarker.size(); ++i)
        if (listMarker[i] >= spentPoints)
            return static_cast<int>(i);
    return listMarker.empty() ? 0 : static_cast<int>(listMarker.size()) - 1;
}

// Turns spent points into the next target. With the default list, 7 points give index 2, text
// "7/9" and height -50 - 220 * 2 = -490.
TalentsUI::Marker TalentsUI::ComputeMarker(int spentPoints) const {
    Marker marker;
    // This check comes before GetMarkerIndex because its result for an empty list would be out of
    // range below.
    if (listMarker.empty()) {
        marker.shown = false;
        return marker;
    }
    int i = GetMarkerIndex(spentPoints);
    if (spentPoints < listMarker[static_cast<size_t>(i)]) {
        // The tier is still ahead, so it is the target itself.
        marker.target = listMarker[static_cast<size_t>(i)];
    } else if (static_cast<size_t>(i + 1) < listMarker.size()) {
        // A tier that is exactly reached counts as done and the marker moves on: 9 points aim at
        // 14 and show "9/14" at index 3.
        ++i;
        marker.target = listMarker[static_cast<size_t>(i)];
    } else {
        // The last tier is reached or passed, for example at 35 or 40 points, so no target remains
        // and SetMarkers hides the holder.
        marker.shown = false;
        marker.target = 0;
    }
    marker.index = i;
    marker.text = std::to_string(spentPoints) + "/" + std::to_string(marker.target);
    marker.height = K_MARKER_TOP - K_MARKER_OFFSET * static_cast<float>(i);
    return marker;
}

// Only a count of exactly 1 takes the singular text; 0 takes the plural one. The "@" in the
// localized text is the place for the number.
std::string TalentsUI::PointsLeftText(int availablePoints) {
    const std::string text = LocalizationManager::GetLocalizedValue(
        availablePoints == 1 ? "#ONE_SKILL_POINT_LEFT" : "#SKILL_POINTS_LEFT");
    return Replaced(text, "@", std::to_string(availablePoints));
}

void TalentsUI::Show(bool flag) {
    if (Platform::Canvas* canvas = m_canvas.Get())
        canvas->GetGameObject().SetActive(flag);
    // Hiding keeps the current fighter; it is looked up again at the next showing.
    if (!flag)
        return;
    // The main menu's fighter takes precedence, and combat is asked only when there is no menu.
    // With neither present, m_fightChar keeps its earlier value.
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        m_fightChar = menu->m_fightChar;
    else if (CombatController* combat = CombatController::GetInstance())
        m_fightChar = combat->m_player;
}

// Returns a reference to one of the member lists, so it stays valid only as long as this screen. A
// class without a case of its own gets the knight's buttons, matching the tree that
// InitializeTalents shows for it.
const std::vector<Platform::Ref<TalentButton>>& TalentsUI::ClassButtons() const {
    switch (CharacterManager::Player.CharacterClass) {
        case EClass::WARRIOR:
            return m_warriorTalentButtons;
        case EClass::ASSASSIN:
            return m_assassinTalentButtons;
        default:
            return m_knightTalentButtons;
    }
}

void TalentsUI::InitializeTalents() {
    // All three trees are hidden first, so a tree left over from another class cannot stay visible
    // beside the chosen one.
    for (const auto* path : {&m_knightPath, &m_warriorPath, &m_roguePath})
        if (Platform::GameObject* tree = path->Get())
            tree->SetActive(false);
    const char* title = nullptr;
    Platform::GameObject* shown = nullptr;
    switch (CharacterManager::Player.CharacterClass) {
        case EClass::KNIGHT:
            shown = m_knightPath.Get();
            title = "#character_path_knight";
            break;
        case EClass::WARRIOR:
            shown = m_warriorPath.Get();
            title = "#character_path_warrior";
            break;
        case EClass::ASSASSIN:
            shown = m_roguePath.Get();
            title = "#character_path_assassin";
            break;
        default:
            // The fallback shows the knight tree but leaves title null, so the title text keeps
            // whatever it had.
            shown = m_knightPath.Get();
            break;
    }
    if (shown)
        shown->SetActive(true);
    if (title)
        if (Platform::Text* text = m_title.Get())
            text->SetText(LocalizationManager::GetLocalizedValue(title));
    // The load listener serves one initialisation only. Later character loads do not reset the
    // screen until OnEnable adds it again.
    CharacterParser::OnCharacterLoaded.Remove(m_loadedListener);
    m_loadedListener = 0;
    UpdateInfo();
    if (TalentDetailUI* detail = m_talentDetailUI.Get())
        detail->GetGameObject().SetActive(false);
    // Has to come after UpdateInfo, because SetMarkers raises this flag even when the screen is
    // merely being filled.
    m_talentsChanged = false;
}

// With save false the fighter is initialised again but m_talentsChanged stays as it is, so the
// change still counts as pending.
void TalentsUI::ApplyAndSavePlayer(bool save) {
    // The fighter takes its talents when it is initialised again.
    if (FightCharacter* fighter = m_fightChar.Get())
        fighter->Init(false);
    if (save)
        m_talentsChanged = false;
}

// Repaints everything that depends on points or levels. Since it goes through SetMarkers, it also
// leaves m_talentsChanged set; a caller that wants the flag clear must reset it afterwards.
void TalentsUI::UpdateInfo() {
    UpdateAvailablePoints();
    if (TalentButton* last = m_lastTalentButton.Get())
        last->UpdateText();
    SetMarkers();
    for (const auto& button : ClassButtons())
        if (button)
            button->UpdateText();
}

// Also the handler for the server's available points event, so the menu bar's notification circles
// and the points text change together.
void TalentsUI::UpdateAvailablePoints() {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get())
            bar->SetNotificationCircles();
    if (Platform::Text* text = m_skillPointsLeftText.Get())
        text->SetText(PointsLeftText(CharacterManager::Player.AvailableTalentPoints));
}

void TalentsUI::SetMarkers() {
    const EClass characterClass = CharacterManager::Player.CharacterClass;
    Platform::Text* marker = characterClass == EClass::ASSASSIN  ? m_assassinMarker.Get()
                             : characterClass == EClass::WARRIOR ? m_warriorMarker.Get()
                                                                 : m_knightMarker.Get();
    if (marker) {
        // The marker text sits inside a holder object, and it is the holder that is hidden or
        // moved, taking the text with it.
        Platform::Transform* parent = marker->GetGameObject().GetTransform().GetParent();
        Platform::GameObject* holder = parent ? &parent->GetGameObject() : nullptr;
        const Marker m = ComputeMarker(CharacterManager::Player.TotalSpentTalentPoints);
        if (holder)
            holder->SetActive(m.shown);
        marker->SetText(m.text);
        if (holder) {
            Platform::Transform& transform = holder->GetTransform();
            const glm::vec3 at = transform.GetLocalPosition();
            // Only the height follows the tier; x keeps its place from the scene.
            transform.SetLocalPosition({at.x, m.height, 0.0f});
        }
    }
    m_talentsChanged = true;
}

void TalentsUI::TalentButtonPressed(TalentButton& button) {
    // Remembered before the lookups, so RefreshDetail works on the button pressed last.
    m_lastTalentButton = Platform::Ref(button);
    TalentDetailUI* detail = m_talentDetailUI.Get();
    if (!detail)
        return;
    const auto talent = TalentDatabase::GetInstance().FindTalent(button.m_talentID);
    if (!talent) {
        Platform::Log::Warning(K_TAG, "talent " + std::to_string(button.m_talentID) +
                                          " is not in the catalogue; no detail");
        return;
    }
    detail->GetGameObject().SetActive(true);
    detail->Fill(&button, talent, m_fightChar);
    Platform::Transform& transform = detail->GetGameObject().GetTransform();
    // The scale is set back to the start before each tween, so pressing talents repeatedly does
    // not let the panel grow from its previous size.
    transform.SetLocalScale(glm::vec3(TalentDetailUI::K_START_SCALE));
    Platform::Tweens::Scale(
        transform, glm::vec3(TalentDetailUI::K_START_SCALE * TalentDetailUI::K_SCALE_FACTOR),
        TalentDetailUI::K_POP_SECONDS)
        .SetEase(Platform::Ease::OutBounce);
}

void TalentsUI::GetCharacter(TalentButton& button) {
    button.SetFightChar(m_fightChar);
}

void TalentsUI::CloseTalentDetail() {
    if (TalentDetailUI* detail = m_talentDetailUI.Get())
        detail->OnCloseButtonPressed();
}

void TalentsUI::OnResetButtonPressed() {
    // The overlay goes up before the petition is sent. Points and talents are left alone here;
    // they change through the CoreManager events.
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(true);
    if (ConnectionManager* manager = ConnectionManager::Instance())
        if (CoreManager* core = manager->GetCoreManager())
            core->S_TalentsResetPetition();
}

#ifdef KORVANE_DEBUG
void TalentsUI::OnAddTalentPointButtonPressed() {
    CharacterManager::Player.AvailableTalentPoints += 1;
    UpdateInfo();
    m_talentsChanged = true;
}
#endif

// Refills the panel after saved talents arrive, without activating it or playing the pop
// animation. Before any talent has been pressed there is no last button and nothing happens.
void TalentsUI::RefreshDetail() {
    TalentButton* last = m_lastTalentButton.Get();
    TalentDetailUI* detail = m_talentDetailUI.Get();
    if (!last || !detail)
        return;
    if (auto talent = TalentDatabase::GetInstance().FindTalent(last->m_talentID))
        detail->Fill(last, talent, m_fightChar);
}

void TalentsUI::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
    // The listeners hold a Ref and resolve it on each call, so an event that arrives after the
    // screen is gone does nothing.
    Platform::Ref<TalentsUI> self(*this);
    m_loadedListener = CharacterParser::OnCharacterLoaded.Add(*this, [self] {
        if (TalentsUI* screen = self.Get())
            screen->InitializeTalents();
    });
    m_pointsListener = CoreManager::OnAvailableTalentPointsUpdatedEvent.Add([self] {
        if (TalentsUI* screen = self.Get())
            screen->UpdateAvailablePoints();
    });
    m_spentListener = CoreManager::OnSpentTalentPointsUpdatedEvent.Add([self] {
        if (TalentsUI* screen = self.Get())
            screen->SetMarkers();
    });
    m_savedListener = CoreManager::OnUpdateSavedTalentsEvent.Add([self] {
        if (TalentsUI* screen = self.Get())
            screen->RefreshDetail();
    });
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (InventoryStatsUI* stats = menu->m_inventoryStatsUI.Get())
            stats->ShowInventoryButton();
}

void TalentsUI::OnDisable() {
    CoreManager::OnAvailableTalentPointsUpdatedEvent.Remove(m_pointsListener);
    CoreManager::OnSpentTalentPointsUpdatedEvent.Remove(m_spentListener);
    CoreManager::OnUpdateSavedTalentsEvent.Remove(m_savedListener);
    m_pointsListener = m_spentListener = m_savedListener = 0;
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (InventoryStatsUI* stats = menu->m_inventoryStatsUI.Get())
            stats->GetGameObject().SetActive(false);
}

}  // namespace Korvane
