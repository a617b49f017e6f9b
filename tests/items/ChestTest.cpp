// Chest contents, the item carousel and the chest-opening show.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "connection/CoreManager.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "items/ChestScreens.h"
#include "items/ContentChestScreen.h"
#include "items/FusionLevelCounter.h"
#include "items/ItemPreview.h"
#include "items/ItemsCarousel.h"
#include "items/OpenChestScreen.h"
#include "items/data/ChestContent.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITree.h"
#include "tests/items/ItemsFixture.h"

namespace Korvane::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Exercises chests in three layers: parsing pools and picking from them, the carousel that spins
// item faces and brakes so that a chosen one rests in the centre, and the screens that open a
// chest or list its contents. Tests build pools as JSON, hand them to ChestContent or raise the
// chest-opened event, advance the engine's frames and read the result from the objects or the UI
// tree. The item catalogue, the events and the screen stack outlive a single call, so the fixtures
// fill the catalogue first and reset it afterwards.
Json Pool(int numAccess, std::vector<int> ids) {
    Json items = Json::array();
    // Numbers go in as text here, while the contents screen's test passes plain integers; Fill
    // accepts both.
    for (int id : ids) items.push_back({{"item_id", std::to_string(id)}, {"number", "1"}});
    return {{"num_access", std::to_string(numAccess)}, {"items", items}};
}

// Access numbers count from 0 and the pools' sums are 2, 3 and 6. Accesses 0 and 1 fall in pool 0,
// access 2 in pool 1 and 3 to 5 in pool 2. Numbers past the end stay on the last pool, negative
// ones on the first, and with no pools the answer is -1.
TEST(ChestContentTest, AccessNumbersMapToPoolsByRunningSum) {
    ChestContent content;
    ASSERT_TRUE(content.Fill(Json::array({Pool(2, {1}), Pool(1, {2}), Pool(3, {3})})));
    const struct {
        int access;
        int pool;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}, {6, 2}, {100, 2}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(content.GetPoolFromAccessNumber(c.access), c.pool) << c.access;
    EXPECT_EQ(ChestContent().GetPoolFromAccessNumber(0), -1);
}

TEST(ChestContentTest, RandomPicksOnEmptyContentAreMinusOne) {
    EXPECT_EQ(ChestContent().GetRandomItemEvolution(), -1);
    ChestContent content;
    // A pool without items is valid to load, so an empty pick has to be handled when drawing, as
    // do pool indexes out of range.
    ASSERT_TRUE(content.Fill(Json::array({Pool(1, {})})));
    EXPECT_EQ(content.GetRandomItemEvolution(), -1);
    EXPECT_EQ(content.GetRandomItemEvolutionOfPool(3), -1);
    EXPECT_EQ(content.GetRandomItemEvolutionOfPool(-1), -1);
}

TEST(ChestContentTest, PicksAreUniformOverPoolsThenItems) {
    // A fixed seed makes the draws repeatable.
    Platform::Random::InitState(7);
    ChestContent content;
    ASSERT_TRUE(content.Fill(Json::array({Pool(5, {1}), Pool(1, {2, 3, 4, 5})})));
    int ones = 0;
    const int draws = 4000;
    // Weighting by access number would give 5/6 and weighting by item 1/5, both far outside the
    // tolerance of 0.05.
    for (int i = 0; i < draws; ++i) ones += content.GetRandomItemEvolution() == 1;
    // Pool 0 (one item) half the time, whatever its NumAccess.
    EXPECT_NEAR(ones / double(draws), 0.5, 0.05);
}

