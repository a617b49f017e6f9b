// tools/anim-graph's text for a small controller that uses every element of
// the format, against the committed snapshot. After a deliberate change of
// the text, rerun with KORVANE_UPDATE_SNAPSHOTS=1 to rewrite the snapshot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "tests/support/EngineTest.h"
#include "tools/anim-graph/AnimGraph.h"

namespace {

class AnimGraphSnapshot : public Platform::Testing::EngineTest {};

TEST_F(AnimGraphSnapshot, SmallControllerPrintsAsCommitted) {
    const auto fixtures = std::filesystem::path(KORVANE_SOURCE_DIR) / "tests/animassets/fixtures";
    Platform::Assets::SetRoot(fixtures);
    auto controller = Platform::Anim::AnimatorController::Load("Animators/Duel");
    ASSERT_TRUE(controller);
    const std::string text = Korvane::Tools::FormatAnimatorGraph(*controller);

    const auto snapshot = fixtures / "Duel.graph.txt";
    if (const char* update = std::getenv("KORVANE_UPDATE_SNAPSHOTS"); update && *update == '1') {
        std::ofstream(snapshot, std::ios::binary) << text;
        GTEST_SKIP() << "snapshot rewritten: " << snapshot;
    }
    const auto expected = Platform::Files::ReadAll(snapshot);
    ASSERT_TRUE(expected) << snapshot << " is missing";
    EXPECT_EQ(*expected, text);
}

}  // namespace
