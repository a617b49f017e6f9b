// Server constants: defaults until their messages arrive, the texts info
// boxes put in place of their markers.

#include <limits>

#include "DataTestSupport.h"

namespace Korvane::Testing {
namespace {

// Each test works on the one GlobalInfo object that GetInstance returns: it reads the values
// present after the fixture's reset, or writes fields and reads them back as text.
// GetStringFromConstant takes its answer from this object or, for the character name, from
// CharacterManager::Player, so both must be filled before the call.
class GlobalInfoTest : public DataTest {};

TEST_F(GlobalInfoTest, DefaultsHoldUntilTheServerSends) {
    const GlobalInfo& info = GlobalInfo::GetInstance();
    EXPECT_EQ(&info, &GlobalInfo::GetInstance());
    EXPECT_EQ(info.QuestAdsTimeRatio, 10800);
    EXPECT_EQ(info.QuestAdsPerTimeRatio, 3);
    EXPECT_EQ(info.TimeSavedPerQuestAd, 900);
    EXPECT_EQ(info.ArenaMinEnterLevel, 0);
    EXPECT_EQ(info.AdCombatProbability, 0.0f);
    EXPECT_FALSE(info.IsTutorialInProcess);
    EXPECT_FALSE(info.ChatEnabled);
    EXPECT_TRUE(info.StoreToUse.empty());
    EXPECT_EQ(info.CombatEndTime, GlobalInfo::WallClockTime{});
}

TEST_F(GlobalInfoTest, StringFromConstant) {
    GlobalInfo& info = GlobalInfo::GetInstance();
    CharacterManager::Player.NameVisible = "<c2>Ysolde</c2>";
    info.ArenaMedalsPerCombat = 12;
    info.ArenaMedalsPercentageToSteal = -3;
    info.ArenaProtectionMinutes = 120;
    struct Case {
        int rating;
        EServerConstants constant;
        const char* text;
    };
    // The rating row with the lowest int matters because its magnitude, 2147483648, does not fit
    // in an int; negating it as an int would overflow. The sign is dropped for the rating only:
    // the steal percentage stays "-3". Values 6 and -1 name no constant and give an empty text.
    const Case cases[] = {
        {0, EServerConstants::ARENA_CHARACTER_NAME, "<c2>Ysolde</c2>"},
        {0, EServerConstants::ARENA_MEDALS_PER_COMBAT, "12"},
        {0, EServerConstants::ARENA_MEDALS_PERCETANGE_TO_STEAL, "-3"},
        {0, EServerConstants::ARENA_PROTECTION_MINUTES, "120"},
        {-15, EServerConstants::ARENA_GLOBAL_RATING_LOSE_VALUE, "15"},
        {15, EServerConstants::ARENA_GLOBAL_RATING_LOSE_VALUE, "15"},
        {std::numeric_limits<int>::min(), EServerConstants::ARENA_GLOBAL_RATING_LOSE_VALUE,
         "2147483648"},
        {0, EServerConstants::ARENA_RANKING_QUANTITY, "100"},
        {0, static_cast<EServerConstants>(6), ""},
        {0, static_cast<EServerConstants>(-1), ""},
    };
    for (const auto& c : cases) {
        info.ArenaGlobalRatingLoseValue = c.rating;
        EXPECT_EQ(info.GetStringFromConstant(c.constant), c.text)
            << static_cast<int>(c.constant) << " with rating " << c.rating;
    }
}

TEST_F(GlobalInfoTest, ResetRestoresTheDefaults) {
    GlobalInfo::GetInstance().QuestAdsTimeRatio = 60;
    GlobalInfo::GetInstance().BlockBack = true;
    // Both fields were moved off their defaults first, so the checks below can pass only if the
    // reset really restores them.
    GlobalInfo::ResetForTesting();
    EXPECT_EQ(GlobalInfo::GetInstance().QuestAdsTimeRatio, 10800);
    EXPECT_FALSE(GlobalInfo::GetInstance().BlockBack);
}

}  // namespace
}  // namespace Korvane::Testing
