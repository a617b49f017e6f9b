/*
 * Decides which slot an item belongs in, sends the whole equipment set to the server and hides the
 * preview fighter until the result is rendered. Equip and Unequip copy the six worn ids, edit that
 * copy, count a pending change and then send; the record itself is not touched here. The fighter's
 * OnCharacterUpdated event counts changes down, and the last one shows the fighter with an
 * animation, while a server error or the WatchRender timeout drops all pending changes at once.
 * The id list, K_SLOT_NUMBERS and the two index functions share one order and must be changed
 * together.
 */
#include "items/InventoryEquipper.h"

#include <algorithm>

#include "appearance/ActivateAllRenderers.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "creation/InitSequence.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "InventoryEquipper";

// Attack plus defence as the item's texts say; 0 for texts that are no numbers.
int PowerOf(const InventoryItem& item) {
    // An item with no stats at all weighs 0 too. Attack "12" and defence "5" make 17; if one text
    // is no number, the other still counts.
    if (!item.StatsInfo)
        return 0;
    const int attack = Platform::Loose::ParseInt(item.StatsInfo->Attack).value_or(0);
    const int defense = Platform::Loose::ParseInt(item.StatsInfo->Defense).value_or(0);
    return attack + defense;
}

// Folds a missing item and a missing definition into one null, so callers need a single check. The
// pointer is borrowed from the item and must not be kept.
const ItemDef* DefOf(const InventoryItem* item) {
    return item && item->ItemDefinition ? item->ItemDefinition.get() : nullptr;
}

bool IsDagger(const ItemDef* def) {
    return def && def->IsShortWeapon();
}

}  // namespace

void InventoryEquipper::OnEnable() {
    m_errorListener = CoreManager::ServerErrorReceived.Add([self = Platform::Ref<InventoryEquipper>(
                                                                *this)](const CoreManager::Json&) {
        // The message is not looked at: any server error gives up the pending changes. With none
        // pending it is ignored, so an unrelated error leaves camera and indicator alone.
        if (InventoryEquipper* equipper = self.Get(); equipper && equipper->countChangingParts > 0)
            equipper->ShowFighterWithoutAnimation();
    });
}

void InventoryEquipper::Start() {
    // A fighter already referenced when the component starts is bound here; one that becomes known
    // later has to come through BindFighter.
    if (FightCharacter* fighter = fighterCharacter.Get())
        BindFighter(*fighter);
}

void InventoryEquipper::BindFighter(FightCharacter& fighter) {
    fighterCharacter = Platform::Ref<FightCharacter>(fighter);
    // A second subscription to the same fighter would count each finished render twice and show
    // the fighter too early. The stored pointer is used for this comparison only and is not
    // dereferenced.
    if (m_boundFighter == &fighter)
        return;
    m_boundFighter = &fighter;
    // The menu's player re-render shows the fighter itself once it is done.
    fighter.OnCharacterUpdated.Add(*this, [this] {
        const InitSequence* sequence = InitSequence::Instance();
        if (countChangingParts > 0 && !(sequence && sequence->IsRenderingPlayer()))
            ShowCharacterAndEquipItemAnimation();
    });
}

void InventoryEquipper::OnDisable() {
    CoreManager::ServerErrorReceived.Remove(m_errorListener);
    m_errorListener = 0;
}

// Each new change restarts this wait, so the time runs from the latest one. If the renders arrived
// in time, the count is 0 on waking and nothing happens.
Platform::Routine InventoryEquipper::WatchRender() {
    co_await Platform::WaitForSecondsRealtime{K_RENDER_TIMEOUT_SECONDS};
    if (countChangingParts > 0) {
        Platform::Log::Warning(kTag, "no render after an equipment change; fighter shown");
        ShowFighterWithoutAnimation();
    }
}

void InventoryEquipper::ShowFighterWithoutAnimation() {
    // With the count at 0, a render that finishes late is ignored by the fighter's listener and
    // plays no animation for a change already given up.
    countChangingParts = 0;
    SetFighterLayersShown(true);
    if (updatingCharacterIndicator)
        updatingCharacterIndicator->SetActive(false);
}

// Does not return null: without a fighter, or with a fighter that has no record, the player's own
// record is used.
const CharacterData* InventoryEquipper::Record() const {
    const FightCharacter* fighter = fighterCharacter.Get();
    const CharacterData* record = fighter ? fighter->GetCharacterData() : nullptr;
    return record ? record : &CharacterManager::Player;
}

