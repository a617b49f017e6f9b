/*
 * Dresses a character from part templates and keeps track of what each slot wears. Adding a part
 * empties its slot, loads the template, then either binds its skinned meshes to the character's
 * own bones or hangs a rigid piece on a hand or the head, and points skin and hair materials at
 * render targets held here. Blood decals, cloth, emission and the dropping of held objects all
 * work on what those adding steps recorded. EnsureSetUp runs first in each add, so the bone map
 * and targets exist before a part needs them.
 */
#include "appearance/CharacterComposer.h"

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "appearance/FacialController.h"
#include "appearance/RendererInstanced.h"
#include "combat/FightCharacter.h"
#include "combat/PickableObject.h"
#include "combat/WearableObject.h"
#include "items/data/ForgeShadersData.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefab/PrefabAsset.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/Cloth.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CharacterComposer";
constexpr const char* K_PARTS_FOLDER = "CharacterParts/";

// Both forms mean a bare slot. The adding methods clear the slot before they ask this, so passing
// such a name takes the old part off.
bool IsNoPart(const std::string& name) {
    return name.empty() || name == "empty";
}

// A layer name that is not defined gives a negative index; the object then keeps the layer it has.
void PutOnLayer(Platform::GameObject& object, std::string_view layerName) {
    const int layer = Platform::LayerMask::NameToLayer(layerName);
    if (layer >= 0)
        object.SetLayer(layer);
}

// Every slot without a case of its own counts as head armour, so a helmet ends up under HEAD.
EWearableObjectType ArmourSlotOf(EObjectSlot slot) {
    switch (slot) {
        case EObjectSlot::TORSO:
            return EWearableObjectType::CHEST;
        case EObjectSlot::HANDS:
            return EWearableObjectType::HANDS;
        case EObjectSlot::LEGS:
            return EWearableObjectType::FEET;
        default:
            return EWearableObjectType::HEAD;
    }
}

// The equipped-item key whose forge effect a part shows.
const char* ForgeKey(EObjectSlot slot, bool skinned) {
    // Null means the part shows no forge effect. Body slots answer only for skinned parts and hand
    // slots only for rigid ones, while a helmet may be either: TORSO gives "chest" when skinned
    // and null when not.
    switch (slot) {
        case EObjectSlot::TORSO:
            return skinned ? "chest" : nullptr;
        case EObjectSlot::HANDS:
            return skinned ? "hands" : nullptr;
        case EObjectSlot::LEGS:
            return skinned ? "feet" : nullptr;
        case EObjectSlot::HELMET:
            return "helm";
        case EObjectSlot::LEFT_HAND:
            return skinned ? nullptr : "leftHand";
        case EObjectSlot::RIGHT_HAND:
            return skinned ? nullptr : "rightHand";
        default:
            return nullptr;
    }
}

// Removes every occurrence: "naked_cloth(Clone)" becomes "naked_cloth", the exact name
// AddSkinnedObject compares with.
std::string CleanCloneSuffix(std::string name) {
    constexpr std::string_view kSuffix = "(Clone)";
    for (auto at = name.find(kSuffix); at != std::string::npos; at = name.find(kSuffix))
        name.erase(at, kSuffix.size());
    return name;
}

// Bare skin is recognised by this word in an object's or a material's name. The search is
// case-sensitive, so renaming an asset can change which materials get painted.
bool ContainsNaked(const std::string& name) {
    return name.find("naked") != std::string::npos;
}

// Gone at the end of the frame; out of the hierarchy and unseen from now.
void DestroyNow(Platform::GameObject& object) {
    object.SetActive(false);
    object.GetTransform().SetParent(nullptr, true);
    Platform::Destroy(object);
}

// One piece listed by a part template.
struct SubObjectEntry {
    // The template node of gObject; none when the entry names no object.
    std::optional<size_t> node;
    bool useFacialAnimation = false;
    bool facialAnimationMaster = false;
};

