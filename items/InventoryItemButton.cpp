/*
 * Drives one item tile: it finds the definition and instance for an item, shows picture, frame and
 * marks, and handles taps, long presses and multi-melt selection. The two short Initialize
 * overloads feed the long one, which settles definition, equipped state and instance before
 * Classify and ApplyOptions read them. Pictures load asynchronously, and a request number per
 * picture lets a load notice that a newer one has overtaken it. ItemButtonPressed is a path of its
 * own: it dresses the fighter directly and reports the change to the inventory screen.
 */
#include "items/InventoryItemButton.h"

#include <algorithm>

#include "combat/FightCharacter.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/ButtonLongPress.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/Constants.h"
#include "items/ClassIconAndText.h"
#include "items/FusionLevelCounter.h"
#include "items/IMultiMeltTool.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"
#include "items/ItemIndexCard.h"
#include "items/ItemPictures.h"
#include "items/data/ForgeShadersData.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "progression/data/NodeData.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "InventoryItemButton";

using Localization::LocalizationManager;

// A forged item keeps the catalogue's resourceName and so loads the same icon as its plain form.
// The name "sword" ends in "gui_sword.png".
std::string IconKey(const ItemDef& def) {
    // "{0}{1}{2}{3}": the previews folder, "gui_", the resource, ".png".
    return std::string(Constants::K_PREVIEWS_PATH) + "gui_" + def.resourceName + ".png";
}

// Built from the same resource name as the icon, but in the mask subfolder: "sword" ends in "Item
// rim masks/gui_sword_mask.png".
std::string RimMaskKey(const ItemDef& def) {
    return std::string(Constants::K_PREVIEWS_PATH) + "Item rim masks/gui_" + def.resourceName +
           "_mask.png";
}

// The copy a forged item is shown with: the catalogue's fields, the server's
// rarity and name.
std::shared_ptr<ItemDef> ForgedCopy(const ItemDef& catalogue, const SortingItemHelper& entry) {
    // A new object, because the catalogue's definition is shared and a rarity written into it
    // would show on other tiles of that item. Fields not listed here stay at their defaults, so a
    // new ItemDef field that tiles need has to be added to this list.
    auto copy = std::make_shared<ItemDef>();
    copy->id = catalogue.id;
    copy->excelId = catalogue.excelId;
    copy->resourceName = catalogue.resourceName;
    copy->originalResourceName = catalogue.originalResourceName;
    copy->skinned = catalogue.skinned;
    copy->materialType = catalogue.materialType;
    copy->itemClass = catalogue.itemClass;
    copy->removeHair = catalogue.removeHair;
    copy->removeBeard = catalogue.removeBeard;
    copy->setID = catalogue.setID;
    copy->rawItemType = catalogue.rawItemType;
    copy->rarity = entry.Rarity;
    copy->nameLiteral = entry.NameLiteral;
    return copy;
}

// Null when there is no InventoryScreens instance or it has no inventory set; callers check for
// both at once.
InventoryUI* Inventory() {
    InventoryScreens* screens = InventoryScreens::Instance();
    return screens ? screens->inventoryUI.Get() : nullptr;
}

}  // namespace

void InventoryItemButton::Awake() {
    GetGameObject().SetTag(K_TAG);
}

void InventoryItemButton::OnEnable() {
    // DisableButton works through this reference and does nothing while it is empty.
    m_gameobject = Platform::Ref<Platform::GameObject>(GetGameObject());
    // The tile follows the multi-melt mode through this event, so both of its buttons change over
    // without the tool knowing the tiles.
    m_multiMeltListener = IMultiMeltTool::OnMultiMeltToolActivated.Add(
        *this, [this](bool enable) { EnableMultiMeltButton(enable); });
}

void InventoryItemButton::OnDisable() {
    IMultiMeltTool::OnMultiMeltToolActivated.Remove(m_multiMeltListener);
    m_multiMeltListener = 0;
}

