// The creation screen's finishing side: presets and the random look, the
// wire form of the look, the record written, the name page and the replies.

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "connection/CoreManager.h"
#include "creation/ColorPicker.h"
#include "creation/CustomizationUI.h"
#include "creation/Draggable.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/ServerWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITree.h"
#include "tests/creation/CreationSceneFixture.h"

namespace Korvane::Testing {
namespace {

using Preset = CustomizationUI::TPreset;

// The screen works on this same record, so a test can set a look here before sending it and read
// here what a random look has chosen.
CharacterCustomizableData& Look() {
    return CustomizationDatabase::Create().PlayerData;
}

Preset MakePreset(int hair, int beard, glm::vec3 race, glm::vec3 hairColor, float white) {
    return Preset{hair, beard, race, hairColor, white};
}

// These tests call the screen's button handlers directly and play the server by invoking the
// CoreManager events themselves. A handler can therefore run while its page is closed, and several
// tests use that. Scene changes and dialogs are counted from the lines the fixture collects, since
// they take effect outside the screen.
class CreationFinishTest : public CreationSceneTest {
protected:
    CustomizationUI& Screen() { return *scene.screen; }
    // Puts the draw back to its state before the first press. m_possiblePresets holds the indexes
    // still to be drawn in the current cycle, and -1 in m_lastPreset matches no index. Presets and
    // indexes have to be replaced together, because an index left over from a longer list would
    // point past the end of a shorter one.
    void UsePresets(std::vector<Preset> presets) {
        Screen().m_presets = std::move(presets);
        Screen().m_possiblePresets.clear();
        for (int i = 0; i < static_cast<int>(Screen().m_presets.size()); ++i)
            Screen().m_possiblePresets.push_back(i);
        Screen().m_lastPreset = -1;
    }
    size_t SceneChanges() const { return Lines("scene_change").size(); }
};

TEST_F(CreationFinishTest, TheShippedPresetsAreReadWhenTheScreenIsMade) {
    BuildScene();
    // Two presets are the least with which a press can always differ from the one before.
    ASSERT_GE(Screen().m_presets.size(), 2u);
    EXPECT_EQ(Screen().m_possiblePresets.size(), Screen().m_presets.size());
    EXPECT_FALSE(Screen().m_printCustomizationValuesButtonGO->ActiveSelf());
}

// One bad element must not cost the others. Of the six here, the second has text for an icon, the
// third a position with two numbers instead of three, the fourth text for the white value, and the
// fifth is no object at all. The first and sixth remain, so presets[1] is the sixth element with
// beard 4. Input that is not JSON, or whose top level is not an array, gives an empty list.
TEST_F(CreationFinishTest, BadPresetElementsAreSkipped) {
    const auto presets = CustomizationUI::ParsePresets(R"js([
        {"hairIcon": 3, "beardIcon": 2, "raceTrianglePos": "(0.1, -0.3, 0)",
         "hairColorTrianglePos": "(0.5, -0.5, 0)", "whiteHairValue": 0.25},
        {"hairIcon": "x", "beardIcon": 2, "raceTrianglePos": "(0, 0, 0)",
         "hairColorTrianglePos": "(0, 0, 0)", "whiteHairValue": 0},
        {"hairIcon": 1, "beardIcon": 2, "raceTrianglePos": "(0, 0)",
         "hairColorTrianglePos": "(0, 0, 0)", "whiteHairValue": 0},
        {"hairIcon": 1, "beardIcon": 2, "raceTrianglePos": "(0, 0, 0)",
         "hairColorTrianglePos": "(0, 0, 0)", "whiteHairValue": "nan"},
        7,
        {"hairIcon": 9, "beardIcon": 4, "raceTrianglePos": "(-0.5, 0.25, 1)",
         "hairColorTrianglePos": "(0, 0.5, 0)", "whiteHairValue": 1}
    ])js");
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].hairIcon, 3);
    EXPECT_EQ(presets[0].raceTrianglePos, glm::vec3(0.1f, -0.3f, 0));
    EXPECT_FLOAT_EQ(presets[0].whiteHairValue, 0.25f);
    EXPECT_EQ(presets[1].beardIcon, 4);
    EXPECT_TRUE(CustomizationUI::ParsePresets("not json").empty());
    EXPECT_TRUE(CustomizationUI::ParsePresets("{}").empty());
}

