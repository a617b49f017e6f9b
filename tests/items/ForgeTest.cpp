// The forge screen and its hammering game, played through the server's
// messages and taps on the forge's own layout: options and rows, choices and
// their undoing, the totals, the forge command and its answers, and the game
// on a manual clock.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/Constants.h"
#include "items/data/ForgeData.h"
#include "items/data/ForgeShadersData.h"
#include "items/forge/ForgeCritChance.h"
#include "items/forge/ForgeEffect.h"
#include "items/forge/ForgeItemButton.h"
#include "items/forge/ForgeManager.h"
#include "items/forge/ForgeMinigameUI.h"
#include "items/forge/ForgeRarity.h"
#include "items/forge/ForgeScene.h"
#include "items/forge/ItemEffect.h"
#include "menu/shop/ShopGemsPopUp.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITree.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

using Json = nlohmann::ordered_json;
using Platform::UITree::Click;

// Root of the forge's main panel. Tap, Shown, ActiveChildren and TypeName prefix their paths with
// it; the confirm box, message box, back button and hammering game lie outside it and are
// addressed by full path.
constexpr const char* kMain = "Forge/Main";

// Builds the server's forge data as parallel arrays of strings, where entry i of values, prices
// and currencies describes one option. The argument sizes only the rarity arrays; there are two
// crit chances and two effects whatever it is. Options(3) gives rarities 1, 2, 3 at prices 10, 20,
// 30 in currencies 22, 2, 22. The second effect's colour, zzz, is deliberately not a colour.
Json Options(int rarities = 3) {
    Json values = Json::array(), prices = Json::array(), currencies = Json::array();
    // COMMON for Runes, UNCOMMON for Gems, RARE for Runes, ...
    for (int r = 1; r <= rarities; ++r) {
        values.push_back(std::to_string(r));
        prices.push_back(std::to_string(10 * r));
        // Even rarities cost Gems (2) and odd ones Runes (22), so a test picks the currency it
        // needs through the rarity: rarity 2 costs 20 Gems, rarity 3 costs 30 Runes.
        currencies.push_back(r % 2 == 0 ? "2" : "22");
    }
    return Json{{"rarities", values},
                {"rarities_prices", prices},
                {"rarities_currencies", currencies},
                {"crit_chances", {"5", "10"}},
                {"crit_chances_prices", {"15", "500"}},
                {"crit_chances_currencies", {"22", "1"}},
                {"effects", {"1", "2"}},
                {"effects_prices", {"25", "30"}},
                {"effects_currencies", {"22", "2"}},
                {"effects_colors", {"#3DFF57", "zzz"}},
                {"effects_name_keys", {"#forge_effect_1", "#forge_effect_2"}}};
}

// Helmets (raw type 0) have stats at every rarity; the fixture's bases are
// 5001.. for helmets.
Json HelmetStats() {
    Json list = Json::array();
    // Later expectations are derived from these formulas: rarity 3 gives record 7003 with a
    // max_defense of 16 * 3 = 48. Changing them means changing the tests that read the preview or
    // the forge command.
    for (int r = 1; r <= 6; ++r)
        list.push_back({{"excel_id", std::to_string(7000 + r)},
                        {"item_definition_excel_id", std::to_string(5000 + r)},
                        {"rarity", std::to_string(r)},
                        {"attack", "0"},
                        {"max_attack", "0"},
                        {"defense", std::to_string(4 * r)},
                        {"max_defense", std::to_string(16 * r)}});
    return list;
}

