// The composer on the shipped fighter template and parts.

#include <array>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appearance/CharacterComposer.h"
#include "combat/PickableObject.h"
#include "combat/WearableObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/appearance/DressingFixture.h"

namespace Korvane::Testing {
namespace {

// Drives one fighter's CharacterComposer directly, without going through equipment rules, and
// looks at what it leaves behind: slot lists, remapped bones, materials, blood decals and held
// objects. SetUp builds the fighter and borrows its composer; each test then adds parts by slot
// and resource name and waits for the load before looking. Objects replaced or removed go away at
// a later frame, so some checks need a Step first. Two tests write altered copies of shipped parts
// and load them under new names.
class ComposerTest : public DressingTest {
protected:
    void SetUp() override {
        // The base must run first: it resets the managers and loads the catalogues the fighter is
        // built from.
        DressingTest::SetUp();
        fighter = Fighter();
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them.
        ASSERT_NE(nullptr, fighter);
        composer = &ComposerOf(fighter);
    }
    // Waits for the load to finish, so the slot lists can be read as soon as this returns.
    void Add(EObjectSlot slot, const std::string& name, EItemType type = EItemType::WEARABLE) {
        Await(composer->AddSkinnedObject(slot, name, type, false));
    }
    FightCharacter* fighter = nullptr;
    // Borrowed from the fighter and valid only as long as the fighter lives.
    CharacterComposer* composer = nullptr;
};

TEST_F(ComposerTest, TheDummySkeletonGivesTheBoneMapAndGoes) {
    EXPECT_TRUE(composer->boneMap.count("Head"));
    EXPECT_TRUE(composer->boneMap.count("RightHand"));
    // An exact count, so adding or removing a bone in the template's skeleton means updating this
    // number.
    EXPECT_EQ(25u, composer->boneMap.size());
    ASSERT_TRUE(composer->m_renderedHeadNormal);
    EXPECT_EQ(512, composer->m_renderedHeadNormal->GetWidth());
    EXPECT_EQ(256, composer->m_renderedHairDiffuse->GetWidth());
    EXPECT_EQ(0, composer->m_renderedTorsoDiffuse->GetDepth());
}

TEST_F(ComposerTest, AnEmptyHelmetRemovesTheHelmetAndLoadsNothing) {
    Add(EObjectSlot::HELMET, "helmet_iron_0");
    ASSERT_EQ(std::vector<std::string>{"helmet_iron_0"}, SlotNames(*composer, EObjectSlot::HELMET));
    Add(EObjectSlot::HELMET, "empty");
    EXPECT_TRUE(SlotNames(*composer, EObjectSlot::HELMET).empty());
    // The slot is already empty here, so this also covers removing a helmet that is not there. The
    // empty name and "empty" mean the same.
    Add(EObjectSlot::HELMET, "");
    EXPECT_TRUE(SlotNames(*composer, EObjectSlot::HELMET).empty());
}

TEST_F(ComposerTest, BareLegsThenTheirClothGoToTwoLists) {
    Add(EObjectSlot::LEGS, "naked_legs");
    // One part holds two sub-objects. The bare legs come first and go to LEGS; the cloth that
    // follows goes to LEGS_CLOTH.
    EXPECT_EQ(std::vector<std::string>{"naked_legs"}, SlotNames(*composer, EObjectSlot::LEGS));
    EXPECT_EQ(std::vector<std::string>{"naked_cloth"},
              SlotNames(*composer, EObjectSlot::LEGS_CLOTH));
    ASSERT_TRUE(composer->m_nakedLegsClothObject);
    // The cloth is both, replacing the bare legs taken just before.
    EXPECT_EQ(composer->m_nakedLegsObject.Get(), composer->m_nakedLegsClothObject.Get());
    EXPECT_EQ("naked_cloth", composer->m_nakedLegsClothObject->GetName());
    // Not retextured: its material keeps no generated texture.
    auto cloth = composer->m_nakedLegsClothObject->GetComponent<Platform::SkinnedMeshRenderer>();
    for (auto& m : cloth->GetSharedMaterials()) EXPECT_FALSE(m->GetTexture("_MainTex"));
}

// The order of the sub-objects decides the list. Once the cloth has been met, the bare legs after
// it join LEGS_CLOTH too, and LEGS stays empty, unlike the shipped order in the test above.
TEST_F(ComposerTest, ClothBeforeTheBareLegsMakesBothCloth) {
    // The naked_legs part with its two sub-objects in the opposite order.
    std::string reversed = [] {
        std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) /
                         "assets/CharacterParts/naked_legs.json");
        // The ordered parser keeps the file's key order, so the swap below is the only change to
        // the part's structure.
        auto json = nlohmann::ordered_json::parse(in);
        auto& list = json["components"][0]["fields"]["subObjects"];
        std::swap(list[0], list[1]);
        return json.dump();
    }();
    // A new name keeps the shipped part untouched and makes the load read the reversed text.
    AddParts({{"naked_legs_reversed", reversed}});
    Add(EObjectSlot::LEGS, "naked_legs_reversed");
    EXPECT_TRUE(SlotNames(*composer, EObjectSlot::LEGS).empty());
    EXPECT_EQ((std::vector<std::string>{"naked_cloth", "naked_legs"}),
              SlotNames(*composer, EObjectSlot::LEGS_CLOTH));
}

