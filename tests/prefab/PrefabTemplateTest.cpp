// Object templates from JSON: the hierarchy, component fields of every kind,
// references resolved after the whole hierarchy exists, types nobody
// registered kept aside, values of the wrong kind skipped, bad files refused.

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/prefab/UnregisteredComponent.h"
#include "tests/prefab/PrefabTestSupport.h"

namespace PrefabTest {
namespace {

using namespace Platform;

class PrefabTemplateTest : public PrefabFixture {};

// Compares by distance with a fixed tolerance, since rotations and parent transforms leave small
// rounding errors. The tolerance is absolute, which suits the small coordinates used here.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b) < 1e-4f;
}

TEST_F(PrefabTemplateTest, BuildsTheHierarchyWithNamesFlagsTagsLayersAndTransforms) {
    auto asset = PrefabLoader::Parse("Prefabs/Tree", R"({
        "name": "Tree", "tag": "Player", "layer": 8, "position": [1, 2, 3],
        "children": [
          {"name": "Trunk", "rotation": [0, 90, 0], "scale": [2, 2, 2],
           "children": [{"name": "Leaf", "position": [0, 0, 1]}]},
          {"name": "Shade", "active": false}
        ]})");
    ASSERT_TRUE(asset);
    // Nodes are numbered parent first, and a child's whole subtree comes before the next sibling:
    // Tree 0, Trunk 1, Leaf 2, Shade 3. Paths leave out the root's name, so Leaf is "Trunk/Leaf".
    EXPECT_EQ(asset->NodeCount(), 4u);
    EXPECT_EQ(asset->Node(2).path, "Trunk/Leaf");

    auto root = asset->Instantiate();
    ASSERT_TRUE(root);
    // Only the root's name gets the "(Clone)" ending. Children keep theirs, which path lookups
    // such as "Trunk/Leaf" depend on.
    EXPECT_EQ(root->GetName(), "Tree(Clone)");
    EXPECT_EQ(root->GetTag(), "Player");
    EXPECT_EQ(root->GetLayer(), 8);
    EXPECT_TRUE(Near(root->GetTransform().GetPosition(), {1, 2, 3}));
    Transform& t = root->GetTransform();
    ASSERT_EQ(t.ChildCount(), 2u);
    EXPECT_EQ(t.GetChild(0)->GetGameObject().GetName(), "Trunk");
    EXPECT_EQ(t.GetChild(1)->GetGameObject().GetName(), "Shade");
    EXPECT_FALSE(t.GetChild(1)->GetGameObject().ActiveSelf());
    // Turned 90 degrees about Y and scaled 2: local +Z of the leaf is world +X, twice as far.
    Transform* leaf = t.Find("Trunk/Leaf");
    ASSERT_NE(leaf, nullptr);
    // The leaf's (0, 0, 1) is scaled to (0, 0, 2) and turned to (2, 0, 0). Adding the root's (1,
    // 2, 3) gives (3, 2, 3), as Trunk has no position of its own.
    EXPECT_TRUE(Near(leaf->GetPosition(), {3, 2, 3}));
}

TEST_F(PrefabTemplateTest, PlacesTheRootUnderAParentInItsSpaceOrKeepingWorldValues) {
    auto holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    auto asset = PrefabLoader::Parse("Prefabs/Dot", R"({"name": "Dot", "position": [1, 0, 0]})");
    ASSERT_TRUE(asset);

    struct Case {
        bool worldPositionStays;
        glm::vec3 world;
    };
    // The holder stands at x = 10. Without worldPositionStays the template's x = 1 is local to it,
    // so the world value is 11. With it, 1 is the world value and the holder's offset does not
    // show.
    for (const Case& c : {Case{false, {11, 0, 0}}, Case{true, {1, 0, 0}}}) {
        PrefabInstantiateOptions options;
        options.parent = &holder->GetTransform();
        options.worldPositionStays = c.worldPositionStays;
        auto dot = asset->Instantiate(options);
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->GetTransform().GetParent(), &holder->GetTransform());
        EXPECT_TRUE(Near(dot->GetTransform().GetPosition(), c.world)) << c.worldPositionStays;
    }
}

