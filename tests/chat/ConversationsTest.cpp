// The conversation entries, the language button, the player pop-up, the
// expander and the bottom bar while the chat is open.

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/MessageBoxUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/chat/ChatButtonExpander.h"
#include "menu/chat/ChatConversationPrivate.h"
#include "menu/chat/ChatLanguageChannels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "tests/chat/ChatFixture.h"

namespace ChatTest {
namespace {

using Korvane::ChatConversationPrivate;

// Plays server replies and button presses against the built chat, then checks the commands sent
// and the state of the widgets. Setup lists two channels, which joins english, then the private
// conversations c1 with ann and c2 with bob, and drops the commands this caused. Tests therefore
// compare whole lists of sent commands, so a command too many fails as surely as a missing one.
// The panel starts hidden, and tests that depend on it being open show it themselves. The expander
// tests at the end need no chat and run on the bare engine.
class ConversationsTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        // A failed ASSERT in the base setup returns from that function alone, so without this
        // check the lines below would use a chat that may not have been built.
        if (HasFatalFailure())
            return;
        ListChannels();
        ListConversations(Json::array(
            {{{"conversation_id", "c1"}, {"character_id", "ann"}, {"character_name", "Ann#12"}},
             {{"conversation_id", "c2"}, {"character_id", "bob"}, {"character_name", "Bob#34"}}}));
        // Listing the channels has already sent a join for english. Left in place, it would be
        // counted by the tests that expect exactly one join.
        ClearSent();
    }
    // Gives null for an unknown id and also for a channel entry. Callers use the result unchecked,
    // so the id must be that of a private conversation already made.
    ChatConversationPrivate* Private(const std::string& id) {
        return dynamic_cast<ChatConversationPrivate*>(Entry(id));
    }
    Korvane::YesNoBoxUI& YesNo() { return *refs->yesNoBox; }
    Korvane::ChatInteractionWindow& PopUp() { return *refs->chatInteractionWindow; }
};

TEST_F(ConversationsTest, PressingAChannelJoinsItAndRemembersIt) {
    auto& languages = *chat->languageChannelsButton;
    // Opened by hand, so that finding it closed afterwards proves the press closed it.
    languages.languagesWindow->SetActive(true);
    Entry("spanish")->OnChatPressed(false);
    EXPECT_FALSE(languages.languagesWindow->ActiveSelf());
    EXPECT_TRUE(languages.isSelected);
    EXPECT_EQ(languages.channelName->GetText(), "Español");
    EXPECT_EQ(chat->chatTitle->GetText(), "Español");
    EXPECT_EQ(chat->currentChannelId, "spanish");
    // A channel has no addressee, so the character id of a private conversation must not survive
    // here.
    EXPECT_EQ(chat->currentToCharacterId, "");
    EXPECT_TRUE(Entry("spanish")->IsSelected());
    EXPECT_FALSE(Entry("english")->IsSelected());
    // The stored id is what picks the channel at the next listing, before english is considered.
    EXPECT_EQ(Korvane::GameState::GetLanguageChatChannelId(), "spanish");
    EXPECT_EQ(Sent("c_chat_join_channel"), (std::vector<Json>{{{"channel_id", "spanish"}}}));
    // Channels never count.
    Entry("spanish")->AddNewUnreadMessage();
    // The entry's own counter and the shared badge are separate values, so both are checked.
    EXPECT_EQ(Entry("spanish")->unreadMessages, 0);
    EXPECT_EQ(Badge(), 0);
}

