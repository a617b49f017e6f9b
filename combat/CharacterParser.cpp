/*
 * Turns a stored character record into what a fighter wears and looks like. LoadCharacter parses
 * incoming data into the shared player or enemy record when some is given, then
 * RetrieveCharacterData reads that record back through the fighter and sets base items, equipment
 * and model, and last the decoded appearance. The static m_loading flag, raised for non-player
 * loads, makes LoadCharacter refuse any new load until it is lowered. Equipment ids that name no
 * item fall back to bare body parts or an emptied slot. Two further helpers map item definitions
 * and text keys to slots.
 */
#include "combat/CharacterParser.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "combat/CombatWatcher.h"
#include "combat/FightCharacter.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/ItemDef.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CharacterParser";
// Ids 1 to 4 are the bare body parts. They are looked up like other items, and GetItemSlot
// recognises them by these same numbers, so both uses must change together.
constexpr int K_NAKED_HEAD_ID = 1;
constexpr int K_NAKED_CHEST_ID = 2;
constexpr int K_NAKED_FEET_ID = 3;
constexpr int K_NAKED_HANDS_ID = 4;
// Not a positive id, so an item found under it makes SetItem clear the slot instead of filling it.
constexpr int K_EMPTY_OBJECT_ID = 0;

// The corners of the race and hair-colour triangles.
constexpr glm::vec2 K_CORNER_A{1.0f, -0.9f};
constexpr glm::vec2 K_CORNER_B{0.0f, 0.9f};
constexpr glm::vec2 K_CORNER_C{-1.0f, -0.9f};

// A style index through its table; false (logged) when the table lacks it.
bool StyleItem(FightCharacter& character, const std::map<int, int>& table, int index,
               const char* what, InventoryItemPtr& out) {
    auto found = table.find(index);
    if (found == table.end()) {
        // The caller's item stays untouched on this path, and the load goes on without the part.
        Platform::Log::Warning(K_TAG, std::string(what) + " style " + std::to_string(index) +
                                          " is not in its table; none is shown");
        return false;
    }
    out = character.GetSharedInventoryItemFromExcelId(found->second);
    // True says only that the table held the index; the item that came back is not checked here.
    return true;
}

}  // namespace

bool CharacterParser::LoadCharacter(FightCharacter& character, const Json* data,
                                    bool updateCharacterSync) {
    // Refuses player loads too while the flag is up, since every fighter shares it.
    if (m_loading)
        return false;
    if (character.m_characterIndex == 0) {
        // Without data the record is left as it stands and the fighter is simply dressed from it
        // again.
        if (data)
            CharacterManager::ParsePlayerData(*data);
    } else {
        m_loading = true;
        // Fighters other than 0 and 1 have no record parsed or applied here. The flag is lowered
        // before the event, so a listener may start another load from its handler without being
        // refused.
        if (character.m_characterIndex != 1) {
            m_loading = false;
            OnCharacterLoaded.Invoke();
            return true;
        }
        if (data) {
            CharacterManager::ParseEnemyData(*data);
            // Taken after the parse, because the id is read from the enemy record the parse has
            // just filled.
            CombatWatcher::s_lastVersusEnemyID = CharacterManager::Enemy.CharacterId;
        }
    }
    RetrieveCharacterData(character, updateCharacterSync);
    return true;
}

void CharacterParser::RetrieveCharacterData(FightCharacter& character,
                                            bool /*updateCharacterSync*/) {
    CharacterData* record = character.GetCharacterData();
    if (!record) {
        Platform::Log::Warning(
            K_TAG, "fighter \"" + character.GetGameObject().GetName() + "\" has no record to load");
        // Lowered on this early way out as well, or every later LoadCharacter would return false.
        m_loading = false;
        return;
    }
    CustomizationDatabase& looks = CustomizationDatabase::GetInstance()
                                       ? *CustomizationDatabase::GetInstance()
                                       : CustomizationDatabase::Create();
    const CommonCustomizableData& common = looks.CommonData;

    // Emptied before the base items are set, so a beard or hair from an earlier load does not
    // linger in the list when the new style is missing from its table.
    character.EquippedBaseItems.clear();
    character.SetItem(character.GetSharedInventoryItemFromExcelId(K_NAKED_HEAD_ID), "head",
                      EObjectSlot::HEAD);
    // A style outside its table shows no part (the slot stays empty).
    InventoryItemPtr beard;
    if (StyleItem(character, common.BeardConnections, record->Beard, "beard", beard))
        character.SetItem(beard, "beard", EObjectSlot::BEARD);
    InventoryItemPtr hair;
    if (StyleItem(character, common.HairConnections, record->Hair, "hair", hair))
        character.SetItem(hair, "hair", EObjectSlot::HAIR);

    SetEquippedItems(character);
    character.SetModelScaleToOne();
    character.SetModelMesh();
    DecodeAppearance(*record, looks.DataForCharacterIndex(character.m_characterIndex));
    // Lowered last: a LoadCharacter call made during the steps above, while an enemy loads, is
    // still refused.
    m_loading = false;
}

