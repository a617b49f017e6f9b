// The forge's server data: the first byte picks the reader (the options of
// "s_update_forge_data", or a "s_send_forge_item_stats" list whose records
// are then looked up per look and rarity), the rest is the map or list.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "foundation/data/ItemDef.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "items/data/ForgeData.h"
#include "platform/core/Loose.h"

using Korvane::ForgeData;

KORVANE_FUZZ_TARGET(forge_data) {
    if (size == 0)
        return 0;
    Korvane::Fuzz::Client& client = Korvane::Fuzz::Client::Get();
    if (auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data + 1, size - 1))) {
        if (data[0] % 2 == 0) {
            (void)ForgeData::UpdateValues(*value);
        } else if (Platform::Loose::IsList(*value)) {
            for (const auto& element : *value)
                if (auto record = ForgeData::ParseItemStat(element))
                    ForgeData::AddForgeItemStat(*record);
            for (const auto& [excelId, base] : Korvane::ItemDefinitionsDatabase::s_forge_items)
                if (base) {
                    (void)ForgeData::GetItemDataValues(*base, base->rarity);
                    (void)ForgeData::GetAllDataForType(base->rawItemType);
                }
        }
    }
    ForgeData::ResetForTesting();
    client.Reset();
    return 0;
}