TEST(ChestContentTest, ABadPoolLeavesThePreviousPools) {
    ChestContent content;
    ASSERT_TRUE(content.Fill(Json::array({Pool(1, {7}), Pool(2, {8})})));
    // The pool lists each begin with a good pool, so a Fill that stored pools while still parsing
    // would be caught. The faults are a fractional access number, a missing one, an item id that
    // is no number, missing items and a value that is not an array.
    const Json bad[] = {
        Json::array(
            {Pool(1, {1}), Json{{"num_access", "1.5"}, {"items", Json::array()}}, Pool(1, {2})}),
        Json::array({Pool(1, {1}), Json{{"items", Json::array()}}}),
        Json::array(
            {Pool(1, {1}), Json{{"num_access", 1}, {"items", Json::array({{{"item_id", "x"}}})}}}),
        Json::array({Pool(1, {1}), Json{{"num_access", 1}}}),
        Json{{"num_access", 1}},
    };
    for (const auto& list : bad) {
        EXPECT_FALSE(content.Fill(list)) << list.dump();
        ASSERT_EQ(content.Pools.size(), 2u) << list.dump();
        EXPECT_EQ(content.Pools[0].Sack.ItemsEvolutionsId, std::vector<int>{7});
        EXPECT_EQ(content.Pools[1].NumAccess, 2);
    }
}

class ChestScreensTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        // Six definitions at three fusion levels. An id is the definition times ten plus the
        // level, so 10021 is definition 1002 at level 1, and ids such as 10003 or 99999 are
        // unknown.
        Json evolutions = Json::array();
        for (int def = 1000; def < 1006; ++def)
            for (int level = 0; level < 3; ++level)
                evolutions.push_back({{"excel_id", std::to_string(def * 10 + level)},
                                      {"definition_excel_id", std::to_string(def)},
                                      {"fusion_level", std::to_string(level)}});
        ASSERT_TRUE(ItemEvolutionsDatabase::AddEvolutions(evolutions));
    }
    void TearDown() override {
        // The catalogue is static and would leak into later tests.
        ItemEvolutionsDatabase::ResetForTesting();
        ItemsTest::TearDown();
    }
};

// A holder that counts what the carousel tells it.
class Holder : public Platform::Component, public ICarouselHolder {
public:
    // A fixed id for faces filled from the pool, different from the ids forced by most stops, so a
    // forced face can be told apart.
    int GetRandomEvolutionItemOfCurrentPool() override { return 10000; }
    void OnStopCarousel() override { ++stops; }
    // Keeps the time of each crossing so that the gaps between them can be measured.
    void OnItemGetsCenter() override { centres.push_back(Platform::Time::TimeSinceStart()); }
    int stops = 0;
    std::vector<double> centres;
};

class CarouselTest : public ChestScreensTest {
protected:
    void SetUp() override {
        ChestScreensTest::SetUp();
        auto object = Platform::UIFactory::CreateRect("Carousel", canvas, {0, 0});
        // The anchors take the full canvas width and 0.3 of its height, which gives the 1920 by
        // 324 expected below.
        Platform::RectTransform::Require(*object)->SetAnchors({0, 0.35f}, {1, 0.65f});
        holder = object->AddComponent<Holder>();
        carousel = object->AddComponent<ItemsCarousel>();
        carousel->SetCarouselHolder(holder.Get(), object.Get());
        Step();
    }
    Platform::Ref<Holder> holder;
    Platform::Ref<ItemsCarousel> carousel;
};