void CharacterParser::DecodeAppearance(const CharacterData& record,
                                       CharacterCustomizableData& look) {
    const CustomizationDatabase* looks = CustomizationDatabase::GetInstance();
    look.WrinklesValue = record.Wrinkles;
    // The stored value runs the other way, so 0.3 becomes 0.7. Clamping handles infinities but
    // lets NaN through, which is why the finite check comes after it and puts the middle value in
    // its place.
    look.SlimChinValue = std::clamp(1.0f - record.SlimChin, 0.0f, 1.0f);
    if (!std::isfinite(look.SlimChinValue))
        look.SlimChinValue = 0.5f;
    const glm::vec2 p = record.RaceTrianglePos;
    look.RaceThumbPos = {p.x, p.y, 1.64f};
    // Each share is 1 at its own corner and falls by half the distance. The corners lie 2 to about
    // 2.06 apart, so a share is about 0 at the other corners and may dip slightly below, to about
    // -0.03.
    const float dA = glm::distance(p, K_CORNER_A);
    const float dB = glm::distance(p, K_CORNER_B);
    const float dC = glm::distance(p, K_CORNER_C);
    look.RedSkinValue = 1.0f - dB / 2.0f;
    look.YellowSkinValue = 1.0f - dC / 2.0f;
    // Full black unless the point is within 0.2 of corner B or C, where a share exceeds 0.9. At B,
    // dA is about 2.06, which gives about -0.03.
    look.BlackSkinValue =
        (look.RedSkinValue > 0.9f || look.YellowSkinValue > 0.9f) ? 1.0f - dA / 2.0f : 1.0f;
    look.AfricanValue = 1.0f - dA / 2.0f;
    look.AsianValue = 1.0f - dC / 2.0f;
    // Holds whenever the point is near B or C. At B the yellow share, about -0.03 until here,
    // becomes 1 along with red; AsianValue was computed on its own and keeps about -0.03.
    if (look.BlackSkinValue < 0.5f)
        look.YellowSkinValue = 1.0f;

    const glm::vec2 h = record.HairTrianglePos;
    look.HairColorThumbPos = {h.x, h.y, 0.0f};
    // Same distance rule as for the race, without its special cases: a point at (0, 0.9) gives
    // yellow 1 and the other two about -0.03. White is no corner of the triangle and comes from
    // its own field.
    look.BlackHairColorValue = 1.0f - glm::distance(h, K_CORNER_A) / 2.0f;
    look.YellowHairColorValue = 1.0f - glm::distance(h, K_CORNER_B) / 2.0f;
    look.RedHairColorValue = 1.0f - glm::distance(h, K_CORNER_C) / 2.0f;
    look.WhiteHairColorValue = record.HairWhitePos;
    look.EyeColorValue = record.EyeColor;
    // Without a database the eye colour already in the look is kept; the value and the indices are
    // still copied.
    if (looks)
        look.EyeColor = looks->CommonData.GetEyeColor(record.EyeColor);
    look.HairIndex = record.Hair;
    look.FacialHairIndex = record.Beard;
    look.EyebrowsIndex = record.Eyebrows;
    look.FaceScarsIndex = record.FaceScar;
    look.FacePaintIndex = record.FacePaint;
    look.TorsoScarsIndex = record.TorsoScar;
    look.TorsoPaintIndex = record.TorsoPaint;
}