// What a press does depends on two things: whether the entry is already current and whether the
// panel is open. Both together give the pop-up; otherwise the press selects the entry and asks for
// its messages.
TEST_F(ConversationsTest, PressingTheCurrentPrivateEntryWithThePanelOpenOffersBlocking) {
    Private("c1")->OnChatPressed(true);
    ShowPanel(true);
    // The first press has already asked for c1's messages. Clearing here lets the empty check
    // below speak for the second press alone.
    ClearSent();
    Private("c1")->OnChatPressed(true);
    EXPECT_TRUE(PopUp().GetGameObject().ActiveSelf());
    EXPECT_FALSE(PopUp().openChatGO->ActiveSelf());
    EXPECT_TRUE(PopUp().blockGO->ActiveSelf());
    EXPECT_TRUE(Sent("c_chat_get_conversation").empty());

    // Panel hidden, or another entry: selected.
    PopUp().Close();
    // c1 is still current here, so the hidden panel alone turns its press back into a selection.
    ShowPanel(false);
    Private("c1")->OnChatPressed(true);
    Private("c2")->OnChatPressed(true);
    // One request per press, in press order, although c1 was already current.
    EXPECT_EQ(Sent("c_chat_get_conversation"),
              (std::vector<Json>{{{"conversation_id", "c1"}}, {{"conversation_id", "c2"}}}));
    EXPECT_EQ(chat->currentPrivateConversationId, "c2");
    // The title greys the name from the # on: "Bob#34" becomes "Bob" followed by a coloured "#34".
    EXPECT_EQ(chat->chatTitle->GetText(), "Bob<color=#C3C3C3FF>#34</color>");
    EXPECT_FALSE(chat->languageChannelsButton->isSelected);
}

TEST_F(ConversationsTest, ClosingAsksFirstAndTellsTheServerOnlyOfRealConversations) {
    Private("c1")->OnChatPressed(true);
    ClearSent();
    Private("c1")->OnCloseConversationPress();
    // Fatal, because answering yes to a question that was never asked would make the checks below
    // meaningless.
    ASSERT_TRUE(YesNo().GetGameObject().ActiveSelf());
    EXPECT_EQ(YesNo().questionText->GetText(), "Close this conversation?");
    YesNo().OnYesPressed();
    EXPECT_EQ(Sent("c_chat_close_conversation"), (std::vector<Json>{{{"conversation_id", "c1"}}}));
    EXPECT_FALSE(Private("c1")->GetGameObject().ActiveSelf());
    // The current conversation closed: back to the channel, joined again.
    EXPECT_EQ(chat->currentConversationType, EConversationType::CHANNEL);
    // english was the channel in use before c1, and leaving the private conversation joins it anew
    // instead of just switching the view.
    EXPECT_EQ(Sent("c_chat_join_channel"), (std::vector<Json>{{{"channel_id", "english"}}}));
    EXPECT_NE(Entry("c1"), nullptr) << "closed entries stay in the map";

    // A reply with an empty conversation_id makes an entry under "temp_" plus the character id,
    // here temp_zoe.
    DeliverOne("s_chat_get_conversation_by_character_id",
               {{"conversation_id", ""}, {"character_id", "zoe"}, {"character_name", "Zoe"}});
    ClearSent();
    // Closes directly, without the question. The server has given this conversation no id, so it
    // is told nothing.
    Private("temp_zoe")->CloseConversation();
    EXPECT_TRUE(Sent("c_chat_close_conversation").empty());
}

// One block reply: which conversation is current, who gets blocked, and what should follow for
// ann's entry c1.
struct BlockCase {
    const char* name;
    const char* current;  // "channel", or a conversation id
    const char* blocked;
    // Speaks of c1 alone; c2 has to stay visible in every case.
    bool entryHidden;
    // Whether the reply makes the chat send one channel join.
    bool rejoins;
};

class BlockTest : public ConversationsTest, public ::testing::WithParamInterface<BlockCase> {};

