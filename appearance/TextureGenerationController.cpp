/*
 * Paints one character's look through a set of generators and turns the results into plain
 * textures, one slot at a time. A static table ties each slot to its generators, its targets in
 * the composer and its baked copy, and the assign, bake and release steps all walk it. A camera's
 * target texture doubles as state: while it is set there is a picture to bake and release, and the
 * release clears it. Generators can vanish during a wait, so the steps look them up again
 * afterwards and skip missing ones.
 */
#include "appearance/TextureGenerationController.h"

#include "appearance/CharacterComposer.h"
#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/FacialController.h"
#include "combat/FightCharacter.h"
#include "combat/ICreationScenePresence.h"
#include "combat/IMainMenuPresence.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace Korvane {

namespace {

constexpr const char* K_TAG = "TextureGenerationController";

// Null both for a missing generator and for one without a camera, so callers need only one test.
Platform::Camera* CameraOf(CustomizedTextureGenerator* generator) {
    return generator ? generator->m_currentCamera.Get() : nullptr;
}

using Controller = TextureGenerationController;

// Each slot's picture: the generator that paints it, the composer's target it
// is painted into and the texture it is baked to, and the normal map's
// generator and target where the slot has one. In the order the pictures are
// assigned, baked and released.
struct SlotPictures {
    EObjectSlot slot;
    Controller::GeneratorRef Controller::*colour;
    Controller::TargetPtr CharacterComposer::*colourTarget;
    Controller::TexturePtr Controller::*baked;
    Controller::GeneratorRef Controller::*normal = nullptr;
    Controller::TargetPtr CharacterComposer::*normalTarget = nullptr;
};

// Pointers to members let one constant table serve every controller: the loops apply them to their
// own controller and composer. Hair, hands, legs and beard leave both normal entries null, so
// these must be tested before they are applied.
constexpr SlotPictures K_SLOT_PICTURES[] = {
    {EObjectSlot::HAIR, &Controller::m_texGenHair, &CharacterComposer::m_renderedHairDiffuse,
     &Controller::hairTex},
    {EObjectSlot::HEAD, &Controller::m_texGenHead, &CharacterComposer::m_renderedHeadDiffuse,
     &Controller::headTex, &Controller::m_texGenHeadNormal,
     &CharacterComposer::m_renderedHeadNormal},
    {EObjectSlot::TORSO, &Controller::m_texGenTorso, &CharacterComposer::m_renderedTorsoDiffuse,
     &Controller::torsoTex, &Controller::m_texGenTorsoNormal,
     &CharacterComposer::m_renderedTorsoNormal},
    {EObjectSlot::HANDS, &Controller::m_texGenHands, &CharacterComposer::m_renderedHandsDiffuse,
     &Controller::handsTex},
    {EObjectSlot::LEGS, &Controller::m_texGenLegs, &CharacterComposer::m_renderedLegsDiffuse,
     &Controller::legsTex},
    {EObjectSlot::BEARD, &Controller::m_texGenBeard,
     &CharacterComposer::m_renderedFacialHairDiffuse, &Controller::beardTex},
};

}  // namespace

void TextureGenerationController::Awake() {
    // A composer assigned beforehand is kept; only an empty reference is filled from the same
    // object.
    if (!m_charComposer)
        m_charComposer = GetComponent<CharacterComposer>();
}

float TextureGenerationController::BaseX() const {
    const CharacterComposer* composer = m_charComposer.Get();
    const FightCharacter* fighter = composer ? composer->m_fightCharacter.Get() : nullptr;
    // A missing composer or fighter counts as index 0, and every other index shares the same -50.
    return fighter && fighter->m_characterIndex != 0 ? -50.0f : 0.0f;
}

// Returns a reference into the database, which is created if there is none yet, so edits to the
// record are seen without fetching it again. Without a fighter the player's record is used. The
// choice rests on IsPlayer, not on the character index that BaseX tests.
CharacterCustomizableData& TextureGenerationController::GetCharacterCustomizableData() const {
    CustomizationDatabase* database = CustomizationDatabase::GetInstance();
    if (!database)
        database = &CustomizationDatabase::Create();
    const CharacterComposer* composer = m_charComposer.Get();
    const FightCharacter* fighter = composer ? composer->m_fightCharacter.Get() : nullptr;
    return !fighter || fighter->IsPlayer() ? database->PlayerData : database->EnemyData;
}