// A missing component, missing fields or a list that is not an array gives an empty result, and
// the part then adds nothing. A malformed item still yields an entry without a node, so that
// AddSkinnedObject can report it and go on with the others.
std::vector<SubObjectEntry> ReadSubObjects(const Platform::PrefabAsset& part) {
    std::vector<SubObjectEntry> entries;
    const Platform::PrefabComponent* info = part.FindComponent(0, "CharacterPartInfo");
    if (!info || !info->fields)
        return entries;
    const auto& list = info->fields->find("subObjects");
    if (list == info->fields->end() || !list->is_array())
        return entries;
    for (const auto& item : *list) {
        SubObjectEntry entry;
        if (item.is_object()) {
            auto object = item.find("gObject");
            if (object != item.end() && object->is_object()) {
                auto ref = object->find("ref");
                if (ref != object->end() && ref->is_string())
                    entry.node = part.FindNode(ref->get<std::string>());
            }
            // A flag that is absent or not a boolean reads as false.
            auto flag = [&](const char* key) {
                auto v = item.find(key);
                return v != item.end() && v->is_boolean() && v->get<bool>();
            };
            entry.useFacialAnimation = flag("useFacialAnimation");
            entry.facialAnimationMaster = flag("facialAnimationMaster");
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

CharacterComposer::CharacterComposer() = default;
CharacterComposer::~CharacterComposer() = default;

// Either component may be absent; the code that uses these references tests them first.
void CharacterComposer::Awake() {
    m_fightCharacter = GetComponent<FightCharacter>();
    m_facialController = GetComponent<FacialController>();
}

// The bone map is read from the dummy mesh, so it has to be built before the dummy is destroyed.
void CharacterComposer::Start() {
    BuildBoneMap();
    if (destroyDummy && dummyMesh)
        Platform::Destroy(dummyMesh->GetGameObject());
    CreateRenderTargets();
}

void CharacterComposer::BuildBoneMap() {
    // Set before the dummy is looked for, so EnsureSetUp does not try again when there is none.
    // The map then stays empty and no bone of a skinned part can be matched.
    m_boneMapBuilt = true;
    const Platform::SkinnedMeshRenderer* dummy = dummyMesh.Get();
    if (!dummy)
        return;
    // Bones are keyed by object name; if two share a name, the later one wins.
    for (const auto& bone : dummy->GetBones())
        if (Platform::Transform* t = bone.Get())
            boneMap[t->GetGameObject().GetName()] = bone;
}

void CharacterComposer::EnsureSetUp() {
    if (!m_boneMapBuilt)
        BuildBoneMap();
    // The hair target stands for all of them, since CreateRenderTargets makes the whole set
    // together.
    if (!m_renderedHairDiffuse)
        CreateRenderTargets();
}

void CharacterComposer::CreateRenderTargets() {
    // Named after the character, so a written target says whose it is.
    const std::string owner = GetGameObject().GetName();
    auto make = [&owner](int size, const char* part) {
        auto target = std::make_shared<Platform::RenderTexture>(
            size, size, 0, Platform::RenderTextureFormat::ARGB32);
        target->SetName(owner + "." + part);
        target->Create();
        return target;
    };
    m_renderedHairDiffuse = make(256, "HairDiffuse");
    m_renderedFacialHairDiffuse = make(256, "FacialHairDiffuse");
    m_renderedHeadDiffuse = make(512, "HeadDiffuse");
    m_renderedHeadNormal = make(512, "HeadNormal");
    m_renderedTorsoDiffuse = make(512, "TorsoDiffuse");
    m_renderedTorsoNormal = make(512, "TorsoNormal");
    m_renderedHandsDiffuse = make(256, "HandsDiffuse");
    m_renderedLegsDiffuse = make(256, "LegsDiffuse");
}

// Only HEAD and TORSO have a normal target. Asking for the normals of HANDS, or for a slot that is
// not painted, gives null, so callers have to test the result.
CharacterComposer::RenderTargetPtr CharacterComposer::GetRenderTarget(EObjectSlot slot,
                                                                      bool normal) const {
    switch (slot) {
        case EObjectSlot::HAIR:
            return normal ? nullptr : m_renderedHairDiffuse;
        case EObjectSlot::BEARD:
            return normal ? nullptr : m_renderedFacialHairDiffuse;
        case EObjectSlot::HEAD:
            return normal ? m_renderedHeadNormal : m_renderedHeadDiffuse;
        case EObjectSlot::TORSO:
            return normal ? m_renderedTorsoNormal : m_renderedTorsoDiffuse;
        case EObjectSlot::HANDS:
            return normal ? nullptr : m_renderedHandsDiffuse;
        case EObjectSlot::LEGS:
            return normal ? nullptr : m_renderedLegsDiffuse;
        default:
            return nullptr;
    }
}

// Looks at the equipment as it is when the part is added, and leaves the renderer alone unless the
// slot's item is forged, not shared and has an effect.
void CharacterComposer::ApplyForgeEffect(EObjectSlot slot, bool skinned,
                                         Platform::Renderer* renderer) const {
    const char* key = ForgeKey(slot, skinned);
    const FightCharacter* fighter = m_fightCharacter.Get();
    if (!key || !fighter || !renderer)
        return;
    auto found = fighter->EquippedItems.find(key);
    if (found == fighter->EquippedItems.end() || !found->second)
        return;
    const InventoryItem& item = *found->second;
    if (item.IsSharedItem || !item.ItemInfo.IsForged || item.EffectId == -1)
        return;
    ForgeShadersData::SetEffect(*renderer, item.EffectId);
}

// Passing no bone means the meshes are bound to the skeleton through boneMap.
Platform::Task<void> CharacterComposer::AddSkinnedObject(EObjectSlot slot, std::string partName,
                                                         EItemType itemType,
                                                         bool dontReplaceTextures) {
    co_await AddSkinnedObject(slot, std::move(partName), EBone::NONE, itemType,
                              dontReplaceTextures);
}

// The name is taken by value because the coroutine needs it after the load has suspended it. The
// slot is cleared before loading, so it is bare during the wait and stays bare when the template
// cannot be loaded.
Platform::Task<void> CharacterComposer::AddSkinnedObject(EObjectSlot slot, std::string partName,
                                                         EBone bone, EItemType itemType,
                                                         bool dontReplaceTextures) {
    EnsureSetUp();
    RemoveAllObjectsOfTheSlot(slot);
    // A legs part can fill two lists, its solid pieces and its cloth. Both have to go, or the old
    // cloth would hang on the new legs.
    if (slot == EObjectSlot::LEGS)
        RemoveAllObjectsOfTheSlot(EObjectSlot::LEGS_CLOTH);
    Platform::Ref<WearableObject> firstArmour;
    bool cloth = false;
    if (IsNoPart(partName))
        co_return;
    Platform::PrefabAssetPtr part =
        co_await Platform::PrefabLoader::LoadAsync(K_PARTS_FOLDER + partName);
    if (!part)
        co_return;
    // The part's sub-objects as its CharacterPartInfo lists them, read from
    // the template itself: only the listed nodes are instantiated.
    std::vector<SubObjectEntry> entries = ReadSubObjects(*part);
    for (const auto& entry : entries) {
        // A bad entry costs only its own piece; the rest of the part is still put on.
        if (!entry.node) {
            Platform::Log::Error(K_TAG, "Object " + part->Root().name + " has errors.");
            continue;
        }
        const std::string& nodePath = part->Node(*entry.node).path;
        Platform::PrefabInstantiateOptions options;
        options.node = nodePath;
        Platform::Ref<Platform::GameObject> instance = part->Instantiate(options);
        if (!instance)
            continue;
        auto renderer = instance->GetComponent<Platform::SkinnedMeshRenderer>();
        ApplyForgeEffect(slot, true, renderer.Get());
        Platform::Transform& t = instance->GetTransform();
        t.SetParent(&GetTransform(), false);
        t.SetLocalPosition({0, 0, 0});
        // glm::quat takes w first, so this is no rotation.
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));

        if (slot == EObjectSlot::HEAD) {
            m_nakedHeadObject = instance;
        } else if (slot == EObjectSlot::TORSO || slot == EObjectSlot::HANDS ||
                   slot == EObjectSlot::LEGS) {
            // This has to look at the template's own name, before the step below replaces it with
            // partName. The torso object remembered here is where SetBloodDecals later finds the
            // skin to stain.
            if (ContainsNaked(instance->GetName())) {
                if (slot == EObjectSlot::TORSO)
                    m_nakedTorsoObject = instance;
                else if (slot == EObjectSlot::HANDS)
                    m_nakedHandsObject = instance;
                else
                    m_nakedLegsObject = instance;
            }
        }
        // Legs pieces keep their template names, less the clone suffix, because the cloth piece is
        // told from the others by name. Pieces of other slots all take the part's name.
        if (slot == EObjectSlot::LEGS) {
            instance->SetName(CleanCloneSuffix(instance->GetName()));
            if (instance->GetName() == "naked_cloth") {
                // Every later entry of this part counts as cloth too.
                cloth = true;
                m_nakedLegsClothObject = instance;
            }
        } else {
            instance->SetName(partName);
        }
        if (!renderer) {
            Platform::Log::Error(K_TAG, "part \"" + partName + "\" sub-object \"" +
                                            instance->GetName() + "\" has no skinned mesh");
            Platform::Destroy(instance);
            continue;
        }
        renderer->SetUpdateWhenOffscreen(true);

        // One WearableObject stands for each armour slot. With CHEST free, the first piece of a
        // two-piece torso part is registered; the second finds the slot filled, loses its own
        // WearableObject and has its renderer added to the first one's sub-objects.
        if (!cloth && itemType == EItemType::WEARABLE &&
            !instance->GetComponent<WearableObject>()) {
            auto wearable = instance->AddComponent<WearableObject>();
            if (!firstArmour)
                firstArmour = wearable;
            const EWearableObjectType armourSlot = ArmourSlotOf(slot);
            if (SlotAlreadyFilled(armourSlot)) {
                Platform::Destroy(wearable);
                // When this piece is the part's first, firstArmour is the very component just
                // destroyed, so the renderer goes to the armour already registered for the slot.
                if (firstArmour && firstArmour != wearable)
                    firstArmour->m_clothSubObjects.push_back(renderer);
                else if (auto registered = m_armorObjects[armourSlot])
                    registered->m_clothSubObjects.push_back(renderer);
            } else if ((slot == EObjectSlot::TORSO || slot == EObjectSlot::HANDS ||
                        slot == EObjectSlot::LEGS) &&
                       instance->GetComponent<Platform::Cloth>()) {
                // Cloth armour stays unregistered.
            } else {
                // Because cloth pieces do not claim the slot, a later piece without cloth can
                // still take it.
                m_armorObjects[armourSlot] = wearable;
            }
        }

        if (bone == EBone::NONE) {
            const auto& bones = renderer->GetBones();
            // Skin weights refer to bones by position, so the new list keeps the order and length
            // of the old one and only swaps each bone for its namesake on this character. The
            // first unknown name ends the loop: if the third of four bones is unknown, two are
            // mapped and two entries stay empty, and that list is still set.
            std::vector<Platform::Ref<Platform::Transform>> mapped(bones.size());
            for (size_t i = 0; i < bones.size(); ++i) {
                const Platform::Transform* b = bones[i].Get();
                const std::string name = b ? b->GetGameObject().GetName() : std::string();
                auto found = boneMap.find(name);
                if (found == boneMap.end()) {
                    Platform::Log::Info(K_TAG,
                                        "Unable to map bone \"" + name + "\" to target skeleton.");
                    break;
                }
                mapped[i] = found->second;
            }
            renderer->SetBones(std::move(mapped));
            renderer->SetRootBone(rootBone);
        } else if (bone == EBone::HEAD) {
            // A piece hung on the head keeps the bones of its template and simply moves with the
            // head bone.
            t.SetParent(headBoneTransform.Get(), false);
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        }

        // A piece without a mesh is reported but still kept and recorded. Bounds are recalculated
        // only where the mesh data can be read.
        if (!renderer->GetSharedMesh()) {
            Platform::Log::Error(K_TAG,
                                 "El objeto " + instance->GetName() + " no tiene 'sharedMesh'.");
        } else if (renderer->GetSharedMesh()->IsReadable()) {
            renderer->GetSharedMesh()->RecalculateBounds();
        }

        // Indexing creates the entry even when nothing is added to it. After a legs piece both the
        // LEGS and LEGS_CLOTH lists exist, though one may be empty.
        skinnedObjects[slot];
        if (slot == EObjectSlot::LEGS)
            skinnedObjects[EObjectSlot::LEGS_CLOTH];
        skinnedObjects[cloth ? EObjectSlot::LEGS_CLOTH : slot].push_back(renderer);

        if (entry.useFacialAnimation && !cloth) {
            if (auto* face = m_facialController.Get()) {
                if (entry.facialAnimationMaster)
                    face->SetMasterMesh(renderer.Get());
                else
                    face->AddMeshToControl(renderer.Get());
            }
        }
        // Cloth keeps the textures of its template even when replacement is wanted.
        if (!dontReplaceTextures && !cloth)
            ReplaceTexturesIfNeeded(slot, renderer.Get(), nullptr);
        if (auto clothPiece = instance->GetComponent<Platform::Cloth>()) {
            m_clothComponents.push_back(clothPiece);
            // Cloth waits switched off until EnableClothIfNeeded is called.
            clothPiece->SetEnabled(false);
        }
        PutOnLayer(*instance, "CharacterMesh");
    }
    // Failed entries are skipped with continue rather than by leaving the method, so that the
    // loaded template is released here.
    Platform::PrefabLoader::Release(part);
}

// The whole template becomes one instance with a single renderer recorded for the slot, unlike a
// skinned part with its list of pieces. As there, the slot is emptied before the load, so a failed
// load leaves it bare.
Platform::Task<void> CharacterComposer::AddNotSkinnedObject(EObjectSlot slot, std::string partName,
                                                            EBone bone, EItemType itemType,
                                                            bool dontReplaceTextures) {
    EnsureSetUp();
    RemoveAllObjectsOfTheSlot(slot);
    if (IsNoPart(partName))
        co_return;
    Platform::PrefabAssetPtr part =
        co_await Platform::PrefabLoader::LoadAsync(K_PARTS_FOLDER + partName);
    if (!part)
        co_return;
    Platform::Ref<Platform::GameObject> instance = part->Instantiate();
    if (!instance) {
        // The template is already loaded at this point, so this early way out has to release it
        // too.
        Platform::PrefabLoader::Release(part);
        co_return;
    }
    auto renderer = instance->GetComponent<Platform::Renderer>();
    ApplyForgeEffect(slot, false, renderer.Get());
    Platform::Transform& t = instance->GetTransform();
    if (bone == EBone::LEFT_HAND || bone == EBone::RIGHT_HAND) {
        const bool right = bone == EBone::RIGHT_HAND;
        // A template may bring its own PickableObject, with a grip anchor set; one is added only
        // when it has none.
        auto held = instance->GetComponent<PickableObject>();
        if (!held)
            held = instance->AddComponent<PickableObject>();
        PutOnLayer(*instance, "PickableObject");
        Platform::Transform* hand =
            right ? rightHandBoneTransform.Get() : leftHandBoneTransform.Get();
        t.SetParent(hand, false);
        (right ? m_rightHandPickableObject : m_leftHandPickableObject) = held;
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        held->SetAsPickedObject(true, right);
        if (Platform::Transform* anchor = held->m_handAnchor.Get(); anchor && hand) {
            // The grip point sits on the hand bone.
            t.SetLocalRotation(glm::inverse(anchor->GetLocalRotation()));
            // The rotation is set first because turning the object also moves its anchor. With the
            // hand and the object's origin at height 0 and the anchor at 0.2, the object moves to
            // -0.2, which brings the anchor to 0, on the hand. Without an anchor the object's
            // origin stays on the hand.
            t.SetPosition(hand->GetPosition() + (t.GetPosition() - anchor->GetPosition()));
        }
    } else if (bone == EBone::HEAD) {
        t.SetParent(headBoneTransform.Get(), false);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        PutOnLayer(*instance, "CharacterMesh");
        if (itemType == EItemType::WEARABLE && !instance->GetComponent<WearableObject>()) {
            auto wearable = instance->AddComponent<WearableObject>();
            const EWearableObjectType armourSlot = ArmourSlotOf(slot);
            // The slot keeps the armour registered first; the extra component is dropped, but the
            // piece itself stays on the head.
            if (SlotAlreadyFilled(armourSlot))
                Platform::Destroy(wearable);
            else
                m_armorObjects[armourSlot] = wearable;
        }
    }
    notSkinnedObjects[slot] = renderer;
    if (!dontReplaceTextures)
        ReplaceTexturesIfNeeded(slot, renderer.Get(), nullptr);
    if (auto clothPiece = instance->GetComponent<Platform::Cloth>()) {
        m_clothComponents.push_back(clothPiece);
        clothPiece->SetEnabled(false);
    }
    Platform::PrefabLoader::Release(part);
}

// Both maps are searched whatever kind of part comes next, so a rigid part can replace a skinned
// one in the same slot and the other way round. A slot with nothing in it is left as it is.
void CharacterComposer::RemoveAllObjectsOfTheSlot(EObjectSlot slot) {
    if (auto found = skinnedObjects.find(slot); found != skinnedObjects.end()) {
        for (auto& renderer : found->second)
            if (renderer)
                DestroyNow(renderer->GetGameObject());
        skinnedObjects.erase(found);
    }
    if (auto found = notSkinnedObjects.find(slot); found != notSkinnedObjects.end()) {
        if (Platform::Renderer* renderer = found->second.Get()) {
            // The held object gets its own Delete call before its game object is destroyed.
            if (auto held = renderer->GetComponent<PickableObject>())
                held->Delete();
            Platform::Destroy(renderer->GetGameObject());
        }
        notSkinnedObjects.erase(found);
    }
}

// Only the presence of the key counts; the reference stored under it is not examined.
bool CharacterComposer::SlotAlreadyFilled(EWearableObjectType armorSlot) const {
    return m_armorObjects.count(armorSlot) > 0;
}

// Points materials at the slot's render target, or at the given texture for _MainTex. Hair and
// beard take it on all their materials. The other slots take it only on materials named as naked,
// so armour keeps its own look while the skin showing through it is painted.
void CharacterComposer::ReplaceTexturesIfNeeded(EObjectSlot slot, Platform::Renderer* renderer,
                                                const TexturePtr& texture) {
    if (!renderer)
        return;
    EnsureSetUp();
    bool set = false;
    for (const auto& material : renderer->GetMaterials()) {
        if (!material)
            continue;
        auto main = [&](const RenderTargetPtr& target) {
            material->SetTexture("_MainTex", texture ? texture : TexturePtr(target));
            set = true;
        };
        if (slot == EObjectSlot::HAIR) {
            main(m_renderedHairDiffuse);
            continue;
        }
        if (slot == EObjectSlot::BEARD) {
            main(m_renderedFacialHairDiffuse);
            continue;
        }
        if (!ContainsNaked(material->GetName()))
            continue;
        switch (slot) {
            case EObjectSlot::HEAD:
                main(m_renderedHeadDiffuse);
                // The main texture is normally the render target itself, so later painting shows
                // at once. The normal map is a converted copy made now, so new painting of the
                // normals needs another call to reach the material. A given texture does not
                // replace the normals.
                material->SetTexture("_BumpMap", NormalMap(m_renderedHeadNormal));
                break;
            case EObjectSlot::TORSO:
                main(m_renderedTorsoDiffuse);
                material->SetTexture("_BumpMap", NormalMap(m_renderedTorsoNormal));
                break;
            case EObjectSlot::HANDS:
                main(m_renderedHandsDiffuse);
                break;
            case EObjectSlot::LEGS:
                main(m_renderedLegsDiffuse);
                break;
            default:
                break;
        }
    }
    // Recorded only when some material was changed, so a renderer without skin or hair materials
    // does not take the slot's place here.
    if (set)
        m_renderers[slot] = Platform::Ref<Platform::Renderer>(renderer);
}

std::shared_ptr<Platform::Texture2D> CharacterComposer::NormalMap(const RenderTargetPtr& target) {
    if (!target)
        return nullptr;
    // ReadPixels reads from the active render target, so the target is made active first and
    // released again once the copy is done.
    Platform::RenderTexture::SetActive(target);
    const int width = target->GetWidth();
    const int height = target->GetHeight();
    auto texture =
        std::make_shared<Platform::Texture2D>(width, height, Platform::TextureFormat::RGBA32, true);
    texture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0, false);
    std::vector<Platform::Color32> pixels = texture->GetPixels32();
    // Moves red into alpha and copies green into red, the layout of a packed normal map with x in
    // alpha and y in green. A pixel of red 200, green 120, blue 255 becomes 120, 120, 255 with
    // alpha 200; the old alpha is lost.
    for (Platform::Color32& p : pixels) p = {p.g, p.g, p.b, p.r};
    texture->SetPixels32(pixels);
    texture->Apply();
    Platform::RenderTexture::SetActive(nullptr);
    return texture;
}

