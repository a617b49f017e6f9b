/*
 * Checks how an animator controller is read from JSON, both by asset key from the fixtures folder
 * and straight from text. A good asset gives a model in which names have become indices and
 * hashes, lists are sorted and left-out values are filled in. A bad one gives null and a single
 * logged error that names the asset and the reason. The text cases are put together by small
 * helpers, so that a row spells out little more than the piece it is about.
 */
#include "platform/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Platform;
using namespace Platform::Anim;

// Sets the asset root to the fixtures folder after the engine's own set-up, so a key such as
// Animators/Small is looked up below it.
class ControllerLoadTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(std::string(KORVANE_SOURCE_DIR) + "/tests/anim/fixtures");
    }
};

// Goes through one fixture file that uses most parts of the format. The ASSERT checks on sizes and
// pointers come before the lines that index or dereference them, so a wrong count ends the test
// instead of reading past a list.
TEST_F(ControllerLoadTest, ReadsTheWholeModel) {
    auto c = AnimatorController::Load("Animators/Small");
    ASSERT_TRUE(c);
    EXPECT_EQ("Small", c->GetName());
    ASSERT_EQ(7u, c->Parameters().size());
    EXPECT_EQ(EParameterType::INT, c->Parameters()[4].type);
    EXPECT_EQ(2, c->Parameters()[4].defaultInt);
    EXPECT_TRUE(c->Parameters()[5].defaultBool);
    // Looking up by name and by hash must lead to the same index, and an unknown name gives -1, so
    // a caller has to test the result before using it as an index.
    EXPECT_EQ(6, c->FindParameter("hit"));
    EXPECT_EQ(-1, c->FindParameter("missing"));
    EXPECT_EQ(6, c->FindParameterByHash(HashName("hit")));

    ASSERT_EQ(2u, c->Layers().size());
    const Layer& base = c->Layers()[0];
    EXPECT_EQ(1.0f, base.weight);
    EXPECT_EQ(0.0f, c->Layers()[1].weight);
    EXPECT_EQ(1, base.defaultStateIndex);
    EXPECT_EQ(0, c->Layers()[1].defaultStateIndex);  // the first state without a default

    const State& idle = base.states[1];
    EXPECT_EQ("IDLE", idle.tag);
    // The full path is the layer name, a dot and the state name, while nameHash leaves the layer
    // out. Only the full path can tell apart two states of the same name in different layers.
    EXPECT_EQ(HashName("Base.Idle"), idle.fullPathHash);
    EXPECT_EQ(HashName("Idle"), idle.nameHash);
    EXPECT_NE(idle.fullPathHash, c->Layers()[1].states[0].fullPathHash);
    // The speed parameter is kept as an index into Parameters(), next to the state's own fixed
    // speed.
    EXPECT_EQ(0, idle.speedParameterIndex);
    EXPECT_EQ(2.0f, idle.speed);
    // Events sorted by time with their arguments.
    ASSERT_EQ(2u, idle.events.size());
    EXPECT_EQ("Early", idle.events[0].function);
    EXPECT_EQ("s", idle.events[0].stringParameter);
    EXPECT_EQ(0.5f, idle.events[0].floatParameter);
    EXPECT_EQ(3, idle.events[1].intParameter);
    // Behaviours keep their type and fields, an absent one as an empty object.
    ASSERT_EQ(2u, idle.behaviours.size());
    EXPECT_EQ("UP_LEFT", (*idle.behaviours[0].fields)["m_side"].get<std::string>());
    // The fields pointer is set even when the asset gives no fields, so code that reads a
    // behaviour can dereference it without a null test.
    EXPECT_TRUE(idle.behaviours[1].fields->is_object());
    EXPECT_TRUE(idle.behaviours[1].fields->empty());
    // Transitions resolved to indices, defaults filled.
    ASSERT_EQ(1u, idle.transitions.size());
    const Transition& t = idle.transitions[0];
    // The target is an index into the states of the same layer; 0 is the walk state looked at
    // below.
    EXPECT_EQ(0, t.toIndex);
    EXPECT_FALSE(t.fixedDuration);
    EXPECT_FALSE(t.hasExitTime);
    EXPECT_EQ(0.5f, t.offset);
    ASSERT_EQ(2u, t.conditions.size());
    EXPECT_EQ(EConditionMode::NOT_EQUALS, t.conditions[1].mode);
    // Index 4 is the int parameter checked at the top, a type that the not-equals mode can be used
    // on.
    EXPECT_EQ(4, t.conditions[1].parameterIndex);
    ASSERT_EQ(1u, base.anyStateTransitions.size());
    EXPECT_EQ(0.1f, base.anyStateTransitions[0].duration);
    EXPECT_TRUE(base.anyStateTransitions[0].fixedDuration);

    // 1-D children sorted by threshold.
    const State& walk = base.states[0];
    ASSERT_TRUE(walk.blendTree);
    EXPECT_EQ(0.0f, walk.blendTree->children[0].threshold);
    EXPECT_EQ(1.0f, walk.blendTree->children[1].threshold);
    // The root motion belongs to the child and has to move with it when the children are sorted,
    // so the child at threshold 1 is the one with z 2.
    EXPECT_EQ(2.0f, walk.blendTree->children[1].rootMotion.z);
    const State& strafe = c->Layers()[1].states[1];
    ASSERT_TRUE(strafe.blendTree);
    EXPECT_EQ(EBlendTreeType::FREEFORM_2D, strafe.blendTree->type);
    // A 2-D tree is driven by two parameters, so it holds a list of indices where a condition has
    // a single one.
    EXPECT_EQ((std::vector<int>{2, 3}), strafe.blendTree->parameterIndices);

    // The search goes by the full path hash and returns the place in the layer's list. A hash of 0
    // matches no state and gives -1.
    EXPECT_EQ(1, base.FindStateByHash(HashName("Base.Idle")));
    EXPECT_EQ(-1, base.FindStateByHash(0));
    // The same file is shared.
    EXPECT_EQ(c, AnimatorController::Load("Animators/Small"));
}

