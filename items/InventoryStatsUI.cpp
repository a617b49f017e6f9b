/*
 * Builds and runs the side panel that shows the player's three combat figures above a button that
 * switches between the talents and inventory screens. The figures are read from
 * CharacterManager::Player, once at Start and again whenever CoreManager raises
 * OnCombatStatsUpdated. The talents badge is refreshed separately, through UpdateStats or
 * UpdateTalentPointsNotification. Create wires all the parts and leaves the panel hidden;
 * ShowTalentsButton or ShowInventoryButton then reveals it with one of the two buttons.
 */
#include "items/InventoryStatsUI.h"

#include <cmath>
#include <limits>

#include "combat/FightCharacter.h"
#include "combat/PickableObject.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using namespace Platform;

}  // namespace

Ref<InventoryStatsUI> InventoryStatsUI::Create(int order) {
    auto canvas = UIFactory::CreateCanvas("InventoryStatsCanvas", order);
    Ref<GameObject> root(canvas->GetGameObject());
    root->SetActive(false);
    auto stats = root->AddComponent<InventoryStatsUI>();
    // Each row pairs an object name with the member that receives the text, so another figure
    // needs only a new row. The 60-unit steps leave a gap of 10 between boxes 50 high.
    const struct {
        const char* name;
        Ref<Text> InventoryStatsUI::*field;
        float y;
    } texts[] = {{"Attack", &InventoryStatsUI::m_attackText, 300},
                 {"Defense", &InventoryStatsUI::m_defenseText, 240},
                 {"CriticalChance", &InventoryStatsUI::m_criticalChanceText, 180}};
    for (const auto& entry : texts) {
        auto text = UIFactory::CreateText(entry.name, root, "0", 32, {240, 50});
        text->GetRectTransform()->SetAnchoredPosition({-780, entry.y});
        (*stats).*(entry.field) = text;
    }
    Ref<InventoryStatsUI> self = stats;
    auto talents =
        UIFactory::CreateButton("TalentsButton", root, "GUIUtils/ButtonBlue", "", {200, 80});
    talents->GetComponent<RectTransform>()->SetAnchoredPosition({-780, 80});
    talents->onClick.AddPersistentListener(*stats, [self] { self->OnTalentsButtonPressed(); });
    stats->talentsButtonGO = Ref<GameObject>(talents->GetGameObject());
    auto badgeObject =
        UIFactory::CreateImage("Badge", stats->talentsButtonGO, "GUI/NotificationCircle", {48, 48});
    Ref<GameObject> badge(badgeObject->GetGameObject());
    auto circle = badge->AddComponent<NotificationCircle>();
    auto single = UIFactory::CreateText("SingleDigit", badge, "", 28, {48, 48});
    auto twoDigits = UIFactory::CreateText("DoubleDigit", badge, "", 24, {48, 48});
    circle->singleNumberText = single;
    circle->doubleNumberText = twoDigits;
    circle->singleDigitGO = Ref<GameObject>(single->GetGameObject());
    circle->doubleDigitGO = Ref<GameObject>(twoDigits->GetGameObject());
    circle->whiteCircle = Ref<GameObject>(UIFactory::CreateRect("WhiteCircle", badge, {30, 30}));
    circle->SetNumber(0);
    stats->talentPointsNotification = circle;
    auto inventory =
        UIFactory::CreateButton("InventoryButton", root, "GUIUtils/ButtonBlue", "", {200, 80});
    // Same position as the talents button: the two share one place, so at most one may be active.
    // This one starts off, and every later switch sets both.
    inventory->GetComponent<RectTransform>()->SetAnchoredPosition({-780, 80});
    inventory->onClick.AddPersistentListener(*stats, [self] { self->OnInventoryButtonPressed(); });
    stats->inventoryButtonGO = Ref<GameObject>(inventory->GetGameObject());
    stats->inventoryButtonGO->SetActive(false);
    return stats;
}