// Gives a separate copy of the target as it looks now, with channels unchanged, unlike NormalMap.
// Later painting does not reach the copy; a null target gives null.
std::shared_ptr<Platform::Texture2D> CharacterComposer::CloneToTexture2D(
    const RenderTargetPtr& target) {
    if (!target)
        return nullptr;
    Platform::RenderTexture::SetActive(target);
    auto texture = std::make_shared<Platform::Texture2D>(target->GetWidth(), target->GetHeight(),
                                                         Platform::TextureFormat::RGBA32, false);
    texture->ReadPixels(
        {0, 0, static_cast<float>(target->GetWidth()), static_cast<float>(target->GetHeight())}, 0,
        0, false);
    texture->Apply();
    Platform::RenderTexture::SetActive(nullptr);
    return texture;
}

// A null texture takes the decal off again. For chest armour the stage is read from
// m_currentDecals, so it has to be current before this is called.
void CharacterComposer::SetDecalsToAllMaterials(Platform::Renderer* renderer,
                                                const TexturePtr& texture, bool isChestArmour) {
    if (!renderer)
        return;
    for (const auto& material : renderer->GetMaterials()) {
        if (!material)
            continue;
        // Bare skin showing through armour bleeds like the bare torso.
        if (isChestArmour && m_currentDecals > 0 && ContainsNaked(material->GetName()) &&
            m_currentDecals <= static_cast<int>(m_nakedTorsoBloodDecals.size()))
            material->SetTexture("_DetailAlbedoMap", m_nakedTorsoBloodDecals[m_currentDecals - 1]);
        else
            material->SetTexture("_DetailAlbedoMap", texture);
    }
}

