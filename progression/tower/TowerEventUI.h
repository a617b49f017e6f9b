#pragma once
// The tower event screen of the main menu: the header, four pages on a tab
// bar (0 own floors, 1 rooms, 2 log, 3 ranking), the tower picture, the
// participants pop-up and the fight loader. A finished event hides the two
// fighting pages and opens on the ranking.
//
//   menu->m_towerEventUI->Show(true, eventId, isFinished);   // from a shortcut or the fight hub
//   menu->m_towerEventUI->CheckMapBypass();                  // the menu's return after a tower
//   fight
//
// Traces "tower" {"show", "finished"} when opened and {"fight", "type",
// "room"} when a fight is asked for.

#include <string>

#include "foundation/settings/ECombatMode.h"
#include "platform/core/Component.h"

namespace Korvane {

class FightLoaderTowerEvent;
class RoomParticipantsPopUp;
class ScreenTypeInfo;
class TabsSystem;
class TowerEventCommonInfo;
class TowerEventLog;
class TowerEventMyGame;
class TowerEventRanking;
class TowerEventRooms;
class TowerEventScene;

class TowerEventUI : public Platform::Component {
public:
    static constexpr int K_SHOP_GEMS_TAB = 0;
    static constexpr int K_SHOP_CONSUMABLES_TAB = 3;

    int eventExcelId = -1;
    Platform::Ref<Platform::GameObject> towerEventGO;
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<TabsSystem> tabsSystem;
    Platform::Ref<RoomParticipantsPopUp> roomParticipantsPopUp;
    Platform::Ref<FightLoaderTowerEvent> fightLoader;
    Platform::Ref<TowerEventCommonInfo> towerEventCommonInfo;
    Platform::Ref<TowerEventMyGame> towerEventMyGame;
    Platform::Ref<TowerEventRooms> towerEventRooms;
    Platform::Ref<TowerEventLog> towerEventLog;
    Platform::Ref<TowerEventRanking> towerEventRanking;
    Platform::Ref<TowerEventScene> towerEventScene;

    void Show(bool show, int excelId, bool isFinished);
    void CheckMapBypass();
    void CheckConditionsBeforeFight(int level, int energyCost, ETowerEventFightType fightType,
                                    const std::string& roomId);
    void CheckIfShowAnnouncer();
    void ShowRoomNotAvailable();
    static void OpenBuyGems();
    static void OpenBuyConsumables();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_roomNotAvailableListener = 0;
};

}  // namespace Korvane
