// The screen stack: show and close rules, close actions set in the scene,
// StackPop, the back key, the registered controller and the screens trace.

#include <gmock/gmock.h>

#include "foundation/ui/SceneReferences.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {
namespace {

using Platform::Ref;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the screen controller through its signals, the back key and direct calls, then compares
// the stack's names, listed from bottom to top, with which screens are open. The two are checked
// apart because they can differ: a base screen can stay stacked while inactive, and a removed
// pop-up can stay open. Activating a screen announces it to the controller, and closing acts on
// the top entry. Screens, controller and helpers come from the base fixture; the later tests also
// cover screens that react to being disabled, the registered instance and the trace.
class ScreenStackTest : public FrameworkTest {};

TEST_F(ScreenStackTest, BaseScreenDeactivatesWhatTheStackHeldAndClearsIt) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto shop = MakeScreen("Shop", EScreenType::POP_UP);
    auto offer = MakeScreen("Offer", EScreenType::POP_UP);
    auto map = MakeScreen("Map", EScreenType::BASE_SCREEN);
    Open(menu);
    Open(shop);
    Open(offer);
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Shop", "Offer"));
    // A base screen replaces the whole stack: the three entries go and their screens are
    // deactivated, the base screen at the bottom included.
    Open(map);
    EXPECT_THAT(StackNames(), ElementsAre("Map"));
    EXPECT_FALSE(IsOpen(menu));
    EXPECT_FALSE(IsOpen(shop));
    EXPECT_FALSE(IsOpen(offer));
    EXPECT_TRUE(IsOpen(map));
}

TEST_F(ScreenStackTest, ShowingTheTopAgainDoesNothingButAPopUpBelowIsPushedAgain) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto a = MakeScreen("A", EScreenType::POP_UP);
    auto b = MakeScreen("B", EScreenType::POP_UP);
    Open(menu);
    Open(a);
    // Fired by hand, because A is already active and activating it again would announce nothing. A
    // is on top, so the request is ignored.
    SignalBus<SignalScreenShow>::Fire({a});
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "A"));
    Open(b);
    // Just the top entry is compared. With B above it, A gets a second entry and the stack holds
    // it twice.
    SignalBus<SignalScreenShow>::Fire({a});
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "A", "B", "A"));
}

TEST_F(ScreenStackTest, CloseOnAnEmptyStackAndStackPopOnAnEmptyStackDoNothing) {
    SignalBus<SignalScreenClose>::Fire({});
    controller->StackPop();
    EXPECT_THAT(StackNames(), IsEmpty());
    // An empty stack has no top, so callers must be ready for null.
    EXPECT_EQ(controller->Top(), nullptr);
}

TEST_F(ScreenStackTest, BackKeyClosesTheTopScreenOnly) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto shop = MakeScreen("Shop", EScreenType::POP_UP);
    auto offer = MakeScreen("Offer", EScreenType::POP_UP);
    Open(menu);
    Open(shop);
    Open(offer);
    PressBack();
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Shop"));
    EXPECT_FALSE(IsOpen(offer));
    EXPECT_TRUE(IsOpen(shop));
    EXPECT_TRUE(IsOpen(menu));
    PressBack();
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    // The menu was never hidden by the pop-ups above it, so it needs no showing again when they
    // go.
    EXPECT_TRUE(IsOpen(menu));
}

TEST_F(ScreenStackTest, PopUpWithASceneCloseListenerStaysUntilItPopsItself) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto crypt = MakeScreen("Crypt", EScreenType::POP_UP);
    int asked = 0;
    // The close event is optional and starts out unset, so it must be created before a listener
    // can be added.
    crypt->onCloseEvent.emplace();
    crypt->onCloseEvent->AddPersistentListener([&] { ++asked; });
    Open(menu);
    Open(crypt);
    PressBack();
    // The listener took the place of the deactivation and the entry was kept, so the second press
    // reaches the same pop-up and asks again.
    PressBack();
    EXPECT_EQ(asked, 2);
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "Crypt"));
    EXPECT_TRUE(IsOpen(crypt));
    // It really closes: removes its entry, then hides itself.
    controller->StackPop();
    crypt->GetGameObject().SetActive(false);
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    // This press goes to the menu, which is on top now; the pop-up's listener is not asked a third
    // time.
    PressBack();
    EXPECT_EQ(asked, 2);
}

TEST_F(ScreenStackTest, CloseListenersAddedAtRunTimeDoNotReplaceTheDeactivation) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto popup = MakeScreen("Popup", EScreenType::POP_UP);
    int runtimeCalls = 0;
    popup->onCloseEvent.emplace();
    // Same set-up as in the test before, but with a listener added by code instead of a persistent
    // one. Persistent listeners alone decide whether the default close is replaced.
    popup->onCloseEvent->AddListener([&] { ++runtimeCalls; });
    Open(menu);
    Open(popup);
    PressBack();
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    EXPECT_FALSE(IsOpen(popup));
    // The pop-up was closed by plain deactivation; its close event was not even raised.
    EXPECT_EQ(runtimeCalls, 0);
}