TEST_F(CreationFinishTest, EachPresetOncePerCycleAndNeverTwiceInARow) {
    BuildScene();
    // Three presses use up the three presets in some order, so the set holds all of them. The
    // fourth press starts a new cycle, the only place where a repeat could slip in. A draw without
    // that rule would repeat about one time in three, so a single seed could pass by luck, while
    // forty in a row practically cannot.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Platform::Random::InitState(seed);
        UsePresets({MakePreset(1, 0, {}, {}, 0), MakePreset(2, 0, {}, {}, 0),
                    MakePreset(3, 0, {}, {}, 0)});
        std::set<int> firstCycle;
        int last = -1;
        for (int press = 0; press < 3; ++press) {
            const auto preset = Screen().GetRandomPreset();
            ASSERT_TRUE(preset);
            firstCycle.insert(preset->hairIcon);
            last = preset->hairIcon;
        }
        EXPECT_EQ(firstCycle, (std::set<int>{1, 2, 3})) << "seed " << seed;
        const auto fourth = Screen().GetRandomPreset();
        ASSERT_TRUE(fourth);
        EXPECT_NE(fourth->hairIcon, last) << "seed " << seed;
    }
}

// With a single preset the rule against repeats has to give way, or the second press would find
// nothing to draw. An empty list gives an empty optional, which callers must check before using
// the preset.
TEST_F(CreationFinishTest, OnePresetComesBackEveryTimeAndNoneGivesNothing) {
    BuildScene();
    UsePresets({MakePreset(5, 1, {}, {}, 0)});
    for (int press = 0; press < 4; ++press) {
        const auto preset = Screen().GetRandomPreset();
        ASSERT_TRUE(preset);
        EXPECT_EQ(preset->hairIcon, 5);
    }
    UsePresets({});
    EXPECT_FALSE(Screen().GetRandomPreset());
}