// Null for an empty id, an id not in the inventory, or an entry without an item. The slot rules
// build on this, so an item that is not owned fits nowhere.
const InventoryItem* InventoryEquipper::Held(const std::string& itemId) const {
    if (itemId.empty())
        return nullptr;
    const auto& inventory = Record()->InventoryDictionary();
    auto found = inventory.find(itemId);
    return found == inventory.end() ? nullptr : found->second.get();
}

// The fighter's CanEquipItem has the last word; without a fighter or a known definition the answer
// is false.
bool InventoryEquipper::CanBeEquipped(const std::string& itemId) const {
    const ItemDef* def = DefOf(Held(itemId));
    const FightCharacter* fighter = fighterCharacter.Get();
    return def && fighter && fighter->CanEquipItem(*def);
}

// Does not test whether the item is worn: any id other than the right-hand one gives true. Ask
// IsEquipped for that.
bool InventoryEquipper::CanBeUnequipped(const std::string& itemId) const {
    const CharacterData* record = Record();
    if (itemId != record->RHandEqObj)
        return true;
    // A right-hand weapon goes only when a left-hand dagger takes its place.
    return IsDagger(DefOf(Held(record->LHandEqObj)));
}

bool InventoryEquipper::IsEquipped(const std::string& itemId) const {
    const CharacterData* r = Record();
    // Empty slots are skipped, so an empty id does not count as worn.
    for (const std::string* id : {&r->ChestEqObj, &r->HandsEqObj, &r->FeetEqObj, &r->HelmEqObj,
                                  &r->LHandEqObj, &r->RHandEqObj})
        if (!id->empty() && *id == itemId)
            return true;
    return false;
}

// True for a dagger when the left hand is filled. The player's answer goes to GetSlotWhereEquip,
// which heeds it only if the right hand holds a dagger as well.
bool InventoryEquipper::DoWeHaveToAskAboutWhatHandSideToEquip(const std::string& itemId) const {
    return IsItAShortWeaponInTheInventory(itemId) && !IsLeftHandEmpty();
}

bool InventoryEquipper::IsLeftHandEmpty() const {
    return Record()->LHandEqObj.empty();
}

bool InventoryEquipper::IsItAShortWeaponInTheInventory(const std::string& inventoryObjectId) const {
    const ItemDef* def = DefOf(Held(inventoryObjectId));
    return def && def->ItemType() == EItemType::PICKABLE && def->IsShortWeapon();
}

// Armour goes by its slot type, a shield to the left hand, other weapons to the right, and daggers
// by what the hands hold. UNKNOWN means the item is not held or has no slot, and Equip then sends
// nothing.
EObjectSlot InventoryEquipper::GetSlotWhereEquip(const std::string& itemId,
                                                 bool isLeftHandInCaseOfTwoEquippedDaggers) const {
    const ItemDef* def = DefOf(Held(itemId));
    if (!def)
        return EObjectSlot::UNKNOWN;
    switch (def->ItemType()) {
        case EItemType::WEARABLE:
            switch (def->ArmorSlotType()) {
                case EWearableObjectType::HEAD:
                    return EObjectSlot::HELMET;
                case EWearableObjectType::CHEST:
                    return EObjectSlot::TORSO;
                case EWearableObjectType::HANDS:
                    return EObjectSlot::HANDS;
                case EWearableObjectType::FEET:
                    return EObjectSlot::LEGS;
            }
            return EObjectSlot::UNKNOWN;
        case EItemType::PICKABLE: {
            if (def->IsShield())
                return EObjectSlot::LEFT_HAND;
            if (!def->IsShortWeapon())
                return EObjectSlot::RIGHT_HAND;
            const CharacterData* record = Record();
            // A dagger takes the right hand unless a dagger is there already, then an empty left
            // hand. Only when both are taken does the flag decide: a dagger on the right and
            // nothing on the left gives LEFT_HAND whatever the flag says.
            if (!IsDagger(DefOf(Held(record->RHandEqObj))))
                return EObjectSlot::RIGHT_HAND;
            if (record->LHandEqObj.empty())
                return EObjectSlot::LEFT_HAND;
            return isLeftHandInCaseOfTwoEquippedDaggers ? EObjectSlot::LEFT_HAND
                                                        : EObjectSlot::RIGHT_HAND;
        }
        case EItemType::NONE:
            break;
    }
    return EObjectSlot::UNKNOWN;
}

bool InventoryEquipper::HasToUnequipLeftHand(const std::string& itemToEquipId,
                                             EObjectSlot slot) const {
    const ItemDef* def = DefOf(Held(itemToEquipId));
    if (!def)
        return false;
    if (def->IsTwoHandedWeapon())
        return true;
    // A long one-handed weapon in the right hand cannot stay beside a left-hand dagger, but a
    // shield may remain. A sword replacing the right one of two daggers empties the left hand; a
    // sword joining a shield does not.
    return slot == EObjectSlot::RIGHT_HAND && !def->IsShortWeapon() &&
           IsDagger(DefOf(Held(Record()->LHandEqObj)));
}

