/*
 * Turns the server's JSON messages into the two static character records. A character message
 * fills level, class, looks and equipment ids first, then its inventory list, where each entry
 * becomes an item plus a sort key. Order matters: loading an inventory empties the item
 * dictionary, so shared items must be loaded after it, and the enemy copies the player's shared
 * list, so that must be filled before the enemy is parsed. Parsing writes straight into the
 * records, so a failure leaves the fields read so far changed.
 */
#include "foundation/data/CharacterManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/MapReader.h"
#include "foundation/localization/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

namespace Loose = Platform::Loose;

CharacterData CharacterManager::Player;
CharacterData CharacterManager::Enemy;
std::string CharacterManager::m_lastLeftHandPlayerItem;

namespace {

constexpr const char* kTag = "CharacterManager";

// The character map's look and equipment, in the order the server's record
// is read; shared by both characters.
bool ReadLevelClassAndLooks(const MapReader& r, CharacterData& c) {
    // The chain stops at the first read that fails: fields before it already hold new values,
    // those after it keep the old ones.
    return r.Int("level", c.Level) && r.Enum("class", c.CharacterClass, ParseEClass) &&
           r.Int("beardIcon", c.Beard) && r.Int("hairIcon", c.Hair) &&
           r.Text("lHandEqObj", c.LHandEqObj) && r.Text("rHandEqObj", c.RHandEqObj) &&
           r.Text("helmEqObj", c.HelmEqObj) && r.Text("chestEqObj", c.ChestEqObj) &&
           r.Text("handsEqObj", c.HandsEqObj) && r.Text("legsEqObj", c.FeetEqObj) &&
           r.Float("slimChin", c.SlimChin) && r.Float("eyeColor", c.EyeColor) &&
           r.Vector2("raceTrianglePos", c.RaceTrianglePos) &&
           r.Vector2("hairTrianglePos", c.HairTrianglePos) &&
           r.Float("hairWhitePos", c.HairWhitePos) && r.Int("eyebrowsIcon", c.Eyebrows) &&
           r.Int("faceScarIcon", c.FaceScar) && r.Int("facePaintIcon", c.FacePaint) &&
           r.Int("torsoScarIcon", c.TorsoScar) && r.Int("torsoPaintIcon", c.TorsoPaint) &&
           r.Float("wrinkles", c.Wrinkles);
}

// The result points into the message, so it is valid only as long as the caller's JSON is.
const CharacterManager::Json* CharacterMap(const CharacterManager::Json& data) {
    const auto* character = Loose::Find(data, "character");
    if (!character || !character->is_object()) {
        Platform::Log::Error(kTag, "character map without a \"character\" map");
        return nullptr;
    }
    return character;
}

// Drops every trace of the server id, so a newer entry for it can take its place.
void RemoveItem(CharacterData& character, const std::string& mongoId) {
    // The id must not be a string owned by the item being removed: this erase may free the item,
    // and the two passes below still compare against the id. The callers here pass the id of a
    // freshly read entry.
    character.InventoryDictionary().erase(mongoId);
    std::erase_if(character.SortedInventoryList,
                  [&](const SortingItemHelper& helper) { return helper.MongoId == mongoId; });
    std::erase_if(character.SharedItemsList, [&](const InventoryItemPtr& item) {
        return item && item->ItemInfo.MongoId == mongoId;
    });
}

// Both places are searched because the enemy receives shared items in its list only, not in its
// dictionary. Sort keys need no search, as they are added together with a dictionary entry.
bool Holds(const CharacterData& character, const std::string& mongoId) {
    if (character.InventoryDictionary().contains(mongoId))
        return true;
    return std::any_of(
        character.SharedItemsList.begin(), character.SharedItemsList.end(),
        [&](const InventoryItemPtr& item) { return item && item->ItemInfo.MongoId == mongoId; });
}

// Assigning to the dictionary alone would replace the item there but leave the old sort key or
// shared entry behind, so one id would be listed twice.
void ReplaceIfHeld(CharacterData& character, const std::string& mongoId) {
    if (!Holds(character, mongoId))
        return;
    Platform::Log::Debug(kTag, "item " + mongoId + " arrived again; the newer entry replaces it");
    RemoveItem(character, mongoId);
}

}  // namespace

