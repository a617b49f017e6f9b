// Angles and yaw, text case, colour schemes, endpoints.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ui/GradientColor.h"
#include "foundation/util/Constants.h"
#include "foundation/util/MathUtils.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/TextColorUtils.h"
#include "foundation/util/Utils.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace Korvane {
namespace {

using Axis = MathUtils::E3DAxisDirection;

// Yaw is 0 along +y and grows towards +x, in the range from 0 to below 2 pi: (-1, 0) gives 3/2 pi,
// not -1/2 pi. The length of the vector does not matter, so (3, 3) is a plain quarter pi.
TEST(Angles, YawFromVectorAndBack) {
    struct Case {
        glm::vec2 v;
        float yaw;
    };
    const std::vector<Case> cases = {
        {{0, 1}, 0.0f},
        {{1, 0}, MathUtils::HALF_PI},
        {{0, -1}, MathUtils::PI},
        {{-1, 0}, MathUtils::THREE_HALF_PI},
        {{3, 3}, MathUtils::QUARTER_PI},
        {{-2, 2}, MathUtils::SEVEN_QUARTER_PI},
        {{0, 0}, MathUtils::HALF_PI},  // a zero vector normalises to zero
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathUtils::GetYawFromVector(c.v), c.yaw, 1e-5f) << c.v.x << "," << c.v.y;
    }
    for (float yaw : {MathUtils::HALF_PI, MathUtils::THREE_HALF_PI}) {
        const glm::vec2 back = MathUtils::GetVector2DFromYaw(yaw);
        EXPECT_NEAR(MathUtils::GetYawFromVector(back), yaw, 1e-5f);
    }
    // The round trip above ignores length, as yaw does, so these lines also pin the x component to
    // a unit vector.
    EXPECT_NEAR(MathUtils::GetVector2DFromYaw(MathUtils::HALF_PI).x, 1.0f, 1e-6f);
    EXPECT_NEAR(MathUtils::GetVector2DFromYaw(MathUtils::THREE_HALF_PI).x, -1.0f, 1e-6f);
}

// The result lies between 0 and 2 pi with both ends allowed. Whole turns are removed first, then a
// negative rest is moved up: -3 turns - 1 leaves -1, which becomes 2 pi - 1. Non-finite input
// gives 0.
TEST(Angles, MaintainAngleInRange) {
    const float twoPi = MathUtils::DOUBLE_PI;
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.0f},
        {twoPi, twoPi},  // exactly 2 pi stays
        {-0.5f, twoPi - 0.5f},
        {twoPi + 1.0f, 1.0f},
        {-3 * twoPi - 1.0f, twoPi - 1.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& [in, out] : cases)
        EXPECT_NEAR(MathUtils::MaintainAngleInRange(in), out, 1e-4f) << in;
    // Huge values end in range and do not hang.
    for (float huge : {1e30f, -1e30f, 3e9f}) {
        // Only the range can be checked here: near 3e9 neighbouring floats are already 256 apart,
        // so the angle within a turn is lost. Subtracting 2 pi in a loop would leave such a value
        // unchanged and never finish.
        const float r = MathUtils::MaintainAngleInRange(huge);
        EXPECT_GE(r, 0.0f) << huge;
        EXPECT_LE(r, twoPi) << huge;
    }
}

// The size of the angle comes from the dot product, here 0 and so half pi; the axis only decides
// the sign. Just Y and MINUS_Y see a non-zero component of this cross product. Along X and Z it is
// zero, which counts as positive, and so does an unknown axis value.
TEST(Angles, AngleBetweenVectorsTakesItsSignFromTheCrossProduct) {
    const glm::vec3 forward{0, 0, 1}, right{1, 0, 0};
    // forward x right points up (+y).
    struct Case {
        Axis axis;
        float sign;
    };
    const std::vector<Case> cases = {
        {Axis::Y, 1},
        {Axis::MINUS_Y, -1},
        {Axis::X, 1},
        {Axis::MINUS_X, 1},
        {Axis::Z, 1},
        {Axis::MINUS_Z, 1},
        {static_cast<Axis>(17), 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathUtils::AngleBetweenVectors(forward, right, c.axis),
                    c.sign * MathUtils::HALF_PI, 1e-5f)
            << static_cast<int>(c.axis);
    }
    // Swapping the operands turns the cross product round, so the same axis now gives a negative
    // angle.
    EXPECT_NEAR(MathUtils::AngleBetweenVectors(right, forward, Axis::Y), -MathUtils::HALF_PI,
                1e-5f);
    // Rounding just past 1 is clamped, not NaN.
    EXPECT_EQ(MathUtils::AngleBetweenVectors({1.0000001f, 0, 0}, {1, 0, 0}, Axis::Y), 0.0f);
    EXPECT_TRUE(MathUtils::FloatEqual(1.0f, 1.05f, 0.1f));
    // In float, 1.1 - 1.0 comes out slightly above 0.1, so this holds whether the tolerance itself
    // counts as equal or not.
    EXPECT_FALSE(MathUtils::FloatEqual(1.0f, 1.1f, 0.1f));
}

