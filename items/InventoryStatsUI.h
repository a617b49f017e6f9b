#pragma once
// The stats panel on the main menu's stats canvas, shown with the inventory
// and the talents screen: the player's attack, defence and critical chance
// (following the server's combat-stats updates), the talent-point badge, and
// the switch between the inventory and the talents screen.
//
//   "InventoryStatsCanvas/Attack" (Defense, CriticalChance)
//   "InventoryStatsCanvas/TalentsButton", ".../TalentsButton/Badge"
//   "InventoryStatsCanvas/InventoryButton"

#include <string>

#include "foundation/ui/UI.h"
#include "platform/ui/Text.h"

namespace Korvane {

class NotificationCircle;

class InventoryStatsUI : public UI {
public:
    Platform::Ref<Platform::GameObject> talentsButtonGO;
    Platform::Ref<Platform::GameObject> inventoryButtonGO;
    Platform::Ref<NotificationCircle> talentPointsNotification;
    Platform::Ref<Platform::Text> m_attackText;
    Platform::Ref<Platform::Text> m_defenseText;
    Platform::Ref<Platform::Text> m_criticalChanceText;

    // The panel on its own canvas, inactive, with its texts and buttons.
    static Platform::Ref<InventoryStatsUI> Create(int order);

    // No decimals, a midpoint away from zero (2.5 shows 3); a value that is
    // no finite number shows 0.
    static std::string FormatF0(float value);

    void UpdateCombatStatsTexts();
    void UpdateStats();
    void UpdateTalentPointsNotification();
    void ShowInventoryButton();
    void ShowTalentsButton();
    void OnTalentsButtonPressed();
    void OnInventoryButtonPressed();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int m_statsListener = 0;
};

}  // namespace Korvane
