/*
 * Shows a rank's sprite and opens the arena when tapped. SetRank keeps the number and the picture
 * in step; the tap handler checks the player's level first.
 */
#include "progression/arena/RankIcon.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/util/TextReplace.h"
#include "menu/MainMenuUI.h"
#include "platform/ui/Image.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/arena/ArenaRanking.h"

namespace Korvane {

using Localization::LocalizationManager;

void RankIcon::SetRank(int rankId) {
    // With six sprites, ranks 0 to 5 pass; an empty list rejects every rank.
    if (rankId < 0 || static_cast<size_t>(rankId) >= rankSprites.size())
        return;
    // Stored before the image is looked up, so GetRank is right even when there is no image.
    rank = rankId;
    if (Platform::Image* picture = image.Get())
        picture->SetSprite(rankSprites[static_cast<size_t>(rankId)]);
}

void RankIcon::OnRankButtonClicked() {
    const int minLevel = GlobalInfo::GetInstance().ArenaMinEnterLevel;
    if (CharacterManager::Player.Level < minLevel) {
        const std::string text = Replaced(LocalizationManager::GetLocalizedValue("#BLOCKED_DESC"),
                                          "@", std::to_string(minLevel));
        MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"), text,
                                   LocalizationManager::GetLocalizedValue("#OK"));
        return;
    }
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (!menu)
        return;
    // Chosen before the arena call below, so that a ranking opened by it already finds the global
    // tournament selected.
    if (ArenaRanking* ranking = menu->m_arenaRaking.Get())
        ranking->tournamentToShow = EArenaTournamentType::GLOBAL;
    if (ArenaModeScreen* arena = menu->m_arenaModeScreen.Get())
        arena->CheckArenaBypass(0);
}

void RankIcon::AppendUIState(std::string& line) const {
    line += " rank=" + std::to_string(rank);
}

}  // namespace Korvane
