// The fighter's sound labels from armour and weapons, steps, voices and the
// loads before a fight and on the menu, on the shipped sound bank.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/FightCharacterSoundsLoader.h"
#include "combat/data/CombatDataManager.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/Random.h"
#include "platform/core/Task.h"
#include "tests/effects/EffectsFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Korvane;
using Korvane::Testing::EffectsTest;
using M = EItemMaterialType;
using P = EPickableObjectType;
using Sounds = FightCharacterSoundsPlayer;
using Labels = std::vector<std::string>;
using Json = nlohmann::ordered_json;

// Checks which sound label a fighter's armour, weapon, shield and combat mode select, how that
// label is played, and which labels are loaded for a fight or the menu. The label functions are
// pure and are compared with tables. The fixture tests load labels first, then call a play method
// and read the captured plays for label, group, volume and place. The load tests set the skills of
// both sides, compare the label lists, and step frames until the load task ends. Combat mode,
// random seed and combat data are shared static state, so a test sets the ones it depends on
// before it plays or loads.
TEST(FighterSoundLabels, ArmourChoosesStepHitAndFall) {
    struct Case {
        M torso, legs;
        const char* step;
        const char* hit;
        const char* fall;
    };
    // Metal on either piece decides the step and the fall, then leather on either piece decides
    // the step, and cloth is what remains. The hit looks at the torso alone: leather torso with
    // metal legs steps as metal but is hit as mail and cloth.
    const Case cases[] = {
        {M::LEATHER, M::METAL, "STEP_METAL", "HIT_MAIL_CLOTH_WEAPON", "BODY_FALL_PLATE"},
        {M::METAL, M::CLOTH, "STEP_METAL", "HIT_METAL_WEAPON", "BODY_FALL_PLATE"},
        {M::LEATHER, M::CLOTH, "STEP_LEATHER", "HIT_MAIL_CLOTH_WEAPON", "BODY_FALL_MAIL_CLOTH"},
        {M::CLOTH, M::LEATHER, "STEP_LEATHER", "HIT_MAIL_CLOTH_WEAPON", "BODY_FALL_MAIL_CLOTH"},
        {M::CLOTH, M::CLOTH, "STEP_CLOTH", "HIT_MAIL_CLOTH_WEAPON", "BODY_FALL_MAIL_CLOTH"},
        {M::NONE, M::WOOD, "STEP_CLOTH", "HIT_MAIL_CLOTH_WEAPON", "BODY_FALL_MAIL_CLOTH"},
        // A value outside the enumeration from a broken item counts as none.
        {static_cast<M>(99), M::NONE, "STEP_CLOTH", "HIT_MAIL_CLOTH_WEAPON",
         "BODY_FALL_MAIL_CLOTH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.torso)) + "/" +
                     std::to_string(static_cast<int>(c.legs)));
        EXPECT_STREQ(Sounds::StepLabel(c.torso, c.legs), c.step);
        EXPECT_STREQ(Sounds::BodyHitLabel(c.torso), c.hit);
        EXPECT_STREQ(Sounds::BodyFallLabel(c.torso, c.legs), c.fall);
    }
}

TEST(FighterSoundLabels, SwingByWeaponTypeAndShieldByMaterial) {
    // A null label means the type makes no swing sound. That holds for the shield and for 42,
    // which names no weapon type, so a caller has to test for null before playing.
    const std::pair<P, const char*> swings[] = {
        {P::SHIELD, nullptr},
        {P::SHORT_WEAPON, "WOOSH_SHORT"},
        {P::LONG_WEAPON_1H_SWORD, "WOOSH_MEDIUM"},
        {P::LONG_WEAPON_1H_MACE, "WOOSH_MEDIUM"},
        {P::LONG_WEAPON_1H_AXE, "WOOSH_MEDIUM"},
        {P::LONG_WEAPON_2H_SWORD, "WOOSH_LONG"},
        {P::LONG_WEAPON_2H_MACE, "WOOSH_LONG"},
        {P::LONG_WEAPON_2H_AXE, "WOOSH_LONG"},
        {P::LONG_WEAPON_1H_HAMMER, "WOOSH_MEDIUM"},
        {P::LONG_WEAPON_2H_HAMMER, "WOOSH_LONG"},
        {static_cast<P>(42), nullptr},
    };
    for (const auto& [type, label] : swings) {
        SCOPED_TRACE(static_cast<int>(type));
        const char* got = Sounds::SwingLabel(type);
        // Null becomes an empty string before the comparison, because building a std::string from
        // a null pointer is undefined and comparing two char pointers would compare addresses, not
        // text.
        EXPECT_EQ(got ? std::string(got) : "", label ? std::string(label) : "");
    }
    EXPECT_STREQ(Sounds::ShieldLabel(M::METAL), "HIT_METAL_SHIELD");
    EXPECT_STREQ(Sounds::ShieldLabel(M::WOOD), "HIT_WOOD_SHIELD");
    // Unlike the swing, the shield label has a fallback: a material that is not in the
    // enumeration, here a negative one, gives the wooden sound and not null.
    EXPECT_STREQ(Sounds::ShieldLabel(static_cast<M>(-3)), "HIT_WOOD_SHIELD");
}