TEST_F(CreationFinishTest, ARandomLookPutsTheThumbsOnThePresetAndThePickersDecideTheWeights) {
    BuildScene();
    const Preset preset = MakePreset(7, 3, {0.6f, -0.7f, 0}, {-0.5f, -0.6f, 0}, 0.3f);
    UsePresets({preset});
    // Chin and paints start away from the values expected below, so the test fails if the random
    // look leaves them alone.
    Look().SlimChinValue = 0.9f;
    Look().FacePaintIndex = 4;
    Look().TorsoPaintIndex = 4;
    Screen().OnRandomizeButtonPressed();
    // While the look is being changed the finish button is locked, so a half made look cannot be
    // confirmed. One second is enough for the whole run, and afterwards both buttons take taps
    // again.
    EXPECT_TRUE(Screen().m_offScreen);
    EXPECT_FALSE(Screen().m_finishButton->IsInteractable());
    Advance(1.0);
    EXPECT_FALSE(Screen().IsRandomizing());
    EXPECT_FALSE(Screen().m_offScreen);
    EXPECT_TRUE(Screen().m_finishButton->IsInteractable());
    EXPECT_TRUE(Screen().m_randomizeButton->IsInteractable());

    const CharacterCustomizableData& d = Look();
    // The chin goes to the middle and the paints to none, whatever the preset says, while hair and
    // beard are the preset's own. Eyebrows and scars have no fixed result, so only their limits
    // are checked.
    EXPECT_FLOAT_EQ(d.SlimChinValue, 0.5f);
    EXPECT_EQ(d.HairIndex, 7);
    EXPECT_EQ(d.FacialHairIndex, 3);
    EXPECT_EQ(d.FacePaintIndex, 0);
    EXPECT_EQ(d.TorsoPaintIndex, 0);
    EXPECT_GE(d.EyebrowsIndex, 0);
    EXPECT_LE(d.EyebrowsIndex, 6);
    EXPECT_LE(d.FaceScarsIndex, 5);
    EXPECT_LE(d.TorsoScarsIndex, 3);
    EXPECT_FLOAT_EQ(d.WhiteHairColorValue, 0.3f);

    Draggable* race = nullptr;
    Draggable* hair = nullptr;
    // The areas are found by their selector, so this test does not depend on their order in the
    // list.
    for (const auto& area : Screen().m_colorPickerDraggables) {
        if (area->m_selector == Draggable::EDragSelector::SKIN)
            race = area.Get();
        if (area->m_selector == Draggable::EDragSelector::HAIR)
            hair = area.Get();
    }
    ASSERT_TRUE(race && hair);
    // Preset positions are in the triangle's own space, so they are compared with the local
    // position and not the world one.
    const glm::vec3 raceThumb = race->m_thumb->GetTransform().GetLocalPosition();
    const glm::vec3 hairThumb = hair->m_thumb->GetTransform().GetLocalPosition();
    EXPECT_NEAR(raceThumb.x, 0.6f, 1e-5f);
    EXPECT_NEAR(raceThumb.y, -0.7f, 1e-5f);
    EXPECT_NEAR(hairThumb.x, -0.5f, 1e-5f);
    EXPECT_NEAR(hairThumb.y, -0.6f, 1e-5f);
    // The race picker's own formulas on the thumb's point, not the corner
    // distances the look started from (those give a black skin below 1).
    const glm::vec2 p(race->NormalisedPoint());
    EXPECT_FLOAT_EQ(d.AsianValue, ColorPicker::GetAsianTrait(p));
    EXPECT_FLOAT_EQ(d.AfricanValue, ColorPicker::GetAfricanTrait(p));
    // The function names do not match the fields they fill: GetSkinColor gives the yellow skin
    // weight and GetHairColor the red one. Both are used for the race triangle here, not for the
    // hair.
    EXPECT_FLOAT_EQ(d.YellowSkinValue, ColorPicker::GetSkinColor(p));
    EXPECT_FLOAT_EQ(d.RedSkinValue, ColorPicker::GetHairColor(p));
    EXPECT_FLOAT_EQ(d.BlackSkinValue, 1.0f);
    EXPECT_TRUE(Screen().m_customizationScreen01->ActiveSelf());
}

// Hair and beard have no other source than a preset, so without one they stay at 11 and 6. The
// rest of the random look still runs, as the chin shows, and the screen must come back from its
// off-screen phase.
TEST_F(CreationFinishTest, WithoutPresetsTheRandomLookKeepsTheStyles) {
    BuildScene();
    UsePresets({});
    Look().HairIndex = 11;
    Look().FacialHairIndex = 6;
    Screen().OnRandomizeButtonPressed();
    Advance(1.0);
    EXPECT_EQ(Look().HairIndex, 11);
    EXPECT_EQ(Look().FacialHairIndex, 6);
    EXPECT_FLOAT_EQ(Look().SlimChinValue, 0.5f);
    EXPECT_FALSE(Screen().m_offScreen);
}

// One row of the wire table: first the values put into the record, then the exact text expected
// for each. Texts are compared and not numbers, because the rounding and the number of decimals
// are part of the form.
struct WireCase {
    const char* name;
    float slimChin, eyeColor, wrinkles, white;
    glm::vec3 race;
    const char* slimText;
    const char* eyeText;
    const char* wrinklesText;
    const char* whiteText;
    const char* raceText;
};