// Builds a fresh forge screen and gem shop for each test and gives the player 500 Runes and 500
// Gems, enough for the combinations chosen here, so a shortfall occurs only where a test lowers a
// balance.
class ForgeTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        ForgeShadersData::rimColors = {{1, {0.2f, 1.0f, 0.3f, 1.0f}},
                                       {2, {0.2f, 0.6f, 1.0f, 1.0f}}};
        forge = ForgeScene::Build();
        gems = ShopGemsPopUp::Create(canvas);
        // The shortfall tests watch this pop-up's active state to see whether the forge sent the
        // player to the gem shop.
        references->shopGemsPopUp = gems;
        CharacterManager::Player.SetCurrencyQuantity(Currency::Runes, 500);
        CharacterManager::Player.SetCurrencyQuantity(Currency::Gems, 500);
    }
    // The forge data, the rim colours and the tutorial flag are static or singleton state that
    // outlives the fixture. Without this reset a test would start with the previous one's options,
    // or with the flag a running hammering game had set.
    void TearDown() override {
        ForgeData::ResetForTesting();
        ForgeShadersData::rimColors.clear();
        GlobalInfo::GetInstance().IsTutorialInProcess = false;
        ItemsTest::TearDown();
    }

    // Opens the forge and answers its data request.
    void Open(const Json& options = Options()) {
        // The reply below is delivered whether or not this opening sent a request. That lets a
        // test call Open in a loop and hand over different options each time.
        forge->OpenForge();
        Settle();
        DeliverSubcommand(Sub("s_update_forge_data", {{"response", options}}));
        Settle();
    }
    // Delivers the stats reply unprompted, so it also works when the records are already known.
    // Until it arrives the forge button stays greyed.
    void DeliverStats(const Json& records = HelmetStats()) {
        DeliverSubcommand(Sub("s_send_forge_item_stats", {{"response", records}}));
        Settle();
    }
    // Taps an object under the main panel and lets the screen settle. An object that can't be
    // found or clicked is recorded as a non-fatal failure with its reason, and the click is still
    // tried; callers wrap the call in ASSERT_TRUE to stop there.
    bool Tap(const std::string& path) {
        const std::string full = std::string(kMain) + "/" + path;
        auto object = Platform::UITree::Find(full, true);
        if (!object)
            ADD_FAILURE() << full << " not found";
        else if (const std::string why = Platform::UITree::WhyNotClickable(*object); !why.empty())
            ADD_FAILURE() << full << ": " << why;
        const bool clicked = Click(full);
        Settle();
        return clicked;
    }
    void TypeName(const std::string& name) {
        Platform::UITree::Type(std::string(kMain) + "/NameInput", name);
        Settle();
    }
    // A helmet, a rarity and a name chosen, the helmet stats known.
    void ChooseHelmet(int rarity, const std::string& name = "Dawnbreaker") {
        // Looks and rarities are toggles, so this helper needs a forge with neither chosen: with
        // Look1000 already selected, this tap would clear it. A failed ASSERT here leaves only the
        // helper, not the calling test.
        ASSERT_TRUE(Tap("Looks/Look1000"));
        DeliverStats();
        ASSERT_TRUE(Tap("Rarities/Rarity" + std::to_string(rarity)));
        TypeName(name);
    }
    // The lookup takes in inactive objects, and the hierarchy check then decides, so an object
    // under a hidden parent counts as not shown. A path that isn't found reads as not shown too.
    bool Shown(const std::string& path) const {
        auto object = Platform::UITree::Find(std::string(kMain) + "/" + path, true);
        return object && object->ActiveInHierarchy();
    }
    // The rows under a container that show.
    int ActiveChildren(const std::string& path) const {
        // Inactive children are skipped, so rows that exist but are hidden don't count. A
        // container that isn't found, or one inside a closed screen, gives 0.
        auto parent = Platform::UITree::Find(std::string(kMain) + "/" + path, true);
        int count = 0;
        if (parent)
            for (size_t i = 0; i < parent->GetTransform().ChildCount(); ++i)
                if (Platform::Transform* child = parent->GetTransform().GetChild(i);
                    child && child->GetGameObject().ActiveInHierarchy())
                    ++count;
        return count;
    }
    // Delivers the reply to the forge command. The same string field carries either the id of the
    // forged item or a refusal code, and the forge has to tell them apart.
    void Answer(const std::string& response) {
        DeliverSubcommand(Sub("s_trigger_forge_item_creation_output", {{"response", response}}));
        Settle();
    }
    // Says yes to the forge's question. The currency check and the sending of the command both
    // come after this press, so tests look at messages and commands once it returns.
    void Confirm() {
        ASSERT_TRUE(Click("ForgeConfirmBox/Panel/YesButton"));
        Settle();
    }

    Platform::Ref<ForgeManager> forge;
    Platform::Ref<ShopGemsPopUp> gems;
};

// No reply is delivered here, so the list of looks is shown to depend on local item definitions
// and not on the server's forge data.
TEST_F(ForgeTest, TheFirstOpeningAsksForTheDataAndListsTheHelmets) {
    forge->OpenForge();
    Settle();
    EXPECT_EQ(CommandData("c_get_forge_data").size(), 1u);
    std::vector<std::string> looks;
    for (const auto& button : forge->ItemButtons())
        looks.push_back(button->GetGameObject().GetName());
    EXPECT_EQ(looks, (std::vector<std::string>{"Look1000", "Look1010", "Look1020"}));
}

// The second message has to replace the rows of the first. Rows that were appended instead would
// give 4 chances, 4 effects and 6 rarities.
TEST_F(ForgeTest, ASecondForgeDataMessageShowsEachOptionOnce) {
    Open();
    DeliverSubcommand(Sub("s_update_forge_data", {{"response", Options()}}));
    Settle();
    EXPECT_EQ(ActiveChildren("CritChances"), 2);
    EXPECT_EQ(ActiveChildren("Effects"), 2);
    EXPECT_EQ(ActiveChildren("Rarities"), 3);
}

// At most six rarity rows show, however many options arrive. The cases run in sequence on one
// screen, so going from 8 options to 0 also checks that rows shown earlier are hidden again.
TEST_F(ForgeTest, RarityRowsFollowTheNumberOfOptions) {
    struct Case {
        int options;
        int shown;
    };
    for (const Case c : {Case{3, 3}, Case{6, 6}, Case{8, 6}, Case{0, 0}}) {
        SCOPED_TRACE(c.options);
        Open(Options(c.options));
        EXPECT_EQ(ActiveChildren("Rarities"), c.shown);
        // The forge's parent is the whole screen. Closing it makes the next round's Open a real
        // reopening.
        forge->GetTransform().GetParent()->GetGameObject().SetActive(false);
        Settle();
    }
}

