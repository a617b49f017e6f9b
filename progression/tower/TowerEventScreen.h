#pragma once
// Builds the tower event screen into the menu scene (our stand-in for its
// scene objects) and registers its row templates ("Tower/FloorRow",
// "Tower/RoomRow", "Tower/LogRow", "Tower/LogDay", "Tower/RankingRow",
// "Tower/Floor0".."Tower/Floor7").
//
//   menu->m_towerEventUI = TowerEventScreen::Build(fightHubInfo);
//
// The screen is the canvas "TowerEventCanvas", hidden until shown. Tabs are
// "TowerEventCanvas/Tabs/{Floors,Rooms,Log,Ranking}Tab"; floor rows are
// "TowerEventCanvas/Pages/Floors/Scroll/Viewport/Content/Floor<n>" with a
// "FightButton", the own room "…/Content/MyRoom", room rows
// "TowerEventCanvas/Pages/Rooms/Scroll/Viewport/Content/Room_<id>" with a
// "FightButton"; "TowerEventCanvas/CloseButton" leaves.

#include "platform/core/GameObject.h"

namespace Korvane {

class ScreenTypeInfo;
class TowerEventUI;

class TowerEventScreen {
public:
    static constexpr int K_ORDER = 12;

    static void RegisterTemplates();
    // previous is the screen a close returns to.
    static Platform::Ref<TowerEventUI> Build(const Platform::Ref<ScreenTypeInfo>& previous = {});
};

}  // namespace Korvane