// Every label the fighter's sounds, its special attacks and the fight
// controller play must have a bank, or the sound manager refuses it.
TEST(FighterSoundLabels, ShippedBankHoldsEveryFightLabel) {
    // The path is relative, so the test has to run from the folder that contains assets. The
    // assertion below stops it before the parser throws on an unreadable stream.
    std::ifstream file("assets/Singletons/SoundManager.json");
    ASSERT_TRUE(file.good());
    const auto doc = nlohmann::json::parse(file);
    std::set<std::string> bank;
    for (const auto& entry : doc.at("soundsArray")) {
        bank.insert(entry.at("label").get<std::string>());
        // A label without clips would still be found in the set below, so the clip list is checked
        // on its own here.
        EXPECT_FALSE(entry.at("clipsPaths").empty()) << entry.at("label");
    }
    // This list is written by hand and not gathered from the code that plays the labels. A new
    // fight label is only covered once it is added here as well.
    const char* needed[] = {
        "STEP_METAL",
        "STEP_LEATHER",
        "STEP_CLOTH",
        "HIT_METAL_WEAPON",
        "HIT_MAIL_CLOTH_WEAPON",
        "BODY_FALL_PLATE",
        "BODY_FALL_MAIL_CLOTH",
        "WOOSH_SHORT",
        "WOOSH_MEDIUM",
        "WOOSH_LONG",
        "HIT_METAL_SHIELD",
        "HIT_WOOD_SHIELD",
        "HIT_WEAPON_VS_WEAPON",
        "MALE_EFFORT",
        "MALE_HURT",
        "MALE_DEATH",
        "SHOUT",
        "UNDEAD_EFFORT",
        "UNDEAD_HURT",
        "UNDEAD_DEATH",
        "UNDEAD_SHOUT",
        "EVADE",
        "DROP_SWORD",
        "SLOW_MOTION_IN_FX",
        "SLOW_MOTION_OUT_FX",
        "TREMOR_EFFORT",
        "TREMOR_GROUND_HIT",
        "INTERCEPT_EFFORT",
        "DEVASTATING_ATTACK_EFFORT",
        "DEMORALIZING_HOWL",
        "UNDEAD_DEMORALIZING_HOWL",
        "BLIND_RAGE_EFFORT",
        "HIT_CLOSE_COMBAT",
        // The fight controller's music.
        "INGAME_MUSIC",
        "ENTRY_MUSIC",
        "VICTORY_MUSIC",
        "DEFEAT_MUSIC",
    };
    for (const char* label : needed) EXPECT_TRUE(bank.count(label)) << label;
}

// Adds nothing to the base fixture and only gives these tests their own suite name. The fighters,
// the sound manager and the capture of plays are inherited.
class FighterSoundsTest : public EffectsTest {};

TEST_F(FighterSoundsTest, StepsKeepTheirDistanceInSceneTime) {
    player->CurrentTorsoWeight = M::METAL;
    Load({"STEP_METAL"});
    auto& sounds = SoundsOf(player);

    sounds.PlayStepFX("");
    Step(0.05);
    // This call comes too early and is dropped. It must not restart the interval either: if it
    // did, the call at 0.1 s would be only 0.05 s after it and would stay silent too.
    sounds.PlayStepFX("");
    EXPECT_EQ(PlayedLabels(), Labels{"STEP_METAL"});

    Step(0.05);  // 0.1 s after the first
    sounds.PlayStepFX("");
    // The inner parentheses are needed because the macro would otherwise split its arguments at
    // the comma between the braces.
    EXPECT_EQ(PlayedLabels(), (Labels{"STEP_METAL", "STEP_METAL"}));
}

