// The class selector: panels shuffled on every opening while each button
// keeps its class, the question before a class is taken, the buttons locked
// after yes, the fighter out of view while shown; the class badges.

#include <set>

#include <gtest/gtest.h>

#include "creation/ClassSelectorUI.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/CharacterClassIcon.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "tests/menu/MenuFixture.h"

namespace MenuTest {
namespace {

// Plays the class selector inside a started menu, and the class badge on its own without one. A
// player with no class and an unfinished tutorial is what makes StartMenu leave the selector open,
// so the tests can press its buttons straight away. A press opens the shared yes/no box, and the
// answer given there decides whether the class reaches the player's data. The badge tests build a
// bare canvas and feed the icon one class per case.
class ClassSelectorTest : public MenuFixture {
    void BeforeBuild() override {
        CharacterManager::Player.CharacterClass = EClass::NONE;
        GameState::SetIsTutorialDone(false);
    }

protected:
    ClassSelectorUI& Selector() { return *menu->m_classSelectorUI; }
    // The panels' x places, knight, warrior, assassin.
    std::vector<float> Order() {
        // The holders are read in their fixed list order, so a shuffle appears as the same x
        // values in another sequence.
        std::vector<float> xs;
        for (const auto& holder : Selector().classHolders) xs.push_back(holder->GetPosition().x);
        return xs;
    }
};

TEST_F(ClassSelectorTest, EachOpeningShufflesThePanelsAndEachButtonKeepsItsClass) {
    StartMenu();
    std::set<std::vector<float>> orders;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeded before the opening, because the shuffle happens inside it; fixed seeds make the
        // twelve openings repeatable.
        Platform::Random::InitState(seed);
        menu->ShowClassSelector();
        const std::vector<float> xs = Order();
        // Three different places, the places of the scene.
        EXPECT_EQ(std::set<float>(xs.begin(), xs.end()).size(), 3u);
        orders.insert(xs);
        // Each button is still on its own panel.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Selector().m_buttons[i]->GetTransform().GetParent(),
                      Selector().classHolders[i].Get());
    }
    // Three panels have six arrangements, so twelve openings must repeat some. The test asks for
    // at least two different ones, not for a change at each opening.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(ClassSelectorTest, NoLeavesTheButtonsYesLocksThemAndSendsTheClass) {
    StartMenu();
    ASSERT_TRUE(menu->IsClassSelectorShown());
    YesNoBoxUI& box = *SceneReferences::Instance()->yesNoBox;
    Selector().OnWarriorButtonPressed();
    Step();
    ASSERT_TRUE(box.GetGameObject().ActiveInHierarchy());
    // The question has to span at least two lines.
    EXPECT_NE(box.questionText->GetText().find('\n'), std::string::npos);
    // No leaves the selector usable and the player without a class, which lets the second half of
    // the test choose again on the same selector.
    box.OnNoPressed();
    for (const auto& button : Selector().m_buttons) EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(CharacterManager::Player.CharacterClass, EClass::NONE);

    Selector().OnRogueButtonPressed();
    Step();
    box.OnYesPressed();
    for (const auto& button : Selector().m_buttons) EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(Selector().m_currentClassSelected, EClass::ASSASSIN);
    EXPECT_EQ(CharacterManager::Player.CharacterClass, EClass::ASSASSIN);
    // The class is already in the player's data, yet the menu goes on waiting: this test raises no
    // server answer.
    EXPECT_TRUE(menu->IsWaitingForClass());
}

TEST_F(ClassSelectorTest, TheFighterStandsAsideWhileShownAndComesBackOnHide) {
    StartMenu();
    Step();
    FightCharacter* fighter = menu->GetMenuFighter();
    ASSERT_NE(fighter, nullptr);
    // The fighter is moved sideways rather than judged by its active flag, so its local x is what
    // tells whether it is out of view.
    EXPECT_FLOAT_EQ(fighter->GetTransform().GetLocalPosition().x, ClassSelectorUI::K_OFF_SCREEN_X);
    Selector().Hide();
    Step();
    EXPECT_EQ(fighter->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(menu->IsClassSelectorShown());
}

TEST_F(ClassSelectorTest, TheMoreInformationLinesAreNumberedFromZero) {
    StartMenu();
    // The class name becomes part of the text key: "KNIGHT" gives "#information_KNIGHT_0" to
    // "#information_KNIGHT_2".
    Selector().OnMoreInfoButtonPressed("KNIGHT");
    EXPECT_TRUE(Selector().moreInfoWindow->ActiveSelf());
    ASSERT_EQ(Selector().moreInfoTexts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Selector().moreInfoTexts[i]->GetText(),
                  Localization::LocalizationManager::GetLocalizedValue("#information_KNIGHT_" +
                                                                       std::to_string(i)));
}

TEST_F(ClassSelectorTest, ThePicturesComeFromTheClassSelectionPreviews) {
    StartMenu();
    Advance(0.5);
    ASSERT_EQ(Selector().classImages.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Selector().classImages[static_cast<size_t>(i)]->GetSprite(),
                  ClassSelectorUI::PictureKey(i));
    // Indices count from zero and picture names from one, so index 0 gives "01".
    EXPECT_EQ(ClassSelectorUI::PictureKey(0), "GUI Previews/class_select_01.png");
}

// The sprite is compared when imageShown is true, so the empty string in the NONE case is not
// checked.
struct BadgeCase {
    EClass charClass;
    bool imageShown;
    const char* sprite;
    bool textShown;
};

class ClassBadgeTest : public Platform::Testing::EngineTest,
                       public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(ClassBadgeTest, ShowsTheClassSpriteAndNameOrNothing) {
    auto canvas = Platform::UIFactory::CreateCanvas("Row");
    Platform::Ref<Platform::GameObject> root(canvas->GetGameObject());
    auto icon = root->AddComponent<CharacterClassIcon>();
    icon->m_classImage = Platform::UIFactory::CreateImage("Icon", root, "");
    icon->m_classText = Platform::UIFactory::CreateText("Name", root, "");
    // The order matters: a knight takes the first entry and an assassin the third, "GUI/Rogue".
    icon->m_classSprites = {"GUI/Knight", "GUI/Warrior", "GUI/Rogue"};
    icon->Initialize(GetParam().charClass);
    EXPECT_EQ(icon->m_classImage->GetGameObject().ActiveSelf(), GetParam().imageShown);
    if (GetParam().imageShown) {
        EXPECT_EQ(icon->m_classImage->GetSprite(), GetParam().sprite);
    }
    EXPECT_EQ(icon->m_classText->GetGameObject().ActiveSelf(), GetParam().textShown);
}

INSTANTIATE_TEST_SUITE_P(Classes, ClassBadgeTest,
                         ::testing::Values(BadgeCase{EClass::KNIGHT, true, "GUI/Knight", true},
                                           BadgeCase{EClass::ASSASSIN, true, "GUI/Rogue", true},
                                           BadgeCase{EClass::NONE, false, "", false}));

}  // namespace
}  // namespace MenuTest