TEST_F(CarouselTest, FacesSpreadOverTheWidthAndCrossTheCentreEvery029Seconds) {
    ASSERT_EQ(carousel->Faces().size(), 5u);
    EXPECT_EQ(carousel->Width(), 1920);
    EXPECT_EQ(carousel->Height(), 324);
    Advance(3.0);
    // One crossing every 1/3.5 s makes about 10.5 in three seconds; asking for 9 leaves room for
    // the starting phase.
    ASSERT_GE(holder->centres.size(), 9u);
    // Crossings are noticed on frames, so a gap may be off by one frame of 1/60 s.
    for (size_t i = 1; i < holder->centres.size(); ++i)
        EXPECT_NEAR(holder->centres[i] - holder->centres[i - 1], 1.0 / 3.5, 1.0 / 60 + 1e-3);
    // A face's percentage runs from 0 to 1, with 0.5 as the centre: x is 0 there, scale and alpha
    // are 1. At 0 the face is 1920 to the right and at 1 as far to the left, both with scale 0. At
    // 0.25 x is about 1358, the scale 0.707 and the alpha 0.5.
    for (const ItemCarousel& face : carousel->Faces()) {
        const float p = face.lastPercentage;
        auto& t = face.itemPreview->GetTransform();
        EXPECT_NEAR(t.GetLocalPosition().x, std::sin((p + 0.5f) * 3.14159265f) * 1920, 0.5f);
        EXPECT_NEAR(t.GetLocalScale().x, std::sin(p * 3.14159265f), 1e-4f);
        EXPECT_NEAR(face.canvasGroup->GetAlpha(), std::pow(std::sin(p * 3.14159265f), 2), 1e-4f);
    }
    EXPECT_EQ(holder->stops, 0);
}

TEST_F(CarouselTest, StopLandsTheForcedItemInTheCentreFromAnyPhase) {
    // One phase lies past the centre and one before it.
    for (float phase : {0.9f, 0.1f}) {
        // The second pass begins with a carousel that has come to rest and disabled itself, so it
        // has to be prepared again.
        carousel->PrepareCarousel();
        carousel->basePercentage = phase;
        holder->stops = 0;
        carousel->Stop(10021);
        // The front face travels on to 0.5 of the next turn, a distance of 1.5 minus its phase.
        // Braking evenly from speed 0.7 to rest over d takes a deceleration of 0.7² / 2d: phase
        // 0.9 gives d = 0.6 and about -0.408, phase 0.1 gives d = 1.4 and -0.175. The stops last
        // 2d / 0.7, about 1.7 s and 4 s, within the six seconds allowed.
        const float d = 1.5f - phase;
        EXPECT_FLOAT_EQ(carousel->ActualDeceleration(), -0.49f / (2 * d)) << phase;
        carousel->Stop(10000);  // ignored while stopping
        EXPECT_FLOAT_EQ(carousel->ActualDeceleration(), -0.49f / (2 * d)) << phase;
        Advance(6.0);
        EXPECT_EQ(holder->stops, 1) << phase;
        EXPECT_FALSE(carousel->IsEnabled());
        const ItemCarousel& face = carousel->Faces().front();
        EXPECT_EQ(face.ShownEvolution, 10021) << phase;
        EXPECT_NEAR(face.lastPercentage, 0.5f, 0.01f) << phase;
        EXPECT_NEAR(face.itemPreview->GetTransform().GetLocalScale().x, 1.0f, 0.01f);
    }
}

// An unknown id must not keep the carousel from stopping: the face keeps the id and only its
// picture falls back.
TEST_F(CarouselTest, AForcedItemMissingFromTheCatalogueStopsOnThePlaceholder) {
    carousel->basePercentage = 0.4f;
    carousel->Stop(424242);
    Advance(6.0);
    const ItemCarousel& face = carousel->Faces().front();
    EXPECT_EQ(face.ShownEvolution, 424242);
    EXPECT_EQ(face.itemPreview->image->GetSprite(), ItemTemplates::K_PLACEHOLDER_SPRITE);
}

TEST_F(CarouselTest, OneFaceStillStopsInTheCentre) {
    auto object = Platform::UIFactory::CreateRect("Single", canvas, {0, 0});
    auto single = object->AddComponent<ItemsCarousel>();
    // Set before the holder and the first frame, so the carousel starts with a single face.
    single->numItems = 1;
    single->SetCarouselHolder(holder.Get(), canvas.Get());
    Step();
    single->basePercentage = 0.3f;
    single->Stop(10012);
    // The fixture's own carousel shares this holder but is never told to stop, so the stop counted
    // below belongs to the single one.
    holder->stops = 0;
    Advance(6.0);
    EXPECT_EQ(holder->stops, 1);
    EXPECT_EQ(single->Faces().front().ShownEvolution, 10012);
    EXPECT_NEAR(single->Faces().front().lastPercentage, 0.5f, 0.01f);
}

