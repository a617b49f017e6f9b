// The templates shipped under assets/: each loads and instantiates cleanly,
// every part the game server's catalogue names exists, skinned parts bind
// only bones the fighter's skeleton has, the fighter carries its ragdoll, and
// the parts have what the composer looks for. The files are the generator's
// output (tools/gen-fighter-assets).

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/prefab/PrefabLoader.h"
#include "tests/support/EngineTest.h"

namespace PrefabTest {
namespace {

using namespace Platform;
using Json = nlohmann::ordered_json;

// The build must define this macro as a string. The shipped assets, the fixture data and the
// generator script are all found from it and not from the working directory.
const std::string kSource = KORVANE_SOURCE_DIR;

struct Definition {
    std::string resource;
    bool skinned = false;
    std::string type;
};

std::vector<Definition> Catalogue() {
    // A file that cannot be read gives an empty list, which EveryCatalogueResourceHasItsPart
    // reports as a failure.
    std::vector<Definition> out;
    const auto text = Files::ReadAll(kSource + "/tools/game-server/fixtures/initial_data.json");
    if (!text)
        return out;
    const Json data = Json::parse(*text, nullptr, false);
    // The commands sit two levels down, in lists within "packs", and only those that update item
    // definitions count. The skinned flag is text in this data, so just the exact string "True"
    // sets it. Missing entries become empty strings.
    for (const Json& pack : data.value("packs", Json::array()))
        for (const Json& sub : pack)
            if (sub.value("command", "") == "s_update_items_definition")
                for (const Json& d : sub["items_definition"])
                    out.push_back({d.value("resource_name", ""), d.value("skinned", "") == "True",
                                   d.value("type", "")});
    return out;
}

// Turns the shipped JSON files into the keys that load them, so a newly added template is tested
// without being listed anywhere.
std::vector<std::string> ShippedKeys() {
    std::vector<std::string> keys;
    for (const char* folder : {"Prefabs", "CharacterParts"}) {
        const auto root = std::filesystem::path(kSource) / "assets";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            // The file assets/CharacterParts/naked_head.json gives the key
            // "CharacterParts/naked_head". The generic form uses forward slashes on every
            // platform, as keys do.
            auto key = std::filesystem::relative(entry.path(), root).replace_extension("");
            keys.push_back(key.generic_string());
        }
    }
    // Directory iteration has no set order. Sorting makes the templates run in the same order each
    // time.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The template code's warnings and errors, but for types still waiting for
// their registration. (The components' own remarks are their tests' business.)
std::string Complaints(const LogCapture& log) {
    // Searching backwards from position 0 can match only at the start, so the tag test below is a
    // prefix test. Each message gets a line of its own, which makes the failure output readable
    // when the text is compared with "".
    std::string out;
    for (const auto& e : log.Entries())
        if (e.level >= LogLevel::Warning && e.tag.rfind("Prefab", 0) == 0 &&
            e.message.find("is not a registered type") == std::string::npos)
            out += e.tag + ": " + e.message + "\n";
    return out;
}

const Json& Fields(const PrefabAsset& asset, size_t node, const char* type) {
    // The function returns a reference, so a missing component needs an empty object that outlives
    // the call. Callers can then ask for values without testing for null. Any other result points
    // into the asset and is valid only while the asset is held.
    static const Json kNone = Json::object();
    const PrefabComponent* c = asset.FindComponent(node, type);
    return c ? *c->fields : kNone;
}

bool HasAny(const PrefabAsset& asset, size_t node, std::initializer_list<const char*> types) {
    for (const char* t : types)
        if (asset.FindComponent(node, t))
            return true;
    return false;
}

// The node a {"ref": path} value names.
std::optional<size_t> Target(const PrefabAsset& asset, const Json& value) {
    // A null or non-string "ref" gives nothing, and so does a value that is no object. Callers can
    // therefore pass the null default they get for a missing field straight in.
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
        return std::nullopt;
    return asset.FindNode(value["ref"].get<std::string>());
}

class ShippedAssetsTest : public Testing::EngineTest {
protected:
    // The engine must be up before the root is set. Unlike the template tests, this fixture reads
    // the real assets folder and registers no test types.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(kSource + "/assets");
    }