class WireFormTest : public ::testing::TestWithParam<WireCase> {};

TEST_P(WireFormTest, TheLookTravelsInItsTextForms) {
    const WireCase& c = GetParam();
    CharacterCustomizableData d;
    d.SlimChinValue = c.slimChin;
    d.EyeColorValue = c.eyeColor;
    d.WrinklesValue = c.wrinkles;
    d.WhiteHairColorValue = c.white;
    d.RaceThumbPos = c.race;
    // The depth of -5 must not appear in the text, which has only x and y.
    d.HairColorThumbPos = {0.5f, 0.5f, -5};
    const auto map = CustomizationUI::BuildCustomizationMap(d, "Max");
    EXPECT_EQ(map["slimChin"], c.slimText);
    EXPECT_EQ(map["eyeColor"], c.eyeText);
    EXPECT_EQ(map["wrinkles"], c.wrinklesText);
    EXPECT_EQ(map["hairWhitePos"], c.whiteText);
    EXPECT_EQ(map["raceTrianglePos"], c.raceText);
    EXPECT_EQ(map["hairTrianglePos"], "(0.5, 0.5)");
}

INSTANTIATE_TEST_SUITE_P(Table, WireFormTest,
                         ::testing::Values(WireCase{"ChinIsInverted",
                                                    0.25f,
                                                    1.0f,
                                                    0.0f,
                                                    0.5f,
                                                    {0.25f, -0.04f, 0},
                                                    "0.75",
                                                    "1.00",
                                                    "0.00",
                                                    "0.50",
                                                    "(0.3, 0.0)"},
                                           WireCase{"OneDecimalDropsTheDepth",
                                                    0.5f,
                                                    0.125f,
                                                    0.999f,
                                                    0.004f,
                                                    {0.04f, 0.61f, 1.5f},
                                                    "0.50",
                                                    "0.13",
                                                    "1.00",
                                                    "0.00",
                                                    "(0.0, 0.6)"},
                                           WireCase{"ChinOutsideIsClamped",
                                                    -0.5f,
                                                    0.5f,
                                                    0.5f,
                                                    0.5f,
                                                    {-0.25f, -0.86f, 0},
                                                    "1.00",
                                                    "0.50",
                                                    "0.50",
                                                    "0.50",
                                                    "(-0.3, -0.9)"},
                                           WireCase{"NotANumberTravelsAsZero",
                                                    2.0f,
                                                    NAN,
                                                    0.5f,
                                                    0.5f,
                                                    {NAN, -0.05f, 0},
                                                    "0.00",
                                                    "0.00",
                                                    "0.50",
                                                    "0.50",
                                                    "(0.0, -0.1)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomizationWireOrder, FourteenKeysInTheWiresOrderWithIntegerIcons) {
    CharacterCustomizableData d;
    d.HairIndex = 4;
    d.FacialHairIndex = 2;
    const auto map = CustomizationUI::BuildCustomizationMap(d, "Max");
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.items()) keys.push_back(key);
    // The keys have to come out in the order they were put in. The list is not alphabetical, so a
    // JSON object that sorts its keys would fail here.
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "name_visible", "beardIcon", "hairIcon", "slimChin", "eyeColor",
                  "raceTrianglePos", "hairTrianglePos", "hairWhitePos", "eyebrowsIcon",
                  "faceScarIcon", "facePaintIcon", "torsoScarIcon", "torsoPaintIcon", "wrinkles"}));
    // Icons travel as JSON integers, unlike the slider values, which are sent as text.
    EXPECT_TRUE(map["hairIcon"].is_number_integer());
    EXPECT_EQ(map["beardIcon"], 2);
    // From a thousand on, the two-decimal form puts a comma between the groups.
    EXPECT_EQ(CustomizationUI::FormatN2(1234.5f), "1,234.50");
}