TEST_F(ControllerLoadTest, MissingKeyIsLoggedNull) {
    LogCapture log;
    EXPECT_FALSE(AnimatorController::Load("Animators/Nope"));
    // A key that climbs above the asset root is refused with null, just like one that has no file.
    EXPECT_FALSE(AnimatorController::Load("../secrets"));
    EXPECT_TRUE(log.Contains("Animators/Nope"));
}

// The task is never done within the call itself, even though the file is small, and two frames are
// enough to finish it. A missing file finishes its task too, with an empty result, so waiting code
// has to test Result() as well as IsDone().
TEST_F(ControllerLoadTest, LoadsAsynchronously) {
    auto task = AnimatorController::LoadAsync("Animators/Small");
    EXPECT_FALSE(task.IsDone());
    Step();
    Step();
    ASSERT_TRUE(task.IsDone());
    ASSERT_TRUE(task.Result());
    EXPECT_EQ("Small", task.Result()->GetName());
    auto missing = AnimatorController::LoadAsync("Animators/Nope");
    Step();
    Step();
    ASSERT_TRUE(missing.IsDone());
    EXPECT_FALSE(missing.Result());
}

// A one-layer controller around the given pieces.
std::string Controller(const std::string& parameters, const std::string& states,
                       const std::string& layerExtra = "") {
    // The parameters and states are JSON objects joined by commas, without the outer brackets. The
    // layer extra follows the layer name directly, so it has to start with a comma. Empty states
    // give an empty list, which the row for no states depends on.
    return R"({"name":"T","parameters":[)" + parameters + R"(],"layers":[{"name":"Base")" +
           layerExtra + R"(,"states":[)" + states + "]}]}";
}

// One parameter of each type, named by its first letter, so a condition row can pair any mode with
// any type.
const std::string kParams =
    R"({"name":"f","type":"float"},{"name":"i","type":"int"},{"name":"b","type":"bool"},)"
    R"({"name":"t","type":"trigger"})";

// State A holds the given transition and B is there to be its target. Empty text leaves A with an
// empty transition list, as the any-state row needs.
std::string TwoStates(const std::string& transition) {
    return R"({"name":"A","length":1,"transitions":[)" + transition +
           R"(]},{"name":"B","length":1})";
}

struct BadCase {
    const char* name;
    // The complete asset text, passed to the parser as it stands.
    std::string text;
    const char* reason;  // a part of the logged refusal
};