TEST_F(ForgeTest, ARarityRowShowsItsTierKeyAtOnce) {
    Open(Options(4));
    // The row index counts from 0 and the rarity from 1: row 3 is rarity 4, with key #rarity_4 but
    // colour entry 3.
    const ForgeRarity* row = forge->_forgeRarities[3].Get();
    EXPECT_EQ(row->_tierLocalizedText->localizationKey, "#rarity_4");
    EXPECT_EQ(Platform::UITree::ReadText(std::string(kMain) + "/Rarities/Rarity4/Tier"),
              Localization::LocalizationManager::GetLocalizedValue("#rarity_4"));
    EXPECT_EQ(row->_tierBorder->GetColor(), Constants::K_COLOR_RARITIES[3]);
}

TEST_F(ForgeTest, AnEffectBadgeShowsItsIconOrTheDefault) {
    auto badge = Platform::GameObject::Create("Badge")->AddComponent<ItemEffect>();
    badge->_image = badge->GetGameObject().AddComponent<Platform::Image>();
    badge->_defaultIcon = "GUI/Effects/none";
    badge->_effectIcons = {"GUI/Effects/0", "GUI/Effects/1", "GUI/Effects/2"};
    badge->GetGameObject().SetActive(false);
    const std::pair<int, const char*> cases[] = {{-1, "GUI/Effects/none"},
                                                 {2, "GUI/Effects/2"},
                                                 {0, "GUI/Effects/0"},
                                                 {9, "GUI/Effects/none"}};
    for (const auto& [effect, sprite] : cases) {
        SCOPED_TRACE(effect);
        // Hidden again before each case, since SetIcon must also switch the badge on, even when it
        // shows the default.
        badge->GetGameObject().SetActive(false);
        badge->SetIcon(effect);
        EXPECT_TRUE(badge->GetGameObject().ActiveSelf());
        EXPECT_EQ(badge->_image->GetSprite(), sprite);
    }
}

TEST_F(ForgeTest, AnEffectColourThatIsNoColourGivesABlackHalfTransparentMask) {
    Open();
    // Effect 2 carries the unreadable colour zzz, and its mask falls back to black. The half
    // transparency is the mask's own and applies to a readable colour as well, as the green one
    // below shows.
    const ForgeEffect* frost = forge->_forgeEffects[1].Get();
    EXPECT_EQ(frost->itemMaskImage->GetColor(), Platform::Color(0, 0, 0, 0.5f));
    const ForgeEffect* green = forge->_forgeEffects[0].Get();
    EXPECT_NEAR(green->itemMaskImage->GetColor().g, 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(green->itemMaskImage->GetColor().a, 0.5f);
}

TEST_F(ForgeTest, MalformedForgeDataKeepsTheRowsOfTheLastGoodOne) {
    Open();
    Json broken = Options();
    // One price is left for two effects, so the parallel arrays no longer match. The message must
    // be rejected without touching either the rows on screen or the stored effects.
    broken["effects_prices"] = {"25"};
    DeliverSubcommand(Sub("s_update_forge_data", {{"response", broken}}));
    Settle();
    EXPECT_EQ(ActiveChildren("Effects"), 2);
    EXPECT_EQ(ForgeData::effects.size(), 2u);
}

// Each choice acts as a toggle within its group: tapping another option replaces the choice,
// tapping the chosen one clears it. The cleared values differ: 0 for rarity and critical chance,
// but -1 for the effect.
TEST_F(ForgeTest, ChoosingTheSameLookRarityChanceOrEffectAgainClearsIt) {
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("CritChances/Crit5"));
    ASSERT_TRUE(Tap("Effects/Effect1"));
    ASSERT_TRUE(forge->SelectedItemDef());
    EXPECT_EQ(forge->SelectedRarity(), EItemRarityType::RARE);
    EXPECT_EQ(forge->SelectedCriticalChance(), 5);
    EXPECT_EQ(forge->SelectedEffect(), 1);

    // Another option replaces the chosen one.
    ASSERT_TRUE(Tap("Rarities/Rarity1"));
    EXPECT_EQ(forge->SelectedRarity(), EItemRarityType::COMMON);
    ASSERT_TRUE(Tap("Effects/Effect2"));
    EXPECT_EQ(forge->SelectedEffect(), 2);

    // These taps repeat the choices as they stand now. Rarity 1 and effect 2 replaced rarity 3 and
    // effect 1 above, so tapping the earlier ones would select them again instead of clearing.
    ASSERT_TRUE(Tap("Looks/Look1000"));
    ASSERT_TRUE(Tap("Rarities/Rarity1"));
    ASSERT_TRUE(Tap("CritChances/Crit5"));
    ASSERT_TRUE(Tap("Effects/Effect2"));
    EXPECT_FALSE(forge->SelectedItemDef());
    EXPECT_EQ(static_cast<int>(forge->SelectedRarity()), 0);
    EXPECT_EQ(forge->SelectedCriticalChance(), 0);
    EXPECT_EQ(forge->SelectedEffect(), -1);
    EXPECT_FALSE(forge->ItemButtons()[0]->_checkmarkImagesGO->ActiveSelf());
}