// Strictly better, so equal power gives false. If b is empty or not held, a needs a power above 0:
// 17 against an empty slot is true, 0 is false.
bool InventoryEquipper::IsABetterThanB(const std::string& aItemId,
                                       const std::string& bItemId) const {
    const InventoryItem* a = Held(aItemId);
    const InventoryItem* b = Held(bItemId);
    const int newPower = a ? PowerOf(*a) : 0;
    if (!b)
        return newPower > 0;
    return PowerOf(*b) < newPower;
}

void InventoryEquipper::FillListsOfCurrentEquippedItems(std::vector<std::string>& ids,
                                                        std::vector<int>& slots) const {
    const CharacterData* r = Record();
    // This order fixes the list positions: 4 is the left hand and 5 the right, which Equip and
    // Unequip use as plain numbers.
    ids = {r->ChestEqObj, r->HandsEqObj, r->FeetEqObj, r->HelmEqObj, r->LHandEqObj, r->RHandEqObj};
    // The server refuses a set naming an item the player does not own, and its
    // record can name one (an update of its own): such a slot goes empty.
    for (std::string& id : ids) {
        // Only the outgoing copy is cleared; the record keeps its id.
        if (!id.empty() && !Held(id)) {
            Platform::Log::Warning(kTag, "worn item " + id + " is not owned; sent as empty");
            id.clear();
        }
    }
    // The numbers pair with the ids by position, which is why an empty slot stays in the list as
    // "" and is not left out.
    slots.assign(K_SLOT_NUMBERS.begin(), K_SLOT_NUMBERS.end());
}

// The reverse of GetIdListIndexOfSlot for indices 0 to 5; any other index gives UNKNOWN.
EObjectSlot InventoryEquipper::GetSlotOfIdListIndex(int idListIndex) {
    switch (idListIndex) {
        case 0:
            return EObjectSlot::TORSO;
        case 1:
            return EObjectSlot::HANDS;
        case 2:
            return EObjectSlot::LEGS;
        case 3:
            return EObjectSlot::HELMET;
        case 4:
            return EObjectSlot::LEFT_HAND;
        case 5:
            return EObjectSlot::RIGHT_HAND;
        default:
            return EObjectSlot::UNKNOWN;
    }
}

// TORSO has no case of its own and takes the default 0, as does any slot not listed. Callers must
// rule out UNKNOWN beforehand, as Equip does.
int InventoryEquipper::GetIdListIndexOfSlot(EObjectSlot slot) {
    switch (slot) {
        case EObjectSlot::HANDS:
            return 1;
        case EObjectSlot::LEGS:
            return 2;
        case EObjectSlot::HELMET:
            return 3;
        case EObjectSlot::LEFT_HAND:
            return 4;
        case EObjectSlot::RIGHT_HAND:
            return 5;
        default:
            return 0;
    }
}

bool InventoryEquipper::Equip(const std::string& itemId,
                              bool isLeftHandInCaseOfTwoEquippedDaggers) {
    const EObjectSlot slot = GetSlotWhereEquip(itemId, isLeftHandInCaseOfTwoEquippedDaggers);
    if (slot == EObjectSlot::UNKNOWN) {
        // Index 0 would put it in the torso slot.
        Platform::Log::Warning(kTag, "item " + itemId + " has no slot; nothing sent");
        return false;
    }
    std::vector<std::string> ids;
    std::vector<int> slots;
    FillListsOfCurrentEquippedItems(ids, slots);
    const size_t index = static_cast<size_t>(GetIdListIndexOfSlot(slot));
    // Has to come before the id is overwritten, or the item would be compared with itself and
    // never be better.
    lastChangeWasToABetterItem = IsABetterThanB(itemId, ids[index]);
    ids[index] = itemId;
    // Index 4 is the left hand. A two-handed weapon goes into index 5 and this clears its
    // neighbour in the same command.
    if (HasToUnequipLeftHand(itemId, slot))
        ids[4] = "";
    lastSlotChanged = slot;
    // Counted and hidden before sending, so the render that answers the command finds a pending
    // change to end.
    StartChangingCharacterParts();
    Send(ids, slots);
    return true;
}