class OpenChestTest : public ChestScreensTest {
protected:
    void SetUp() override {
        ChestScreensTest::SetUp();
        ChestScreens::Build(nullptr);
        Step();
        // The screen stays inactive until a chest is opened, so the search has to include inactive
        // objects.
        screen = Platform::FindObjectOfType<OpenChestScreen>(true);
        ASSERT_TRUE(screen);
    }
    // Raises the same event the screen listens to for received items, instead of calling the
    // screen directly. The pools' access numbers should cover the number of items.
    void Open(const Json& items, const Json& pools, int appearance = 1) {
        CoreManager::ChestOpenItemsAchieved.Invoke(items, pools, appearance);
        Step();
    }
    // Taps the stop and waits for the chest to open.
    void TapAndOpen() {
        ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/TapArea"));
        // The carousel disables itself when it comes to rest. The limit of 600 frames keeps one
        // that never rests from hanging the test.
        for (int i = 0; i < 600 && screen->Carousel()->IsEnabled(); ++i) Step();
        Step();
    }
    Platform::Ref<OpenChestScreen> screen;
};

TEST_F(OpenChestTest, ThreeItemsShowInTurnThenTheSummary) {
    // Ids may come as text or as numbers. The access numbers, 2 and 1, cover the three items.
    Open(Json::array({"10000", 10011, "10022"}), Json::array({Pool(2, {10001}), Pool(1, {10002})}));
    ASSERT_TRUE(screen->GetGameObject().ActiveSelf());
    // Each item takes two taps, one to stop the spin and one to move on; after the third item the
    // second tap leads to the summary.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Platform::UITree::ReadText("OpenChestScreen/NumberOfItems"),
                  std::to_string(n) + "/3");
        TapAndOpen();
        // The pools hold other ids than the received items, so a match shows that the stop forced
        // the received one.
        EXPECT_EQ(screen->Carousel()->Faces().front().ShownEvolution,
                  screen->ItemsReceived()[static_cast<size_t>(n - 1)]);
        EXPECT_FALSE(screen->InEndState());
        ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/TapArea"));
        Step();
    }
    EXPECT_TRUE(screen->InEndState());
    EXPECT_EQ(screen->SummaryPreviews().size(), 3u);
    ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/Summary/CloseButton"));
    Step();
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->Top(), nullptr);
}

TEST_F(OpenChestTest, SecondTapWhileStoppingDoesNothing) {
    Open(Json::array({10000, 10001}), Json::array({Pool(2, {10001})}));
    ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/TapArea"));
    // A restarted stop would brake over a shorter distance after the next frame and so change this
    // value, which is why it is compared across a Step.
    const float deceleration = screen->Carousel()->ActualDeceleration();
    Step();
    ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/TapArea"));
    EXPECT_FLOAT_EQ(screen->Carousel()->ActualDeceleration(), deceleration);
    EXPECT_EQ(screen->NumElementsShown, 0);
}

TEST_F(OpenChestTest, SkipThenBackLeavesNoStackEntry) {
    Open(Json::array({10000, 10001, 10002}), Json::array({Pool(3, {10001})}));
    ASSERT_NE(controller->Top(), nullptr);
    ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/SkipButton"));
    Step();
    EXPECT_TRUE(screen->InEndState());
    // Skipping before any item was opened still lists all three in the summary.
    EXPECT_EQ(screen->SummaryPreviews().size(), 3u);
    controller->HandleScreenCloseSignal();  // the back key
    Step();
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->Top(), nullptr);
}

