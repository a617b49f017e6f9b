// How the chat window routes what the server sends: the lists of channels
// and conversations, a conversation's messages, live messages for the
// conversation on show, for a hidden panel and for other conversations.

#include <climits>

#include <gtest/gtest.h>

#include "foundation/settings/GameState.h"
#include "menu/chat/ChatConversationPrivate.h"
#include "tests/chat/ChatFixture.h"

namespace ChatTest {
namespace {

// Delivers server messages to the chat window and follows where each one ends up: in the shown
// lines, in an entry's unread count, in the menu badge or in the preview line. Most tests list the
// channels first, because that joins a channel and makes it current, and routing depends on what
// is current and whether the panel is open. Message and conversation lists arrive newest first and
// are walked from their end, which decides both the order on screen and which of two duplicates
// wins. Commands sent back, such as joins and read marks, are checked along with the view.
class RoutingTest : public ChatFixture {};

TEST_F(RoutingTest, CreationAsksForChannelsThenConversations) {
    // Hides the fixture's chat window of the same name inside this test.
    std::vector<std::string> chat;
    // Reads the commands the fixture saved while building the chat, as it clears the sent list
    // afterwards. The prefix leaves out commands that are not the chat's.
    for (const auto& name : createdWith)
        if (name.rfind("c_chat_", 0) == 0)
            chat.push_back(name);
    EXPECT_EQ(chat, (std::vector<std::string>{"c_chat_get_channels", "c_chat_get_conversations"}));
}

TEST_F(RoutingTest, AMessagesListShowsNewestLastWithoutReadMarks) {
    ListChannels();
    ASSERT_EQ(Sent("c_chat_join_channel").size(), 1u);
    // The wheel turns from the join request until the messages arrive.
    EXPECT_TRUE(chat->loadingWheel->ActiveSelf());
    // The newest message stands first in the reply, so the lines appear in reverse order while the
    // preview takes m1, by ann.
    DeliverOne("s_chat_join_channel",
               {{"messages", Json::array({Message("m1", "ann", "newest"), Message("m2", "bob", "b"),
                                          Message("m3", "cid", "oldest")})}});
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"Line_m3", "Line_m2", "Line_m1"}));
    EXPECT_EQ(chat->chatPreview->characterId, "ann");
    EXPECT_TRUE(Sent("c_chat_set_private_message_read").empty());
    EXPECT_FALSE(chat->loadingWheel->ActiveSelf());
}

TEST_F(RoutingTest, AReplyWithoutMessagesLeavesTheWheelTurning) {
    ListChannels();
    // The reply has no "messages" key at all, which differs from an empty list: it does not count
    // as the answer the wheel waits for.
    DeliverOne("s_chat_join_channel", Json::object());
    EXPECT_TRUE(chat->loadingWheel->ActiveSelf());
    EXPECT_TRUE(ShownIds().empty());
}

// The id remembered from before, the channels the server offers, and the one channel that should
// be joined.
struct InitialChannelCase {
    const char* name;
    const char* stored;
    Json channels;
    const char* joined;
};

class InitialChannelTest : public RoutingTest,
                           public ::testing::WithParamInterface<InitialChannelCase> {};

// A remembered channel wins if it is listed; if not, english is taken, and without english the
// first entry made.
TEST_P(InitialChannelTest, StoredThenEnglishThenFirstInserted) {
    const auto& c = GetParam();
    // Must be stored before the listing, since the listing is what triggers the choice.
    Korvane::GameState::SetLanguageChatChannelId(c.stored);
    ListChannels(c.channels);
    const auto joins = Sent("c_chat_join_channel");
    // Exactly one join, and fatal because the next line reads the first element.
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].value("channel_id", ""), c.joined);
    EXPECT_EQ(chat->currentChannelId, c.joined);
}

// english stands in the middle, so choosing by position, from either end, could not give the
// expected result.
const Json kThree = Json::array({{{"id", "french"}, {"name", "Français"}},
                                 {{"id", "english"}, {"name", "English"}},
                                 {{"id", "german"}, {"name", "Deutsch"}}});