TEST_F(ForgeTest, TheForgeButtonWaitsForALookARarityANameAndItsStats) {
    Open();
    ASSERT_TRUE(Tap("Looks/Look1000"));
    ASSERT_TRUE(Tap("Rarities/Rarity3"));
    TypeName("Dawnbreaker");
    // No stats record yet: nothing to forge from.
    EXPECT_TRUE(Shown("ForgeButtonGreyed"));
    // The arrival of the stats alone must re-evaluate the button, as no further tap or typing
    // follows.
    DeliverStats();
    EXPECT_TRUE(Shown("ForgeButton"));
    EXPECT_FALSE(Shown("ForgeButtonGreyed"));
    // The preview reads the record for rarity 3, whose max_defense is 16 * 3 = 48.
    EXPECT_EQ(Platform::UITree::ReadText(std::string(kMain) + "/Preview/MaxDefense"), "48");

    for (const char* blank : {"", "   ", "\t "}) {
        SCOPED_TRACE(std::string("name '") + blank + "'");
        // Starts each round from a usable name, so the greyed button is the result of the blank
        // one. A name made of spaces or tabs counts as blank.
        Platform::UITree::Type(std::string(kMain) + "/NameInput", "x");
        forge->SetName(blank);
        Settle();
        EXPECT_TRUE(Shown("ForgeButtonGreyed"));
        EXPECT_FALSE(Shown("ForgeButton"));
    }
}

// The three looks are all helmets, type 0. Choosing, clearing and choosing another before the
// reply must give one request, and once the records are known further helmets must ask for
// nothing.
TEST_F(ForgeTest, StatsAreAskedForOncePerTypeWhileTheAnswerIsAwaited) {
    Open();
    ASSERT_TRUE(Tap("Looks/Look1000"));
    ASSERT_TRUE(Tap("Looks/Look1000"));
    ASSERT_TRUE(Tap("Looks/Look1010"));
    ASSERT_EQ(CommandData("c_get_forge_item_stats").size(), 1u);
    EXPECT_EQ(CommandData("c_get_forge_item_stats")[0], (Json{{"type", 0}}));
    DeliverStats();
    ASSERT_TRUE(Tap("Looks/Look1010"));
    ASSERT_TRUE(Tap("Looks/Look1020"));
    EXPECT_EQ(CommandData("c_get_forge_item_stats").size(), 1u);
}

TEST_F(ForgeTest, TotalsCountOnlyRunesAndGems) {
    Open();
    // UNCOMMON (20 Gems), effect 1 (25 Runes), 10 % (500 Gold: not counted).
    ChooseHelmet(2);
    ASSERT_TRUE(Tap("Effects/Effect1"));
    ASSERT_TRUE(Tap("CritChances/Crit10"));
    EXPECT_EQ(forge->GemsTotal(), 20);
    EXPECT_EQ(forge->RunesTotal(), 25);
    EXPECT_TRUE(Shown("GemsTotal"));
    EXPECT_TRUE(Shown("RunesTotal"));
    // The label has to follow the computed total; 25 is the price of effect 1 alone, as the rarity
    // is paid in Gems.
    EXPECT_EQ(forge->_finalRunesCurrencyAmount->GetAmount(), 25);

    // Clearing the effect removes the only Runes cost, and a total of zero hides its row instead
    // of showing 0.
    ASSERT_TRUE(Tap("Effects/Effect1"));
    EXPECT_EQ(forge->RunesTotal(), 0);
    EXPECT_FALSE(Shown("RunesTotal"));
}

TEST_F(ForgeTest, ARunesForgeDoesNotBlockALaterGemsOnlyOne) {
    // An answer counts as success when it names an item the player owns, so the item has to be in
    // the inventory before the answer arrives.
    OwnedItem(CharacterManager::Player, "forged1", 1000);
    Open();
    ChooseHelmet(3, "First");  // RARE: 30 Runes
    ASSERT_TRUE(Tap("ForgeButton"));
    Confirm();
    ASSERT_EQ(CommandData("c_forge_item").size(), 1u);
    Answer("forged1");
    // The game closed without playing it.
    forge->_forgeMinigameUI->GetTransform().GetParent()->GetGameObject().SetActive(false);
    Settle();
    // With no Runes left, a Runes total carried over from the first forge would stop the second
    // one, which costs 20 Gems and nothing else.
    CharacterManager::Player.SetCurrencyQuantity(Currency::Runes, 0);

    ChooseHelmet(2, "Second");  // UNCOMMON: 20 Gems only
    EXPECT_EQ(forge->RunesTotal(), 0);
    ASSERT_TRUE(Tap("ForgeButton"));
    Confirm();
    EXPECT_EQ(CommandData("c_forge_item").size(), 2u);
}

