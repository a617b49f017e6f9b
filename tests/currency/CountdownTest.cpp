// Countdown: formats, the end action, hiding, stop and resume, on the manual wall clock.

#include <gtest/gtest.h>

#include <chrono>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/Countdown.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;
using namespace std::chrono_literals;

// Puts a Countdown and the Text it writes to on one object and counts the runs of its end event in
// m_ends. The tests set an end time relative to the manual wall clock, move that clock with
// Advance and read the label through Shown.
class CountdownTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto object = Platform::GameObject::Create("Timer");
        m_text = object->AddComponent<Platform::Text>();
        m_countdown = object->AddComponent<Countdown>();
        m_countdown->countdownText = m_text;
        m_countdown->OnEndCountdown.AddPersistentListener([this] { ++m_ends; });
    }
    // Gives a marker for a disabled label, so that a hidden countdown cannot be mistaken for one
    // that shows old text.
    std::string Shown() const { return m_text->IsEnabled() ? m_text->GetText() : "<hidden>"; }

    Platform::Ref<Platform::Text> m_text;
    Platform::Ref<Countdown> m_countdown;
    int m_ends = 0;
};

TEST_F(CountdownTest, FormatsByTheSizeOfTheSpan) {
    struct Case {
        std::chrono::milliseconds left;
        const char* text;
    };
    // A day or more reads d.hh:mm:ss, an hour or more h:mm:ss, and anything shorter m:ss. Exactly
    // 3600 s and 86400 s already take the longer form. Fractions are cut and not rounded, so
    // 59.999 s stays "0:59".
    const Case cases[] = {
        {1s * (86400 + 2 * 3600 + 3 * 60 + 4) + 500ms, "1.02:03:04"},
        {1s * (2 * 3600 + 3 * 60 + 4), "2:03:04"},
        {1s * (3 * 60 + 4), "3:04"},
        {59s, "0:59"},
        {59s + 999ms, "0:59"},
        {3600s, "1:00:00"},
        {86400s, "1.00:00:00"},
        {1s * (12 * 86400 + 5), "12.00:00:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Enabling ticks towards the end time already held, so the restart comes before the new
        // end is set. The text read below then belongs to this case.
        m_countdown->SetEnabled(false);
        m_countdown->SetEnabled(true);
        m_countdown->SetEndDateTime(Platform::Time::WallClock() + c.left);
        EXPECT_EQ(Shown(), c.text);
    }
}

TEST_F(CountdownTest, EndsWithZeroAndRunsItsEndActionOnce) {
    m_countdown->SetEndDateTime(Platform::Time::WallClock() + 3s);
    EXPECT_TRUE(m_countdown->IsCountDownActive());
    EXPECT_EQ(Shown(), "0:03");
    Advance(1.0);
    EXPECT_EQ(Shown(), "0:02");
    // This is 3.5 s after the start and so past the end; the overshoot shows as zero and not as a
    // negative time.
    Advance(2.5);
    EXPECT_EQ(Shown(), "0:00");
    EXPECT_FALSE(m_countdown->IsCountDownActive());
    EXPECT_EQ(m_ends, 1);
    Advance(5.0);
    EXPECT_EQ(m_ends, 1);

    // A new end time counts again.
    m_countdown->SetEndDateTime(Platform::Time::WallClock() + 65s);
    EXPECT_TRUE(m_countdown->IsCountDownActive());
    EXPECT_EQ(Shown(), "1:05");
}

TEST_F(CountdownTest, HidesWhileFarAwayAndShowsThePrefix) {
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    // At 62 s left the label is hidden. After 2.5 s there are 59.5 s left, which is under the
    // limit, and the label appears with "0:59".
    m_countdown->minRemainingTimeToShow = 60.0;
    m_countdown->literalPrefix = "#ends_in";
    m_countdown->SetEndDateTime(Platform::Time::WallClock() + 62s);
    EXPECT_EQ(Shown(), "<hidden>");
    Advance(2.5);
    EXPECT_EQ(Shown(), "#ends_in 0:59");  // a key without a text reads as itself
    // The prefix is looked up again on a later tick, so the new key shows without setting the end
    // time anew.
    m_countdown->literalPrefix = "#OK";
    Advance(1.0);
    EXPECT_EQ(Shown(), "OK 0:58");
    // The fixture does not load a language itself, so the test that did also releases it.
    Localization::LocalizationManager::Shutdown();
}

TEST_F(CountdownTest, DisablingStopsTickingAndStopResumeKeepsTheSeconds) {
    // Before an end time is set nothing ticks.
    Advance(2.0);
    EXPECT_EQ(Shown(), "");

    m_countdown->SetEndDateTime(Platform::Time::WallClock() + 100s);
    Advance(10.5);  // ticks once a second of real time
    // 100 - 10.5 leaves 89.5 s, cut to 89, which is 1:29.
    EXPECT_EQ(Shown(), "1:29");
    m_countdown->StopCountdown();
    EXPECT_EQ(m_countdown->GetSecondsLeft(), 89);
    m_countdown->SetEnabled(false);
    Advance(30.0);
    EXPECT_EQ(Shown(), "1:29");  // held while disabled
    m_countdown->SetEnabled(true);
    // Stopping did not move the end time: 89.5 - 30 leaves 59.5 s.
    EXPECT_EQ(Shown(), "0:59");      // enabling ticks again towards the same end
    m_countdown->ResumeCountDown();  // from the 89 s kept
    EXPECT_EQ(Shown(), "1:29");
    Advance(1.1);  // the tick lands a frame after the second: 87.98 s left
    EXPECT_EQ(Shown(), "1:27");
}

// 3723 s is 1 h 2 min 3 s. A lone m gives the minutes part, 2, and not the 62 minutes of the whole
// span; quoted text is copied as it is. Negative spans and NaN count as zero, and a huge span is
// capped at about 1e12 s, which makes 11574074 whole days.
TEST(CountdownFormatTest, PatternsAndBadInput) {
    EXPECT_EQ(Countdown::FormatSpan(3723, R"(hh\:mm\:ss)"), "01:02:03");
    EXPECT_EQ(Countdown::FormatSpan(3723, "'T-'m"), "T-2");
    EXPECT_EQ(Countdown::FormatSpan(-5, R"(m\:ss)"), "0:00");
    EXPECT_EQ(Countdown::FormatSpan(std::numeric_limits<double>::quiet_NaN(), R"(m\:ss)"), "0:00");
    EXPECT_EQ(Countdown::FormatSpan(1e300, "d"), "11574074");
}

}  // namespace