// The player's record is filled at the moment of sending, and no answer is given in this test. The
// values set first are leftovers of an earlier character, which show what a send clears and what
// it leaves.
TEST_F(CreationFinishTest, SendingWritesTheRecordBeforeTheAnswer) {
    BuildScene();
    Look().SlimChinValue = 0.25f;
    Look().HairIndex = 9;
    Look().RaceThumbPos = {0.25f, -0.04f, 1.5f};
    CharacterManager::Player.RHandEqObj = "sword";
    CharacterManager::Player.HelmEqObj = "helm";
    CharacterManager::Player.Level = 7;
    Screen().ShowSelectNameWindow();
    ASSERT_TRUE(
        Platform::UITree::Type("CustomizationCanvas/CustomizationUI/NamePage/NameInput", "Max"));
    Screen().OnSetNameButtonPressed(true);
    const CharacterData& p = CharacterManager::Player;
    EXPECT_EQ(p.NameVisible, "Max");
    // The record stores the chin inverted like the wire form, 1 - 0.25 = 0.75. The race position
    // drops its depth but keeps its full precision, where the wire form would say (0.3, 0.0).
    EXPECT_FLOAT_EQ(p.SlimChin, 0.75f);
    EXPECT_EQ(p.Hair, 9);
    EXPECT_EQ(p.RaceTrianglePos, glm::vec2(0.25f, -0.04f));
    EXPECT_EQ(p.Level, 1);
    EXPECT_EQ(p.CharacterClass, EClass::NONE);
    EXPECT_EQ(p.HelmEqObj, "");
    // The helmet is cleared at once, but the right hand stays as it is until the server's answer
    // names the new object.
    EXPECT_EQ(p.RHandEqObj, "sword");
    EXPECT_TRUE(Screen().m_waitingAvailableCharacterName);
    EXPECT_FALSE(Screen().m_setNameButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Screen().m_characterNameLoadingWheel->ActiveSelf());
}

TEST_F(CreationFinishTest, AnEmptyNameIsNotSentFromTheNamePage) {
    BuildScene();
    Screen().ShowSelectNameWindow();
    Screen().OnSetNameButtonPressed(true);
    // With an empty name no wait may begin: no answer would come to end it, and the button would
    // stay hidden.
    EXPECT_FALSE(Screen().m_waitingAvailableCharacterName);
    EXPECT_TRUE(Screen().m_setNameButton->GetGameObject().ActiveSelf());
}

TEST_F(CreationFinishTest, TheNameFieldTakesTheLimitInCharactersAndRefusesListedOnes) {
    // The limits are set before the scene is built, so they are already in place when the name
    // field is made.
    GlobalInfo::GetInstance().MaxCharacterNameLimit = 4;
    GlobalInfo::GetInstance().NotValidNameCharacters = "#@";
    BuildScene();
    Screen().ShowSelectNameWindow();
    const char* path = "CustomizationCanvas/CustomizationUI/NamePage/NameInput";
    // The listed # is dropped and the rest is kept, which leaves three of the four places used.
    ASSERT_TRUE(Platform::UITree::Type(path, "Ma#x"));
    EXPECT_EQ(Screen().m_nameInput->GetText(), "Max");
    // Typing adds to the text. Each of these two letters takes two bytes in UTF-8, and only the
    // first still fits: the result has four characters but five bytes, so a limit counted in bytes
    // would have refused it.
    ASSERT_TRUE(Platform::UITree::Type(path, "\xC3\xA9\xC3\xA9"));
    EXPECT_EQ(Screen().m_nameInput->GetText(), "Max\xC3\xA9");
    // GlobalInfo is shared, so the limits are cleared to keep them out of other tests.
    GlobalInfo::GetInstance().MaxCharacterNameLimit = 0;
    GlobalInfo::GetInstance().NotValidNameCharacters.clear();
}