// Checks the whole payload, and that nothing is sent before the yes or again while the answer is
// awaited.
TEST_F(ForgeTest, TheForgeCommandCarriesTheChoices) {
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("ForgeButton"));
    EXPECT_TRUE(CommandData("c_forge_item").empty()) << "sent before the yes";
    Confirm();
    const auto sent = CommandData("c_forge_item");
    ASSERT_EQ(sent.size(), 1u);
    // item_data_id is the stats record for this rarity (7000 + 3), while item_def_id is the look.
    // With no effect chosen the command carries -1, and with no critical chance 0. ordered_json
    // compares members in sequence, so the key order counts too.
    EXPECT_EQ(sent[0], (Json{{"item_data_id", 7003},
                             {"item_def_id", 1000},
                             {"rarity", 3},
                             {"name", "Dawnbreaker"},
                             {"effect_id", -1},
                             {"critical_chance", 0}}));

    // In flight: further presses do nothing, even after a "no" elsewhere.
    ASSERT_TRUE(Tap("ForgeButton"));
    // The button can still be pressed while a command is in flight, but the press must open
    // neither the shared question box nor the forge's own.
    EXPECT_FALSE(references->yesNoBox->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Platform::UITree::Find("ForgeConfirmBox", true)->ActiveSelf());
    EXPECT_EQ(CommandData("c_forge_item").size(), 1u);
}

// Declining must send nothing and leave the forge ready, so the one command counted at the end
// comes from the second round.
TEST_F(ForgeTest, NoAtTheQuestionAllowsForgingAgain) {
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("ForgeButton"));
    ASSERT_TRUE(Click("ForgeConfirmBox/Panel/NoButton"));
    Settle();
    EXPECT_TRUE(forge->CanSendCommandToServer());
    ASSERT_TRUE(Tap("ForgeButton"));
    Confirm();
    EXPECT_EQ(CommandData("c_forge_item").size(), 1u);
}

TEST_F(ForgeTest, ANameAnOwnedItemHasIsRefusedBeforeAsking) {
    auto owned = OwnedItem(CharacterManager::Player, "mine", 1000);
    // The definition is held through a shared pointer. Renaming a copy keeps the change to this
    // one item, so the look in the forge list keeps its own name.
    auto copy = std::make_shared<ItemDef>(*owned->ItemDefinition);
    copy->nameLiteral = "Dawnbreaker";
    owned->ItemDefinition = copy;
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("ForgeButton"));
    // The refusal comes on the press itself, before the question, so there is no Confirm here.
    EXPECT_EQ(MessageBoxText(),
              Localization::LocalizationManager::GetLocalizedValue("#error_repeated_name"));
    EXPECT_FALSE(Platform::UITree::Find("ForgeConfirmBox", true)->ActiveSelf());
    EXPECT_TRUE(CommandData("c_forge_item").empty());
    EXPECT_TRUE(forge->CanSendCommandToServer());
}

TEST_F(ForgeTest, RunesAreCheckedBeforeGemsAndAGemShortfallOffersGems) {
    struct Case {
        int runes, gems;
        const char* message;
        bool opensShop;
    };
    // RARE (30 Runes) with effect 2 (30 Gems).
    const Case cases[] = {{0, 0, "#not_enough_runes_to_buy", false},
                          {30, 29, "#not_enough_gems_to_buy", true},
                          {30, 30, nullptr, false}};
    // The first case is short of both and must report Runes alone, which proves the order of the
    // checks. The second has exactly enough Runes and is one Gem short. The third has exactly the
    // price of both, so an equal balance is enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.runes) + " runes, " + std::to_string(c.gems) + " gems");
        gems->GetGameObject().SetActive(false);
        CharacterManager::Player.SetCurrencyQuantity(Currency::Runes, c.runes);
        CharacterManager::Player.SetCurrencyQuantity(Currency::Gems, c.gems);
        // Commands are counted per case, so those of earlier rounds are dropped.
        socket->emits.clear();
        Open();
        ChooseHelmet(3);
        ASSERT_TRUE(Tap("Effects/Effect2"));
        ASSERT_TRUE(Tap("ForgeButton"));
        Confirm();
        if (!c.message) {
            EXPECT_EQ(CommandData("c_forge_item").size(), 1u);
            // This text is no owned item's id, so it counts as a refusal: the wait ends and a
            // message box opens, which the next line closes.
            Answer("error");
            ASSERT_TRUE(Click("MessageBox/Box/Button"));
        } else {
            EXPECT_TRUE(CommandData("c_forge_item").empty());
            EXPECT_EQ(MessageBoxText(),
                      Localization::LocalizationManager::GetLocalizedValue(c.message));
            ASSERT_TRUE(Click("MessageBox/Box/Button"));
            Settle();
            // Checked after the message is dismissed, as the shop opens for a Gem shortfall and
            // stays shut for a Runes one.
            EXPECT_EQ(gems->GetGameObject().ActiveSelf(), c.opensShop);
            EXPECT_TRUE(forge->CanSendCommandToServer());
        }
        Settle();
        // Closing the screen drops the choices. Otherwise ChooseHelmet in the next round would
        // toggle the look and rarity off.
        forge->GetTransform().GetParent()->GetGameObject().SetActive(false);
        Settle();
    }
}