// For an item the character holds: the definition id comes from the held instance, and all options
// are asked for. A null character counts as not holding the item.
void InventoryItemButton::Initialize(FightCharacter* character, const std::string& instanceId,
                                     const Platform::Ref<Platform::ScrollRect>& scrollRect) {
    InventoryItemPtr item =
        character ? character->GetInventoryItemFromMongoID(instanceId) : nullptr;
    if (!item) {
        Platform::Log::Debug(kTag, "item " + instanceId + " is not held; tile left as it was");
        return;
    }
    Initialize(character, item->ItemInfo.DefinitionExcelId, instanceId, scrollRect, nullptr,
               EInventoryItemOptions::ALL, nullptr);
}

// For an item outside a fighter's inventory: it passes no character and an empty instance id, so
// the tile does not count as equipped and shows the given instance.
void InventoryItemButton::Initialize(InventoryItemPtr inventoryItem,
                                     EInventoryItemOptions inventoryItemOptions,
                                     std::shared_ptr<NodeData> nodeInfo) {
    if (!inventoryItem) {
        Platform::Log::Warning(kTag, "a gift tile without an item; left as it was");
        return;
    }
    // Read before the call because the order in which arguments are evaluated is not fixed: inside
    // the call, the move could already have emptied inventoryItem.
    const int id = inventoryItem->ItemInfo.DefinitionExcelId;
    Initialize(nullptr, id, "", {}, std::move(inventoryItem), inventoryItemOptions,
               std::move(nodeInfo));
}

// Does the real work for both other overloads. Whatever can reject the item is checked before the
// first field is written, so a rejected call leaves the tile whole with its previous item.
void InventoryItemButton::Initialize(FightCharacter* character, int id,
                                     const std::string& instanceId,
                                     const Platform::Ref<Platform::ScrollRect>& scrollRect,
                                     InventoryItemPtr inventoryItem,
                                     EInventoryItemOptions inventoryItemOptions,
                                     std::shared_ptr<NodeData> nodeInfo) {
    // 1. The shared catalogue definition.
    std::shared_ptr<ItemDef> catalogue = ItemDefinitionsDatabase::Find(id);
    if (!catalogue) {
        Platform::Log::Warning(kTag, "unknown item definition " + std::to_string(id));
        return;
    }
    InventoryItemPtr fighterItem =
        character ? character->GetInventoryItemFromMongoID(instanceId) : nullptr;
    if (!fighterItem && !inventoryItem) {
        // Nothing to show: an item nobody holds.
        Platform::Log::Warning(kTag, "item " + instanceId + " is not held; not shown");
        return;
    }
    ItemDefinition = catalogue;
    ItemInstanceId = instanceId;

    // 2.
    m_isEquipped = false;
    // A tile can be initialized again for another item, so the marks of a former forged item go
    // before the new one is looked at.
    SetShown(forgeMask, false);
    SetShown(forgeIcon, false);

    // 3. A forged item: its own definition copy, its rim mask, its mark.
    const auto& playerInventory = CharacterManager::Player.InventoryDictionary();
    // Whether the item is forged is read from the player's own inventory, whichever character was
    // passed in.
    if (auto owned = playerInventory.find(instanceId);
        owned != playerInventory.end() && owned->second && owned->second->ItemInfo.IsForged) {
        const auto& sorted = CharacterManager::Player.SortedInventoryList;
        auto entry = std::find_if(sorted.begin(), sorted.end(), [&](const SortingItemHelper& e) {
            return e.MongoId == instanceId;
        });
        // Without an entry in the sorted list the shared catalogue definition stays, with its own
        // rarity and name; mask and mark are still handled.
        if (entry != sorted.end())
            ItemDefinition = ForgedCopy(*catalogue, *entry);
        // An EffectId of -1 loads no mask. The counter is raised and its new value handed to the
        // load, so an earlier mask load still under way no longer matches.
        if (owned->second->EffectId != -1)
            (void)LoadRimMask(RimMaskKey(*ItemDefinition), ++m_maskRequest,
                              owned->second->EffectId);
        SetShown(forgeIcon, true);
    }

    // 4, 5.
    if (character) {
        // Has to be set before IsItemEquipped, which searches this fighter's worn items.
        m_fightChar = Platform::Ref<FightCharacter>(*character);
        m_isEquipped = IsItemEquipped(instanceId);
    }
    EnableEquippedButton(m_isEquipped);

    // 6.
    m_inventoryItem = fighterItem ? fighterItem : inventoryItem;
    // m_inventoryItem cannot be null here: the check at the top returned if both sources were
    // missing.
    ItemInfoExcelId = m_inventoryItem->ItemInfo.ExcelId;
    // If the fighter's record has an entry under this id, that instance replaces the one chosen
    // above.
    if (FightCharacter* fighter = m_fightChar.Get()) {
        if (CharacterData* record = fighter->GetCharacterData()) {
            auto found = record->InventoryDictionary().find(ItemInstanceId);
            if (found != record->InventoryDictionary().end() && found->second)
                m_inventoryItem = found->second;
        }
    }

    // 7.
    nodeData = std::move(nodeInfo);
    if (m_normalButton)
        m_normalButton->scrollRect = scrollRect;

    // 8.
    (void)LoadIcon(IconKey(*ItemDefinition), ++m_iconRequest);
    // Runs after the forged copy has been chosen, since it reads ItemDefinition.
    Classify();
    // Clears text, frame and glow first, so an option not asked for this time does not show what
    // the previous item left.
    DisableItemOptions();

    // 9.
    ApplyOptions(inventoryItemOptions);
}

