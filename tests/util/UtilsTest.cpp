// Game-level helpers: rarity markers, player names, name input filter,
// difficulty icon, weapon kinds, one-shot analytics, message boxes, clipboard.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/util/MessageBoxHook.h"
#include "foundation/util/Utils.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clipboard.h"
#include "tests/support/TempFolder.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

TEST(RarityMarkers, OnlyTheLowestMarkerPresentIsColoured) {
    // One call colours a single marker wherever it occurs. With @2 and @4 present, @2 becomes
    // #3DFF57 and @4 stays as it was, while two @3 both become #33A8FF. Digits outside 1 to 5, or
    // no digit, leave the text alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<color=#@1>Junk</color>", "<color=#DBDBDB>Junk</color>"},
        {"<color=#@2>a</color> <color=#@4>b</color>",
         "<color=#3DFF57>a</color> <color=#@4>b</color>"},
        {"<color=#@3>x</color><color=#@3>y</color>",
         "<color=#33A8FF>x</color><color=#33A8FF>y</color>"},
        {"<color=#@4>Epic</color>", "<color=#E361FF>Epic</color>"},
        {"<color=#@5>Legend</color>", "<color=#FF992E>Legend</color>"},
        {"<color=#@6>Runic</color>", "<color=#@6>Runic</color>"},  // 6 is no marker
        {"no markers at all", "no markers at all"},
        {"=#@0> =#@7> =#@>", "=#@0> =#@7> =#@>"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Utils::SetRarityColorToText(text), expected) << text;
}

TEST(PlayerNames, CodeAfterTheLastHashIsGreyOrDropped) {
    struct Case {
        std::string name, coloured, withoutCode;
    };
    // The split is at the last hash, which belongs to the code: A#b#99 gives the name A#b and the
    // code #99. A name may end up empty, as with #7, and a bare hash at the end still counts as a
    // code.
    const std::vector<Case> cases = {
        {"Ana#1234", "Ana<color=#C3C3C3FF>#1234</color>", "Ana"},
        {"Plain", "Plain", "Plain"},
        {"A#b#99", "A#b<color=#C3C3C3FF>#99</color>", "A#b"},
        {"#7", "<color=#C3C3C3FF>#7</color>", ""},
        {"Trail#", "Trail<color=#C3C3C3FF>#</color>", "Trail"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetNameWithCodeColor(c.name), c.coloured) << c.name;
        EXPECT_EQ(Utils::GetNameWithoutCode(c.name), c.withoutCode) << c.name;
    }
}

TEST(NameInput, ForbiddenCharactersBecomeNull) {
    // The list is UTF-8 while the character arrives as one char32_t, so ñ and 中 match only if the
    // list is decoded into code points instead of compared byte by byte.
    const std::string forbidden = "#@ <>ñ中";
    const std::vector<std::pair<char32_t, char32_t>> cases = {
        {U'a', U'a'},   {U'#', U'\0'},  {U' ', U'\0'}, {U'ñ', U'\0'},
        {U'中', U'\0'}, {U'文', U'文'}, {U'n', U'n'},
    };
    for (const auto& [c, expected] : cases) {
        EXPECT_EQ(Utils::ValidateChar(forbidden, c), expected) << static_cast<uint32_t>(c);
    }
    // An empty list forbids nothing, so even a hash passes.
    EXPECT_EQ(Utils::ValidateChar("", U'#'), U'#');
    EXPECT_EQ(Utils::ValidateChar("\xFF\xFE", U'a'), U'a');  // a damaged list never crashes
}

TEST(EnemyDifficulty, BoundsGiveZero) {
    CharacterData player;
    player.Attack = 600.7f;
    player.Defense = 399.6f;  // strength floor(1000.3) = 1000
    // At strength 1000, above 1300 gives 2 and strictly between 1100 and 1300 gives 1, while both
    // bounds and the lower values give 0. The floor matters: with 1000.3 the upper bound would be
    // above 1300, and an enemy of 1300 would give 1. NaN fails the comparisons and ends at 0,
    // while infinity passes the upper one.
    const std::vector<std::pair<float, int>> cases = {
        {1350, 2},
        {1301, 2},
        {1300, 0},
        {1299, 1},
        {1200, 1},
        {1101, 1},
        {1100, 0},
        {1050, 0},
        {1000, 0},
        {0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 2},
    };
    for (const auto& [enemy, expected] : cases) {
        EXPECT_EQ(Utils::GetEnemyDifficulty(enemy, player), expected) << enemy;
    }
    // Without a player argument the shared CharacterManager::Player is used: 500 + 500 is again
    // 1000, so 1350 gives 2.
    CharacterManager::Player.Attack = 500;
    CharacterManager::Player.Defense = 500;
    EXPECT_EQ(Utils::GetEnemyDifficulty(1350), 2);
    // The player is static and this test has no fixture to clean up, so the values are put back to
    // zero here for the tests that follow.
    CharacterManager::Player.Attack = 0;
    CharacterManager::Player.Defense = 0;
}

