#pragma once
// Builds the arena screen into the menu scene (our stand-in for its scene
// objects) with its four tabs and registers the row templates
// "Arena/AttackRow", "Arena/LogRow", "Arena/RankingLine" and
// "Arena/ProtectorShopTile".
//
// Paths (under ArenaCanvas/Window):
//   Tabs/RankingTab, AttackTab, LogTab, ProtectionTab   the tab buttons
//   Ranking/Tabs/Current, Previous, Global; Ranking/InfoButton
//   Ranking/Scroll/Viewport/Content/RankingLine(Clone)...   ranking lines
//   Attack/Scroll/Viewport/Content/AttackRow(Clone)...      opponent rows
//   Attack/RefreshButton, Attack/VideoRefreshButton
//   Log/Scroll/Viewport/Content/LogRow(Clone)...
//   Protection/Grid/...
// and ArenaCanvas/FightGroup/FightButton, ArenaCanvas/OpenCloseButton.

#include "platform/core/GameObject.h"

namespace Korvane {

class ArenaModeScreen;
class ArenaRanking;
class ScreenTypeInfo;

class ArenaScreens {
public:
    static constexpr int K_ITEM_ICONS = 6;
    static constexpr int K_RANKS = 20;
    static constexpr int K_CHIPS = 5;

    struct Objects {
        Platform::Ref<ArenaModeScreen> screen;
        Platform::Ref<ArenaRanking> ranking;
    };

    static void RegisterTemplates();
    // The screen; the opponent's model goes on opponentPivot.
    static Objects Build(const Platform::Ref<ScreenTypeInfo>& previous,
                         const Platform::Ref<Platform::GameObject>& opponentPivot);
};

}  // namespace Korvane
