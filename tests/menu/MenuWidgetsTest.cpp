// The menu's bars over its pages, the home banner and the player panel.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/NotificationCircle.h"
#include "foundation/util/Constants.h"
#include "items/InventoryUI.h"
#include "items/ItemsMenuScene.h"
#include "menu/CharacterInfoUI.h"
#include "menu/HomeBanner.h"
#include "menu/chat/ChatMenuLink.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "progression/arena/RankIcon.h"
#include "tests/menu/MenuFixture.h"

namespace MenuTest {
namespace {

// Adds nothing to the fixture and only gives the tests of the two bars a name of their own. The
// tests run StartMenu first, and those that time a movement also advance a second, so that what
// the start set in motion does not mix with what they measure.
class MenuBarsTest : public MenuFixture {};

// A press has two effects at different times: the tutorial signal goes out at once, while the
// route waits for a delay. When the delayed routes run they read the button pressed last, so FIGHT
// followed by INVENTORY 0.1 s later gives INVENTORY twice.
TEST_F(MenuBarsTest, TwoPressesWithinTheDelayRouteTwiceWithTheLastButton) {
    StartMenu();
    Advance(1.0);
    Platform::TraceCapture trace;
    int tutorialClicks = 0;
    // The handler holds a reference to the local counter, so it has to be unsubscribed before the
    // test body ends. Only non-fatal checks stand in between, so that line is always reached.
    auto click = SignalBus<SignalTutorialClick>::Handler::From(
        [&](const SignalTutorialClick&) { ++tutorialClicks; });
    SignalBus<SignalTutorialClick>::Subscribe(click);
    TopBar().OnMenuButtonClicked(*TopBar().m_fightButton);
    EXPECT_EQ(tutorialClicks, 1);
    Advance(0.1);
    TopBar().OnMenuButtonClicked(*TopBar().m_inventoryButton);
    EXPECT_EQ(tutorialClicks, 2);
    // At 0.1 s after the first press nothing has been routed yet, which shows that the second
    // press arrived inside the delay.
    EXPECT_EQ(trace.Count("main_menu"), 0u);
    Advance(0.3);
    SignalBus<SignalTutorialClick>::Unsubscribe(click);
    std::vector<std::string> routes;
    // The prefix "route":" is 9 characters long and so is INVENTORY, hence the two nines. A
    // shorter route such as FIGHT would be cut with the characters after it and fail the
    // comparison, as it should.
    for (const std::string& line : trace.Lines("main_menu"))
        if (line.find("\"route\"") != std::string::npos)
            routes.push_back(line.substr(line.find("\"route\":\"") + 9, 9));
    EXPECT_EQ(routes, (std::vector<std::string>{"INVENTORY", "INVENTORY"}));
}

// Two separate conditions drop a press, and neither keeps it for later. The trace is opened once
// the slide has begun and read at the end, so its single count covers both presses.
TEST_F(MenuBarsTest, APressIsLostWhileTheBarSlidesOrTheBackButtonIsNotOperational) {
    StartMenu();
    Advance(1.0);
    ASSERT_FALSE(TopBar().IsDown());
    TopBar().ToggleShow(false, false);
    ASSERT_TRUE(TopBar().IsMoving());
    Platform::TraceCapture trace;
    TopBar().OnMenuButtonClicked(*TopBar().m_fightButton);
    EXPECT_EQ(TopBar().GetPressedButton(), nullptr);
    Advance(1.0);
    DownMenuUI::m_isBackButtonOperational = false;
    TopBar().OnMenuButtonClicked(*TopBar().m_fightButton);
    // The flag is static and shared by the whole menu. It is set back before time advances, so a
    // press that was only postponed would still route and be counted.
    DownMenuUI::m_isBackButtonOperational = true;
    Advance(1.0);
    EXPECT_EQ(trace.Count("main_menu"), 0u);
}

// The first argument of ToggleShow is the wanted state and the second skips the slide. IsDown
// means closed here: the bar then sits m_travelDistance below its open place.
TEST_F(MenuBarsTest, TogglesActOnlyOnTheOtherStateAndNotDuringASlide) {
    StartMenu();
    Advance(1.0);
    DropDownMenuUI& bar = TopBar();
    const float open = bar.GetTransform().GetLocalPosition().y;
    bar.ToggleShow(true, false);  // already open
    EXPECT_FALSE(bar.IsMoving());
    bar.ToggleShow(false, false);
    EXPECT_TRUE(bar.IsMoving());
    // Even the immediate form is ignored while a slide runs. If it took effect, the bar would end
    // open and the IsDown check below would fail.
    bar.ToggleShow(true, true);  // during the slide
    Advance(0.3);
    EXPECT_FALSE(bar.IsMoving());
    EXPECT_TRUE(bar.IsDown());
    EXPECT_FLOAT_EQ(bar.GetTransform().GetLocalPosition().y, open - bar.m_travelDistance);
    bar.ToggleShow(false, true);  // already closed
    EXPECT_FLOAT_EQ(bar.GetTransform().GetLocalPosition().y, open - bar.m_travelDistance);
    // No time passes between this call and the checks, so the immediate form has to put the bar in
    // its final place by itself.
    bar.ToggleShow(true, true);
    EXPECT_FALSE(bar.IsDown());
    EXPECT_FLOAT_EQ(bar.GetTransform().GetLocalPosition().y, open);
}

// The caption changes as soon as the highlight sets off, but the bar reacts on arrival. At 0.1 s
// the highlight is still travelling and the bar open; at 0.6 s it stands over FIGHT and the bar is
// closed.
TEST_F(MenuBarsTest, TheHighlightsArrivalClosesTheBarAwayFromHomeAndOpensItAtHome) {
    StartMenu();
    Advance(1.0);
    DropDownMenuUI& bar = TopBar();
    bar.MoveHighlight(*bar.m_fightButton);
    EXPECT_EQ(bar.m_highlightText->GetText(), bar.m_fightButton->GetText());
    Advance(0.1);
    EXPECT_TRUE(bar.IsHighlightMoving());
    EXPECT_FALSE(bar.IsDown());
    Advance(0.5);
    EXPECT_FLOAT_EQ(bar.m_highlight->GetTransform().GetLocalPosition().x,
                    bar.m_fightButton->GetPosition().x);
    EXPECT_TRUE(bar.IsDown());
    bar.MoveHighlight(*bar.m_homeButton);
    Advance(0.6);
    EXPECT_FALSE(bar.IsDown());
    // VERSUS highlights FIGHT; DEFAULT leaves it.
    bar.MoveHighlightBySection(EMenuSection::VERSUS);
    // The target is read without advancing time, because the section call sets it at once. The
    // highlight was last sent to HOME, so finding FIGHT here proves that the call changed it.
    EXPECT_EQ(bar.GetNextButtonTarget(), bar.m_fightButton.Get());
    bar.MoveHighlightBySection(EMenuSection::DEFAULT);
    EXPECT_EQ(bar.GetNextButtonTarget(), bar.m_fightButton.Get());
}

TEST_F(MenuBarsTest, AButtonWithoutCaptionShowsItsTypesName) {
    StartMenu();
    DropDownMenuButton& store = *TopBar().m_storeButton;
    // This clears the reference to the text component, not the text inside it, so GetText has to
    // fall back on the button's type.
    store.m_text = {};
    EXPECT_EQ(store.GetText(), "STORE");
}

// The badge has three looks: one digit up to 9, two digits from 10 to 19, and from 20 on the
// circle with neither digit object. At zero the whole badge is off.
TEST_F(MenuBarsTest, TheInventoryBadgeShowsTheTalentPoints) {
    StartMenu();
    NotificationCircle& badge = *TopBar().m_inventoryNotificationCircle;
    struct Case {
        int points;
        bool shown;
        bool single;
        bool twoDigits;
        bool circle;
    };
    // The values sit on both sides of each change of look. All cases run on one badge, so each
    // also checks that the look of the case before was switched off.
    for (const Case& c : {Case{0, false, false, false, false}, Case{9, true, true, false, false},
                          Case{10, true, false, true, false}, Case{19, true, false, true, false},
                          Case{20, true, false, false, true}}) {
        SCOPED_TRACE(c.points);
        CharacterManager::Player.AvailableTalentPoints = c.points;
        TopBar().SetNotificationCircles();
        EXPECT_EQ(badge.GetGameObject().ActiveSelf(), c.shown);
        // With the badge itself off, the state its children were left in does not matter.
        if (!c.shown)
            continue;
        EXPECT_EQ(badge.singleDigitGO->ActiveSelf(), c.single);
        EXPECT_EQ(badge.doubleDigitGO->ActiveSelf(), c.twoDigits);
        EXPECT_EQ(badge.whiteCircle->ActiveSelf(), c.circle);
    }
}

// Without a class the press is swallowed before the openChat callback. The unread count stops at
// zero instead of going negative.
TEST_F(MenuBarsTest, TheChatButtonWaitsForAClassAndTheUnreadBadgeStaysAtZeroOrAbove) {
    StartMenu();
    DownMenuUI& down = *menu->m_downMenuUI;
    int opened = 0;
    // Counting in the callback shows whether a press got through without opening a real chat.
    down.openChat = [&] { ++opened; };
    CharacterManager::Player.CharacterClass = EClass::NONE;
    down.OnChatButtonPressed();
    EXPECT_EQ(opened, 0);
    CharacterManager::Player.CharacterClass = EClass::ASSASSIN;
    down.OnChatButtonPressed();
    EXPECT_EQ(opened, 1);
    down.AddChatUnreadMessages(2);
    // 2 - 5 would be -3; the count is held at 0, and a count of 0 also hides the badge.
    down.SubstractChatUnreadMessages(5);
    EXPECT_EQ(down.chatNotificationCircle->currentNumber, 0);
    EXPECT_FALSE(down.chatNotificationCircle->GetGameObject().ActiveSelf());
}

// The menu with its pages, the inventory among them.
class MenuOverPagesTest : public MenuFixture {
protected:
    // The fixture goes first because it resets the shared data, registers the dialog templates and
    // builds the menu; the item pages are then built into that scene.
    void SetUp() override {
        MenuFixture::SetUp();
        ItemsMenuScene::Build();
    }
    // SetUp calls this after resetting GlobalInfo and before building the menu, so the setting
    // survives the reset and is there for the build.
    void BeforeBuild() override { GlobalInfo::GetInstance().ChatEnabled = true; }
    // What keeps a tap from the object, "" when nothing does.
    std::string Blocked(const std::string& path) {
        // An unknown path gives "not found" rather than an empty string, so a renamed object
        // cannot pass for a clickable one.
        auto object = Platform::UITree::Find(path);
        return object ? Platform::UITree::WhyNotClickable(*object) : "not found";
    }
};

// The preview hangs on the top bar and moves with it, so it is tried with the bar open over HOME
// and closed over INVENTORY. In both places it must be visible, or the check would prove nothing.
TEST_F(MenuOverPagesTest, TheChatPreviewTakesNoTapFromThePagesUnderEitherBarPosition) {
    StartMenu();
    Advance(1.0);
    const nlohmann::ordered_json message = {
        {"character_id", "other"}, {"character_name", "Other#0001"}, {"message", "hello"}};
    ChatMenuLink::UpdateChatPreview(message, EConversationType::CHANNEL);
    const std::string preview = "PermanentCanvas/DropDownMenu/ChatPreview/Line";
    ASSERT_NE("", Platform::UITree::ReadText(preview));
    struct Case {
        const char* page;
        bool closed;
    };
    for (const Case& c : {Case{"HOME", false}, Case{"INVENTORY", true}}) {
        SCOPED_TRACE(c.page);
        if (c.closed) {
            // As the campaign's return from a fight leaves it.
            TopBar().ToggleShow(false, true);
            // The menu's handler is called directly, not the bar's, so the page changes without
            // the press delay and without the bar's own checks.
            menu->OnMenuButtonCliked(*TopBar().m_inventoryButton);
            Advance(1.0);
        }
        ASSERT_EQ(c.closed, TopBar().IsDown());
        ASSERT_TRUE(Platform::UITree::Find(preview)) << "the preview is not on show";
        for (const auto& button : Platform::FindObjectsOfType<Platform::Button>()) {
            Platform::GameObject& object = button->GetGameObject();
            // A button may be blocked for other reasons, such as lying on a hidden page. Only an
            // answer that names ChatPreview as the obstacle counts as a failure.
            EXPECT_EQ(std::string::npos,
                      Platform::UITree::WhyNotClickable(object).find("ChatPreview"))
                << Platform::UITree::PathOf(object);
        }
    }
    // The loop accepts buttons blocked by something else, so one real tap completes the proof. It
    // relies on the last case having left the inventory open with the bar closed.
    const std::string weapons = "Inventory/Tabs/WeaponsTab/Button";
    ASSERT_EQ("", Blocked(weapons));
    ASSERT_TRUE(Platform::UITree::Click(weapons));
    Step();
    EXPECT_EQ(EInventoryTab::WEAPONS, menu->m_inventoryUI->m_currentTab);
}

// ---- home banner ------------------------------------------------------------

class HomeBannerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Panels are created by prefab name, so this has to be registered before any AddPanel. The
        // width of 860 matters: the reset test derives the waiting position from half of it.
        Platform::Prefabs::Register("Test/BannerPanel", [](Platform::GameObject& root) {
            Platform::RectTransform::Require(root)->SetSizeDelta({860, 300});
        });
        MakeBanner();
    }
    // Each call makes a new canvas and points banner at the new one, so a case starts with no
    // panels and with panel 0 current.
    void MakeBanner() {
        auto canvas = Platform::UIFactory::CreateCanvas("Home");
        banner = HomeBanner::Create(Platform::Ref<Platform::GameObject>(canvas->GetGameObject()));
    }
    void TearDown() override {
        // The registration is made by name outside the scene, so it is taken back here and does
        // not reach the next test.
        Platform::Prefabs::Unregister("Test/BannerPanel");
        EngineTest::TearDown();
    }