// Blocking ann hides c1 whatever is current. The channel is joined again if the channel itself or
// the blocked conversation was current, but not while c2 is, since that would pull the player out
// of an unrelated conversation.
TEST_P(BlockTest, ABlockReplyHidesTheEntryAndRejoinsAsTheRuleSays) {
    const auto& c = GetParam();
    // Arrives while the channel is current and the panel is hidden, so c1 holds one unread message
    // and the badge is 1.
    DeliverOne("s_chat_new_private_message", PrivateMessage("m1", "c1", "ann", "me", "unread"));
    ASSERT_EQ(Badge(), 1);
    // Blocking happens from the open chat: its entries listen while shown.
    ShowPanel(true);
    if (std::string(c.current) != "channel")
        Private(c.current)->OnChatPressed(false);
    // Read after the selection, because selecting c1 takes its unread message off the badge. The
    // value is thus 0 when c1 is current and 1 while its message is still unread.
    const int badge = Badge();
    ClearSent();
    DeliverOne("s_chat_blocked_character", {{"blocked_character_id", c.blocked}});
    // The flag says hidden and the object says active, hence the negation.
    EXPECT_EQ(!Private("c1")->GetGameObject().ActiveSelf(), c.entryHidden);
    EXPECT_TRUE(Private("c2")->GetGameObject().ActiveSelf());
    EXPECT_EQ(Sent("c_chat_join_channel").size(), c.rejoins ? 1u : 0u);
    // A hidden entry keeps its share of the badge.
    EXPECT_EQ(Badge(), badge);
}