void TextureGenerationController::AssignCharacterCustomizableData() {
    // The record is chosen once and then kept. A fighter that is attached or changed later does
    // not switch it unless the pointer is first set back to null.
    if (!m_characterCustomizableData)
        m_characterCustomizableData = &GetCharacterCustomizableData();
}

void TextureGenerationController::ApplyFacialShape() {
    CharacterComposer* composer = m_charComposer.Get();
    if (!composer)
        return;
    // The composer's own face controller comes first; the fighter's is asked for only when that
    // one is missing.
    FacialController* face = composer->m_facialController.Get();
    if (!face)
        if (FightCharacter* fighter = composer->m_fightCharacter.Get())
            face = fighter->GetFacialController();
    if (!face)
        return;
    // Dereferenced without a test, so AssignCharacterCustomizableData has to run before this
    // method, as both callers make sure.
    const CharacterCustomizableData& data = *m_characterCustomizableData;
    // The face takes weights from 0 to 100, hence the factor: 0.35 in the record becomes 35.
    face->SetFacialShape(data.AfricanValue * 100.0f, data.AsianValue * 100.0f,
                         data.SlimChinValue * 100.0f);
}

std::vector<CustomizedTextureGenerator*> TextureGenerationController::AllGenerators() const {
    // Built from the named fields because m_gens and m_normalGens leave out missing generators,
    // which would lose the fixed positions.
    return {m_texGenHair.Get(),  m_texGenHead.Get(),        m_texGenHeadNormal.Get(),
            m_texGenTorso.Get(), m_texGenTorsoNormal.Get(), m_texGenHands.Get(),
            m_texGenLegs.Get(),  m_texGenBeard.Get()};
}

void TextureGenerationController::InstantiateTextures() {
    AssignCharacterCustomizableData();
    // A repeated call keeps the existing generators and only sends the face weights again; Destroy
    // clears the flag so that new ones can be made.
    if (m_isInit) {
        ApplyFacialShape();
        return;
    }
    if (!m_textureGenerator)
        m_textureGenerator = Platform::PrefabLoader::Load(K_GENERATOR_TEMPLATE);
    // The method goes on without a template: make then returns empty references, both lists stay
    // empty and the later steps find nothing to paint.
    if (!m_textureGenerator)
        Platform::Log::Error(K_TAG, GetGameObject().GetName() +
                                        ": no texture generator template; nothing is painted");
    auto make = [this]() -> GeneratorRef {
        if (!m_textureGenerator)
            return {};
        Platform::Ref<Platform::GameObject> object = m_textureGenerator->Instantiate();
        if (!object)
            return {};
        GeneratorRef generator = object->GetComponent<CustomizedTextureGenerator>();
        // An instance without the component is destroyed at once, since nothing else would hold
        // it, and the caller gets an empty reference.
        if (!generator) {
            Platform::Log::Error(K_TAG, "the texture generator template has no generator");
            Platform::Destroy(object);
        }
        return generator;
    };
    m_texGenHair = make();
    m_texGenHead = make();
    m_texGenHeadNormal = make();
    m_texGenTorso = make();
    m_texGenTorsoNormal = make();
    m_texGenHands = make();
    m_texGenLegs = make();
    m_texGenBeard = make();
    m_gens.clear();
    m_normalGens.clear();
    for (GeneratorRef* g : {&m_texGenHair, &m_texGenHead, &m_texGenTorso, &m_texGenHands,
                            &m_texGenLegs, &m_texGenBeard})
        if (*g)
            m_gens.push_back(*g);
    for (GeneratorRef* g : {&m_texGenHeadNormal, &m_texGenTorsoNormal})
        if (*g)
            m_normalGens.push_back(*g);

    // m_gens[i] takes the slot at i, so this order must match the order in which m_gens is filled
    // above. The same holds for kNormalSlots and m_normalGens.
    static constexpr EObjectSlot kColourSlots[] = {EObjectSlot::HAIR,  EObjectSlot::HEAD,
                                                   EObjectSlot::TORSO, EObjectSlot::HANDS,
                                                   EObjectSlot::LEGS,  EObjectSlot::BEARD};
    static constexpr EObjectSlot kNormalSlots[] = {EObjectSlot::HEAD, EObjectSlot::TORSO};
    const float x = BaseX();
    auto place = [this](CustomizedTextureGenerator& generator, EObjectSlot slot, bool normal,
                        glm::vec3 position) {
        generator.m_slot = slot;
        generator.m_normalMap = normal;
        generator.m_characterComposer = m_charComposer;
        generator.GetTransform().SetParent(&GetTransform(), false);
        generator.GetTransform().SetLocalPosition(position);
        if (Platform::Camera* camera = generator.m_currentCamera.Get())
            camera->SetEnabled(false);
    };
    // The index sets the place in the row, 2 units apart and relative to this object. For a
    // fighter with index 1, legs (i = 4) stand at x = -50 + 8 = -42, y = -50, and the torso normal
    // (i = 1) at x = -48, y = -52. One loop serves both lists, so each index is checked against
    // both sizes.
    for (size_t i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        if (i < m_gens.size())
            if (CustomizedTextureGenerator* g = m_gens[i].Get())
                place(*g, kColourSlots[i], false, {x + 2.0f * fi, -50.0f, 0.0f});
        if (i < m_normalGens.size())
            if (CustomizedTextureGenerator* g = m_normalGens[i].Get()) {
                place(*g, kNormalSlots[i], true, {x + 2.0f * fi, -52.0f, 0.0f});
                // The torso normal is the exception among the cameras: it is switched on here and
                // stays on until ReleaseRenderTextures turns it off. This has to follow place,
                // which disables it.
                if (g->m_slot == EObjectSlot::TORSO)
                    if (Platform::Camera* camera = g->m_currentCamera.Get()) {
                        camera->GetGameObject().SetActive(true);
                        camera->SetEnabled(true);
                    }
            }
    }
    ApplyFacialShape();
    m_isInit = true;
}