// Derives the filter categories, the slot and the slot's key from the definition, which must be
// set. A two-handed sword becomes SWORDS, TWO_HANDED, RIGHT_HAND and "rightHand"; a knight's chest
// piece becomes KNIGHT, TORSO and "chest".
void InventoryItemButton::Classify() {
    const ItemDef& def = *ItemDefinition;
    switch (def.ItemType()) {
        case EItemType::PICKABLE: {
            switch (def.PickableObjectType()) {
                case EPickableObjectType::SHIELD:
                    m_weaponType = EInventoryWeapon::SHIELDS;
                    break;
                case EPickableObjectType::SHORT_WEAPON:
                    m_weaponType = EInventoryWeapon::DAGGERS;
                    break;
                case EPickableObjectType::LONG_WEAPON_1H_SWORD:
                case EPickableObjectType::LONG_WEAPON_2H_SWORD:
                    m_weaponType = EInventoryWeapon::SWORDS;
                    break;
                case EPickableObjectType::LONG_WEAPON_1H_AXE:
                case EPickableObjectType::LONG_WEAPON_2H_AXE:
                    m_weaponType = EInventoryWeapon::AXES;
                    break;
                // Hammers are filtered with the maces.
                case EPickableObjectType::LONG_WEAPON_1H_MACE:
                case EPickableObjectType::LONG_WEAPON_2H_MACE:
                case EPickableObjectType::LONG_WEAPON_1H_HAMMER:
                case EPickableObjectType::LONG_WEAPON_2H_HAMMER:
                    m_weaponType = EInventoryWeapon::MACES;
                    break;
            }
            m_weaponClass = def.IsTwoHandedWeapon() ? EInventoryWeaponClass::TWO_HANDED
                                                    : EInventoryWeaponClass::ONE_HANDED;
            // Daggers get the right hand here as well. To put one in the left hand,
            // ItemButtonPressed takes a forced key and slot.
            if (def.IsShield()) {
                m_slot = EObjectSlot::LEFT_HAND;
                // The keys have to match those of the fighter's EquippedItems map, where
                // ItemButtonPressed looks up "leftHand" and "rightHand" again.
                m_key = "leftHand";
            } else {
                m_slot = EObjectSlot::RIGHT_HAND;
                m_key = "rightHand";
            }
            break;
        }
        case EItemType::WEARABLE: {
            switch (def.itemClass) {
                case EClass::KNIGHT:
                    m_armorClass = EInventoryItemClass::KNIGHT;
                    break;
                case EClass::WARRIOR:
                    m_armorClass = EInventoryItemClass::WARRIOR;
                    break;
                case EClass::ASSASSIN:
                    m_armorClass = EInventoryItemClass::ASSASSIN;
                    break;
                case EClass::NONE:
                    break;
            }
            switch (def.ArmorSlotType()) {
                case EWearableObjectType::HEAD:
                    m_slot = EObjectSlot::HELMET;
                    m_key = "helm";
                    m_armorType = EInventoryArmor::HEAD;
                    break;
                case EWearableObjectType::CHEST:
                    m_slot = EObjectSlot::TORSO;
                    m_key = "chest";
                    m_armorType = EInventoryArmor::TORSO;
                    break;
                case EWearableObjectType::HANDS:
                    m_slot = EObjectSlot::HANDS;
                    m_key = "hands";
                    m_armorType = EInventoryArmor::HANDS;
                    break;
                case EWearableObjectType::FEET:
                    m_slot = EObjectSlot::LEGS;
                    m_key = "feet";
                    m_armorType = EInventoryArmor::LEGS;
                    break;
            }
            break;
        }
        case EItemType::NONE:
            break;
    }
}

