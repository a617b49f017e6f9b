// What a card writes for a quest's numbers: the duration, the risk and its
// sprite band, the pack contents and the reward lore.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/data/Currency.h"
#include "foundation/util/TextReplace.h"
#include "progression/quests/QuestCardUI.h"
#include "progression/quests/QuestTexts.h"

namespace QuestsTest {
namespace {

using Korvane::Currency;
using Korvane::QuestCardUI;

// Hours are not folded into days, minutes take two digits, leftover seconds are dropped and a
// negative duration reads as zero. For 2147483647 seconds, 596523 full hours leave 847 seconds,
// which is 14 minutes. The space at the end is part of the text.
TEST(QuestCardTexts, Duration) {
    const std::pair<int, const char*> cases[] = {
        {5400, "1:30 "}, {86400, "24:00 "}, {90000, "25:00 "}, {59, "0:00 "},
        {3599, "0:59 "}, {0, "0:00 "},      {-60, "0:00 "},    {2147483647, "596523:14 "},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(QuestCardUI::FormatDuration(seconds), text) << seconds;
}

// The fraction is shown as a percentage. In double precision 0.07 times 100 is slightly above 7,
// and the limit of fifteen digits keeps that error out of the text.
TEST(QuestCardTexts, RiskInAtMostFifteenSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.07, "7"}, {0.05, "5"},  {0.1, "10"},     {0.125, "12.5"},
        {0.0, "0"},  {1.0, "100"}, {0.333, "33.3"},
    };
    for (const auto& [risk, text] : cases) EXPECT_EQ(QuestCardUI::FormatRisk(risk), text) << risk;
}

// The limits are 0.05 and 0.12 as floats, about 0.0500000007451 and 0.1199999973178, compared with
// a double risk. So 0.05 and 0.0500000007 stay in band 0, while a double 0.12 lies just above its
// limit and falls in band 2.
TEST(QuestCardTexts, RiskBandsUseTheSinglePrecisionLimits) {
    const std::pair<double, int> cases[] = {
        {0.0, 0}, {0.05, 0},         {0.0500000007, 0}, {0.050000001, 1},
        {0.1, 1}, {0.1199999973, 1}, {0.12, 2},         {0.5, 2},
    };
    for (const auto& [risk, band] : cases)
        EXPECT_EQ(QuestCardUI::RiskSpriteIndex(risk), band) << risk;
}

// Contents and lore are looked up separately: gold has lore but no contents, and a value outside
// the enum gives neither.
TEST(QuestCardTexts, PackContentsAndLore) {
    struct Case {
        Currency currency;
        std::optional<std::string> contents;
        std::optional<std::string> lore;
    };
    const Case cases[] = {
        {Currency::EnergyPack1, "150", "#lore_energy"},
        {Currency::EnergyPack2, "1050", "#lore_energy"},
        {Currency::ManaPack3, "3000", "#lore_mana"},
        {Currency::ProtectionTime1, "4", "#lore_protection"},
        {Currency::ProtectionTime3, "24", "#lore_protection"},
        {Currency::ProtectionHour, std::nullopt, std::nullopt},
        {Currency::Gold, std::nullopt, "#lore_gold"},
        {Currency::ScrollClass, std::nullopt, "#lore_scroll_class"},
        {Currency::Runes, std::nullopt, std::nullopt},
        {static_cast<Currency>(999), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuestCardUI::PackContents(c.currency), c.contents)
            << static_cast<int>(c.currency);
        EXPECT_EQ(Korvane::QuestTexts::LoreKey(c.currency), c.lore) << static_cast<int>(c.currency);
    }
}

TEST(QuestCardTexts, EveryAtIsReplaced) {
    EXPECT_EQ(Korvane::Replaced("-@ min (@)", "@", "15"), "-15 min (15)");
    EXPECT_EQ(Korvane::Replaced("none", "@", "15"), "none");
}

}  // namespace
}  // namespace QuestsTest