void TextureGenerationController::AssignRenderTexture(EObjectSlot slot,
                                                      CustomizedTextureGenerator* colour,
                                                      const TargetPtr& colourTarget,
                                                      CustomizedTextureGenerator* normal,
                                                      const TargetPtr& normalTarget) {
    // The colour camera takes its target even when that is null, whereas the normal camera keeps
    // its present one unless a new target is given.
    if (Platform::Camera* camera = CameraOf(colour))
        camera->SetTargetTexture(colourTarget);
    if (normal && normalTarget)
        if (Platform::Camera* camera = CameraOf(normal))
            camera->SetTargetTexture(normalTarget);
    CharacterComposer* composer = m_charComposer.Get();
    if (!composer)
        return;
    // A slot the composer has no renderer for still gets its cameras bound. No baked texture is
    // passed yet; DisableCamera makes the same call with one.
    auto it = composer->m_renderers.find(slot);
    if (it != composer->m_renderers.end())
        composer->ReplaceTexturesIfNeeded(slot, it->second.Get(), nullptr);
}

Platform::Task<void> TextureGenerationController::AssignRenderTextures() {
    // All slots are bound before any generator draws, so that each draws into its new target.
    // Without a composer the binding is skipped, but the redraw and the one-frame wait still take
    // place.
    if (CharacterComposer* composer = m_charComposer.Get())
        for (const SlotPictures& s : K_SLOT_PICTURES)
            AssignRenderTexture(s.slot, (this->*s.colour).Get(), composer->*s.colourTarget,
                                s.normal ? (this->*s.normal).Get() : nullptr,
                                s.normalTarget ? composer->*s.normalTarget : TargetPtr());
    // The kept stacks drawn again into the (maybe re-made) targets.
    for (CustomizedTextureGenerator* generator : AllGenerators())
        if (generator)
            generator->Render();
    co_await Platform::Tasks::NextFrame();
}

Platform::Task<void> TextureGenerationController::RenderCustomizedTextures() {
    // Generators are set up one after another, each finished before the next starts: hair, head
    // normal, head, torso normal, torso, hands, legs, beard. Sizes and references are read anew on
    // each turn because Destroy may empty the lists during a wait, which would break a range loop.
    for (size_t i = 0; i < 6; ++i) {
        if (i < m_gens.size())
            if (CustomizedTextureGenerator* g = m_gens[i].Get()) {
                g->InitializeCustomizableData();
                co_await g->FirstSetup();
            }
        if (i < m_normalGens.size())
            if (CustomizedTextureGenerator* g = m_normalGens[i].Get()) {
                g->InitializeCustomizableData();
                co_await g->FirstSetup();
            }
    }
}