// Case changes go character by character over UTF-8, without a locale and without changing the
// number of characters, which is why "ß" stays in upper case text. Capitalize raises the first
// character and also lowers the rest: "hello World" becomes "Hello world".
TEST(TextCase, InvariantCaseOfTheInterfaceScripts) {
    struct Case {
        std::string text, upper, lower, capital;
    };
    // The literals with \xFF are split because a hex escape takes in all hex digits that follow;
    // joined, the "b" would become part of the number.
    const std::vector<Case> cases = {
        {"hello World", "HELLO WORLD", "hello world", "Hello world"},
        {"ñandú ÉLAN", "ÑANDÚ ÉLAN", "ñandú élan", "Ñandú élan"},
        {"привет Мир", "ПРИВЕТ МИР", "привет мир", "Привет мир"},
        {"straße", "STRAßE", "straße", "Straße"},
        {"ÿ œ ž ł", "Ÿ Œ Ž Ł", "ÿ œ ž ł", "Ÿ œ ž ł"},
        {"中文 日本語 한국어", "中文 日本語 한국어", "中文 日本語 한국어", "中文 日本語 한국어"},
        {"ｆｕｌｌ", "ＦＵＬＬ", "ｆｕｌｌ", "Ｆｕｌｌ"},
        {"", "", "", ""},
        {"a\xFF"
         "b",
         "A\xFF"
         "B",
         "a\xFF"
         "b",
         "A\xFF"
         "b"},                                             // a stray byte is kept as it is
        {"\xE2\x82", "\xE2\x82", "\xE2\x82", "\xE2\x82"},  // a cut sequence too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextCase::ToUpperInvariant(c.text), c.upper) << c.text;
        EXPECT_EQ(TextCase::ToLowerInvariant(c.text), c.lower) << c.text;
        EXPECT_EQ(TextCase::Capitalize(c.text), c.capital) << c.text;
    }
}

// Only the gradient test creates a GameObject and a component, so only it uses the engine fixture;
// the other tests here are plain ones.
class ColoursTest : public Platform::Testing::EngineTest {};