TEST_F(FighterSoundsTest, StepVolumeFollowsTheArmourAndTwoDIsFull) {
    struct Case {
        M torso, legs;
        const char* event;
        const char* label;
        float volume;
        bool positioned;
    };
    // The volume belongs to the chosen step label, not to one armour piece: leather gives 0.2 from
    // torso or legs. The last row repeats the armour of the first with the event text "2d", which
    // alone raises 0.2 to 1.0 and drops the position.
    const Case cases[] = {
        {M::LEATHER, M::CLOTH, "", "STEP_LEATHER", 0.2f, true},
        {M::CLOTH, M::LEATHER, "", "STEP_LEATHER", 0.2f, true},
        {M::CLOTH, M::NONE, "", "STEP_CLOTH", 0.8f, true},
        {M::LEATHER, M::METAL, "", "STEP_METAL", 0.7f, true},
        {M::LEATHER, M::CLOTH, "2d", "STEP_LEATHER", 1.0f, false},
    };
    Load({"STEP_LEATHER", "STEP_CLOTH", "STEP_METAL"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.event);
        // Plays pile up in the capture, so without this the count of one below would fail from the
        // second row on.
        capture->Clear();
        player->CurrentTorsoWeight = c.torso;
        player->CurrentLegsWeight = c.legs;
        // Lets more than the minimum interval between steps pass. Without it the step of the next
        // row would be swallowed as too close to the last one.
        Step(0.2);
        SoundsOf(player).PlayStepFX(c.event);
        const auto played = Played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].label, c.label);
        EXPECT_EQ(played[0].group, "CombatFX");
        EXPECT_EQ(played[0].positioned, c.positioned);
        EXPECT_FLOAT_EQ(played[0].volume, c.volume);
        if (c.positioned) {
            const glm::vec3 at = PositionOf(c.label);
            EXPECT_FLOAT_EQ(at.y, 1.8f);  // the head bone
        }
    }
}

TEST_F(FighterSoundsTest, TowerOpponentSpeaksUndeadThePlayerStaysMale) {
    GameState::SetLastCombatMode(ECombatMode::TOWER_EVENT);
    Load({"MALE_HURT", "MALE_DEATH", "SHOUT", "UNDEAD_HURT", "UNDEAD_DEATH", "UNDEAD_SHOUT",
          "MALE_EFFORT", "UNDEAD_EFFORT"});
    for (auto* fighter : {player, enemy}) {
        auto& sounds = SoundsOf(fighter);
        sounds.PlayHurtFX();
        sounds.PlayCharacterDeathFX();
        sounds.PlayShoutFX();
        // A draw from 0 to 1 is at most 1, so this effort plays whatever the seed. A lower
        // probability would make the expected list depend on chance.
        sounds.PlayEffortFX(1.0f);
    }
    // The capture is in call order, so the first four labels are the player's and the last four
    // the opponent's. Both fighters make the same calls in the same mode, and only the opponent
    // changes voice.
    EXPECT_EQ(PlayedLabels(),
              (Labels{"MALE_HURT", "MALE_DEATH", "SHOUT", "MALE_EFFORT", "UNDEAD_HURT",
                      "UNDEAD_DEATH", "UNDEAD_SHOUT", "UNDEAD_EFFORT"}));
    // The shout is the one unpositioned voice.
    for (const auto& played : Played())
        EXPECT_EQ(played.positioned, played.label.find("SHOUT") == std::string::npos)
            << played.label;

    // Outside the tower the opponent is a man again.
    GameState::SetLastCombatMode(ECombatMode::ARENA);
    capture->Clear();
    // The opponent is not rebuilt after the mode changes, so the voice has to be chosen at the
    // moment of play and not kept from an earlier one.
    SoundsOf(enemy).PlayHurtFX();
    EXPECT_EQ(PlayedLabels(), Labels{"MALE_HURT"});
}