TEST(WeaponKinds, TwoHandedDaggerShield) {
    struct Case {
        EPickableObjectType type;
        bool twoHanded, dagger, shield;
    };
    using T = EPickableObjectType;
    // The three questions exclude each other: a type answers yes to one at most. SHORT_WEAPON is
    // what counts as a dagger, and the one-handed long weapons answer no to all three.
    const std::vector<Case> cases = {
        {T::SHIELD, false, false, true},
        {T::SHORT_WEAPON, false, true, false},
        {T::LONG_WEAPON_1H_SWORD, false, false, false},
        {T::LONG_WEAPON_1H_MACE, false, false, false},
        {T::LONG_WEAPON_1H_AXE, false, false, false},
        {T::LONG_WEAPON_1H_HAMMER, false, false, false},
        {T::LONG_WEAPON_2H_SWORD, true, false, false},
        {T::LONG_WEAPON_2H_MACE, true, false, false},
        {T::LONG_WEAPON_2H_AXE, true, false, false},
        {T::LONG_WEAPON_2H_HAMMER, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::Is2hPickableObjectType(c.type), c.twoHanded) << static_cast<int>(c.type);
        EXPECT_EQ(Utils::IsDaggerPickableObjectType(c.type), c.dagger) << static_cast<int>(c.type);
        EXPECT_EQ(Utils::IsShieldPickableObjectType(c.type), c.shield) << static_cast<int>(c.type);
    }
}

// Helpers that touch the settings store, the texts and the message box.
class UtilsServices : public ::testing::Test {
protected:
    // The services used here are global to the process, so they are pointed at temporary folders
    // before a test runs. The language file has to be written and the asset root set before
    // LoadLanguage can find the text.
    void SetUp() override {
        Platform::DataFolder::Set(m_data.Path());
        Platform::KeyValueStore::Instance().Open(m_data.Path() / "prefs.json");
        // With no service set, events go to the local recorder that Analytics::Local returns,
        // where a test can read them.
        Platform::Analytics::SetService(nullptr);
        m_savedRoot = Platform::Assets::Root();
        std::filesystem::create_directories(m_assets.Path() / "Localization");
        // There is no entry for #lore_medals, and CurrencyInfoBoxes relies on that to see the bare
        // key shown.
        Platform::Files::WriteAtomically(m_assets.Path() / "Localization" / "english.txt",
                                         "#OK=Ok\n#notice=Notice\n#information=Information\n"
                                         "#not_enough_equip_inventory_space=Inventory full\n"
                                         "#lore_gold=Gold text\n#lore_energy=Energy text\n"
                                         "#lore_scroll_talent=Talent text");
        Platform::Assets::SetRoot(m_assets.Path());
        // Texts loaded by an earlier test are dropped first, so that only this fixture's strings
        // can answer.
        LocalizationManager::Shutdown();
        LocalizationManager::LoadHelperEnglishLanguage();
        LocalizationManager::LoadLanguage(Localization::Language::English);
        MessageBoxHook::SetHandler([this](const MessageBoxRequest& r) { m_boxes.push_back(r); });
    }
    void TearDown() override {
        // The handler captures this and writes to m_boxes, so it must be gone before the fixture
        // is.
        MessageBoxHook::SetHandler(nullptr);
        LocalizationManager::Shutdown();
        Platform::Assets::SetRoot(m_savedRoot);
        Platform::Analytics::SetService(nullptr);
    }

    Platform::Testing::TempFolder m_data;
    Platform::Testing::TempFolder m_assets;
    // The asset root as it was before SetUp, put back in TearDown because later tests in the same
    // process share it.
    std::filesystem::path m_savedRoot;
    std::vector<MessageBoxRequest> m_boxes;
};

TEST_F(UtilsServices, OneShotDesignEventIsSentOncePerInstall) {
    auto* analytics = Platform::Analytics::Local();
    ASSERT_NE(analytics, nullptr);
    Utils::SetNewNoRepeatDesignEvent("FTUE_Seleccionar_una_clase");
    Utils::SetNewNoRepeatDesignEvent("FTUE_Seleccionar_una_clase");
    Utils::SetNewNoRepeatDesignEvent("FTUE_Otro");
    // Three calls with two different names leave two events. The assert also guards the indexing
    // below.
    ASSERT_EQ(analytics->Events().size(), 2u);
    EXPECT_EQ(analytics->Events()[0].name, "FTUE_Seleccionar_una_clase");
    EXPECT_EQ(analytics->Events()[0].ToJsonLine(),
              R"({"kind":"design","name":"FTUE_Seleccionar_una_clase"})");
    EXPECT_TRUE(GameState::GetDesignEventDone("FTUE_Seleccionar_una_clase"));

    // A new run: the store is saved at quit, the start-up reset runs, the
    // class-pick flag is kept and the event is not sent again.
    ASSERT_TRUE(GameState::SaveState());
    // Opening the same path again loads what was just saved, as a fresh start would. The flag
    // therefore counts only if it reached the disk and also survives the reset on the next line.
    Platform::KeyValueStore::Instance().Open(m_data.Path() / "prefs.json");
    GameState::ResetDataForGameReset();
    // The two events sent earlier are removed, so an empty list afterwards proves that the
    // repeated call sent nothing.
    analytics->Clear();
    Utils::SetNewNoRepeatDesignEvent("FTUE_Seleccionar_una_clase");
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(UtilsServices, InventorySpaceCheckTellsThePlayerWhenFull) {
    CharacterData character;
    // The limit is inclusive: 9 + 1 = 10 still fits, while 9 + 2 = 11 does not. Only the refusal
    // opens a box.
    character.InventoryMaxCapacityWeapons = 10;
    character.InventoryWeaponsCount = 9;
    EXPECT_TRUE(Utils::HandleEnoughEquipInventorySpace(character, 1, EItemType::PICKABLE));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(Utils::HandleEnoughEquipInventorySpace(character, 2, EItemType::PICKABLE));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].title, "Notice");
    EXPECT_EQ(m_boxes[0].text, "Inventory full");
    EXPECT_EQ(m_boxes[0].buttonText, "Ok");
    EXPECT_EQ(m_boxes[0].color, EColor::BLUE);
    // The box only informs, so its button carries no action.
    EXPECT_FALSE(m_boxes[0].buttonAction);
}