Platform::Task<void> TextureGenerationController::Render() {
    AssignCharacterCustomizableData();
    // The reference is used across waits, so the record must outlive this task. Beard index and
    // hair colours are copied now, while eyes, scars, paint and the rest are read after the beard
    // is done; an edit made in between reaches only the latter.
    const CharacterCustomizableData& data = *m_characterCustomizableData;
    const int beard = data.FacialHairIndex;
    const float white = data.WhiteHairColorValue, red = data.RedHairColorValue,
                yellow = data.YellowHairColorValue, black = data.BlackHairColorValue;
    CustomizedTextureGenerator* hair = m_texGenHair.Get();
    CustomizedTextureGenerator* head = m_texGenHead.Get();
    CustomizedTextureGenerator* headNormal = m_texGenHeadNormal.Get();
    CustomizedTextureGenerator* torso = m_texGenTorso.Get();
    CustomizedTextureGenerator* torsoNormal = m_texGenTorsoNormal.Get();
    CustomizedTextureGenerator* hands = m_texGenHands.Get();
    CustomizedTextureGenerator* legs = m_texGenLegs.Get();
    // Beard 1 is stubble, painted onto the head's own colour and normal pictures. Any other index
    // goes to the separate beard generator, with 1.0 in place of the record's black value, as for
    // the hair below.
    if (beard != 1) {
        // A model that showed another look's stubble (the arena's opponent) keeps none.
        for (CustomizedTextureGenerator* g : {head, headNormal})
            if (g)
                g->ForgetStubble();
        if (CustomizedTextureGenerator* g = m_texGenBeard.Get())
            co_await g->SetBeard(beard, false, white, red, yellow, 1.0f);
    } else {
        if (headNormal)
            co_await headNormal->SetBeard(1, true, white, red, yellow, black);
        // Looked up again because the head may have been destroyed while the head normal was being
        // waited for.
        if ((head = m_texGenHead.Get()))
            co_await head->SetBeard(beard, false, white, red, yellow, black);
    }
    // The generators may have gone with the model meanwhile.
    hair = m_texGenHair.Get();
    head = m_texGenHead.Get();
    headNormal = m_texGenHeadNormal.Get();
    torso = m_texGenTorso.Get();
    torsoNormal = m_texGenTorsoNormal.Get();
    hands = m_texGenHands.Get();
    legs = m_texGenLegs.Get();
    if (head) {
        const glm::vec4& eye = data.EyeColor;
        head->SetEyes({eye.r, eye.g, eye.b, eye.a});
    }
    // A scar goes into both the normal map and the colour picture under the same index, the flag
    // telling which one is meant. Paint goes into the colour picture only.
    if (headNormal)
        headNormal->SetFaceScar(data.FaceScarsIndex, true);
    if (head) {
        head->SetFaceScar(data.FaceScarsIndex, false);
        head->SetFacePaint(data.FacePaintIndex);
    }
    if (torsoNormal)
        torsoNormal->SetTorsoScar(data.TorsoScarsIndex, true);
    if (torso) {
        torso->SetTorsoScar(data.TorsoScarsIndex, false);
        torso->SetTorsoPaint(data.TorsoPaintIndex);
    }
    // Started in this order: each runs up to its first wait, so the eyebrow
    // and wrinkle records are in place when the head passes read them.
    std::vector<Platform::Task<void>> all;
    if (hair)
        all.push_back(hair->SetHair(data.HairIndex, white, red, yellow, 1.0f));
    if (headNormal)
        all.push_back(headNormal->SetEyebrows(data.EyebrowsIndex, true, white, red, yellow, black));
    if (head)
        all.push_back(head->SetEyebrows(data.EyebrowsIndex, false, white, red, yellow, black));
    if (headNormal)
        all.push_back(headNormal->SetWrinkles(true, data.WrinklesValue));
    if (head)
        all.push_back(head->SetWrinkles(false, data.WrinklesValue));
    if (headNormal)
        all.push_back(headNormal->RenderHead());
    if (torsoNormal)
        all.push_back(torsoNormal->RenderTorso());
    if (head)
        all.push_back(head->RenderHead());
    if (torso)
        all.push_back(torso->RenderTorso());
    if (hands)
        all.push_back(hands->RenderHands());
    if (legs)
        all.push_back(legs->RenderLegs());
    // The beard has no task here because it was awaited above. This method does not wait between
    // looking the generators up again and this line, so the pointers are still fresh as each task
    // starts.
    co_await Platform::Tasks::WhenAll(std::move(all));
}

Platform::Task<void> TextureGenerationController::UpdateCharacterParts(bool update) {
    CharacterComposer* composer = m_charComposer.Get();
    FightCharacter* fighter = composer ? composer->m_fightCharacter.Get() : nullptr;
    // Without a fighter the step finishes at once, and the sequence can go on to the bake.
    if (!fighter)
        co_return;
    co_await fighter->UpdateCharacter(update);
}