TEST_F(FighterSoundsTest, EffortPlaysWhenTheDrawIsAtMostTheProbability) {
    Load({"MALE_EFFORT"});
    // The same seed gives the same draw: find it, then play just below and at it.
    Platform::Random::InitState(99);
    // This works only while the effort method takes this same draw, with the same range, as its
    // first use of the generator. An extra draw before it would break the test.
    const float draw = Platform::Random::Range(0.0f, 1.0f);
    Platform::Random::InitState(99);
    // Slightly under the draw: a draw of 0.5 would give 0.4995, which is too low to play. The seed
    // must not give a draw of 0, since scaling would then change nothing.
    SoundsOf(player).PlayEffortFX(draw * 0.999f);
    EXPECT_TRUE(PlayedLabels().empty());
    Platform::Random::InitState(99);
    // At equality the sound plays, so the comparison includes the bound. The seed is set again
    // beforehand because the previous call used up the draw.
    SoundsOf(player).PlayEffortFX(draw);
    EXPECT_EQ(PlayedLabels(), Labels{"MALE_EFFORT"});
    // A probability of zero or below adds no play, so the count stays at the one from above.
    SoundsOf(player).PlayEffortFX(0.0f);
    SoundsOf(player).PlayEffortFX(-1.0f);
    EXPECT_EQ(PlayedLabels().size(), 1u);
}

TEST_F(FighterSoundsTest, AnEmptyHandSkipsItsSoundsWithoutAPlay) {
    // The labels are loaded although nothing should sound, so that the silence comes from the
    // empty hands and not from a label that was not ready.
    Load({"HIT_WEAPON_VS_WEAPON", "HIT_MAIL_CLOTH_WEAPON", "WOOSH_MEDIUM", "HIT_WOOD_SHIELD"});
    auto& sounds = SoundsOf(player);
    sounds.PlayBlowFX();
    sounds.PlayCoverSoundFX();
    // The hit label depends on the torso armour alone, yet the hit is silent too: it also needs a
    // weapon in the hand.
    sounds.PlayHitSoundFX();
    sounds.PlayWeaponShieldFX();
    sounds.PlayWeaponHittingShieldFX();
    EXPECT_TRUE(PlayedLabels().empty());
}

TEST_F(FighterSoundsTest, TwoHandedCoverWithoutAShieldRingsAtTheWeapon) {
    Load({"HIT_WEAPON_VS_WEAPON", "WOOSH_LONG", "HIT_METAL_WEAPON"});
    // True puts the object in the right hand, false in the left. The uneven coordinates make it
    // clear that a sound was placed at the weapon and not at the fighter.
    Hold(player, true, P::LONG_WEAPON_2H_SWORD, M::METAL, {0.4f, 1.1f, 0.5f});
    player->CurrentTorsoWeight = M::METAL;
    auto& sounds = SoundsOf(player);
    // No shield flag is set, so the cover falls back to the sound of weapon on weapon.
    sounds.PlayCoverSoundFX();
    EXPECT_EQ(PlayedLabels(), Labels{"HIT_WEAPON_VS_WEAPON"});
    EXPECT_EQ(PositionOf("HIT_WEAPON_VS_WEAPON"), glm::vec3(0.4f, 1.1f, 0.5f));
    sounds.PlayBlowFX();
    sounds.PlayHitSoundFX();
    // The capture is not cleared in between, so the cover sound is still first. The hit label
    // comes from the holder's own metal torso.
    EXPECT_EQ(PlayedLabels(), (Labels{"HIT_WEAPON_VS_WEAPON", "WOOSH_LONG", "HIT_METAL_WEAPON"}));
    EXPECT_EQ(PositionOf("WOOSH_LONG"), glm::vec3(0.4f, 1.1f, 0.5f));
    for (const auto& played : Played()) {
        EXPECT_EQ(played.group, "CombatFX");
        EXPECT_TRUE(played.positioned);
        EXPECT_FLOAT_EQ(played.volume, 1.0f);
    }
}

