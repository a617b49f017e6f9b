/*
 * Checks the JSON lines that Trace::Emit produces: their stamp keys, field order, removal of
 * secrets, and when tracing counts as active. A TraceCapture has to be alive before the Emit,
 * because it both switches tracing on and collects the lines. Tests parse a captured line or
 * search it as text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Loose.h"
#include "platform/core/Trace.h"

using Platform::TraceCapture;
namespace Trace = Platform::Trace;

namespace {
// Trace state is global, so it is reset after each test, even a failed one.
struct TraceReset : ::testing::Test {
    void TearDown() override { Trace::Reset(); }
};
}  // namespace

using TraceTest = TraceReset;

TEST_F(TraceTest, LineStartsWithKindAndKeepsFieldOrder) {
    TraceCapture capture;
    Trace::Emit("scene_loaded", {{"name", "menuScene"}, {"mode", "single"}});
    ASSERT_EQ(capture.Count("scene_loaded"), 1u);
    auto line = Platform::Loose::Parse(capture.Lines("scene_loaded").front());
    ASSERT_TRUE(line.has_value());
    auto it = line->begin();
    EXPECT_EQ(it.key(), "kind");
    EXPECT_EQ(it.value(), "scene_loaded");
    EXPECT_EQ((*line)["name"], "menuScene");
    // Field order is kept as written, after the stamp fields.
    std::vector<std::string> keys;
    for (auto i = line->begin(); i != line->end(); ++i) keys.push_back(i.key());
    auto name = std::find(keys.begin(), keys.end(), "name");
    auto mode = std::find(keys.begin(), keys.end(), "mode");
    EXPECT_LT(name, mode);
}

TEST_F(TraceTest, FieldsCannotReplaceTheStampKeys) {
    TraceCapture capture;
    // Both stamp keys are passed as fields on purpose; the stamp's values win and the other field
    // stays.
    Trace::Emit("command_sent", {{"kind", "buffered"}, {"t", -1}, {"command", "c_a"}});
    auto line = Platform::Loose::Parse(capture.Lines("command_sent").front());
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ((*line)["kind"], "command_sent");
    EXPECT_NE((*line)["t"], -1);
    EXPECT_EQ((*line)["command"], "c_a");
}

TEST_F(TraceTest, SecretsNeverReachTheTrace) {
    TraceCapture capture;
    Trace::Emit(
        "protocol_out",
        {{"event", "command"},
         {"data",
          {{"user_id", "42"}, {"password", "hunter2"}, {"nested", {{"access_token", "abc"}}}}}});
    // Makes sure a line was captured, as the checks for absent text would also pass on an empty
    // capture.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_FALSE(capture.Contains("hunter2"));
    EXPECT_FALSE(capture.Contains("abc"));
    EXPECT_TRUE(capture.Contains("\"user_id\":\"42\""));
}

TEST_F(TraceTest, InactiveWithoutHooksOrEnable) {
    EXPECT_FALSE(Trace::Active());
    {
        TraceCapture capture;
        EXPECT_TRUE(Trace::Active());
        Trace::Emit("a");
        // Fields that are not an object are stored whole under "value".
        Trace::Emit("b", nlohmann::ordered_json::array({1, 2}));
        EXPECT_EQ(capture.Count("a"), 1u);
        EXPECT_TRUE(capture.Contains("\"value\":[1,2]"));
    }
    EXPECT_FALSE(Trace::Active());
    Trace::Enable(true);
    EXPECT_TRUE(Trace::Active());
    // Reset also undoes Enable.
    Trace::Reset();
    EXPECT_FALSE(Trace::Enabled());
}
