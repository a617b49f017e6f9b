// A chat line's text: time, tag, author and message with their colours, and
// server text that never restyles the line.

#include <cstdlib>
#include <ctime>
#include <optional>

#include <gtest/gtest.h>

#include "tests/chat/ChatFixture.h"

namespace ChatTest {
namespace {

using Platform::Text;

// Feeds server messages as JSON into a single chat line and checks the text, colours and rank icon
// it ends up with. The line is the chat window's own preview line, with its tag switched on, so
// nothing has to be built for it. Colour and time conversion are checked on their own first,
// without a chat. Raw text is read where colours matter and displayed text where the player's view
// does, because author and message are coloured with markup inside one string.
class LineTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        if (HasFatalFailure())
            return;
        line = chat->chatPreview;
        // Without the tag the expected texts would lack their "[Global]" or "[Private]" start.
        line->showTag = true;
    }
    Platform::Ref<ChatLine> line;
};

// The device's time zone for one test.
class TimeZone {
public:
    // Changes the environment of the whole process, so one guard should end before the next
    // begins; the destructor puts the former zone back.
    explicit TimeZone(const char* zone) {
        // The value is copied at once, because the pointer from getenv may no longer hold after
        // setenv.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; setting the variable alone need not affect later
        // conversions.
        tzset();
    }
    ~TimeZone() {
        // An unset TZ is not the same as an empty one, so a variable that did not exist is removed
        // again.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Channels are held between 0 and 1, scaled by 255 and rounded. 0.5 gives 127.5, which goes to the
// even 128, hex 80. -1 and NaN become 00, and 7 becomes FF. The differing alphas leave no trace in
// the six digits.
TEST(ChatLineColour, HexDigitsRoundHalvesToEvenAndLeaveOutAlpha) {
    struct Case {
        Platform::Color colour;
        const char* hex;
    };
    const Case cases[] = {
        {{0.5f, 1.0f, 0.0f, 0.25f}, "#80FF00"},
        {{0.0f, 0.2f, 0.6f, 1.0f}, "#003399"},
        {{-1.0f, 7.0f, std::nanf(""), 1.0f}, "#00FF00"},
        {{0.1f, 0.9f, 0.333f, 0.0f}, "#1AE555"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ChatLine::RGBToHex(c.colour), c.hex);
    }
}

// 75907 is 21 × 3600 + 5 × 60 + 7, so 21:05:07 in UTC. In TZ notation a positive number lies west:
// EST5 takes five hours off, while JST-9 adds nine and passes midnight to 06:05:07.
TEST(ChatLineTime, UnixSecondsShowAsLocalTwentyFourHourTime) {
    struct Case {
        const char* zone;
        int64_t seconds;
        const char* shown;
    };
    const Case cases[] = {
        {"UTC0", 0, "00:00:00"},
        {"UTC0", 75907, "21:05:07"},
        // Five hours west of UTC.
        {"EST5", 75907, "16:05:07"},
        {"JST-9", 75907, "06:05:07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        // Made inside the loop, so each zone is undone before the next case sets its own.
        TimeZone zone(c.zone);
        EXPECT_EQ(ChatLine::LocalTimeText(c.seconds), c.shown);
    }
}

TEST_F(LineTest, TheLineReadsTimeTagAuthorAndMessage) {
    // Pins the zone, so the expected times hold on a machine in any zone.
    TimeZone zone("UTC0");
    struct Case {
        const char* name;
        EConversationType type;
        Json message;
        const char* time;
        const char* text;
        bool rankShown;
    };
    // A date may be a number or a string of digits: "60" shows as 00:01:00, while "12.5" or no
    // date leaves the time empty. The rank icon needs a numeric rank, so "elite" hides it. Dollar
    // signs and braces in names and messages must not act as placeholders.
    const Case cases[] = {
        {"ChannelLine",
         EConversationType::CHANNEL,
         {{"character_id", "ann"},
          {"character_name", "Ann#12"},
          {"character_rank", "3"},
          {"date", 75907},
          {"message", "hi all"}},
         "[21:05:07]",
         "[Global] Ann#12: hi all",
         true},
        {"OwnPrivateLine",
         EConversationType::PRIVATE,
         {{"character_id", "me"}, {"character_name", "Me#0001"}, {"date", "60"}, {"message", "yo"}},
         "[00:01:00]",
         "[Private] YOU: yo",
         false},
        {"NoDateNoTime",
         EConversationType::CHANNEL,
         {{"character_id", "ann"}, {"character_name", "Ann"}, {"message", "x"}},
         "",
         "[Global] Ann: x",
         false},
        {"DateNotAnInteger",
         EConversationType::CHANNEL,
         {{"character_id", "ann"}, {"date", "12.5"}, {"character_rank", "elite"}},
         "",
         "[Global] : ",
         false},
        {"DollarsStay",
         EConversationType::CHANNEL,
         {{"character_id", "b$b"}, {"character_name", "$name"}, {"message", "costs $5 {0}"}},
         "",
         "[Global] $name: costs $5 {0}",
         false},
    };
    // One line reused in turn: nothing of a case leaks into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case fills time and rank, so later cases without them also prove that both are
        // reset.
        line->SetValues(c.message, c.type);
        EXPECT_EQ(line->timeText->GetDisplayedText(), c.time);
        EXPECT_EQ(line->messageText->GetDisplayedText(), c.text);
        EXPECT_EQ(line->rankIcon->ActiveSelf(), c.rankShown);
    }
}

TEST_F(LineTest, OwnAndOtherLinesTakeTheirColours) {
    line->SetValues({{"character_id", "ann"}, {"message", "a"}}, EConversationType::PRIVATE);
    EXPECT_EQ(line->finalAuthorColor, line->authorColor.otherUserColor);
    EXPECT_EQ(line->finalTextColor, line->textColor.otherUsersMessageColor);
    EXPECT_EQ(line->finalTagColor, line->tagColor.privateColor);
    // The same line changes from another player's private message to the player's own channel
    // message, so all three colours have to be chosen afresh.
    line->SetValues({{"character_id", "me"}, {"message", "a"}}, EConversationType::CHANNEL);
    EXPECT_EQ(line->finalAuthorColor, line->authorColor.userColor);
    EXPECT_EQ(line->finalTextColor, line->textColor.userMessageColor);
    EXPECT_EQ(line->finalTagColor, line->tagColor.globalColor);
    const std::string expected = "<color=" + ChatLine::RGBToHex(line->tagColor.globalColor) + ">";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // raw text begins with the tag's colour.
    EXPECT_EQ(line->messageText->GetText().rfind(expected, 0), 0u);
}

// The name tries to bring its own colour, and the message tries to close the line's colour and
// enlarge the text. Displayed text shows the tags survive as characters; the parsed runs show they
// have no effect.
TEST_F(LineTest, MarkupInNamesAndMessagesShowsAsTypedAndKeepsTheColours) {
    line->SetValues({{"character_id", "ann"},
                     {"character_name", "<color=#FF0000>Admin</color>"},
                     {"message", "</color><size=300>hi <b>bold"}},
                    EConversationType::CHANNEL);
    EXPECT_EQ(line->messageText->GetDisplayedText(),
              "[Global] <color=#FF0000>Admin</color>: </color><size=300>hi <b>bold");
    const std::string author = ChatLine::RGBToHex(line->authorColor.otherUserColor);
    const std::string body = ChatLine::RGBToHex(line->textColor.otherUsersMessageColor);
    // Escaped text may be split over several runs, so the matching pieces are collected and
    // checked as a whole after the loop.
    std::string name, message;
    for (const auto& run : Text::ParseRichText(line->messageText->GetText())) {
        // A size of 0 means no size tag took hold, so the 300 in the message stayed plain text.
        EXPECT_EQ(run.size, 0) << run.text;
        EXPECT_NE(run.color, "#FF0000") << run.text;
        if (run.text.find("Admin") != std::string::npos) {
            // Seven characters are the # and six digits; alpha digits that may follow are left
            // out, since RGBToHex gives none.
            EXPECT_EQ(run.color.substr(0, 7), author);
            name += run.text;
        }
        if (run.text.find("hi") != std::string::npos) {
            EXPECT_EQ(run.color.substr(0, 7), body);
            message += run.text;
        }
    }
    // Runs are collected only if they hold "Admin", so this also requires the typed tags to sit in
    // the author's colour with the name.
    EXPECT_NE(name.find("<color=#FF0000>Admin</color>"), std::string::npos);
    EXPECT_NE(message.find("</color><size=300>hi <b>bold"), std::string::npos);
}

TEST_F(LineTest, PressingAnotherPlayersLineOpensThePopUp) {
    auto* window = refs->chatInteractionWindow.Get();
    ASSERT_NE(window, nullptr);
    // The player's own line comes first, while the pop-up is still hidden; after ann's line its
    // state would prove nothing.
    line->SetValues({{"character_id", "me"}}, EConversationType::CHANNEL);
    line->OnChatLinePressed();
    EXPECT_FALSE(window->GetGameObject().ActiveSelf()) << "the player's own line";

    line->SetValues({{"character_id", "ann"}, {"character_name", "Ann#1"}},
                    EConversationType::CHANNEL);
    line->OnChatLinePressed();
    EXPECT_TRUE(window->GetGameObject().ActiveSelf());
    EXPECT_EQ(window->characterId, "ann");
    EXPECT_TRUE(window->openChatGO->ActiveSelf());
    EXPECT_TRUE(window->blockGO->ActiveSelf());

    // Inside the private conversation with that player only blocking is offered.
    chat->currentToCharacterId = "ann";
    line->OnChatLinePressed();
    EXPECT_FALSE(window->openChatGO->ActiveSelf());
    EXPECT_TRUE(window->blockGO->ActiveSelf());
}

}  // namespace
}  // namespace ChatTest