// Known refusal codes have their own messages; a string that is neither a known code nor an owned
// item's id falls back to the generic error. The choices are made once, before the loop, so each
// round also depends on the previous refusal having kept them.
TEST_F(ForgeTest, RefusalsMapToTheirMessagesAndKeepTheChoices) {
    struct Case {
        const char* response;
        const char* message;
        bool opensShop;
    };
    const Case cases[] = {
        {"no_inventory_capacity_armor", "#not_enough_armor_space_forge", false},
        {"no_inventory_capacity_weapons", "#not_enough_weapon_space_forge", false},
        {"repeated_name", "#error_repeated_name", false},
        {"not_enough_gems", "#not_enough_gems_to_buy", true},
        {"not_enough_runes", "#not_enough_runes_to_buy", false},
        {"someone_elses_item", "#ERR_GENERIC", false},
    };
    Open();
    ChooseHelmet(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response);
        gems->GetGameObject().SetActive(false);
        ASSERT_TRUE(Tap("ForgeButton"));
        Confirm();
        Answer(c.response);
        EXPECT_EQ(MessageBoxText(),
                  Localization::LocalizationManager::GetLocalizedValue(c.message));
        ASSERT_TRUE(Click("MessageBox/Box/Button"));
        Settle();
        EXPECT_EQ(gems->GetGameObject().ActiveSelf(), c.opensShop);
        EXPECT_TRUE(forge->CanSendCommandToServer());
        EXPECT_EQ(forge->NameLiteral(), "Dawnbreaker");
    }
}

// Two ways out of the wait besides an answer: an error from the server, and the timeout. Without
// them a lost reply would leave the forge button dead.
TEST_F(ForgeTest, ServerErrorOrSilenceEndsTheWaitForTheAnswer) {
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("ForgeButton"));
    Confirm();
    ASSERT_FALSE(forge->CanSendCommandToServer());
    socket->Deliver("s_send_error",
                    Json::array({Json{{"message", "ERR_GENERIC"}, {"error_code", 1}}}));
    Settle();
    EXPECT_TRUE(forge->CanSendCommandToServer());
    MessageBox::CloseMessageBox();
    Settle();

    ASSERT_TRUE(Tap("ForgeButton"));
    Confirm();
    ASSERT_FALSE(forge->CanSendCommandToServer());
    // One second before the timeout the forge must still be waiting; two seconds more puts the
    // clock one second past it.
    Clock().Advance(ForgeManager::K_FORGE_TIMEOUT - 1.0);
    Step();
    EXPECT_FALSE(forge->CanSendCommandToServer());
    Clock().Advance(2.0);
    Step();
    EXPECT_TRUE(forge->CanSendCommandToServer());
}

