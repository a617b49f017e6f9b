// The start-up render sequences on two template fighters: bar targets and
// the one hand-off on the trace, both characters per step, the fight's
// clean-up, a failing character, and the menu's one-character re-renders.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/TextureGenerationController.h"
#include "combat/ICombatInitSequence.h"
#include "creation/InitSequence.h"
#include "items/InventoryEquipper.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/render/TextureLoader.h"
#include "tests/appearance/DressingFixture.h"

namespace Korvane::Testing {
namespace {

// Watches a run from three sides: the trace lines of the sequence, the hand-off event and the
// count of finished character textures. The tests compare these to prove both what happened and in
// which order.
class InitSequenceTest : public DressingTest {
protected:
    void SetUp() override {
        DressingTest::SetUp();
        // Keeps only the lines of kind "init_sequence", parsed as JSON in the order they arrive,
        // which Bars and HandOffLines later filter.
        m_hook = Platform::Trace::AddHook([this](std::string_view kind, std::string_view line) {
            if (kind == "init_sequence")
                m_lines.push_back(nlohmann::json::parse(line));
        });
        m_handOff = FightCharacter::OnHideLoadingScreen.Add([this] {
            ++m_handOffs;
            // Freezes the render count at the moment of the hand-off. A final count alone could
            // not tell whether the painting came before or after it.
            m_renderedAtHandOff = m_rendered;
        });
        m_renderedId = TextureGenerationController::OnTextureRendered.Add([this] { ++m_rendered; });
    }
    void TearDown() override {
        // The hook and both handlers capture this fixture, so they are taken off before it goes
        // away; otherwise the static events would call into a dead object.
        Platform::Trace::RemoveHook(m_hook);
        FightCharacter::OnHideLoadingScreen.Remove(m_handOff);
        TextureGenerationController::OnTextureRendered.Remove(m_renderedId);
        DressingTest::TearDown();
    }

    // Loads both fighters, then gives each its controller, with true for the player and false for
    // the enemy. The closing frame lets the new components start before a test runs a sequence.
    InitSequence* Sequence() {
        m_player = Fighter(0);
        m_enemy = Fighter(1);
        for (FightCharacter* f : {m_player, m_enemy}) CharacterParser::LoadCharacter(*f, nullptr);
        auto object = Platform::GameObject::Create("InitSequence");
        auto sequence = object->AddComponent<InitSequence>();
        sequence->ControllerFor(m_player, true);
        sequence->ControllerFor(m_enemy, false);
        Step();
        return sequence.Get();
    }
    // Collects the bar targets in trace order and skips lines that carry none, so the comparison
    // covers both the values and their sequence.
    std::vector<double> Bars() const {
        std::vector<double> bars;
        for (const auto& line : m_lines)
            if (line.contains("bar"))
                bars.push_back(line["bar"].get<double>());
        return bars;
    }
    int HandOffLines() const {
        int n = 0;
        // The default "" lets lines without a state pass through uncounted instead of throwing.
        for (const auto& line : m_lines) n += line.value("state", "") == "hand_off" ? 1 : 0;
        return n;
    }

