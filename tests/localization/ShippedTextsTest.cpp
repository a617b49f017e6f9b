// The text assets that ship with the client.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationParser.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace Korvane::Localization {
namespace {

// Parses the text file of each shipped language with the real parser and measures the others
// against English. Load reads one language from the source tree's assets folder and empties the
// shared log capture on the way, so a warning count taken after a call belongs to that language
// alone. English has to be loaded first, because its keys are the reference for the loop over the
// other languages.
std::filesystem::path ShippedRoot() {
    return std::filesystem::path(KORVANE_SOURCE_DIR) / "assets";
}

Dictionary Load(Language language, Platform::LogCapture& log) {
    auto text =
        Platform::Files::ReadAll(ShippedRoot() / "Localization" / (ToLowerName(language) + ".txt"));
    EXPECT_TRUE(text.has_value()) << ToName(language);
    Dictionary dictionary;
    // Cleared after the read and before the parse, so the count covers the parser's warnings. An
    // unreadable file fails the expectation above and yields an empty dictionary.
    log.Clear();
    if (text)
        LocalizationParser::SplitTxtGrid(*text, dictionary);
    return dictionary;
}

TEST(ShippedTexts, EveryLanguageParsesCleanlyWithTheEnglishKeys) {
    Platform::LogCapture log;
    const Dictionary english = Load(Language::English, log);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u) << "english";

    std::vector<std::string> required = {"#OK",
                                         "#ERROR",
                                         "#notice",
                                         "#information",
                                         "#not_enough_equip_inventory_space",
                                         "#ERR_GENERIC",
                                         "#ERR_EMAIL_ALREADY_IN_USE",
                                         "#ERR_EMAIL_NOT_VALID",
                                         "#UPDATED_EMAIL",
                                         "#lore_gold",
                                         "#lore_gems",
                                         "#lore_medals",
                                         "#lore_tharnite",
                                         "#lore_energy",
                                         "#lore_mana",
                                         "#lore_protection",
                                         "#lore_scroll_name",
                                         "#lore_scroll_talent",
                                         "#lore_scroll_class",
                                         "#lore_rage",
                                         "#lore_clone_tool"};
    // Both ends are included: "#tip_0" to "#tip_30", 31 keys.
    for (int tip = 0; tip <= 30; ++tip) required.push_back("#tip_" + std::to_string(tip));
    for (const auto& key : required) {
        // Fatal on a missing key, because at() on the next line would throw.
        ASSERT_TRUE(english.count(key)) << key;
        EXPECT_FALSE(english.at(key).empty()) << key;
    }

    for (int value = 1; value <= 9; ++value) {
        const auto language = static_cast<Language>(value);
        const Dictionary texts = Load(language, log);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u) << ToName(language);
        // Equal sizes plus every English key found below mean the two key sets are identical; an
        // extra key shows up here.
        EXPECT_EQ(texts.size(), english.size()) << ToName(language);
        for (const auto& [key, text] : english) {
            ASSERT_TRUE(texts.count(key)) << ToName(language) << " lacks " << key;
            EXPECT_FALSE(texts.at(key).empty()) << ToName(language) << " " << key;
        }
    }
}

}  // namespace
}  // namespace Korvane::Localization
