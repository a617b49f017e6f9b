// The test message to oneself is a debugging aid: debug builds have it,
// release libraries hold not even its command name.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/chat/ChatFixture.h"

namespace ChatTest {
namespace {

// Put together at run time, so this test's own binary does not hold it.
std::string CommandName() {
    std::string name = "egassem_tset_tahc_c";
    return std::string(name.rbegin(), name.rend());
}

bool LibrariesHold(const std::string& text, int& libraries) {
    // The test sits in <build>/tests; the libraries in <build>.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    bool found = false;
    libraries = 0;
    for (const char* name : {"libconnection.a", "libgame.a"}) {
        std::ifstream in(build / name, std::ios::binary);
        if (!in)
            continue;
        ++libraries;
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        found = found || bytes.find(text) != std::string::npos;
    }
    return found;
}

TEST(ChatDebugOnly, TheTestCommandIsCompiledOnlyIntoDebugBuilds) {
    int libraries = 0;
    const bool held = LibrariesHold(CommandName(), libraries);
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
