// Bleeding ticks, stun and the dodge roll: timed states that outlast a blow,
// run in game time on the manual clock.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/fx/Animation.h"

#include "tests/fighter/FighterFixture.h"
#include "tests/fighter/FighterSides.h"

namespace Korvane::Testing {
namespace {

// Drives timed fighter states on the manual clock and checks what they leave behind. Fight data
// goes in through SetSides or BleedingBlow, which initialise both fighters; a blow, CallStun or a
// roll then starts a state, and Advance lets it run. Results are read from health, flags, the
// combat log and the recorded particle calls. The attacker's m_currentAttackDamage holds the bleed
// as total damage and seconds, and the next blow overwrites it, so a test that needs an earlier
// attack id copies it first. Waits often end 0.05 s either side of a due time, to pin the moment
// from both sides.
class StatusEffectsTest : public FighterTest {
protected:
    // Log entries hold numbers as text, so an expected id goes through the logger's own formatter
    // to match them exactly.
    static std::string Decimal(float value) { return CombatActionsLogger::DecimalText(value); }

    // The enemy's blow that bleeds on the player: damage d, bleeding factor m over s seconds.
    void BleedingBlow(float damage, float multiplier, float seconds, float playerHp = 100) {
        // The bleeding keys go on the enemy's side because the attacker's data decides the bleed.
        // The damage is cut to a whole number for the list, so pass one without a fraction or the
        // check below fails.
        SetSides(Side({{"init_hitpoints", playerHp}}),
                 Side({{"normal_damage", {static_cast<int>(damage)}},
                       {"bleeding_chance_rolls", {1}},
                       {"bleeding_damage_multiplier", multiplier},
                       {"bleeding_duration", seconds}}));
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_FLOAT_EQ(player->HasBeenAttacked(true, nullptr, true, true), damage);
    }

    // Returns the damage of the logged ticks in log order, turned back from text into numbers.
    std::vector<float> TickDamages() {
        std::vector<float> ticks;
        for (const auto& entry : LogOfType("BLEEDING"))
            ticks.push_back(std::stof(entry["tick_damage"].get<std::string>()));
        return ticks;
    }
};

TEST_F(StatusEffectsTest, ABleedingBlowTicksOnceASecondAfterTheBlow) {
    FakeHud hud;
    BleedingBlow(20, 0.5f, 3);
    // 20 damage at factor 0.5 makes a total of 10, spread over 3 seconds.
    EXPECT_EQ(enemy->m_currentAttackDamage.bleed, glm::vec2(10, 3));
    ASSERT_EQ(hud.buffs.size(), 1u);
    EXPECT_EQ(hud.buffs[0].condition, ICombatBuffManagerUI::ECondition::BLEED);
    EXPECT_EQ(hud.buffs[0].type, ICombatBuffManagerUI::EType::DEBUFF);
    EXPECT_EQ(hud.buffs[0].index, 0);
    EXPECT_EQ(hud.buffs[0].duration, 3);
    EXPECT_EQ(player->HealthPoints, 80);

    // The blow itself takes 20 at once, and the first tick is due a full second later, so nothing
    // more is lost at 0.95 s.
    Advance(0.95);
    EXPECT_EQ(player->HealthPoints, 80);
    Advance(0.1);
    EXPECT_EQ(player->HealthPoints, 77);
    // Now at 4.05 s, past the third tick at 3 s, so a fourth tick would show up here.
    Advance(3.0);
    EXPECT_EQ(player->HealthPoints, 71);  // 3 ticks of 3 (10 / 3 rounds to 3)

    const auto entries = LogOfType("BLEEDING");
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]["attacker"], "enemy");
        EXPECT_EQ(entries[i]["total_damage"], "10");
        EXPECT_EQ(entries[i]["total_duration"], "3");
        EXPECT_EQ(entries[i]["tick_damage"], "3");
        // No blow has followed, so the enemy still holds the id of the blow that caused these
        // ticks.
        EXPECT_EQ(entries[i]["attack_id"], Decimal(enemy->m_currentAttackDamage.attackId));
        EXPECT_EQ(entries[i]["tick_id"], std::to_string(i + 1));
        EXPECT_EQ(entries[i]["seconds_between_ticks"], "1");
        // Written after the tick's damage.
        EXPECT_EQ(entries[i]["player_hp"], std::to_string(80 - 3 * (i + 1)));
        EXPECT_EQ(entries[i]["notes"], "");
    }
    // One start, one stop and one delayed switch-off cover the whole bleeding; the ticks add no
    // particle calls of their own.
    EXPECT_EQ(ParticlesOf(player),
              (std::vector<std::string>{"PlayParticles(8, true, false)", "StopParticles(8, false)",
                                        "DisableParticleSystemObjectWithWaitTime(8, 2)"}));
}