void CharacterComposer::SetBloodDecals(float lifeLeft) {
    // The renderers are looked up on first need and kept. Once a kept one is gone its reference
    // tests false, and the next call looks it up again on the part worn by then.
    if (!m_nakedHeadSMR && m_nakedHeadObject)
        m_nakedHeadSMR = m_nakedHeadObject->GetComponent<Platform::SkinnedMeshRenderer>();
    if (!m_nakedTorsoSMR && m_nakedTorsoObject) {
        m_nakedTorsoSMR = m_nakedTorsoObject->GetComponent<Platform::SkinnedMeshRenderer>();
        m_nakedTorsoInstanced = std::make_unique<RendererInstanced>(m_nakedTorsoSMR.Get());
    }
    if (!m_torsoSMR) {
        auto chest = m_armorObjects.find(EWearableObjectType::CHEST);
        if (chest != m_armorObjects.end() && chest->second)
            m_torsoSMR = chest->second->GetComponent<Platform::SkinnedMeshRenderer>();
    }
    // An unhurt character that has never bled has its decals cleared on each call, which also
    // covers parts put on since the last one.
    if (lifeLeft == 1.0f && m_currentDecals == 0) {
        SetDecalsToAllMaterials(m_nakedHeadSMR.Get(), nullptr, false);
        SetDecalsToAllMaterials(m_nakedTorsoSMR.Get(), nullptr, false);
        SetDecalsToAllMaterials(m_torsoSMR.Get(), nullptr, false);
        return;
    }
    // Life is a fraction: 0.8 gives stage 1, 0.5 gives stage 2 and 0.2 gives stage 3. The limits
    // belong to the lighter stage, so exactly 0.66 is still stage 1.
    const int stage = lifeLeft >= 0.66f ? 1 : lifeLeft >= 0.33f ? 2 : 3;
    // Full life after a wound leaves the blood as it was. Partial healing does lower the stage:
    // going from 0.2 to 0.7 changes the decals from stage 3 to stage 1.
    if (lifeLeft == 1.0f || stage == m_currentDecals)
        return;
    // Stored before the calls below because SetDecalsToAllMaterials reads it to choose the blood
    // for skin under chest armour.
    m_currentDecals = stage;
    auto decal = [stage](const std::vector<TexturePtr>& set) {
        // Stages count from 1 and the pictures from 0. A set with only two pictures gives null at
        // stage 3, which clears the decal.
        return stage <= static_cast<int>(set.size()) ? set[stage - 1] : nullptr;
    };
    SetDecalsToAllMaterials(m_nakedHeadSMR.Get(), decal(m_nakedHeadBloodDecals), false);
    SetDecalsToAllMaterials(m_nakedTorsoSMR.Get(), decal(m_nakedTorsoBloodDecals), false);
    SetDecalsToAllMaterials(m_torsoSMR.Get(), decal(m_torsoBloodDecals), true);
}

