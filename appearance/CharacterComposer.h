#pragma once
// Dresses a fighter's model part by part on one reference skeleton: skinned
// parts have their bones remapped by name, rigid parts hang from the head
// bone, weapons and shields sit in the hands. Keeps what fills each slot,
// the worn armour and the held objects; owns the eight render targets the
// texture generators paint into and swaps them into the bare-body
// materials; shows blood decals as life drops; collects cloth pieces.
//
// It decides nothing about equipment: the fighter says which part goes into
// which slot and awaits each add before the next (two adds for one slot in
// flight would both place their objects).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appearance/EBone.h"
#include "combat/ICharacterComposer.h"
#include "foundation/data/ItemEnums.h"
#include "platform/core/Task.h"

namespace Platform {
class Cloth;
class MeshRenderer;
class RenderTexture;
class Renderer;
class SkinnedMeshRenderer;
class Texture;
class Texture2D;
class Transform;
}  // namespace Platform

namespace Korvane {

class FacialController;
class FightCharacter;
class PickableObject;
class RendererInstanced;
class WearableObject;

class CharacterComposer : public ICharacterComposer {
public:
    using TexturePtr = std::shared_ptr<Platform::Texture>;
    using RenderTargetPtr = std::shared_ptr<Platform::RenderTexture>;

    CharacterComposer();
    ~CharacterComposer() override;

    Platform::Ref<Platform::SkinnedMeshRenderer> dummyMesh;
    bool destroyDummy = true;
    Platform::Ref<Platform::Transform> rootBone;
    Platform::Ref<Platform::Transform> headBoneTransform;
    Platform::Ref<Platform::Transform> leftHandBoneTransform;
    Platform::Ref<Platform::Transform> rightHandBoneTransform;
    // Stages 1, 2, 3.
    std::vector<TexturePtr> m_nakedHeadBloodDecals;
    std::vector<TexturePtr> m_nakedTorsoBloodDecals;
    std::vector<TexturePtr> m_torsoBloodDecals;
    Platform::Ref<Platform::GameObject> m_nakedHeadObject;
    Platform::Ref<Platform::GameObject> m_nakedTorsoObject;
    Platform::Ref<Platform::GameObject> m_nakedHandsObject;
    Platform::Ref<Platform::GameObject> m_nakedLegsObject;
    Platform::Ref<Platform::GameObject> m_nakedLegsClothObject;
    bool clothShouldBeEnabled = true;
    std::map<EObjectSlot, std::vector<Platform::Ref<Platform::SkinnedMeshRenderer>>> skinnedObjects;
    std::map<EObjectSlot, Platform::Ref<Platform::Renderer>> notSkinnedObjects;
    std::map<std::string, Platform::Ref<Platform::Transform>> boneMap;
    Platform::Ref<PickableObject> m_leftHandPickableObject;
    Platform::Ref<PickableObject> m_rightHandPickableObject;
    std::map<EWearableObjectType, Platform::Ref<WearableObject>> m_armorObjects;
    Platform::Ref<FightCharacter> m_fightCharacter;
    Platform::Ref<FacialController> m_facialController;
    RenderTargetPtr m_renderedHairDiffuse;
    RenderTargetPtr m_renderedFacialHairDiffuse;
    RenderTargetPtr m_renderedHeadDiffuse;
    RenderTargetPtr m_renderedHeadNormal;
    RenderTargetPtr m_renderedTorsoDiffuse;
    RenderTargetPtr m_renderedTorsoNormal;
    RenderTargetPtr m_renderedHandsDiffuse;
    RenderTargetPtr m_renderedLegsDiffuse;
    int m_currentDecals = 0;
    Platform::Ref<Platform::SkinnedMeshRenderer> m_nakedHeadSMR;
    Platform::Ref<Platform::SkinnedMeshRenderer> m_nakedTorsoSMR;
    Platform::Ref<Platform::SkinnedMeshRenderer> m_torsoSMR;
    std::unique_ptr<RendererInstanced> m_nakedTorsoInstanced;
    std::vector<Platform::Ref<Platform::Cloth>> m_clothComponents;
    std::map<EObjectSlot, Platform::Ref<Platform::Renderer>> m_renderers;

    Platform::Task<void> AddSkinnedObject(EObjectSlot slot, std::string partName,
                                          EItemType itemType, bool dontReplaceTextures);
    Platform::Task<void> AddSkinnedObject(EObjectSlot slot, std::string partName, EBone bone,
                                          EItemType itemType, bool dontReplaceTextures);
    Platform::Task<void> AddNotSkinnedObject(EObjectSlot slot, std::string partName, EBone bone,
                                             EItemType itemType, bool dontReplaceTextures);
    void RemoveAllObjectsOfTheSlot(EObjectSlot slot);
    bool SlotAlreadyFilled(EWearableObjectType armorSlot) const;
    void ReplaceTexturesIfNeeded(EObjectSlot slot, Platform::Renderer* renderer,
                                 const TexturePtr& texture);
    // A new readable texture with mips, each pixel (r, g, b, a) -> (g, g, b, r).
    static std::shared_ptr<Platform::Texture2D> NormalMap(const RenderTargetPtr& target);
    static std::shared_ptr<Platform::Texture2D> CloneToTexture2D(const RenderTargetPtr& target);
    // The render target a slot's generator paints into; null for other slots.
    RenderTargetPtr GetRenderTarget(EObjectSlot slot, bool normal = false) const;

    void SetBloodDecals(float lifeLeft) override;
    glm::vec3 GetHeadBonePosition() const override;
    void EnableClothIfNeeded();
    void SetPickableObjectInUse(bool rightHand, bool inUse, bool isAttack,
                                bool isLastBlow) override;
    void DropPickableObject(bool rightHand, glm::vec3 dropSpeed) override;
    void SetEmissionColor(Platform::Color colour) override;
    void InitPickableObjects(FightCharacter& fighter) override;
    void Rebind();

    PickableObject* GetLeftHandPickableObject() const { return m_leftHandPickableObject.Get(); }
    PickableObject* GetRightHandPickableObject() const { return m_rightHandPickableObject.Get(); }
    void SetLeftHandPickableObject(PickableObject* object);
    void SetRightHandPickableObject(PickableObject* object);
    std::map<EWearableObjectType, Platform::Ref<WearableObject>>& GetArmorObjects() {
        return m_armorObjects;
    }

    // Builds the bone map from the dummy mesh (a later bone of one name wins).
    void BuildBoneMap();

protected:
    void Awake() override;
    void Start() override;

private:
    void EnsureSetUp();
    void CreateRenderTargets();
    void ApplyForgeEffect(EObjectSlot slot, bool skinned, Platform::Renderer* renderer) const;
    void SetDecalsToAllMaterials(Platform::Renderer* renderer, const TexturePtr& texture,
                                 bool isChestArmour);
    Platform::Routine SwitchOffAfterPhysicsSteps(Platform::Ref<PickableObject> object,
                                                 bool isAttack, bool isLastBlow);
    Platform::Routine ThrowAfterFrame(Platform::Ref<PickableObject> object, glm::vec3 speed);

    bool m_boneMapBuilt = false;
};

}  // namespace Korvane