// A tick is the total divided by the duration, rounded to a whole number, and there are as many
// ticks as whole seconds. A total below the duration is raised to it: 2 * 0.5 = 1 becomes 4 over 4
// s, giving 1 a tick instead of a quarter.
TEST_F(StatusEffectsTest, TicksAndTheirDamage) {
    struct Case {
        float damage;
        float multiplier;
        float seconds;
        std::vector<float> ticks;
    };
    const Case cases[] = {
        {20, 0.5f, 2.7f, {4, 4}},    // 10 / 2.7 = 3.7; 2 whole seconds
        {2, 0.5f, 4, {1, 1, 1, 1}},  // total 1 raised to the duration
        {15, 0.5f, 3, {2, 2, 2}},    // 7.5 / 3 = 2.5: halves to even
        {21, 0.5f, 3, {4, 4, 4}},    // 10.5 / 3 = 3.5
        {20, 0.5f, 0.5f, {}},        // under a second: no tick
        {20, 0.5f, -404, {}},        // absent duration
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The log and the recorded calls outlive a pass of the loop, so both are emptied before
        // the next blow.
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        ParticlesOf(player).clear();
        BleedingBlow(c.damage, c.multiplier, c.seconds);
        // Longer than the longest bleeding here, 4 s, so no tick of one case lands in the next.
        Advance(6.0);
        EXPECT_EQ(TickDamages(), c.ticks);
        // The particles start and stop even without a tick.
        EXPECT_EQ(ParticlesOf(player).size(), 3u);
    }
}