// A base screen with no previous screen has nothing to go back to. Closing hides it but leaves its
// entry, so the stack names an inactive screen until another base screen replaces it.
TEST_F(ScreenStackTest, BaseScreenWithoutPreviousStaysStackedAndInactive) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto map = MakeScreen("Map", EScreenType::BASE_SCREEN);
    Open(menu);
    PressBack();
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    EXPECT_FALSE(IsOpen(menu));
    // The entry is still on top, so this press closes a screen that is already hidden, and the
    // stack stays as it is.
    PressBack();
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    Open(map);
    EXPECT_THAT(StackNames(), ElementsAre("Map"));
}

TEST_F(ScreenStackTest, BaseScreenCloseGoesBackToItsPreviousScreen) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto map = MakeScreen("Map", EScreenType::BASE_SCREEN);
    // With this set, closing Map also brings up Menu. Menu is a base screen, so its arrival
    // replaces the stack and no Map entry is left below it.
    map->previousScreen = menu;
    Open(map);
    PressBack();
    EXPECT_FALSE(IsOpen(map));
    EXPECT_TRUE(IsOpen(menu));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
}

TEST_F(ScreenStackTest, BaseScreenCloseListenerRunsInsteadOfTheDeactivation) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto map = MakeScreen("Map", EScreenType::BASE_SCREEN);
    map->previousScreen = menu;
    int asked = 0;
    map->onCloseEvent.emplace();
    map->onCloseEvent->AddPersistentListener([&] { ++asked; });
    Open(map);
    PressBack();
    EXPECT_EQ(asked, 1);
    // Still open, and the previous screen came up and replaced the stack.
    EXPECT_TRUE(IsOpen(menu));
    // The listener did not hide Map. It went because Menu came up as a base screen, which
    // deactivates what the stack held.
    EXPECT_FALSE(IsOpen(map));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
}

TEST_F(ScreenStackTest, ScreenThatClosesAnotherFromItsDisableCodeIsHandledInOrder) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto a = MakeScreen("A", EScreenType::POP_UP);
    auto b = MakeScreen("B", EScreenType::POP_UP);
    // B fires a further close when it goes (a re-entrant close).
    class CloseOnDisable : public Platform::Component {
    protected:
        // Runs in the middle of B's own closing. The nested close has to land on A, not on B a
        // second time.
        void OnDisable() override { SignalBus<SignalScreenClose>::Fire({}); }
    };
    Open(menu);
    Open(a);
    Open(b);
    b->GetGameObject().AddComponent<CloseOnDisable>();
    PressBack();
    // One press took away two screens: B by the key and A by B's further close. A has no such
    // component, so the chain ends there and the menu stays open.
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
    EXPECT_FALSE(IsOpen(a));
    EXPECT_FALSE(IsOpen(b));
}

TEST_F(ScreenStackTest, APopUpAnnouncedWhileABaseScreenReplacesTheStackStaysOnTop) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto helper = MakeScreen("Helper", EScreenType::POP_UP);
    auto summary = MakeScreen("Summary", EScreenType::POP_UP);
    auto tower = MakeScreen("Tower", EScreenType::BASE_SCREEN);
    // Starts inactive, so that the later SetActive(true) is a real activation and announces the
    // screen.
    summary->GetGameObject().SetActive(false);
    // The helper shows the summary when it goes (a show's last page).
    class ShowOnDisable : public Platform::Component {
    public:
        // Must be set before the helper is disabled, because OnDisable uses it without a check.
        Ref<ScreenTypeInfo> next;

    protected:
        void OnDisable() override { next->GetGameObject().SetActive(true); }
    };
    Open(menu);
    Open(helper);
    helper->GetGameObject().AddComponent<ShowOnDisable>()->next = summary;
    // Clearing the stack for Tower disables Helper, which activates Summary before the replacement
    // is finished. Summary must not be swept away with the old entries, nor end up below Tower.
    Open(tower);
    EXPECT_THAT(StackNames(), ElementsAre("Tower", "Summary"));
    EXPECT_TRUE(IsOpen(summary));
    // The late pop-up is an ordinary top entry: the back key closes it and uncovers Tower, which
    // stayed open.
    PressBack();
    EXPECT_FALSE(IsOpen(summary));
    EXPECT_TRUE(IsOpen(tower));
    EXPECT_THAT(StackNames(), ElementsAre("Tower"));
}

TEST_F(ScreenStackTest, RemoveTakesAnEntryFromAnywhereAndLeavesItsScreen) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto a = MakeScreen("A", EScreenType::POP_UP);
    auto b = MakeScreen("B", EScreenType::POP_UP);
    Open(menu);
    Open(a);
    Open(b);
    // Remove edits the stack alone: B above the entry keeps its place, and A's object stays
    // active. The result tells whether an entry was found, hence false the second time.
    EXPECT_TRUE(controller->Remove(*a));
    EXPECT_FALSE(controller->Remove(*a));
    EXPECT_THAT(StackNames(), ElementsAre("Menu", "B"));
    EXPECT_TRUE(IsOpen(a));
}