void CharacterParser::SetEquippedItems(FightCharacter& character) {
    CharacterData* record = character.GetCharacterData();
    if (!record)
        return;
    // Covers the six equipment slots only; head, hair and beard are left alone. Empty ids are
    // passed on too, since SetItem decides what an unequipped slot shows.
    character.EquippedItems.clear();
    SetItem(character, record->LHandEqObj, "leftHand", EObjectSlot::LEFT_HAND);
    SetItem(character, record->RHandEqObj, "rightHand", EObjectSlot::RIGHT_HAND);
    SetItem(character, record->HelmEqObj, "helm", EObjectSlot::HELMET);
    SetItem(character, record->ChestEqObj, "chest", EObjectSlot::TORSO);
    SetItem(character, record->HandsEqObj, "hands", EObjectSlot::HANDS);
    SetItem(character, record->FeetEqObj, "feet", EObjectSlot::LEGS);
}

void CharacterParser::SetItem(FightCharacter& character, const std::string& equippedItemMongoId,
                              const std::string& slotString, EObjectSlot slot) {
    InventoryItemPtr item;
    if (!equippedItemMongoId.empty())
        item = character.GetInventoryItemFromMongoID(equippedItemMongoId);
    // An id that finds no item is treated like an empty one. An empty chest id ends up as item 2,
    // the bare chest, while helm and hand-held slots get id 0.
    if (!item) {
        int base = K_EMPTY_OBJECT_ID;
        if (slot == EObjectSlot::TORSO)
            base = K_NAKED_CHEST_ID;
        else if (slot == EObjectSlot::HANDS)
            base = K_NAKED_HANDS_ID;
        else if (slot == EObjectSlot::LEGS)
            base = K_NAKED_FEET_ID;
        item = character.GetSharedInventoryItemFromExcelId(base);
        if (!item)
            return;
    }
    // Reached by id 0 and by items without a definition: both mean that nothing is worn there.
    if (!item->ItemDefinition || item->ItemDefinition->excelId <= 0) {
        character.RemoveItem(slotString, slot, true, true);
        return;
    }
    character.SetItem(item, slotString, slot);
}

void CharacterParser::EndCharacterLoading() {
    // Leaves m_loading alone; RetrieveCharacterData has its own place for lowering it.
    OnCharacterLoaded.Invoke();
}

void CharacterParser::EnemyCharacterFinishRender() {
    OnEnemyCharacterFinishRender.Invoke();
}

EObjectSlot CharacterParser::GetItemSlot(const ItemDef& def) {
    // Bare parts are matched by id before their type is looked at. The bare head must give HEAD,
    // while a wearable of type HEAD gives HELMET below.
    switch (def.excelId) {
        case K_NAKED_HEAD_ID:
            return EObjectSlot::HEAD;
        case K_NAKED_CHEST_ID:
            return EObjectSlot::TORSO;
        case K_NAKED_FEET_ID:
            return EObjectSlot::LEGS;
        case K_NAKED_HANDS_ID:
            return EObjectSlot::HANDS;
        default:
            break;
    }
    switch (def.ItemType()) {
        case EItemType::PICKABLE:
            // Shields go to the left hand, everything else that can be held to the right.
            return def.PickableObjectType() == EPickableObjectType::SHIELD
                       ? EObjectSlot::LEFT_HAND
                       : EObjectSlot::RIGHT_HAND;
        case EItemType::NONE:
            return EObjectSlot::UNKNOWN;
        case EItemType::WEARABLE:
            break;
    }
    switch (def.ArmorSlotType()) {
        case EWearableObjectType::HEAD:
            return EObjectSlot::HELMET;
        case EWearableObjectType::CHEST:
            return EObjectSlot::TORSO;
        case EWearableObjectType::HANDS:
            return EObjectSlot::HANDS;
        case EWearableObjectType::FEET:
            return EObjectSlot::LEGS;
    }
    // Reached only by an armour type outside the listed ones.
    return EObjectSlot::TORSO;
}

EObjectSlot CharacterParser::GetItemSlotByKey(const std::string& key) {
    if (key == "hands")
        return EObjectSlot::HANDS;
    if (key == "legs" || key == "feet")
        return EObjectSlot::LEGS;
    if (key == "helm")
        return EObjectSlot::HELMET;
    if (key == "leftHand")
        return EObjectSlot::LEFT_HAND;
    if (key == "rightHand")
        return EObjectSlot::RIGHT_HAND;
    // "chest" has no test of its own and lands here, as does any key not listed above.
    return EObjectSlot::TORSO;
}

}  // namespace Korvane