TEST_F(ComposerTest, AThreePieceChestRegistersItsFirstPiece) {
    Add(EObjectSlot::TORSO, "chest_iron_0");
    ASSERT_EQ(3u, SlotNames(*composer, EObjectSlot::TORSO).size());
    ASSERT_TRUE(composer->m_armorObjects.count(EWearableObjectType::CHEST));
    // The registered wearable belongs to the first piece, and the other two hang off it as cloth
    // sub-objects in list order: pieces 1 and 2 become entries 0 and 1.
    WearableObject* chest = composer->m_armorObjects[EWearableObjectType::CHEST].Get();
    ASSERT_NE(nullptr, chest);
    auto& pieces = composer->skinnedObjects[EObjectSlot::TORSO];
    EXPECT_EQ(&pieces[0]->GetGameObject(), &chest->GetGameObject());
    ASSERT_EQ(2u, chest->m_clothSubObjects.size());
    EXPECT_EQ(pieces[1].Get(), chest->m_clothSubObjects[0].Get());
    EXPECT_EQ(pieces[2].Get(), chest->m_clothSubObjects[1].Get());
    // The extra WearableObject components on the later pieces are gone only after a frame has
    // passed.
    Step();
    EXPECT_FALSE(pieces[1]->GetComponent<WearableObject>());
    EXPECT_FALSE(pieces[2]->GetComponent<WearableObject>());
    // Bones remapped onto the fighter's skeleton.
    for (auto& bone : pieces[0]->GetBones()) {
        // Each bone must be set and sit under the fighter; a bone still pointing into the part's
        // own skeleton would not follow the fighter's animation.
        ASSERT_TRUE(bone);
        EXPECT_TRUE(bone->IsChildOf(fighter->GetTransform()));
    }
    EXPECT_EQ(composer->rootBone.Get(), pieces[0]->GetRootBone().Get());
}