TEST_F(ScreenStackTest, DestroyedScreensLeaveTheStack) {
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    auto popup = MakeScreen("Popup", EScreenType::POP_UP);
    Open(menu);
    Open(popup);
    Platform::Destroy(popup->GetGameObject());
    // Gives the destruction a frame to take effect before the key is pressed.
    Step();
    PressBack();  // acts on the menu, not on the gone pop-up
    // Menu has no previous screen, so it is hidden but keeps its entry. Had the dead entry still
    // been on top, Menu would have stayed open.
    EXPECT_FALSE(IsOpen(menu));
    EXPECT_THAT(StackNames(), ElementsAre("Menu"));
}

TEST_F(ScreenStackTest, ControllerRegistrationAndStandIn) {
    EXPECT_EQ(ScreenControllerUI::GetInstance(), controller.Get());
    // A second controller in the scene does not take the registration.
    auto second = canvas->AddComponent<ScreenControllerUI>();
    EXPECT_EQ(ScreenControllerUI::GetInstance(), controller.Get());
    Platform::Destroy(second);
    Platform::Destroy(controller);
    Step();
    // No handlers are left on either signal, so both controllers took back their subscriptions
    // when they were destroyed.
    EXPECT_EQ(SignalBus<SignalScreenShow>::HandlerCount(), 0);
    EXPECT_EQ(SignalBus<SignalScreenClose>::HandlerCount(), 0);

    // With no controller registered the call still returns an object, so callers need no null
    // check. What is put on its stack does not last.
    ScreenControllerUI* standIn = ScreenControllerUI::GetInstance();
    ASSERT_NE(standIn, nullptr);
    standIn->GetStack().emplace_back(MakeScreen("Menu", EScreenType::BASE_SCREEN));
    // It counts as absent: the next call gives an empty stack again.
    EXPECT_TRUE(ScreenControllerUI::GetInstance()->GetStack().empty());

    // The place is free again, so a new controller takes the registration, unlike the second one
    // above.
    auto fresh = canvas->AddComponent<ScreenControllerUI>();
    EXPECT_EQ(ScreenControllerUI::GetInstance(), fresh.Get());
}

// Unlike the controller, this registry gives null when no component is alive, so its users have to
// check.
TEST_F(ScreenStackTest, SceneReferencesIsTheLiveRegistry) {
    EXPECT_EQ(SceneReferences::Instance(), nullptr);
    auto refs = canvas->AddComponent<SceneReferences>();
    EXPECT_EQ(SceneReferences::Instance(), refs.Get());
    Platform::Destroy(refs);
    Step();
    EXPECT_EQ(SceneReferences::Instance(), nullptr);
}

TEST_F(ScreenStackTest, TraceHasOneLinePerScreenShownOrClosed) {
    // Must exist before the screens open, as the lines to be checked are written at that moment.
    Platform::TraceCapture trace;
    auto menu = MakeScreen("Menu", EScreenType::BASE_SCREEN);
    Platform::UIFactory::CreateText("Title", Ref<Platform::GameObject>(menu->GetGameObject()),
                                    "Main menu");
    auto shop = MakeScreen("Shop", EScreenType::POP_UP);
    Open(menu);
    Open(shop);
    PressBack();
    const auto shown = trace.Lines("screen_shown");
    // Read after the back key, so the count also shows that uncovering Menu is not traced as
    // another show.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_THAT(shown[0], HasSubstr(R"("name":"Menu","type":"BASE_SCREEN")"));
    EXPECT_THAT(shown[0], HasSubstr(R"("texts":["Main menu"])"));
    EXPECT_THAT(shown[1], HasSubstr(R"("name":"Shop","type":"POP_UP")"));
    const auto closed = trace.Lines("screen_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_THAT(closed[0], HasSubstr(R"("name":"Shop")"));
}

TEST_F(ScreenStackTest, EverySceneLoadListsTheScreensAliveShownOrNot) {
    // Builds the scene's content on each load. Neither screen is opened here, yet both have to be
    // listed.
    Platform::SceneManager::Register("shopScene", [this](Platform::Scene) {
        MakeScreen("Shop", EScreenType::BASE_SCREEN);
        MakeScreen("Offer", EScreenType::POP_UP);
    });
    Platform::TraceCapture trace;
    ASSERT_TRUE(Platform::SceneManager::LoadScene("shopScene", Platform::ELoadSceneMode::ADDITIVE));
    Step();
    const auto lines = trace.Lines("screens");
    ASSERT_EQ(lines.size(), 1u);
    // The names come out as Offer, Shop although Shop was made first, so the order is by name and
    // not by creation.
    EXPECT_THAT(lines[0], HasSubstr(R"("scene":"shopScene","screens":["Offer","Shop"])"));

    UISetup::Uninstall();
    ASSERT_TRUE(Platform::SceneManager::LoadScene("shopScene", Platform::ELoadSceneMode::ADDITIVE));
    Step();
    // After Uninstall a scene load adds no line: the count is still the one from the first load.
    EXPECT_EQ(trace.Lines("screens").size(), 1u);
}

}  // namespace
}  // namespace Korvane::Testing
