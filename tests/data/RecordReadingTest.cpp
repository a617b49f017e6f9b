// The record readers' shortcuts give what reading the text form gives.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/data/MapReader.h"
#include "foundation/data/MemberCursor.h"
#include "foundation/data/TextForm.h"
#include "platform/core/Loose.h"

namespace {

using Json = nlohmann::ordered_json;
namespace Loose = Platform::Loose;
using Korvane::MemberCursor;
namespace TextForm = Korvane::TextForm;

// Three ways of reading JSON are compared with simpler references: TextForm with converting to
// text and parsing it, MemberCursor with Loose::Find, and MapReader with fixed results. This
// helper treats two missing floats as equal and otherwise requires the same sign bit and value.
// NaN equals nothing here, so a NaN row passes only if both sides return no value.
bool SameFloat(std::optional<float> a, std::optional<float> b) {
    if (a.has_value() != b.has_value())
        return false;
    // Bits, so that -0 and 0 are told apart.
    return !a || (std::signbit(*a) == std::signbit(*b) && *a == *b);
}

}  // namespace

TEST(TextForm, ReadsAsTheTextFormReads) {
    const double inf = std::numeric_limits<double>::infinity();
    // The rows sit around the limits: 2147483647 and 2147483648 on either side of the int range,
    // 3.4028235e38 and 3.5e38 on either side of the float range.
    const std::vector<Json> values = {
        Json(0),
        Json(-0.0),
        Json(0.0),
        Json(7),
        Json(-7),
        Json(2147483647),
        Json(2147483648),
        Json(-2147483648LL),
        Json(-2147483649LL),
        Json(uint64_t{18446744073709551615ull}),
        Json(int64_t{-9223372036854775807LL - 1}),
        Json(1.5),
        Json(-2.25),
        Json(7.0),
        Json(1e15),
        Json(123456789012345.0),
        Json(1e16),
        Json(0.1),
        Json(3.4028235e38),
        Json(3.5e38),
        Json(-1e300),
        Json(1e-320),
        Json(std::nan("")),
        Json(inf),
        Json(-inf),
        Json("12"),
        Json(" 12 "),
        Json("+12"),
        Json("-0"),
        Json("1.5"),
        Json("1e39"),
        Json("nan"),
        Json("TRUE"),
        Json("false"),
        Json("yes"),
        Json(""),
        Json(true),
        Json(false),
        Json(nullptr),
        Json::array({1}),
        Json::object({{"a", 1}}),
    };
    for (const Json& value : values) {
        // The expected value is computed, not written down, so a change to ToText or the Loose
        // parsers moves the expectation with it. Agreeing on failure counts as well as agreeing on
        // a value.
        const std::string text = Loose::ToText(value);
        EXPECT_EQ(TextForm::Int(value), Loose::ParseInt(text)) << value.dump();
        EXPECT_TRUE(SameFloat(TextForm::Float(value), Loose::ParseFloat(text))) << value.dump();
        EXPECT_EQ(TextForm::Bool(value), Loose::ParseBool(text)) << value.dump();
    }
}

TEST(MemberCursor, FindsEveryKeyInAnyOrder) {
    const Json map = {{"a", 1}, {"b", 2}, {"c", 3}, {"dd", 4}};
    // The last order asks for the same key three times, so a cursor must still find a member it
    // has already returned.
    const std::vector<std::vector<std::string>> orders = {
        {"a", "b", "c", "dd"}, {"dd", "c", "b", "a"}, {"c", "a", "dd", "b"}, {"b", "b", "b"}};
    for (const auto& order : orders) {
        MemberCursor cursor;
        for (const std::string& key : order) {
            const Json* found = cursor.Find(map, key);
            ASSERT_NE(found, nullptr) << key;
            // The pointers are compared, not the values: the cursor returns the member inside the
            // map, which must therefore outlive the result.
            EXPECT_EQ(found, Loose::Find(map, key)) << key;
        }
        // "d" is only the start of "dd" and must not match it. These misses come after the hits,
        // so the cursor is not at its starting state.
        EXPECT_EQ(cursor.Find(map, "d"), nullptr);
        EXPECT_EQ(cursor.Find(map, ""), nullptr);
        EXPECT_EQ(cursor.Find(map, "e"), nullptr);
    }
    MemberCursor cursor;
    // Values that are not objects give null, even when the array or string contains the key's
    // text.
    EXPECT_EQ(cursor.Find(Json::array({"a"}), "a"), nullptr);
    EXPECT_EQ(cursor.Find(Json("a"), "a"), nullptr);
    EXPECT_EQ(cursor.Find(Json::object(), "a"), nullptr);
}

TEST(MapReader, ReadsKeysInAnyOrderAndReportsTheTextOfBadValues) {
    const Json map =
        Json::parse(R"({"n":"12","f":2.5,"b":"True","t":"word","bad":"1x","neg0":-0.0,"big":3e9})");
    Korvane::MapReader reader(map, "test", "record");
    int n = 0;
    float f = 0;
    bool b = false;
    std::string t;
    EXPECT_TRUE(reader.Text("t", t));
    EXPECT_EQ(t, "word");
    EXPECT_TRUE(reader.Int("n", n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(reader.Bool("b", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(reader.Float("f", f));
    EXPECT_EQ(f, 2.5f);
    // The minus sign of -0.0 is not kept: the float comes back with its sign bit clear.
    EXPECT_TRUE(reader.Float("neg0", f));
    EXPECT_FALSE(std::signbit(f));
    // Text also accepts a number and gives its text form, replacing the "word" read earlier.
    EXPECT_TRUE(reader.Text("f", t));
    EXPECT_EQ(t, "2.5");
    // A known value before the failing reads: "1x" has a trailing letter, 3e9 is above the int
    // limit and the last key is absent. The final check shows that a failed read leaves its target
    // alone.
    n = 5;
    EXPECT_FALSE(reader.Int("bad", n));
    EXPECT_FALSE(reader.Int("big", n));
    EXPECT_FALSE(reader.Int("missing", n));
    EXPECT_EQ(n, 5);
}
