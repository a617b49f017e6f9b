/*
 * Checks that physics settings are applied whole or not at all. The shipped file must name the
 * game's layers and switch off collisions between a fighter and its own limbs. Malformed files,
 * written in turn to a temporary folder that serves as the asset root, must leave layer names and
 * ignored pairs untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Assets.h"
#include "platform/physics/Physics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

using namespace Platform;

namespace {

using PhysicsSettingsTest = Testing::EngineTest;

TEST_F(PhysicsSettingsTest, TheShippedSettingsNameTheGameLayersAndKeepAFighterOffItsOwnLimbs) {
    ASSERT_TRUE(Physics::ApplySettings("Settings/Physics"));
    // An unknown name gives -1, so the asserts below stop the test before such a value is used as
    // a layer index.
    const int character = LayerMask::NameToLayer("Character");
    const int limb = LayerMask::NameToLayer("CharacterLimb");
    ASSERT_GE(character, 0);
    ASSERT_GE(limb, 0);
    EXPECT_GE(LayerMask::NameToLayer("CharacterMesh"), 0);
    EXPECT_GE(LayerMask::NameToLayer("PickableObject"), 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(character, limb));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(limb, character));
    // A weapon's hit trigger still meets the opponent's limbs.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("PickableObject"), limb));
}

// A bad file is refused whole: neither its names nor its pairs are applied.
TEST_F(PhysicsSettingsTest, ABadFileChangesNothing) {
    struct Case {
        const char* what;
        const char* text;
    };
    // From the out-of-range case on, layer 20 is named correctly, so a loader that applied entries
    // while reading would leave Twenty behind.
    const Case cases[] = {
        {"broken JSON", R"({"layers": {"20": "Broken")"},
        {"not an object", R"([1, 2])"},
        {"layer out of range", R"({"layers": {"20": "Twenty", "32": "TooFar"}})"},
        {"layer not a number", R"({"layers": {"20": "Twenty", "x": "Ex"}})"},
        {"name not a text", R"({"layers": {"20": "Twenty", "21": 5}})"},
        {"unknown layer in a pair",
         R"({"layers": {"20": "Twenty"}, "ignoreCollisions": [["Twenty", "Nowhere"]]})"},
        {"pair of three",
         R"({"layers": {"20": "Twenty"}, "ignoreCollisions": [["Twenty", "Twenty", "Twenty"]]})"},
        {"pairs not a list", R"({"layers": {"20": "Twenty"}, "ignoreCollisions": {}})"},
    };
    Testing::TempFolder folder;
    const auto oldRoot = Assets::Root();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // ApplySettings reads it.
        std::ofstream(folder.Path() / "Physics.json") << c.text;
        Assets::SetRoot(folder.Path());
        EXPECT_FALSE(Physics::ApplySettings("Physics"));
        Assets::SetRoot(oldRoot);
        EXPECT_EQ(LayerMask::NameToLayer("Twenty"), -1);
        // The pair of three would set exactly this pair if its extra entry were merely dropped.
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(20, 20));
    }
    EXPECT_FALSE(Physics::ApplySettings("Settings/NoSuchSettings"));
}

}  // namespace