const Json kNoEnglish = Json::array(
    {{{"id", "french"}, {"name", "Français"}}, {{"id", "german"}, {"name", "Deutsch"}}});

INSTANTIATE_TEST_SUITE_P(
    Cases, InitialChannelTest,
    ::testing::Values(InitialChannelCase{"Stored", "german", kThree, "german"},
                      InitialChannelCase{"StoredNotListed", "klingon", kThree, "english"},
                      // The list is walked from its end: its last element is inserted first.
                      InitialChannelCase{"FirstInserted", "klingon", kNoEnglish, "german"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, ListElementsThatAreNoMapsAreSkippedAndHeldIdsAreNotMadeTwice) {
    // A string, a number and null stand among the elements; none may stop the walk or make an
    // entry.
    ListChannels(Json::array({{{"id", "english"}, {"name", "English"}}, "junk", 7, nullptr}));
    ListChannels(Json::array({{{"id", "english"}, {"name", "English again"}}}));
    ASSERT_EQ(chat->chatConversationsDict.size(), 1u);
    // bob's c1 comes last and is therefore made first; ann's, with the same id, then finds it held
    // and is passed over. The empty array is no map either.
    ListConversations(Json::array({{{"conversation_id", "c1"}, {"character_id", "ann"}},
                                   {{"conversation_id", "c1"}, {"character_id", "bob"}},
                                   Json::array()}));
    // english and c1.
    EXPECT_EQ(chat->chatConversationsDict.size(), 2u);
    EXPECT_EQ(Entry("c1")->characterId, "bob") << "the list is walked from its end";
}

struct UnreadCase {
    const char* name;
    // Kept as JSON so that a case can hold a string, a number or null, the forms a count may
    // arrive in.
    Json value;
    int expected;
};

class UnreadCountTest : public RoutingTest, public ::testing::WithParamInterface<UnreadCase> {};

// Strings and numbers both count. A negative value, text or null gives 0, and a number too large
// for an int gives INT_MAX. With a single conversation the badge must equal its count.
TEST_P(UnreadCountTest, ServerCountsAreReadSafely) {
    const auto& c = GetParam();
    ListConversations(Json::array(
        {{{"conversation_id", "c1"}, {"character_id", "ann"}, {"unread_messages", c.value}}}));
    ASSERT_NE(Entry("c1"), nullptr);
    EXPECT_EQ(Entry("c1")->unreadMessages, c.expected);
    EXPECT_EQ(Badge(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadCountTest,
                         ::testing::Values(UnreadCase{"Three", "3", 3}, UnreadCase{"Number", 4, 4},
                                           UnreadCase{"Negative", "-5", 0},
                                           UnreadCase{"Text", "many", 0},
                                           UnreadCase{"Huge", "99999999999999999999999", INT_MAX},
                                           UnreadCase{"Null", nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, TheBadgeSaturatesAndNeverGoesBelowZero) {
    // Each count fits an int, but their sum, 4294966000, is beyond INT_MAX, 2147483647, so a plain
    // addition would overflow.
    ListConversations(Json::array(
        {{{"conversation_id", "c1"}, {"character_id", "ann"}, {"unread_messages", "2147483000"}},
         {{"conversation_id", "c2"}, {"character_id", "bob"}, {"unread_messages", "2147483000"}}}));
    EXPECT_EQ(Badge(), INT_MAX);
    Korvane::ChatMenuLink::SubstractChatUnreadMessages(INT_MAX);
    // The badge is already 0 here, so taking off 5 more must leave it there.
    Korvane::ChatMenuLink::SubstractChatUnreadMessages(5);
    EXPECT_EQ(Badge(), 0);
}

TEST_F(RoutingTest, SelectingAConversationWithUnreadMessagesClearsItsShareOfTheBadge) {
    ListChannels();
    ListConversations(Json::array(
        {{{"conversation_id", "c1"}, {"character_id", "ann"}, {"unread_messages", "3"}}}));
    auto* entry = Entry("c1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Badge(), 3);
    // The close button belongs to the selected entry and appears with the press below.
    EXPECT_FALSE(entry->closeButton->ActiveSelf());
    ClearSent();
    entry->OnChatPressed(true);
    // The entry's 3 are taken from the badge, and its own counter is emptied with them, so they
    // cannot be taken off twice.
    EXPECT_EQ(Badge(), 0);
    EXPECT_EQ(entry->unreadMessages, 0);
    EXPECT_TRUE(entry->closeButton->ActiveSelf());
    EXPECT_EQ(Sent("c_chat_get_conversation"), (std::vector<Json>{{{"conversation_id", "c1"}}}));
    EXPECT_EQ(chat->currentToCharacterId, "ann");
}

// With the conversation current in both cases, the panel alone decides between a read mark and an
// unread count.
struct LiveCase {
    const char* name;
    bool panelShown;
    bool expectReadMark;
    int expectedBadge;
};

class LivePrivateTest : public RoutingTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LivePrivateTest, AMessageForTheCurrentConversation) {
    const auto& c = GetParam();
    ListChannels();
    ListConversations(Json::array({{{"conversation_id", "c1"}, {"character_id", "ann"}}}));
    // Makes c1 current before the panel's state is set; clearing afterwards drops the request for
    // its messages.
    Entry("c1")->OnChatPressed(true);
    ShowPanel(c.panelShown);
    ClearSent();
    DeliverOne("s_chat_new_private_message", PrivateMessage("m9", "c1", "ann", "me", "hi"));
    // The line is added even behind a hidden panel, so the message is there when the player opens
    // it.
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"Line_m9"}));
    EXPECT_EQ(Sent("c_chat_set_private_message_read").size(), c.expectReadMark ? 1u : 0u);
    if (c.expectReadMark) {
        EXPECT_EQ(Sent("c_chat_set_private_message_read")[0], (Json{{"message_id", "m9"}}));
    }
    // Hidden means unread: entry and badge both rise to 1 and nothing is sent. Shown means read,
    // so both stay at 0.
    EXPECT_EQ(Entry("c1")->unreadMessages, c.expectedBadge);
    EXPECT_EQ(Badge(), c.expectedBadge);
    EXPECT_EQ(chat->chatPreview->characterId, "ann");
}

INSTANTIATE_TEST_SUITE_P(Cases, LivePrivateTest,
                         ::testing::Values(LiveCase{"PanelShown", true, true, 0},
                                           LiveCase{"PanelHidden", false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, TheCurrentChannelNeverCountsUnreadAndReadsAreMarkedWhenShown) {
    ListChannels();
    ShowPanel(false);
    DeliverOne("s_chat_new_message", ChannelMessage("m1", "english", "ann", "hidden"));
    // A private conversation would count this message while hidden; a channel does not.
    EXPECT_EQ(Entry("english")->unreadMessages, 0);
    EXPECT_EQ(Badge(), 0);
    EXPECT_TRUE(Sent("c_chat_set_private_message_read").empty());
    ShowPanel(true);
    DeliverOne("s_chat_new_message", ChannelMessage("m2", "english", "ann", "shown"));
    // The read mark goes out for channel lines too; never for the player's own.
    DeliverOne("s_chat_new_message", ChannelMessage("m3", "english", "me", "mine"));
    // m1 arrived while the panel was hidden and m3 is the player's own, so only m2 is marked.
    EXPECT_EQ(Sent("c_chat_set_private_message_read"), (std::vector<Json>{{{"message_id", "m2"}}}));
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"Line_m1", "Line_m2", "Line_m3"}));
}

TEST_F(RoutingTest, AMessageForAnUnknownConversationMakesAnEntryAtIndexOne) {
    ListChannels();
    ListConversations(Json::array({{{"conversation_id", "c1"}, {"character_id", "ann"}},
                                   {{"conversation_id", "c2"}, {"character_id", "bob"}}}));
    // c7 was never listed, so its entry is made from the message itself: the sender's id, the
    // sender's name and one unread message.
    DeliverOne("s_chat_new_private_message", PrivateMessage("m1", "c7", "zoe", "me", "hey"));
    auto* entry = Entry("c7");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->characterId, "zoe");
    EXPECT_EQ(entry->conversationName, "zoe#1234");
    EXPECT_EQ(entry->unreadMessages, 1);
    // Indices start at 0, so the new entry is second among its siblings, not at the end of the
    // list.
    EXPECT_EQ(entry->GetTransform().GetSiblingIndex(), 1u);
    EXPECT_EQ(Badge(), 1);
    // Not on show: the lines stay the channel's.
    EXPECT_TRUE(ShownIds().empty());
    // The preview follows the latest message even when its conversation is not on show.
    EXPECT_EQ(chat->chatPreview->characterId, "zoe");
}

TEST_F(RoutingTest, AMessageForAClosedConversationShowsItAgain) {
    ListChannels();
    ListConversations(Json::array({{{"conversation_id", "c1"}, {"character_id", "ann"}}}));
    // The static cast is valid because c1 came from the conversation list and is a private entry.
    auto* entry = static_cast<Korvane::ChatConversationPrivate*>(Entry("c1"));
    // Closing hides the entry but keeps it in the map, so the next message finds the same object
    // and this pointer stays usable.
    entry->CloseConversation();
    EXPECT_FALSE(entry->GetGameObject().ActiveSelf());
    DeliverOne("s_chat_new_private_message", PrivateMessage("m1", "c1", "ann", "me", "back"));
    EXPECT_TRUE(entry->GetGameObject().ActiveSelf());
    EXPECT_EQ(entry->unreadMessages, 1);
}

TEST_F(RoutingTest, AChannelNeverListedGetsNoPrivateEntry) {
    ListChannels();
    // Unknown channels are treated differently from unknown private conversations: no entry is
    // made, and the two listed channels remain the whole map.
    DeliverOne("s_chat_new_message", ChannelMessage("m1", "klingon", "ann", "nuq"));
    EXPECT_EQ(Entry(""), nullptr);
    EXPECT_EQ(chat->chatConversationsDict.size(), 2u);
    EXPECT_EQ(Badge(), 0);
}

// A conversation opened with a new partner lives under a temporary id, temp_zoe, until the server
// names it. The first message then moves the entry to the real id, c42, and the current
// conversation has to follow.
TEST_F(RoutingTest, ANewConversationIsTemporaryUntilItsFirstMessage) {
    ListChannels();
    ShowPanel(true);
    ClearSent();
    chat->CreateOrOpenPrivateChat("zoe");
    EXPECT_EQ(Sent("c_chat_get_conversation_by_character_id"),
              (std::vector<Json>{{{"other_character_id", "zoe"}}}));
    DeliverOne("s_chat_get_conversation_by_character_id", {{"conversation_id", ""},
                                                           {"character_id", "zoe"},
                                                           {"character_name", "Zoe#77"},
                                                           {"messages", Json::array()}});
    ASSERT_NE(Entry("temp_zoe"), nullptr);
    EXPECT_EQ(chat->currentPrivateConversationId, "temp_zoe");
    EXPECT_EQ(chat->currentToCharacterId, "zoe");
    EXPECT_EQ(Sent("c_chat_get_conversation"),
              (std::vector<Json>{{{"conversation_id", "temp_zoe"}}}));

    // Asking again opens the held entry instead of asking the server.
    ClearSent();
    // The entry is found by its character although its id is only temporary; asking the server
    // again would bring a second reply for the same partner.
    chat->CreateOrOpenPrivateChat("zoe");
    EXPECT_TRUE(Sent("c_chat_get_conversation_by_character_id").empty());

    // The player's own first message comes back with the server's id.
    DeliverOne("s_chat_new_private_message", PrivateMessage("m5", "c42", "me", "zoe", "hello"));
    EXPECT_EQ(Entry("temp_zoe"), nullptr);
    ASSERT_NE(Entry("c42"), nullptr);
    EXPECT_EQ(Entry("c42")->id, "c42");
    // If this still named temp_zoe, later messages for c42 would be taken for another
    // conversation's.
    EXPECT_EQ(chat->currentPrivateConversationId, "c42");
    ASSERT_EQ(chat->ShownLines().size(), 1u);
    EXPECT_EQ(chat->ShownLines()[0]->characterName, "YOU");
    EXPECT_EQ(chat->ShownLines()[0]->messageText->GetDisplayedText(), "[Private] YOU: hello");
    // The player's own message never counts as unread.
    EXPECT_EQ(Badge(), 0);
}

TEST_F(RoutingTest, AnOpenedConversationWithHistoryIsMadeAndFilled) {
    ListChannels();
    // The reply carries a real id, so no temporary entry is needed. Its messages come newest first
    // and are shown with m1 on top.
    DeliverOne("s_chat_get_conversation_by_character_id",
               {{"conversation_id", "c3"},
                {"character_id", "ann"},
                {"character_name", "Ann#12"},
                {"messages", Json::array({PrivateMessage("m2", "c3", "ann", "me", "two"),
                                          PrivateMessage("m1", "c3", "me", "ann", "one")})}});
    ASSERT_NE(Entry("c3"), nullptr);
    EXPECT_EQ(chat->currentPrivateConversationId, "c3");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"Line_m1", "Line_m2"}));
}

