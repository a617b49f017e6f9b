// Lookups, fallbacks, singulars, case modes, the parser and the cultures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationParser.h"
#include "platform/core/Log.h"
#include "tests/localization/LocalizationTest.h"

namespace Korvane::Localization {
namespace {

using Testing::LocalizationTest;
using M = LocalizationManager;

// Compared with == against whole log messages, so each character, spelling included, has to equal
// what the parser logs.
constexpr std::string_view kParseWarning =
    "Warning: Error parsing localization file. Avoid empty lines (including at the end of file) "
    "and "
    "check that every row has at least 2 columms";

using Lookup = LocalizationTest;

// A key is looked up in the current language, then in English, and last comes back as its own
// text. The case mode reaches even that last step (#NOWHERE), while text without a leading # comes
// back untouched, <br> included.
TEST_F(Lookup, KeysFallBackToEnglishThenToTheKey) {
    // #slash holds a backslash and an n in the file, not a line feed. It and <br> both have to
    // read back as a real line feed.
    WriteAsset("english",
               "#both=English both\n#english_only=Only in English\n#two=one<br>two\n"
               "#slash=one\\ntwo\n#mixed=hELLO wORLD\n#accents=élan ñandú");
    // #empty is present with no text. That counts as found, so the lookup gives "" and does not
    // fall through to the key.
    WriteAsset("spanish", "#both=Ambos\n#empty=");
    M::LoadHelperEnglishLanguage();
    M::LoadLanguage(Language::Spanish);
    struct Case {
        std::string key;
        ChangeCase changeCase;
        std::string expected;
    };
    // Capital also lowers what follows the first letter: "hELLO wORLD" gives "Hello world". The
    // accented rows need case mapping beyond ASCII, at the first letter and inside the word.
    const std::vector<Case> cases = {
        {"#both", ChangeCase::None, "Ambos"},
        {"#english_only", ChangeCase::None, "Only in English"},
        {"#nowhere", ChangeCase::None, "#nowhere"},
        {"#nowhere", ChangeCase::Uppercase, "#NOWHERE"},
        {"plain text", ChangeCase::Uppercase, "plain text"},  // not a key: unchanged
        {"a<br>b", ChangeCase::None, "a<br>b"},
        {"", ChangeCase::Uppercase, ""},
        {"#empty", ChangeCase::None, ""},
        {"#two", ChangeCase::None, "one\ntwo"},
        {"#slash", ChangeCase::None, "one\ntwo"},
        {"#mixed", ChangeCase::Capital, "Hello world"},
        {"#mixed", ChangeCase::Uppercase, "HELLO WORLD"},
        {"#mixed", ChangeCase::Lowercase, "hello world"},
        {"#accents", ChangeCase::Uppercase, "ÉLAN ÑANDÚ"},
        {"#accents", ChangeCase::Capital, "Élan ñandú"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M::GetLocalizedValue(c.key, c.changeCase), c.expected)
            << c.key << " case " << static_cast<int>(c.changeCase);
    }
}

// The third argument switches the warning on and leaves the returned text alone. The zero count is
// read before that second lookup because the capture accumulates.
TEST_F(Lookup, WarningsOnlyWhenAsked) {
    LoadEnglishAndSpanish();
    Platform::LogCapture log;
    EXPECT_EQ(M::GetLocalizedValue("#missing"), "#missing");
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
    EXPECT_EQ(M::GetLocalizedValue("#missing", ChangeCase::None, true), "#missing");
    EXPECT_TRUE(log.Contains("Warning: Localization key \"#missing\" not found"));
}

// With nothing loaded a key reads as "", unlike a key missing after a load, which reads as itself.
// The fixture's shutdown in SetUp provides the unloaded state.
TEST_F(Lookup, BeforeLoadingEveryKeyReadsEmpty) {
    Platform::LogCapture log;
    EXPECT_EQ(M::GetLocalizedValue("#anything"), "");
    EXPECT_EQ(M::GetLocalizedValue("not a key"), "not a key");
    EXPECT_TRUE(log.Contains("Warning: Localization not loaded"));
    EXPECT_FALSE(M::IsLoaded());
    // Said once, not once per text built before the load.
    EXPECT_EQ(M::GetLocalizedValue("#other"), "");
    EXPECT_EQ(M::GetLocalizedValue("#third"), "");
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
}

// The value "1" asks for the key with _S added, and that search goes through English before the
// plain key is tried. So "1" gives the English "1 sword" although Spanish has a plural, while "0"
// and "2" give the Spanish "{%} espadas" with the number put in.
TEST_F(Lookup, SingularAndValueInsertion) {
    LoadEnglishAndSpanish();
    struct Case {
        std::string key, value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"#plural", "1", "1 sword"},  // singular only in English, still used
        {"#plural", "2", "2 espadas"}, {"#plural", "0", "0 espadas"},
        {"#count", "1", "Cuenta 1"},  // no singular anywhere: the plain text
        {"#count", "", "Cuenta "},     {"#missing", "3", "#missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M::GetLocalizedValueWithSymbolReplace(c.key, c.value), c.expected)
            << c.key << " " << c.value;
    }
    EXPECT_EQ(M::GetLocalizedValueWithSymbolReplace("#plural", "2", ChangeCase::Uppercase),
              "2 ESPADAS");

    Platform::LogCapture log;
    // Without {%} in the text the value "5" is dropped and the text comes back whole; the warning
    // names the key so the asset row can be found.
    EXPECT_EQ(M::GetLocalizedValueWithSymbolReplace("#no_symbol", "5"), "Fijo");
    EXPECT_TRUE(
        log.Contains("Warning: Trying to insert a string in a localized text without replaceable "
                     "symbol - Text Key: "
                     "#no_symbol"));
}

TEST_F(Lookup, ParserSplitsAtTheFirstEqualsAndTrims) {
    Platform::LogCapture log;
    Dictionary dictionary;
    // The input opens with a UTF-8 byte order mark, which must go or "#first" would not match.
    // Trimming has to cover the carriage return, the no-break space (C2 A0) and the ideographic
    // space (E3 80 80) as well as plain blanks. Doubled quotes shrink to one, and the first of two
    // equal keys wins.
    LocalizationParser::SplitTxtGrid(
        "\xEF\xBB\xBF#first = a = b = c \r\n"
        "  #quoted  =  He said \"\"hi\"\"  \n"
        "#first=second value loses\n"
        "\n"
        "no equals sign here\n"
        "#wide\xE3\x80\x80=\xC2\xA0 text with wide spaces\xE3\x80\x80\n"
        "=no key\n"
        "#last=end\n",
        dictionary);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"#first", "a = b = c"},
        {"#quoted", "He said \"hi\""},
        {"#wide", "text with wide spaces"},
        {"#last", "end"},
    };
    // Eight line feeds make nine rows: four become entries and five are refused. The size check
    // proves that a refused row leaves no entry behind.
    EXPECT_EQ(dictionary.size(), expected.size());
    for (const auto& [key, text] : expected) {
        // Stops the test here when a key is absent, since at() below would throw.
        ASSERT_TRUE(dictionary.count(key)) << key;
        EXPECT_EQ(dictionary.at(key), text) << key;
    }
    // The repeated key, the empty line, the line without "=", the line without
    // a key, and the empty line after the last line feed.
    size_t warnings = 0;
    // The comparison adds 1 for an exact match and 0 otherwise, so unrelated log entries do not
    // disturb the count.
    for (const auto& entry : log.Entries()) warnings += entry.message == kParseWarning;
    EXPECT_EQ(warnings, 5u);
}

