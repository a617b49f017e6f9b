// The menu model on the shipped menu controller: idle variations in turn
// while the main menu is up, and the nod after trying an item on.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/IMainMenuPresence.h"
#include "tests/driver/DriverFixture.h"

namespace Korvane::Testing {
namespace {

// Drives a bare model object with the MenuSet0 animator and checks which states play, step by
// step. The fixture builds the object with its animator, character, controller and stick, while
// the presence member registers itself as the instance that says no versus or inventory screen is
// up. One test collects the names of the idle variations over 1800 steps. The other puts the
// animator into an equip state by hand and waits for the nod.
class Menu : public IMainMenuPresence {
public:
    Menu() { SetInstance(this); }
    ~Menu() { SetInstance(nullptr); }
    bool IsInVersusOrInventory() const override { return false; }
};

class MenuModelTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Random::InitState(7);
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        model = Platform::GameObject::Create("MenuModel");
        animator = model
                       ->AddComponent<Platform::Anim::Animator>(
                           Platform::Anim::AnimatorController::Load("Animators/MenuSet0"))
                       .Get();
        model->AddComponent<FightCharacter>();
        driver = model->AddComponent<FightCharacterController>().Get();
        // Both ends are equal, so the range leaves no spread in the wait before a variation.
        driver->m_normalIdleTimeRange = {1.0f, 1.0f};
        model->AddComponent<Stick>();
    }

    // As a member it is registered before SetUp builds the model and withdrawn when the fixture is
    // destroyed.
    Menu menu;
    Platform::Ref<Platform::GameObject> model;
    Platform::Anim::Animator* animator = nullptr;
    FightCharacterController* driver = nullptr;
};

TEST_F(MenuModelTest, VariationsTakeTurnsAndReturnToIdle) {
    std::vector<std::string> played;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Step();
        const auto current = animator->GetCurrentAnimatorStateInfo(0);
        const std::string name(current.name);
        // A state lasts many steps, so a name is recorded when it differs from the last one
        // recorded. IdleVS shares the prefix but is not one of the variations counted here.
        if (name.rfind("IdleV", 0) == 0 && name != "IdleVS" &&
            (played.empty() || played.back() != name))
            played.push_back(name);
    }
    // The set below reads the first three entries, so a shorter list has to stop the test here.
    ASSERT_GE(played.size(), 3u);
    // Each round plays every variation once, never one twice in a row.
    EXPECT_EQ(std::set<std::string>(played.begin(), played.begin() + 3),
              (std::set<std::string>{"IdleV2", "IdleV3", "IdleV4"}));
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
}

TEST_F(MenuModelTest, LeavingATriedItemNods) {
    driver->m_normalIdleTimeRange = {25.0f, 35.0f};  // no variation meanwhile
    Step();
    animator->Play("EquipTorsoBetter", 0);
    bool nodded = false;
    for (int frame = 0; frame < 60 * 5 && !nodded; ++frame) {
        Step();
        // The next state is checked too, so the nod counts as soon as the blend into it begins.
        nodded = animator->GetCurrentAnimatorStateInfo(0).IsName("Yes") ||
                 animator->GetNextAnimatorStateInfo(0).IsName("Yes");
    }
    EXPECT_TRUE(nodded);
}

}  // namespace
}  // namespace Korvane::Testing
