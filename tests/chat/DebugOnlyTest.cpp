// The test message to oneself is a debugging aid: debug builds have it,
// release libraries hold not even its command name.

#include <string>

#include <gtest/gtest.h>

#include "tests/chat/ChatFixture.h"
#include "tests/support/BuiltLibraries.h"

namespace ChatTest {
namespace {

// Put together at run time, so this test's own binary does not hold it.
std::string CommandName() {
    std::string name = "egassem_tset_tahc_c";
    return std::string(name.rbegin(), name.rend());
}

TEST(ChatDebugOnly, TheTestCommandIsCompiledOnlyIntoDebugBuilds) {
    int libraries = 0;
    const bool held =
        Korvane::Testing::LibrariesHold(CommandName(), {"connection", "game"}, libraries);
    ASSERT_EQ(libraries, 2);
#ifdef KORVANE_DEBUG
    EXPECT_TRUE(held);
#else
    EXPECT_FALSE(held);
#endif
}

#ifdef KORVANE_DEBUG
class ChatTestMessageTest : public ChatFixture {};

TEST_F(ChatTestMessageTest, TheTestMessageAsksForAMessageFromACharacter) {
    chat->test_message("ann");
    EXPECT_EQ(Sent(CommandName()),
              (std::vector<Json>{{{"from_character_id", "ann"}, {"message", "hih"}}}));
}
#endif

}  // namespace
}  // namespace ChatTest
