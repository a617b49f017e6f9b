// The face animations from the shipped asset: indexes and the weighted choice.

#include <gtest/gtest.h>

#include "combat/FacialAnimationDatabase.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FighterTemplate.h"

namespace Korvane::Testing {
namespace {

using DB = FacialAnimationDatabase;

class FacialAnimationTest : public Platform::Testing::EngineTest {
protected:
    // Only the id and the weight are set, so the curve keeps its default kind, which the duplicate
    // test below relies on to find it under IDLE.
    static DB::CurvePtr Weighted(const std::string& id, int weight) {
        auto c = std::make_shared<DB::TAnimationCurve>();
        c->m_id = id;
        c->m_probability = weight;
        return c;
    }
};

TEST_F(FacialAnimationTest, TheShippedDatabaseIndexesEveryKindAndIdentifier) {
    SetShippedAssets();
    auto db = DB::CreateFromAsset();
    ASSERT_TRUE(db);
    EXPECT_EQ(db.Get(), DB::GetInstance());
    EXPECT_TRUE(db->m_isInit);
    for (auto type :
         {DB::EAnimationType::IDLE, DB::EAnimationType::EFFORT, DB::EAnimationType::HURT,
          DB::EAnimationType::DEATH, DB::EAnimationType::VICTORY}) {
        auto curve = db->GetRandomAnimationOfType(type);
        ASSERT_TRUE(curve) << static_cast<int>(type);
        EXPECT_EQ(type, curve->m_type);
    }
    EXPECT_EQ(9, db->m_totalIdleProc);
    auto death = db->GetAnimationWithIdentifier("death");
    ASSERT_TRUE(death);
    // Playback state is dirtied on the curve just handed out. Looking it up again must give it
    // back rewound, or a second play would skip the events already marked as triggered.
    death->m_events[0].m_isTriggered = true;
    death->m_currentEventIndex = 1;
    death = db->GetAnimationWithIdentifier("death");
    EXPECT_FALSE(death->m_events[0].m_isTriggered);
    EXPECT_EQ(0, death->m_currentEventIndex);
    // Missing ids and kinds give none instead of an error thrown at the caller.
    EXPECT_FALSE(db->GetAnimationWithIdentifier("nope"));
    // The list is emptied but its key stays in the map, so the draw meets a kind with no curves in
    // it.
    db->m_animationsByType[DB::EAnimationType::DEATH].clear();
    EXPECT_FALSE(db->GetRandomAnimationOfType(DB::EAnimationType::DEATH));
    Platform::Destroy(db->GetGameObject());
    Step();
    EXPECT_EQ(nullptr, DB::GetInstance());
}

TEST_F(FacialAnimationTest, TheWeightedChoiceIsStrictAndFallsBackToTheLast) {
    // The draw is scaled by the sum of the weights, here 1 + 3 = 4, and each weight is then
    // subtracted in turn until the rest is below the next one.
    const std::vector<DB::CurvePtr> curves = {Weighted("a", 1), Weighted("b", 3)};
    EXPECT_EQ("a", DB::Choose(curves, 0.2f)->m_id);   // r = 0.8 < 1
    EXPECT_EQ("b", DB::Choose(curves, 0.5f)->m_id);   // r = 2, 2 - 1 < 3
    EXPECT_EQ("b", DB::Choose(curves, 0.25f)->m_id);  // r = 1: not below 1
    // With a sum of 0 the rest is 0, which is not below a weight of 0, so no curve wins and the
    // last one is taken.
    const std::vector<DB::CurvePtr> zero = {Weighted("x", 0), Weighted("y", 0)};
    EXPECT_EQ("y", DB::Choose(zero, 0.0f)->m_id);
    EXPECT_EQ(nullptr, DB::Choose({}, 0.5f));
}

TEST_F(FacialAnimationTest, ADuplicateIdentifierKeepsTheFirstInTheIndexAndBothInTheirKind) {
    auto object = Platform::GameObject::Create("DB");
    // The object stays inactive until m_animations is filled, because activating it is what builds
    // the two indexes from that list.
    object->SetActive(false);
    auto db = object->AddComponent<DB>();
    auto first = Weighted("same", 1);
    auto second = Weighted("same", 2);
    second->m_type = DB::EAnimationType::HURT;
    db->m_animations = {first, second};
    object->SetActive(true);
    EXPECT_EQ(first, db->m_animationsByIdentifier["same"]);
    EXPECT_EQ(1u, db->m_animationsByType[DB::EAnimationType::IDLE].size());
    EXPECT_EQ(1u, db->m_animationsByType[DB::EAnimationType::HURT].size());
}

}  // namespace
}  // namespace Korvane::Testing