// The miss roll is settled before the bleeding roll: unless it is a roll of exactly 0 on a normal
// attack, no bleeding roll is taken. A zero factor or duration is different, as the roll is spent
// and the bleed still stays zero.
TEST_F(StatusEffectsTest, OnlyAMissRollOfExactlyZeroBleeds) {
    struct Case {
        const char* name;
        Json overrides;
        bool normalAttack;
        bool bleeds;
        int bleedingRollsTaken;
    };
    const Case cases[] = {
        {"miss roll 0", {{"miss_chance_rolls", {0}}}, true, true, 1},
        {"miss roll 1", {{"miss_chance_rolls", {1}}}, true, false, 0},
        {"miss roll 2", {{"miss_chance_rolls", {2}}}, true, false, 0},
        {"no miss list", {{"miss_chance_rolls", nullptr}}, true, false, 0},
        {"special attack", {{"miss_chance_rolls", {0}}}, false, false, 0},
        {"bleeding roll 0", {{"bleeding_chance_rolls", {0, 1}}}, true, false, 1},
        {"no bleeding list", {{"bleeding_chance_rolls", nullptr}}, true, false, 1},
        {"multiplier 0", {{"bleeding_damage_multiplier", 0}}, true, false, 1},
        {"duration 0", {{"bleeding_duration", 0}}, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two entries, so that after one roll the position is 1 and still inside the list.
        Json overrides = {{"bleeding_chance_rolls", {1, 0}}};
        // A null must survive this merge, because Side takes it as the order to erase the key.
        for (const auto& [key, value] : c.overrides.items()) overrides[key] = value;
        SetSides(Side(), Side(overrides));
        player->HasBeenAttacked(true, nullptr, c.normalAttack, true);
        // The first case leaves a bleed that is not zero, so the later ones also show that a blow
        // does not inherit it.
        EXPECT_EQ(enemy->m_currentAttackDamage.bleed != glm::vec2(0.0f), c.bleeds);
        // The case without a bleeding list has no position to read, so its expected count goes
        // unchecked.
        if (enemy->GetCombatData().ExistsDataInDictionary(EListType::BLEEDING_CHANCE_ROLLS)) {
            // The position tells how many bleeding rolls the blow took.
            const TValuesList* list =
                enemy->GetCombatData().GetDataFromDictionary(EListType::BLEEDING_CHANCE_ROLLS);
            EXPECT_EQ(list->GetIndex(), c.bleedingRollsTaken);
        }
    }
}

TEST_F(StatusEffectsTest, EachTickIsLoggedAfterItsDamage) {
    BleedingBlow(20, 0.5f, 3);
    std::vector<size_t> entriesAtDamage;
    // Added after the blow, so the handler sees tick damage alone. It counts the entries already
    // logged at that moment: 0, 1, 2 means a tick's own entry is not there yet when its damage
    // arrives.
    const int id = FightCharacter::DamageReceived.Add([&](int index, float) {
        if (index == 0)
            entriesAtDamage.push_back(LogOfType("BLEEDING").size());
    });
    Advance(3.5);
    // The event is shared by all fighters and the handler refers to a local vector, so it must be
    // removed before the test returns.
    FightCharacter::DamageReceived.Remove(id);
    EXPECT_EQ(entriesAtDamage, (std::vector<size_t>{0, 1, 2}));
}

TEST_F(StatusEffectsTest, ADeathOnTheSecondTickEndsTheBleeding) {
    // 26 - 20 = 6, so two ticks of 3 reach exactly 0 and the third, due at 3 s, must not come.
    BleedingBlow(20, 0.5f, 3, 26);  // 6 left, ticks of 3
    Advance(5.0);
    EXPECT_EQ(player->HealthPoints, 0);
    EXPECT_TRUE(player->HasLost);
    EXPECT_EQ(TickDamages(), (std::vector<float>{3, 3}));
    EXPECT_TRUE(combat->m_endingCombat);
    EXPECT_EQ(ParticlesOf(player).back(), "DisableParticleSystemObjectWithWaitTime(8, 2)");
}

TEST_F(StatusEffectsTest, TicksAfterTheFightChangeNothingButAreLogged) {
    BleedingBlow(20, 0.5f, 3);
    Advance(1.05);
    // The first tick has landed by now, 80 - 3 = 77; the other two find the fight inactive and
    // reach the log without touching health.
    combat->SetCombatActive(false);
    Advance(3.0);
    EXPECT_EQ(player->HealthPoints, 77);
    EXPECT_EQ(TickDamages().size(), 3u);
}

TEST_F(StatusEffectsTest, ATickInTheFightersOwnSpecialAttackIsAbsorbedAndNoted) {
    BleedingBlow(20, 0.5f, 3);
    // Set after the blow, so the blow still takes its 20 and only the tick meets the special
    // attack.
    player->doingSpecialAttack = true;
    Advance(1.05);
    EXPECT_EQ(player->HealthPoints, 80);
    ASSERT_EQ(LogOfType("BLEEDING").size(), 1u);
    EXPECT_EQ(LogOfType("BLEEDING")[0]["notes"], "invulnerability");
}

// The second blow lands 0.5 s after the first, so ticks fall at 1, 1.5, 2, 2.5, 3 and 3.5 s. Each
// bleeding keeps its own id and its own tick count.
TEST_F(StatusEffectsTest, TwoBleedingsTickIndependently) {
    BleedingBlow(20, 0.5f, 3);
    const float firstId = enemy->m_currentAttackDamage.attackId;
    Advance(0.5);
    player->HasBeenAttacked(true, nullptr, true, true);
    const float secondId = enemy->m_currentAttackDamage.attackId;
    ASSERT_NE(firstId, secondId);
    Advance(4.0);
    std::vector<std::pair<std::string, std::string>> ticks;
    for (const auto& e : LogOfType("BLEEDING"))
        ticks.emplace_back(e["attack_id"].get<std::string>(), e["tick_id"].get<std::string>());
    const std::string first = Decimal(firstId), second = Decimal(secondId);
    EXPECT_EQ(ticks, (std::vector<std::pair<std::string, std::string>>{{first, "1"},
                                                                       {second, "1"},
                                                                       {first, "2"},
                                                                       {second, "2"},
                                                                       {first, "3"},
                                                                       {second, "3"}}));
    // Two blows of 20 and six ticks of 3.
    EXPECT_EQ(player->HealthPoints, 100 - 20 - 20 - 18);
}

TEST_F(StatusEffectsTest, ABleedingOfItsOwnDrawsANewId) {
    SetSides(Side(), Side());
    // StartBleeding on the player reads the bleed from the enemy's current attack, so it can be
    // set by hand without a blow: 6 over 2 s is 3 a tick.
    enemy->m_currentAttackDamage.bleed = {6, 2};
    // An id of -1 asks for a new one, so the two bleedings can be told apart in the log.
    player->StartBleeding(1, -1);
    player->StartBleeding(1, -1);
    Advance(1.05);
    const auto entries = LogOfType("BLEEDING");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0]["attack_id"], "-1");
    EXPECT_NE(entries[0]["attack_id"], entries[1]["attack_id"]);
    EXPECT_EQ(entries[0]["tick_damage"], "3");
}

