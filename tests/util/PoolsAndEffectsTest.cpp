// Object pools and the interface effects on the manual clock.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/util/GameObjectPool.h"
#include "foundation/util/ObjectPool.h"
#include "foundation/util/UIUtils.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/Transform.h"
#include "platform/prefab/ComponentTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {
namespace {

using namespace Platform;

// value starts at 7, so a zero read from an object that was handed out can only come from Reset.
struct Counter : IObjectPoolable {
    int value = 7;
    int resets = 0;
    void Reset() override {
        value = 0;
        ++resets;
    }
};

class PoolsTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The hook captures this and stores copies of error texts, since a string_view does not
        // own what it points at. The tests count these errors to see that a pool refused a
        // release.
        m_hook = Log::AddHook([this](LogLevel level, std::string_view, std::string_view message) {
            if (level >= LogLevel::Error)
                errors.emplace_back(message);
        });
    }
    void TearDown() override {
        // The hook goes before the engine is torn down, so nothing logged during that teardown
        // lands in errors, and no callback keeps a pointer to a dead fixture.
        Log::RemoveHook(m_hook);
        EngineTest::TearDown();
    }
    std::vector<std::string> errors;
    int m_hook = 0;
};

TEST_F(PoolsTest, EmptyPoolMakesOneAndEveryHandOutIsReset) {
    ObjectPool<Counter> pool(0);
    Counter* a = pool.Get();
    EXPECT_EQ(pool.MadeCount(), 1u);
    EXPECT_EQ(a->value, 0);
    a->value = 5;
    pool.Release(a);
    Counter* again = pool.Get();
    EXPECT_EQ(again, a) << "a free object is reused";
    EXPECT_EQ(again->value, 0);
    // Two hand-outs and one release make exactly two resets. A further reset on release would make
    // three, and a reset for new objects alone would leave one.
    EXPECT_EQ(again->resets, 2);
}

TEST_F(PoolsTest, MadeAheadAndDoubleReleaseRefused) {
    ObjectPool<Counter> pool(4);
    EXPECT_EQ(pool.FreeCount(), 4u);
    Counter* a = pool.Get();
    pool.Release(a);
    // Get took the free count from 4 to 3 and the first release brought it back to 4. Accepting
    // this one would make it 5, with the same pointer stored twice.
    pool.Release(a);
    EXPECT_EQ(pool.FreeCount(), 4u);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(pool.Get(), pool.Get()) << "two users never share one object";
}

class Row : public Component {};

TEST_F(PoolsTest, SceneObjectPoolKeepsFreeRowsInactiveUnderTheirHolder) {
    ComponentTypes::Register<Row>("Row");
    auto templ = GameObject::Create("RowTemplate");
    templ->AddComponent<Row>();
    auto holder = GameObject::Create("Holder");
    auto list = GameObject::Create("List");
    // The two copies made ahead hang under the holder. The template itself is not among its
    // children, so both counts are 2.
    GameObjectPool<Row> pool(*templ, 2, &holder->GetTransform());
    EXPECT_EQ(pool.FreeCount(), 2u);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 2u);

    auto row = pool.Get();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->GetGameObject().ActiveSelf());
    // An object arrives inactive, so the caller can place it in the list first and switch it on
    // afterwards. Release undoes both: it switches the object off and moves it back under the
    // given holder.
    row->GetTransform().SetParent(&list->GetTransform());
    row->GetGameObject().SetActive(true);
    pool.Release(row, &holder->GetTransform());
    EXPECT_FALSE(row->GetGameObject().ActiveSelf());
    EXPECT_EQ(&row->GetTransform().GetParent()->GetGameObject(), holder.Get());

    pool.Release(row, &holder->GetTransform());
    EXPECT_EQ(pool.FreeCount(), 2u) << "a second release is refused";
    EXPECT_EQ(errors.size(), 1u);

    // Two objects are free, so a and b use them up and c has to be made on the spot, without a
    // parent.
    auto a = pool.Get();
    auto b = pool.Get();
    auto c = pool.Get();
    EXPECT_TRUE(a && b && c);
    EXPECT_EQ(c->GetTransform().GetParent(), nullptr) << "an extra instance starts at the root";
}

TEST_F(PoolsTest, TemplateWithoutTheComponentGivesNone) {
    auto templ = GameObject::Create("Plain");
    GameObjectPool<Row> pool(*templ, 1, nullptr);
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_FALSE(pool.Get());
    // The lookup by name comes after a step, which gives the destroyed copy a frame to leave the
    // scene.
    Step();
    EXPECT_FALSE(GameObject::Find("Plain(Clone)")) << "the copy was destroyed";
}

class EffectsTest : public Platform::Testing::EngineTest {};