TEST_F(FighterSoundsTest, AShieldTakesTheCoverSoundOfItsMaterial) {
    Load({"HIT_METAL_SHIELD", "HIT_WOOD_SHIELD", "WOOSH_SHORT"});
    Hold(player, true, P::SHORT_WEAPON, M::METAL, {0.3f, 1, 0.3f});
    // The shield gets a place of its own, different from the weapon's, so that the position check
    // tells which of the two the cover sound used.
    auto* shield = Hold(player, false, P::SHIELD, M::WOOD, {-0.3f, 1.2f, 0.4f});
    player->HasShield = true;
    auto& sounds = SoundsOf(player);
    sounds.PlayCoverSoundFX();
    EXPECT_EQ(PositionOf("HIT_WOOD_SHIELD"), glm::vec3(-0.3f, 1.2f, 0.4f));
    // Changing the material of the held object is enough to change the next sound, so the label
    // must be worked out at each play and not when the shield is taken up.
    shield->m_materialType = M::METAL;
    sounds.PlayWeaponShieldFX();
    // A material outside the enumeration takes the wooden sound.
    shield->m_materialType = static_cast<M>(77);
    sounds.PlayWeaponHittingShieldFX();
    sounds.PlayBlowFX();
    EXPECT_EQ(PlayedLabels(),
              (Labels{"HIT_WOOD_SHIELD", "HIT_METAL_SHIELD", "HIT_WOOD_SHIELD", "WOOSH_SHORT"}));
}

TEST_F(FighterSoundsTest, NoSwingForAShieldOrAnUnknownWeapon) {
    // All three swing labels are ready, so a wrongly chosen swing of whatever length would show up
    // in the capture.
    Load({"WOOSH_SHORT", "WOOSH_MEDIUM", "WOOSH_LONG"});
    auto* right = Hold(player, true, P::SHIELD, M::WOOD, {0, 1, 0});
    SoundsOf(player).PlayBlowFX();
    // Only the type of the held object changes. An unknown type has to be silent even though the
    // hand is not empty.
    right->m_pickableObjectType = static_cast<P>(31);
    SoundsOf(player).PlayBlowFX();
    EXPECT_TRUE(PlayedLabels().empty());
}

TEST_F(FighterSoundsTest, BodyFallAndSlowMotionPlayAtTheirPlaces) {
    player->CurrentLegsWeight = M::METAL;
    player->GetTransform().SetPosition({3, 0, 4});
    Load({"BODY_FALL_PLATE", "SLOW_MOTION_IN_FX"});
    SoundsOf(player).PlayBodyFallSound();
    // Metal legs alone give the plate fall. It sounds at the fighter's own position on the ground,
    // whereas steps sound at the height of the head.
    EXPECT_EQ(PositionOf("BODY_FALL_PLATE"), glm::vec3(3, 0, 4));
    SoundsOf(player).PlaySlowMotionFX();
    const auto played = Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].label, "SLOW_MOTION_IN_FX");
    EXPECT_FALSE(played[1].positioned);
}

TEST_F(FighterSoundsTest, TheDodgeAndRollClipsSoundTheEvadeAndEndTheRoll) {
    Load({"EVADE"});
    player->GetTransform().SetPosition({1, 0, 2});
    // Sends an event by name and hash to the fighter's object, as a playing clip would. The result
    // tells whether a receiver took it, so asserting on it catches a handler that was renamed or
    // not registered.
    const auto clipEvent = [&](const char* name) {
        Platform::Anim::AnimationEvent e;
        e.function = name;
        return Platform::Anim::AnimationEvents::Dispatch(player->GetGameObject(), e,
                                                         Platform::Anim::HashName(name));
    };
    ASSERT_TRUE(clipEvent("PlayEvadeSound"));
    const auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].label, "EVADE");
    EXPECT_EQ(played[0].group, "CombatFX");
    EXPECT_EQ(PositionOf("EVADE"), glm::vec3(1, 0, 2));

    // The roll clip ends the roll before its one-second timer.
    player->IsRolling = true;
    player->SetRollAnimation = true;
    // No frame is stepped between setting the flags and checking them, so the timer cannot be what
    // clears them. Both flags have to fall, not only the rolling one.
    ASSERT_TRUE(clipEvent("ResetIsRollingFromAnimation"));
    EXPECT_FALSE(player->IsRolling);
    EXPECT_FALSE(player->SetRollAnimation);
}

// ---- Loads

Json SideWith(std::initializer_list<const char*> skills) {
    Json side = Json::object();
    // Each skill gets the same small body, with the charge as text and not as a number. The tests
    // choose skills by key alone.
    for (const char* key : skills) side[key] = Json::object({{"charge", "100"}});
    return side;
}

