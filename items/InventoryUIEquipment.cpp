// The inventory's equipment: the slot maps kept against the fighter, the
// equipped marks after each server update, the commit of the changes as
// "c_change_equipped_items", and the pop-up that asks for a right-hand
// weapon before leaving.

#include <algorithm>

#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryUI.h"
#include "items/ReplaceWeaponPopupUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "InventoryUI";

// Borrows the item from the fighter's map, so the pointer is good only while that entry stays. A
// missing key and an entry holding no item both come back as null, which leaves callers a single
// test.
const InventoryItem* HeldUnder(const FightCharacter& fighter, const char* key) {
    auto found = fighter.EquippedItems.find(key);
    return found == fighter.EquippedItems.end() ? nullptr : found->second.get();
}

// An item without a definition counts as nothing held, so the hand rules below can read the
// definition after one null check.
const ItemDef* DefUnder(const FightCharacter& fighter, const char* key) {
    const InventoryItem* item = HeldUnder(fighter, key);
    return item && item->ItemDefinition ? item->ItemDefinition.get() : nullptr;
}

// The id a slot map keeps for an item: the shared base items (naked parts,
// the empty object) are no equipment, so they count as an empty slot.
std::string EquipmentId(const InventoryItem* item) {
    return item && !item->IsSharedItem ? item->ItemInfo.MongoId : std::string();
}

}  // namespace

// A definition of another type than PICKABLE under "rightHand" does not count, so an occupied
// entry alone is not enough for true.
bool InventoryUI::HoldsRightHandObject() const {
    const FightCharacter* fighter = m_fightChar.Get();
    if (!fighter)
        return false;
    const ItemDef* right = DefUnder(*fighter, "rightHand");
    return right && right->ItemType() == EItemType::PICKABLE;
}

// Works from two sources: the slot maps are rebuilt from the fighter's items, while the tiles'
// marks come from the ids in the player's record. A tile is marked when its id is one of the six
// worn ids.
void InventoryUI::DoUpdateEquippedItems() {
    InitializeEquippedItems();
    const CharacterData& record = CharacterManager::Player;
    // Holds pointers to the record's strings rather than copies, so the loop compares against the
    // six ids without allocating.
    const std::array<const std::string*, 6> worn{&record.ChestEqObj, &record.HandsEqObj,
                                                 &record.FeetEqObj,  &record.HelmEqObj,
                                                 &record.LHandEqObj, &record.RHandEqObj};
    for (const auto& ref : m_items) {
        InventoryItemButton* tile = ref.Get();
        if (!tile)
            continue;
        // The empty id is ruled out first, because an empty slot in the record would otherwise
        // match a tile that has no id.
        const bool equipped = !tile->ItemInstanceId.empty() &&
                              std::any_of(worn.begin(), worn.end(), [&](const std::string* id) {
                                  return *id == tile->ItemInstanceId;
                              });
        tile->m_isEquipped = equipped;
        tile->EnableEquippedButton(equipped);
        // The linked tile drops its flag together with this one; its equipped button is not
        // touched here.
        if (!equipped)
            if (InventoryItemButton* linked = tile->m_linkedItem.Get())
                linked->m_isEquipped = false;
    }
    if (FightCharacter* fighter = m_fightChar.Get()) {
        // The callback must remove itself, but its listener id is known only once Add has
        // returned. The shared int bridges that gap: it is filled from Add's result and read when
        // the event fires. Listening starts before Init, so an initialisation that ends at once is
        // still heard, and the stats are updated once per call.
        auto hook = std::make_shared<int>(0);
        *hook = fighter->OnCharacterInit.Add(*this, [this, fighter, hook] {
            fighter->OnCharacterInit.Remove(*hook);
            UpdateStats();
        });
        fighter->Init(true);
    }
    UpdateContent(false, EInventoryTab::NONE);
}

// Leaves both maps equal, with an entry for every slot in K_EQUIPMENT_SLOTS. CheckEquipmentChanges
// passes over a slot that either map lacks, so this completeness is what gets a slot sent.
void InventoryUI::InitializeEquippedItems() {
    m_initialEquippedItems.clear();
    m_finalEquippedItems.clear();
    if (const FightCharacter* fighter = m_fightChar.Get()) {
        // The slot is taken from the definition, which can say RIGHT_HAND for an item held in the
        // left. Comparing ids puts that right: if "leftHand" holds id a1 and a1's definition gives
        // RIGHT_HAND, a1 is filed under LEFT_HAND.
        const InventoryItem* left = HeldUnder(*fighter, "leftHand");
        for (const auto& [key, item] : fighter->EquippedItems) {
            if (!item || !item->ItemDefinition)
                continue;
            EObjectSlot slot = CharacterParser::GetItemSlot(*item->ItemDefinition);
            if (slot == EObjectSlot::UNKNOWN)
                continue;
            if (slot == EObjectSlot::RIGHT_HAND && left &&
                left->ItemInfo.MongoId == item->ItemInfo.MongoId)
                slot = EObjectSlot::LEFT_HAND;
            // Slots outside the list are dropped here, so the maps hold no key that the commit
            // would not walk over.
            if (std::find(K_EQUIPMENT_SLOTS.begin(), K_EQUIPMENT_SLOTS.end(), slot) ==
                K_EQUIPMENT_SLOTS.end())
                continue;
            const std::string id = EquipmentId(item.get());
            m_initialEquippedItems[slot] = id;
            m_finalEquippedItems[slot] = id;
        }
    }
    // try_emplace leaves a slot filled above as it is and gives just the missing ones an empty id.
    for (EObjectSlot slot : K_EQUIPMENT_SLOTS) {
        m_initialEquippedItems.try_emplace(slot, "");
        m_finalEquippedItems.try_emplace(slot, "");
    }
}

