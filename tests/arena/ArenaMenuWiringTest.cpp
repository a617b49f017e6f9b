// The arena's pieces as the menu scene places them: the home page's
// tournament shortcut (its request, its reply, its press, its lock) and the
// ranks screen reached from the global ranking, marking the player's rank,
// all tapped through the UI as a player would.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "menu/CharacterInfoUI.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuScene.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITree.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/arena/ArenaRanking.h"
#include "progression/arena/RankIcon.h"
#include "progression/arena/RanksUI.h"
#include "tests/support/DispatchSupport.h"

namespace ArenaTest {
namespace {

using namespace Korvane;
using Json = nlohmann::ordered_json;
namespace UITree = Platform::UITree;

// The tests add "/Active" or "/Inactive" to this path to reach the shortcut's open and locked
// faces.
constexpr const char* K_SHORTCUT = "HomeCanvas/ArenaTournamentShortcut";

// Builds the whole menu scene for a signed-in player of level 20, above the arena's level of 10,
// so the shortcut is open unless a derived fixture changes the level before the build.
class ArenaMenuWiringTest : public Testing::SignedInFixture {
protected:
    void SetUp() override {
        SignedInFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it must be checked
        // here before the scene is built on a half-made fixture.
        if (HasFatalFailure())
            return;
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        DialogTemplates::Register();
        CharacterData& player = CharacterManager::Player;
        player.CharacterId = "me";
        player.NameVisible = "Brakka#1234";
        player.CharacterClass = EClass::KNIGHT;
        player.Level = 20;
        GlobalInfo::GetInstance().ArenaMinEnterLevel = 10;
        // Must come after the default values and before the build: an override replaces a default,
        // and the scene then starts with the replaced value.
        BeforeBuild();
        menu = &MainMenuScene::Build();
        // The menu's own fighter makes way for a bare FightCharacter on the same pivot, and
        // m_fightChar is pointed at the new one so that the menu has a fighter to work with.
        Platform::Destroy(menu->m_menuFighter->GetGameObject());
        auto fighter = Platform::GameObject::Create("TestFighter", menu->m_playerPivot);
        menu->m_fightChar = fighter->AddComponent<FightCharacter>();
        Step();
    }
    void TearDown() override {
        // Undone before the base fixture, in the reverse order of SetUp.
        DialogTemplates::Unregister();
        SignedInFixture::TearDown();
    }
    // Hook for derived fixtures to change player or game values that the scene reads while it is
    // being built.
    virtual void BeforeBuild() {}

    // A tap as a player would make it: fails when hidden or covered.
    void Tap(const std::string& path) {
        auto object = UITree::Find(path);
        ASSERT_TRUE(object) << path;
        // An empty reason means clickable; otherwise the reason itself is printed as the failure.
        // The assertions leave only Tap, so the calling test goes on after a failed tap.
        ASSERT_EQ("", UITree::WhyNotClickable(*object)) << path;
        ASSERT_TRUE(UITree::Click(*object)) << path;
        Step();
    }
    // False for a hidden object, for one under a hidden parent and for a path that is not found.
    bool Shown(const std::string& path) {
        auto object = UITree::Find(path);
        return object && object->ActiveInHierarchy();
    }

