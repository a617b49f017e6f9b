/*
 * Fills the pop-up from a node block's data and takes a press on the fight button through its
 * checks to the map's launch. Initialize stores the block, and each handler reads the node from it
 * again, so a press without a node does nothing. OnFightButtonPressed makes the checks that may
 * ask the player something; FightButtonPressed, which the yes/no box also reaches, checks the
 * energy and launches. m_launched ties that launch to Update, which gives the button back once
 * neither a request nor a fade is running.
 */
#include "progression/campaign/NodeBlockPopupUI.h"

#include <nlohmann/json.hpp>

#include "fight/FightLoader.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetText.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/Utils.h"
#include "items/ItemPictures.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/campaign/AutoBattlePopupUI.h"
#include "progression/campaign/DifficultyWarningUI.h"
#include "progression/campaign/MapUI.h"
#include "progression/campaign/MultipleSelectionIcon.h"
#include "progression/campaign/NodeBlockUI.h"
#include "progression/campaign/NodeRewardsProbability.h"
#include "progression/campaign/RewardIcon.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "NodeBlockPopupUI";
constexpr int K_SHOP_GEMS_TAB = 0;
constexpr int K_SHOP_CONSUMABLES_TAB = 3;

using Localization::LocalizationManager;

// Switches the menu to the store before choosing the tab. Each step is skipped on its own when its
// object is absent.
void RouteToShop(int tab) {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->RouteToStore();
    if (SceneReferences* refs = SceneReferences::Instance())
        if (ShopScreen* shop = refs->shopScreen.Get())
            shop->Show(tab);
}

}  // namespace

// The key is taken by value because the coroutine can outlive the temporary string its caller
// passes.
Platform::Routine NodeBlockPopupUI::LoadPortrait(std::string key) {
    const std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(std::move(key));
    // A failed load leaves the image as it was.
    if (!sprite)
        co_return;
    if (Platform::Image* image = m_enemyImage.Get())
        image->SetSprite(*sprite);
}

