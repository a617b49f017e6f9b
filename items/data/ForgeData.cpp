/*
 * Turns the server's forge messages into the static lists of ForgeData and answers lookups on
 * them. UpdateValues reads parallel lists by key, checks them together and only then rebuilds the
 * options, so a refused message changes nothing. ParseItemStat makes one record from a stats
 * element, and AddForgeItemStat stores a record. The two lookups join those records to the forge
 * bases of ItemDefinitionsDatabase through the base's excelId, so they find nothing until both the
 * catalogue and the records are filled.
 */
#include "items/data/ForgeData.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "foundation/data/ItemDef.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/WholeInt.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/ui/HtmlColor.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ForgeData";

// A list of integers under key; nullopt (with the reason logged) when the key
// is missing, is no list or holds a value whose text is no integer.
std::optional<std::vector<int>> IntList(const ForgeData::Json& map, std::string_view key) {
    const ForgeData::Json* list = Platform::Loose::Find(map, key);
    if (!list || !list->is_array()) {
        Platform::Log::Warning(kTag, "forge data: \"" + std::string(key) + "\" missing or no list");
        return std::nullopt;
    }
    std::vector<int> out;
    out.reserve(list->size());
    for (const ForgeData::Json& value : *list) {
        // One bad element refuses the whole list instead of being dropped, because a dropped
        // element would shift the later ones against the parallel lists: in [1, "x", 3] the 3
        // would move to index 1 and take the second price.
        const std::optional<int> n = WholeInt(value);
        if (!n) {
            Platform::Log::Warning(
                kTag, "forge data: \"" + std::string(key) + "\" holds a value that is no integer");
            return std::nullopt;
        }
        out.push_back(*n);
    }
    return out;
}

// Unlike IntList, no element can refuse the list, since each one is turned into text as it is.
// Whether a text is usable as a colour is settled later, in UpdateValues.
std::optional<std::vector<std::string>> TextList(const ForgeData::Json& map, std::string_view key) {
    const ForgeData::Json* list = Platform::Loose::Find(map, key);
    if (!list || !list->is_array()) {
        Platform::Log::Warning(kTag, "forge data: \"" + std::string(key) + "\" missing or no list");
        return std::nullopt;
    }
    std::vector<std::string> out;
    out.reserve(list->size());
    for (const ForgeData::Json& value : *list) out.push_back(Platform::Loose::ToText(value));
    return out;
}

bool SameLength(std::string_view group, std::initializer_list<size_t> sizes) {
    // Looks for the first neighbouring pair that differs; finding none means that all the sizes
    // are equal. {3, 3, 2} stops at the pair 3, 2 and fails, while {0, 0, 0} passes, so a group of
    // empty lists is accepted.
    if (std::adjacent_find(sizes.begin(), sizes.end(), std::not_equal_to<>()) == sizes.end())
        return true;
    Platform::Log::Warning(kTag,
                           "forge data: the " + std::string(group) + " lists differ in length");
    return false;
}

}  // namespace

bool ForgeData::UpdateValues(const Json& response) {
    if (!response.is_object()) {
        Platform::Log::Warning(kTag, "forge data is no map; the previous options are kept");
        return false;
    }
    // Everything is read and checked before any list changes.
    const auto rarityValues = IntList(response, "rarities");
    const auto rarityPrices = IntList(response, "rarities_prices");
    const auto rarityCurrencies = IntList(response, "rarities_currencies");
    const auto critValues = IntList(response, "crit_chances");
    const auto critPrices = IntList(response, "crit_chances_prices");
    const auto critCurrencies = IntList(response, "crit_chances_currencies");
    const auto effectValues = IntList(response, "effects");
    const auto effectPrices = IntList(response, "effects_prices");
    const auto effectCurrencies = IntList(response, "effects_currencies");
    const auto effectColors = TextList(response, "effects_colors");
    const auto effectNames = TextList(response, "effects_name_keys");
    // All eleven lists have been read by now, so a bad message logs each unreadable list and not
    // just the first.
    const bool complete = rarityValues && rarityPrices && rarityCurrencies && critValues &&
                          critPrices && critCurrencies && effectValues && effectPrices &&
                          effectCurrencies && effectColors && effectNames;
    // complete must be tested first: the SameLength calls dereference the optionals, which is
    // undefined for an empty one. The chain stops at the first failure, so of several uneven
    // groups only the first is logged.
    if (!complete ||
        !SameLength("rarity",
                    {rarityValues->size(), rarityPrices->size(), rarityCurrencies->size()}) ||
        !SameLength("critical chance",
                    {critValues->size(), critPrices->size(), critCurrencies->size()}) ||
        !SameLength("effect", {effectValues->size(), effectPrices->size(), effectCurrencies->size(),
                               effectColors->size(), effectNames->size()})) {
        Platform::Log::Warning(kTag, "forge data refused; the previous options are kept");
        return false;
    }

    // From here on nothing refuses the message. The lists are emptied because the code below only
    // appends; without this, each accepted message would add its options behind the old ones.
    rarities.clear();
    critChances.clear();
    effects.clear();
    for (size_t i = 0; i < rarityValues->size(); ++i)
        rarities.push_back({static_cast<EItemRarityType>((*rarityValues)[i]), (*rarityPrices)[i],
                            static_cast<Currency>((*rarityCurrencies)[i])});
    AddValuesToForgeGenericDataList(critChances, *critValues, *critPrices, *critCurrencies);
    for (size_t i = 0; i < effectValues->size(); ++i) {
        const Platform::Color color =
            Platform::HtmlColor::TryParse((*effectColors)[i]).value_or(Platform::Colors::Black);
        effects.push_back({(*effectValues)[i], (*effectPrices)[i],
                           static_cast<Currency>((*effectCurrencies)[i]), color,
                           (*effectNames)[i]});
    }
    return true;
}