// Back works in two stages: during the spin it only ends the show, and a second press closes the
// screen and takes it off the stack.
TEST_F(OpenChestTest, BackDuringTheSpinJumpsToTheSummary) {
    Open(Json::array({10000, 10001}), Json::array({Pool(2, {10001})}));
    controller->HandleScreenCloseSignal();
    Step();
    EXPECT_TRUE(screen->InEndState());
    controller->HandleScreenCloseSignal();
    Step();
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->Top(), nullptr);
}

TEST_F(OpenChestTest, PoolsFollowTheAccessNumbers) {
    Open(Json::array({10000, 10001, 10010, 10011, 10012}),
         Json::array({Pool(2, {10000}), Pool(3, {10010})}));
    std::vector<int> pools;
    for (int n = 0; n < 5; ++n) {
        // Read before the taps, while the pool still belongs to the item now spinning. Accesses 0
        // and 1 fall under the first sum, 2, and accesses 2 to 4 under the second, 5.
        pools.push_back(screen->CurrentPool);
        TapAndOpen();
        ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/TapArea"));
        Step();
    }
    EXPECT_EQ(pools, (std::vector<int>{0, 0, 1, 1, 1}));
}

// One bad value refuses the whole chest: the valid first item is not shown and nothing is put on
// the screen stack.
TEST_F(OpenChestTest, AReceivedValueThatIsNotAWholeNumberIsRefused) {
    Open(Json::array({10000, "1.5"}), Json::array({Pool(2, {10001})}));
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->Top(), nullptr);
}

// Screens announced around the show (a full screen opened while the chest
// opens, a pop-up over its summary): the summary's close button still takes
// the show away, and nothing else.
TEST_F(OpenChestTest, TheSummaryClosesWhateverWasAnnouncedAroundTheShow) {
    enum class EWhen { BASE_DURING_SPIN, BASE_BEFORE_SHOW, POP_UP_OVER_SUMMARY };
    for (EWhen when :
         {EWhen::BASE_DURING_SPIN, EWhen::BASE_BEFORE_SHOW, EWhen::POP_UP_OVER_SUMMARY}) {
        SCOPED_TRACE(static_cast<int>(when));
        auto other = Platform::UIFactory::CreateRect("Other", canvas, {100, 100});
        auto info = other->AddComponent<ScreenTypeInfo>();
        info->screenType =
            when == EWhen::POP_UP_OVER_SUMMARY ? EScreenType::POP_UP : EScreenType::BASE_SCREEN;
        auto announce = [&] {
            SignalBus<SignalScreenShow>::Fire(SignalScreenShow{info});
            Step();
        };
        if (when == EWhen::BASE_BEFORE_SHOW)
            announce();
        Open(Json::array({10000, 10001}), Json::array({Pool(2, {10001})}));
        if (when == EWhen::BASE_DURING_SPIN)
            announce();
        // A full screen announced during the spin may already have taken the show to its summary,
        // so the skip button is clicked only if it has not.
        if (!screen->InEndState()) {
            ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/SkipButton"));
            Step();
        }
        ASSERT_TRUE(screen->InEndState());
        if (when == EWhen::POP_UP_OVER_SUMMARY)
            announce();
        ASSERT_TRUE(Platform::UITree::Click("OpenChestScreen/Summary/CloseButton"));
        Step();
        EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
        EXPECT_TRUE(other->ActiveSelf());
        ASSERT_NE(controller->Top(), nullptr);
        // The stack must hold just the other screen, neither dropped along with the chest nor
        // entered twice.
        EXPECT_EQ(controller->Top(), info.Get());
        EXPECT_EQ(controller->GetStack().size(), 1u);
        // The next case needs an empty stack, and an entry left here would refer to the destroyed
        // screen.
        Platform::Destroy(other);
        controller->GetStack().clear();
        Step();
    }
}