// Adds the skill data of both sides and a bounded wait for load tasks. The sides have to be set
// before the label lists are asked for, since the skill labels depend on them.
class FighterSoundsLoadTest : public EffectsTest {
protected:
    void SetSides(const Json& playerSide, const Json& enemySide) {
        Json message = {
            {"data", {{"player", playerSide}, {"enemy", enemySide}, {"common", Json::object()}}}};
        // A fatal assertion leaves only this helper, not the test that called it, so the test runs
        // on after a refused message.
        ASSERT_TRUE(CombatDataManager::GetInstance()->SetData(message));
    }
    void Finish(const Platform::Task<void>& task) {
        // At most 60 frames are stepped, so a load that hangs fails the test and does not block
        // it. A task can be done without having completed, which is why the next line asks for
        // completion and prints the error.
        for (int i = 0; i < 60 && !task.IsDone(); ++i) Step();
        ASSERT_TRUE(task.IsCompleted()) << task.ErrorMessage();
    }
};

TEST_F(FighterSoundsLoadTest, KnightWithTremorAndInterceptLoadsTheWholeSet) {
    SetSides(SideWith({"tremor_skill_data", "intercept_skill_data"}), Json::object());
    player->CurrentTorsoWeight = M::LEATHER;
    player->CurrentLegsWeight = M::METAL;
    Hold(player, true, P::LONG_WEAPON_1H_SWORD, M::METAL, {0.3f, 1, 0.3f});
    Hold(player, false, P::SHIELD, M::METAL, {-0.3f, 1, 0.3f});
    player->HasShield = true;
    // The order is part of the check, because vectors are compared element by element: armour,
    // swing and shield, the general sounds and voices, then the skills with the slow-motion pair
    // last.
    const Labels expected = {"STEP_METAL",           "HIT_MAIL_CLOTH_WEAPON",
                             "BODY_FALL_PLATE",      "WOOSH_MEDIUM",
                             "HIT_METAL_SHIELD",     "EVADE",
                             "MALE_EFFORT",          "MALE_HURT",
                             "MALE_DEATH",           "DROP_SWORD",
                             "HIT_WEAPON_VS_WEAPON", "SHOUT",
                             "TREMOR_EFFORT",        "TREMOR_GROUND_HIT",
                             "INTERCEPT_EFFORT",     "SLOW_MOTION_IN_FX",
                             "SLOW_MOTION_OUT_FX"};
    Labels got = FightCharacterSoundsLoader::CombatSoundLabels(*player);
    for (auto& label : FightCharacterSoundsLoader::CombatSkillsSoundLabels(*player))
        got.push_back(label);
    EXPECT_EQ(got, expected);

    FightCharacterSoundsLoader loader;
    auto task = loader.LoadCombatSounds(*player);
    // Every load started at once, none finished yet.
    EXPECT_EQ(loader.soundLoadingTasks.size(), expected.size());
    Finish(task);
    for (const auto& label : expected) {
        // The full name is needed because the alias Sounds at the top of this file stands for the
        // player class.
        const Korvane::Sounds* bank = sound->GetSounds(label);
        ASSERT_NE(bank, nullptr) << label;
        EXPECT_TRUE(bank->IsLoaded()) << label;
    }
    // A male fighter without the rage skill must leave these two alone. The load takes what the
    // fight needs and not the whole bank.
    EXPECT_FALSE(sound->GetSounds("UNDEAD_HURT")->IsLoaded());
    EXPECT_FALSE(sound->GetSounds("BLIND_RAGE_EFFORT")->IsLoaded());
}