    // The panels shown in turn over that time, and the current dot each time.
    std::vector<int> Watch(double seconds) {
        // The list starts with the panel on show before the first step and grows only on a change.
        // A banner that stands still therefore gives one entry, and the result is never empty.
        std::vector<int> shown{banner->GetCurrentPanel()};
        // Time is counted as a sixtieth of a second per Step, so Watch(30.0) makes about 1800
        // steps.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            Step();
            if (banner->GetCurrentPanel() != shown.back())
                shown.push_back(banner->GetCurrentPanel());
        }
        return shown;
    }

    Platform::Ref<HomeBanner> banner;
};

// With no panel or a single one the index stays at 0. With two, 30 s are long enough for one full
// round, 0 to 1 and back to 0, but not for a third change.
TEST_F(HomeBannerTest, PanelsTakeTurnsOnlyFromTwoOn) {
    struct Case {
        int panels;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{0, {0}}, Case{1, {0}}, Case{2, {0, 1, 0}}}) {
        SCOPED_TRACE(c.panels);
        MakeBanner();
        for (int i = 0; i < c.panels; ++i)
            banner->AddPanel("Test/BannerPanel", "PANEL " + std::to_string(i));
        EXPECT_EQ(Watch(30.0), c.shown);
        // The current index is 0 even for an empty banner, so reading panelsDataList here would go
        // past its end.
        if (c.panels == 0)
            continue;
        // The title and the dots follow the panel on show.
        const auto& current =
            banner->panelsDataList[static_cast<size_t>(banner->GetCurrentPanel())];
        EXPECT_EQ(banner->GetShownTitle(), current.TextKey);
        EXPECT_EQ(current.PointImage->GetSprite(), banner->_pointCurrentSprite);
    }
}