TEST_F(UtilsServices, CurrencyInfoBoxes) {
    struct Case {
        Currency currency;
        const char* text;  // nullptr: no box
    };
    // A value outside the enum, such as 999, is treated like a currency without a text: no box
    // opens.
    const std::vector<Case> cases = {
        {Currency::Gold, "Gold text"},
        {Currency::EnergyPack2, "Energy text"},
        {Currency::ScrollTalent, "Talent text"},
        {Currency::Medals, "#lore_medals"},  // no text shipped: the key shows
        {Currency::Keys, nullptr},
        {Currency::Runes, nullptr},
        {Currency::Energy, nullptr},
        {static_cast<Currency>(999), nullptr},
    };
    for (const auto& c : cases) {
        // Boxes from the previous row are cleared, so the count of one belongs to this currency
        // alone.
        m_boxes.clear();
        Utils::ShowCurrencyInfo(c.currency);
        if (!c.text) {
            EXPECT_TRUE(m_boxes.empty()) << static_cast<int>(c.currency);
            continue;
        }
        ASSERT_EQ(m_boxes.size(), 1u) << static_cast<int>(c.currency);
        // Title and button are INFORMATION and OK, not the Information and Ok of the English file.
        // The inventory box above does show that file's Notice and Ok.
        EXPECT_EQ(m_boxes[0].title, "INFORMATION");
        EXPECT_EQ(m_boxes[0].buttonText, "OK");
        EXPECT_EQ(m_boxes[0].text, c.text);
        EXPECT_EQ(m_boxes[0].color, EColor::BLUE);
    }
    // Packs of one kind share a key: EnergyPack1 and EnergyPack3 both give #lore_energy. A similar
    // name is no guide, since ProtectionTime1 has a key and ProtectionHour has none.
    const std::vector<std::pair<Currency, const char*>> keys = {
        {Currency::Gold, "#lore_gold"},
        {Currency::Gems, "#lore_gems"},
        {Currency::Medals, "#lore_medals"},
        {Currency::Tharnite, "#lore_tharnite"},
        {Currency::EnergyPack1, "#lore_energy"},
        {Currency::EnergyPack3, "#lore_energy"},
        {Currency::ManaPack1, "#lore_mana"},
        {Currency::ManaPack3, "#lore_mana"},
        {Currency::ProtectionTime1, "#lore_protection"},
        {Currency::ProtectionTime3, "#lore_protection"},
        {Currency::ScrollName, "#lore_scroll_name"},
        {Currency::ScrollClass, "#lore_scroll_class"},
        {Currency::Rage, "#lore_rage"},
        {Currency::CloneTool, "#lore_clone_tool"},
        {Currency::ProtectionHour, nullptr},
        {Currency::VillageTharnite, nullptr},
    };
    for (const auto& [currency, key] : keys) {
        auto found = Utils::GetCurrencyInfoKey(currency);
        if (key) {
            EXPECT_EQ(found, key) << static_cast<int>(currency);
        } else {
            EXPECT_EQ(found, std::nullopt) << static_cast<int>(currency);
        }
    }
}

TEST_F(UtilsServices, WithoutDialogsTheBoxIsLogged) {
    // This takes away the handler installed by SetUp. The request must then still leave its text
    // in the log instead of being lost.
    MessageBoxHook::SetHandler(nullptr);
    Platform::LogCapture log;
    Utils::ShowCurrencyInfo(Currency::Gold);
    EXPECT_TRUE(log.Contains("Gold text"));
}

TEST(Clipboard, CopiesWithoutLoggingTheText) {
    // The capture starts before the copy, so a line logged during the call would be caught.
    Platform::LogCapture log;
    Utils::CopyToClipboard("RECOVERY-CODE-77");
    EXPECT_EQ(Platform::Clipboard::GetText(), "RECOVERY-CODE-77");
    EXPECT_FALSE(log.Contains("RECOVERY-CODE-77"));
    // The clipboard outlives the test, so the copied text is removed for whatever runs next.
    Platform::Clipboard::Clear();
}

}  // namespace
}  // namespace Korvane
