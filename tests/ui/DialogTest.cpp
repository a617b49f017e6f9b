// The shared dialogs: the message box made per message, the yes/no and
// one-action boxes, the two-button dialog, the information box and the box
// with a wheel, through taps on their buttons.

#include <any>

#include <gmock/gmock.h>

#include "foundation/localization/Localized.h"
#include "foundation/ui/ButtonConfig.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/InfoBoxUI.h"
#include "foundation/ui/MessageBoxLoadingWheelUI.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/NotEnoughCurrencyBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/TwoOptionsUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/TextColorUtils.h"
#include "foundation/util/Utils.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class DialogTest : public FrameworkTest {
protected:
    // Opens a base screen for each test, which is why the stacks compared below begin with "Menu".
    void SetUp() override {
        FrameworkTest::SetUp();
        menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
        Open(menu);
    }
    Ref<ScreenTypeInfo> menu;
};

// ---------------------------------------------------------------------------
// Message box

TEST_F(DialogTest, MessageBoxClosesFirstThenRunsItsActionWithItsParameter) {
    std::vector<std::string> stackSeen;
    // Starts as true so that an action that is not run fails the check below instead of passing
    // it.
    bool boxOpenSeen = true;
    std::string param;
    auto box = MessageBox::ShowMessageBox(
        "Error", "Connection lost", "Retry", EColor::BLUE,
        [&](const std::any& p) {
            // The stack and the box are read while the action runs. After the click both look
            // closed whatever the order was, so only a reading from inside shows that closing came
            // first.
            stackSeen = StackNames();
            boxOpenSeen =
                MessageBox::messageBox && MessageBox::messageBox->GetGameObject().ActiveSelf();
            // The parameter travels as std::any and has to be read back as exactly std::string,
            // the type passed in below; another type would make any_cast throw.
            param = std::any_cast<std::string>(p);
        },
        std::string("reconnect"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(MessageBox::s_isMessageBoxActive);
    // The template's second child holds the box; the box is on the stack at once.
    EXPECT_EQ(box->GetTransform().GetParent()->GetChild(1), &box->GetTransform());
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Box"));
    EXPECT_EQ(UITree::ReadText("MessageBox/Box/Title"), "Error");
    EXPECT_EQ(UITree::ReadText("MessageBox/Box/Text"), "Connection lost");
    EXPECT_EQ(UITree::ReadText("MessageBox/Box/Button"), "Retry");

    EXPECT_TRUE(UITree::Click("MessageBox/Box/Button"));
    EXPECT_THAT(stackSeen, ElementsAre("Menu"));
    EXPECT_FALSE(boxOpenSeen);
    EXPECT_EQ(param, "reconnect");
    EXPECT_FALSE(MessageBox::s_isMessageBoxActive);
    // The click already closed the box and cleared the flag, but the object is destroyed later, so
    // the reference turns empty only after a frame has passed.
    Step();
    EXPECT_FALSE(box);
    EXPECT_FALSE(UITree::Find("MessageBox", true));
    EXPECT_TRUE(IsOpen(menu));
}

// Closing and acting are separate steps: a press closes whatever is on top of the stack, while the
// action belongs to the box whose button was pressed. With one box open the two cannot be told
// apart, hence two boxes here.
TEST_F(DialogTest, TwoBoxesStackAndAPressClosesTheTopAndRunsThePressedBoxAction) {
    std::vector<std::string> actions;
    auto first = MessageBox::ShowMessageBox("A", "first", "OK", EColor::BLUE,
                                            [&](const std::any&) { actions.push_back("first"); });
    auto second = MessageBox::ShowMessageBox("B", "second", "OK", EColor::BLUE,
                                             [&](const std::any&) { actions.push_back("second"); });
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Box", "Box"));
    // The static reference follows the latest box, not the first.
    EXPECT_EQ(MessageBox::messageBox, second);
    // The first box is behind the second one's background: a finger cannot reach it.
    EXPECT_FALSE(UITree::Click(first->m_button->GetGameObject()));

    // Its button, pressed anyway, closes the top of the stack and runs its own action.
    first->m_button->onClick.Invoke();
    EXPECT_THAT(actions, ElementsAre("first"));
    // The second box went although the first one's button was pressed, and its own action did not
    // run.
    EXPECT_FALSE(second->GetGameObject().ActiveSelf());
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Box"));

    // With the second box gone, the first can be reached by a tap. Its action runs again, now
    // together with its own close, so the list holds "first" twice.
    EXPECT_TRUE(UITree::Click("MessageBox/Box/Button"));
    EXPECT_THAT(actions, ElementsAre("first", "first"));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
}

TEST_F(DialogTest, ActionMayOpenAnotherDialogThatLandsOnTop) {
    MessageBox::ShowMessageBox("A", "first", "OK", EColor::BLUE, [](const std::any&) {
        MessageBox::ShowMessageBox("B", "next", "OK");
    });
    EXPECT_TRUE(UITree::Click("MessageBox/Box/Button"));
    // The first box left the stack before its action opened the next one, so the stack holds one
    // box and not two.
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Box"));
    EXPECT_EQ(UITree::ReadText("Box/Text"), "next");
    // Closing clears the flag before the action runs, so the value set by the new box stays.
    // Clearing it after the action would leave the flag false with a box open.
    EXPECT_TRUE(MessageBox::s_isMessageBoxActive);
}

// One row of the colour table: the name becomes the test's suffix, so it must be unique and made
// of letters and digits, and red tells which of the two button images has to show.
struct LookCase {
    const char* name;
    EColor color;
    bool red;
};

class MessageBoxLook : public DialogTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(MessageBoxLook, RedGivesTheRedButtonAndOrangeLabelEverythingElseBlue) {
    const LookCase& c = GetParam();
    auto box = MessageBox::ShowMessageBox("T", "x", "OK", c.color);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->m_redButton->GetGameObject().ActiveSelf(), c.red);
    EXPECT_EQ(box->m_blueButton->GetGameObject().ActiveSelf(), !c.red);
    // The button's target graphic has to be the image that is showing; otherwise its state changes
    // would be applied to the hidden one.
    EXPECT_EQ(box->m_button->GetTargetGraphic(),
              c.red ? box->m_redButton.Get() : box->m_blueButton.Get());
    auto gradient = box->m_buttonText->GetGameObject().GetComponent<GradientColor>();
    // The label does not share the button's colour in the red case: a red button takes the orange
    // gradient, while a blue button takes the blue one.
    const auto expected = *TextColorUtils::GetGradientColors(c.red ? EColor::ORANGE : EColor::BLUE);
    EXPECT_EQ(gradient->GetFirstColor(), expected.first);
    EXPECT_EQ(gradient->GetSecondColor(), expected.second);
}

// Blue is the fallback and not just one of the choices: white, gold and even 99, cast to the enum
// without a named value, end up there.
INSTANTIATE_TEST_SUITE_P(Colors, MessageBoxLook,
                         ::testing::Values(LookCase{"Red", EColor::RED, true},
                                           LookCase{"Blue", EColor::BLUE, false},
                                           LookCase{"White", EColor::WHITE, false},
                                           LookCase{"Gold", EColor::GOLD, false},
                                           LookCase{"Unknown", static_cast<EColor>(99), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock is moved in two quarters to catch the curve at its middle as well as at its end, since
// a linear growth would reach the same end value.
TEST_F(DialogTest, EntranceStartsAt085AndBouncesTo09945InHalfASecond) {
    auto box = MessageBox::ShowMessageBox("T", "x", "OK");
    Transform& t = box->GetTransform();
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(0.85f));
    Advance(0.25);
    // Bounce-out at half time is 0.765625 of the way.
    EXPECT_NEAR(t.GetLocalScale().x, 0.85f + (0.9945f - 0.85f) * 0.765625f, 1e-4);
    Advance(0.25);
    EXPECT_FLOAT_EQ(t.GetLocalScale().x, 0.9945f);
    EXPECT_FLOAT_EQ(t.GetLocalScale().z, 0.9945f);
    // A further second shows that the scale rests at 0.9945 and does not go on to 1.
    Advance(1.0);
    EXPECT_FLOAT_EQ(t.GetLocalScale().y, 0.9945f);
}

TEST_F(DialogTest, MissingTemplateShowsNothingAndLeavesNoFlagBehind) {
    // The template has to go before the call, because the box is made from it at the moment of
    // showing.
    Prefabs::Unregister(MessageBox::K_TEMPLATE);
    LogCapture log;
    EXPECT_FALSE(MessageBox::ShowMessageBox("T", "x", "OK"));
    // A flag left set here would report an open box although there is none to close and so clear
    // it.
    EXPECT_FALSE(MessageBox::s_isMessageBoxActive);
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    // The log names the template's path, so a missing registration can be found from the message.
    EXPECT_TRUE(log.Contains("GUIUtils/MessageBox"));
}

TEST_F(DialogTest, BoxInASceneWithoutAStackStillCloses) {
    // Destruction takes effect with the frame, so the step has to come before the box is shown;
    // otherwise the controller would still be there to take it.
    Destroy(controller);
    Step();
    bool ran = false;
    auto box = MessageBox::ShowMessageBox("T", "x", "OK", EColor::BLUE,
                                          [&](const std::any&) { ran = true; });
    EXPECT_TRUE(UITree::Click("MessageBox/Box/Button"));
    // Without a stack there is nothing to pop, yet the press still runs the action and clears the
    // flag.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(MessageBox::s_isMessageBoxActive);
}

TEST_F(DialogTest, CloseMessageBoxClosesTheTopThroughTheLastBox) {
    MessageBox::ShowMessageBox("T", "x", "OK");
    MessageBox::CloseMessageBox();
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    // The step lets the closed box be destroyed. The second call then finds no last box, and must
    // not fall through to closing the top of the stack, which is now the menu.
    Step();
    MessageBox::CloseMessageBox();  // no box left: the menu stays
    EXPECT_TRUE(IsOpen(menu));
}

TEST_F(DialogTest, SharedHelpersShowTheirMessagesThroughTheRealBox) {
    // The helper takes just a currency and supplies the title, text and button label itself, so
    // the texts below check its lookup as well as the box.
    Utils::ShowCurrencyInfo(Currency::Gold);
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Box"));
    EXPECT_EQ(UITree::ReadText("Box/Title"), "INFORMATION");
    EXPECT_EQ(UITree::ReadText("Box/Text"), "Gold buys things.");
    EXPECT_EQ(UITree::ReadText("Box/Button"), "OK");
}

TEST_F(DialogTest, NotEnoughCurrencyBoxNamesItsCurrencyAndItsButtonGoesOn) {
    struct Case {
        Currency currency;
        const char* key;
    };
    for (const Case& c : {Case{Currency::Gold, "#not_enough_gold_to_buy"},
                          Case{Currency::Gems, "#not_enough_gems_to_buy"},
                          Case{Currency::Keys, "#not_enough_keys_to_buy"},
                          Case{Currency::Medals, "#not_enough_medals_to_buy"}}) {
        // Counted anew for each currency, so a press that ran the callback twice or not at all
        // shows up in its own case.
        int ran = 0;
        ASSERT_TRUE(ShowNotEnoughCurrencyBox(c.currency, [&ran] { ++ran; })) << c.key;
        EXPECT_EQ(UITree::ReadText("Box/Title"), Localized("#ERROR")) << c.key;
        EXPECT_EQ(UITree::ReadText("Box/Text"), Localized(c.key)) << c.key;
        EXPECT_TRUE(UITree::Click("Box/Button")) << c.key;
        EXPECT_EQ(ran, 1) << c.key;
        // Lets the pressed box be destroyed before the next currency's box is looked up by the
        // same path.
        Step();
    }
    // No box for a currency the player does not buy with; none without a way on.
    int ran = 0;
    EXPECT_FALSE(ShowNotEnoughCurrencyBox(Currency::Energy, [&ran] { ++ran; }));
    EXPECT_FALSE(UITree::Find("MessageBox", true));
    // Without a callback the box is still shown and its button can be pressed. The counter staying
    // at 0 covers this press and the refused Energy call together.
    ASSERT_TRUE(ShowNotEnoughCurrencyBox(Currency::Gold));
    EXPECT_TRUE(UITree::Click("Box/Button"));
    EXPECT_EQ(ran, 0);
}

TEST_F(DialogTest, TraceHasOneLinePerDialogWithItsTexts) {
    // Capturing starts after the set-up has opened the menu, so the single "screen_shown" counted
    // at the end belongs to the box.
    TraceCapture trace;
    MessageBox::ShowMessageBox("Error", "Connection lost", "OK", EColor::RED);
    const auto lines = trace.Lines("dialog_shown");
    ASSERT_EQ(lines.size(), 1u);
    // The order of the fields matters here, as one substring spans the dialog, title and text.
    EXPECT_THAT(lines[0],
                HasSubstr(R"("dialog":"MessageBox","title":"Error","text":"Connection lost")"));
    EXPECT_THAT(lines[0], HasSubstr(R"("buttons":["OK"],"color":"RED")"));
    EXPECT_EQ(trace.Count("screen_shown"), 1u);
}

// ---------------------------------------------------------------------------
// Scene dialogs

class SceneDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The references have to exist before the dialogs are created, since that call fills them
        // in.
        refs = canvas->AddComponent<SceneReferences>();
        DialogTemplates::CreateSceneDialogs(*refs, &canvas->GetTransform());
        // The tutorial signal is written to the same list as the dialogs' actions, so one
        // comparison checks both what happened and in which order.
        tutorial = SignalBus<SignalTutorialClick>::Handler::From(
            [this](const SignalTutorialClick&) { events.push_back("tutorial"); });
        SignalBus<SignalTutorialClick>::Subscribe(tutorial);
    }
    // Makes an action that records its name, with " (open)" added if the yes/no box is still open
    // when it runs. A plain "yes" in the expected list thus also proves that the box had closed by
    // then.
    std::function<void()> Note(std::string what) {
        return [this, what] {
            events.push_back(what + (IsOpen(refs->yesNoBox->screenInfo) ? " (open)" : ""));
        };
    }
    Ref<SceneReferences> refs;
    SignalBus<SignalTutorialClick>::Handler tutorial;
    std::vector<std::string> events;
};

TEST_F(SceneDialogTest, YesClosesThenRunsItsActionThenTellsTheTutorial) {
    refs->yesNoBox->Show("Quit", "Leave the game?", Note("yes"), Note("no"));
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "YesNoBox"));
    EXPECT_EQ(UITree::ReadText("YesNoBox/Panel/Title"), "Quit");
    EXPECT_EQ(UITree::ReadText("YesNoBox/Panel/YesButton"), "Yes");
    EXPECT_TRUE(UITree::Click("YesNoBox/Panel/YesButton"));
    EXPECT_THAT(events, ElementsAre("yes", "tutorial"));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));

    events.clear();
    refs->yesNoBox->Show("Quit", "Leave the game?", Note("yes"), Note("no"));
    EXPECT_TRUE(UITree::Click("YesNoBox/Panel/NoButton"));
    // The list was cleared before this round, so "no" standing alone shows that the No button
    // sends no tutorial signal.
    EXPECT_THAT(events, ElementsAre("no"));
}