// The reset is started from panel 1, reached after 12.5 s, so the return to panel 0 is a real
// change.
TEST_F(HomeBannerTest, AResetBringsBackPanelZeroWithTheOthersWaitingRightOfTheMask) {
    for (int i = 0; i < 3; ++i) banner->AddPanel("Test/BannerPanel", "PANEL " + std::to_string(i));
    Watch(12.5);
    ASSERT_EQ(banner->GetCurrentPanel(), 1);
    // Renaming the panel on show has to reach the visible title at once, without a turn.
    banner->UpdatePanelTitle(1, "RENAMED");
    EXPECT_EQ(banner->GetShownTitle(), "RENAMED");
    // Only indices 0 to 2 exist, so this call must be ignored.
    banner->UpdatePanelTitle(7, "NOWHERE");
    (void)banner->ResetPanelsAsync();
    // The reset runs over several frames and is not awaited, so the frames are stepped here until
    // it has finished.
    Watch(2.5);
    EXPECT_EQ(banner->GetCurrentPanel(), 0);
    // 430 is half the panel's width of 860. A panel whose centre lies that far past the mask's
    // right edge touches the edge with its left side and shows nothing.
    const float waiting = banner->_maskRT->GetRect().XMax() + 430.0f;
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FLOAT_EQ(banner->panelsDataList[i].RectTransform->GetAnchoredPosition().x, waiting);
        EXPECT_EQ(banner->panelsDataList[i].PointImage->GetSprite(),
                  banner->_pointNotCurrentSprite);
    }
    EXPECT_EQ(banner->GetShownTitle(), "PANEL 0");
}