TEST_F(StatusEffectsTest, ABleedingSpecialAttackScalesTheBleedingDamage) {
    SetSides(Side(), Side());
    enemy->m_currentAttackDamage.bleed = {6, 2};
    // The first argument multiplies the total: 6 * 2 = 12 over 2 s gives 6 a tick.
    player->StartBleeding(2, -1);
    Advance(2.5);
    EXPECT_EQ(TickDamages(), (std::vector<float>{6, 6}));
}

TEST_F(StatusEffectsTest, AStunAddedWhileStunnedLengthensIt) {
    SetSides(Side(), Side());
    auto effect = Platform::GameObject::Create("StunEffect");
    auto* animation = effect->AddComponent<Platform::Animation>().Get();
    animation->SetClip({"stun_stars", 0.5f, true});
    // Switched off first, so that finding it active later proves the stun turned it on.
    effect->SetActive(false);
    player->m_stunnedEffect = effect;
    auto* composer = player->GetGameObject().AddComponent<FakeComposer>().Get();

    player->CallStun(1.5f);
    EXPECT_TRUE(player->IsStunned());
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(composer->handsOff, (std::vector<std::string>{"right off", "left off"}));
    EXPECT_EQ(player->m_rightHandObjectActivations, -1);
    Advance(1.0);
    ASSERT_TRUE(player->IsStunned());
    // The running stun compares its elapsed time with StunTime, so raising it moves the end from
    // 1.5 s to 2.5 s without a restart.
    player->StunTime += 1.0f;  // what a special attack does to a stunned fighter
    Advance(1.45);
    EXPECT_TRUE(player->IsStunned());
    Advance(0.1);
    EXPECT_FALSE(player->IsStunned());  // 2.5 s in all
    EXPECT_EQ(player->StunTime, 0);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(ParticlesOf(player), (std::vector<std::string>{"PlayParticles(2, true, false)",
                                                             "StopParticles(2, false)"}));
}

TEST_F(StatusEffectsTest, CallStunStartsTheStunOver) {
    SetSides(Side(), Side());
    player->CallStun(1.5f);
    Advance(1.0);
    // Had the second call been ignored, the stun would end at 1.5 s; had it been added, at 2.5 s.
    // Starting over puts the end at 2 s, which the checks at 1.95 s and 2.05 s enclose.
    player->CallStun(1.0f);
    EXPECT_LT(player->m_currentStunTime, 0.1f);
    Advance(0.95);
    EXPECT_TRUE(player->IsStunned());
    Advance(0.1);
    EXPECT_FALSE(player->IsStunned());
    EXPECT_TRUE(ParticlesOf(player).empty());  // no effect object: no visuals
}

TEST_F(StatusEffectsTest, TheStunFollowsGameTime) {
    SetSides(Side(), Side());
    player->CallStun(1.0f);
    // At half speed, advancing by 1.9 gives 0.95 s of game time, and 0.2 more brings it to 1.05 s,
    // past the stun's 1 s.
    Platform::Time::SetTimeScale(0.5f);
    Advance(1.9);
    EXPECT_TRUE(player->IsStunned());
    Advance(0.2);
    EXPECT_FALSE(player->IsStunned());
}

TEST_F(StatusEffectsTest, RollCooldownStartsWhenARollDodgesABlow) {
    FakeHud hud;
    SetSides(Side({{"roll_cooldown", 3}}), Side());
    player->CanUseRoll = true;
    Advance(10.0);
    player->RollCharacterIfPossible();
    EXPECT_TRUE(player->IsRolling);
    EXPECT_TRUE(player->SetRollAnimation);
    const float usedAt = static_cast<float>(Platform::Time::TimeSinceStart());
    // Called directly in place of a dodged blow. This, not the roll itself, stamps the time, shows
    // the icon and writes the log entry.
    player->Talents().ConsumeRoll();
    EXPECT_EQ(player->Talents().LastRollConsumedTime, usedAt);
    ASSERT_EQ(hud.buffs.size(), 1u);
    EXPECT_EQ(hud.buffs[0].condition, ICombatBuffManagerUI::ECondition::ROLL);
    EXPECT_EQ(hud.buffs[0].duration, 3);
    ASSERT_EQ(LogOfType("ROLL").size(), 1u);
    EXPECT_EQ(LogOfType("ROLL")[0]["consumed_by"], "player");

    Advance(1.05);
    EXPECT_FALSE(player->IsRolling);  // the window lasts a second
    EXPECT_FALSE(player->SetRollAnimation);
    Advance(1.9);  // 2.95 s after the dodge
    // The roll window has closed but the cooldown still has 0.05 s to run, so the request is
    // refused.
    player->RollCharacterIfPossible();
    EXPECT_FALSE(player->SetRollAnimation);
    Advance(0.1);  // past the 3 s
    player->RollCharacterIfPossible();
    EXPECT_TRUE(player->SetRollAnimation);
}

