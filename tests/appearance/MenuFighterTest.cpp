// The main menu's fighter: dressed from the player's record from the shipped
// template, then its menu sounds are loaded (its shout, its shield's sound
// when it holds one, its steps), so the menu can play them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/FighterComponentTypes.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "menu/MainMenuFighter.h"
#include "tests/appearance/DressingFixture.h"

namespace Korvane::Testing {
namespace {

constexpr int kShield = 1004;  // wooden
constexpr int kSword = 1006;

class MenuFighterTest : public DressingTest {};

TEST_F(MenuFighterTest, TheDressedMenuFighterLoadsItsShoutShieldAndStepSounds) {
    struct Case {
        const char* name;
        bool shield;
        std::vector<std::string> loaded;
        std::vector<std::string> notLoaded;
    };
    const Case cases[] = {
        {"SwordAndShield", true, {"SHOUT", "HIT_WOOD_SHIELD", "STEP_CLOTH"}, {"HIT_METAL_SHIELD"}},
        {"SwordOnly", false, {"SHOUT", "STEP_CLOTH"}, {"HIT_WOOD_SHIELD", "HIT_METAL_SHIELD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Before the tutorial is done the player may hold a shield.
        GameState::SetIsTutorialDone(false);
        CharacterData& record = CharacterManager::Player;
        ASSERT_TRUE(OwnedItem(record, "menu-sword", kSword));
        record.RHandEqObj = "menu-sword";
        if (c.shield) {
            ASSERT_TRUE(OwnedItem(record, "menu-shield", kShield));
            record.LHandEqObj = "menu-shield";
        }
        // As the executable does at start-up.
        RegisterFighterComponentTypes();
        SoundManager* sound = SoundManager::GetInstance();
        ASSERT_NE(sound, nullptr);

        auto* menu =
            Platform::GameObject::Create("MenuFighter")->AddComponent<MainMenuFighter>().Get();
        for (int frame = 0; frame < 300 && !menu->MenuSoundsLoaded(); ++frame) Step();
        ASSERT_TRUE(menu->IsDressed());
        ASSERT_TRUE(menu->MenuSoundsLoaded());
        EXPECT_EQ(c.shield, menu->GetFighter()->HasShield);
        for (const std::string& label : c.loaded)
            EXPECT_TRUE(sound->GetSounds(label)->IsLoaded()) << label;
        for (const std::string& label : c.notLoaded)
            EXPECT_FALSE(sound->GetSounds(label)->IsLoaded()) << label;
    }
}

}  // namespace
}  // namespace Korvane::Testing