// ---- player panel -----------------------------------------------------------

class PlayerPanelTest : public MenuFixture {
protected:
    // Goes through the static instance, so it gives whichever panel is registered at the time of
    // the call.
    CharacterInfoUI& Panel() { return *CharacterInfoUI::GetInstance(); }
    // Gives the bar's place between its two end points as 0 to 1, in world positions so that
    // different parents do not matter. With the ends at x 100 and 300, a bar at 200 gives 0.5.
    float BarFraction() {
        CharacterInfoUI& p = Panel();
        const float x0 = p.pointInitBar->GetTransform().GetPosition().x;
        const float x1 = p.pointEndBar->GetTransform().GetPosition().x;
        return (p.m_expBar->GetTransform().GetPosition().x - x0) / (x1 - x0);
    }
};

TEST_F(PlayerPanelTest, TheExperienceTextAndBar) {
    StartMenu();
    struct Case {
        int level;
        int current;
        int needed;
        const char* text;
        float bar;
    };
    const int max = Constants::K_MAX_LEVEL;
    // At the top level the numbers are ignored and the bar is full, even when 0 is needed. Below
    // it the text shows the raw numbers while the bar stays within 0 and 1: 125 of 250 gives 0.5,
    // 300 of 250 stops at 1, and a need of 0 or less gives an empty bar instead of a division by
    // zero.
    for (const Case& c : {Case{max, 10, 100, "MAX", 1.0f}, Case{max, 0, 0, "MAX", 1.0f},
                          Case{5, 0, 250, "0 / 250", 0.0f}, Case{5, 125, 250, "125 / 250", 0.5f},
                          Case{5, 40, 0, "40 / 0", 0.0f}, Case{5, 40, -3, "40 / -3", 0.0f},
                          Case{5, 300, 250, "300 / 250", 1.0f}}) {
        SCOPED_TRACE(c.text);
        CharacterManager::Player.Level = c.level;
        CharacterManager::Player.CurrentExperience = c.current;
        CharacterManager::Player.ExperienceToFirstNextLevel = c.needed;
        Panel().UpdateExperienceBar();
        EXPECT_EQ(Panel().m_expText->GetText(), c.text);
        EXPECT_NEAR(BarFraction(), c.bar, 1e-4f);
    }
}

