/*
 * Checks the event file that the local analytics service keeps beside its in-memory list: one JSON
 * object per line, appended across restarts. Events go in through NewDesignEvent and come back
 * through the static ReadEventFile, so the tests look at what reached the disk and not only at
 * what the service remembers. No test runs a frame between an event and the read, so they rely on
 * the line being written during the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "platform/services/Analytics.h"
#include "tests/services/ServicesTest.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

class AnalyticsFileTest : public Testing::ServicesTest {
protected:
    fs::path EventFile() const { return DataDir() / LocalAnalyticsService::kEventFileName; }

    // Keeps the order of the events, so comparing the result also checks the order of the lines.
    static std::vector<std::string> Names(const std::vector<AnalyticsEvent>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
};

TEST_F(AnalyticsFileTest, DesignEventsAreAppendedAsJsonLinesInTheDataFolder) {
    Analytics::Instance().NewDesignEvent("FTUE_Entrada a la aplicacion");
    Analytics::Instance().NewDesignEvent("FTUE_TOS And Privacy Policy");
    EXPECT_EQ(*Files::ReadAll(EventFile()),
              "{\"kind\":\"design\",\"name\":\"FTUE_Entrada a la aplicacion\"}\n"
              "{\"kind\":\"design\",\"name\":\"FTUE_TOS And Privacy Policy\"}\n");
    EXPECT_EQ(Analytics::Local()->Events().size(), 2u);

    // A later start appends to the same file.
    Restart();
    Analytics::Instance().NewDesignEvent("FTUE_COPPA");
    EXPECT_EQ(Names(LocalAnalyticsService::ReadEventFile(EventFile())),
              (std::vector<std::string>{"FTUE_Entrada a la aplicacion",
                                        "FTUE_TOS And Privacy Policy", "FTUE_COPPA"}));
}

// The file starts with one whole line and a fragment that has no newline. B must begin on a line
// of its own: glued to the fragment it would be unreadable and lost with it. The fragment itself
// yields no event, which leaves A, B, C.
TEST_F(AnalyticsFileTest, ALineCutShortByACrashDoesNotSwallowTheNextOne) {
    ASSERT_TRUE(Files::WriteAtomically(EventFile(),
                                       "{\"kind\":\"design\",\"name\":\"A\"}\n{\"kind\":\"des"));
    Analytics::Instance().NewDesignEvent("B");
    Analytics::Instance().NewDesignEvent("C");
    EXPECT_EQ(Names(LocalAnalyticsService::ReadEventFile(EventFile())),
              (std::vector<std::string>{"A", "B", "C"}));
}

// The quote and the newline have to be escaped in the file, or the name would split into two lines
// and the count of 2 would be wrong.
TEST_F(AnalyticsFileTest, AnyNameStaysOneLine) {
    const std::string odd = std::string("quote \" newline \n bad \xc3\x28 end");
    Analytics::Instance().NewDesignEvent(odd);
    Analytics::Instance().NewDesignEvent("after");
    const auto events = LocalAnalyticsService::ReadEventFile(EventFile());
    ASSERT_EQ(events.size(), 2u);
    // The first 18 bytes end just before "bad". The rest holds a broken UTF-8 sequence, so its
    // stored form is left unchecked.
    EXPECT_EQ(events[0].name.substr(0, 18), "quote \" newline \n ");
    EXPECT_EQ(events[1].name, "after");
}

TEST_F(AnalyticsFileTest, TheFileIsRotatedOnceLarge) {
    {
        // Binary mode keeps the newline one byte everywhere, so n matches the file size. The loop
        // stops once n reaches the limit, and the inner scope closes the stream before the service
        // touches the file.
        std::ofstream big(EventFile(), std::ios::binary);
        const std::string line = "{\"kind\":\"design\",\"name\":\"old\"}\n";
        for (size_t n = 0; n < LocalAnalyticsService::kMaxEventFileBytes; n += line.size())
            big << line;
    }
    // One event is enough to trigger the move: the old lines go to the ".1" file and the new one
    // starts a file of its own.
    Analytics::Instance().NewDesignEvent("fresh");
    fs::path previous = EventFile();
    previous += ".1";
    EXPECT_TRUE(fs::exists(previous));
    EXPECT_EQ(Names(LocalAnalyticsService::ReadEventFile(EventFile())),
              (std::vector<std::string>{"fresh"}));
}

TEST_F(AnalyticsFileTest, TheFileCanBeMovedOrTurnedOffAndFailuresAreLoggedOnce) {
    auto& local = *Analytics::Local();
    // The test does not create the "logs" folder, so the service has to.
    const fs::path own = DataDir() / "logs" / "session.jsonl";
    local.SetEventFile(own);
    local.NewDesignEvent("one");
    EXPECT_EQ(Names(LocalAnalyticsService::ReadEventFile(own)), (std::vector<std::string>{"one"}));

    // With no file set, the event must not fall back to the one in the data folder.
    local.SetEventFile(std::nullopt);
    EXPECT_FALSE(local.EventFilePath().has_value());
    local.NewDesignEvent("two");
    EXPECT_FALSE(fs::exists(EventFile()));

    // A plain file stands where the folder should be, so writing below it fails.
    ASSERT_TRUE(Files::WriteAtomically(DataDir() / "plain", "x"));
    local.SetEventFile(DataDir() / "plain" / "events.jsonl");
    Logged().Clear();
    local.NewDesignEvent("three");
    local.NewDesignEvent("four");
    // Two failed writes give one warning. The in-memory list still holds one, two, three and four,
    // whatever happened on disk.
    EXPECT_EQ(Logged().Count(LogLevel::Warning), 1u);
    EXPECT_EQ(local.Events().size(), 4u);

    local.UseDataFolderEventFile();
    local.NewDesignEvent("five");
    EXPECT_EQ(Names(LocalAnalyticsService::ReadEventFile(EventFile())),
              (std::vector<std::string>{"five"}));
}

}  // namespace