// The chosen language and its culture stay Korean even though the texts come from English. The
// culture is compared by address: both calls must return the same shared object.
TEST_F(Lookup, MissingAssetsFallBack) {
    WriteAsset("english", "#k=English");
    Platform::LogCapture log;
    M::LoadHelperEnglishLanguage();
    M::LoadLanguage(Language::Korean);  // no Korean texts: English ones
    EXPECT_EQ(M::GetCurrentLanguage(), Language::Korean);
    EXPECT_EQ(M::GetLocalizedValue("#k"), "English");
    EXPECT_EQ(&M::CurrentCultureInfo(), &CultureInfo::KoKR());

    // With english.txt gone and no French file, the load finds no texts. The English text read
    // earlier must not linger, and the key reads as "", as it does before a first load.
    std::filesystem::remove(Platform::Assets::Root() / "Localization" / "english.txt");
    M::LoadLanguage(Language::French);
    EXPECT_EQ(M::GetLocalizedValue("#k"), "");  // nothing at all: an error, not a crash
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 1u);
}

// Names match exactly, case included, so "spanish" falls to English. Catalan and Basque map to
// Spanish, both Chinese variants to Chinese, and unlisted or empty names to English.
TEST_F(Lookup, LanguageNamesFromThePlatform) {
    const std::vector<std::pair<std::string, Language>> cases = {
        {"English", Language::English},
        {"Spanish", Language::Spanish},
        {"French", Language::French},
        {"German", Language::German},
        {"Italian", Language::Italian},
        {"Portuguese", Language::Portuguese},
        {"Chinese", Language::Chinese},
        {"Russian", Language::Russian},
        {"Japanese", Language::Japanese},
        {"Korean", Language::Korean},
        {"ChineseSimplified", Language::Chinese},
        {"ChineseTraditional", Language::Chinese},
        {"Catalan", Language::Spanish},
        {"Basque", Language::Spanish},
        {"Dutch", Language::English},
        {"spanish", Language::English},
        {"", Language::English},
        {"Unknown", Language::English},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(M::ParseStringToLanguage(name), language) << name;
}

// The first registration of a language keeps its place and its text. German, added by hand, stays
// at index 0 through two AddLanguageDisplays calls, which bring the list to ten without
// duplicates. Before any registration the name falls back to the plain English one.
TEST_F(Lookup, DisplayNamesInRegistrationOrder) {
    EXPECT_EQ(M::GetLanguageDisplayName(Language::German), "German");  // none registered yet
    M::AddLanguage(Language::German, "Deutsch (first)");
    M::AddLanguageDisplays();
    M::AddLanguageDisplays();
    const auto& names = M::GetLanguageDisplayNames();
    // An assert, because the lines below index into the list.
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0].first, Language::German);
    EXPECT_EQ(names[0].second, "Deutsch (first)");
    EXPECT_EQ(names[1].second, "English");
    EXPECT_EQ(M::GetLanguageDisplayName(Language::Russian), "Pусский");
    EXPECT_EQ(M::GetLanguageDisplayName(Language::Japanese), "日本語");
    // 77 is outside the registered languages and gives an empty name.
    EXPECT_EQ(M::GetLanguageDisplayName(static_cast<Language>(77)), "");
}