// The label uses colour markup of its own, so tags inside a player's name have to be shown as
// plain characters. Otherwise a name could change the size of the label.
TEST_F(PlayerPanelTest, TheNameShowsItsMarkupAsTypedAndAnEmptyNameKeepsTheLastOne) {
    StartMenu();
    CharacterManager::Player.NameVisible = "<size=300>x#1234";
    Panel().UpdateName();
    const Platform::Text& name = *Panel().m_nameText;
    EXPECT_EQ(name.GetDisplayedText(), "<size=300>x#1234");
    // The raw text does contain the panel's colour tag, which shows that markup is active on this
    // label and that the name was escaped.
    EXPECT_NE(name.GetText().find("<color="), std::string::npos);
    // An empty name must leave the label alone. The reference taken above reads the live
    // component, so it would show a cleared label.
    CharacterManager::Player.NameVisible.clear();
    Panel().UpdateName();
    EXPECT_EQ(name.GetDisplayedText(), "<size=300>x#1234");
}

TEST_F(PlayerPanelTest, TheClassIconFollowsTheClassAndNoneHidesAll) {
    StartMenu();
    CharacterInfoUI& p = Panel();
    struct Case {
        EClass c;
        bool knight, warrior, assassin;
    };
    // The cases share one panel, so each also checks that the icon of the class before was
    // switched off.
    for (const Case& c :
         {Case{EClass::KNIGHT, true, false, false}, Case{EClass::WARRIOR, false, true, false},
          Case{EClass::ASSASSIN, false, false, true}, Case{EClass::NONE, false, false, false}}) {
        CharacterManager::Player.CharacterClass = c.c;
        p.SetClassIcon();
        EXPECT_EQ(p.m_knightClassGO->ActiveSelf(), c.knight);
        EXPECT_EQ(p.m_warriorClassGO->ActiveSelf(), c.warrior);
        EXPECT_EQ(p.m_assassinClassGO->ActiveSelf(), c.assassin);
    }
}

