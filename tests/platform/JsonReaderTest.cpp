/*
 * Holds the JSON reader to the results of the nlohmann library, text by text. Each case is parsed
 * by the reader, by the library and by the reader's fast pass alone; the first two must agree
 * exactly, and the fast pass must take or decline the text as the case says. Declining does not
 * mean that the text is bad: some valid JSON is left to the library on purpose, such as repeated
 * keys and deep nesting. Later tests also cover the nesting limit and the release of whole trees.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/JsonReader.h"

using Platform::JsonReader;
using Json = JsonReader::Json;

namespace {

// Equal in type and bits, not only in value: the library's == takes 1, 1u and
// 1.0 (and 0.0 and -0.0) for one another, and readers of server data do not.
bool Same(const Json& a, const Json& b) {
    // Signed, unsigned and floating numbers are separate types here, so 1 and 1.0 already differ
    // at this point.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
        case Json::value_t::object: {
            // Equal sizes also keep the second iterator, which has no end check of its own, from
            // running past the last member.
            if (a.size() != b.size())
                return false;
            auto ib = b.items().begin();
            for (const auto& [key, value] : a.items()) {
                // Both objects are walked in step, so keys must agree in order as well as in name.
                if (key != ib.key() || !Same(value, ib.value()))
                    return false;
                ++ib;
            }
            return true;
        }
        case Json::value_t::array:
            if (a.size() != b.size())
                return false;
            for (size_t k = 0; k < a.size(); ++k)
                if (!Same(a[k], b[k]))
                    return false;
            return true;
        case Json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            // Compares the bytes of the doubles, which tells 0.0 from -0.0 where == would not.
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        // Two refused texts count as agreement. This needs its own case, since the library's ==
        // does not hold discarded values equal.
        case Json::value_t::discarded:
            return true;
        default:
            return a == b;
    }
}

// With exceptions off, a bad text gives a discarded value instead of throwing, so refusals can be
// compared like results.
Json Library(std::string_view text) {
    return Json::parse(text, nullptr, false);
}

std::string Printable(std::string_view text) {
    std::string out;
    // Shows at most 80 bytes, as some texts are thousands long. The unsigned type keeps bytes from
    // 0x80 up from turning negative and printing as more than two hex digits.
    for (unsigned char c : text.substr(0, 80)) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The reader gives what the library gives; taken says whether the fast pass
// keeps it (false: left to the library).
void ExpectAsLibrary(std::string_view text, bool taken) {
    const Json ours = JsonReader::Parse(text);
    const Json theirs = Library(text);
    EXPECT_TRUE(Same(ours, theirs))
        << Printable(text) << "\n ours:   " << ours.dump() << "\n theirs: " << theirs.dump();
    Json fast;
    // When the fast pass declines, its output is not looked at; only the answer of Parse above has
    // to match.
    EXPECT_EQ(JsonReader::TryParse(text, fast), taken) << Printable(text);
    if (taken) {
        EXPECT_TRUE(Same(fast, theirs)) << Printable(text);
    }
}

struct Case {
    // An owning string with its own length, so a case can hold a zero byte in the middle.
    std::string text;
    bool taken;
};

void ExpectEvery(const std::vector<Case>& cases) {
    for (const Case& c : cases) ExpectAsLibrary(c.text, c.taken);
}

}  // namespace

TEST(JsonReader, NumbersKeepTheLibrarysTypesAndValues) {
    // The long integers sit at the edges of 64 bits: 18446744073709551615 is the largest unsigned
    // value and -9223372036854775808 the smallest signed one. One step beyond either, the library
    // gives a double, and the fast pass must do the same.
    ExpectEvery({
        {"0", true},
        {"-0", true},
        {"7", true},
        {"-7", true},
        {"2147483648", true},
        {"18446744073709551615", true},
        {"18446744073709551616", true},
        {"-9223372036854775808", true},
        {"-9223372036854775809", true},
        {"123456789012345678901234567890", true},
        {"1.5", true},
        {"-0.0", true},
        {"0.1", true},
        {"1e2", true},
        {"1E+2", true},
        {"-1.25e-3", true},
        {"2.2250738585072014e-308", true},
        {"1.7976931348623157e308", true},
        {" 12 ", true},
        // Infinite is refused by the library; too small for a double it keeps.
        {"1e400", false},
        {"-1e400", false},
        {"1e-400", false},
        {"01", false},
        {"-", false},
        {"-a", false},
        {"1.", false},
        {".5", false},
        {"1e", false},
        {"1e+", false},
        {"+1", false},
        {"--1", false},
        {"1.e5", false},
        {"NaN", false},
        {"Infinity", false},
        {"0x10", false},
        {"1 2", false},
    });
}

TEST(JsonReader, StringsKeepTheLibrarysBytes) {
    // The surrogate pair d83d, de00 stands for 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The raw
    // UTF-8 cases come in neighbours around each limit: ED 9F BF (U+D7FF) is accepted while ED A0
    // 80, the first surrogate, is not, and F4 8F BF BF (U+10FFFF) is accepted while F4 90 80 80 is
    // not.
    ExpectEvery({
        {R"("")", true},
        {R"("abc")", true},
        {R"("a long plain string over many words")", true},
        {R"("\n\t\"\\\/\b\f\r")", true},
        {R"("\u0041\u00e9\u20AC\u0000")", true},
        {R"("\ud83d\ude00")", true},
        {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\"", true},
        {"\"\xE0\xA0\x80\xED\x9F\xBF\xF4\x8F\xBF\xBF\"", true},
        // Lone or broken surrogates, bad escapes.
        {R"("\ud83d")", false},
        {R"("\ude00")", false},
        {R"("\ud83dx")", false},
        {R"("\ud83d\u0041")", false},
        {R"("\u12")", false},
        {R"("\u12g4")", false},
        {R"("\x41")", false},
        {R"("\)", false},
        // Overlong forms, UTF-8 surrogates, above U+10FFFF, stray bytes, cut.
        {"\"\xC0\x80\"", false},
        {"\"\xC1\xBF\"", false},
        {"\"\xE0\x9F\xBF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xF0\x8F\xBF\xBF\"", false},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xF5\x80\x80\x80\"", false},
        {"\"\x80\"", false},
        {"\"\xFF\"", false},
        {"\"\xE2\x82\"", false},
        {"\"\xE2\x82", false},
        {"\"\x01\"", false},
        {std::string("\"a\0b\"", 5), false},
        {"\"unterminated", false},
        {"\"unterminated\\", false},
    });
}

// The eight-byte scan must stop at the first special byte wherever it sits.
TEST(JsonReader, SpecialBytesAtEveryPlaceOfALongString) {
    const std::string specials[] = {"\\n", "\\u00e9", "\xC3\xA9", "\x01", "\"", "\x80"};
    for (const std::string& special : specials) {
        // Offsets 0 to 20 put the special byte at every place of an eight-byte block, in the first
        // block as well as later ones. At least four plain characters still follow it.
        for (size_t at = 0; at <= 20; ++at) {
            std::string body(24, 'x');
            body.insert(at, special);
            // A quote in the middle ends the string early: text follows it.
            const bool valid = special != "\x01" && special != "\"" && special != "\x80";
            ExpectAsLibrary("\"" + body + "\"", valid);
            // Inside an array the string starts one byte later and has more text behind it, so the
            // scan must also stop at the right closing quote.
            ExpectAsLibrary("[\"" + body + "\",1]", valid);
        }
    }
}

TEST(JsonReader, StructuresAndTheirErrors) {
    ExpectEvery({
        {"[]", true},
        {"{}", true},
        {" \t\r\n[ 1 , \"a\" , true , false , null , [ ] , { } ] \n", true},
        {R"({"z":1,"a":{"m":[1,{"k":"v"}],"b":null},"m":[]})", true},
        {"true", true},
        {"false", true},
        {"null", true},
        // A byte-order mark is the library's to skip.
        {"\xEF\xBB\xBF{}", false},
        {"\xEF\xBB{}", false},
        {"", false},
        {"   ", false},
        {"[1,]", false},
        {"[,1]", false},
        {"[1 2]", false},
        {"[1", false},
        {"[", false},
        {R"({"a":1,})", false},
        {R"({"a" 1})", false},
        {R"({"a":})", false},
        {R"({a:1})", false},
        {R"({"a":1)", false},
        {R"({"a")", false},
        {"{1:2}", false},
        {"{} x", false},
        {"{}{}", false},
        {"tru", false},
        {"nul", false},
        {"nulll", false},
        {"True", false},
        {"[1]/*c*/", false},
    });
}