void ForgeData::AddValuesToForgeGenericDataList(std::vector<ForgeGenericData>& target,
                                                const std::vector<int>& values,
                                                const std::vector<int>& prices,
                                                const std::vector<int>& currencies) {
    // The shortest list sets the count, so no index runs past an end: sizes 3, 3 and 2 give two
    // entries. The entries go behind whatever target already holds, so a caller that wants a fresh
    // list clears it first.
    const size_t count = std::min({values.size(), prices.size(), currencies.size()});
    for (size_t i = 0; i < count; ++i)
        target.push_back({values[i], prices[i], static_cast<Currency>(currencies[i])});
}

ForgeData::ForgeItemData ForgeData::GetItemDataValues(const ItemDef& itemDef,
                                                      EItemRarityType rarity) {
    // The rarity is matched on the base, not on the record's own Rarity. A matching base without a
    // record does not end the search: if bases 10 and 11 both match and only 11 has a record, the
    // record of 11 is returned.
    for (const auto& [excelId, base] : ItemDefinitionsDatabase::s_forge_items) {
        if (!base || base->rawItemType != itemDef.rawItemType || base->rarity != rarity)
            continue;
        for (const ForgeItemData& record : forgeItemDataList)
            if (record.ForgeItemDefExcelId == base->excelId)
                return record;
    }
    ForgeItemData none;
    // The empty answer still carries the rarity asked for, so ExcelId and not Rarity tells whether
    // a record was found.
    none.Rarity = rarity;
    return none;
}

std::vector<ForgeData::ForgeItemData> ForgeData::GetAllDataForType(ERawItemType type) {
    // The base ids are gathered first so that one walk over the records is enough and the result
    // keeps the records' order, not the catalogue's.
    std::set<int> bases;
    for (const auto& [excelId, base] : ItemDefinitionsDatabase::s_forge_items)
        if (base && base->rawItemType == type)
            bases.insert(base->excelId);
    std::vector<ForgeItemData> out;
    for (const ForgeItemData& record : forgeItemDataList)
        if (bases.contains(record.ForgeItemDefExcelId))
            out.push_back(record);
    return out;
}

void ForgeData::AddForgeItemStat(const ForgeItemData& data) {
    // Lookups take a base's first record: a newer one for the same base takes
    // the older's place instead of queuing behind it.
    for (ForgeItemData& record : forgeItemDataList) {
        // The forge base id alone is the key: a record with another ExcelId or Rarity but the same
        // base also overwrites the old one. It keeps the old position, so the order
        // GetAllDataForType returns does not change.
        if (record.ForgeItemDefExcelId == data.ForgeItemDefExcelId) {
            record = data;
            return;
        }
    }
    forgeItemDataList.push_back(data);
}

std::optional<ForgeData::ForgeItemData> ForgeData::ParseItemStat(const Json& element) {
    if (!element.is_object()) {
        Platform::Log::Warning(kTag, "forge item stats entry that is no map skipped");
        return std::nullopt;
    }
    // Takes a number or a text holding one, so 12 and "12" both give 12. A missing key, a bool, a
    // null, a list or a map returns false and leaves the target untouched.
    const auto read = [&element](std::string_view key, int& into) {
        const Json* value = Platform::Loose::Find(element, key);
        std::optional<int> n;
        if (value && (value->is_string() || value->is_number()))
            n = Platform::Loose::ParseInt(Platform::Loose::ToText(*value));
        if (n)
            into = *n;
        return n.has_value();
    };
    ForgeItemData data;
    // read writes to an int, so the rarity goes through a local and is cast to the enum once all
    // the keys have been read.
    int rarity = 0;
    // Stops at the first key that fails. data may be partly filled by then, but it is dropped with
    // the nullopt and never reaches the caller.
    if (!read("excel_id", data.ExcelId) ||
        !read("item_definition_excel_id", data.ForgeItemDefExcelId) || !read("rarity", rarity) ||
        !read("attack", data.Attack) || !read("max_attack", data.MaxAttack) ||
        !read("defense", data.Defense) || !read("max_defense", data.MaxDefense)) {
        Platform::Log::Warning(kTag, "forge item stats entry with a missing or wrong key skipped");
        return std::nullopt;
    }
    data.Rarity = static_cast<EItemRarityType>(rarity);
    return data;
}

void ForgeData::ResetForTesting() {
    forgeItemDataList.clear();
    rarities.clear();
    critChances.clear();
    effects.clear();
}

}  // namespace Korvane