    // Collects bone names and not paths, because each part carries its own copies of the bones
    // under its piece: the paths differ and the names agree. Any missing step gives an empty or
    // smaller set, which the caller's count check catches.
    std::set<std::string> SkeletonBones() {
        std::set<std::string> names;
        auto fighter = PrefabLoader::Load("Prefabs/Fighter");
        if (!fighter)
            return names;
        auto body = fighter->FindNode("Body");
        if (!body)
            return names;
        // The default is a null value, and looping over null does nothing, so a body without bones
        // needs no test of its own.
        for (const Json& bone :
             Fields(*fighter, *body, "SkinnedMeshRenderer").value("bones", Json()))
            if (auto n = Target(*fighter, bone))
                names.insert(fighter->Node(*n).name);
        return names;
    }
};

TEST_F(ShippedAssetsTest, TheCommittedFilesAreTheGeneratorsOutput) {
    // The quotes keep a source path with spaces in one piece. The redirect joins error output to
    // normal output, so the failure message shows both.
    const std::string command =
        "python3 '" + kSource + "/tools/gen-fighter-assets/gen.py' --check 2>&1";
    // popen starts a shell, so a missing python3 does not show as a null pipe. The shell's own
    // exit status reports it at pclose.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // Lines longer than the buffer arrive in pieces, and appending joins them again.
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // Called only after the output has been read to its end, so the generator is not cut off while
    // writing. pclose waits for it, and the status is 0 only when it exited with 0.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
}

TEST_F(ShippedAssetsTest, EveryShippedTemplateLoadsAndInstantiatesCleanly) {
    const auto keys = ShippedKeys();
    // Without this, a wrong folder with no templates in it would pass, as the loop would have
    // nothing to check.
    ASSERT_FALSE(keys.empty());
    for (const auto& key : keys) {
        // One capture per key charges each complaint to its own template. It covers loading as
        // well as instantiating, since either can log.
        LogCapture log;
        auto asset = PrefabLoader::Load(key);
        ASSERT_TRUE(asset) << key;
        EXPECT_TRUE(asset->Instantiate()) << key;
        EXPECT_EQ(Complaints(log), "") << key;
    }
}

TEST_F(ShippedAssetsTest, EveryCatalogueResourceHasItsPart) {
    const auto catalogue = Catalogue();
    ASSERT_FALSE(catalogue.empty());
    for (const auto& d : catalogue) {
        // These entries name no resource, so there is no file to look for.
        if (d.resource.empty() || d.resource == "empty")
            continue;
        EXPECT_TRUE(Assets::Exists("CharacterParts/" + d.resource)) << d.resource;
    }
}

// What is wrong with a skinned part's binding: a piece without a skinned
// renderer, a bone the skeleton lacks, a bone outside its piece (lost when
// the piece is placed alone). Empty when the part is sound.
std::vector<std::string> BindingFaults(const PrefabAsset& part,
                                       const std::set<std::string>& skeleton) {
    // Reads the template's data and makes no instance. Faults are gathered in file order and do
    // not stop at the first, so one run shows everything wrong with a part. A missing list ends
    // the check at once, as there are no pieces to look at.
    std::vector<std::string> faults;
    const Json& info = Fields(part, 0, "CharacterPartInfo");
    // The contains test has to come first: on a const object, the index operator must not be used
    // with a key that is absent.
    if (!info.contains("subObjects") || info["subObjects"].empty())
        return {"no sub-objects"};
    for (const Json& sub : info["subObjects"]) {
        auto piece = Target(part, sub.value("gObject", Json()));
        if (!piece) {
            faults.push_back("a sub-object that does not resolve");
            continue;
        }
        const std::string& path = part.Node(*piece).path;
        const Json& renderer = Fields(part, *piece, "SkinnedMeshRenderer");
        if (!renderer.contains("bones")) {
            faults.push_back(path + ": no skinned renderer with bones");
            continue;
        }
        for (const Json& bone : renderer["bones"]) {
            auto b = Target(part, bone);
            if (!b) {
                faults.push_back(path + ": a bone that does not resolve");
                continue;
            }
            const PrefabNode& node = part.Node(*b);
            // The added slash keeps pieces with similar names apart: for piece "p", "p/Hips" is
            // inside and "pants/Hips" is not. This check and the next are independent, so one bone
            // can give two faults.
            if (node.path.rfind(path + "/", 0) != 0)
                faults.push_back(path + ": bone " + node.name + " outside the piece");
            if (!skeleton.count(node.name))
                faults.push_back(path + ": bone " + node.name + " not in the skeleton");
        }
    }
    return faults;
}

TEST_F(ShippedAssetsTest, TheBindingCheckFindsBadBones) {
    // The skeleton has only two bones, so each case can break a single rule. Tail lies inside its
    // piece but is no known bone, while Head is known but lies beside its piece.
    const std::set<std::string> skeleton = {"Hips", "Head"};
    struct Case {
        const char* label;
        const char* text;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"sound",
         R"({"components": [{"type": "CharacterPartInfo", "fields": {"subObjects": [{"gObject": {"ref": "p"}}]}}],
            "children": [{"name": "p", "components": [{"type": "SkinnedMeshRenderer", "fields": {"bones": [{"ref": "p/Hips"}]}}],
            "children": [{"name": "Hips"}]}]})",
         {}},
        {"tail",
         R"({"components": [{"type": "CharacterPartInfo", "fields": {"subObjects": [{"gObject": {"ref": "p"}}]}}],
            "children": [{"name": "p", "components": [{"type": "SkinnedMeshRenderer", "fields": {"bones": [{"ref": "p/Tail"}]}}],
            "children": [{"name": "Tail"}]}]})",
         {"p: bone Tail not in the skeleton"}},
        {"outside",
         R"({"components": [{"type": "CharacterPartInfo", "fields": {"subObjects": [{"gObject": {"ref": "p"}}]}}],
            "children": [{"name": "p", "components": [{"type": "SkinnedMeshRenderer", "fields": {"bones": [{"ref": "Head"}]}}]},
            {"name": "Head"}]})",
         {"p: bone Head outside the piece"}},
        {"rigid piece",
         R"({"components": [{"type": "CharacterPartInfo", "fields": {"subObjects": [{"gObject": {"ref": "p"}}]}}],
            "children": [{"name": "p", "components": [{"type": "MeshRenderer"}]}]})",
         {"p: no skinned renderer with bones"}},
    };
    for (const Case& c : cases) {
        // The text is parsed directly, so the key needs no file behind it; it only names the
        // template.
        auto part = PrefabLoader::Parse("CharacterParts/test", c.text);
        ASSERT_TRUE(part) << c.label;
        // Whole lists are compared, so an extra fault fails the case just as a missing one does.
        EXPECT_EQ(BindingFaults(*part, skeleton), c.faults) << c.label;
    }
}