TEST_F(EffectsTest, PopEndsSlightlySmallerEachTime) {
    auto box = GameObject::Create("Box");
    UIUtils::ScaleBy(box->GetTransform());
    Advance(0.12);
    EXPECT_NEAR(box->GetTransform().GetLocalScale().x, 1.025f, 1e-4);
    Advance(0.3);
    // The box grows to 1.025 and then shrinks by a factor of 0.975: 1.025 * 0.975 = 0.999375. It
    // does not come back to exactly 1.
    EXPECT_NEAR(box->GetTransform().GetLocalScale().x, 0.999375f, 1e-5);
    UIUtils::ScaleBy(box->GetTransform());
    Advance(0.5);
    // The second pop starts from the 0.999375 left by the first, so the losses multiply to about
    // 0.99875.
    EXPECT_NEAR(box->GetTransform().GetLocalScale().y, 0.999375f * 0.999375f, 1e-5);
}

// Which tiles started growing in each 0.1 s step of the wave.
std::vector<std::vector<int>> RunWave(Platform::Testing::EngineTest& test, int count,
                                      std::function<void(double)> advance, double* took) {
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Transform>> tiles;
    for (int i = 0; i < count; ++i) {
        objects.push_back(GameObject::Create("Tile" + std::to_string(i)));
        tiles.emplace_back(&objects.back()->GetTransform());
    }
    (void)test;
    auto wave = UIUtils::PopEffect(tiles);
    std::vector<std::vector<int>> steps;
    std::vector<bool> seen(static_cast<size_t>(count), false);
    double elapsed = 0;
    // Stopping 1/60 s short of 0.25 puts the later samples between the pops: the steps end at
    // about 0.333, 0.433 and so on, up to 0.833 s, while the pops are due at 0.25, 0.35 and so on.
    advance(0.25 - 1.0 / 60);
    elapsed += 0.25 - 1.0 / 60;
    // Six steps of 0.1 s, then the wave ends.
    for (int step = 0; step < 6; ++step) {
        advance(0.1);
        elapsed += 0.1;
        std::vector<int> popped;
        for (int i = 0; i < count; ++i) {
            // A tile's scale can stay away from 1 for several steps, so seen makes it count only
            // in the step where it first moved.
            if (!seen[static_cast<size_t>(i)] &&
                objects[static_cast<size_t>(i)]->GetTransform().GetLocalScale().x != 1.0f) {
                seen[static_cast<size_t>(i)] = true;
                popped.push_back(i);
            }
        }
        steps.push_back(popped);
    }
    // About 0.833 s have passed out of 0.85. The last 0.05 s brings it to 0.883, past the end and
    // within the 0.06 tolerance the caller allows.
    EXPECT_FALSE(wave.IsDone()) << "the last wait is still running";
    advance(0.05);
    elapsed += 0.05;
    EXPECT_TRUE(wave.IsDone());
    *took = elapsed;
    return steps;
}

TEST_F(EffectsTest, PopWavesOverSixTenAndTwentyTiles) {
    struct Case {
        int tiles;
        std::vector<std::vector<int>> steps;
        double seconds;
    };
    // The tiles pop along the diagonals of a grid four wide: tile i starts in step i / 4 + i % 4.
    // Tile 7 gives 1 + 3 = 4 and tile 11 gives 2 + 3 = 5. With 20 tiles, those from 12 on do not
    // pop, and the duration is the same for all three counts.
    const std::vector<Case> cases = {
        {6, {{0}, {1, 4}, {2, 5}, {3}, {}, {}}, 0.25 + 6 * 0.1},
        {10, {{0}, {1, 4}, {2, 5, 8}, {3, 6, 9}, {7}, {}}, 0.25 + 6 * 0.1},
        {20, {{0}, {1, 4}, {2, 5, 8}, {3, 6, 9}, {7, 10}, {11}}, 0.25 + 6 * 0.1},
    };
    for (const Case& c : cases) {
        double took = 0;
        auto steps = RunWave(
            *this, c.tiles, [this](double s) { Advance(s); }, &took);
        EXPECT_EQ(steps, c.steps) << c.tiles << " tiles";
        EXPECT_NEAR(took, c.seconds, 0.06) << c.tiles << " tiles";
        // Tile 11 starts in the last step, so its own scaling can outlast the wave. The extra
        // second lets it run out before the next case.
        Advance(1);
    }
}

TEST_F(EffectsTest, CanvasFadeTouchesOnlyTheChosenElements) {
    auto canvas = UIFactory::CreateCanvas("Fight");
    Ref<GameObject> root(&canvas->GetGameObject());
    auto image = UIFactory::CreateImage("Image", root, "");
    auto text = UIFactory::CreateText("Text", root, "hi");
    // The flags pick images and leave texts out. The fade starts from 0 and heads for 0.5 over one
    // second, so after 0.05 s the image is still close to transparent, and after 1.15 s it has
    // arrived.
    UIUtils::CrossfadeCanvasAlpha(*canvas, true, false, 0.5f, 1.0f, false);
    Advance(0.05);
    EXPECT_NEAR(image->GetTint().a, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(text->GetTint().a, 1.0f);
    Advance(1.1);
    EXPECT_NEAR(image->GetTint().a, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(text->GetTint().a, 1.0f);
}

}  // namespace
}  // namespace Korvane::Testing
