/*
 * Opens, fills and closes the card, and passes equip and collect requests on to the equipper or
 * the server connection. Show settles which item is on display, owned or gift, and stores it with
 * its id and node before a tab is selected. The equip methods then work from the stored id alone,
 * Collect from the stored node. Enabling the object announces the screen; disabling it refreshes
 * the inventory behind.
 */
#include "items/ItemIndexCard.h"

#include <algorithm>

#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/TabsSystem.h"
#include "foundation/util/Constants.h"
#include "items/InventoryEquippedUI.h"
#include "items/InventoryEquipper.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Tween.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ItemIndexCard";

// A forged item's definition: the catalogue's, with the rarity and name of
// its sorted-inventory entry (the tile makes the same copy).
std::shared_ptr<ItemDef> ForgedCopy(const ItemDef& catalogue, const SortingItemHelper& entry) {
    // The rarity and name go into a copy because the catalogue definition is held by shared
    // pointer and must stay as it is.
    auto copy = std::make_shared<ItemDef>(catalogue);
    copy->rarity = entry.Rarity;
    copy->nameLiteral = entry.NameLiteral;
    return copy;
}

}  // namespace

glm::vec4 ItemIndexCard::SecondGradientColor(const glm::vec4& first) {
    // Each channel drops by a fixed step and is not clamped: (1, 0.5, 0, 1) gives (0.875, 0.375,
    // -0.125, 0.75).
    return first - glm::vec4(0.125f, 0.125f, 0.125f, 0.25f);
}

glm::vec4 ItemIndexCard::RarityColor(int rarity) {
    // Rarities count from 1, the table from 0, so rarity 1 reads entry 0. The test must come
    // before the cast, since 0 less 1 would wrap to a huge index.
    if (rarity < 1 || rarity > static_cast<int>(Constants::K_COLOR_RARITIES.size()))
        return {1, 1, 1, 1};
    return Constants::K_COLOR_RARITIES[static_cast<size_t>(rarity - 1)];
}

void ItemIndexCard::Show(const std::string& instanceId, int tab, InventoryItemPtr item,
                         std::shared_ptr<NodeData> node) {
    GetGameObject().SetActive(true);
    ItemId = instanceId;
    FightCharacter* fighter = m_fightChar.Get();
    // A gift comes with an empty id, so nothing is looked up and the item passed in is used
    // further down; an owned item found here wins over it.
    InventoryItemPtr owned =
        fighter && !instanceId.empty() ? fighter->GetInventoryItemFromMongoID(instanceId) : nullptr;
    Item = owned;

    if (owned && owned->ItemInfo.IsForged && owned->ItemDefinition) {
        const auto& sorted = CharacterManager::Player.SortedInventoryList;
        auto entry = std::find_if(sorted.begin(), sorted.end(), [&](const SortingItemHelper& e) {
            return e.MongoId == instanceId;
        });
        std::shared_ptr<ItemDef> catalogue =
            ItemDefinitionsDatabase::Find(owned->ItemInfo.DefinitionExcelId);
        // The copy starts from the catalogue entry, or from the item's present definition when
        // there is none. Without a sorted entry the definition stays untouched.
        if (entry != sorted.end())
            owned->ItemDefinition =
                ForgedCopy(catalogue ? *catalogue : *owned->ItemDefinition, *entry);
    }

    if (tabsSystem)
        tabsSystem->GetGameObject().SetActive(owned != nullptr);
    if (!owned && item)
        Item = std::move(item);

    if (Item && Item->ItemDefinition) {
        const ItemDef& def = *Item->ItemDefinition;
        if (title)
            title->SetText(Localization::LocalizationManager::GetLocalizedValue(def.nameLiteral));
        if (GradientColor* gradient = titleGradientColor.Get()) {
            const glm::vec4 first = RarityColor(static_cast<int>(def.rarity));
            gradient->SetFirstColor(first);
            gradient->SetSecondColor(SecondGradientColor(first));
        }
    } else {
        Platform::Log::Warning(kTag, "no item to show for \"" + instanceId + "\"");
    }

    // Replaced on every call, so an item shown without a node leaves Collect nothing to send.
    nodeData = std::move(node);
    // Records the page asked for here; later tab switches do not change it.
    m_shownTab = tab;
    ++m_showCount;
    if (tabsSystem)
        tabsSystem->SetButtonAsSelected(tab);

    if (Platform::Transform* box = containerTransform.Get()) {
        // Restarts from 0.85 on each showing and grows to 0.85 * 1.17 = 0.9945, just under full
        // size, in half a second.
        box->SetLocalScale(glm::vec3(0.85f));
        Platform::Tweens::Scale(*box, glm::vec3(0.85f * 1.17f), 0.5f)
            .SetEase(Platform::Ease::OutBounce);
    }
}