TEST_F(SceneDialogTest, ShowOnAnOpenBoxTakesTheNewTextsAndActionsWithoutAnotherEntry) {
    refs->yesNoBox->Show("First", "q1", Note("yes1"), nullptr);
    // The second call lands on a box that is already open. It replaces the texts and both actions
    // but adds no stack entry; a second entry would need a second close to get back to the menu.
    refs->yesNoBox->Show("Second", "q2", Note("yes2"), nullptr);
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "YesNoBox"));
    EXPECT_EQ(UITree::ReadText("YesNoBox/Panel/Question"), "q2");
    EXPECT_TRUE(UITree::Click("YesNoBox/Panel/YesButton"));
    // The first call's action is dropped, not queued: "yes1" does not appear.
    EXPECT_THAT(events, ElementsAre("yes2", "tutorial"));
}

TEST_F(SceneDialogTest, EmptyActionsOnlyClose) {
    // A null action is allowed in either place and stands for a button that just closes.
    refs->yesNoBox->Show("T", "q", nullptr, nullptr);
    EXPECT_TRUE(UITree::Click("YesNoBox/Panel/NoButton"));
    refs->newMessageBox->Show("T", "m", nullptr);
    EXPECT_TRUE(UITree::Click("NewMessageBox/Panel/OkButton"));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    // Still empty after both presses, so neither the No button nor the OK button reports to the
    // tutorial.
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(SceneDialogTest, OneActionBoxClosesThenRunsItsAction) {
    refs->newMessageBox->Show("Reward", "You got 50 gems", [&] {
        // A stack of one means that just the menu is left, so the action ran after the close.
        events.push_back(StackNames().size() == 1 ? "ok after close" : "ok while open");
    });
    EXPECT_TRUE(UITree::Click("NewMessageBox/Panel/OkButton"));
    EXPECT_THAT(events, ElementsAre("ok after close"));
}

TEST_F(SceneDialogTest, BackKeyClosesTheYesNoBoxWithoutAnyAction) {
    refs->yesNoBox->Show("T", "q", Note("yes"), Note("no"));
    // Back is not the same as No: it closes the box and drops both actions, and the tutorial hears
    // nothing.
    PressBack();
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(SceneDialogTest, InformationRowsReplaceConstantsAndShowMarks) {
    // The rows refer to server constants by enum value, and the numbers are read from here when
    // the box is shown, so they have to be set before Show.
    GlobalInfo::GetInstance().ArenaMedalsPerCombat = 5;
    GlobalInfo::GetInstance().ArenaProtectionMinutes = 30;
    using E = EServerConstants;
    // The last two rows share a text with two places. Two constants fill it as "5 and 30"; three
    // do not fit, and that row stays in the list with an empty text.
    refs->infoBoxUI->Show(
        "Rules",
        {{EInfoBoxTextType::TITLE_TEXT, "#ARENA", {}, false},
         {EInfoBoxTextType::INFO_TEXT, "#arena_rule", {E::ARENA_MEDALS_PER_COMBAT}, true},
         {EInfoBoxTextType::INFO_TEXT,
          "#arena_two",
          {E::ARENA_MEDALS_PER_COMBAT, E::ARENA_PROTECTION_MINUTES},
          false},
         {EInfoBoxTextType::INFO_TEXT,
          "#arena_two",
          {E::ARENA_MEDALS_PER_COMBAT, E::ARENA_MEDALS_PER_COMBAT, E::ARENA_MEDALS_PER_COMBAT},
          false}});
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "InfoBox"));
    // The row with too many constants adds nothing here, as its text is empty; the row count below
    // shows that it exists all the same.
    EXPECT_THAT(UITree::VisibleTexts(refs->infoBoxUI->GetGameObject()),
                ElementsAre("Rules", "Arena", "Win 5 medals, lose 5 at most", "5 and 30", "OK"));
    auto rows = refs->infoBoxUI->content->GetComponentsInChildren<InfoBoxTextLayout>(true);
    // Four entries give three rows of this type, because the title entry is not built as an
    // InfoBoxTextLayout. Index 0 is therefore the first information row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->mark->ActiveSelf());
    EXPECT_FALSE(rows[1]->mark->ActiveSelf());
    EXPECT_EQ(rows[2]->infoText->GetText(), "");

    // Shown again: the old rows go.
    refs->infoBoxUI->Show("Other", {{EInfoBoxTextType::INFO_TEXT, "#lore_gold", {}, false}});
    // The old rows are destroyed with the frame, so before this step the child count could still
    // include them.
    Step();
    EXPECT_EQ(refs->infoBoxUI->content->GetTransform().ChildCount(), 1u);
    EXPECT_TRUE(UITree::Click("InfoBox/Panel/CloseButton"));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
}

