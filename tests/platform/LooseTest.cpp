/*
 * Checks how loosely typed JSON values become text, and how the typed readers and string parsers
 * treat input that does not fit. The readers take a map and a key and answer with a fallback,
 * while the parsers answer with an empty result, so neither makes the caller catch anything. No
 * state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Loose.h"

using Platform::Loose::Json;
namespace Loose = Platform::Loose;

TEST(Loose, TextFormOfValues) {
    struct Case {
        Json value;
        std::string text;
    };
    // A whole double drops its fraction, so 5.0 reads "5", and null becomes empty text. The last
    // row is 2^64 - 1, which does not fit a signed 64-bit integer.
    const Case cases[] = {
        {Json(5), "5"},           {Json(5.0), "5"},         {Json(-2.5), "-2.5"},
        {Json(true), "True"},     {Json(false), "False"},   {Json("abc"), "abc"},
        {Json(nullptr), ""},      {Json(0.1), "0.1"},       {Json::parse("[1,2]"), "[1,2]"},
        {Json(uint64_t{18446744073709551615ull}), "18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(Loose::ToText(c.value), c.text) << c.value.dump();
}

TEST(Loose, ReadersFallBackOnBadInput) {
    const Json map = Json::parse(R"({"i":"12","f":"2.5","big":"99999999999","word":"abc",
        "b":"TRUE","n":7,"fl":7.0,"frac":7.5,"neg":-3,"nested":{"a":1},"list":[1]})");
    EXPECT_EQ(Loose::GetInt(map, "i"), 12);
    // Too large for int, so the fallback -1 comes back instead of a cut-off number; GetInt64 reads
    // the same key in full.
    EXPECT_EQ(Loose::GetInt(map, "big"), -1);
    EXPECT_EQ(Loose::GetInt(map, "word"), -1);
    EXPECT_EQ(Loose::GetInt(map, "missing"), -1);
    EXPECT_EQ(Loose::GetInt(map, "missing", 4), 4);
    EXPECT_EQ(Loose::GetInt(map, "fl"), 7);
    // 7.0 passes as an integer, but 7.5 is refused, not rounded.
    EXPECT_EQ(Loose::GetInt(map, "frac"), -1);
    EXPECT_EQ(Loose::GetInt(map, "nested"), -1);
    EXPECT_EQ(Loose::GetInt64(map, "big"), 99999999999LL);
    EXPECT_FLOAT_EQ(Loose::GetFloat(map, "f"), 2.5f);
    EXPECT_FLOAT_EQ(Loose::GetFloat(map, "n"), 7.0f);
    EXPECT_TRUE(Loose::GetBool(map, "b"));
    EXPECT_EQ(Loose::GetText(map, "missing"), "-1");
    EXPECT_EQ(Loose::GetText(map, "neg"), "-3");
    EXPECT_TRUE(Loose::GetList(map, "nested").empty());
    EXPECT_EQ(Loose::GetList(map, "list").size(), 1u);
    // A root that is not an object acts like a missing key.
    EXPECT_EQ(Loose::GetInt(Json::parse("[1]"), "i"), -1);
    EXPECT_EQ(Loose::GetInt(Json("text"), "i"), -1);
}

TEST(Loose, NumberParsingIsStrict) {
    EXPECT_EQ(Loose::ParseInt(" 42 "), 42);
    EXPECT_EQ(Loose::ParseInt("+42"), 42);
    EXPECT_FALSE(Loose::ParseInt("4 2"));
    EXPECT_FALSE(Loose::ParseInt("4.0"));
    EXPECT_FALSE(Loose::ParseInt("2147483648"));
    EXPECT_FALSE(Loose::ParseFloat("nan"));
    EXPECT_FALSE(Loose::ParseFloat("inf"));
    // Above the largest float, about 3.4e38.
    EXPECT_FALSE(Loose::ParseFloat("1e39"));
    EXPECT_FALSE(Loose::ParseFloat("1,5"));
    EXPECT_EQ(Loose::ParseDouble("1.5"), 1.5);
    EXPECT_FALSE(Loose::Parse("{broken"));
}