TEST_F(RoutingTest, AShownMessageIsNotShownTwiceAndAConversationKeepsItsNewestLines) {
    ListChannels();
    ShowPanel(true);
    DeliverOne("s_chat_new_message", ChannelMessage("m1", "english", "ann", "once"));
    // Same id, different text: the id alone decides, and the second delivery is dropped.
    DeliverOne("s_chat_new_message", ChannelMessage("m1", "english", "ann", "again"));
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"Line_m1"}));

    Json list = Json::array();
    // Counts down so that n250, the newest, stands first, as the server sends lists.
    for (int i = 250; i >= 1; --i) list.push_back(Message("n" + std::to_string(i), "ann", "line"));
    DeliverOne("s_chat_join_channel", {{"messages", list}});
    const auto shown = ShownIds();
    ASSERT_EQ(shown.size(), ChatUI::K_MAX_SHOWN_LINES);
    // From n51 to n250 is 200 lines, the limit; the 50 oldest are gone.
    EXPECT_EQ(shown.front(), "Line_n51");
    EXPECT_EQ(shown.back(), "Line_n250");
    EXPECT_EQ(chat->chatLinesDict.size(), ChatUI::K_MAX_SHOWN_LINES);
    // Released lines wait in the pool, and a switch reuses them.
    const size_t free = chat->chatLinesPool->FreeCount();
    EXPECT_EQ(free, 1u);
    DeliverOne("s_chat_join_channel", {{"messages", Json::array({Message("x", "ann", "")})}});
    // All 200 shown lines go back and one is taken for the new message: 1 + 200 - 1 = 200 free. A
    // higher number would mean a new line was made instead of reusing one.
    EXPECT_EQ(chat->chatLinesPool->FreeCount(), free + ChatUI::K_MAX_SHOWN_LINES - 1);
}

TEST_F(RoutingTest, TheChatListensOnlyWhileEnabled) {
    ListChannels();
    ShowPanel(true);
    chat->SetEnabled(false);
    // Lost rather than held back: after enabling, m1 does not turn up, and the list starts with
    // m2.
    DeliverOne("s_chat_new_message", ChannelMessage("m1", "english", "ann", "unheard"));
    EXPECT_TRUE(ShownIds().empty());
    chat->SetEnabled(true);
    DeliverOne("s_chat_new_message", ChannelMessage("m2", "english", "ann", "heard"));
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"Line_m2"}));
}

}  // namespace
}  // namespace ChatTest