TEST_F(CreationFinishTest, ARefusedNameThenAnAcceptedOneSucceedsOnce) {
    DialogTemplates::Register();
    BuildScene();
    Screen().ShowSelectNameWindow();
    Screen().m_nameInput->SetText("Taken");
    Screen().OnSetNameButtonPressed(true);
    // A refusal ends the wait, brings the button back and shows one dialog, so the player can try
    // another name.
    CoreManager::OnCharacterNameNotAvailable.Invoke();
    EXPECT_FALSE(Screen().m_waitingAvailableCharacterName);
    EXPECT_TRUE(Screen().m_setNameButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(Lines("dialog_shown").size(), 1u);
    // The listeners went with the first answer: a stray success does nothing.
    CoreManager::CustomizeCharacterDone.Invoke(CoreManager::Json::object());
    EXPECT_EQ(SceneChanges(), 0u);

    Screen().m_nameInput->SetText("Max");
    Screen().OnSetNameButtonPressed(true);
    // Only the first answer to the second send counts. The second success must not replace abc0004
    // or change the scene again, and the late refusal must not open another dialog.
    CoreManager::CustomizeCharacterDone.Invoke(CoreManager::Json{{"rHandEqObj", "abc0004"}});
    CoreManager::CustomizeCharacterDone.Invoke(CoreManager::Json{{"rHandEqObj", "other"}});
    CoreManager::OnCharacterNameNotAvailable.Invoke();
    EXPECT_EQ(CharacterManager::Player.RHandEqObj, "abc0004");
    EXPECT_TRUE(GameState::GetIsCharacterCustomized());
    ASSERT_EQ(SceneChanges(), 1u);
    EXPECT_EQ(Lines("scene_change")[0]["scenes"], nlohmann::json::array({"menuScene"}));
    EXPECT_EQ(Lines("dialog_shown").size(), 1u);
    // The wait stays on after a success, so the page does not accept a second send while the scene
    // changes.
    EXPECT_TRUE(Screen().m_waitingAvailableCharacterName);
    GameState::SetIsCharacterCustomized(false);
    DialogTemplates::Unregister();
}

// The look refused by the server or never answered: the page takes taps
// again (the name page its button, the confirmation the editing page), and a
// later send goes out.
TEST_F(CreationFinishTest, ARefusedOrLostLookGivesThePageBack) {
    const struct {
        const char* name;
        // The two ways a request can end without a reply event: the server reports an error, which
        // has to find somebody waiting for it, or the time limit passes.
        std::function<void()> end;
    } ends[] = {
        {"refused", [] { EXPECT_TRUE(ServerWait::TakeServerError()); }},
        {"lost", [this] { Advance(ServerWait::K_DEFAULT_TIMEOUT_SECONDS + 1); }},
    };
    // With the tutorial done, the confirmation below would send at once instead of opening the
    // name page.
    GameState::SetIsTutorialDone(false);
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        BuildScene();
        Advance(40.0);  // the screen's start has run its course
        Screen().ShowSelectNameWindow();
        Screen().m_nameInput->SetText("Max");
        Screen().OnSetNameButtonPressed(true);
        // Shows that the send really hid the button, otherwise the checks after the end would
        // prove nothing.
        ASSERT_FALSE(Screen().m_setNameButton->GetGameObject().ActiveSelf());
        e.end();
        EXPECT_TRUE(Screen().m_customizationScreen02->ActiveSelf());
        EXPECT_FALSE(Screen().m_waitingAvailableCharacterName);
        EXPECT_TRUE(Screen().m_setNameButton->GetGameObject().ActiveSelf());
        EXPECT_FALSE(Screen().m_characterNameLoadingWheel->ActiveSelf());
        // The name page left and opened again keeps its button.
        Screen().OnPreviousButtonPressed();
        Screen().OnFinishButtonPressed();
        Screen().OnConfirmAppearanceButtonPressed();
        // Checked in the hierarchy, so the name page itself has to be open again and not just the
        // button's own switch be on.
        EXPECT_TRUE(Screen().m_setNameButton->GetGameObject().ActiveInHierarchy());
        // The next round builds its own scene, so this screen has to be gone first, together with
        // whatever it still listens to.
        Platform::Destroy(Screen().GetGameObject());
        Step();
    }
}