// Each row is refused for one reason, and the path in many of the expected texts shows the place,
// as in states[0].transitions[0].to. Condition modes depend on the parameter type: greater is
// refused on a bool, equals on a trigger or a float, if on an int. A threshold on an int must be
// whole, so 1.5 is refused. Layer weight, transition offset and event time must lie in 0..1,
// lengths must be above zero and durations not below it.
TEST_F(ControllerLoadTest, RefusesBadAssetsWithTheReason) {
    // Two of the less plain rows: 1e300 is a valid double but too large for a float, so it counts
    // as not finite. The 100000 nested brackets would take a reader that recurses once per level
    // very deep; closed, they parse and fail as a layer that is no object, and cut short they are
    // broken JSON.
    const BadCase cases[] = {
        {"broken json", R"({"layers": [)", "broken JSON"},
        {"not an object", "[1,2]", "not an object"},
        {"no layers", R"({"name":"T","parameters":[]})", "missing \"layers\""},
        {"empty layers", R"({"layers":[]})", "layers: empty"},
        {"duplicate parameter",
         Controller(R"({"name":"f","type":"float"},{"name":"f","type":"int"})",
                    R"({"name":"A","length":1})"),
         "duplicate parameter \"f\""},
        {"unknown parameter type",
         Controller(R"({"name":"f","type":"double"})", R"({"name":"A","length":1})"),
         "unknown parameter type"},
        {"int default with a fraction",
         Controller(R"({"name":"i","type":"int","default":1.5})", R"({"name":"A","length":1})"),
         "parameters[0].default"},
        {"bool default as a number",
         Controller(R"({"name":"b","type":"bool","default":1})", R"({"name":"A","length":1})"),
         "not a bool"},
        {"duplicate state", Controller("", R"({"name":"A","length":1},{"name":"A","length":2})"),
         "duplicate state \"A\""},
        {"duplicate layer",
         R"({"layers":[{"name":"L","states":[{"name":"A","length":1}]},{"name":"L","states":[{"name":"A","length":1}]}]})",
         "duplicate layer \"L\""},
        {"no states", Controller("", ""), "states: empty"},
        {"zero length", Controller("", R"({"name":"A","length":0})"),
         "states[0].length: not positive"},
        {"negative length", Controller("", R"({"name":"A","length":-1})"), "not positive"},
        {"missing length", Controller("", R"({"name":"A"})"), "missing \"length\""},
        {"length as text", Controller("", R"({"name":"A","length":"1"})"), "not a number"},
        {"IK pass as text", Controller("", R"({"name":"A","length":1})", R"(,"ikPass":"yes")"),
         "layers[0].ikPass: not a bool"},
        {"unknown default state",
         Controller("", R"({"name":"A","length":1})", R"(,"defaultState":"Z")"),
         "unknown state \"Z\""},
        {"transition to unknown state", Controller(kParams, TwoStates(R"({"to":"C"})")),
         "states[0].transitions[0].to: unknown state \"C\""},
        {"any-state to unknown state",
         Controller(kParams, TwoStates(""), R"(,"anyStateTransitions":[{"to":"Q"}])"),
         "anyStateTransitions[0].to: unknown state \"Q\""},
        {"undeclared condition parameter",
         Controller(kParams,
                    TwoStates(R"({"to":"B","conditions":[{"parameter":"z","mode":"if"}]})")),
         "undeclared parameter \"z\""},
        {"greater on a bool",
         Controller(
             kParams,
             TwoStates(
                 R"({"to":"B","conditions":[{"parameter":"b","mode":"greater","threshold":1}]})")),
         "does not apply to the bool"},
        {"equals on a trigger",
         Controller(
             kParams,
             TwoStates(
                 R"({"to":"B","conditions":[{"parameter":"t","mode":"equals","threshold":1}]})")),
         "does not apply to the trigger"},
        {"equals on a float",
         Controller(
             kParams,
             TwoStates(
                 R"({"to":"B","conditions":[{"parameter":"f","mode":"equals","threshold":1}]})")),
         "does not apply to the float"},
        {"if on an int",
         Controller(kParams,
                    TwoStates(R"({"to":"B","conditions":[{"parameter":"i","mode":"if"}]})")),
         "does not apply to the int"},
        {"unknown mode",
         Controller(kParams,
                    TwoStates(R"({"to":"B","conditions":[{"parameter":"b","mode":"maybe"}]})")),
         "unknown mode"},
        {"missing threshold",
         Controller(kParams,
                    TwoStates(R"({"to":"B","conditions":[{"parameter":"f","mode":"less"}]})")),
         "missing \"threshold\""},
        {"fractional int threshold",
         Controller(
             kParams,
             TwoStates(
                 R"({"to":"B","conditions":[{"parameter":"i","mode":"equals","threshold":1.5}]})")),
         "not a whole number"},
        {"negative duration", Controller(kParams, TwoStates(R"({"to":"B","duration":-1})")),
         "duration: negative"},
        {"offset past one", Controller(kParams, TwoStates(R"({"to":"B","offset":1.5})")),
         "offset: outside 0..1"},
        {"event time past one",
         Controller("", R"({"name":"A","length":1,"events":[{"time":1.2,"function":"F"}]})"),
         "events[0].time: outside 0..1"},
        {"event without function",
         Controller("", R"({"name":"A","length":1,"events":[{"time":0.2}]})"),
         "missing \"function\""},
        {"behaviour fields not an object",
         Controller("", R"({"name":"A","length":1,"behaviours":[{"type":"X","fields":[1]}]})"),
         "fields: not an object"},
        {"speed parameter not a float",
         Controller(kParams, R"({"name":"A","length":1,"speedParameter":"i"})"), "is not a float"},
        {"blend tree on an int",
         Controller(
             kParams,
             R"({"name":"A","blendTree":{"type":"1d","parameter":"i","children":[{"threshold":0,"length":1}]}})"),
         "is not a float"},
        {"blend tree without children",
         Controller(kParams,
                    R"({"name":"A","blendTree":{"type":"1d","parameter":"f","children":[]}})"),
         "children: empty"},
        {"blend child without length",
         Controller(
             kParams,
             R"({"name":"A","blendTree":{"type":"1d","parameter":"f","children":[{"threshold":0}]}})"),
         "missing \"length\""},
        {"2-D tree with one parameter",
         Controller(
             kParams,
             R"({"name":"A","blendTree":{"type":"2d","parameters":["f"],"children":[{"position":[0,0],"length":1}]}})"),
         "not two parameter names"},
        {"2-D children on one spot",
         Controller(
             R"({"name":"x","type":"float"},{"name":"y","type":"float"})",
             R"({"name":"A","blendTree":{"type":"2d","parameters":["x","y"],"children":[{"position":[0,0],"length":1},{"position":[0,0],"length":1}]}})"),
         "shared with another child"},
        {"unknown tree type",
         Controller(kParams,
                    R"({"name":"A","blendTree":{"type":"3d","parameter":"f","children":[]}})"),
         "unknown blend tree type"},
        {"root motion of two numbers",
         Controller("", R"({"name":"A","length":1,"rootMotion":[0,1]})"), "rootMotion"},
        {"huge number", Controller("", R"({"name":"A","length":1e300})"), "not a finite number"},
        {"deeply nested",
         R"({"layers":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "layers[0]: not an object"},
        {"deeply nested and cut", std::string(100000, '['), "broken JSON"},
        {"layer weight above one", Controller("", R"({"name":"A","length":1})", R"(,"weight":2)"),
         "weight: outside 0..1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew inside the loop, so errors from the row before don't count towards this one.
        LogCapture log;
        EXPECT_FALSE(AnimatorController::Parse(c.text, "Animators/Bad"));
        // Exactly one error means that reading stops at the first fault and the refusal isn't
        // logged again further up. ASSERT also guards the access to the first entry, and a failure
        // here ends the whole test, not just the row.
        ASSERT_EQ(1u, log.Count(LogLevel::Error));
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find("Animators/Bad"));
        EXPECT_NE(std::string::npos, log.Entries()[0].message.find(c.reason))
            << log.Entries()[0].message;
    }
}

TEST_F(ControllerLoadTest, AcceptsWhatTheFormatAllows) {
    // Comments, a trigger condition, an unknown behaviour type, forward references.
    const std::string text = R"({
        // authored by hand
        "parameters": [{"name":"t","type":"trigger"},{"name":"i","type":"int"}],
        "layers": [{"name":"Base","states":[
            {"name":"A","length":1,"transitions":[{"to":"B","conditions":[{"parameter":"t","mode":"if"},
                {"parameter":"i","mode":"greater","threshold":-2}]}]},
            {"name":"B","length":1,"behaviours":[{"type":"NotRegisteredAnywhere"}]}]}]})";
    LogCapture log;
    auto c = AnimatorController::Parse(text, "Animators/Commented");
    ASSERT_TRUE(c);
    // Only the part of the key behind the slash becomes the name.
    EXPECT_EQ("Commented", c->GetName());  // named after the key when unnamed
    EXPECT_EQ(0u, log.Count(LogLevel::Error));
}

}  // namespace