void NodeBlockPopupUI::Initialize(NodeBlockUI& node) {
    // Stored before the data check, so a block without data still replaces the earlier one and the
    // button handlers then return early.
    m_node = Platform::Ref<NodeBlockUI>(node);
    const std::shared_ptr<NodeData> data = node.NodeData();
    if (!data) {
        Platform::Log::Warning(K_TAG, "the node block shows no node");
        return;
    }
    SetText(m_enemyNameText, Localized("#" + data->NPCNameReference()));
    if (MultipleSelectionIcon* icon = m_typeIcon.Get())
        icon->Initialize(data->NPCTitle());
    // The enumeration's number becomes part of the text key: a title with value 2 reads
    // #enemy_type_2. Difficulty and class work the same way, so renumbering an enumeration means
    // changing the texts as well as the sprite order.
    SetText(m_typeText,
            Localized("#enemy_type_" + std::to_string(static_cast<int>(data->NPCTitle()))));
    // Rated on the sum of attack and defence: 300 and 200 are passed as 500. NodeBlockUI computes
    // it the same way, so the map icon and the pop-up agree.
    const auto difficulty = static_cast<EEnemyDifficulty>(
        Utils::GetEnemyDifficulty(static_cast<float>(data->NPCAttack() + data->NPCDefense())));
    if (MultipleSelectionIcon* icon = m_difficultyIcon.Get())
        icon->Initialize(difficulty);
    SetText(m_difficultyText,
            Localized("#combat_difficulty_" + std::to_string(static_cast<int>(difficulty))));
    if (MultipleSelectionIcon* icon = m_classIcon.Get())
        icon->Initialize(data->NPCClass());
    SetText(m_classText,
            Localized("#character_class_" + std::to_string(static_cast<int>(data->NPCClass()))));
    SetText(m_attackText, std::to_string(data->NPCAttack()));
    SetText(m_defenseText, std::to_string(data->NPCDefense()));

    const auto& icons = data->RewardIconDataList();
    if (icons.size() > m_rewardsArray.size())
        Platform::Log::Warning(K_TAG, "node " + std::to_string(data->ExcelId()) + " has " +
                                          std::to_string(icons.size()) +
                                          " reward icons; the pop-up shows the first " +
                                          std::to_string(m_rewardsArray.size()));
    // Walks the slots rather than the icons, so slots left over from an earlier node are hidden:
    // with five slots and three icons, slots 0 to 2 are filled and 3 and 4 switched off.
    for (size_t k = 0; k < m_rewardsArray.size(); ++k) {
        RewardIcon* icon = m_rewardsArray[k].Get();
        if (!icon)
            continue;
        const bool shown = k < icons.size();
        icon->GetGameObject().SetActive(shown);
        if (shown)
            icon->Initialize(static_cast<int>(icons[k].Type()), static_cast<int>(icons[k].Class()),
                             static_cast<int>(icons[k].Rarity()));
    }
    SetText(m_energyCostText, std::to_string(data->EnergyCost()));

    // Auto-battle is offered only on a completed node; the two fills are opposites, so one of them
    // shows at a time.
    const bool autoBattle = data->Completed();
    if (Platform::Button* button = m_autoFightButton.Get())
        button->SetInteractable(autoBattle);
    if (Platform::GameObject* fill = activeFill.Get())
        fill->SetActive(autoBattle);
    if (Platform::GameObject* fill = inactiveFill.Get())
        fill->SetActive(!autoBattle);
    if (Platform::Button* button = m_fightButton.Get())
        button->SetInteractable(true);
    // Forgets a launch made for an earlier node, together with enabling the button above, so
    // Update has nothing left to watch.
    m_launched = false;

    // Activated before the portrait routine starts; NodeBlockUI likewise starts its own only while
    // active in the hierarchy.
    GetGameObject().SetActive(true);
    // Stops the earlier load, which could otherwise finish late and put the previous node's
    // portrait over this one.
    if (m_portrait)
        StopRoutine(m_portrait);
    m_portrait = StartRoutine(LoadPortrait(NodeBlockUI::PortraitKey(data->ExcelId())));
    if (NodeRewardsProbability* chances = _nodeRewardsProbability.Get())
        chances->SetValues(data->ExcelId());
}

void NodeBlockPopupUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void NodeBlockPopupUI::OnCloseButtonPressed() {
    SignalBus<SignalScreenClose>::Fire({});
}

void NodeBlockPopupUI::OnFightButtonPressed() {
    NodeBlockUI* node = m_node.Get();
    const std::shared_ptr<NodeData> data = node ? node->NodeData() : nullptr;
    if (!data)
        return;
    const CharacterData& player = CharacterManager::Player;
    // A balance of exactly 0 passes.
    if (player.Gems() < 0) {
        OnCloseButtonPressed();
        MessageBox::ShowMessageBox(Localized("#ERROR"), Localized("#negative_gems"),
                                   Localized("#OK"), EColor::BLUE,
                                   [](const std::any&) { OpenBuyGems(); });
        return;
    }
    // Both item types need a free place; lacking either one leads to the question at the end.
    if (player.CheckIfEnoughEquipInventorySpace(1, EItemType::WEARABLE) &&
        player.CheckIfEnoughEquipInventorySpace(1, EItemType::PICKABLE)) {
        // While the tutorial is unfinished even an IMPOSSIBLE opponent launches without the
        // warning.
        if (node->NodeDifficulty() != EEnemyDifficulty::IMPOSSIBLE ||
            !GameState::GetIsTutorialDone()) {
            FightButtonPressed();
            return;
        }
        // With the warning open this press ends without a launch.
        if (DifficultyWarningUI* warning = m_difficultyWarning.Get()) {
            const Platform::Text* name = m_enemyNameText.Get();
            warning->Initialize(false, data->EnergyCost(), name ? name->GetText() : "");
        } else {
            Platform::Log::Warning(K_TAG, "no difficulty warning to show; launching");
            FightButtonPressed();
        }
        return;
    }
    // The callback resolves the reference when the answer arrives instead of capturing this, so a
    // null result launches nothing.
    const Platform::Ref<NodeBlockPopupUI> self(*this);
    AskToFightWithoutInventorySpace(K_TAG, [self] {
        if (NodeBlockPopupUI* popup = self.Get())
            popup->FightButtonPressed();
    });
}