TEST_F(StatusEffectsTest, ARollThatDodgesNothingSpendsNoCooldown) {
    SetSides(Side(), Side());
    player->CanUseRoll = true;
    player->RollCharacterIfPossible();
    Advance(1.05);
    // Only 1.05 s have passed, well inside the 3 s cooldown, but ConsumeRoll was not called and
    // the roll is free again.
    player->RollCharacterIfPossible();
    EXPECT_TRUE(player->SetRollAnimation);
    // Ends the roll at once, without waiting for its one-second window.
    player->ResetIsRollingFromAnimation();
    EXPECT_FALSE(player->IsRolling);
    EXPECT_FALSE(player->SetRollAnimation);
}

TEST_F(StatusEffectsTest, RollAvailability) {
    struct Case {
        const char* name;
        Json cooldown;
        bool canUseRoll;
        bool rolls;
    };
    const Case cases[] = {
        {"cooldown 3, never used", 3, true, true},
        {"-1 never rolls", -1, true, false},
        {"absent reads -404: always", nullptr, true, true},
        {"not allowed by the fight", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSides(Side({{"roll_cooldown", c.cooldown}}), Side());
        player->CanUseRoll = c.canUseRoll;
        // Raised beforehand, so a refused roll must actively clear the flag and not merely leave
        // it alone.
        player->SetRollAnimation = true;
        player->RollCharacterIfPossible();
        EXPECT_EQ(player->SetRollAnimation, c.rolls);
        // Even right after a dodge, -404 leaves the roll available.
        player->Talents().ConsumeRoll();
        if (c.cooldown.is_null()) {
            EXPECT_TRUE(player->Talents().IsRollAvailableToUse());
        }
        // The clock stands still between cases, so a dodge carried over would still be cooling
        // down in the next one.
        player->Talents().ResetTree();
    }
}

TEST_F(StatusEffectsTest, TheEvadeSoundPlaysAtTheFighter) {
    // The fight controller has loaded the fighters' sounds.
    Platform::TraceCapture trace;
    // The trace has to be capturing before the sound is played.
    player->PlayEvadeSound();
    EXPECT_TRUE(trace.Contains("\"label\":\"EVADE\""));
}

// Fighters with nothing around them: no motion driver, sounds, particles,
// composer, HUD or cameras. Every call to those is skipped.
TEST_F(StatusEffectsTest, FightersAloneStillFight) {
    // The new pair reads the same side data as the fixture's fighters, so the first fighter starts
    // with 30 hit points and the enemy's blow of 10 bleeds.
    SetSides(Side({{"init_hitpoints", 30}}), Side({{"bleeding_chance_rolls", {1}}}));
    auto a = Platform::GameObject::Create("A");
    auto b = Platform::GameObject::Create("B");
    auto* lone = a->AddComponent<FightCharacter>().Get();
    auto* other = b->AddComponent<FightCharacter>().Get();
    other->m_characterIndex = 1;
    lone->SetCharacterData(&CharacterManager::Player);
    other->SetCharacterData(&CharacterManager::Enemy);
    // The fixture links only its own pair, so these two are joined by hand before Init.
    lone->m_enemy = Platform::Ref<FightCharacter>(other);
    other->m_enemy = Platform::Ref<FightCharacter>(lone);
    lone->Init(true);
    other->Init(true);
    // With an effect object present, the stun takes the path that shows visuals, here without an
    // animation or particles to play.
    lone->m_stunnedEffect = Platform::GameObject::Create("Effect");
    lone->CanUseRoll = true;

    EXPECT_EQ(lone->HasBeenAttacked(true, nullptr, true, true), 10);
    lone->CallStun(0.5f);
    lone->RollCharacterIfPossible();
    lone->Talents().ConsumeRoll();
    lone->Hurt(1, false);
    other->BlowEnded();
    Advance(4.0);
    // The bleeding total is 10 * 0.5 = 5; 5 / 3 rounds up to 2, so the ticks take 6 in all and 13
    // hit points remain.
    EXPECT_EQ(lone->HealthPoints, 30 - 10 - 1 - 3 * 2);  // ticks of 5 / 3 rounded
    EXPECT_FALSE(lone->IsStunned());
    EXPECT_EQ(LogOfType("BLEEDING").size(), 3u);
}

}  // namespace
}  // namespace Korvane::Testing
