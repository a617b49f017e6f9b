// The fighter's equipment: the two item maps, the equip rules, the model's
// rebuild through the composer, filling the held and worn objects and the
// animator set that matches the hands.

#include <exception>

#include "appearance/CharacterComposer.h"
#include "appearance/EBone.h"
#include "appearance/FacialController.h"
#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "combat/ICreationScenePresence.h"
#include "combat/IMainMenuPresence.h"
#include "combat/PickableObject.h"
#include "combat/WearableObject.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "progression/data/TalentDatabase.h"

namespace Korvane {
namespace {

// Used as the log tag by the warnings UpdateCharacter raises when the composer is absent or an
// item names no part.
constexpr const char* K_TAG = "FightCharacter";
// Compared with ItemDef::excelId, like the naked ids below. An item with id 0 means that nothing
// is worn or held, which differs from a missing map entry: SetItem drops the hand's entry for it,
// whereas RemoveItem can store it under the key.
constexpr int K_EMPTY_OBJECT_ID = 0;
// RemoveItem looks these three up among the shared items to cover a body part whose garment was
// taken off, so the record's SharedItemsList has to carry them for the bare part to appear.
constexpr int K_NAKED_CHEST_ID = 2;
constexpr int K_NAKED_FEET_ID = 3;
constexpr int K_NAKED_HANDS_ID = 4;
// Talent ids as FindTalent expects them. One upgrade point in the talent is enough to unlock the
// matching kind of weapon.
constexpr int K_SHIELD_TALENT = 2;
constexpr int K_TWO_HANDED_TALENT = 102;
constexpr int K_DAGGERS_TALENT = 202;

// Groups the four one-handed long types so that AssignController can treat them alike. Daggers are
// SHORT_WEAPON and are tested separately, because in the right hand they select other sets.
bool IsOneHandedLong(EPickableObjectType type) {
    return type == EPickableObjectType::LONG_WEAPON_1H_SWORD ||
           type == EPickableObjectType::LONG_WEAPON_1H_MACE ||
           type == EPickableObjectType::LONG_WEAPON_1H_AXE ||
           type == EPickableObjectType::LONG_WEAPON_1H_HAMMER;
}

// False when no main menu exists, so callers in a fight or in the creation scene need no check of
// their own.
bool MainMenuInVersus() {
    const IMainMenuPresence* menu = IMainMenuPresence::GetInstance();
    return menu && menu->IsInVersus();
}

// Folds a null item and an item without a definition into one null result. The pointer is borrowed
// from the item and must not outlive it.
const ItemDef* DefinitionOf(const InventoryItemPtr& item) {
    return item ? item->ItemDefinition.get() : nullptr;
}

}  // namespace

// The switch has no default, which lets a compiler warn when a new set is added without a name. A
// value outside the enumeration falls through to "?".
const char* ToName(EAnimationSet set) {
    switch (set) {
        case EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD:
            return "ONE_1H_LONG_WEAPON_AND_SHIELD";
        case EAnimationSet::ONE_1H_LONG_WEAPON:
            return "ONE_1H_LONG_WEAPON";
        case EAnimationSet::TWO_1H_LONG_WEAPONS:
            return "TWO_1H_LONG_WEAPONS";
        case EAnimationSet::ONE_SHORT_WEAPON:
            return "ONE_SHORT_WEAPON";
        case EAnimationSet::TWO_SHORT_WEAPONS:
            return "TWO_SHORT_WEAPONS";
        case EAnimationSet::ONE_2H_SWORD:
            return "ONE_2H_SWORD";
        case EAnimationSet::ONE_2H_AXE:
            return "ONE_2H_AXE";
        case EAnimationSet::NO_WEAPON:
            return "NO_WEAPON";
        case EAnimationSet::ONE_2H_AXE_ENEMY_VS_FLIPPED:
            return "ONE_2H_AXE_ENEMY_VS_FLIPPED";
    }
    return "?";
}

// The set-up follows the talent notifications (FightCharacterSetUp.cpp).
void FightCharacter::AwakeEquipment() {
    BuildAnimatorTables();
    CheckForEquipmentUnlockInTalents();
}

// Turns the positional controller lists into lookups by set. Each table is filled only while it is
// still empty, so repeated calls are cheap, and AssignController calls this again if the menu
// table could not be built at Awake because neither menu nor creation scene existed yet.
void FightCharacter::BuildAnimatorTables() {
    using S = EAnimationSet;
    auto fill = [](std::map<S, AnimatorControllerPtr>& table,
                   const std::vector<AnimatorControllerPtr>& list, bool menu) {
        // A list shorter than expected gives null for the absent positions instead of reading past
        // its end. The loop at the bottom then removes those entries.
        auto at = [&](size_t i) { return i < list.size() ? list[i] : nullptr; };
        // The position in the list is the contract with whoever fills it, so reordering the list
        // changes the animations. Some sets share a controller: two one-handed weapons and two
        // daggers both use position 2, a single one-handed weapon and a single dagger both use
        // position 4.
        table[S::ONE_1H_LONG_WEAPON_AND_SHIELD] = at(0);
        table[S::ONE_2H_SWORD] = at(1);
        table[S::TWO_1H_LONG_WEAPONS] = at(2);
        table[S::TWO_SHORT_WEAPONS] = at(2);
        table[S::ONE_2H_AXE] = at(3);
        table[S::ONE_1H_LONG_WEAPON] = at(4);
        table[S::ONE_SHORT_WEAPON] = at(4);
        // Only the menu list has a bare-handed controller. In a fight NO_WEAPON is therefore not
        // found in the table, and AssignController falls back to the weapon-and-shield set.
        if (menu) {
            table[S::NO_WEAPON] = at(5);
            if (list.size() > 6)
                table[S::ONE_2H_AXE_ENEMY_VS_FLIPPED] = at(6);
        }
        // Null controllers are pruned so that a successful find means a usable controller. Without
        // this, AssignController would find the key, skip its fallback and assign null. erase
        // returns the following iterator, which keeps the loop valid.
        for (auto it = table.begin(); it != table.end();)
            it = it->second ? std::next(it) : table.erase(it);
    };
    if (!m_animators.empty() && m_animatorTable.empty())
        fill(m_animatorTable, m_animators, false);
    // The menu table is built only where it can be used. In a plain fight scene it stays empty.
    if (!m_menuAnimators.empty() && m_menuAnimatorTable.empty() &&
        (IMainMenuPresence::GetInstance() || ICreationScenePresence::GetInstance()))
        fill(m_menuAnimatorTable, m_menuAnimators, true);
}

// Looked up on each call and null when the object has no composer. The hand and armour accessors
// below all pass through here and turn that null into an empty result or a call without effect.
CharacterComposer* FightCharacter::GetComposer() const {
    return GetComponent<CharacterComposer>().Get();
}

FacialController* FightCharacter::GetFacialController() const {
    return GetComponent<FacialController>().Get();
}

PickableObject* FightCharacter::LeftPObject() const {
    CharacterComposer* composer = GetComposer();
    return composer ? composer->GetLeftHandPickableObject() : nullptr;
}

PickableObject* FightCharacter::RightPObject() const {
    CharacterComposer* composer = GetComposer();
    return composer ? composer->GetRightHandPickableObject() : nullptr;
}

void FightCharacter::SetLeftPObject(PickableObject* object) {
    if (CharacterComposer* composer = GetComposer())
        composer->SetLeftHandPickableObject(object);
}

void FightCharacter::SetRightPObject(PickableObject* object) {
    if (CharacterComposer* composer = GetComposer())
        composer->SetRightHandPickableObject(object);
}

// Returns a copy of the composer's map, so FillItems can walk it even if the composer's own map
// changes meanwhile. Changing the copy does not alter what the composer holds.
std::map<EWearableObjectType, Platform::Ref<WearableObject>> FightCharacter::ArmorObjects() const {
    CharacterComposer* composer = GetComposer();
    return composer ? composer->GetArmorObjects()
                    : std::map<EWearableObjectType, Platform::Ref<WearableObject>>{};
}

// ---- A. Equip rules

void FightCharacter::CheckForEquipmentUnlockInTalents() {
    // Character 1, the opponent, gets no talent flags here, and SetItem likewise spares it the
    // equip check.
    if (m_characterIndex == 1)
        return;
    const CharacterData* record = GetCharacterData();
    const bool any = record && record->CanEquipAnyItem;
    const TalentDatabase& talents = TalentDatabase::GetInstance();
    // CanEquipAnyItem opens all three kinds without looking at the talents. Otherwise an unknown
    // talent counts as locked, and so does one with zero upgrades.
    auto unlocked = [&](int excelId) {
        if (any)
            return true;
        auto talent = talents.FindTalent(excelId);
        return talent && talent->CurrentUpgrade() > 0;
    };
    // The answers are cached in the talent tree, and CanEquipItem reads only these flags. After a
    // talent changes, this method has to run again before the new permission takes effect.
    TalentTree& tree = Talents();
    tree.m_canEquipShield = unlocked(K_SHIELD_TALENT);
    tree.m_canEquipTwoHandedWeapons = unlocked(K_TWO_HANDED_TALENT);
    tree.m_canEquipDaggers = unlocked(K_DAGGERS_TALENT);
}

// Wearables are decided by class and pickables by talent flag; other item types are allowed. For
// example, a dagger needs m_canEquipDaggers, while a one-handed sword matches none of the three
// tests and reaches the final true.
bool FightCharacter::CanEquipItem(const ItemDef& def) const {
    const CharacterData* record = GetCharacterData();
    if (record && record->CanEquipAnyItem)
        return true;
    const EItemType type = def.ItemType();
    // Without a record there is no class to compare, so only items marked EClass::NONE pass.
    if (type == EItemType::WEARABLE)
        return (record && def.itemClass == record->CharacterClass) || def.itemClass == EClass::NONE;
    if (type != EItemType::PICKABLE)
        return true;
    const TalentTree& tree = Talents();
    if (def.IsShield())
        return tree.m_canEquipShield;
    if (def.IsShortWeapon())
        return tree.m_canEquipDaggers;
    if (def.IsTwoHandedWeapon())
        return tree.m_canEquipTwoHandedWeapons;
    return true;
}

// ---- B, C. The item maps

bool FightCharacter::SetItem(InventoryItemPtr inventoryItem, const std::string& key,
                             EObjectSlot slot) {
    // Passing no item means taking the slot's item off, with the bare part or the empty object put
    // in its place. False is returned only when the equip rules refuse the item, and in that case
    // both maps are left as they were.
    if (!inventoryItem) {
        RemoveItem(key, slot, true, true);
        return true;
    }
    // Head, beard and hair belong to the character's looks and live in their own map. They are
    // stored before the equip rules, so class and talents do not apply to them.
    if (slot == EObjectSlot::HEAD || slot == EObjectSlot::BEARD || slot == EObjectSlot::HAIR) {
        EquippedBaseItems[key] = std::move(inventoryItem);
        return true;
    }
    const ItemDef* def = DefinitionOf(inventoryItem);
    // The rules are enforced only once the tutorial is done, so tutorial gear can be equipped
    // without its talent. An item lacking a definition also passes, as there is nothing to test.
    if (m_characterIndex != 1 && GameState::GetIsTutorialDone() && def && !CanEquipItem(*def))
        return false;
    // Accepted but not stored, so a caller going through a whole list of items does not see a
    // refusal.
    if (slot == EObjectSlot::UNKNOWN || slot == EObjectSlot::LEGS_CLOTH)
        return true;
    const bool empty = def && def->excelId == K_EMPTY_OBJECT_ID;
    if (slot == EObjectSlot::LEFT_HAND) {
        // The outgoing left-hand item's id is remembered in a static of CharacterManager before
        // its entry is erased. The order matters, because the erase may release the item. The id
        // is kept even when the new item is the empty object.
        if (auto found = EquippedItems.find(key); found != EquippedItems.end()) {
            if (found->second)
                CharacterManager::m_lastLeftHandPlayerItem = found->second->ItemInfo.MongoId;
            EquippedItems.erase(found);
        }
        // An empty hand is shown by having no entry at all, and the held object is detached at
        // once so that AssignController does not choose a set for it.
        if (empty) {
            SetLeftPObject(nullptr);
            return true;
        }
    } else if (slot == EObjectSlot::RIGHT_HAND) {
        EquippedItems.erase(key);
        if (empty) {
            SetRightPObject(nullptr);
            return true;
        }
    }
    EquippedItems[key] = std::move(inventoryItem);
    return true;
}

// setNaked matters only for torso, hands and legs, addEmptyObject only for the helmet and the two
// hands. With both false the entry simply disappears. Slots not listed, such as hair or beard, are
// left untouched.
void FightCharacter::RemoveItem(const std::string& key, EObjectSlot slot, bool setNaked,
                                bool addEmptyObject) {
    // The result may be null if the record has no shared items. The key then exists with a null
    // item, which the readers in this class treat like a missing entry.
    auto replace = [&](int excelId) {
        InventoryItemPtr shared = GetSharedInventoryItemFromExcelId(excelId);
        EquippedItems[key] = shared;
    };
    switch (slot) {
        case EObjectSlot::TORSO:
        case EObjectSlot::HANDS:
        case EObjectSlot::LEGS:
            EquippedItems.erase(key);
            // The legs slot takes the naked feet id, since the legs and the "feet" item are the
            // same slot in UpdateCharacter.
            if (setNaked)
                replace(slot == EObjectSlot::TORSO   ? K_NAKED_CHEST_ID
                        : slot == EObjectSlot::HANDS ? K_NAKED_HANDS_ID
                                                     : K_NAKED_FEET_ID);
            break;
        case EObjectSlot::HELMET:
            EquippedItems.erase(key);
            if (addEmptyObject)
                replace(K_EMPTY_OBJECT_ID);
            break;
        case EObjectSlot::LEFT_HAND:
        case EObjectSlot::RIGHT_HAND:
            EquippedItems.erase(key);
            if (addEmptyObject) {
                replace(K_EMPTY_OBJECT_ID);
                if (slot == EObjectSlot::LEFT_HAND)
                    SetLeftPObject(nullptr);
                else
                    SetRightPObject(nullptr);
            }
            break;
        default:
            break;
    }
}

// Finds an item of the shared list by its definition id. If the id is absent the first entry is
// returned instead, so a non-null result does not prove that the id matched. Null comes back when
// there is no record, the list is empty or that first entry is null.
InventoryItemPtr FightCharacter::GetSharedInventoryItemFromExcelId(int excelId) const {
    const CharacterData* record = GetCharacterData();
    if (!record || record->SharedItemsList.empty())
        return nullptr;
    for (const auto& item : record->SharedItemsList)
        if (item && item->ItemDefinition && item->ItemDefinition->excelId == excelId)
            return item;
    return record->SharedItemsList.front();
}

InventoryItemPtr FightCharacter::GetInventoryItemFromMongoID(const std::string& instanceId) const {
    const CharacterData* record = GetCharacterData();
    if (!record)
        return nullptr;
    auto found = record->InventoryDictionary().find(instanceId);
    return found == record->InventoryDictionary().end() ? nullptr : found->second;
}

// Searches the sorted list by instance id. An unknown instance gives 0, the same number as the
// empty object's id, so the caller cannot tell the two apart.
int FightCharacter::GetItemIDFromInventory(const std::string& instanceId) const {
    const CharacterData* record = GetCharacterData();
    if (!record)
        return 0;
    for (const auto& entry : record->SortedInventoryList)
        if (entry.MongoId == instanceId)
            return entry.ItemDefinitionExcelId;
    return 0;
}

bool FightCharacter::InventoryContainsItemDef(int excelId) const {
    const CharacterData* record = GetCharacterData();
    if (!record)
        return false;
    for (const auto& [id, item] : record->InventoryDictionary())
        if (const ItemDef* def = DefinitionOf(item); def && def->excelId == excelId)
            return true;
    return false;
}

// Looks only at worn and held items. Head, hair and beard are in EquippedBaseItems and are not
// found here.
bool FightCharacter::IsItemDefEquipped(int excelId) const {
    for (const auto& [key, item] : EquippedItems)
        if (const ItemDef* def = DefinitionOf(item); def && def->excelId == excelId)
            return true;
    return false;
}

WearableObject* FightCharacter::GetEquippedWearableObjectForSlot(EWearableObjectType type) const {
    CharacterComposer* composer = GetComposer();
    if (!composer)
        return nullptr;
    auto found = composer->GetArmorObjects().find(type);
    return found == composer->GetArmorObjects().end() ? nullptr : found->second.Get();
}

// Only the opponent can be scaled. A ModelScale of 1.5 gives it 1.5 on all axes, while zero, a
// negative value or a missing record gives 1, which also undoes an earlier scale.
void FightCharacter::SetModelScale() {
    const CharacterData* record = GetCharacterData();
    float scale = 1.0f;
    if (m_characterIndex == 1 && record && record->ModelScale > 0)
        scale = record->ModelScale;
    GetTransform().SetLocalScale({scale, scale, scale});
}

void FightCharacter::SetModelScaleToOne() {
    GetTransform().SetLocalScale({1, 1, 1});
}

// Must run before UpdateCharacter for a changed record to matter: there a non-empty ModelMesh
// makes the opponent one whole-body mesh, and an empty one builds it from parts.
void FightCharacter::SetModelMesh() {
    const CharacterData* record = GetCharacterData();
    ModelMesh = record ? record->ModelMesh : std::string();
}

// ---- D. Rebuilding the model

Platform::Task<void> FightCharacter::UpdateCharacter(bool fillItems) {
    // Rebuilds the model from both maps one slot at a time. Each co_await may suspend, so the maps
    // are read as they stand when their slot is reached, not as they were at the call. The
    // animator set comes last because it depends on the objects now in the hands.
    CharacterComposer* composer = GetComposer();
    if (!composer) {
        Platform::Log::Warning(K_TAG, "\"" + ObjectName() + "\" has no composer to dress");
        co_return;
    }
    Platform::Ref<CharacterComposer> keep(*composer);
    // The face controller, cloth list and armour map still refer to the previous model's pieces,
    // so they are emptied before new pieces are added.
    if (FacialController* face = GetFacialController())
        face->ClearMeshesToControl();
    composer->m_clothComponents.clear();
    composer->GetArmorObjects().clear();

    // A resource name without a part (server data) leaves the slot empty and
    // the rebuild goes on: a fault here would leave every loader waiting.
    auto named = [&](const ItemDef& def, const char* what) {
        if (def.resourceName.empty())
            Platform::Log::Warning(K_TAG, "\"" + ObjectName() + "\" " + what + " item " +
                                              std::to_string(def.excelId) + " has no part");
        return def.resourceName;
    };
    auto item = [this](const std::string& key) -> const ItemDef* {
        auto found = EquippedItems.find(key);
        return found == EquippedItems.end() ? nullptr : DefinitionOf(found->second);
    };
    // Returns a non-const definition, unlike item above, because the hair and beard steps rewrite
    // resourceName on it.
    auto baseItem = [this](const std::string& key) -> ItemDef* {
        auto found = EquippedBaseItems.find(key);
        return found == EquippedBaseItems.end() || !found->second
                   ? nullptr
                   : found->second->ItemDefinition.get();
    };

    // Helmet.
    ItemDef blank;
    // Gives the hair and beard steps a definition to read when no helmet is equipped, which spares
    // them a null check. It has to live until the end of the coroutine.
    const ItemDef* helmetDef = &blank;
    bool hasHelmet = false;
    if (const ItemDef* helm = item("helm")) {
        helmetDef = helm;
        if (!helm->resourceName.empty()) {
            if (helm->skinned)
                co_await composer->AddSkinnedObject(EObjectSlot::HELMET, helm->resourceName,
                                                    EItemType::WEARABLE, false);
            else
                co_await composer->AddNotSkinnedObject(EObjectSlot::HELMET, helm->resourceName,
                                                       EBone::HEAD, EItemType::WEARABLE, false);
            // Set only when a part was really added. A helmet item with an empty resource name
            // still supplies helmetDef, but its slot is cleared below and the beard stays.
            hasHelmet = true;
        }
    }
    if (!hasHelmet)
        composer->RemoveAllObjectsOfTheSlot(EObjectSlot::HELMET);

    // Hands.
    if (const ItemDef* left = item("leftHand"))
        co_await composer->AddNotSkinnedObject(EObjectSlot::LEFT_HAND, named(*left, "left-hand"),
                                               EBone::LEFT_HAND, EItemType::PICKABLE, false);
    else
        composer->RemoveAllObjectsOfTheSlot(EObjectSlot::LEFT_HAND);
    if (const ItemDef* right = item("rightHand")) {
        // On the versus screen the opponent's two-handed axe is placed in the left hand, to go
        // with the flipped set that AssignController picks for it. The right slot is cleared first
        // so that the axe does not appear twice.
        if (MainMenuInVersus() && m_characterIndex == 1 &&
            right->PickableObjectType() == EPickableObjectType::LONG_WEAPON_2H_AXE) {
            composer->RemoveAllObjectsOfTheSlot(EObjectSlot::RIGHT_HAND);
            co_await composer->AddNotSkinnedObject(EObjectSlot::LEFT_HAND, right->resourceName,
                                                   EBone::LEFT_HAND, EItemType::PICKABLE, false);
        } else {
            co_await composer->AddNotSkinnedObject(EObjectSlot::RIGHT_HAND,
                                                   named(*right, "right-hand"), EBone::RIGHT_HAND,
                                                   EItemType::PICKABLE, false);
        }
    }

    // Helmet and hand objects were added above and stay. Only the body slots give way, and the
    // whole mesh takes the torso slot.
    if (m_characterIndex == 1 && !ModelMesh.empty()) {
        // A whole-body model replaces the parts.
        for (EObjectSlot slot : {EObjectSlot::HEAD, EObjectSlot::HANDS, EObjectSlot::LEGS,
                                 EObjectSlot::LEGS_CLOTH, EObjectSlot::HAIR, EObjectSlot::BEARD})
            composer->RemoveAllObjectsOfTheSlot(slot);
        co_await composer->AddSkinnedObject(EObjectSlot::TORSO, ModelMesh, EItemType::WEARABLE,
                                            false);
    } else {
        if (const ItemDef* head = baseItem("head"))
            co_await composer->AddSkinnedObject(EObjectSlot::HEAD, named(*head, "head"),
                                                EItemType::NONE, false);
        if (const ItemDef* chest = item("chest")) {
            co_await composer->AddSkinnedObject(EObjectSlot::TORSO, named(*chest, "chest"),
                                                EItemType::WEARABLE, false);
            // Kept from the definition's material for the piece just added. With no chest item, or
            // with a whole-body model, the previous value remains; the legs value below works the
            // same way.
            CurrentTorsoWeight = chest->materialType;
        }
        if (const ItemDef* hands = item("hands"))
            co_await composer->AddSkinnedObject(EObjectSlot::HANDS, named(*hands, "hands"),
                                                EItemType::WEARABLE, false);
        if (const ItemDef* feet = item("feet")) {
            co_await composer->AddSkinnedObject(EObjectSlot::LEGS, named(*feet, "feet"),
                                                EItemType::WEARABLE, false);
            CurrentLegsWeight = feet->materialType;
        }
        // Hair and beard names change on the shared definitions; the
        // original name restores them.
        if (ItemDef* hair = baseItem("hair")) {
            hair->resourceName = helmetDef->removeHair ? std::string() : hair->originalResourceName;
            if (hair->resourceName.empty())
                composer->RemoveAllObjectsOfTheSlot(EObjectSlot::HAIR);
            else if (hair->skinned)
                co_await composer->AddSkinnedObject(EObjectSlot::HAIR, hair->resourceName,
                                                    EItemType::NONE, false);
            else
                co_await composer->AddNotSkinnedObject(EObjectSlot::HAIR, hair->resourceName,
                                                       EBone::HEAD, EItemType::NONE, false);
        } else {
            composer->RemoveAllObjectsOfTheSlot(EObjectSlot::HAIR);
        }
        if (ItemDef* beard = baseItem("beard")) {
            beard->resourceName =
                hasHelmet && helmetDef->removeBeard ? std::string() : beard->originalResourceName;
            co_await composer->AddSkinnedObject(EObjectSlot::BEARD, beard->resourceName,
                                                EBone::HEAD, EItemType::NONE, false);
        }
    }
    SetModelScale();
    // Both branches apply the talents, then notify the listeners, then end the loading. Listeners
    // thus see applied talents while the loading still counts as running. Only FillItems also
    // fills the objects and binds the talents to this fighter.
    if (fillItems) {
        FillItems();
    } else {
        if (CharacterData* record = GetCharacterData())
            record->Talents().Apply();
        OnCharacterUpdated.Invoke();
        CharacterParser::EndCharacterLoading();
    }
    AssignController();
    composer->EnableClothIfNeeded();
}

// ---- E. Filling the objects

void FightCharacter::FillItems() {
    // Null for a missing key, a null item or an item without a definition, and the object is then
    // left unfilled.
    auto def = [this](const std::string& key) -> const ItemDef* {
        auto found = EquippedItems.find(key);
        return found == EquippedItems.end() ? nullptr : DefinitionOf(found->second);
    };
    if (PickableObject* left = LeftPObject(); left && def("leftHand"))
        left->FillItem(*def("leftHand"));
    if (PickableObject* right = RightPObject(); right && def("rightHand"))
        right->FillItem(*def("rightHand"));
    // Any worn type other than head, chest or hands is filled from "feet", so a new wearable type
    // needs its own case here.
    for (auto& [type, worn] : ArmorObjects()) {
        const char* key = type == EWearableObjectType::HEAD    ? "helm"
                          : type == EWearableObjectType::CHEST ? "chest"
                          : type == EWearableObjectType::HANDS ? "hands"
                                                               : "feet";
        if (worn && def(key))
            worn->FillItem(*def(key));
    }
    // The talents are applied after the objects are filled, so that they work on the new
    // equipment's values.
    if (CharacterData* record = GetCharacterData()) {
        record->Talents().SetCharacter(Platform::Ref<FightCharacter>(this));
        record->Talents().Apply();
    }
    OnCharacterUpdated.Invoke();
    CharacterParser::EndCharacterLoading();
}

// ---- F. Animator sets

void FightCharacter::AssignController() {
    // A defeated fighter keeps its current controller, so a rebuild does not restart its
    // animation.
    if (!IsAlive())
        return;
    auto animator = GetComponent<Platform::Anim::Animator>();
    if (const ICreationScenePresence* creation = ICreationScenePresence::GetInstance()) {
        const auto section = creation->CurrentTutorialSection();
        // These two sections use fixed controllers whatever is held. The early return leaves the
        // hand flags and the chosen sets at their previous values.
        if (section == ICreationScenePresence::ETutorialSection::CINEMATIC ||
            section == ICreationScenePresence::ETutorialSection::CUSTOMIZATION) {
            if (animator) {
                animator->SetRuntimeAnimatorController(m_characterIndex == 1
                                                           ? creation->TutorialEnemyAnimator()
                                                           : creation->TutorialPlayerAnimator());
                if (section == ICreationScenePresence::ETutorialSection::CUSTOMIZATION)
                    animator->SetBool("isInCustomization", true);
            }
            return;
        }
    }
    const bool menu = IMainMenuPresence::GetInstance() != nullptr;
    // On the versus screen the player's controller is left alone unless k_forceAssign was set
    // beforehand. The flag is cleared just below, so it allows one assignment and must be set
    // again for the next.
    if (MainMenuInVersus() && m_characterIndex != 1 && !k_forceAssign)
        return;
    k_forceAssign = false;
    m_animationSet = EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD;
    // The branches below only ever switch these flags on, so they are reset first; otherwise a
    // dropped shield would still count.
    HasShield = false;
    IsCarrying2hWeapon = false;
    IsDualWielding = false;
    auto choose = [this](EAnimationSet set) {
        m_animationSet = set;
        m_menuAnimationSet = set;
    };
    // Swords and maces share one set, axes and hammers another. For the opponent in the menu the
    // axe set becomes the flipped one. Any other type returns false and changes nothing.
    auto twoHanded = [&](EPickableObjectType type) {
        if (type == EPickableObjectType::LONG_WEAPON_2H_SWORD ||
            type == EPickableObjectType::LONG_WEAPON_2H_MACE) {
            choose(EAnimationSet::ONE_2H_SWORD);
            IsCarrying2hWeapon = true;
            return true;
        }
        if (type == EPickableObjectType::LONG_WEAPON_2H_AXE ||
            type == EPickableObjectType::LONG_WEAPON_2H_HAMMER) {
            choose(m_characterIndex == 1 && menu ? EAnimationSet::ONE_2H_AXE_ENEMY_VS_FLIPPED
                                                 : EAnimationSet::ONE_2H_AXE);
            IsCarrying2hWeapon = true;
            return true;
        }
        return false;
    };
    bool leftWeapon = false;
    PickableObject* left = LeftPObject();
    PickableObject* right = RightPObject();
    // The left hand is read first because the right-hand choice depends on it. One object gives
    // either HasShield or leftWeapon, not both. A two-handed weapon held on the left chooses its
    // set right here.
    if (left) {
        const EPickableObjectType type = left->m_pickableObjectType;
        if (type == EPickableObjectType::SHIELD)
            HasShield = true;
        else if (type == EPickableObjectType::SHORT_WEAPON || IsOneHandedLong(type))
            leftWeapon = true;
        else
            twoHanded(type);
    }
    if (right) {
        const EPickableObjectType type = right->m_pickableObjectType;
        if (type == EPickableObjectType::SHORT_WEAPON) {
            // Later choices override earlier ones. A dagger alone gives ONE_SHORT_WEAPON, a dagger
            // with a left weapon TWO_SHORT_WEAPONS, and a dagger with a shield the
            // weapon-and-shield set.
            choose(EAnimationSet::ONE_SHORT_WEAPON);
            if (leftWeapon) {
                choose(EAnimationSet::TWO_SHORT_WEAPONS);
                IsDualWielding = true;
            }
            if (HasShield)
                choose(EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD);
        } else if (IsOneHandedLong(type)) {
            choose(EAnimationSet::ONE_1H_LONG_WEAPON);
            if (HasShield) {
                choose(EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD);
            } else if (leftWeapon) {
                // Two one-handed weapons use the same set as two daggers: sword and axe give
                // TWO_SHORT_WEAPONS with IsDualWielding on.
                choose(EAnimationSet::TWO_SHORT_WEAPONS);
                IsDualWielding = true;
            }
        } else {
            twoHanded(type);
        }
    } else if (!left) {
        choose(EAnimationSet::NO_WEAPON);
    }
    m_has2HWeaponEquipped = IsCarrying2hWeapon;
    m_hasLeftHandObject = left != nullptr;

    const ICreationScenePresence* creation = ICreationScenePresence::GetInstance();
    // The creation scene uses the menu controllers until its fight is active, then the fight ones.
    const bool useMenu = menu || (creation && !creation->IsFightActive());
    if (useMenu && m_menuAnimatorTable.empty())
        BuildAnimatorTables();
    const auto& table = useMenu ? m_menuAnimatorTable : m_animatorTable;
    const EAnimationSet set = useMenu ? m_menuAnimationSet : m_animationSet;
    auto found = table.find(set);
    // The weapon-and-shield set serves whenever the wanted one has no controller. Bare hands in a
    // fight take this path.
    if (found == table.end())
        found = table.find(EAnimationSet::ONE_1H_LONG_WEAPON_AND_SHIELD);
    // The flags and sets above are already updated at this point, so they are right even for a
    // fighter with no animator.
    if (found == table.end() || !animator)
        return;
    animator->SetRuntimeAnimatorController(found->second);
    animator->Rebind();
}

}  // namespace Korvane