TEST_F(SceneDialogTest, InfoRowsAreLaidOutOneUnderTheOther) {
    refs->infoBoxUI->Show("Rules", {{EInfoBoxTextType::INFO_TEXT, "#lore_gold", {}, false},
                                    {EInfoBoxTextType::INFO_TEXT, "#lore_gold", {}, false}});
    // Forces the layout now; without it the rectangles could be read before the rows have been
    // placed.
    Canvas::ForceUpdateCanvases();
    auto rows = refs->infoBoxUI->content->GetComponentsInChildren<InfoBoxTextLayout>(true);
    ASSERT_EQ(rows.size(), 2u);
    const Rect a = rows[0]->GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
    const Rect b = rows[1]->GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
    // Screen y grows upwards, so the lower edge of the first row minus the upper edge of the
    // second is the gap between them, 12 units.
    EXPECT_FLOAT_EQ(a.YMin() - b.YMax(), 12.0f);
}

TEST_F(SceneDialogTest, WheelBoxTurnsWhileOpen) {
    auto* wheel = refs->messageBoxLoadingWheel.Get();
    wheel->Show("Connecting", "Please wait");
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "MessageBoxLoadingWheel"));
    Advance(0.25);
    // A quarter of a second turns the wheel about 100 degrees, a rate of 400 a second. The
    // tolerance of one degree leaves room for the frame steps.
    EXPECT_NEAR(wheel->loadingWheel->GetTransform().GetLocalEulerAngles().z, 100.0f, 1.0f);
    wheel->Close();
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    // The angle is read after closing, so the later comparison checks that the turning stopped,
    // not where it stopped.
    const float stopped = wheel->loadingWheel->GetTransform().GetLocalEulerAngles().z;
    Advance(0.25);
    EXPECT_FLOAT_EQ(wheel->loadingWheel->GetTransform().GetLocalEulerAngles().z, stopped);
}