TEST(JsonReader, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    std::string many = "{";
    for (int k = 0; k < 40; ++k)
        many += "\"key" + std::to_string(k) + "\":" + std::to_string(k) + ",";
    // The prefix ends in a comma, so each text adds its own last member. With key17 the repeat
    // lies far back among 40 keys; with a new key the same prefix must be taken. Equal keys in two
    // separate objects are no repeat.
    ExpectEvery({
        {R"({"a":1,"b":2,"a":3})", false},
        {R"({"a":{"x":1},"a":[2]})", false},
        {many + "\"key17\":\"again\"}", false},
        {many + "\"last\":0}", true},
        {R"([{"a":1},{"a":2}])", true},
    });
    const Json map = JsonReader::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(map.begin().key(), "a");
    EXPECT_EQ(map["a"], 3);
}

TEST(JsonReader, DeepNestingIsLeftToTheLibrary) {
    const auto nested = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') + "1" +
               std::string(static_cast<size_t>(depth), ']');
    };
    // The limit is inclusive: exactly K_MAX_DEPTH arrays are still taken, and one more is declined
    // although the text is valid.
    ExpectAsLibrary(nested(JsonReader::K_MAX_DEPTH), true);
    ExpectAsLibrary(nested(JsonReader::K_MAX_DEPTH + 1), false);
    ExpectAsLibrary(nested(3000), false);
    ExpectAsLibrary(std::string(20000, '['), false);
    ExpectAsLibrary(std::string(20000, '{'), false);
}

TEST(JsonReader, ReleaseEmptiesAnyTree) {
    Json tree = JsonReader::Parse(R"({"a":[{"b":"a string longer than sixteen"},[[]]],"c":1})");
    ASSERT_TRUE(tree.is_object());
    JsonReader::Release(tree);
    EXPECT_TRUE(tree.is_null());

    // Past the depth limit the library's own destructor takes over.
    Json deep = JsonReader::Parse(std::string(50000, '[') + std::string(50000, ']'));
    ASSERT_TRUE(deep.is_array());
    JsonReader::Release(deep);
    EXPECT_TRUE(deep.is_null());

    // A scalar has no children to free, but it must end up null like the trees.
    Json scalar = 5;
    JsonReader::Release(scalar);
    EXPECT_TRUE(scalar.is_null());
}