void NodeBlockPopupUI::AskToFightWithoutInventorySpace(const char* tag,
                                                       std::function<void()> fight) {
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning(tag, "no yes/no box to ask about inventory space");
        return;
    }
    // Answering no runs an empty function, so the fight is simply not started.
    box->Show(Localized("#notice"), Localized("#not_enough_equip_inventory_space_question"),
              std::move(fight), [] {});
}

// Reads the node again because the yes/no answer can come well after the first press.
void NodeBlockPopupUI::FightButtonPressed() {
    NodeBlockUI* node = m_node.Get();
    const std::shared_ptr<NodeData> data = node ? node->NodeData() : nullptr;
    if (!data)
        return;
    // Energy equal to the cost is enough: with a cost of 6, 6 launches and 5 gets the message.
    // Nothing is deducted here.
    if (CharacterManager::Player.Energy() >= data->EnergyCost()) {
        if (Platform::Button* button = m_fightButton.Get())
            button->SetInteractable(false);
        // Set even when no map is bound; Update then finds nothing waiting or fading and enables
        // the button again.
        m_launched = true;
        if (MapUI* map = m_mapUI.Get())
            map->TryToFightNode(false, data->ExcelId());
        else
            Platform::Log::Error(K_TAG, "no map screen to launch the node from");
        SignalBus<SignalTutorialClick>::Fire({});
        return;
    }
    OnCloseButtonPressed();
    MessageBox::ShowMessageBox(Localized("#ERROR"), Localized("#not_enough_energy"),
                               Localized("#OK"), EColor::BLUE,
                               [](const std::any&) { OpenBuyConsumables(); });
}

// Hands the block and its energy cost to the menu's auto-battle pop-up. The gems, space and energy
// checks of the fight button are not run here.
void NodeBlockPopupUI::OnAutoBattleButtonPressed() {
    NodeBlockUI* node = m_node.Get();
    const std::shared_ptr<NodeData> data = node ? node->NodeData() : nullptr;
    if (!data)
        return;
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (AutoBattlePopupUI* popup = menu ? menu->m_autoBattlePopupUI.Get() : nullptr)
        popup->Initialize(*node, data->EnergyCost());
    else
        Platform::Log::Warning(K_TAG,
                               "no auto-battle pop-up for node " + std::to_string(data->ExcelId()));
}

void NodeBlockPopupUI::Update() {
    if (!m_launched)
        return;
    MainMenuUI* menu = MainMenuUI::GetInstance();
    // A missing menu or loader counts as no request waiting.
    const FightLoader* loader = menu ? menu->GetFightLoader() : nullptr;
    if (loader && loader->IsWaiting())
        return;
    const LoadingManager* loading = LoadingManager::GetInstance();
    // Covers the time when the request is over but the scene is already changing; without this the
    // button would come back during the fade.
    if (loading && loading->IsFadingToBlack())
        return;
    // The request ended without a scene change: the server refused it or
    // it timed out, and the player may try again.
    m_launched = false;
    if (Platform::Button* button = m_fightButton.Get())
        button->SetInteractable(true);
}

// Static, like OpenBuyConsumables, so the message box callbacks need no pop-up, which was asked to
// close before the message.
void NodeBlockPopupUI::OpenBuyGems() {
    RouteToShop(K_SHOP_GEMS_TAB);
}

void NodeBlockPopupUI::OpenBuyConsumables() {
    RouteToShop(K_SHOP_CONSUMABLES_TAB);
}

}  // namespace Korvane