TEST_F(ShippedAssetsTest, SkinnedPartsBindOnlyBonesOfTheSkeleton) {
    const auto skeleton = SkeletonBones();
    // Stops here when the fighter, its body or some bones are missing; otherwise every part would
    // be blamed for bones the skeleton failed to supply. The set holds distinct names, so a bone
    // listed twice counts once.
    ASSERT_EQ(skeleton.size(), 25u);
    for (const auto& d : Catalogue()) {
        if (!d.skinned)
            continue;
        auto part = PrefabLoader::Load("CharacterParts/" + d.resource);
        ASSERT_TRUE(part) << d.resource;
        EXPECT_EQ(BindingFaults(*part, skeleton), std::vector<std::string>{}) << d.resource;
    }
}

TEST_F(ShippedAssetsTest, TheFighterHasABodyColliderPerLimbAndItsRagdoll) {
    auto fighter = PrefabLoader::Load("Prefabs/Fighter");
    ASSERT_TRUE(fighter);
    const Json& character = Fields(*fighter, 0, "FightCharacter");
    // The order matters: entry i of the fighter's collider list must be limb i of this one. A limb
    // added to the fighter must be added here at the same position.
    const std::vector<std::string> limbs = {"HEAD",           "BACK",           "PELVIS",
                                            "LEFT_ARM_UP",    "LEFT_ARM_DOWN",  "RIGHT_ARM_UP",
                                            "RIGHT_ARM_DOWN", "LEFT_LEG_UP",    "LEFT_LEG_DOWN",
                                            "RIGHT_LEG_UP",   "RIGHT_LEG_DOWN", "ASS",
                                            "LEFT_KNEE",      "RIGHT_KNEE"};
    // The call returns a copy, and binding it to a const reference keeps that copy alive to the
    // end of the test.
    const Json& colliders = character.value("m_bodyColliders", Json::array());
    // Stops the test on a mismatch, because the loop below indexes the colliders by limb number.
    ASSERT_EQ(colliders.size(), limbs.size());
    for (size_t i = 0; i < limbs.size(); ++i) {
        EXPECT_EQ(colliders[i].value("limb", ""), limbs[i]);
        auto bone = Target(*fighter, colliders[i].value("collider", Json()));
        ASSERT_TRUE(bone) << limbs[i];
        // Any of the three shapes will do, so a limb can change its collider type without breaking
        // the test.
        EXPECT_TRUE(HasAny(*fighter, *bone, {"CapsuleCollider", "SphereCollider", "BoxCollider"}))
            << limbs[i];
        EXPECT_TRUE(fighter->FindComponent(*bone, "Rigidbody")) << limbs[i];
        // The pelvis is the root of the ragdoll; every other limb hangs on a body.
        const Json& joint = Fields(*fighter, *bone, "CharacterJoint");
        if (limbs[i] == "PELVIS") {
            // Fields gives an empty object for a missing joint, so this passes when the pelvis has
            // none.
            EXPECT_TRUE(joint.empty());
            continue;
        }
        auto to = Target(*fighter, joint.value("connectedBody", Json()));
        ASSERT_TRUE(to) << limbs[i];
        // A joint connects two bodies, so it is not enough that the reference finds a node: that
        // node must carry a Rigidbody too.
        EXPECT_TRUE(fighter->FindComponent(*to, "Rigidbody")) << limbs[i];
    }
    // The fighter's root has its own capsule and body, apart from those on the limbs.
    EXPECT_TRUE(fighter->FindComponent(0, "CapsuleCollider"));
    EXPECT_TRUE(fighter->FindComponent(0, "Rigidbody"));
    EXPECT_EQ(Fields(*fighter, 0, "Animator").value("controller", ""), "Animators/FightSet0");
    // The controllers are shipped assets too.
    EXPECT_TRUE(Assets::Exists("Animators/FightSet0"));
    for (const char* field : {"m_animators", "m_menuAnimators"}) {
        // The test must stop if the list is missing or empty: the loop below indexes the field
        // directly, which needs the key to be present.
        ASSERT_FALSE(character.value(field, Json::array()).empty()) << field;
        for (const Json& key : character[field])
            EXPECT_TRUE(Assets::Exists(key.get<std::string>())) << key;
    }
    for (const char* field : {"dummyMesh", "rootBone", "headBoneTransform", "leftHandBoneTransform",
                              "rightHandBoneTransform"})
        EXPECT_TRUE(Target(*fighter, Fields(*fighter, 0, "CharacterComposer").value(field, Json())))
            << field;
    // Every field of this component is taken to be a reference to an effect. Giving it a field of
    // another kind would fail here.
    for (const auto& [field, value] :
         Fields(*fighter, 0, "FightCharacterParticlesController").items()) {
        auto effect = Target(*fighter, value);
        ASSERT_TRUE(effect) << field;
        EXPECT_TRUE(fighter->FindComponent(*effect, "ParticleSystem")) << field;
    }
}