// SetTextGradientColor writes both colours of a known scheme and hands back the pointer it was
// given, null included. GEM and values outside the enum's schemes leave both colours as they were.
TEST_F(ColoursTest, GradientSchemesAndGemLeavesTheTextAlone) {
    auto label = Platform::GameObject::Create("Label");
    auto& gradient = *label->AddComponent<GradientColor>();
    struct Case {
        EColor color;
        glm::vec4 first, second;
    };
    const std::vector<Case> cases = {
        {EColor::WHITE, {1, 1, 1, 1}, {0.82f, 0.82f, 0.82f, 1}},
        {EColor::BLUE, {1, 1, 1, 1}, {0.69f, 1, 1, 1}},
        {EColor::ORANGE, {1, 1, 0.73f, 1}, {1, 0.95f, 0.48f, 1}},
        {EColor::GREEN, {1, 1, 0.3f, 1}, {1, 0.95f, 0.2f, 1}},
        {EColor::RED, {1, 0.53f, 0.53f, 1}, {1, 0.14f, 0.14f, 1}},
        {EColor::GREY, {0.82f, 0.82f, 0.82f, 1}, {0.3f, 0.3f, 0.3f, 1}},
        {EColor::GOLD, {1, 0.9f, 0.62f, 1}, {1, 0.72f, 0, 1}},
        {EColor::DEEP_RED, {1, 0, 0, 1}, {0.45f, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        // Cleared before each row, since neighbouring rows share colours: WHITE and BLUE have the
        // same first one, so a missing write would otherwise go unnoticed. No expected colour is
        // all zero.
        gradient.SetFirstColor({0, 0, 0, 0});
        gradient.SetSecondColor({0, 0, 0, 0});
        EXPECT_EQ(TextColorUtils::SetTextGradientColor(&gradient, c.color), &gradient);
        EXPECT_EQ(gradient.GetFirstColor(), c.first) << static_cast<int>(c.color);
        EXPECT_EQ(gradient.GetSecondColor(), c.second) << static_cast<int>(c.color);
    }
    // Eight different values, so that a swapped, partly written or reset colour would show in the
    // comparison.
    gradient.SetFirstColor({0.1f, 0.2f, 0.3f, 0.4f});
    gradient.SetSecondColor({0.5f, 0.6f, 0.7f, 0.8f});
    TextColorUtils::SetTextGradientColor(&gradient, EColor::GEM);
    TextColorUtils::SetTextGradientColor(&gradient, static_cast<EColor>(42));
    EXPECT_EQ(gradient.GetFirstColor(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(gradient.GetSecondColor(), glm::vec4(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(TextColorUtils::SetTextGradientColor(nullptr, EColor::RED), nullptr);
}

// The tint replaces the whole colour, alpha included, so a half transparent picture becomes
// opaque. A row with nullopt expects the picture to keep its 0.5 values, as for RUNIC and for 0,
// which has no tint.
TEST(Colours, RarityTintsOfPictures) {
    using R = EItemRarityType;
    const std::vector<std::pair<R, std::optional<glm::vec4>>> cases = {
        {R::COMMON, glm::vec4(0.85f, 0.85f, 0.85f, 1)},
        {R::UNCOMMON, glm::vec4(0.24f, 1, 0.34f, 1)},
        {R::RARE, glm::vec4(0.2f, 0.667f, 1, 1)},
        {R::EPIC, glm::vec4(0.89f, 0.38f, 1, 1)},
        {R::LEGENDARY, glm::vec4(1, 0.6f, 0.18f, 1)},
        {R::RUNIC, std::nullopt},
        {static_cast<R>(0), std::nullopt},
    };
    for (const auto& [rarity, tint] : cases) {
        glm::vec4 picture{0.5f, 0.5f, 0.5f, 0.5f};
        TextColorUtils::SetCategoryColor(picture, rarity);
        EXPECT_EQ(picture, tint.value_or(glm::vec4(0.5f))) << static_cast<int>(rarity);
    }
    // Components are limited to 0..1 before conversion: 1.2 becomes FF, -0.1 becomes 00, and NaN
    // counts as 0. Alpha does not appear in the text.
    EXPECT_EQ(Utils::ColorToHexRGB({1.2f, -0.1f, std::nanf(""), 1}), "FF0000");
}

// The endpoints are shared by the whole process, so the test resets them before it starts and
// again at the end; otherwise later tests would see its addresses.
TEST(Endpoints, DeploymentSettingsReplaceableAtStartUp) {
    Constants::ResetEndpoints();
    EXPECT_EQ(Constants::SOCKET_SERVER(), Constants::PRODUCTION_SOCKET_SERVER());
    EXPECT_NE(Constants::SOCKET_SERVER().find("/core/"), std::string::npos);

    struct Case {
        std::string given, socket;
    };
    // "/core/" is added only when the address has no path of its own, with or without a closing
    // slash. An existing path such as "/other/" is kept.
    const std::vector<Case> cases = {
        {"https://127.0.0.1:4000", "https://127.0.0.1:4000/core/"},
        {"https://127.0.0.1:4000/", "https://127.0.0.1:4000/core/"},
        {"https://play.example/core/", "https://play.example/core/"},
        {"https://play.example/other/", "https://play.example/other/"},
    };
    for (const auto& c : cases) {
        Constants::SetServerUrl(c.given);
        // One SetServerUrl call moves the socket address in use and also the production and
        // staging ones, so choosing either afterwards stays on the given server.
        EXPECT_EQ(Constants::SOCKET_SERVER(), c.socket) << c.given;
        EXPECT_EQ(Constants::PRODUCTION_SOCKET_SERVER(), c.socket) << c.given;
        EXPECT_EQ(Constants::STAGING_SOCKET_SERVER(), c.socket) << c.given;
    }
    // Unlike the socket address, these two lose their closing slashes, even when there are
    // several.
    Constants::SetVersionUrl("https://v.example/");
    Constants::SetLogUrl("https://l.example//");
    EXPECT_EQ(Constants::VERSION_URL(), "https://v.example");
    EXPECT_EQ(Constants::LOG_URL(), "https://l.example");
    Constants::SetSocketServer(Constants::STAGING_SOCKET_SERVER());
    EXPECT_EQ(Constants::SOCKET_SERVER(), Constants::STAGING_SOCKET_SERVER());
    Constants::ResetEndpoints();
    // The default is not spelled out here; it is enough that the replaced address is gone after
    // the reset.
    EXPECT_NE(Constants::VERSION_URL(), "https://v.example");
}

}  // namespace
}  // namespace Korvane