TEST_F(ComposerTest, AMissingBoneStopsTheRemapThere) {
    std::string part = [] {
        std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) /
                         "assets/CharacterParts/helmet_iron_0.json");
        auto json = nlohmann::ordered_json::parse(in);
        // Follows the nesting of the shipped helmet file down to the list under its Neck bone; a
        // change to that file's hierarchy must be followed here.
        auto& bones = json["children"][0]["children"][0]["children"];
        // Neck, Tail, Head: mapping stops at Tail.
        bones.insert(bones.begin() + 1, nlohmann::ordered_json{{"name", "Tail"}});
        auto& refs = json["children"][0]["components"][0]["fields"]["bones"];
        // The renderer's bone order matters, not the hierarchy: Tail must stand between two bones
        // the fighter does have.
        refs = nlohmann::ordered_json::array({{{"ref", "helmet_iron_0/Bones/Neck"}},
                                              {{"ref", "helmet_iron_0/Bones/Tail"}},
                                              {{"ref", "helmet_iron_0/Bones/Head"}}});
        return json.dump();
    }();
    AddParts({{"helmet_tailed", part}});
    std::vector<std::string> lines;
    // The hook writes into a local vector by reference, so it is removed before the test ends and
    // covers just this one load.
    const int hook =
        Platform::Log::AddHook([&](Platform::LogLevel, std::string_view, std::string_view text) {
            lines.emplace_back(text);
        });
    Add(EObjectSlot::HELMET, "helmet_tailed");
    Platform::Log::RemoveHook(hook);
    auto& helm = composer->skinnedObjects[EObjectSlot::HELMET];
    ASSERT_EQ(1u, helm.size());
    const auto& bones = helm[0]->GetBones();
    // The array keeps its length of three. Neck is mapped, Tail fails, and Head stays null
    // although the fighter has a Head, because the remap ends at the first unknown name.
    ASSERT_EQ(3u, bones.size());
    EXPECT_EQ(composer->boneMap["Neck"].Get(), bones[0].Get());
    EXPECT_FALSE(bones[1]);
    EXPECT_FALSE(bones[2]);
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Unable to map bone \"Tail\" to target skeleton."),
        lines.end());
}

// The stage rises as life falls. Once blood shows, a return to full life leaves the last stage in
// place.
TEST_F(ComposerTest, BloodDecalsFollowTheLifeLeftButNeverBackToNone) {
    Add(EObjectSlot::HEAD, "naked_head", EItemType::NONE);
    Add(EObjectSlot::TORSO, "chest_iron_0");
    std::vector<std::shared_ptr<Platform::Texture>> head, torso, armour;
    for (int i = 0; i < 3; ++i) {
        // Separate textures for each stage and body area, so comparing pointers tells exactly
        // which decal was applied.
        head.push_back(std::make_shared<Platform::Texture2D>(1, 1));
        torso.push_back(std::make_shared<Platform::Texture2D>(1, 1));
        armour.push_back(std::make_shared<Platform::Texture2D>(1, 1));
    }
    composer->m_nakedHeadBloodDecals = head;
    composer->m_nakedTorsoBloodDecals = torso;
    composer->m_torsoBloodDecals = armour;
    auto headRenderer = composer->m_nakedHeadObject->GetComponent<Platform::SkinnedMeshRenderer>();
    auto chest = composer->skinnedObjects[EObjectSlot::TORSO][0];
    // Looks the material up again on each call, so the check sees the decal in force after the
    // latest change.
    auto headDecal = [&] {
        return headRenderer->GetMaterials()[0]->GetTexture("_DetailAlbedoMap");
    };
    struct Case {
        float life;
        int stage;
    };
    // 1.0 clears; then stages 1, 2, unchanged, 3; a later 1.0 changes nothing.
    for (const Case& c : {Case{1.0f, 0}, Case{0.9f, 1}, Case{0.5f, 2}, Case{0.5f, 2}, Case{0.2f, 3},
                          Case{1.0f, 3}}) {
        composer->SetBloodDecals(c.life);
        SCOPED_TRACE(c.life);
        EXPECT_EQ(c.stage, composer->m_currentDecals);
        // Stage 0 means no decal; stages 1 to 3 use entries 0 to 2. A life of 0.5 gives stage 2,
        // hence head[1].
        EXPECT_EQ(c.stage ? head[c.stage - 1] : nullptr, headDecal());
        if (c.stage) {
            // The armour's own material, and bare skin through it bleeding as the torso.
            EXPECT_EQ(armour[c.stage - 1],
                      chest->GetMaterials()[0]->GetTexture("_DetailAlbedoMap"));
            EXPECT_EQ(torso[c.stage - 1], chest->GetMaterials()[1]->GetTexture("_DetailAlbedoMap"));
        }
    }
}