// ---------------------------------------------------------------------------
// Two-button dialog

struct OptionColorCase {
    const char* name;
    Color color;
    bool blue, yellow, green;
};

class TwoOptionsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The dialog comes from its own template and not from the scene dialogs. The root is kept
        // so that a test can destroy the instance and see the static access follow.
        root = Prefabs::Instantiate("GUIUtils/TwoOptions", &canvas->GetTransform());
    }
    Ref<GameObject> root;
};

TEST_F(TwoOptionsTest, ButtonsRunTheirConfiguredListenersAndTheDialogIsNotStacked) {
    TwoOptionsUI* dialog = TwoOptionsUI::Instance();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> pressed;
    UIEvent<> left;
    left.AddListener([&] {
        pressed.push_back("left");
        // The listener hides the dialog itself. The right one does not, so the dialog stays up
        // after a press unless a listener closes it, unlike the message box.
        TwoOptionsUI::Instance()->Hide();
    });
    UIEvent<> right;
    right.AddListener([&] { pressed.push_back("right"); });
    dialog->Show("Chest", "Open it now?", ButtonConfig("#YES", ButtonConfig::K_BLUE, left),
                 ButtonConfig("#NO", ButtonConfig::K_BLUE, right));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    EXPECT_EQ(UITree::ReadText("TwoOptions/Container/LeftButton"), "Yes");
    // The container begins its entrance at the same scale as the message box.
    EXPECT_EQ(dialog->containerTransform->GetTransform().GetLocalScale(), glm::vec3(0.85f));
    PressBack();  // not on the stack: the back key closes the menu under it
    EXPECT_TRUE(dialog->canvas->IsEnabled());

    // The back key has just closed the menu, so it is opened again before the taps.
    Open(menu);
    // Right is pressed first because its listener leaves the dialog open; after the left one there
    // would be nothing to tap.
    EXPECT_TRUE(UITree::Click("TwoOptions/Container/RightButton"));
    EXPECT_TRUE(UITree::Click("TwoOptions/Container/LeftButton"));
    EXPECT_THAT(pressed, ElementsAre("right", "left"));
    // Hiding turns the canvas off, which also puts the buttons out of reach of the tap that
    // follows.
    EXPECT_FALSE(dialog->canvas->IsEnabled());
    EXPECT_FALSE(UITree::Click("TwoOptions/Container/RightButton"));
}