// Only one panel may be registered. A later one removes its whole hierarchy, which is why it is
// placed under a root of its own here.
TEST_F(PlayerPanelTest, ASecondPanelRemovesItsOwnRootAndTheFightFlowReachesTheFirst) {
    StartMenu();
    CharacterInfoUI* first = &Panel();
    auto root = Platform::GameObject::Create("SecondRoot");
    auto child = Platform::GameObject::Create("Panel", root);
    child->AddComponent<CharacterInfoUI>();
    Step();
    // The reference turns false once its object is destroyed; the panel sat on the child, so this
    // proves that the root went with it.
    EXPECT_FALSE(root);
    EXPECT_EQ(CharacterInfoUI::GetInstance(), first);
    ASSERT_EQ(ICharacterInfoUI::GetInstance(), first);
    ICharacterInfoUI::GetInstance()->ShowCanvas(false);
    EXPECT_FALSE(first->m_canvas->IsEnabled());
    // Once gone, the next panel registers.
    Platform::Destroy(first->GetGameObject());
    // The step completes the removal before the next panel is made. From here on the pointer in
    // first is dangling and must not be used.
    Step();
    auto next = Platform::GameObject::Create("Next")->AddComponent<CharacterInfoUI>();
    EXPECT_EQ(CharacterInfoUI::GetInstance(), next.Get());
}

TEST_F(PlayerPanelTest, ServerEventsRefreshTheRankProtectionAndAttackMark) {
    StartMenu();
    CharacterInfoUI& p = Panel();
    CoreManager::PlayerRankUpdated.Invoke(7);
    EXPECT_EQ(p.rankIcon->rank, 7);
    // A rank outside the icon's sprites leaves it as it was.
    CoreManager::PlayerRankUpdated.Invoke(1234);
    EXPECT_EQ(p.rankIcon->rank, 7);
    // The event carries no value, so the panel reads this flag when it is called. It has to be set
    // before the Invoke.
    CharacterManager::Player.IsBeingAttackedInArena = true;
    CoreManager::OnIsBeingAttackedInArena.Invoke();
    EXPECT_TRUE(p.isBeingAttackedIcon->ActiveSelf());
    // An end time in the future means that protection is running, which brings up both the icon
    // and the timer.
    CoreManager::PlayerProtectionTimeUpdated.Invoke(Platform::Time::WallClock() +
                                                    std::chrono::hours(2));
    EXPECT_TRUE(p.protectionIcon->ActiveSelf());
    EXPECT_TRUE(p.protectionTimer->GetGameObject().ActiveSelf());
    // By one second later the timer's scale has settled at its normal size.
    Advance(1.0);
    EXPECT_NEAR(p.protectionTimer->GetTransform().GetLocalScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace MenuTest