void ItemIndexCard::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "item", ItemId);
    Platform::UIState::Field(line, "tab", m_shownTab);
}

bool ItemIndexCard::IsOpen() const {
    return GetGameObject().ActiveInHierarchy();
}

void ItemIndexCard::Hide() {
    if (!IsOpen())
        return;
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
    if (screenInfo)
        SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
    // Without a screen stack (or one that kept it) the card closes itself.
    if (IsOpen())
        GetGameObject().SetActive(false);
}

void ItemIndexCard::OnEnable() {
    if (screenInfo)
        SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
}

void ItemIndexCard::OnDisable() {
    // Runs however the card gets switched off. Hide does not clear ItemId, so the level text of
    // the item last shown can still be updated.
    InventoryScreens* screens = InventoryScreens::Instance();
    InventoryUI* inventory = screens ? screens->inventoryUI.Get() : nullptr;
    if (!inventory)
        return;
    inventory->UpdateInventoryItemLevelText(ItemId);
    if (InventoryEquippedUI* panel = inventory->m_equippedUI.Get();
        panel && panel->GetGameObject().ActiveInHierarchy())
        panel->UpdateContent();
}

bool ItemIndexCard::CanItemBeCollected() const {
    // An empty id marks a gift, so an owned item is refused here whatever its flag says.
    return ItemId.empty() && Item && Item->CanBeCollected;
}

bool ItemIndexCard::IsItemEquipped() const {
    // Without an equipper the answer is no, here and in the three questions below.
    const InventoryEquipper* equipper = inventoryEquipper.Get();
    return equipper && equipper->IsEquipped(ItemId);
}

bool ItemIndexCard::IsItemEquippable() const {
    const InventoryEquipper* equipper = inventoryEquipper.Get();
    return equipper && equipper->CanBeEquipped(ItemId);
}

bool ItemIndexCard::IsItemUnequippable() const {
    const InventoryEquipper* equipper = inventoryEquipper.Get();
    return equipper && equipper->CanBeUnequipped(ItemId);
}

bool ItemIndexCard::DoWeHaveToAskAboutWhatHandSideToEquip() const {
    const InventoryEquipper* equipper = inventoryEquipper.Get();
    return equipper && equipper->DoWeHaveToAskAboutWhatHandSideToEquip(ItemId);
}

void ItemIndexCard::Equip(bool isLeftHandInCaseOfTwoEquippedDaggers) {
    if (InventoryEquipper* equipper = inventoryEquipper.Get())
        equipper->Equip(ItemId, isLeftHandInCaseOfTwoEquippedDaggers);
}

void ItemIndexCard::Unequip() {
    if (InventoryEquipper* equipper = inventoryEquipper.Get())
        equipper->Unequip(ItemId);
}

void ItemIndexCard::Collect() {
    // The command carries the node's ExcelId, so without a node there is nothing to ask for. The
    // card is not closed here.
    if (!nodeData)
        return;
    ConnectionManager* manager = ConnectionManager::Instance();
    if (CoreManager* core = manager ? manager->GetCoreManager() : nullptr)
        core->C_CollectCampaignNodeGiftItem(nodeData->ExcelId());
    else
        Platform::Log::Error(kTag, "no connection; gift not collected");
}

}  // namespace Korvane