TEST_F(CreationFinishTest, AReplyAfterTheScreenIsGoneTouchesNothing) {
    BuildScene();
    Screen().m_nameInput->SetText("Max");
    Screen().OnSetNameButtonPressed(true);
    // The screen is destroyed while its request is still open. Its listeners have to go with it,
    // or the events below would run handlers on a destroyed screen; the unchanged right hand and
    // the missing scene change show that none did.
    Platform::Destroy(Screen().GetGameObject());
    Step();
    CoreManager::CustomizeCharacterDone.Invoke(CoreManager::Json{{"rHandEqObj", "late"}});
    CoreManager::OnCharacterNameNotAvailable.Invoke();
    EXPECT_NE(CharacterManager::Player.RHandEqObj, "late");
    EXPECT_EQ(SceneChanges(), 0u);
}

// Follows the pages through both answers. Editing page and question replace each other, No leads
// back to editing, and Yes closes the question and opens the name page as index 1. Nothing is sent
// on this way, since the name is still to be typed.
TEST_F(CreationFinishTest, FinishAsksAndNoGoesBackYesOpensTheNamePage) {
    GameState::SetIsTutorialDone(false);
    BuildScene();
    Screen().OnFinishButtonPressed();
    EXPECT_FALSE(Screen().m_customizationScreen01->ActiveSelf());
    EXPECT_TRUE(Screen().m_yesNoWindow->ActiveSelf());
    Screen().OnNoButtonPressed();
    EXPECT_TRUE(Screen().m_customizationScreen01->ActiveSelf());
    EXPECT_FALSE(Screen().m_yesNoWindow->ActiveSelf());
    Screen().OnFinishButtonPressed();
    Screen().OnConfirmAppearanceButtonPressed();
    EXPECT_FALSE(Screen().m_yesNoWindow->ActiveSelf());
    EXPECT_FALSE(Screen().m_backButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Screen().m_customizationScreen02->ActiveSelf());
    EXPECT_EQ(Screen().m_customizationScreenIndex, 1);
    EXPECT_FALSE(Screen().m_waitingAvailableCharacterName);
}

// No name is asked then: the character keeps the one it has.
TEST_F(CreationFinishTest, WithTheTutorialDoneYesSendsAtOnceAndKeepsTheVisibleName) {
    GameState::SetIsTutorialDone(true);
    CharacterManager::Player.NameVisible = "Brannoc";
    BuildScene();
    Screen().OnFinishButtonPressed();
    Screen().OnConfirmAppearanceButtonPressed();
    // The flag is shared, so it is put back as soon as the handlers have run; the checks below do
    // not read it.
    GameState::SetIsTutorialDone(false);
    EXPECT_FALSE(Screen().m_customizationScreen02->ActiveSelf());
    EXPECT_TRUE(Screen().m_waitingAvailableCharacterName);
    EXPECT_EQ(CharacterManager::Player.NameVisible, "Brannoc");
}

TEST_F(CreationFinishTest, ThePrintedValuesAreFifteenLines) {
    BuildScene();
    Look().EyeColorValue = 0.5f;
    Look().TorsoPaintIndex = 0;
    Look().HairIndex = 12;
    const std::string text = Screen().PrintValues();
    // Fourteen line breaks make fifteen lines, so the last line must end without one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
    // The line break on both sides asks for a whole line, so 12 inside a longer number such as
    // 0.12 would not count.
    EXPECT_NE(text.find("\n0.50\n"), std::string::npos);
    EXPECT_NE(text.find("\n12\n"), std::string::npos);
}

}  // namespace
}  // namespace Korvane::Testing