    MainMenuUI* menu = nullptr;
};

TEST_F(ArenaMenuWiringTest, TheHomeShortcutShowsTheTournamentAndOpensTheRankingsOnTheCurrentOne) {
    // Looks for exactly one request among whatever else the menu sent while it was built.
    const std::vector<std::string> asked = TakeCommandNames();
    EXPECT_EQ(1, std::count(asked.begin(), asked.end(), "c_get_current_tournament_data"));
    // Positions are sent as strings. The end time is above zero, which is what makes the end date
    // visible below.
    Deliver(Json::array({Sub(
        "s_update_current_tournament_data",
        {{"tournament_data",
          {{"end_time", 90000},
           {"character_data", {{"position", "150"}, {"character_name", "Brakka#1234"}}},
           {"top_character_data", {{"position", "1"}, {"character_name", "Ranked#0001"}}}}}})}));
    const std::string face = std::string(K_SHORTCUT) + "/Active/";
    EXPECT_EQ("150", UITree::ReadText(face + "PlayerPosition"));
    EXPECT_EQ("Ranked#0001", UITree::ReadText(face + "TopName"));
    EXPECT_TRUE(Shown(face + "EndDate"));
    EXPECT_FALSE(Shown(std::string(K_SHORTCUT) + "/Inactive"));
    // It shares no space with the home page's other widgets, its bars or its panel.
    const Platform::Rect own = Platform::UITree::Find(K_SHORTCUT)
                                   ->GetComponent<Platform::RectTransform>()
                                   ->GetScreenRect();
    for (const char* path :
         {"HomeCanvas/HomeBanner", "HomeCanvas/QuestsHome", "HomeCanvas/MemberChest",
          "PermanentCanvas/DropDownMenu", "DropDownMenu/ChatPreview", "CharacterInfoCanvas/Panel",
          "BottomCanvas/DownMenu"}) {
        auto other = UITree::Find(path, true);
        ASSERT_TRUE(other) << path;
        const Platform::Rect r = other->GetComponent<Platform::RectTransform>()->GetScreenRect();
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching edges count as apart: a right edge at 300 and a left edge at 300 do not
        // overlap.
        const bool apart = own.XMax() <= r.XMin() || r.XMax() <= own.XMin() ||
                           own.YMax() <= r.YMin() || r.YMax() <= own.YMin();
        EXPECT_TRUE(apart) << path;
    }
    // It covers no button of the home page, its bars or its panel.
    for (const auto& button : Platform::FindObjectsOfType<Platform::Button>()) {
        Platform::GameObject& object = button->GetGameObject();
        if (!object.ActiveInHierarchy())
            continue;
        // Only the shortcut's name in the reason is a failure. A button that cannot be clicked for
        // another reason passes, since this test is about the shortcut alone.
        EXPECT_EQ(std::string::npos,
                  UITree::WhyNotClickable(object).find("ArenaTournamentShortcut"))
            << UITree::PathOf(object);
    }

    // Empties the list, so that the commands looked at after the tap were sent because of it.
    TakeCommandNames();
    Tap(std::string(K_SHORTCUT) + "/Active");
    ArenaModeScreen& arena = *menu->m_arenaModeScreen;
    EXPECT_TRUE(arena.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(menu->m_arenaRaking->GetGameObject().ActiveInHierarchy());
    // One tap must do three things: open the arena screen on its rankings tab, choose the current
    // tournament and move the menu to the versus section.
    EXPECT_EQ(EArenaTournamentType::CURRENT, menu->m_arenaRaking->tournamentToShow);
    EXPECT_EQ(EMenuSection::VERSUS, menu->m_currentMenuSection);
    const std::vector<std::string> sent = TakeCommandNames();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "c_get_current_tournament_ranking"), sent.end());
}

// The required level of 25 is above the player's 20. It is set in BeforeBuild so that the shortcut
// is locked from the start.
class LockedShortcutTest : public ArenaMenuWiringTest {
protected:
    void BeforeBuild() override { GlobalInfo::GetInstance().ArenaMinEnterLevel = 25; }
};

TEST_F(LockedShortcutTest, BelowTheArenaLevelTheShortcutShowsTheLevelAndTakesNoPress) {
    EXPECT_FALSE(Shown(std::string(K_SHORTCUT) + "/Active"));
    EXPECT_TRUE(Shown(std::string(K_SHORTCUT) + "/Inactive"));
    EXPECT_EQ("LEVEL 25 REQUIRED",
              UITree::ReadText(std::string(K_SHORTCUT) + "/Inactive/LockedText"));
    // Click reports false when the press is not taken; the arena screen must then stay closed.
    EXPECT_FALSE(UITree::Click(std::string(K_SHORTCUT) + "/Inactive"));
    EXPECT_FALSE(menu->m_arenaModeScreen->GetGameObject().ActiveInHierarchy());
}

TEST_F(ArenaMenuWiringTest, TheGlobalRankingOpensTheRanksScreenOnThePlayersRank) {
    Deliver(Json::array({Sub("s_update_rank", {{"rank", 3}})}));
    // The panel must hold the new rank before the tap, because the marked row further down is
    // compared with the same number.
    ASSERT_EQ(3, CharacterInfoUI::GetInstance()->rankIcon->GetRank());
    // The player panel's rank: the arena on the global ranking.
    Tap("CharacterInfoCanvas/Panel/RankIcon");
    ASSERT_TRUE(menu->m_arenaRaking->GetGameObject().ActiveInHierarchy());
    const std::vector<std::string> sent = TakeCommandNames();
    // The rank icon leads to the global ranking, so its request is sent and the tournament header
    // stays hidden.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "c_get_global_ranking"), sent.end());
    EXPECT_FALSE(Shown("Ranking/TournamentHeader"));

    Tap("Ranking/GlobalHeader/RanksButton");
    RanksUI* ranks = Platform::GameObject::Find("RanksCanvas")->GetComponent<RanksUI>().Get();
    ASSERT_TRUE(ranks && ranks->GetGameObject().ActiveInHierarchy());
    // The ranks screen must also be the top entry of the screen controller, not merely be visible.
    EXPECT_EQ(ranks->screenInfo.Get(), ScreenControllerUI::GetInstance()->Top());
    // The index in the list is the rank itself, so for rank 3 the row at index 3 is marked and the
    // others are not.
    for (size_t i = 0; i < ranks->rankRowList.size(); ++i)
        EXPECT_EQ(i == 3, ranks->rankRowList[i]->rowSelected->ActiveSelf()) << i;
    EXPECT_EQ("RANK 3", UITree::ReadText("RanksCanvas/Panel/Scroll/Viewport/Content/Rank3/Name"));

    // Closing the ranks screen leads back to the arena screen, which stayed open beneath it.
    Tap("RanksCanvas/Panel/CloseButton");
    EXPECT_FALSE(ranks->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(menu->m_arenaModeScreen->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace ArenaTest
