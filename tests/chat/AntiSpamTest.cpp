// The send rule and the anti-spam bucket on the manual clock. Frames of
// 0.25 s keep every sum exact: one message comes back every third frame.

#include <cfloat>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "tests/chat/ChatFixture.h"

namespace ChatTest {
namespace {

constexpr double kFrame = 0.25;

class AntiSpamTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        if (HasFatalFailure())
            return;
        ListChannels();
        ClearSent();
    }
    // Presses send with text, n times in one frame; the number sent.
    size_t PressWithText(int n) {
        const size_t before = Sent("c_chat_send_message").size();
        for (int i = 0; i < n; ++i) {
            if (Typed().empty())
                Type("hello " + std::to_string(i));
            chat->OnSendButtonPressed();
        }
        return Sent("c_chat_send_message").size() - before;
    }
    void Wait(double seconds) { Advance(seconds, kFrame); }
};

TEST_F(AntiSpamTest, SixPressesSendFiveAndTheSixthMutesLongerEachTime) {
    const float expectedMutes[] = {10.0f, 20.0f, 40.0f};
    for (float mute : expectedMutes) {
        SCOPED_TRACE(mute);
        ASSERT_EQ(chat->m_currentMessagesLeft, 5);
        EXPECT_EQ(PressWithText(5), 5u);
        Type("the sixth");
        chat->OnSendButtonPressed();
        EXPECT_EQ(Sent("c_chat_send_message").size() % 5, 0u) << "the sixth press sent";
        EXPECT_EQ(Typed(), "the sixth");
        EXPECT_FLOAT_EQ(chat->m_currentMuteTime, mute);

        // Presses while muted change nothing, not even the bucket.
        Wait(1.0);
        const int left = chat->m_currentMessagesLeft;
        const size_t sent = Sent("c_chat_send_message").size();
        chat->OnSendButtonPressed();
        chat->OnSendButtonPressed();
        EXPECT_EQ(Sent("c_chat_send_message").size(), sent);
        EXPECT_EQ(chat->m_currentMessagesLeft, left);
        EXPECT_EQ(Typed(), "the sixth");

        // The bucket refilled during the mute; the mute ends exactly on time.
        Wait(mute - 1.0 - kFrame);
        EXPECT_GT(chat->m_currentMuteTime, 0.0f);
        Wait(kFrame);
        EXPECT_LE(chat->m_currentMuteTime, 0.0f);
        EXPECT_EQ(chat->m_currentMessagesLeft, 5);
        Type("");
    }
    EXPECT_EQ(chat->m_timesMuted, 3);
}

TEST_F(AntiSpamTest, AnEmptyPressClearsTheFieldAndUsesOneMessage) {
    Type("");
    chat->OnSendButtonPressed();
    EXPECT_TRUE(Sent("c_chat_send_message").empty());
    EXPECT_EQ(chat->m_currentMessagesLeft, 4);
    // Five empty presses empty the bucket; the next press mutes.
    for (int i = 0; i < 4; ++i) chat->OnSendButtonPressed();
    EXPECT_EQ(chat->m_currentMessagesLeft, 0);
    EXPECT_LE(chat->m_currentMuteTime, 0.0f);
    chat->OnSendButtonPressed();
    EXPECT_FLOAT_EQ(chat->m_currentMuteTime, 10.0f);
}

TEST_F(AntiSpamTest, ASentMessageGoesToTheCurrentConversation) {
    Type("hola");
    chat->OnSendButtonPressed();
    ASSERT_EQ(Sent("c_chat_send_message").size(), 1u);
    EXPECT_EQ(Sent("c_chat_send_message")[0],
              (Json{{"channel_id", "english"}, {"message", "hola"}}));
    EXPECT_EQ(Typed(), "");

    chat->currentConversationType = EConversationType::PRIVATE;
    chat->currentToCharacterId = "other";
    Type("psst");
    chat->OnSendButtonPressed();
    ASSERT_EQ(Sent("c_chat_send_private_message").size(), 1u);
    EXPECT_EQ(Sent("c_chat_send_private_message")[0],
              (Json{{"to_character_id", "other"}, {"message", "psst"}}));
}

struct RefillCase {
    const char* name;
    double frame;
    int frames;
    int used;
    int expectedLeft;
    float expectedAccumulated;
};

class RefillTest : public AntiSpamTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, OneMessageBackPerIntervalAtMostOneAFrame) {
    const RefillCase& c = GetParam();
    const float savedMaximum = Platform::Time::MaximumDeltaTime();
    Platform::Time::SetMaximumDeltaTime(2.0f);
    for (int i = 0; i < c.used; ++i) chat->OnSendButtonPressed();
    for (int i = 0; i < c.frames; ++i) Step(c.frame);
    Platform::Time::SetMaximumDeltaTime(savedMaximum);
    EXPECT_EQ(chat->m_currentMessagesLeft, c.expectedLeft);
    EXPECT_FLOAT_EQ(chat->m_acumTimeWithoutMessages, c.expectedAccumulated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefillTest,
    ::testing::Values(
        // 0.25 + 0.25 + 0.25 reaches the interval on the third frame.
        RefillCase{"ThirdQuarterFrame", 0.25, 3, 2, 4, 0.0f},
        RefillCase{"TwoQuarterFrames", 0.25, 2, 2, 3, 0.5f},
        // 0.5 + 0.5 = 1.0: one message, and the 0.25 over the interval is dropped.
        RefillCase{"LeftoverDropped", 0.5, 3, 3, 3, 0.5f},
        // Frames longer than two intervals still give one message each.
        RefillCase{"LongFramesOneEach", 1.75, 2, 5, 2, 0.0f},
        // Nothing is gathered while the bucket is full.
        RefillCase{"FullBucketGathersNothing", 0.25, 40, 0, 5, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AntiSpamTest, TheMuteSaturatesAtTheLargestFloat) {
    chat->m_timesMuted = 2000;
    chat->m_currentMessagesLeft = 0;
    chat->OnSendButtonPressed();
    EXPECT_EQ(chat->m_currentMuteTime, FLT_MAX);
    EXPECT_EQ(chat->m_timesMuted, 2001);
}

}  // namespace
}  // namespace ChatTest