CharacterManager& CharacterManager::GetInstance() {
    static CharacterManager instance;
    return instance;
}

bool CharacterManager::ParsePlayerData(const Json& data) {
    const Json* character = CharacterMap(data);
    if (!character)
        return false;
    Player.IsNpc = false;
    // The player's names are fixed here and not read from the map, unlike the enemy's.
    Player.NameVisible = "Player";
    Player.NamePlain = "player";
    MapReader r(*character, kTag, "player character");
    if (!ReadLevelClassAndLooks(r, Player))
        return false;
    Player.Talents().ResetTree();
    // The inventory list lies beside the "character" map, not inside it, so the whole message is
    // passed on.
    return LoadCharacterInventoryData(Player, data);
}

bool CharacterManager::ParseEnemyData(const Json& data) {
    const Json* character = CharacterMap(data);
    if (!character)
        return false;
    MapReader r(*character, kTag, "enemy character");
    if (!r.Text("_id", Enemy.CharacterId))
        return false;

    // Without "is_npc" the flag keeps its value but the names are a player's.
    bool npcNames = false;
    if (r.Has("is_npc")) {
        if (!r.Bool("is_npc", Enemy.IsNpc))
            return false;
        npcNames = Enemy.IsNpc;
    }
    if (npcNames) {
        std::string name;
        if (!r.Text("character_name", name))
            return false;
        // The NPC's name is a localization key without its mark: "orc" is looked up as "#orc". The
        // translated text then serves as both visible and plain name.
        Enemy.NameVisible = Localization::LocalizationManager::GetLocalizedValue("#" + name);
        Enemy.NamePlain = Enemy.NameVisible;
    } else if (!r.Text("name_visible", Enemy.NameVisible) ||
               !r.Text("name_plain", Enemy.NamePlain)) {
        return false;
    }

    if (!ReadLevelClassAndLooks(r, Enemy))
        return false;

    // The record is reused for each opponent, so model and scale are set back before the optional
    // keys are read; otherwise the last opponent's body would carry over.
    Enemy.ModelMesh.clear();
    if (r.Has("model_mesh") && !r.Text("model_mesh", Enemy.ModelMesh))
        return false;
    Enemy.ModelScale = 1;
    if (r.Has("model_scale") && !r.Float("model_scale", Enemy.ModelScale))
        return false;

    Enemy.Talents().ResetTree();
    // Every character may use the player's shared items: the same objects.
    Enemy.SharedItemsList = Player.SharedItemsList;
    // Runs after the shared list is copied, so an enemy item with the same id as a shared one
    // displaces it. Only the enemy's list changes; the player's is a separate vector.
    return LoadCharacterInventoryData(Enemy, data);
}

bool CharacterManager::LoadCharacterInventoryData(CharacterData& character, const Json& inputDic) {
    // Cleared before the message is looked at: one without an "inventory" list leaves the
    // character with no items and still counts as success. Shared items leave the dictionary too
    // but stay in SharedItemsList.
    character.InventoryDictionary().clear();
    character.SortedInventoryList.clear();

    const Json* inventory = Loose::Find(inputDic, "inventory");
    if (!inventory)
        return true;
    if (!inventory->is_array()) {
        Platform::Log::Warning(kTag, "\"inventory\" is not a list; the inventory stays empty");
        return true;
    }
    for (const Json& entry : *inventory) {
        if (!entry.is_object()) {
            Platform::Log::Warning(kTag, "inventory entry that is not a map skipped");
            continue;
        }
        // An entry that is not a map is skipped, but a map with an unreadable value ends the load;
        // the items added before it remain.
        auto info = LoadItemInfoData(entry);
        if (!info)
            return false;
        StatsInfo stats = LoadItemStatsInfoData(entry);
        // The raw entry goes along only for a forged item, whose effect, rarity and name are read
        // from it.
        if (!AddItemToInventory(character, *info, stats, info->IsForged ? &entry : nullptr))
            return false;
    }
    return true;
}

