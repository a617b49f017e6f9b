#pragma once
// Builds the campaign's screens into the menu scene (our stand-in for their
// scene objects) and registers the card templates "Campaign/ChapterBlock"
// and "Campaign/MapBlock".
//
//   auto campaign = CampaignScreens::Build(fightScreenInfo);   // in the scene builder
//   menu->m_campaignUI = campaign.campaign;
//
// Paths:
//   CampaignCanvas/Scroll/Content/ChapterBlock<i>/ImageButton, .../Maps/MapBlock<k>,
//   .../PlayButton
//   MapCanvas/Scroll/Content/NodeBlock<i>   (a button per node of the map)
//   NodePopupCanvas/Panel/FightButton, AutoFightButton, CloseButton
//   DifficultyWarningCanvas/Panel/FightButton, CloseButton
//   AutoBattlePopupCanvas/Panel/InventorySpaceOption, BattleLostOption, FightButton,
//   CancelButton

#include "platform/core/GameObject.h"

namespace Korvane {

class AutoBattlePopupUI;
class CampaignUI;
class DifficultyWarningUI;
class ScreenTypeInfo;

class CampaignScreens {
public:
    // Node blocks of the map screen: every map of the campaign has this many
    // nodes.
    static constexpr int K_NODE_BLOCKS = 6;
    static constexpr int K_TRAILS = 16;
    static constexpr int K_REWARD_ICONS = 4;

    struct Objects {
        Platform::Ref<CampaignUI> campaign;
        Platform::Ref<AutoBattlePopupUI> autoBattlePopup;
        Platform::Ref<DifficultyWarningUI> difficultyWarning;
    };

    static void RegisterTemplates();
    // The campaign screen, whose previous screen is previous, with its map
    // screen, node pop-up, auto-battle pop-up and difficulty warning.
    static Objects Build(const Platform::Ref<ScreenTypeInfo>& previous);
};

}  // namespace Korvane