// Without a head bone the answer is a point 1.7 units above the character's origin, about where a
// head would be.
glm::vec3 CharacterComposer::GetHeadBonePosition() const {
    if (const Platform::Transform* head = headBoneTransform.Get())
        return head->GetPosition();
    return GetTransform().GetPosition() + glm::vec3(0, 1.7f, 0);
}

// Acts on the pieces collected so far; cloth added later starts switched off and needs another
// call. Pieces destroyed since they were collected are passed over.
void CharacterComposer::EnableClothIfNeeded() {
    if (!clothShouldBeEnabled)
        return;
    for (auto& cloth : m_clothComponents)
        if (cloth)
            cloth->SetEnabled(true);
}

// Switching on takes effect at once, while switching off waits for three physics steps. The
// last-blow mark is passed on only when switching off.
void CharacterComposer::SetPickableObjectInUse(bool rightHand, bool inUse, bool isAttack,
                                               bool isLastBlow) {
    Platform::Ref<PickableObject> held =
        rightHand ? m_rightHandPickableObject : m_leftHandPickableObject;
    if (!held)
        return;
    if (inUse) {
        held->SetInUse(true, isAttack, false);
        return;
    }
    StartRoutine(SwitchOffAfterPhysicsSteps(held, isAttack, isLastBlow));
}

