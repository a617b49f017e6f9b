// The fuzz targets' kept cases, run with the ordinary build: every reproducer
// of a fault once found (fuzz/regressions/<target>/) and every seed
// (fuzz/seeds/<target>/) goes through the same entry point the fuzzer
// drives. A fault that comes back fails here (or stops the process under
// the sanitizers), without clang.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzRoot = fs::path(KORVANE_SOURCE_DIR) / "fuzz";

std::vector<fs::path> CasesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored))
        return files;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs every case of one kind for every target; the file name is printed
// first so that a case that stops the process is named in the output.
void RunEvery(const char* kind) {
    ASSERT_FALSE(Korvane::Fuzz::Targets().empty());
    for (const Korvane::Fuzz::Target& target : Korvane::Fuzz::Targets()) {
        for (const fs::path& file : CasesOf(kFuzzRoot / kind / target.name)) {
            std::cout << "[ case     ] " << kind << '/' << target.name << '/'
                      << file.filename().string() << std::endl;
            const auto bytes = Platform::Files::ReadAll(file);
            ASSERT_TRUE(bytes.has_value()) << file;
            EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), 0)
                << file;
        }
    }
}

class FuzzCases : public ::testing::Test {
protected:
    static void TearDownTestSuite() { Korvane::Fuzz::Client::Shutdown(); }
};

TEST_F(FuzzCases, EveryTargetHasSeeds) {
    for (const Korvane::Fuzz::Target& target : Korvane::Fuzz::Targets())
        EXPECT_FALSE(CasesOf(kFuzzRoot / "seeds" / target.name).empty()) << target.name;
}

TEST_F(FuzzCases, RegressionCasesRunClean) {
    RunEvery("regressions");
}

TEST_F(FuzzCases, SeedsRunClean) {
    RunEvery("seeds");
}

}  // namespace