TEST_F(ShippedAssetsTest, PartsHaveWhatTheComposerLooksFor) {
    // Keeps the order of the sub-objects, which matters because callers go by position: the first
    // piece for the bare body and the last for the cloth. References that do not resolve are left
    // out, so positions count resolved pieces only.
    auto piecesOf = [](const PrefabAsset& part) {
        std::vector<size_t> out;
        for (const Json& sub : Fields(part, 0, "CharacterPartInfo").value("subObjects", Json()))
            if (auto n = Target(part, sub.value("gObject", Json())))
                out.push_back(*n);
        return out;
    };
    // Takes the skinned renderer's materials first and then the plain renderer's, so the first
    // name is the skinned one where both exist. A renderer the node lacks adds nothing.
    auto materialsOf = [](const PrefabAsset& part, size_t node) {
        std::vector<std::string> names;
        for (const char* type : {"SkinnedMeshRenderer", "MeshRenderer"})
            for (const Json& m : Fields(part, node, type).value("materials", Json()))
                names.push_back(m.value("name", ""));
        return names;
    };

    // The bare body: "naked" materials; the legs end in the cloth piece.
    for (const char* name : {"naked_head", "naked_torso", "naked_hands", "naked_legs"}) {
        auto part = PrefabLoader::Load(std::string("CharacterParts/") + name);
        ASSERT_TRUE(part) << name;
        auto pieces = piecesOf(*part);
        ASSERT_FALSE(pieces.empty());
        auto materials = materialsOf(*part, pieces[0]);
        ASSERT_FALSE(materials.empty());
        EXPECT_NE(materials[0].find("naked"), std::string::npos) << name;
    }
    auto head = PrefabLoader::Load("CharacterParts/naked_head");
    ASSERT_TRUE(head);
    // The index needs the key to be there. The loop above has shown it for this part by finding at
    // least one piece.
    const Json& subs = Fields(*head, 0, "CharacterPartInfo")["subObjects"];
    ASSERT_TRUE(subs[0].value("facialAnimationMaster", false));
    // The blend shapes are read from the first sub-object, the one just checked to lead the facial
    // animation.
    auto face = Target(*head, subs[0]["gObject"]);
    const Json& shapes = Fields(*head, *face, "SkinnedMeshRenderer")["mesh"]["blendShapes"];
    // Index 10 is read below, so at least 11 shapes are needed. The names are checked at fixed
    // positions: a shape inserted before them fails the test even though all the names are still
    // present.
    ASSERT_GE(shapes.size(), 11u);
    EXPECT_EQ(shapes[8], "race_african");
    EXPECT_EQ(shapes[9], "race_asian");
    EXPECT_EQ(shapes[10], "slim_chin");

    for (const auto& d : Catalogue()) {
        if (d.resource.empty() || d.resource == "empty")
            continue;
        auto part = PrefabLoader::Load("CharacterParts/" + d.resource);
        ASSERT_TRUE(part) << d.resource;
        if (d.type == "LEGS" || d.type == "EMPTY_LEGS") {
            auto pieces = piecesOf(*part);
            // The cloth must be the last sub-object and cannot be the only one. Appending another
            // piece after it would break the check on the name.
            ASSERT_GE(pieces.size(), 2u) << d.resource;
            EXPECT_EQ(part->Node(pieces.back()).name, "naked_cloth") << d.resource;
            EXPECT_TRUE(part->FindComponent(pieces.back(), "Cloth")) << d.resource;
            EXPECT_TRUE(part->FindComponent(pieces.back(), "ClothColliders")) << d.resource;
        }
        if (d.type == "CHEST") {
            EXPECT_EQ(piecesOf(*part).size(), 3u) << d.resource;
        }
        const Json& pickable = Fields(*part, 0, "PickableObject");
        const bool held = !pickable.empty();
        // A shield is held whether it is skinned or not. Any other part is held only if it is
        // unskinned and neither hair nor empty, so unskinned hair gives false. As an equality this
        // works both ways: a worn part that can be picked up fails as well.
        EXPECT_EQ(held, d.type == "SHIELD" || (!d.skinned && d.type != "HAIR" && d.type != "EMPTY"))
            << d.resource;
        if (!held)
            continue;
        EXPECT_TRUE(Target(*part, pickable["m_handAnchor"])) << d.resource;
        auto triggers = Target(*part, pickable["m_triggers"]);
        ASSERT_TRUE(triggers) << d.resource;
        // One trigger collider on the node is enough, whichever of the three shapes it has. A
        // collider without "isTrigger" counts as solid.
        bool trigger = false;
        for (const char* type : {"CapsuleCollider", "BoxCollider", "SphereCollider"})
            trigger = trigger || Fields(*part, *triggers, type).value("isTrigger", false);
        EXPECT_TRUE(trigger) << d.resource;
        EXPECT_TRUE(Target(*part, pickable["m_colliders"])) << d.resource;
        // Shields end here; the trail, the spawn points and the hit effects are asked only of the
        // other held parts.
        if (d.type == "SHIELD")
            continue;
        auto trail = Target(*part, pickable["m_trailActiveWhenInUse"]);
        ASSERT_TRUE(trail) << d.resource;
        EXPECT_TRUE(part->FindComponent(*trail, "TrailRenderer")) << d.resource;
        // Spawn points may sit on any node, so the whole part is searched. Each node counts once
        // at most.
        size_t spawns = 0;
        for (size_t i = 0; i < part->NodeCount(); ++i)
            spawns += part->FindComponent(i, "ParticleSpawn") ? 1 : 0;
        EXPECT_GE(spawns, 1u) << d.resource;
        // Naming the effects in a field makes them dependencies, so they load together with the
        // part.
        EXPECT_TRUE(part->Dependency("Prefabs/Effects/BloodHit")) << d.resource;
        EXPECT_TRUE(part->Dependency("Prefabs/Effects/SparksHit")) << d.resource;
    }
}

}  // namespace
}  // namespace PrefabTest