bool CharacterManager::LoadCharacterSharedInventoryData(CharacterData& character,
                                                        const Json& inputDic) {
    const Json* shared = Loose::Find(inputDic, "shared_inventory");
    if (!shared)
        return true;
    if (!shared->is_array()) {
        Platform::Log::Warning(kTag, "\"shared_inventory\" is not a list; ignored");
        return true;
    }
    bool complete = true;
    for (const Json& entry : *shared) {
        if (!entry.is_object()) {
            Platform::Log::Warning(kTag, "shared inventory entry that is not a map skipped");
            continue;
        }
        auto info = LoadItemInfoData(entry);
        if (!info) {
            complete = false;
            break;
        }
        // The id is the dictionary key, so an entry without one cannot be stored.
        if (info->MongoId.empty())
            continue;
        auto item = InventoryItem::CreateShared(*info);
        if (!item)
            continue;
        // This also drops an owned item with the same id together with its sort key. Shared items
        // get no key, so SortedInventoryList covers owned items only.
        ReplaceIfHeld(character, info->MongoId);
        // Dictionary and list hold the same object. The pointer is copied here first, because the
        // next line moves it away.
        character.InventoryDictionary()[info->MongoId] = item;
        character.SharedItemsList.push_back(std::move(item));
    }
    // Ordered even after a stop, so the items already added are in place.
    std::stable_sort(character.SharedItemsList.begin(), character.SharedItemsList.end(),
                     [](const InventoryItemPtr& a, const InventoryItemPtr& b) {
                         // Stable, so equal definitions keep their arrival order: 7, 3, 7 becomes
                         // 3, 7, 7 with the first 7 still ahead of the second. Items are used
                         // without a null test, as the loop above adds none that are null.
                         return a->ItemInfo.DefinitionExcelId < b->ItemInfo.DefinitionExcelId;
                     });
    return complete;
}

// Every key is optional, and a missing one leaves the default of ItemInfo. A number or flag that
// is present but unreadable gives no result, which makes the calling loader stop.
std::optional<ItemInfo> CharacterManager::LoadItemInfoData(const Json& dataDic) {
    MapReader r(dataDic, kTag, "item entry");
    ItemInfo info;
    if (r.Has("_id")) {
        const Json* id = r.Find("_id");
        // A null id leaves MongoId as it was created, and entries whose id is empty are passed
        // over by both loaders.
        if (!id->is_null())
            info.MongoId = Loose::ToText(*id);
    }
    if (r.Has("excel_id") && !r.Int("excel_id", info.ExcelId))
        return std::nullopt;
    if (r.Has("item_definition_excel_id") &&
        !r.Int("item_definition_excel_id", info.DefinitionExcelId))
        return std::nullopt;
    if (r.Has("is_forged") && !r.Bool("is_forged", info.IsForged))
        return std::nullopt;
    return info;
}

// Values stay text, with "-1" standing for a missing one, so absent stats do not reject the item.
// LoadSortingItemData later turns the two levels it needs into numbers.
StatsInfo CharacterManager::LoadItemStatsInfoData(const Json& dataDic) {
    StatsInfo stats;
    stats.Attack = Loose::GetText(dataDic, "c_base_attack_enhanced", "-1");
    stats.Defense = Loose::GetText(dataDic, "c_base_defense_enhanced", "-1");
    stats.CriticalChance = Loose::GetText(dataDic, "c_base_critical_chance", "-1");
    stats.EnhanceLevel = Loose::GetText(dataDic, "enhance_level", "-1");
    stats.MaxEnhanceLevel = Loose::GetText(dataDic, "max_enhance_level", "-1");
    stats.FusionLevel = Loose::GetText(dataDic, "fusion_level", "-1");
    return stats;
}