// The routine holds its own reference to the object, so the right one is switched off even if the
// hand holds something else by then. It is tested after the wait because the object may be gone.
Platform::Routine CharacterComposer::SwitchOffAfterPhysicsSteps(Platform::Ref<PickableObject> held,
                                                                bool isAttack, bool isLastBlow) {
    co_await Platform::WaitForFixedUpdate{};
    co_await Platform::WaitForFixedUpdate{};
    co_await Platform::WaitForFixedUpdate{};
    if (held)
        held->SetInUse(false, isAttack, isLastBlow);
}

// The object leaves the hand where it is in the world before it stops being a picked object, and
// is thrown only afterwards. The hand's reference is kept, so later calls for that hand still
// reach the dropped object.
void CharacterComposer::DropPickableObject(bool rightHand, glm::vec3 dropSpeed) {
    Platform::Ref<PickableObject> held =
        rightHand ? m_rightHandPickableObject : m_leftHandPickableObject;
    if (!held)
        return;
    held->GetTransform().SetParent(nullptr, true);
    held->SetAsPickedObject(false, false);
    StartRoutine(ThrowAfterFrame(held, dropSpeed));
}

Platform::Routine CharacterComposer::ThrowAfterFrame(Platform::Ref<PickableObject> held,
                                                     glm::vec3 speed) {
    // The body is found before the wait and tested after it. An object without a Rigidbody is let
    // go but not thrown.
    Platform::Ref<Platform::Rigidbody> body =
        held ? held->GetComponent<Platform::Rigidbody>() : Platform::Ref<Platform::Rigidbody>{};
    co_await Platform::WaitForSeconds{Platform::Time::DeltaTime()};
    if (!body)
        co_return;
    body->AddForce(speed, Platform::EForceMode::IMPULSE);
    const glm::vec3 torque{Platform::Random::Value() * 5.0f, Platform::Random::Value() * 5.0f,
                           Platform::Random::Value() * 5.0f};
    body->AddRelativeTorque(torque, Platform::EForceMode::IMPULSE);
}

