#pragma once
// Every countable thing a player owns besides items: money-like currencies, the
// three regenerating stocks (Energy, Mana, the village mine's Tharnite) and the
// consumables. A value's number is also its key on the wire, so the server may
// name numbers this client does not know; the enumeration holds any int.

namespace Korvane {

enum class Currency : int {
    None = -1,
    RealMoney = 0,
    Gold = 1,
    Gems = 2,
    Keys = 3,
    Medals = 4,
    Energy = 5,
    Mana = 6,
    Tharnite = 7,
    EnergyPack1 = 8,
    EnergyPack2 = 9,
    EnergyPack3 = 10,
    ManaPack1 = 11,
    ManaPack2 = 12,
    ManaPack3 = 13,
    ProtectionHour = 14,
    ProtectionTime1 = 15,
    ProtectionTime2 = 16,
    ProtectionTime3 = 17,
    ScrollName = 18,
    ScrollTalent = 19,
    ScrollClass = 20,
    VillageTharnite = 21,
    Runes = 22,
    Rage = 23,
    CloneTool = 24,
};

class CurrencyFunctions {
public:
    // The four arena protection lengths.
    static bool IsCurrencyProtection(Currency currency) {
        const int v = static_cast<int>(currency);
        return v >= static_cast<int>(Currency::ProtectionHour) &&
               v <= static_cast<int>(Currency::ProtectionTime3);
    }
    // The name, talent and class scrolls.
    static bool IsCurrencyScroll(Currency currency) {
        const int v = static_cast<int>(currency);
        return v >= static_cast<int>(Currency::ScrollName) &&
               v <= static_cast<int>(Currency::ScrollClass);
    }
};

}  // namespace Korvane