// Rounds to a whole number with halves going away from zero, so 12.5 gives "13" and -12.5 gives
// "-13". Infinity and NaN are logged and shown as "0".
std::string InventoryStatsUI::FormatF0(float value) {
    if (!std::isfinite(value)) {
        Platform::Log::Warning("InventoryStatsUI", "a stat that is no number shows 0");
        return "0";
    }
    // A finite float can reach about 3.4e38, far outside long long, where llround has no defined
    // result. Half the maximum becomes exactly 2^62 as a double and still fits, while the full
    // maximum would round up to 2^63 and overflow. So 1e30 is shown as 4611686018427387904.
    const double limit = static_cast<double>(std::numeric_limits<long long>::max() / 2);
    const double clamped = std::fmax(-limit, std::fmin(limit, static_cast<double>(value)));
    return std::to_string(std::llround(clamped));
}

void InventoryStatsUI::Awake() {
    Ref<InventoryStatsUI> self(*this);
    // The handler goes through a reference and does nothing once that yields null. The id is kept
    // because OnDestroy needs it to unsubscribe.
    m_statsListener = CoreManager::OnCombatStatsUpdated.Add([self] {
        if (InventoryStatsUI* stats = self.Get())
            stats->UpdateCombatStatsTexts();
    });
}

void InventoryStatsUI::Start() {
    // The event reports only later changes; without this first read the texts would keep their
    // initial "0" until one came.
    UpdateCombatStatsTexts();
}

void InventoryStatsUI::OnDestroy() {
    CoreManager::OnCombatStatsUpdated.Remove(m_statsListener);
    m_statsListener = 0;
}

void InventoryStatsUI::UpdateCombatStatsTexts() {
    const CharacterData& player = CharacterManager::Player;
    if (m_attackText)
        m_attackText->SetText(FormatF0(player.Attack));
    if (m_defenseText)
        m_defenseText->SetText(FormatF0(player.Defense));
    if (m_criticalChanceText)
        m_criticalChanceText->SetText(FormatF0(player.CriticalChance) + "%");
}

// Initialises the held objects again for the fighter, then refreshes the badge, which happens even
// with no fighter. The three texts are not touched here.
void InventoryStatsUI::UpdateStats() {
    if (FightCharacter* fighter = m_fightChar.Get()) {
        if (PickableObject* right = fighter->RightPObject()) {
            right->Init(fighter);
            // The left hand is looked at only when the right holds something, and a shield there
            // is left as it is.
            if (PickableObject* left = fighter->LeftPObject();
                left && left->m_pickableObjectType != EPickableObjectType::SHIELD)
                left->Init(fighter);
        }
    }
    UpdateTalentPointsNotification();
}

void InventoryStatsUI::UpdateTalentPointsNotification() {
    if (talentPointsNotification)
        talentPointsNotification->SetNumber(CharacterManager::Player.AvailableTalentPoints);
}

void InventoryStatsUI::ShowTalentsButton() {
    GetGameObject().SetActive(true);
    SetShown(talentsButtonGO, true);
    if (talentPointsNotification)
        talentPointsNotification->GetGameObject().SetActive(true);
    SetShown(inventoryButtonGO, false);
}

void InventoryStatsUI::ShowInventoryButton() {
    GetGameObject().SetActive(true);
    SetShown(talentsButtonGO, false);
    if (talentPointsNotification)
        talentPointsNotification->GetGameObject().SetActive(false);
    SetShown(inventoryButtonGO, true);
}

void InventoryStatsUI::OnTalentsButtonPressed() {
    // The buttons swap before the menu is asked for, so the swap and the tutorial signal happen
    // even when there is no menu.
    SetShown(talentsButtonGO, false);
    SetShown(inventoryButtonGO, true);
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->ShowTalentsScreen();
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

// The way back from talents: the buttons swap first, then the menu closes its talents screen
// before the inventory canvas is turned on. Unlike the talents press, this fires no tutorial
// signal.
void InventoryStatsUI::OnInventoryButtonPressed() {
    SetShown(talentsButtonGO, true);
    SetShown(inventoryButtonGO, false);
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        menu->OnTalentsDoneButtonClicked();
        if (Platform::Canvas* canvas = menu->m_inventoryCanvas.Get())
            canvas->GetGameObject().SetActive(true);
    }
}

}  // namespace Korvane
