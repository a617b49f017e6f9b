#pragma once
// Identity and statistics of one owned item, as the server's item entries
// carry them. The statistics stay texts exactly as sent ("-1" meaning none):
// screens show them, the client computes nothing from them.

#include <string>

namespace Korvane {

class ItemInfo {
public:
    // The item's server id; empty when the entry had none (such an entry is
    // never added to an inventory).
    std::string MongoId;
    int ExcelId = 0;  // the item evolution id
    int DefinitionExcelId = 0;
    bool IsForged = false;
};

class StatsInfo {
public:
    std::string Attack = "-1";
    std::string Defense = "-1";
    std::string CriticalChance = "-1";
    std::string EnhanceLevel = "-1";
    std::string MaxEnhanceLevel = "-1";
    std::string FusionLevel = "-1";
};

// What melting the item yields.
class MeltingInfo {
public:
    std::string Amount;
};

}  // namespace Korvane