    FightCharacter* m_player = nullptr;
    FightCharacter* m_enemy = nullptr;
    std::vector<nlohmann::json> m_lines;
    int m_handOffs = 0;
    int m_rendered = 0;
    // Starts at -1, so a hand-off that never came can't be mistaken for one that came with nothing
    // rendered.
    int m_renderedAtHandOff = -1;
    int m_hook = 0, m_handOff = 0, m_renderedId = 0;
};

TEST_F(InitSequenceTest, FightSequenceBakesBothThenHandsOffOnceAndCleansUp) {
    InitSequence* sequence = Sequence();
    EXPECT_EQ(ICombatInitSequence::GetInstance(), sequence);
    // These references are taken before the run because the sequence removes its objects at the
    // end. A reference tests false once its object is destroyed, which a raw pointer could not
    // show.
    Platform::Ref<TextureGenerationController> player = sequence->m_playerTexGen;
    Platform::Ref<TextureGenerationController> enemy = sequence->m_enemyTexGen;
    Platform::Ref<InitSequence> alive(*sequence);
    auto run = sequence->CombatInitSequence();
    Await(run);
    // The fight's bar stops at 0.991 and is not filled to 1.0, unlike the menu's.
    EXPECT_EQ(Bars(), (std::vector<double>{0.109, 0.379, 0.703, 0.919, 0.991}));
    EXPECT_EQ(HandOffLines(), 1);
    EXPECT_EQ(m_handOffs, 1);
    EXPECT_EQ(m_renderedAtHandOff, 2);  // both characters baked before it
    // The clean-up is checked one frame after the run, when the destroyed objects are really gone.
    Step();
    EXPECT_FALSE(player);
    EXPECT_FALSE(enemy);
    EXPECT_FALSE(alive);
    // The static instance must be cleared with the object, or the next fight would find a dead
    // sequence.
    EXPECT_EQ(ICombatInitSequence::GetInstance(), nullptr);
    // The fighters keep their baked pictures.
    EXPECT_TRUE(m_player->GetComposer()->m_renderers.contains(EObjectSlot::HEAD));
}

// Same hand-off as in the fight, after both characters are rendered, but the bar ends at 1.0 and
// both controllers survive, because the menu uses them again for its re-renders.
TEST_F(InitSequenceTest, MenuSequenceFillsTheBarToTheEndAndStays) {
    InitSequence* sequence = Sequence();
    Await(sequence->MenuInitCharactersRenderSequence());
    EXPECT_EQ(Bars(), (std::vector<double>{0.136, 0.685, 0.928, 1.0}));
    EXPECT_EQ(HandOffLines(), 1);
    EXPECT_EQ(m_handOffs, 1);
    EXPECT_EQ(m_renderedAtHandOff, 2);
    Step();
    EXPECT_TRUE(sequence->m_playerTexGen);
    EXPECT_TRUE(sequence->m_enemyTexGen);
}

TEST_F(InitSequenceTest, ACharacterFailingAStepIsLoggedAndTheHandOffStillComes) {
    InitSequence* sequence = Sequence();
    Platform::LogCapture log;
    auto run = sequence->MenuInitCharactersRenderSequence();
    // The opponent's model goes while the characters are painted.
    for (int i = 0; i < 3; ++i) Step();
    Destroy(sequence->m_enemyTexGen->GetGameObject());
    Await(run);
    // The failure of one character must not hold up the loading screen: the hand-off still comes,
    // and exactly once.
    EXPECT_EQ(m_handOffs, 1);
    EXPECT_TRUE(log.Contains("EnemyTextureGeneration"));
}

TEST_F(InitSequenceTest, PlayerReRenderRepaintsNothingAndEnemyIsAnnouncedAfterItsPaint) {
    InitSequence* sequence = Sequence();
    Await(sequence->MenuInitCharactersRenderSequence());
    // Clears the loads of the full sequence, so the zero below speaks for the player's re-render
    // alone.
    Platform::TextureLoader::ResetCounts();
    Await(sequence->RenderPlayerCharacter());
    EXPECT_EQ(Platform::TextureLoader::LoadCount(), 0u);
    // Still the one hand-off of the menu sequence: a re-render does not announce the loading
    // screen again.
    EXPECT_EQ(m_handOffs, 1);

    // A new hair index gives the enemy something to paint, and the handler below can recognise it.
    CustomizationDatabase::GetInstance()->EnemyData.HairIndex = 12;
    bool announced = false;
    bool paintedFirst = false;
    const int id = CharacterParser::OnEnemyCharacterFinishRender.Add([&] {
        announced = true;
        // Read inside the handler, so it shows the state at the moment of the announcement. The
        // value 12 there means the hair was painted first.
        paintedFirst = sequence->m_enemyTexGen->m_texGenHair->lastHairIndex == 12;
    });
    Await(sequence->RenderEnemyCharacter());
    // The handler captures two local variables by reference and has to be removed before the test
    // returns.
    CharacterParser::OnEnemyCharacterFinishRender.Remove(id);
    EXPECT_TRUE(announced);
    EXPECT_TRUE(paintedFirst);
    EXPECT_GT(Platform::TextureLoader::LoadCount(), 0u);
}

// Each re-render finishes one pending equipment change, once: the fighter's
// own "updated" signal during the re-dress does not count a second time.
TEST_F(InitSequenceTest, PlayerReRenderEndsOnePendingEquipmentChange) {
    InitSequence* sequence = Sequence();
    Await(sequence->MenuInitCharactersRenderSequence());
    auto equipper = Platform::GameObject::Create("Equipper")->AddComponent<InventoryEquipper>();
    equipper->BindFighter(*m_player);
    // Two starts leave two changes pending. The first re-render brings the count from 2 to 1 and
    // the second from 1 to 0; a double count would already reach 0 after the first.
    equipper->StartChangingCharacterParts();
    equipper->StartChangingCharacterParts();
    Await(sequence->RenderPlayerCharacter());
    EXPECT_EQ(equipper->countChangingParts, 1);
    EXPECT_FALSE(sequence->IsRenderingPlayer());
    Await(sequence->RenderPlayerCharacter());
    EXPECT_EQ(equipper->countChangingParts, 0);

    // Without a player model the change still ends.
    equipper->StartChangingCharacterParts();
    Destroy(sequence->m_playerTexGen->GetGameObject());
    Step();
    Await(sequence->RenderPlayerCharacter());
    EXPECT_EQ(equipper->countChangingParts, 0);
}

}  // namespace
}  // namespace Korvane::Testing