class ContentChestTest : public ChestScreensTest {
protected:
    void SetUp() override {
        ChestScreensTest::SetUp();
        ChestScreens::Build(nullptr);
        Step();
        screen = references->contentChestScreen;
        ASSERT_TRUE(screen);
    }
    // Returns the visible texts in child order, titles and item lines mixed. Inactive children are
    // skipped because rows are kept for reuse after a chest is replaced.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const Platform::Transform* child : screen->content->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf())
                out.push_back(Platform::UITree::ReadText(child->GetGameObject()));
        return out;
    }
    Platform::Ref<ContentChestScreen> screen;
};

TEST_F(ContentChestTest, PoolsShowATitleAndOneLinePerItem) {
    ChestContent content;
    ASSERT_TRUE(content.Fill(Json::array(
        {Pool(1, {10000}), Json{{"num_access", 3},
                                {"items", Json::array({{{"item_id", 10012}, {"number", 2}},
                                                       {{"item_id", 99999}, {"number", 1}}})}}})));
    screen->Show("Iron chest", "Three items", 1, content);
    Step();
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(Platform::UITree::ReadText("ContentChestScreen/Title"), "Iron chest");
    const auto rows = Rows();
    // The unknown evolution gets no line.
    ASSERT_EQ(rows.size(), 4u);
    // An access number of 1 is written as a word, larger ones as digits. The four rows are title,
    // item, title, item.
    EXPECT_EQ(rows[0], "+One of the following items");
    EXPECT_EQ(rows[2], "+3 of the following items");
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(rows[3].rfind("2x ", 0), 0u) << rows[3];
    // Hidden counters are included so that the one for level 0 can be found and shown to be
    // inactive.
    auto balls = screen->content->GetComponentsInChildren<FusionLevelCounter>(true);
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_FALSE(balls[0]->GetGameObject().ActiveSelf());  // level 0
    EXPECT_TRUE(balls[1]->GetGameObject().ActiveSelf());   // level 2

    // A second chest releases every row of the first first.
    ChestContent other;
    ASSERT_TRUE(other.Fill(Json::array({Pool(2, {10001})})));
    screen->Show("Ash chest", "", 5, other);
    Step();
    // One title and one item line; any row left from the first chest would raise the count.
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(screen->TitlesShown(), 1u);
    EXPECT_EQ(screen->LinesShown(), 1u);

    // A chest of only unknown evolutions shows none of the reused rows' items.
    ChestContent unknown;
    ASSERT_TRUE(unknown.Fill(Json::array({Pool(1, {99998, 99999})})));
    screen->Show("Odd chest", "", 1, unknown);
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"+One of the following items"}));
}

// The picture's file number is the index plus one: index 2 shows picture 03 and index 3 picture
// 04.
TEST_F(ContentChestTest, OnlyIndexesZeroToFourShowAPictureAndOnlyTheLastShowsOne) {
    ChestContent content;
    screen->Show("", "", 2, content);
    Settle(5);
    EXPECT_EQ(screen->chestImage->GetSprite(), "GUI Previews/gui_store_chest_03.png");
    for (int index : {5, -1}) {
        // A picture is loaded first, so an empty sprite afterwards proves that it was cleared and
        // not merely never set.
        screen->Show("", "", 2, content);
        Settle(5);
        screen->Show("", "", index, content);
        Settle(5);
        EXPECT_EQ(screen->chestImage->GetSprite(), "") << "no earlier chest's picture " << index;
    }
    // A load still under way when the next chest shows never lands.
    for (int next : {3, -1}) {
        // No frame passes between the two calls, so the first picture is still loading when the
        // second chest replaces it.
        screen->Show("", "", 2, content);
        screen->Show("", "", next, content);
        Settle(5);
        EXPECT_EQ(screen->chestImage->GetSprite(),
                  next < 0 ? "" : "GUI Previews/gui_store_chest_04.png")
            << next;
    }
}

}  // namespace
}  // namespace Korvane::Testing
