// The shipped controllers are the generator's output: a hand edit of a
// generated file, or a generator change whose output was not committed,
// fails here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(GeneratedControllers, CommittedFilesMatchTheGenerator) {
    const std::filesystem::path source(KORVANE_SOURCE_DIR);
    const auto script = source / "tools/gen-animators/gen.py";
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    const std::string command = "python3 \"" + script.string() + "\" --check --out \"" +
                                (source / "assets/Animators").string() + "\"";
    // The script names every file that differs on standard error.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
