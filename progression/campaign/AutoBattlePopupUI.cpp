/*
 * Asks for the auto-battle options and starts the chain of fights. Initialize binds the pop-up to
 * a node and shows it; OnFightButtonPressed runs the checks and ends in FightButtonPressed,
 * directly or through the inventory question, or else hands over to the difficulty warning. The
 * two options live in GameState and are copied into the checkboxes on opening and back when the
 * pop-up is disabled or a chain starts.
 */
#include "progression/campaign/AutoBattlePopupUI.h"

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/CheckboxItem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Text.h"
#include "progression/campaign/DifficultyWarningUI.h"
#include "progression/campaign/MapUI.h"
#include "progression/campaign/NodeBlockPopupUI.h"
#include "progression/campaign/NodeBlockUI.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "AutoBattlePopupUI";

using Localization::LocalizationManager;

}  // namespace

void AutoBattlePopupUI::Initialize(NodeBlockUI& node, int energyCost) {
    m_node = Platform::Ref<NodeBlockUI>(node);
    m_energyCost = energyCost;
    if (Platform::Text* text = m_energyCostText.Get())
        text->SetText(std::to_string(energyCost));
    if (CheckboxItem* box = m_inventorySpaceCBOption.Get())
        box->Initialize(GameState::GetAutoCombatInventorySpaceOption(), true, "");
    if (CheckboxItem* box = m_battleLostCBOption.Get())
        box->Initialize(GameState::GetAutoCombatBattleLostOption(), true, "");
    // Shown last, when the node, the cost and the checkboxes already hold their values.
    GetGameObject().SetActive(true);
    const auto& data = node.NodeData();
    Platform::Trace::Emit(
        "auto_combat",
        {{"event", "popup"}, {"node", data ? data->ExcelId() : -1}, {"energy_cost", energyCost}});
}

void AutoBattlePopupUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

// Storing on disable keeps the player's ticks even when no fight was started.
void AutoBattlePopupUI::OnDisable() {
    StoreOptions();
}

// A missing checkbox leaves its stored option as it was.
void AutoBattlePopupUI::StoreOptions() const {
    if (const CheckboxItem* box = m_inventorySpaceCBOption.Get())
        GameState::SetAutoCombatInventorySpaceOption(box->IsChecked());
    if (const CheckboxItem* box = m_battleLostCBOption.Get())
        GameState::SetAutoCombatBattleLostOption(box->IsChecked());
}

void AutoBattlePopupUI::Close() {
    if (!GetGameObject().ActiveSelf())
        return;
    // RequestClose names no screen, so it is used here just when this pop-up is on top of the
    // stack; otherwise the request could reach another screen, and the object is switched off
    // directly.
    const ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    if (stack && screenInfo && stack->Top() == screenInfo.Get()) {
        ScreenContract::RequestClose();
        return;
    }
    GetGameObject().SetActive(false);
}

void AutoBattlePopupUI::CloseNodeDetails() const {
    if (NodeBlockPopupUI* details = m_nodePopup.Get())
        details->GetGameObject().SetActive(false);
}

void AutoBattlePopupUI::OnCancelButtonPressed() {
    ScreenContract::RequestClose();
}

void AutoBattlePopupUI::OnFightButtonPressed() {
    NodeBlockUI* node = m_node.Get();
    // The shared pointer is copied, which keeps the node's data alive for the rest of the method.
    const std::shared_ptr<NodeData> data = node ? node->NodeData() : nullptr;
    if (!data) {
        Platform::Log::Warning(K_TAG, "no node to fight");
        return;
    }
    const CharacterData& player = CharacterManager::Player;
    // Exactly zero gems passes; the message is for a negative balance.
    if (player.Gems() < 0) {
        Close();
        // The box's callback can run after the pop-up is gone. The Ref is tested for the node
        // details, while the shop opens either way.
        const Platform::Ref<AutoBattlePopupUI> self(*this);
        MessageBox::ShowMessageBox(Localized("#ERROR"), Localized("#negative_gems"),
                                   Localized("#OK"), EColor::BLUE, [self](const std::any&) {
                                       if (AutoBattlePopupUI* popup = self.Get())
                                           popup->CloseNodeDetails();
                                       NodeBlockPopupUI::OpenBuyGems();
                                   });
        return;
    }
    if (player.CheckIfEnoughEquipInventorySpace(1, EItemType::WEARABLE) &&
        player.CheckIfEnoughEquipInventorySpace(1, EItemType::PICKABLE)) {
        // The warning needs both an IMPOSSIBLE opponent and a finished tutorial; in each other
        // case the chain starts here.
        if (node->NodeDifficulty() != EEnemyDifficulty::IMPOSSIBLE ||
            !GameState::GetIsTutorialDone()) {
            FightButtonPressed();
            return;
        }
        if (DifficultyWarningUI* warning = m_difficultyWarning.Get()) {
            warning->Initialize(true, data->EnergyCost(),
                                Localized("#" + data->NPCNameReference()));
        } else {
            Platform::Log::Warning(K_TAG, "no difficulty warning to show; starting");
            FightButtonPressed();
        }
        return;
    }
    const Platform::Ref<AutoBattlePopupUI> self(*this);
    // A yes goes straight to FightButtonPressed, so the difficulty warning is not shown on this
    // path.
    NodeBlockPopupUI::AskToFightWithoutInventorySpace(K_TAG, [self] {
        if (AutoBattlePopupUI* popup = self.Get())
            popup->FightButtonPressed();
    });
}

void AutoBattlePopupUI::FightButtonPressed() {
    // Stored before the trace below reads both options back from GameState.
    StoreOptions();
    GameState::SetAutoCombatSequenceCount(0);
    Close();
    // Looked up again because this method also runs from a callback, by which time the node may
    // have gone.
    NodeBlockUI* node = m_node.Get();
    const std::shared_ptr<NodeData> data = node ? node->NodeData() : nullptr;
    if (!data) {
        Platform::Log::Warning(K_TAG, "the node went; no chain starts");
        return;
    }
    // Energy equal to the cost is enough: with a cost of 6, 6 starts the fight and 5 leads to the
    // message.
    if (CharacterManager::Player.Energy() >= data->EnergyCost()) {
        // The map wired to the pop-up comes first; the node's own map is the fallback.
        MapUI* map = m_mapUI ? m_mapUI.Get() : node->m_mapUI.Get();
        Platform::Trace::Emit("auto_combat",
                              {{"event", "start"},
                               {"node", data->ExcelId()},
                               {"inventory_option", GameState::GetAutoCombatInventorySpaceOption()},
                               {"battle_lost_option", GameState::GetAutoCombatBattleLostOption()}});
        if (map)
            map->TryToFightNode(true, data->ExcelId());
        else
            Platform::Log::Error(K_TAG, "no map screen to start the chain from");
        return;
    }
    const Platform::Ref<AutoBattlePopupUI> self(*this);
    MessageBox::ShowMessageBox(Localized("#ERROR"), Localized("#not_enough_energy"),
                               Localized("#OK"), EColor::BLUE, [self](const std::any&) {
                                   if (AutoBattlePopupUI* popup = self.Get())
                                       popup->CloseNodeDetails();
                                   NodeBlockPopupUI::OpenBuyConsumables();
                               });
}

}  // namespace Korvane