// Flags a change and leaves the slot maps alone; the new ids are written by SetEquippedItems and
// NoteDirectToggle.
void InventoryUI::RemoveEquippedItem(InventoryItemButton& /*tile*/) {
    m_changesMade = true;
}

void InventoryUI::RemoveEquippedItem(int /*slot*/) {
    m_changesMade = true;
}

void InventoryUI::FillEquippedItem(InventoryItemButton& /*tile*/) {
    m_changesMade = true;
}

// Records a tile's new state in the final map. The tile's m_isEquipped must already hold the
// outcome, since it decides between the tile's id and an empty slot.
void InventoryUI::SetEquippedItems(InventoryItemButton& tile) {
    const FightCharacter* fighter = m_fightChar.Get();
    if (!fighter || !tile.ItemDefinition)
        return;
    EObjectSlot slot = CharacterParser::GetItemSlot(*tile.ItemDefinition);
    if (slot == EObjectSlot::RIGHT_HAND) {
        const InventoryItem* left = HeldUnder(*fighter, "leftHand");
        const InventoryItem* right = HeldUnder(*fighter, "rightHand");
        const bool isLeft = left && left->ItemInfo.MongoId == tile.ItemInstanceId;
        const bool isRight = right && right->ItemInfo.MongoId == tile.ItemInstanceId;
        // An item of slot RIGHT_HAND is filed under the right only if the fighter holds it there
        // and not in the left as well. One found in neither hand is therefore filed under
        // LEFT_HAND.
        if (isLeft || !isRight) {
            slot = EObjectSlot::LEFT_HAND;
            if (!tile.m_isEquipped)
                CharacterManager::m_lastLeftHandPlayerItem = "";
        } else if (tile.ItemDefinition->IsTwoHandedWeapon()) {
            // A two-handed weapon in the right hand needs the left as well, so that slot is
            // emptied along with it.
            m_finalEquippedItems[EObjectSlot::LEFT_HAND] = "";
        }
    }
    if (std::find(K_EQUIPMENT_SLOTS.begin(), K_EQUIPMENT_SLOTS.end(), slot) ==
        K_EQUIPMENT_SLOTS.end())
        return;
    m_finalEquippedItems[slot] = tile.m_isEquipped ? tile.ItemInstanceId : "";
}

// The caller names the slot, so unlike SetEquippedItems this does not look at the fighter's hands.
// The left hand is cleared last: with slot LEFT_HAND and leftHandEmptied set, the empty id wins
// over the tile's.
void InventoryUI::NoteDirectToggle(InventoryItemButton& tile, EObjectSlot slot,
                                   bool leftHandEmptied) {
    if (std::find(K_EQUIPMENT_SLOTS.begin(), K_EQUIPMENT_SLOTS.end(), slot) ==
        K_EQUIPMENT_SLOTS.end())
        return;
    m_finalEquippedItems[slot] = tile.m_isEquipped ? tile.ItemInstanceId : "";
    if (leftHandEmptied)
        m_finalEquippedItems[EObjectSlot::LEFT_HAND] = "";
}