// Bakes the slot's target and hands the copy to the composer; the camera itself is left as it is,
// and PrepareTextureToBeReleased unbinds it later.
void TextureGenerationController::DisableCamera(EObjectSlot slot,
                                                CustomizedTextureGenerator* generator,
                                                TexturePtr& baked, const TargetPtr& colourTarget) {
    CharacterComposer* composer = m_charComposer.Get();
    if (!composer)
        return;
    auto it = composer->m_renderers.find(slot);
    // A slot without a renderer is not baked here, but PrepareTextureToBeReleased still makes the
    // copy if the slot has none.
    if (it == composer->m_renderers.end())
        return;
    Platform::Camera* camera = CameraOf(generator);
    // Without a bound target nothing new is copied, and the texture from an earlier bake, or null,
    // is handed on below.
    if (camera && camera->GetTargetTexture())
        baked = CharacterComposer::CloneToTexture2D(colourTarget);
    composer->ReplaceTexturesIfNeeded(slot, it->second.Get(), baked);
}

Platform::Task<void> TextureGenerationController::DisableCameras() {
    // Every slot is baked and handed to the composer before the release, because the targets are
    // the source of the copies.
    if (CharacterComposer* composer = m_charComposer.Get())
        for (const SlotPictures& s : K_SLOT_PICTURES)
            DisableCamera(s.slot, (this->*s.colour).Get(), this->*s.baked,
                          composer->*s.colourTarget);
    co_await ReleaseRenderTextures();
}

void TextureGenerationController::PrepareTextureToBeReleased(std::vector<TargetPtr>& toRelease,
                                                             CustomizedTextureGenerator* generator,
                                                             TexturePtr* baked,
                                                             const TargetPtr& target) {
    Platform::Camera* camera = CameraOf(generator);
    // No bound target means that this picture has already been released or was never assigned, so
    // a repeated release adds nothing to the list.
    if (!camera || !camera->GetTargetTexture())
        return;
    // Only an empty slot is filled, so a picture that DisableCamera has just baked is not copied
    // twice. Normal maps come in with a null baked pointer and get no copy.
    if (baked && !*baked && target)
        *baked = CharacterComposer::CloneToTexture2D(target);
    // The list takes its share of the target before the camera lets go, which keeps the target
    // alive through the frame wait that follows in ReleaseRenderTextures.
    toRelease.push_back(camera->GetTargetTexture());
    camera->SetTargetTexture(nullptr);
}

Platform::Task<void> TextureGenerationController::ReleaseRenderTextures() {
    std::vector<TargetPtr> toRelease;
    if (CharacterComposer* composer = m_charComposer.Get())
        for (const SlotPictures& s : K_SLOT_PICTURES) {
            PrepareTextureToBeReleased(toRelease, (this->*s.colour).Get(), &(this->*s.baked),
                                       composer->*s.colourTarget);
            if (s.normal)
                PrepareTextureToBeReleased(toRelease, (this->*s.normal).Get(), nullptr,
                                           composer->*s.normalTarget);
        }
    // The targets are released only a frame after the cameras have been unbound from them.
    co_await Platform::Tasks::NextFrame();
    // The creation scene over a live menu keeps editing on these targets.
    const bool keep = IMainMenuPresence::GetInstance() && ICreationScenePresence::GetInstance();
    // The cameras are already unbound even when the targets are kept, so AssignRenderTextures has
    // to bind them again before more painting.
    if (!keep)
        for (const TargetPtr& target : toRelease)
            if (target)
                target->Release();
    // Ends the torso normal camera's run from InstantiateTextures, whose early return on a
    // repeated call does not switch it on again.
    if (Platform::Camera* camera = CameraOf(m_texGenTorsoNormal.Get()))
        camera->SetEnabled(false);
    // Needed because a release can be the first step to touch the record, and ApplyFacialShape
    // relies on it being set.
    AssignCharacterCustomizableData();
    ApplyFacialShape();
    // Raised even when there was nothing to release. The event is static and carries no argument,
    // so a subscriber cannot tell from it which controller has finished.
    OnTextureRendered.Invoke();
}

void TextureGenerationController::Destroy() {
    if (!m_isInit)
        return;
    // The whole object of each generator goes, not just the component. The baked textures, the
    // template and the chosen record stay, so a later InstantiateTextures builds new generators
    // for the same record.
    for (CustomizedTextureGenerator* generator : AllGenerators())
        if (generator)
            Platform::Destroy(generator->GetGameObject());
    m_gens.clear();
    m_normalGens.clear();
    m_isInit = false;
}

}  // namespace Korvane