// Refreshes the level without a new Initialize. Both levels are texts and are joined as they
// stand, so "3" and "10" show as "3/10"; without stats the old text remains.
void InventoryItemButton::UpdateEnhanceText() {
    if (m_enhanceText && m_inventoryItem && m_inventoryItem->StatsInfo)
        m_enhanceText->SetText(m_inventoryItem->StatsInfo->EnhanceLevel + "/" +
                               m_inventoryItem->StatsInfo->MaxEnhanceLevel);
}

void InventoryItemButton::DisableItemOptions() {
    if (m_enhanceText)
        m_enhanceText->SetText("");
    if (m_rarityFrame)
        m_rarityFrame->SetEnabled(false);
    if (m_glow)
        m_glow->SetEnabled(false);
}

void InventoryItemButton::ApplyOptions(EInventoryItemOptions options) {
    // A fault of the data skips its option; the others still apply, so a tile
    // asked to stay hidden does.
    const std::optional<StatsInfo>& stats = m_inventoryItem->StatsInfo;
    if (HasOption(options, EInventoryItemOptions::CLASS_ICON) && classIconAndText)
        classIconAndText->SetClass(ItemDefinition->itemClass);
    if (HasOption(options, EInventoryItemOptions::ENHANCE_LEVEL) && m_enhanceText) {
        if (stats)
            m_enhanceText->SetText(stats->EnhanceLevel + "/" + stats->MaxEnhanceLevel);
        else
            Platform::Log::Warning(kTag, "no enhance level for " + ItemInstanceId);
    }
    if (HasOption(options, EInventoryItemOptions::FUSION_LEVEL)) {
        // Missing stats and a text that is no number both end as an empty optional, so one check
        // covers them.
        const std::optional<int> level =
            stats ? Platform::Loose::ParseInt(stats->FusionLevel) : std::nullopt;
        if (!level)
            Platform::Log::Warning(kTag, "fusion level of " + ItemInstanceId + " is no number");
        else if (fusionLevelCounter)
            fusionLevelCounter->SetFusionLevel(*level);
    }
    if (HasOption(options, EInventoryItemOptions::RARITY)) {
        // Rarities count from 1 and the colour table from 0: rarity 1 takes entry 0. A rarity of 0
        // or one beyond the table's size is turned away before it is used as an index.
        const int rarity = static_cast<int>(ItemDefinition->rarity);
        if (rarity < 1 || rarity > static_cast<int>(Constants::K_COLOR_RARITIES.size())) {
            Platform::Log::Warning(kTag, "rarity " + std::to_string(rarity) + " of definition " +
                                             std::to_string(ItemDefinition->excelId) +
                                             " is out of range");
        } else {
            const Platform::Color color = Constants::K_COLOR_RARITIES[rarity - 1];
            // Frame and glow are each optional and share one colour, which GetRarityColor later
            // reads back from them.
            for (const auto& image : {m_rarityFrame, m_glow}) {
                if (!image)
                    continue;
                image->SetEnabled(true);
                image->SetColor(color);
            }
        }
    }
    // Comes last, so the tile is fully set up although hidden, and EnableButton can show it later
    // without another Initialize.
    if (HasOption(options, EInventoryItemOptions::DISABLE_BUTTON))
        DisableButton();
}

