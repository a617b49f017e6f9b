// The tab bar: selection look, buttons, pages, sibling order and the
// tutorial signal, including the bar's edge cases.

#include <gmock/gmock.h>

#include "foundation/ui/TabsSystem.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITree.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::ElementsAre;

// A page that does no UI work of its own. It writes its calls into a log shared by the pages of
// one test, so the order of calls across pages can be checked, and keeps the last Show value in
// shown. The log is borrowed, so it has to outlive the last call on the page.
class RecordingPage : public TabSection {
public:
    explicit RecordingPage(std::vector<std::string>* log) : m_log(log) {}
    void Show(bool show) override {
        shown = show;
        m_log->push_back(GetGameObject().GetName() + (show ? ":show" : ":hide"));
    }
    void Init() override { m_log->push_back(GetGameObject().GetName() + ":init"); }
    bool shown = false;

private:
    std::vector<std::string>* m_log;
};

// Builds three tabs and three pages in the same loop, so index i means the same tab in tabButtons
// and in sections. Tests may break that pairing on purpose.
class TabsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        auto bar = UIFactory::CreateRect("Bar", canvas, {900, 100});
        tabs = bar->AddComponent<TabsSystem>();
        auto pages = UIFactory::CreateRect("Pages", canvas, {900, 600});
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            auto button = UIFactory::CreateButton("Tab" + n, bar, "tab_off", "Tab " + n);
            auto tab = button->GetGameObject().AddComponent<TabButton>();
            // Three different sprite names, so the sprite on the image tells which look was
            // applied last.
            tab->selectedSprite = "tab_on";
            tab->unselectedSprite = "tab_off";
            tab->disabledSprite = "tab_disabled";
            tab->imageToChange = button->GetGameObject().GetComponent<Image>();
            tab->ownButton = button;
            tabs->tabButtons.push_back(tab);
            auto page = UIFactory::CreateRect("Page" + n, pages)->AddComponent<RecordingPage>(&log);
            tabs->sections.push_back(page);
        }
        tutorial = SignalBus<SignalTutorialClick>::Handler::From(
            [this](const SignalTutorialClick&) { ++tutorialClicks; });
        // The handler captures this, so it must not stay on the static channel after the test. The
        // base TearDown disposes the channel.
        SignalBus<SignalTutorialClick>::Subscribe(tutorial);
    }
    std::string Sprite(int i) {
        return tabs->tabButtons[static_cast<size_t>(i)]->imageToChange->GetSprite();
    }
    bool ButtonOn(int i) {
        return tabs->tabButtons[static_cast<size_t>(i)]->ownButton->IsEnabled();
    }
    bool Shown(int i) { return tabs->sections[static_cast<size_t>(i)].As<RecordingPage>()->shown; }
    std::vector<std::string> SiblingOrder() {
        std::vector<std::string> names;
        for (Transform* child : tabs->GetTransform().Children())
            names.push_back(child->GetGameObject().GetName());
        return names;
    }

    Ref<TabsSystem> tabs;
    std::vector<std::string> log;
    SignalBus<SignalTutorialClick>::Handler tutorial;
    int tutorialClicks = 0;
};

TEST_F(TabsTest, SelectingATabShowsItsPageAndPutsItOnTop) {
    tabs->SetButtonAsSelected(1);
    EXPECT_EQ(Sprite(0), "tab_off");
    EXPECT_EQ(Sprite(1), "tab_on");
    EXPECT_EQ(Sprite(2), "tab_off");
    EXPECT_TRUE(ButtonOn(0));
    EXPECT_FALSE(ButtonOn(1));  // a selected tab cannot be pressed again
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    // Unselected first in reverse index order, the selected one last.
    EXPECT_THAT(SiblingOrder(), ElementsAre("Tab2", "Tab0", "Tab1"));
    EXPECT_EQ(tutorialClicks, 3);  // once per tab
}

TEST_F(TabsTest, WithoutPuttingOnTopTheOrderStays) {
    tabs->putTabButtonTopWhenSelected = false;
    tabs->SetButtonAsSelected(2);
    EXPECT_THAT(SiblingOrder(), ElementsAre("Tab0", "Tab1", "Tab2"));
}

