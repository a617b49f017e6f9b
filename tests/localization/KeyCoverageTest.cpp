// Every key the client can put on screen has a text in each of the ten
// languages. The keys are gathered where they are written: the literals of the
// client's sources, the "#" strings of the assets and of the local game
// server's fixtures and modules, the server's error codes, and the keys the
// client forms at run time from a server value, completed with the values the
// fixtures carry. A prefix the client adds a value to must have a rule below
// saying where its values come from, so a new one cannot slip past unseen.
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fight/hub/FightScreenEvent.h"
#include "foundation/data/EClass.h"
#include "foundation/localization/Language.h"
#include "foundation/localization/LocalizationParser.h"
#include "foundation/settings/GameState.h"
#include "menu/settings/SettingsSectionAccount.h"
#include "platform/core/Files.h"
#include "progression/arena/ArenaScreens.h"

namespace Korvane::Localization {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path K_ROOT = fs::path(KORVANE_SOURCE_DIR);
const std::vector<std::string> K_CLIENT_DIRS = {
    "app",   "platform", "foundation", "connection",  "combat", "appearance",
    "fight", "items",    "creation",   "progression", "menu"};

std::string Read(const fs::path& path) {
    auto text = Platform::Files::ReadAll(path);
    EXPECT_TRUE(text.has_value()) << path;
    return text.value_or("");
}

// The string literals of a C++ source, comments left out. Raw strings are
// read whole; a quote inside a character literal or a digit separator does
// not open a string.
std::vector<std::string> StringLiterals(const std::string& code) {
    std::vector<std::string> out;
    const size_t n = code.size();
    for (size_t i = 0; i < n;) {
        const char c = code[i];
        if (c == '/' && i + 1 < n && code[i + 1] == '/') {
            i = code.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '*') {
            i = code.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            i += 2;
        } else if (c == 'R' && i + 1 < n && code[i + 1] == '"' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
            const size_t open = code.find('(', i + 2);
            if (open == std::string::npos)
                break;
            const std::string end = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const size_t close = code.find(end, open);
            if (close == std::string::npos)
                break;
            out.push_back(code.substr(open + 1, close - open - 1));
            i = close + end.size();
        } else if (c == '"') {
            std::string literal;
            for (++i; i < n && code[i] != '"'; ++i) {
                if (code[i] == '\\' && i + 1 < n)
                    ++i;
                literal += code[i];
            }
            out.push_back(literal);
            ++i;
        } else if (c == '\'' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
            for (++i; i < n && code[i] != '\''; ++i)
                if (code[i] == '\\')
                    ++i;
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// A text that reads as a key: "#" and a word. Colours ("#FF8000") are not keys.
bool IsKey(const std::string& text) {
    static const std::regex key("#[A-Za-z][A-Za-z0-9_]*");
    static const std::regex colour("#([0-9A-Fa-f]{3,4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})");
    return std::regex_match(text, key) && !std::regex_match(text, colour);
}

Json Fixture(const std::string& name) {
    return Json::parse(Read(K_ROOT / "tools/game-server/fixtures" / (name + ".json")));
}

// Every value stored under `key` anywhere in a document.
void FindAll(const Json& node, const std::string& key, std::vector<Json>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == key)
                out.push_back(it.value());
            FindAll(it.value(), key, out);
        }
    } else if (node.is_array()) {
        for (const Json& element : node) FindAll(element, key, out);
    }
}

std::string Text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The texts of `field` in every element of the list `list` of the fixtures.
std::set<std::string> Fields(const Json& document, const std::string& list,
                             const std::string& field) {
    std::vector<Json> lists;
    FindAll(document, list, lists);
    std::set<std::string> out;
    // Lists may nest (quest slots hold lists of quests).
    std::function<void(const Json&)> take = [&](const Json& element) {
        if (element.is_array())
            for (const Json& inner : element) take(inner);
        else if (element.is_object() && element.contains(field))
            out.insert(Text(element[field]));
    };
    for (const Json& found : lists) take(found);
    EXPECT_FALSE(out.empty()) << "no \"" << field << "\" in \"" << list << "\"";
    return out;
}

std::set<std::string> Numbers(int from, int to) {
    std::set<std::string> out;
    for (int i = from; i <= to; ++i) out.insert(std::to_string(i));
    return out;
}

void StringsOf(const Json& node, std::set<std::string>& out) {
    if (node.is_string())
        out.insert(node.get<std::string>());
    for (const Json& element : node)
        if (node.is_structured())
            StringsOf(element, out);
}

class KeySet {
public:
    void Add(const std::string& key, const std::string& from) { m_keys.emplace(key, from); }
    const std::map<std::string, std::string>& Keys() const { return m_keys; }

private:
    std::map<std::string, std::string> m_keys;  // key -> where it was found first
};

class KeyCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        initialData = Fixture("initial_data");
        serverEvents = Fixture("server_events");
        quests = Fixture("quests");
    }

    // The suffixes each prefix of the client takes, and where they come from.
    static std::map<std::string, std::function<std::set<std::string>()>> PrefixRules() {
        const auto wholeKey = [] { return std::set<std::string>{""}; };
        const auto eventSuffixes = [] {
            std::set<std::string> out;
            for (const std::string& type : Fields(serverEvents, "events", "event_type"))
                out.insert(FightScreenEvent::Suffix(std::stoi(type)));
            return out;
        };
        const auto classes = [] {
            // The class icons of every class, and of the campaign's opponents.
            std::set<std::string> out = {"0", "1", "2"};
            for (const std::string& name : Fields(initialData, "node_data", "npc_class"))
                if (auto value = ParseEClass(name))
                    out.insert(std::to_string(static_cast<int>(*value)));
            return out;
        };
        return {
            // Item definitions by id; owned items, chests and the forge name them so.
            {"#item_name_", [] { return Fields(initialData, "items_definition", "excel_id"); }},
            {"#talent_name_", [] { return Fields(initialData, "talent_definitions", "excel_id"); }},
            {"#talent_desc_",
             [] { return Fields(initialData, "talent_upgrade_definitions", "effect"); }},
            {"#talent_requirement_",
             [] { return Fields(initialData, "talent_upgrade_definitions", "requirement"); }},
            {"#chapter_title_", [] { return Fields(initialData, "chapter_data", "excel_id"); }},
            {"#chapter_subtitle_", [] { return Fields(initialData, "chapter_data", "excel_id"); }},
            {"#map_name_", [] { return Fields(initialData, "map_data", "excel_id"); }},
            {"#village_building_title_",
             [] { return Fields(initialData, "village_buildings", "building_type"); }},
            {"#village_building_description_",
             [] { return Fields(initialData, "village_buildings", "building_type"); }},
            {"#quest_name_", [] { return Fields(quests, "slots", "id"); }},
            {"#quest_description_", [] { return Fields(quests, "slots", "id"); }},
            // The notices of an event take the suffix of its type.
            {"#start_new_event_", eventSuffixes},
            {"#ending_soon_event_", eventSuffixes},
            {"#end_event_", eventSuffixes},
            // Enumerations: every value the client can hold.
            {"#rarity_", [] { return Numbers(1, 6); }},             // EItemRarityType
            {"#item_type_", [] { return Numbers(0, 20); }},         // ERawItemType
            {"#enemy_type_", [] { return Numbers(0, 3); }},         // EEnemyTitle
            {"#combat_difficulty_", [] { return Numbers(0, 3); }},  // EEnemyDifficulty
            {"#character_class_", classes},
            {"#RANK_", [] { return Numbers(0, ArenaScreens::K_RANKS - 1); }},
            {"#tip_", [] { return Numbers(0, GameState::K_TIP_COUNT - 1); }},
            {"#delete_account_question_",
             [] { return Numbers(1, SettingsSectionAccount::K_DELETION_CONFIRMATIONS); }},
            // The class selector's three information lines per class name.
            {"#information_",
             [] {
                 std::set<std::string> out;
                 for (const char* name : {"KNIGHT", "WARRIOR", "ROGUE"})
                     for (int line = 0; line < 3; ++line)
                         out.insert(std::string(name) + "_" + std::to_string(line));
                 return out;
             }},
            // Class labels used whole.
            // Account answers that start so are error keys of the server.
            {"#ERR_", ServerErrorCodes},
            {"#KNIGHT_", wholeKey},
            {"#WARRIOR_", wholeKey},
            {"#ROGUE_", wholeKey},
        };
    }

    // The codes the server's modules send ("ERR_NOT_ENOUGH_ENERGY"), without "ERR_".
    static std::set<std::string> ServerErrorCodes() {
        static const std::regex code(R"(\bERR_([A-Z_]+)\b)");
        std::set<std::string> out;
        for (const auto& entry :
             fs::recursive_directory_iterator(K_ROOT / "tools/game-server/src")) {
            if (entry.path().extension() != ".js")
                continue;
            const std::string text = Read(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it)
                out.insert((*it)[1].str());
        }
        return out;
    }

    // Keys written in the client's sources, and the prefixes found there.
    static void CollectSources(KeySet& keys, std::map<std::string, std::string>& prefixes) {
        for (const std::string& dir : K_CLIENT_DIRS) {
            for (const auto& entry : fs::recursive_directory_iterator(K_ROOT / dir)) {
                const std::string ext = entry.path().extension().string();
                if (ext != ".cpp" && ext != ".h")
                    continue;
                const std::string from = fs::relative(entry.path(), K_ROOT).string();
                for (const std::string& literal : StringLiterals(Read(entry.path()))) {
                    if (!IsKey(literal))
                        continue;
                    if (literal.back() == '_')
                        prefixes.emplace(literal, from);
                    else
                        keys.Add(literal, from);
                }
            }
        }
    }

    // "#" strings of the assets and the fixtures; opponents' names.
    static void CollectData(KeySet& keys) {
        std::vector<fs::path> documents;
        for (const auto& entry : fs::recursive_directory_iterator(K_ROOT / "assets"))
            if (entry.path().extension() == ".json")
                documents.push_back(entry.path());
        for (const auto& entry : fs::directory_iterator(K_ROOT / "tools/game-server/fixtures"))
            if (entry.path().extension() == ".json")
                documents.push_back(entry.path());
        for (const fs::path& path : documents) {
            const Json document = Json::parse(Read(path));
            std::set<std::string> strings;
            StringsOf(document, strings);
            const std::string from = fs::relative(path, K_ROOT).string();
            for (const std::string& text : strings)
                if (IsKey(text))
                    keys.Add(text, from);

            // An NPC's name reaches the screen as the text of "#" + its name:
            // the campaign's opponents and every character marked as an NPC.
            std::vector<Json> nodes;
            FindAll(document, "node_data", nodes);
            std::vector<Json> characters;
            for (const Json& list : nodes)
                for (const Json& node : list) characters.push_back(node);
            CollectNpcs(document, characters);
            for (const Json& character : characters) {
                if (!character.is_object() || !character.contains("character_name"))
                    continue;
                const std::string name = Text(character["character_name"]);
                if (!name.starts_with('$'))
                    keys.Add("#" + name, from + " (character_name)");
            }
        }
    }

    static void CollectNpcs(const Json& node, std::vector<Json>& out) {
        if (node.is_object() && node.contains("is_npc") && node["is_npc"] == true)
            out.push_back(node);
        if (node.is_structured())
            for (const Json& element : node) CollectNpcs(element, out);
    }

    // The server's modules: "#" strings, error codes (shown as the text of
    // "#" + the code) and the names it gives its own NPCs.
    static void CollectServer(KeySet& keys) {
        static const std::regex quoted(R"((['"`])(#[A-Za-z][A-Za-z0-9_]*)\1)");
        static const std::regex code(R"(\bERR_[A-Z_]+\b)");
        static const std::regex npc(R"(character_name:\s*'([A-Za-z][A-Za-z0-9_]*)')");
        for (const auto& entry :
             fs::recursive_directory_iterator(K_ROOT / "tools/game-server/src")) {
            if (entry.path().extension() != ".js")
                continue;
            const std::string text = Read(entry.path());
            const std::string from = fs::relative(entry.path(), K_ROOT).string();
            for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
                if (IsKey((*it)[2]))
                    keys.Add((*it)[2], from);
            for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it)
                keys.Add("#" + it->str(), from + " (error code)");
            for (std::sregex_iterator it(text.begin(), text.end(), npc), end; it != end; ++it)
                keys.Add("#" + (*it)[1].str(), from + " (character_name)");
        }
    }

    static inline Json initialData;
    static inline Json serverEvents;
    static inline Json quests;
};

TEST_F(KeyCoverage, EveryKeyTheClientCanShowHasATextInEveryLanguage) {
    KeySet keys;
    std::map<std::string, std::string> prefixes;
    CollectSources(keys, prefixes);
    CollectData(keys);
    CollectServer(keys);

    const auto rules = PrefixRules();
    for (const auto& [prefix, from] : prefixes) {
        const auto rule = rules.find(prefix);
        if (rule == rules.end()) {
            ADD_FAILURE() << from << ": the prefix \"" << prefix
                          << "\" has no rule saying which values complete it";
            continue;
        }
        for (const std::string& suffix : rule->second()) keys.Add(prefix + suffix, from);
    }
    for (const auto& [prefix, rule] : rules)
        EXPECT_TRUE(prefixes.count(prefix))
            << "the rule for \"" << prefix << "\" is no longer used";
    // The collector sees what it must: a few keys from each source.
    for (const char* known : {"#OK", "#item_name_1000", "#talent_name_3", "#npc_0", "#npc_tower",
                              "#energy", "#event_guild_war", "#ERR_NOT_ENOUGH_ENERGY"})
        EXPECT_TRUE(keys.Keys().count(known)) << known;

    for (int value = 0; value <= 9; ++value) {
        const auto language = static_cast<Language>(value);
        const std::string name = ToLowerName(language);
        Dictionary texts;
        LocalizationParser::SplitTxtGrid(Read(K_ROOT / "assets/Localization" / (name + ".txt")),
                                         texts);
        std::string missing;
        size_t count = 0;
        for (const auto& [key, from] : keys.Keys()) {
            const auto found = texts.find(key);
            if (found != texts.end() && !found->second.empty())
                continue;
            ++count;
            missing += "\n  " + key + "  (" + from + ")";
        }
        EXPECT_EQ(count, 0u) << name << " lacks " << count << " texts:" << missing;
    }
}

TEST(KeyCoverageFiles, TheCatalogueNamesAreTheGeneratorsOutput) {
    const std::string command =
        "python3 '" + (K_ROOT / "tools/gen-catalogue-texts/gen.py").string() + "' --check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    EXPECT_EQ(pclose(pipe), 0) << output;
}

TEST(KeyCollector, ReadsLiteralsOutsideCommentsAndTellsKeysFromColours) {
    const std::string code = R"code(
        // "#in_a_comment"
        /* "#in_a_block" */
        Show("#shown"); char q = '"'; int n = 1'000; Show("#after_quote");
        Show(R"(#raw)"); Show("#prefix_" + id); Show("a \"#escaped\" text");
    )code";
    const std::vector<std::string> literals = StringLiterals(code);
    EXPECT_EQ(literals, (std::vector<std::string>{"#shown", "#after_quote", "#raw", "#prefix_",
                                                  "a \"#escaped\" text"}));
    EXPECT_TRUE(IsKey("#shown"));
    EXPECT_TRUE(IsKey("#prefix_"));
    EXPECT_FALSE(IsKey("#FF8000"));
    EXPECT_FALSE(IsKey("#C8C8C8FF"));
    EXPECT_FALSE(IsKey("#1234"));
    EXPECT_FALSE(IsKey("a #key"));
}

}  // namespace
}  // namespace Korvane::Localization