// The key is taken by value because the coroutine can outlast the call that started it; a
// reference to the caller's temporary string would dangle after the co_await.
Platform::Task<void> InventoryItemButton::LoadIcon(std::string key, int request) {
    std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
    // A load overtaken by a newer request shows nothing: the newer one ends
    // for it. A failed load shows nothing but has ended all the same.
    if (request != m_iconRequest)
        co_return;
    if (!sprite) {
        ItemPictures::AtLateUpdate([] { OnItemSpriteLoadEnded.Invoke(); });
        co_return;
    }
    if (m_icon)
        m_icon->SetSprite(*sprite);
    // Both events wait for the late update, with the end of the load told before its success. The
    // lambda captures nothing, so it does not depend on this tile still being there.
    ItemPictures::AtLateUpdate([] {
        OnItemSpriteLoadEnded.Invoke();
        OnItemSpirteLoaded.Invoke();
    });
}

Platform::Task<void> InventoryItemButton::LoadRimMask(std::string key, int request, int effectId) {
    std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
    // A failed mask load ends without an event, unlike a failed icon load, which still reports its
    // end.
    if (!sprite || request != m_maskRequest)
        co_return;
    if (forgeMask) {
        forgeMask->SetSprite(*sprite);
        Platform::Color color = forgeMask->GetColor();
        // An effect missing from the table keeps the colour the mask image has now; the fixed
        // alpha is applied in both cases.
        if (auto rim = ForgeShadersData::rimColors.find(effectId);
            rim != ForgeShadersData::rimColors.end())
            color = rim->second;
        else
            Platform::Log::Warning(kTag,
                                   "no rim colour for forge effect " + std::to_string(effectId));
        color.a = K_RIM_MASK_ALPHA;
        forgeMask->SetColor(color);
        // Shown only once sprite and colour are in place. Initialize hid the mask, so the former
        // item's rim is not seen while the new one loads.
        forgeMask->GetGameObject().SetActive(true);
    }
    ItemPictures::AtLateUpdate([] { OnItemSpirteLoaded.Invoke(); });
}

void InventoryItemButton::EnableButton() {
    GetGameObject().SetActive(true);
    // A tile on the equipped tab stands for a worn item, so showing it again restores the flag
    // that ItemButtonPressed may have cleared.
    if (m_isOnEquippedTab)
        m_isEquipped = true;
}

void InventoryItemButton::DisableButton() {
    if (m_gameobject)
        m_gameobject->SetActive(false);
}

// Looks at the tile's own flag, so it can be true while an inactive parent keeps the tile out of
// sight.
bool InventoryItemButton::IsEnabled() const {
    return GetGameObject().ActiveSelf();
}

// Switches only the normal button's component and leaves the tile visible, whereas DisableButton
// hides the whole tile.
void InventoryItemButton::EnableButtonClick(bool enable) {
    if (m_normalButton)
        m_normalButton->SetEnabled(enable);
}

bool InventoryItemButton::IsArmor() const {
    return ItemDefinition && ItemDefinition->ItemType() == EItemType::WEARABLE;
}

bool InventoryItemButton::IsWeapon() const {
    return ItemDefinition && ItemDefinition->ItemType() == EItemType::PICKABLE;
}