// Only an error that can be the forge's frees the flag: one that follows
// another screen's command leaves the forge command in flight.
TEST_F(ForgeTest, OnlyAnErrorForTheForgesOwnRequestFreesTheForgeButton) {
    struct Case {
        const char* name;
        std::function<void()> sendBefore;
        bool freed;
    };
    const Case cases[] = {
        {"the forge's", [] {}, true},
        {"after another screen's", [this] { core->C_CollectVillageTharnite(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ChooseHelmet(3);
        ASSERT_TRUE(Tap("ForgeButton"));
        Confirm();
        ASSERT_FALSE(forge->CanSendCommandToServer());
        // Runs between the forge command and the error. With another screen's command sent last,
        // the error is taken to belong to that one, and the forge goes on waiting.
        c.sendBefore();
        socket->Deliver("s_send_error",
                        Json::array({Json{{"message", "ERR_GENERIC"}, {"error_code", 1}}}));
        Settle();
        EXPECT_EQ(c.freed, forge->CanSendCommandToServer());
        MessageBox::CloseMessageBox();
        Settle();
        // Leaving clears the wait even in the case where the error did not, and drops the choices
        // so the next round can make them afresh.
        ASSERT_TRUE(Click("Forge/BackButton"));
        Settle();
        EXPECT_TRUE(forge->CanSendCommandToServer()) << "leaving frees it in every case";
    }
}

TEST_F(ForgeTest, AnAnswerNamingAnOwnedItemStartsTheGameAndResetsTheForge) {
    OwnedItem(CharacterManager::Player, "forged1", 1000);
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("Effects/Effect1"));
    ASSERT_TRUE(Tap("ForgeButton"));
    Confirm();
    Answer("forged1");

    ForgeMinigameUI* game = forge->_forgeMinigameUI.Get();
    ASSERT_TRUE(game->IsActiveAndEnabled());
    // The game receives the answer's string as the item's id, and the name typed in the forge as
    // its title.
    EXPECT_EQ(game->MongoId(), "forged1");
    EXPECT_EQ(Platform::UITree::ReadText("ForgeMinigame/Game/Name"), "Dawnbreaker");
    EXPECT_FALSE(forge->SelectedItemDef());
    EXPECT_EQ(static_cast<int>(forge->SelectedRarity()), 0);
    EXPECT_EQ(forge->SelectedEffect(), -1);
    EXPECT_EQ(forge->NameLiteral(), "");
    EXPECT_TRUE(Shown("ForgeButtonGreyed"));
    // The row's toggle must be switched off along with the selection, or the screen would show an
    // effect that is no longer chosen.
    EXPECT_FALSE(forge->_forgeEffects[0]->toggle->GetIsOn());
}

TEST_F(ForgeTest, LeavingAndComingBackLeavesNoChoiceAndNoSecondRequest) {
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("CritChances/Crit5"));
    ASSERT_TRUE(Click("Forge/BackButton"));
    Settle();
    forge->OpenForge();
    Settle();
    EXPECT_FALSE(forge->SelectedItemDef());
    EXPECT_EQ(forge->SelectedCriticalChance(), 0);
    EXPECT_EQ(Platform::UITree::ReadText(std::string(kMain) + "/NameInput/Text"), "");
    EXPECT_FALSE(forge->_forgeCritChances[0]->toggle->GetIsOn());
    // One request over both openings: the data from the first is kept and reused.
    EXPECT_EQ(CommandData("c_get_forge_data").size(), 1u);
}

TEST_F(ForgeTest, AnswersMissedWhileClosedBlockNothingAfterReopening) {
    // Counts the stats requests for daggers (type 5) only, since choosing the helmet has already
    // sent one for type 0.
    const auto daggerRequests = [this] {
        int count = 0;
        for (const Json& data : CommandData("c_get_forge_item_stats"))
            count += data == Json{{"type", 5}};
        return count;
    };
    Open();
    ChooseHelmet(3);
    ASSERT_TRUE(Tap("ForgeButton"));
    Confirm();
    ASSERT_TRUE(Tap("Filters/DAGGERS"));
    ASSERT_TRUE(Tap("Looks/Look1005"));
    ASSERT_EQ(daggerRequests(), 1);
    ASSERT_FALSE(forge->CanSendCommandToServer());
    // The screen closes with two replies outstanding, the one to the forge command and the one
    // with the dagger stats.
    ASSERT_TRUE(Click("Forge/BackButton"));
    Settle();

    forge->OpenForge();
    Settle();
    EXPECT_TRUE(forge->CanSendCommandToServer());
    ASSERT_TRUE(Tap("Looks/Look1005"));
    // Reopening forgets that dagger stats were being awaited, so the same look asks again. A
    // remembered wait would keep those stats from ever being requested.
    EXPECT_EQ(daggerRequests(), 2);
}

TEST_F(ForgeTest, TheSameFilterTwiceDoesNotRebuildTheList) {
    Open();
    ASSERT_TRUE(Tap("Filters/TWO_HANDED"));
    std::vector<std::string> names;
    for (const auto& button : forge->ItemButtons())
        names.push_back(button->GetGameObject().GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Look1007", "Look1009", "Look1017", "Look1019",
                                               "Look1027", "Look1029"}));
    // A rebuild would refill every button (and drop a renamed one's name).
    forge->ItemButtons()[0]->GetGameObject().SetName("Marked");
    ASSERT_TRUE(Tap("Filters/TWO_HANDED"));
    EXPECT_EQ(forge->ItemButtons()[0]->GetGameObject().GetName(), "Marked");
    // A different filter does rebuild the list, which shows that the marked name survived because
    // the repeated filter was ignored.
    ASSERT_TRUE(Tap("Filters/SHIELDS"));
    EXPECT_EQ(forge->ItemButtons().size(), 3u);
    EXPECT_EQ(forge->ItemButtons()[0]->GetGameObject().GetName(), "Look1004");
}

TEST_F(ForgeTest, APreviewRefreshNeverOverwritesANewerChoicesPicture) {
    Open();
    // Click is used instead of Tap because Tap settles after each press. Here choosing, clearing
    // and choosing another look have to come in a row, so that the picture refresh of the first is
    // still pending when the last is made.
    ASSERT_TRUE(Click(std::string(kMain) + "/Looks/Look1000"));
    ASSERT_TRUE(Click(std::string(kMain) + "/Looks/Look1000"));
    ASSERT_TRUE(Click(std::string(kMain) + "/Looks/Look1010"));
    Settle(6);
    // The picture belongs to Look1010, the last choice, even after the extra settling has let the
    // older refreshes finish.
    EXPECT_EQ(forge->_obtainedItemImage->GetSprite(), "GUI Previews/gui_helmet_ash_1.png");
}

// ---- the hammering game ----

class ForgeMinigameTest : public ForgeTest {
protected:
    void SetUp() override {
        ForgeTest::SetUp();
        OwnedItem(CharacterManager::Player, "forged1", 1000);
        game = forge->_forgeMinigameUI;
    }
    void ShowGame() {
        // Starts the game without going through the forge: the look, the owned item's id and the
        // name to reveal. One step then lets it run its first frame.
        game->Show(1000, "forged1", "Dawnbreaker");
        Step();
    }
    float HintAlpha() const { return game->_tutorialText->GetColor().a; }

    Platform::Ref<ForgeMinigameUI> game;
};