TEST_F(ComposerTest, NormalMapMovesRedIntoAlpha) {
    auto target = std::make_shared<Platform::RenderTexture>(1, 1, 0);
    target->Create();
    // Four different channel values, so that the result shows where each one went.
    target->SetPixel32(0, 0, {10, 20, 30, 40});
    auto normal = CharacterComposer::NormalMap(target);
    ASSERT_TRUE(normal);
    EXPECT_GT(normal->MipmapCount(), 0);
    const Platform::Color32 p = normal->GetPixels32()[0];
    // Red 10 moves to alpha, green 20 is also copied into red, green and blue stay, and the source
    // alpha of 40 is dropped.
    EXPECT_EQ((std::array<int, 4>{20, 20, 30, 10}), (std::array<int, 4>{p.r, p.g, p.b, p.a}));
    EXPECT_EQ(nullptr, CharacterComposer::NormalMap(nullptr));
    auto copy = CharacterComposer::CloneToTexture2D(target);
    // The plain clone differs from the normal map: it has a single mip level and leaves the red
    // channel at 10.
    EXPECT_EQ(1, copy->MipmapCount());
    EXPECT_EQ(10, copy->GetPixels32()[0].r);
}

TEST_F(ComposerTest, OnlyNakedMaterialsTakeTheGeneratedTextures) {
    Add(EObjectSlot::TORSO, "chest_iron_0");
    auto chest = composer->skinnedObjects[EObjectSlot::TORSO][0];
    // The chest has two materials. The first is the armour's own and gets no generated texture;
    // the second is bare skin showing through and takes the torso's.
    EXPECT_FALSE(chest->GetMaterials()[0]->GetTexture("_MainTex"));
    EXPECT_EQ(composer->m_renderedTorsoDiffuse, chest->GetMaterials()[1]->GetTexture("_MainTex"));
    EXPECT_TRUE(chest->GetMaterials()[1]->GetTexture("_BumpMap"));
    EXPECT_EQ(chest.Get(), composer->m_renderers[EObjectSlot::TORSO].Get());
    // A helmet has no bare skin: nothing changes, nothing is recorded.
    Add(EObjectSlot::HELMET, "helmet_iron_0");
    auto helm = composer->skinnedObjects[EObjectSlot::HELMET][0];
    // Called directly with the HEAD slot, which had no renderer recorded, so any entry found
    // afterwards could come only from this call.
    composer->ReplaceTexturesIfNeeded(EObjectSlot::HEAD, helm.Get(), nullptr);
    EXPECT_FALSE(composer->m_renderers.count(EObjectSlot::HEAD));
}

TEST_F(ComposerTest, HeldObjectsSitInTheHandAndSwitchOffThreePhysicsStepsLater) {
    Await(composer->AddNotSkinnedObject(EObjectSlot::RIGHT_HAND, "sword_iron_0", EBone::RIGHT_HAND,
                                        EItemType::PICKABLE, false));
    PickableObject* sword = composer->GetRightHandPickableObject();
    ASSERT_NE(nullptr, sword);
    EXPECT_EQ(composer->rightHandBoneTransform.Get(), sword->GetTransform().GetParent());
    ASSERT_TRUE(sword->m_handAnchor);
    // The object is placed by its anchor: the anchor, not the object's origin, has to meet the
    // hand bone.
    EXPECT_NEAR(0.0f,
                glm::length(sword->m_handAnchor->GetPosition() -
                            composer->rightHandBoneTransform->GetPosition()),
                1e-4f);
    EXPECT_EQ(fighter, sword->GetOwner());
    composer->SetPickableObjectInUse(true, true, true, false);
    EXPECT_TRUE(sword->IsInUse());
    EXPECT_TRUE(sword->m_triggers->ActiveSelf());
    composer->SetPickableObjectInUse(true, false, true, false);
    // Switching off is delayed, so the sword still counts as in use right after the call.
    EXPECT_TRUE(sword->IsInUse());
    // Long enough to cover the three physics steps; a shorter wait could end before the
    // switch-off.
    Advance(0.2);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_FALSE(sword->m_triggers->ActiveSelf());
    // The other hand holds nothing: nothing happens, whatever the flags.
    composer->SetPickableObjectInUse(false, true, true, true);
    // No expectation follows: the test passes if the calls return normally with an empty left
    // hand.
    composer->SetPickableObjectInUse(false, false, false, true);
}

}  // namespace
}  // namespace Korvane::Testing