// Reads the colour back from the images ApplyOptions tints, the frame before the glow. If no
// rarity was applied, this is whatever colour the image had; without both images it is white.
Platform::Color InventoryItemButton::GetRarityColor() const {
    if (m_rarityFrame)
        return m_rarityFrame->GetColor();
    if (m_glow)
        return m_glow->GetColor();
    return {1, 1, 1, 1};
}

void InventoryItemButton::EnableEquippedButton(bool show) {
    if (m_equippedIconGO)
        m_equippedIconGO->SetActive(show);
}

// On the equipped tab the answer is true without a search. Elsewhere the id is compared with what
// the fighter wears at the moment, and no fighter means false.
bool InventoryItemButton::IsItemEquipped(const std::string& instanceId) const {
    if (m_isOnEquippedTab)
        return true;
    const FightCharacter* fighter = m_fightChar.Get();
    if (!fighter)
        return false;
    return std::any_of(fighter->EquippedItems.begin(), fighter->EquippedItems.end(),
                       [&](const auto& entry) {
                           return entry.second && entry.second->ItemInfo.MongoId == instanceId;
                       });
}

void InventoryItemButton::OnItemButtonPressed() {
    if (SceneReferences* references = SceneReferences::Instance())
        if (ItemIndexCard* card = references->itemIndexCard.Get())
            card->Show(ItemInstanceId, 0, m_inventoryItem, nodeData);
    // Fired whether or not a card could be shown, so the tutorial learns of each tap.
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

void InventoryItemButton::ShowCannotMeltEquipped() const {
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#ERROR"),
                               LocalizationManager::GetLocalizedValue("#cannot_melt_equipped"),
                               LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
}

// Starts multi-melt mode with this item as the first choice. Ignored during the tutorial, without
// the main menu, and on tabs other than ARMOR and WEAPONS.
void InventoryItemButton::OnItemLongButtonPressed() {
    if (GlobalInfo::GetInstance().IsTutorialInProcess || !MainMenuUI::GetInstance())
        return;
    InventoryUI* inventory = Inventory();
    if (!inventory || (inventory->m_currentTab != EInventoryTab::ARMOR &&
                       inventory->m_currentTab != EInventoryTab::WEAPONS))
        return;
    if (m_isEquipped) {
        ShowCannotMeltEquipped();
        return;
    }
    // The instance needs no null check here, since Inventory() has just found the inventory
    // through it.
    IMultiMeltTool* tool = InventoryScreens::Instance()->GetMultiMeltTool();
    if (!tool)
        return;
    // Switched on before the selection, so the tool is in its mode by the time ToggleSelection
    // reports the item.
    tool->EnableMultiMeltTool(true);
    ToggleSelection();
}

void InventoryItemButton::OnItemMultiMeltButtonPressed() {
    // Refused here as on a long press, so neither way can add a worn item to the selection.
    if (m_isEquipped) {
        ShowCannotMeltEquipped();
        return;
    }
    ToggleSelection();
}

void InventoryItemButton::ToggleSelection() {
    m_isSelected = !m_isSelected;
    if (m_selectedOverlayGO)
        m_selectedOverlayGO->SetActive(m_isSelected);
    InventoryScreens* screens = InventoryScreens::Instance();
    // The tool is told the difference and not a total: selecting and deselecting the same tile
    // sends 1 and then -1, which adds up to 0.
    if (IMultiMeltTool* tool = screens ? screens->GetMultiMeltTool() : nullptr)
        tool->ChangeCurrentlySelectedItems(m_isSelected ? 1 : -1);
}

// Exchanges the normal and the multi-melt button, so only one of them is active at a time. Leaving
// the mode also drops the selection, without the -1 that ToggleSelection would send, as this runs
// in answer to the tool's own event.
void InventoryItemButton::EnableMultiMeltButton(bool enable) {
    if (m_normalButton)
        m_normalButton->GetGameObject().SetActive(!enable);
    if (m_multiMeltButton)
        m_multiMeltButton->GetGameObject().SetActive(enable);
    if (!enable) {
        m_isSelected = false;
        if (m_selectedOverlayGO)
            m_selectedOverlayGO->SetActive(false);
    }
}

// Puts the item on the fighter, or takes it off if this tile counts as equipped. False means that
// fighter, item or definition is missing or that SetItem refused. A forced key or slot holds for
// this call alone.
bool InventoryItemButton::ItemButtonPressed(const std::string& forcedKey, EObjectSlot forcedSlot) {
    FightCharacter* fighter = m_fightChar.Get();
    if (!fighter || !m_inventoryItem || !ItemDefinition) {
        Platform::Log::Warning(kTag, "direct toggle on a tile without fighter or item");
        return false;
    }
    const std::string ownKey = m_key;
    const EObjectSlot ownSlot = m_slot;
    if (!forcedKey.empty())
        m_key = forcedKey;
    // HEAD serves as "no forced slot" here; Classify gives helmets the slot HELMET, so the two do
    // not collide.
    if (forcedSlot != EObjectSlot::HEAD)
        m_slot = forcedSlot;
    // The forced values sit in the tile's own fields during the call, so each way out from here on
    // has to restore them, including any return added later.
    auto restore = [&] {
        m_key = ownKey;
        m_slot = ownSlot;
    };

    // Kept apart because m_isEquipped changes on the way, while the later steps still need to know
    // which way the toggle went.
    const bool wasEquipped = m_isEquipped;
    bool leftHandEmptied = false;
    if (wasEquipped) {
        fighter->RemoveItem(m_key, m_slot, true, true);
        m_isEquipped = false;
    } else {
        if (!fighter->SetItem(m_inventoryItem, m_key, m_slot)) {
            restore();
            return false;
        }
        const auto held = [&](const char* key) -> const ItemDef* {
            auto found = fighter->EquippedItems.find(key);
            return found != fighter->EquippedItems.end() && found->second
                       ? found->second->ItemDefinition.get()
                       : nullptr;
        };
        // Looked up after SetItem, so both hands already include the new item.
        const ItemDef* left = held("leftHand");
        const ItemDef* right = held("rightHand");
        // The left hand is emptied for a two-handed weapon, or when it holds a dagger and the
        // right hand does not. A sword put in beside a left dagger clears it; two daggers, or a
        // sword with a shield, stay as they are.
        if (ItemDefinition->IsTwoHandedWeapon() ||
            (left && left->IsShortWeapon() && !(right && right->IsShortWeapon()))) {
            fighter->RemoveItem("leftHand", EObjectSlot::LEFT_HAND, true, true);
            leftHandEmptied = true;
        }
    }

    InventoryUI* inventory = Inventory();
    if (inventory)
        inventory->m_changesMade = true;

    // The linked tile takes over this tile's frame and glow state and is marked as not worn,
    // whichever way the toggle went.
    if (InventoryItemButton* linked = m_linkedItem.Get()) {
        if (m_rarityFrame && linked->m_rarityFrame)
            linked->m_rarityFrame->SetEnabled(m_rarityFrame->IsEnabled());
        if (m_glow && linked->m_glow)
            linked->m_glow->SetEnabled(m_glow->IsEnabled());
        linked->m_isEquipped = false;
    }
    if (!wasEquipped)
        m_isEquipped = true;

    if (SoundManager* sound = SoundManager::GetInstance()) {
        // Shields are pickable items and pass IsWeapon, so they are excluded here to get the item
        // sound.
        const bool weapon = IsWeapon() && !ItemDefinition->IsShield();
        sound->PlayFX(weapon ? K_EQUIP_WEAPON_SOUND : K_EQUIP_ITEM_SOUND, false, 1.0f,
                      EVolumeType::GUI);
    }

    // The control's own change goes into the map the commit sends, so the
    // commit sends what the fighter now wears.
    if (inventory)
        inventory->NoteDirectToggle(*this, m_slot, leftHandEmptied);

    // Restored only now because NoteDirectToggle above must get the slot really used, which may be
    // the forced one.
    restore();
    (void)fighter->UpdateCharacter(true);
    return true;
}

}  // namespace Korvane