TEST_F(FighterSoundsLoadTest, TowerFightLoadsUndeadVoicesForBothFighters) {
    SetSides(Json::object(), SideWith({"demoralizing_howl_skill_data", "trauma_skill_data"}));
    GameState::SetLastCombatMode(ECombatMode::TOWER_EVENT);
    const Labels undead = {"UNDEAD_HURT", "UNDEAD_SHOUT", "UNDEAD_DEATH", "UNDEAD_EFFORT"};
    for (auto* fighter : {player, enemy}) {
        Labels got = FightCharacterSoundsLoader::CombatSoundLabels(*fighter);
        // Guards the iterator arithmetic below, since end minus four is undefined on a shorter
        // list.
        ASSERT_GE(got.size(), 4u);
        EXPECT_EQ(Labels(got.end() - 4, got.end()), undead) << fighter->m_characterIndex;
    }
    // Without skills the list is empty and lacks even the slow-motion pair, so those two labels
    // come only together with a skill.
    EXPECT_TRUE(FightCharacterSoundsLoader::CombatSkillsSoundLabels(*player).empty());
    EXPECT_EQ(FightCharacterSoundsLoader::CombatSkillsSoundLabels(*enemy),
              (Labels{"DEMORALIZING_HOWL", "UNDEAD_DEMORALIZING_HOWL", "HIT_CLOSE_COMBAT",
                      "SLOW_MOTION_IN_FX", "SLOW_MOTION_OUT_FX"}));

    FightCharacterSoundsLoader forPlayer, forEnemy;
    // Each fighter has a loader of its own, and the two loads overlap on shared labels such as the
    // undead voices. Asking twice for a label while it loads must not fail either task.
    auto both = Platform::Tasks::WhenAll(
        {forPlayer.LoadCombatSounds(*player), forEnemy.LoadCombatSounds(*enemy)});
    Finish(both);
    for (const auto& label : undead) EXPECT_TRUE(sound->GetSounds(label)->IsLoaded()) << label;
    EXPECT_TRUE(sound->GetSounds("UNDEAD_DEMORALIZING_HOWL")->IsLoaded());
}

TEST_F(FighterSoundsLoadTest, AShieldTheLeftHandLacksLoadsNoShieldSound) {
    // An equipped shield the inventory did not have: nothing in the hand.
    player->HasShield = true;
    const Labels labels = FightCharacterSoundsLoader::CombatSoundLabels(*player);
    ASSERT_GE(labels.size(), 4u);
    // Step, hit and fall take places 0 to 2. With no weapon and no shield in hand nothing comes
    // between, so the evade label moves up from place 5 in the full set to place 3.
    EXPECT_EQ(labels[3], "EVADE");
    EXPECT_EQ(FightCharacterSoundsLoader::MenuSoundLabels(*player),
              (Labels{"SHOUT", "STEP_CLOTH"}));
}

TEST_F(FighterSoundsLoadTest, MenuLoadAwaitsOneLabelAfterAnother) {
    player->CurrentTorsoWeight = M::CLOTH;
    Hold(player, false, P::SHIELD, M::WOOD, {0, 1, 0});
    player->HasShield = true;
    EXPECT_EQ(FightCharacterSoundsLoader::MenuSoundLabels(*player),
              (Labels{"SHOUT", "HIT_WOOD_SHIELD", "STEP_CLOTH"}));
    FightCharacterSoundsLoader loader;
    auto task = loader.LoadMenuSounds(*player);
    // No frame has been stepped since the call, yet the first label must already count as loaded.
    // The other two are only required after the wait.
    EXPECT_TRUE(sound->GetSounds("SHOUT")->IsLoaded());
    Finish(task);
    EXPECT_TRUE(sound->GetSounds("HIT_WOOD_SHIELD")->IsLoaded());
    EXPECT_TRUE(sound->GetSounds("STEP_CLOTH")->IsLoaded());
}

TEST_F(FighterSoundsLoadTest, ALabelMissingFromTheBankDoesNotFaultTheLoad) {
    // A bank entry whose clip file is gone: the load logs and completes.
    Platform::Testing::TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "Singletons");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the manager reads the file.
    std::ofstream(assets.Path() / "Singletons/SoundManager.json")
        << R"({"soundsArray": [{"label": "STEP_CLOTH", "clipsPaths": ["Sounds/gone"]}]})";
    // The existing manager still holds the shipped bank. It is destroyed, and a frame is stepped
    // to carry that out, before the root changes and a new instance reads the small bank.
    Platform::Destroy(sound->GetGameObject());
    Step();
    Platform::Assets::SetRoot(assets.Path());
    // The fixture's pointer still names the destroyed manager and has to be replaced.
    sound = SoundManager::GetInstance();
    FightCharacterSoundsLoader loader;
    // The fighter asks for many labels, but this bank knows only the cloth step. Both the unknown
    // labels and the missing clip have to leave the task completed.
    auto task = loader.LoadCombatSounds(*player);
    Finish(task);
}

}  // namespace