// Sends the final id of every listed slot, changed or not, after settling the left hand. The
// result tells whether a message was sent, not whether something differed. The maps are not made
// equal afterwards; InitializeEquippedItems does that.
bool InventoryUI::CheckEquipmentChanges(EObjectSlot /*slot*/, const std::string& /*instanceId*/) {
    std::vector<std::string> ids;
    std::vector<int> slots;
    const FightCharacter* fighter = m_fightChar.Get();
    for (EObjectSlot slot : K_EQUIPMENT_SLOTS) {
        // Tested before the lookup by operator[], which would add an empty entry for a slot that
        // is missing.
        if (!m_initialEquippedItems.contains(slot) || !m_finalEquippedItems.contains(slot))
            continue;
        if (slot == EObjectSlot::LEFT_HAND && fighter) {
            const ItemDef* right = DefUnder(*fighter, "rightHand");
            const InventoryItem* leftItem = HeldUnder(*fighter, "leftHand");
            const ItemDef* left =
                leftItem && leftItem->ItemDefinition ? leftItem->ItemDefinition.get() : nullptr;
            const bool rightIsTwoHanded = right && right->IsTwoHandedWeapon();
            const bool rightIsDagger = right && right->IsShortWeapon();
            const bool leftIsShield = left && left->IsShield();
            // A two-handed weapon empties the left hand whatever it holds, a shield included.
            // Otherwise a shield may stay beside anything, and another item only beside a short
            // weapon: dagger with dagger is kept, sword with dagger loses the left one. An empty
            // right hand counts as no dagger, so a lone left weapon is cleared too.
            if (rightIsTwoHanded ||
                (!rightIsDagger && !leftIsShield && !EquipmentId(leftItem).empty()))
                m_finalEquippedItems[EObjectSlot::LEFT_HAND] = "";
        }
        // Read after the left-hand rule has written its correction. ids and slots grow together,
        // so the same index in both describes one slot.
        ids.push_back(m_finalEquippedItems[slot]);
        slots.push_back(static_cast<int>(slot));
    }
    if (ids.empty())
        return false;
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(kTag, "no connection; equipment changes not sent");
        return false;
    }
    core->C_ChangeEquippedItems(ids, slots);
    return true;
}

// Does nothing without the pop-up; a missing fighter is treated like an empty left hand.
void InventoryUI::ShowNoRightHandWeaponPopup() {
    ReplaceWeaponPopupUI* popup = m_replaceWeaponPopup.Get();
    if (!popup)
        return;
    const FightCharacter* fighter = m_fightChar.Get();
    const ItemDef* left = fighter ? DefUnder(*fighter, "leftHand") : nullptr;
    const bool leftHolds = left && left->ItemType() == EItemType::PICKABLE;
    popup->GetGameObject().SetActive(true);
    // The last argument is 2 when the left hand holds a PICKABLE item other than a shield, which
    // is the case where a weapon could change hands. It is 1 for a shield or an empty left hand.
    popup->Initialize(K_NO_RIGHT_WEAPON_TITLE, K_NO_RIGHT_WEAPON_TEXT,
                      leftHolds && !left->IsShield() ? 2 : 1);
    Platform::Transform& transform = popup->GetTransform();
    // The start scale is set on each opening, so the bounce begins from the same size. It ends at
    // 0.85 * 1.17 = 0.9945, just under full size.
    transform.SetLocalScale(glm::vec3(0.85f));
    Platform::Tweens::Scale(transform, glm::vec3(0.85f * 1.17f), 0.5f)
        .SetEase(Platform::Ease::OutBounce);
    // The menu stays on the inventory until a right hand is held.
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get()) {
            if (DropDownMenuButton* inventory = bar->m_inventoryButton.Get())
                bar->MoveHighlight(*inventory);
        }
    }
}

// Closes the pop-up and stays on the inventory, where CloseReplacePopupAndBack goes on to the home
// screen.
void InventoryUI::OnPickARightHandWeaponButtonPressed() {
    if (m_replaceWeaponPopup)
        m_replaceWeaponPopup->Close();
}

void InventoryUI::OnSwitchWeaponFromLeftToRightButtonPressed() {
    FightCharacter* fighter = m_fightChar.Get();
    if (!fighter)
        return;
    auto left = fighter->EquippedItems.find("leftHand");
    // With nothing to move, this ends like the other button: the pop-up closes and the inventory
    // stays.
    if (left == fighter->EquippedItems.end() || !left->second) {
        OnPickARightHandWeaponButtonPressed();
        return;
    }
    // Takes its own hold on the item before RemoveItem, which may end the map entry the iterator
    // points at. The left hand is freed before the same item goes into the right, so it is not
    // held twice.
    InventoryItemPtr item = left->second;
    fighter->RemoveItem("leftHand", EObjectSlot::LEFT_HAND, false, true);
    fighter->SetItem(item, "rightHand", EObjectSlot::RIGHT_HAND);
    (void)SwapAndClose();
}

// The pop-up closes once the fighter is dressed with the swapped hands.
Platform::Task<void> InventoryUI::SwapAndClose() {
    // Without a fighter there is nothing to wait for and the pop-up closes at once.
    if (FightCharacter* fighter = m_fightChar.Get())
        co_await fighter->UpdateCharacter(true);
    CloseReplacePopupAndBack();
}

void InventoryUI::CloseReplacePopupAndBack() {
    if (m_replaceWeaponPopup)
        m_replaceWeaponPopup->Close();
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get())
            if (DropDownMenuButton* home = bar->m_homeButton.Get())
                menu->OnMenuButtonCliked(*home);
}

}  // namespace Korvane