// zoe has no entry, so her case shows that a reply about an unknown character neither hides an
// entry nor joins a channel.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockTest,
    ::testing::Values(BlockCase{"CurrentPrivate", "c1", "ann", true, true},
                      BlockCase{"ChannelCurrent", "channel", "ann", true, true},
                      BlockCase{"OtherPrivateCurrent", "c2", "ann", true, false},
                      BlockCase{"SomeoneElse", "channel", "zoe", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both buttons stand left and right; a single one stands in the centre. Blocking is what remains
// when opening is not offered, so it shows even with both flags false.
TEST_F(ConversationsTest, ThePopUpPlacesItsButtonsInThreeWays) {
    auto& window = PopUp();
    auto pos = [](const Platform::Ref<Platform::GameObject>& o) {
        return o->GetTransform().GetPosition();
    };
    struct Case {
        bool openChat, block;
        bool openShown, blockShown;
        // An empty reference marks a button that should be hidden, and its position is then not
        // compared.
        Platform::Ref<Platform::GameObject> openAt, blockAt;
    };
    const Case cases[] = {
        {true, true, true, true, window.leftPos, window.rightPos},
        {true, false, true, false, window.centerPos, {}},
        {false, false, false, true, {}, window.centerPos},
        {false, true, false, true, {}, window.centerPos},
    };
    for (const auto& c : cases) {
        // The trace prints the two flags as digits, so "10" is the case with opening but without
        // blocking.
        SCOPED_TRACE(std::to_string(c.openChat) + std::to_string(c.block));
        window.ShowWindow("ann", "Ann#12", c.openChat, c.block);
        EXPECT_EQ(window.openChatGO->ActiveSelf(), c.openShown);
        EXPECT_EQ(window.blockGO->ActiveSelf(), c.blockShown);
        if (c.openAt) {
            EXPECT_EQ(pos(window.openChatGO), pos(c.openAt));
        }
        if (c.blockAt) {
            EXPECT_EQ(pos(window.blockGO), pos(c.blockAt));
        }
    }
}

// The name contains markup on purpose. Displayed text is compared, not the raw text, because the
// tags must reach the player as plain characters in both the title and the question.
TEST_F(ConversationsTest, BlockingAsksWithTheNameShownAsTypedThenTellsTheServer) {
    auto& window = PopUp();
    window.ShowWindow("ann", "<b>Ann</b>", true, true);
    EXPECT_EQ(window.title->GetDisplayedText(), "<b>Ann</b>");
    window.OnBlockButtonPress();
    ASSERT_TRUE(YesNo().GetGameObject().ActiveSelf());
    EXPECT_EQ(YesNo().questionText->GetDisplayedText(),
              "Block <b>Ann</b>? You will no longer receive their messages.");
    EXPECT_TRUE(Sent("c_block_character").empty()) << "nothing before the answer";
    YesNo().OnYesPressed();
    EXPECT_EQ(Sent("c_block_character"), (std::vector<Json>{{{"other_character_id", "ann"}}}));
    // The pop-up is checked after a frame has run, not straight after the answer.
    Step();
    EXPECT_FALSE(window.GetGameObject().ActiveSelf());
    // Nothing is hidden before the server's reply.
    EXPECT_TRUE(Private("c1")->GetGameObject().ActiveSelf());
}

// The pop-up knows the character, not the conversation. bob already has an entry, so opening by
// character must end on c2.
TEST_F(ConversationsTest, OpenChatFromThePopUpOpensThePanelOnTheConversation) {
    auto& window = PopUp();
    window.ShowWindow("bob", "Bob#34", true, true);
    window.OnOpenChatButtonPress();
    Step();
    EXPECT_FALSE(window.GetGameObject().ActiveSelf());
    EXPECT_TRUE(chat->chatContainer->ActiveSelf());
    EXPECT_EQ(chat->currentPrivateConversationId, "c2");
    // The bottom bar's chat button gives way while the panel is open.
    EXPECT_FALSE(chat->chatButton->ActiveSelf());
    Step();
    // No frame runs between hiding the panel and the check below, so the button has to come back
    // at once.
    chat->chatContainer->SetActive(false);
    EXPECT_TRUE(chat->chatButton->ActiveSelf());
}

// The class is looked at on each press: the same session is refused with NONE and let in right
// after the class changes.
TEST_F(ConversationsTest, ACharacterWithoutClassCannotOpenTheChat) {
    Korvane::CharacterManager::Player.CharacterClass = Korvane::EClass::NONE;
    Korvane::ChatMenuLink::OnChatButtonPressed();
    EXPECT_FALSE(chat->chatContainer->ActiveSelf());
    Korvane::CharacterManager::Player.CharacterClass = Korvane::EClass::WARRIOR;
    Korvane::ChatMenuLink::OnChatButtonPressed();
    EXPECT_TRUE(chat->chatContainer->ActiveSelf());
}

// While a channel is current the button toggles its window. While a private conversation is
// current, the first press returns to the channel instead.
TEST_F(ConversationsTest, TheLanguageButtonOpensAndClosesItsWindowInTurn) {
    auto& languages = *chat->languageChannelsButton;
    ASSERT_TRUE(languages.isSelected);
    languages.OnButtonPresed();
    EXPECT_TRUE(languages.languagesWindow->ActiveSelf());
    languages.OnButtonPresed();
    EXPECT_FALSE(languages.languagesWindow->ActiveSelf());
    languages.OnButtonPresed();
    // This press closes the window from outside the button. A button that kept its own open or
    // closed flag would now be out of step and need two presses to open it.
    Entry("english")->OnChatPressed(true);
    EXPECT_FALSE(languages.languagesWindow->ActiveSelf());
    languages.OnButtonPresed();
    EXPECT_TRUE(languages.languagesWindow->ActiveSelf()) << "after a channel press it opens again";

    // Not selected (a private conversation is current): back to the channel.
    Private("c1")->OnChatPressed(false);
    ClearSent();
    languages.OnButtonPresed();
    EXPECT_EQ(Sent("c_chat_join_channel"), (std::vector<Json>{{{"channel_id", "english"}}}));
}

TEST_F(ConversationsTest, BelowTheChatLevelTheInputIsGreyedAndExplainsWhy) {
    // One below the minimum of 5 set by the fixture. The number in the notice further down comes
    // from that same minimum.
    Korvane::CharacterManager::Player.Level = 4;
    // The gate is evaluated when the window is enabled, not meanwhile.
    EXPECT_TRUE(chat->activeSendButton->ActiveSelf());
    // Disabling and enabling makes the window read the level again; the change alone leaves the
    // active button in place.
    chat->SetEnabled(false);
    chat->SetEnabled(true);
    EXPECT_FALSE(chat->activeSendButton->ActiveSelf());
    EXPECT_FALSE(chat->m_inputText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(chat->inactiveSendButton->ActiveSelf());
    EXPECT_TRUE(chat->m_inactiveInputText->ActiveSelf());
    chat->OnInactiveInputFieldPress();
    // Fatal, since the lines below read through this reference.
    ASSERT_TRUE(Korvane::MessageBox::messageBox);
    EXPECT_EQ(Korvane::MessageBox::messageBox->m_text->GetText(),
              "You can write in the chat from level 5.");
    EXPECT_EQ(Korvane::MessageBox::messageBox->m_title->GetText(), "Notice");
}

class ChatExpanderTest : public Platform::Testing::EngineTest {};

// Steps of 0.05 s catch the animation under way. The mask grows from 112.25 to 400 and the frame
// from 88.5 to 282, while the arrow turns by 90 degrees.
TEST_F(ChatExpanderTest, APressUnfoldsOverItsTimeAndIgnoresPressesMeanwhile) {
    using Platform::UIFactory::CreateRect;
    using Platform::UIFactory::RectOf;
    auto canvas = Platform::UIFactory::CreateCanvas("Canvas");
    Platform::Ref<Platform::GameObject> root(canvas->GetGameObject());
    auto button = CreateRect("Expander", root, {100, 100});
    auto expander = button->AddComponent<Korvane::ChatButtonExpander>();
    expander->m_arrow = CreateRect("Arrow", button, {20, 20});
    // This is the folded height, the one the mask must return to after folding.
    expander->m_mask = CreateRect("Mask", button, {300, 112.25f});
    expander->m_frame = CreateRect("Frame", button, {300, 88.5f});
    Step(0.05);
    expander->OnButtonPressed();
    Step(0.05);
    Step(0.05);
    // Two frames after the press the mask must be strictly between its two heights, so neither a
    // jump to the end nor a late start passes.
    const float midway = RectOf(expander->m_mask)->GetSize().y;
    EXPECT_GT(midway, 112.25f);
    EXPECT_LT(midway, 400.0f);
    // Were this press honoured, the expander would turn back and the checks for the unfolded state
    // would fail.
    expander->OnButtonPressed();  // ignored while expanding
    Advance(0.2, 0.05);
    EXPECT_TRUE(expander->IsExpanded());
    EXPECT_FALSE(expander->m_isExpanding);
    EXPECT_FLOAT_EQ(RectOf(expander->m_mask)->GetSize().y, 400.0f);
    EXPECT_FLOAT_EQ(RectOf(expander->m_frame)->GetSize().y, 282.0f);
    // Compared with a tolerance because an angle read back from a rotation need not be exact to
    // the last bit.
    EXPECT_NEAR(expander->m_arrow->GetTransform().GetLocalEulerAngles().z, 90.0f, 1e-3f);
    // And folds back.
    expander->OnButtonPressed();
    Advance(0.2, 0.05);
    EXPECT_FALSE(expander->IsExpanded());
    EXPECT_FLOAT_EQ(RectOf(expander->m_mask)->GetSize().y, 112.25f);
    EXPECT_NEAR(expander->m_arrow->GetTransform().GetLocalEulerAngles().z, 0.0f, 1e-3f);
}

// The curve is 3t² - 2t³ with t held between 0 and 1. For 0.25 that is 0.1875 - 0.03125 = 0.15625;
// -1 gives the value at 0, and 3 the value at 1.
TEST(ChatExpander, SmoothStepTable) {
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f},     {0.0f, 0.0f}, {0.5f, 0.5f},
                                             {0.25f, 0.15625f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (auto [t, s] : cases) EXPECT_FLOAT_EQ(Korvane::ChatButtonExpander::Smooth(t), s) << t;
}

}  // namespace
}  // namespace ChatTest