TEST_F(TwoOptionsTest, ALaterCopyDestroysItselfWhileTheFirstLives) {
    TwoOptionsUI* first = TwoOptionsUI::Instance();
    auto copy = Prefabs::Instantiate("GUIUtils/TwoOptions", &canvas->GetTransform());
    // The copy removes itself within a frame, and the static access still gives the first dialog.
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(TwoOptionsUI::Instance(), first);
    Destroy(root);
    Step();
    // Destroying the first instance clears the static access. This matters because a stale pointer
    // would make the next instance count as a later copy and destroy itself.
    EXPECT_EQ(TwoOptionsUI::Instance(), nullptr);
    Prefabs::Instantiate("GUIUtils/TwoOptions", &canvas->GetTransform());
    EXPECT_NE(TwoOptionsUI::Instance(), nullptr);
}

class OptionColors : public TwoOptionsTest,
                     public ::testing::WithParamInterface<OptionColorCase> {};

TEST_P(OptionColors, BackgroundFollowsTheConfiguredColour) {
    const OptionColorCase& c = GetParam();
    ConfigurableButton* button = TwoOptionsUI::Instance()->leftButton.Get();
    // The empty event leaves the button without a listener; the backgrounds depend on the colour
    // alone.
    button->Configure(ButtonConfig("#OK", c.color, {}));
    EXPECT_EQ(button->blueBackground->ActiveSelf(), c.blue);
    EXPECT_EQ(button->yellowBackground->ActiveSelf(), c.yellow);
    EXPECT_EQ(button->greenBackground->ActiveSelf(), c.green);
}

// Yellow is matched with a tolerance, so a red channel off by 1e-6 still counts. Colours that
// match neither yellow nor green fall back to blue: plain red does, and so does one with NaN,
// which compares unequal to everything and must not pass the tolerance check by accident.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionColors,
    ::testing::Values(OptionColorCase{"Yellow", ButtonConfig::K_YELLOW, false, true, false},
                      OptionColorCase{"NearlyYellow",
                                      ButtonConfig::K_YELLOW + Color(1e-6f, 0, 0, 0), false, true,
                                      false},
                      OptionColorCase{"Green", ButtonConfig::K_GREEN, false, false, true},
                      OptionColorCase{"Blue", ButtonConfig::K_BLUE, true, false, false},
                      OptionColorCase{"Red", Color(1, 0, 0, 1), true, false, false},
                      OptionColorCase{"NaN", Color(NAN, 1, 0, 1), true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane::Testing
