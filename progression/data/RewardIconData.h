#pragma once
// One icon of a kind of item that a campaign map or node can drop: its item
// type, rarity and class. The map cards and node pop-ups draw these.

#include <optional>
#include <string_view>

namespace Korvane {

class RewardIconData {
public:
    enum class EType : int {
        ONE_HANDED_WEAPON = 0,
        SHIELD = 1,
        TWO_HANDED_WEAPON = 2,
        DAGGER = 3,
        HELMET = 4,
        CHEST = 5,
        GLOVES = 6,
        BOOTS = 7,
    };
    // No value 0: rarity numbers match the item rarities.
    enum class ERarity : int { JUNK = 1, COMMON = 2, RARE = 3, EPIC = 4, LEGENDARY = 5, RUNIC = 6 };
    // The server names the third class ROGUE here, ASSASSIN in the character's class.
    enum class EClass : int { KNIGHT = 0, WARRIOR = 1, ROGUE = 2, NONE = 3 };

    static std::optional<EType> ParseType(std::string_view text);
    static std::optional<ERarity> ParseRarity(std::string_view text);
    static std::optional<EClass> ParseClass(std::string_view text);

    RewardIconData(int excelId, int referenceExcelId, EType type, ERarity rarity, EClass iconClass)
        : m_excelId(excelId),
          m_referenceExcelId(referenceExcelId),
          m_type(type),
          m_rarity(rarity),
          m_class(iconClass) {}

    int ExcelId() const { return m_excelId; }
    // The id of the map or the node the icon belongs to.
    int ReferenceExcelId() const { return m_referenceExcelId; }
    EType Type() const { return m_type; }
    ERarity Rarity() const { return m_rarity; }
    EClass Class() const { return m_class; }

private:
    int m_excelId;
    int m_referenceExcelId;
    EType m_type;
    ERarity m_rarity;
    EClass m_class;
};

}  // namespace Korvane
