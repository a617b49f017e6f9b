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
// The global ranking's header holds the ranks screen's button
// (Ranking/GlobalHeader/RanksButton); the ranks screen is its own pop-up,
// RanksCanvas/Panel/Scroll/Viewport/Content/Rank0.. and RanksCanvas/Panel/CloseButton.
// The home page's tournament shortcut is built on the home canvas:
// ArenaTournamentShortcut/Active (the press), .../Inactive/LockedText.

#include "platform/core/GameObject.h"

namespace Korvane {

class ArenaModeScreen;
class ArenaRanking;
class ArenaTournamentShortcut;
class RanksUI;
class ScreenTypeInfo;

class ArenaScreens {
public:
    static constexpr int K_ITEM_ICONS = 6;
    static constexpr int K_RANKS = 20;
    static constexpr int K_CHIPS = 5;

    struct Objects {
        Platform::Ref<ArenaModeScreen> screen;
        Platform::Ref<ArenaRanking> ranking;
        // Its rank icon is left to the scene: the player's own.
        Platform::Ref<RanksUI> ranks;
    };

    static void RegisterTemplates();
    // The screen; the opponent's model goes on opponentPivot.
    static Objects Build(const Platform::Ref<ScreenTypeInfo>& previous,
                         const Platform::Ref<Platform::GameObject>& opponentPivot);
    // The tournament shortcut, a child of the home page.
    static Platform::Ref<ArenaTournamentShortcut> BuildTournamentShortcut(
        const Platform::Ref<Platform::GameObject>& home);
};

}  // namespace Korvane