bool CharacterManager::AddItemToInventory(CharacterData& character, const ItemInfo& itemInfo,
                                          const StatsInfo& statsInfo,
                                          const Json* valuesToOverwrite) {
    // Returning true means the load may go on, not that an item was added: an entry without an id,
    // or one for which no item could be created, is passed over. Only unreadable forged values
    // return false.
    if (itemInfo.MongoId.empty())
        return true;
    auto item = InventoryItem::Create(itemInfo, statsInfo);
    if (!item)
        return true;
    std::shared_ptr<ItemDef> def = item->ItemDefinition;

    if (valuesToOverwrite) {
        // A forged item gets its own definition; the catalogue's stays as it is.
        MapReader r(*valuesToOverwrite, kTag, "forged item entry");
        auto own = std::make_shared<ItemDef>(*def);
        std::string name;
        if (!r.Int("effect_id", item->EffectId) ||
            !r.Enum("rarity", own->rarity, ParseEItemRarityType) || !r.Text("name", name))
            return false;
        own->nameLiteral = std::move(name);
        item->ItemDefinition = own;
        // The sort key below is built from def, so it must follow the switch to carry the forged
        // name and rarity.
        def = std::move(own);
    }

    // Done only after the forged values were read, so a faulty entry does not remove the item
    // already held under its id.
    ReplaceIfHeld(character, itemInfo.MongoId);
    character.InventoryDictionary()[itemInfo.MongoId] = item;
    character.SortedInventoryList.push_back(LoadSortingItemData(*item, *def));
    return true;
}

SortingItemHelper CharacterManager::LoadSortingItemData(const InventoryItem& item,
                                                        const ItemDef& def) {
    SortingItemHelper helper;
    helper.MongoId = item.ItemInfo.MongoId;
    helper.ItemExcelId = item.ItemInfo.ExcelId;
    helper.ItemDefinitionExcelId = item.ItemInfo.DefinitionExcelId;
    helper.NameLiteral = def.nameLiteral;
    helper.Rarity = def.rarity;
    if (item.StatsInfo) {
        // Text that is no number sorts as level -1, the same as a missing level; "12" gives 12.
        helper.EnhanceLevel = Loose::ParseInt(item.StatsInfo->EnhanceLevel).value_or(-1);
        helper.FusionLevel = Loose::ParseInt(item.StatsInfo->FusionLevel).value_or(-1);
    }
    return helper;
}

// Here "inventory" is a map of limits, not the item list of a character message. Each limit stands
// alone: one that does not parse keeps its old value, and the result is still true.
bool CharacterManager::UpdateInventoryMaxCapacity(const Json& dataDic) {
    const Json* inventory = Loose::Find(dataDic, "inventory");
    if (!inventory || !inventory->is_object()) {
        Platform::Log::Error(kTag, "capacity message without an \"inventory\" map");
        return false;
    }
    if (auto armor = Loose::ParseInt(Loose::GetText(*inventory, "max_capacity_armor", "")))
        Player.InventoryMaxCapacityArmor = *armor;
    if (auto weapons = Loose::ParseInt(Loose::GetText(*inventory, "max_capacity_weapons", "")))
        Player.InventoryMaxCapacityWeapons = *weapons;
    return true;
}

void CharacterManager::LoadCharacterVillageBuildings(CharacterData& character,
                                                     const Json& inputDic) {
    const Json* buildings = Loose::Find(inputDic, "character_village_buildings");
    if (!buildings)
        return;
    if (!buildings->is_array()) {
        Platform::Log::Warning(kTag, "\"character_village_buildings\" is not a list; ignored");
        return;
    }
    auto& levels = character.VillageBuildingsDictionary();
    // Reached only when a list was sent, so a message without one keeps the known levels, while an
    // empty list removes them all.
    levels.clear();
    for (const Json& entry : *buildings) {
        if (!entry.is_object()) {
            Platform::Log::Warning(kTag, "village building entry that is not a map skipped");
            continue;
        }
        const int type = Loose::GetInt(entry, "building_type", -1);
        const int level = Loose::GetInt(entry, "level", -1);
        // The first entry for a type wins: level 3 followed by level 5 for the same type leaves 3.
        // This is the reverse of the inventory, where the newer entry replaces the older.
        levels.try_emplace(type, level);
    }
}

// Assigns over the records in place, so references to Player and Enemy stay valid; pointers to
// their items may not.
void CharacterManager::ResetForTesting() {
    Player = CharacterData{};
    Enemy = CharacterData{};
    m_lastLeftHandPlayerItem.clear();
}

}  // namespace Korvane