bool InventoryEquipper::Unequip(const std::string& itemId) {
    std::vector<std::string> ids;
    std::vector<int> slots;
    FillListsOfCurrentEquippedItems(ids, slots);
    // An empty id would match the first empty slot, so it is treated as not worn.
    auto worn = itemId.empty() ? ids.end() : std::find(ids.begin(), ids.end(), itemId);
    if (worn == ids.end()) {
        Platform::Log::Warning(kTag, "item " + itemId + " is not worn; nothing sent");
        return false;
    }
    const int index = static_cast<int>(worn - ids.begin());
    *worn = "";
    lastSlotChanged = GetSlotOfIdListIndex(index);
    // Whatever the left hand holds moves over: left "d2" and right "d1" become left "" and right
    // "d2" when "d1" comes off. Whether a right-hand weapon may come off is not tested here;
    // callers ask CanBeUnequipped.
    if (lastSlotChanged == EObjectSlot::RIGHT_HAND) {
        // The left dagger becomes the right-hand weapon.
        ids[5] = ids[4];
        ids[4] = "";
    }
    // Taking something off is animated with the "Worse" trigger of its slot.
    lastChangeWasToABetterItem = false;
    StartChangingCharacterParts();
    Send(ids, slots);
    return true;
}

void InventoryEquipper::Send(const std::vector<std::string>& ids, const std::vector<int>& slots) {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    // The change has already been counted at this point, so with no command sent it is
    // WatchRender's timeout that brings the fighter back.
    if (!core) {
        Platform::Log::Error(kTag, "no connection; equipment change not sent");
        return;
    }
    core->C_ChangeEquippedItems(ids, slots);
}

// Changes just the two fighter layers in the camera's culling mask and leaves the other bits as
// they are: with layers 0110, mask 1111 becomes 1001 when hidden and 1111 again when shown. The
// fighter object itself stays active.
void InventoryEquipper::SetFighterLayersShown(bool shown) {
    Platform::Camera* camera = cameraRendering.Get();
    if (!camera)
        return;
    const int layers = Platform::LayerMask::GetMask({K_PICKABLE_LAYER, K_CHARACTER_LAYER});
    const int mask = camera->GetCullingMask();
    camera->SetCullingMask(shown ? (mask | layers) : (mask & ~layers));
}

void InventoryEquipper::StartChangingCharacterParts() {
    // Changes may overlap: two quick ones make 2, and the fighter stays hidden until both renders
    // have ended.
    ++countChangingParts;
    SetFighterLayersShown(false);
    if (updatingCharacterIndicator)
        updatingCharacterIndicator->SetActive(true);
    if (GetGameObject().ActiveInHierarchy()) {
        // The earlier watch is stopped so that its older deadline cannot cut the new change short.
        StopRoutine(m_watch);
        m_watch = StartRoutine(WatchRender());
    }
}

// Slots without a case give an empty string and not null, so the caller can test the first
// character.
const char* InventoryEquipper::EquipTrigger(EObjectSlot slot, bool better) {
    switch (slot) {
        case EObjectSlot::TORSO:
            return better ? "equipTorsoBetter" : "equipTorsoWorse";
        case EObjectSlot::HANDS:
            return better ? "equipHandsBetter" : "equipHandsWorse";
        case EObjectSlot::LEGS:
            return better ? "equipLegsBetter" : "equipLegsWorse";
        case EObjectSlot::LEFT_HAND:
        case EObjectSlot::RIGHT_HAND:
            return better ? "equipWeaponShieldBetter" : "equipWeaponShieldWorse";
        default:
            return "";
    }
}

// Called once per finished render. With several changes pending, all but the last call return
// early, so only the slot and verdict of the latest change are animated.
void InventoryEquipper::ShowCharacterAndEquipItemAnimation() {
    --countChangingParts;
    if (countChangingParts > 0)
        return;
    // A call with nothing pending would leave -1 here, and the next change would then count to 0
    // and not to 1.
    countChangingParts = 0;
    SetFighterLayersShown(true);
    FightCharacter* fighter = fighterCharacter.Get();
    if (fighter && fighter->activateAllRenderers)
        (void)fighter->activateAllRenderers->DeactivateWaitAndActivate();
    if (updatingCharacterIndicator)
        updatingCharacterIndicator->SetActive(false);
    const char* trigger = EquipTrigger(lastSlotChanged, lastChangeWasToABetterItem);
    if (!fighter || !*trigger)
        return;
    // The controller may sit on the fighter or on a child. Without it, or without its animator,
    // the fighter is still shown, just with no animation.
    auto controller = fighter->GetComponent<FightCharacterController>();
    if (!controller)
        controller = fighter->GetComponentInChildren<FightCharacterController>(true);
    if (controller && controller->m_Animator)
        controller->m_Animator->SetTrigger(trigger);
}

}  // namespace Korvane