TEST_F(TabsTest, MismatchedArraysDoNothingAndAnIndexOutsideUnselectsAll) {
    // Three buttons against two pages. The call has to stop before its first effect: no signal, no
    // sprite change and no page call.
    tabs->sections.pop_back();
    tabs->SetButtonAsSelected(0);
    EXPECT_EQ(tutorialClicks, 0);
    EXPECT_EQ(Sprite(0), "tab_off");
    EXPECT_TRUE(log.empty());

    // Repeats Page1 to bring the count back to three. Index 2 now also means Page1, which is why
    // page 2 is not checked below.
    tabs->sections.push_back(tabs->sections.back());
    // Index 7 matches no tab, yet the pass over the tabs still runs: three signals, and each tab
    // gets its unselected look.
    tabs->SetButtonAsSelected(7);
    EXPECT_EQ(tutorialClicks, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Sprite(i), "tab_off") << i;
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(TabsTest, DisabledTabKeepsItsDisabledLook) {
    // The disabled state outlasts both selecting and unselecting. The look comes back when the
    // same method is called with true.
    tabs->tabButtons[0]->SetEnabledAndPutOnTop(false);
    EXPECT_EQ(Sprite(0), "tab_disabled");
    EXPECT_FALSE(ButtonOn(0));
    tabs->SetButtonAsSelected(0);
    EXPECT_EQ(Sprite(0), "tab_disabled");
    tabs->SetButtonAsNotSelected(0);
    EXPECT_EQ(Sprite(0), "tab_disabled");
    EXPECT_FALSE(ButtonOn(0));
    tabs->tabButtons[0]->SetEnabledAndPutOnTop(true);
    EXPECT_EQ(Sprite(0), "tab_off");
    EXPECT_TRUE(ButtonOn(0));
}

TEST_F(TabsTest, SetSelectedIgnoresTheEnabledFlagAndSetEnabledOnlyTheInteractable) {
    auto& tab = *tabs->tabButtons[1];
    // Writing the field directly changes no sprite and no button, so what follows comes from
    // SetSelected alone.
    tab.buttonEnabled = false;
    tab.SetSelected(true);
    EXPECT_EQ(Sprite(1), "tab_on");
    EXPECT_FALSE(ButtonOn(1));
    // The button was already off through SetSelected, so the interactable flag is the check that
    // shows what this call did.
    tab.SetEnabled(false);
    EXPECT_FALSE(tab.ownButton->GetInteractable());
    EXPECT_FALSE(ButtonOn(1));
}

TEST_F(TabsTest, NotSelectedHidesEverythingAndInitializeInitsThenHides) {
    tabs->SetButtonAsSelected(0);
    log.clear();
    // The index passed is 2, but page 0, the one on show, has to be hidden as well.
    tabs->SetButtonAsNotSelected(2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << i;
    EXPECT_EQ(Sprite(0), "tab_off");
    log.clear();
    // Each page is initialised and hidden before the next one is touched, rather than all inits
    // running first.
    tabs->Initialize();
    EXPECT_THAT(log, ElementsAre("Page0:init", "Page0:hide", "Page1:init", "Page1:hide",
                                 "Page2:init", "Page2:hide"));
}

TEST_F(TabsTest, PressingATabThroughItsButton) {
    for (int i = 0; i < 3; ++i) {
        Ref<TabsSystem> bar = tabs;
        // The listener runs after the loop has ended, so bar and i are captured by value.
        tabs->tabButtons[static_cast<size_t>(i)]->ownButton->onClick.AddListener(
            [bar, i] { bar->SetButtonAsSelected(i); });
        // Places the tabs at x -300, 0 and 300. Tabs sharing one spot would cover each other, and
        // a covered button refuses the click.
        UIFactory::RectOf(
            Ref<GameObject>(tabs->tabButtons[static_cast<size_t>(i)]->GetGameObject()))
            ->SetAnchoredPosition({-300.0f + 300.0f * static_cast<float>(i), 0});
    }
    EXPECT_TRUE(UITree::Click("Bar/Tab2"));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(UITree::Click("Bar/Tab2"));  // selected: its button is off
    EXPECT_TRUE(UITree::Click("Bar/Tab0"));
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(2));
}

}  // namespace
}  // namespace Korvane::Testing