TEST_F(ForgeMinigameTest, OneTapDrainsInFourTenthsOfASecondAndTheHintComesLater) {
    ShowGame();
    EXPECT_TRUE(GlobalInfo::GetInstance().IsTutorialInProcess);
    game->OnForgeClick();
    // A tap adds 0.04 and progress drains at 0.1 a second, so one tap lasts 0.04 / 0.1 = 0.4 s.
    // The advances of 0.39 and 0.02 fall on either side of that, and progress stops at 0.
    EXPECT_FLOAT_EQ(game->CurrentPercentage(), 0.04f);
    Advance(0.39);
    EXPECT_GT(game->CurrentPercentage(), 0.0f);
    Advance(0.02);
    EXPECT_FLOAT_EQ(game->CurrentPercentage(), 0.0f);
    // Idle from here: the hint waits 2.5 s, then gains 0.5 a second.
    Advance(2.45);
    // About 2.46 s of idling so far, just under the wait. The next 0.1 s crosses it, and one
    // second more brings the alpha to about 0.5, hence the wide tolerance.
    EXPECT_FLOAT_EQ(HintAlpha(), 0.0f);
    Advance(0.1);
    EXPECT_GT(HintAlpha(), 0.0f);
    Advance(1.0);
    EXPECT_NEAR(HintAlpha(), 0.5f, 0.05f);
}

TEST_F(ForgeMinigameTest, TheAnimatorFollowsTheProgress) {
    ShowGame();
    // Ten taps of 0.04 make 0.4, and one frame at 60 a second drains 0.1 / 60, leaving about
    // 0.3983.
    for (int i = 0; i < 10; ++i) game->OnForgeClick();
    Step();
    // Progress 0.4 less a frame's drain, the animation still at its start.
    EXPECT_NEAR(game->CurrentAnimatorSpeed(), 0.4f - 0.1f / 60.0f, 1e-4);
    EXPECT_NEAR(game->_animator->GetFloat("SpeedMultiplier"), game->CurrentAnimatorSpeed(), 1e-6);
}

TEST_F(ForgeMinigameTest, TwentyFiveTapsInOneFrameEndOnTheNext) {
    // Read before the game runs, because the closing sequence moves the results group.
    const glm::vec3 resultsAt = game->_resultsGroup->GetTransform().GetLocalPosition();
    ShowGame();
    for (int i = 0; i < 25; ++i) game->OnForgeClick();
    // The frame drains a little: 25 taps alone end exactly at 1 only without it.
    game->OnForgeClick();
    Step();
    // The end takes two frames: the first notices full progress, the second starts the closing
    // sequence, with the back button still hidden.
    EXPECT_EQ(game->State(), ForgeMinigameUI::EMinigameState::JUST_ENDED);
    Step();
    EXPECT_EQ(game->State(), ForgeMinigameUI::EMinigameState::HAS_ENDED);
    EXPECT_FALSE(game->_goBackButton->GetGameObject().ActiveSelf());
    // 1 s of reveal, 2 s of growth, 0.25 s, then 2 s of name fade.
    Advance(3.0);
    EXPECT_FALSE(game->_mainButton->IsInteractable());
    EXPECT_LT(game->_resultsGroup->GetTransform().GetLocalPosition().y, resultsAt.y);
    // 5.5 s in total, past the 5.25 s the sequence takes, so the name is fully opaque and the way
    // back is offered.
    Advance(2.5);
    EXPECT_TRUE(game->_goBackButton->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(game->_itemNameText->GetColor().a, 1.0f);
}

TEST_F(ForgeMinigameTest, ClosingMidSequenceAndReopeningStartsClean) {
    const glm::vec3 resultsAt = game->_resultsGroup->GetTransform().GetLocalPosition();
    ShowGame();
    for (int i = 0; i < 26; ++i) game->OnForgeClick();
    // Stops partway through the 5.25 s sequence, while the results are still being animated.
    Advance(2.0);
    ASSERT_EQ(game->State(), ForgeMinigameUI::EMinigameState::HAS_ENDED);
    game->GetTransform().GetParent()->GetGameObject().SetActive(false);
    Step();
    EXPECT_FALSE(GlobalInfo::GetInstance().IsTutorialInProcess);
    // The position is restored by closing, not by the next showing. If it were not, a second run
    // would start from wherever the animation had stopped.
    EXPECT_EQ(game->_resultsGroup->GetTransform().GetLocalPosition(), resultsAt);

    ShowGame();
    // Long enough for anything left of the first run's sequence to finish. If closing had not
    // cancelled it, the back button or the name would have appeared by now.
    Advance(5.0);
    EXPECT_EQ(game->State(), ForgeMinigameUI::EMinigameState::IN_PROGRESS);
    EXPECT_FLOAT_EQ(game->_progressBar->GetPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(game->_itemNameText->GetColor().a, 0.0f);
    EXPECT_TRUE(game->_mainButton->IsInteractable());
    EXPECT_FALSE(game->_goBackButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(game->_resultsGroup->GetTransform().GetLocalPosition(), resultsAt);
}

// The tiles must take their definition from the look passed to Show, 1000.
TEST_F(ForgeMinigameTest, TheResultTilesShowTheNewItem) {
    ShowGame();
    Settle();
    for (const auto& tile : game->_resultInventoryItemButtonsList) {
        ASSERT_TRUE(tile->ItemDefinition);
        EXPECT_EQ(tile->ItemDefinition->excelId, 1000);
    }
}

}  // namespace
}  // namespace Korvane::Testing