TEST_F(PrefabTemplateTest, AppliesFieldsOfEveryKind) {
    auto asset = PrefabLoader::Parse("Prefabs/Fields", R"({
        "name": "Root",
        "components": [{"type": "Probe", "fields": {
            "flag": true, "count": 7, "weight": 2.5, "label": "hello",
            "offset": [1, 2, 3], "colour": [0.5, 0.25, 1, 1], "turn": [0, 90, 0],
            "shape": "CAPSULE", "weights": [0.1, 0.2], "labels": ["a", "b"]}}]})");
    ASSERT_TRUE(asset);
    auto root = asset->Instantiate();
    ASSERT_TRUE(root);
    auto probe = root->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->weight, 2.5f);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_TRUE(Near(probe->offset, {1, 2, 3}));
    // Exact comparison works here because 0.5, 0.25 and 1 have exact binary forms.
    EXPECT_EQ(probe->colour, glm::vec4(0.5f, 0.25f, 1, 1));
    // The file gives the turn as three angles in degrees, and the field is a quaternion. Turning a
    // vector tests the rotation itself, as a quaternion and its negative mean the same turn: 90
    // degrees about Y takes +Z to +X.
    EXPECT_TRUE(Near(probe->turn * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_EQ(probe->shape, EShape::CAPSULE);
    EXPECT_EQ(probe->weights, (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(probe->labels, (std::vector<std::string>{"a", "b"}));
}

TEST_F(PrefabTemplateTest, SkipsValuesOfTheWrongKindWithTheReasonLogged) {
    struct Case {
        const char* field;
        const char* value;
        const char* reason;
    };
    // Some values are of the right JSON kind but do not fit the field: 2.5 is not whole, 1e12 is
    // too large for the int and 1e300 for the float. Null is refused like any other wrong kind and
    // does not reset the field.
    const Case cases[] = {
        {"flag", "\"yes\"", "expected a boolean, got a string"},
        {"count", "2.5", "expected a whole number, got a fraction"},
        {"count", "1e12", "out of range"},
        {"count", "\"7\"", "expected a whole number, got a string"},
        {"weight", "1e300", "out of range"},
        {"weight", "null", "expected a number, got null"},
        {"label", "5", "expected a string, got a number"},
        {"offset", "[1, 2]", "expected a list of 3 numbers"},
        {"offset", "[1, \"x\", 3]", "expected a number, got a string"},
        {"shape", "\"CUBE\"", "\"CUBE\" is not one of its values"},
        {"shape", "2", "expected a value name, got a number"},
        {"weights", "[0.5, true]", "element 1: expected a number, got a boolean"},
        {"target", "\"Child\"", "expected a reference"},
        {"effect", "\"Prefabs/X\"", "expected a template"},
        {"nonsense", "1", "has no field \"nonsense\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The tested field goes in after a good label, so {"count", "2.5"} becomes "fields":
        // {"label": "kept", "count": 2.5}. When the tested field is label itself, the key stands
        // in the object twice.
        const std::string text = std::string(R"({"name": "R", "components": [{"type": "Probe",
            "fields": {"label": "kept", ")") +
                                 c.field + "\": " + c.value +
                                 R"(}}], "children": [{"name": "Child"}]})";
        auto asset = PrefabLoader::Parse("Prefabs/Wrong", text);
        ASSERT_TRUE(asset) << c.field;
        auto root = asset->Instantiate();
        ASSERT_TRUE(root) << c.field;
        auto probe = root->GetComponent<Probe>();
        ASSERT_TRUE(probe) << c.field;
        EXPECT_TRUE(log.Contains(c.reason)) << c.field << " " << c.value;
        // The message must also name the field in quotes, so that someone reading the log can find
        // the value in the file.
        EXPECT_TRUE(log.Contains(std::string("\"") + c.field + "\"")) << c.field;
        // The field keeps what the component made; the others still apply.
        EXPECT_FALSE(probe->flag);
        // Probe starts its numbers at -1, so a failed conversion that wrote zero instead of
        // skipping the field would show here.
        EXPECT_EQ(probe->count, -1);
        EXPECT_FLOAT_EQ(probe->weight, -1.0f);
        EXPECT_EQ(probe->shape, EShape::BOX);
        // One bad element drops the whole list: [0.5, true] leaves weights empty and not holding
        // 0.5 alone.
        EXPECT_TRUE(probe->weights.empty());
        EXPECT_FALSE(probe->target);
        // In the label case the later of the two equal keys wins the parse. Its value 5 is then
        // skipped, so "kept" never arrives and the component's own "unset" remains.
        EXPECT_EQ(probe->label, c.field == std::string("label") ? "unset" : "kept");
    }
}

TEST_F(PrefabTemplateTest, ResolvesReferencesAfterTheWholeHierarchyExists) {
    // The root's probe names objects and a component that come after it.
    auto asset = PrefabLoader::Parse("Prefabs/Refs", R"({
        "name": "Root",
        "components": [{"type": "Probe", "fields": {
            "target": {"ref": "Arm/Hand"}, "bone": {"ref": "Arm"},
            "targets": [{"ref": ""}, {"ref": "Arm/Hand"}, {"ref": null}],
            "partner": {"ref": "Arm/Hand"}}}],
        "children": [{"name": "Arm", "children": [
            {"name": "Hand", "components": [{"type": "Probe", "fields": {"label": "hand",
                "target": {"ref": ""}}}]}]}]})");
    ASSERT_TRUE(asset);
    auto root = asset->Instantiate();
    ASSERT_TRUE(root);
    auto probe = root->GetComponent<Probe>();
    Transform* arm = root->GetTransform().Find("Arm");
    Transform* hand = root->GetTransform().Find("Arm/Hand");
    ASSERT_TRUE(probe && arm && hand);
    EXPECT_EQ(probe->target.Get(), &hand->GetGameObject());
    EXPECT_EQ(probe->bone, arm);
    // A null reference keeps its place in the list as an empty entry, so the positions of the
    // other elements do not shift.
    ASSERT_EQ(probe->targets.size(), 3u);
    // An empty path names the root of the template.
    EXPECT_EQ(probe->targets[0].Get(), root.Get());
    EXPECT_EQ(probe->targets[1].Get(), &hand->GetGameObject());
    EXPECT_FALSE(probe->targets[2]);
    // The path names an object, and the field's type decides which component is taken from it.
    // Here that is the Probe on Hand.
    ASSERT_TRUE(probe->partner);
    EXPECT_EQ(probe->partner->label, "hand");
    // The reference also works upwards: a child's probe finds the root through the empty path.
    EXPECT_EQ(probe->partner->target.Get(), root.Get());
    // Awake ran once the references were in place.
    EXPECT_EQ(probe->awakeCalls, 1);
    EXPECT_TRUE(probe->awakeSawTarget);
}

TEST_F(PrefabTemplateTest, AReferenceThatDoesNotResolveIsLoggedAndLeftEmpty) {
    struct Case {
        const char* fields;
        const char* reason;
    };
    // "Plain" exists in the template but carries no Probe, so it works as an object reference and
    // fails as a component reference. In the list case it comes first, which puts the dangling
    // entry last.
    const Case cases[] = {
        {R"("target": {"ref": "Nowhere"})", "the reference \"Nowhere\" does not resolve"},
        {R"("target": {"ref": 4})", "a reference path is not a string"},
        {R"("partner": {"ref": "Plain"})", "has no such component"},
        {R"("targets": [{"ref": "Plain"}, {"ref": "Gone/Deeper"}])",
         "the reference \"Gone/Deeper\" does not resolve"},
    };
    for (const Case& c : cases) {
        // The capture covers both Parse and Instantiate, so the test does not depend on which of
        // the two reports the bad reference.
        LogCapture log;
        auto asset = PrefabLoader::Parse(
            "Prefabs/Dangling", std::string(R"({"components": [{"type": "Probe", "fields": {)") +
                                    c.fields + R"(}}], "children": [{"name": "Plain"}]})");
        ASSERT_TRUE(asset) << c.fields;
        auto root = asset->Instantiate();
        ASSERT_TRUE(root) << c.fields;
        auto probe = root->GetComponent<Probe>();
        ASSERT_TRUE(probe);
        EXPECT_TRUE(log.Contains(c.reason)) << c.fields;
        EXPECT_FALSE(probe->target);
        EXPECT_FALSE(probe->partner);
        // Only the list case fills targets. Calling back on an empty vector is undefined, so the
        // other cases must not reach it.
        if (!probe->targets.empty()) {
            EXPECT_FALSE(probe->targets.back()) << c.fields;
        }
    }
}

TEST_F(PrefabTemplateTest, AnUnregisteredTypeIsKeptAsideAndBecomesRealOnceRegistered) {
    LogCapture log;
    auto asset = PrefabLoader::Parse("Prefabs/Later", R"({
        "name": "Root", "components": [
          {"type": "Marker"},
          {"type": "FutureThing", "enabled": false, "fields": {"speed": 3, "who": {"ref": "Kid"}}}],
        "children": [{"name": "Kid"}]})");
    ASSERT_TRUE(asset);
    // The list is worked out against the registry as it stands at the call. The same asset gives
    // an empty list further down, once the type is registered, without being parsed again.
    EXPECT_EQ(asset->UnregisteredTypes(), std::vector<std::string>{"FutureThing"});
    // The fields of an unknown type stay as raw JSON, because without a registration nothing says
    // what types they should be converted to.
    const PrefabComponent* raw = asset->FindComponent(0, "FutureThing");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ((*raw->fields)["speed"], 3);

    auto first = asset->Instantiate();
    ASSERT_TRUE(first);
    EXPECT_TRUE(log.Contains("\"FutureThing\" is not a registered type"));
    auto kept = first->GetComponent<UnregisteredComponent>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetTypeName(), "FutureThing");
    EXPECT_EQ(kept->GetFields()["speed"], 3);
    EXPECT_FALSE(kept->IsEnabled());
    EXPECT_TRUE(first->GetComponent<Marker>());

    // A second instance does not repeat the warning.
    log.Clear();
    ASSERT_TRUE(asset->Instantiate());
    EXPECT_FALSE(log.Contains("FutureThing"));

    // Registered now: the same asset makes the real component with its fields.
    struct FutureThing : Component {
        // Starts at 0, so the 3 checked later can only have come from the template.
        int speed = 0;
        Ref<GameObject> who;
    };
    // The getters are null because making an instance only writes fields. The keys must match
    // those in the JSON above, "speed" and "who".
    ComponentTypes::Register<FutureThing>("FutureThing")
        .Field<int>("speed", nullptr, [](FutureThing& f, int v) { f.speed = v; })
        .Field<Ref<GameObject>>("who", nullptr,
                                [](FutureThing& f, Ref<GameObject> v) { f.who = v; });
    EXPECT_TRUE(asset->UnregisteredTypes().empty());
    auto second = asset->Instantiate();
    ASSERT_TRUE(second);
    auto real = second->GetComponent<FutureThing>();
    ASSERT_TRUE(real);
    EXPECT_EQ(real->speed, 3);
    // The first instance has a Kid as well. Comparing with the one found under second shows that
    // references stay within their own instance.
    EXPECT_EQ(real->who.Get(), &second->GetTransform().Find("Kid")->GetGameObject());
    EXPECT_FALSE(real->IsEnabled());
    EXPECT_FALSE(second->GetComponent<UnregisteredComponent>());
    // The fixture's teardown takes out Probe and Marker only, so a type registered inside a test
    // has to be removed by that test.
    ComponentTypes::Unregister("FutureThing");
}

TEST_F(PrefabTemplateTest, BadNodeKeysAreSkippedWithTheReason) {
    LogCapture log;
    auto asset = PrefabLoader::Parse("Prefabs/Keys", R"({
        "name": "Root", "active": "no", "layer": 40, "tag": 3, "position": [1, 2],
        "scale": "big", "colour": "red", "components": {"type": "Probe"},
        "children": [5, {"name": "Ok", "components": [7, {"fields": {}}, {"type": "Marker", "fields": []}]}]})");
    // Bad keys inside a node do not refuse the file. Each one is reported and passed over, and the
    // rest of the template is still built.
    ASSERT_TRUE(asset);
    // The numbers in the messages count entries as the file lists them, bad ones included: the 5
    // is child 0, the 7 is component 0, and the object without a type is component 1.
    for (const char* reason :
         {"\"active\" is not a boolean",
          "\"layer\" is not a layer number 0..31 or a known layer name", "\"tag\" is not a string",
          "\"position\" is not a list of 3", "\"scale\" is not a list of 3",
          "unknown key \"colour\"", "\"components\" is not a list", "child 0 is not an object",
          "component 0: is not an object", "component 1: has no \"type\"",
          "\"fields\" is not an object"})
        EXPECT_TRUE(log.Contains(reason)) << reason;
    auto root = asset->Instantiate();
    ASSERT_TRUE(root);
    // Skipped keys leave the defaults, which are active and layer 0. The layer 40 is dropped and
    // not clamped to 31.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(root->GetLayer(), 0);
    // Only "Ok" becomes a child. It is entry 1 in the file but child 0 of the instance, since the
    // skipped entry leaves no gap.
    ASSERT_EQ(root->GetTransform().ChildCount(), 1u);
    // A "fields" value of the wrong kind loses the fields alone; the Marker itself is still made.
    EXPECT_TRUE(root->GetTransform().GetChild(0)->GetGameObject().GetComponent<Marker>());
}

TEST_F(PrefabTemplateTest, RefusesFilesThatAreNotTemplates) {
    // The first loop opens 200 nested child lists and the second closes each object and its list.
    // The last brace closes the root. The text is valid JSON, so depth is the only ground for
    // refusing it.
    std::string deep = R"({"name": "n")";
    for (int i = 0; i < 200; ++i) deep += R"(, "children": [{"name": "n")";
    for (int i = 0; i < 200; ++i) deep += "}]";
    deep += "}";
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    };
    // A slash in a name is refused because references use it between steps: "a/b" could mean that
    // object or a child b of a. The list case is valid JSON and fails on its shape alone.
    const Case cases[] = {
        {"broken", R"({"name": "x", "children": [)", "is not valid JSON"},
        {"a list", "[1, 2]", "is not a JSON object"},
        {"empty", "", "is not valid JSON"},
        {"slash", R"({"children": [{"name": "a/b"}]})", "holds '/'"},
        {"deep", deep, "deeper than"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A refused file comes back as an empty pointer with the reason in the log; the caller
        // sees no exception.
        EXPECT_FALSE(PrefabLoader::Parse("Prefabs/Bad", c.text)) << c.label;
        EXPECT_TRUE(log.Contains(c.reason)) << c.label;
    }
}

TEST_F(PrefabTemplateTest, InstantiatesASubtreeOrAnInactiveRoot) {
    auto asset = PrefabLoader::Parse("Prefabs/Part", R"({
        "name": "Part", "components": [{"type": "Probe", "fields": {"target": {"ref": "Piece"}}}],
        "children": [{"name": "Piece", "components": [{"type": "Probe", "fields": {
            "label": "piece", "bone": {"ref": "Piece/Tip"}, "target": {"ref": ""}}}],
            "children": [{"name": "Tip"}]}]})");
    ASSERT_TRUE(asset);

    // The capture starts after Parse, so the message about the outside reference has to come from
    // making the partial instance.
    LogCapture log;
    PrefabInstantiateOptions pieceOnly;
    pieceOnly.node = "Piece";
    auto piece = asset->Instantiate(pieceOnly);
    ASSERT_TRUE(piece);
    // The chosen node becomes the root of the instance and takes the "(Clone)" ending.
    EXPECT_EQ(piece->GetName(), "Piece(Clone)");
    auto probe = piece->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->label, "piece");
    // References are written from the template's root, so the file says "Piece/Tip". In this
    // instance Piece is the root, and the same object is found as plain "Tip".
    EXPECT_EQ(probe->bone, piece->GetTransform().Find("Tip"));
    // The root is not part of this instance.
    EXPECT_FALSE(probe->target);
    EXPECT_TRUE(log.Contains("is outside the instantiated part"));
    PrefabInstantiateOptions nowhere;
    nowhere.node = "Nope";
    // A node path that matches nothing gives an empty result and does not fall back to the whole
    // template.
    EXPECT_FALSE(asset->Instantiate(nowhere));

    PrefabInstantiateOptions inactive;
    inactive.active = false;
    auto staged = asset->Instantiate(inactive);
    ASSERT_TRUE(staged);
    EXPECT_FALSE(staged->ActiveSelf());
    // Awake waits for an inactive instance, so a caller can still change it before it starts. The
    // first SetActive(true) then runs Awake once.
    EXPECT_EQ(staged->GetComponent<Probe>()->awakeCalls, 0);
    staged->SetActive(true);
    EXPECT_EQ(staged->GetComponent<Probe>()->awakeCalls, 1);
}

}  // namespace
}  // namespace PrefabTest