// Colours what is worn at this moment, skinned and rigid alike; a part added later keeps the
// emission of its own materials until the next call.
void CharacterComposer::SetEmissionColor(Platform::Color colour) {
    auto paint = [&](Platform::Renderer* renderer) {
        if (!renderer)
            return;
        for (const auto& material : renderer->GetMaterials())
            if (material)
                material->SetColor("_EmissionColor", colour);
    };
    for (auto& [slot, list] : skinnedObjects)
        for (auto& renderer : list) paint(renderer.Get());
    for (auto& [slot, renderer] : notSkinnedObjects) paint(renderer.Get());
}

// Reaches only what the hands hold now, so it has to follow the arming of the character and be
// repeated for a new weapon.
void CharacterComposer::InitPickableObjects(FightCharacter& fighter) {
    for (PickableObject* held : {m_leftHandPickableObject.Get(), m_rightHandPickableObject.Get()})
        if (held)
            held->Init(&fighter);
}

void CharacterComposer::Rebind() {
    if (auto animator = GetComponent<Platform::Anim::Animator>())
        animator->Rebind();
}

// Null empties the hand's reference. The object held before is neither destroyed nor detached
// here.
void CharacterComposer::SetLeftHandPickableObject(PickableObject* object) {
    m_leftHandPickableObject =
        object ? Platform::Ref<PickableObject>(object) : Platform::Ref<PickableObject>{};
}

void CharacterComposer::SetRightHandPickableObject(PickableObject* object) {
    m_rightHandPickableObject =
        object ? Platform::Ref<PickableObject>(object) : Platform::Ref<PickableObject>{};
}

}  // namespace Korvane