// Uses plain TEST: looking up a culture needs neither the fixture nor loaded texts.
TEST(Cultures, GroupedNumbersPerLanguage) {
    struct Case {
        Language language;
        double value;
        std::string expected;
    };
    // The French and Russian separator is a no-break space, and those literals are split because a
    // hex escape would swallow the digits after it. Halves round away from zero (0.5 gives 1, 2.5
    // gives 3), -0.4 loses its minus sign, and 1e30 is held at the largest signed 64-bit integer.
    const std::vector<Case> cases = {
        {Language::English, 1234567, "1,234,567"},
        {Language::Spanish, 12345, "12.345"},
        {Language::German, 999, "999"},
        {Language::French, 12345,
         "12\xC2\xA0"
         "345"},
        {Language::Russian, -1234,
         "-1\xC2\xA0"
         "234"},
        {Language::Japanese, 1000, "1,000"},
        {Language::English, 0.5, "1"},
        {Language::English, -0.4, "0"},
        {Language::English, 2.5, "3"},
        {Language::English, 1e30, "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalizationManager::GetCultureInfo(c.language).FormatN0(c.value), c.expected)
            << c.value;
    }
    // Portuguese takes the Brazilian culture, not the European one.
    EXPECT_EQ(LocalizationManager::GetCultureInfo(Language::Italian).name, "it-IT");
    EXPECT_EQ(LocalizationManager::GetCultureInfo(Language::Portuguese).name, "pt-BR");
}

}  // namespace
}  // namespace Korvane::Localization
