/*
 * Builds a character texture by stacking tinted, textured quads in front of a camera and rendering
 * that stack into a target the caller passes in. InsertLayer picks a quad template from the
 * texture key, clones it one step deeper than the last layer and then loads its texture. The
 * tag-to-renderer map and the running depth are the shared state: inserts extend both, and a tag
 * already in the map is only shown again and recoloured. A mask quad is kept one step beyond the
 * deepest layer. Inserts should be awaited before rendering, since a quad gets its texture and
 * colour only when its load ends.
 */
#include "appearance/CustomizedTextureGenerator.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "appearance/CharacterComposer.h"
#include "combat/FightCharacter.h"
#include "combat/ICreationScenePresence.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/ObjectCloner.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureLoader.h"

namespace Korvane {

namespace {
constexpr const char* K_TAG = "CustomizedTextureGenerator";
}  // namespace

CustomizedTextureGenerator::CustomizedTextureGenerator() {
    const std::string hair01 = "rtt_head_quadType0_hair_01";
    const std::string hair13 = "rtt_head_quadType0_hair_13";
    const std::string hair16 = "rtt_head_quadType0_hair_16";
    const std::string hair17 = "rtt_head_quadType0_hair_17";
    const std::string hair18 = "rtt_head_quadType0_hair_18";
    // One name fills many positions, so an entry is identified by its index and not by its
    // texture: hair17 stands at 2 and at 4 to 10, hair13 at 12 to 15 and at 18. Adding an entry in
    // the middle shifts the meaning of every later index.
    m_hairList = {"",     hair01, hair17, hair18, hair17, hair17, hair17, hair17, hair17,
                  hair17, hair17, hair18, hair13, hair13, hair13, hair13, hair16, hair16,
                  hair13, hair16, hair16, hair16, hair16, hair16, ""};

    const std::string beard01 = "rtt_head_quadType0_beard_01";
    const std::string beard02 = "rtt_head_quadType0_beard_02";
    const std::string beard03 = "rtt_head_quadType0_beard_03";
    const std::string beard04 = "rtt_head_quadType0_beard_04";
    const std::string beard05 = "rtt_head_quadType0_beard_05";
    m_beardList = {"",      "rtt_head_quadType1_beard_00",
                   beard01, beard05,
                   beard05, beard05,
                   beard05, beard04,
                   beard02, beard02,
                   beard03, beard01,
                   beard03, beard02,
                   beard02, beard05,
                   beard05, beard05,
                   beard05, beard05,
                   beard05};

    // Index i holds eyebrow i + 1, so index 0 is eyebrows_01 and index 6 is eyebrows_07. The entry
    // without a texture comes last here, at index 7, while the other lists have theirs at index 0.
    for (int i = 1; i <= 7; ++i)
        m_eyebrowsList.push_back("rtt_head_quadType3_eyebrows_0" + std::to_string(i));
    m_eyebrowsList.push_back("");

    m_eyes = "rtt_head_quadType2_eye_01";
    m_wrinkles = "rtt_head_quadType0_wrinkles";
    // The numbers in the names don't follow the positions: index 2 is scar_05 and index 3 is
    // scar_02. The paint list below is shuffled in the same way, so never work out a name from an
    // index.
    m_faceScarsList = {"",
                       "rtt_head_quadType1_scar_01",
                       "rtt_head_quadType1_scar_05",
                       "rtt_head_quadType1_scar_02",
                       "rtt_head_quadType1_scar_03",
                       "rtt_head_quadType1_scar_04"};
    m_facePaintList = {"",
                       "rtt_head_quadType1_paint_01",
                       "rtt_head_quadType1_paint_05",
                       "rtt_head_quadType1_paint_03",
                       "rtt_head_quadType1_paint_02",
                       "rtt_head_quadType1_paint_08",
                       "rtt_head_quadType1_paint_06",
                       "rtt_head_quadType1_paint_09",
                       "rtt_head_quadType1_paint_07",
                       "rtt_head_quadType1_paint_04",
                       "rtt_head_quadType1_tattoo_02",
                       "rtt_head_quadType0_tattoo_01"};
    m_torsoScarsList = {"", "rtt_torso_quadType0_scars_01", "rtt_torso_quadType0_scars_02",
                        "rtt_torso_quadType0_scars_03"};
    m_torsoPaintList = {""};
    // Here index and number do agree, because index 0 is taken first: index 3 is tattoo_03.
    for (int i = 1; i <= 5; ++i)
        m_torsoPaintList.push_back("rtt_torso_quadType0_tattoo_0" + std::to_string(i));
    m_headNormalTexture = "rtt_head_quadType0_base_nm";
    m_torsoNormalTexture = "rtt_torso_quadType0_base_nm";
}

CustomizedTextureGenerator::~CustomizedTextureGenerator() = default;

void CustomizedTextureGenerator::OnDestroy() {
    Clean();
}

// Decides two things: whether InsertLayer releases a texture after handing it to the material, and
// whether Disable has any effect.
bool CustomizedTextureGenerator::CreationSceneLives() {
    return ICreationScenePresence::GetInstance() != nullptr;
}

// Gives three kinds of answer: no value when the key lacks the marker, -1 when no digit follows
// it, otherwise that digit. Only one character is read, so rtt_head_quadType2_eye_01 gives 2 and a
// two-digit type would be cut to its first digit. The optional digit output receives the raw
// character, or nothing if the key ends there, and stays untouched when the marker is absent.
std::optional<int> CustomizedTextureGenerator::QuadTypeOf(const std::string& key,
                                                          std::string* digit) {
    const auto at = key.find(K_QUAD_TYPE);
    if (at == std::string::npos)
        return std::nullopt;
    const std::string rest = key.substr(at + std::char_traits<char>::length(K_QUAD_TYPE));
    if (digit)
        *digit = rest.substr(0, 1);
    if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest.front())))
        return -1;
    return rest.front() - '0';
}

// ---- The stack

float CustomizedTextureGenerator::GetNewDepth() {
    // Advances the shared depth on every call, so call it once per new layer; GetAlphaDepth only
    // reads it.
    m_lastLayerDepth += m_layerDistance;
    Platform::Camera* camera = m_currentCamera.Get();
    Platform::Transform* parent = m_layersParent.Get();
    if (camera && parent) {
        const float parentZ = parent->GetLocalPosition().z;
        const float cameraZ = camera->GetTransform().GetLocalPosition().z;
        // The far plane moves along with the stack so that the newest layer and the mask behind it
        // are not clipped. With a step of 0.1, the parent at z 5 and the camera at z 0, the first
        // layer has depth 0.1 and the plane lies at 5 + 0.1 + 0.2 = 5.3, while the mask depth of
        // 0.2 corresponds to 5.2. The sum takes both local positions to be in the same unscaled
        // space.
        camera->SetFarClipPlane(parentZ - cameraZ + m_lastLayerDepth + 2.0f * m_layerDistance);
    }
    return m_lastLayerDepth;
}

float CustomizedTextureGenerator::GetAlphaDepth() const {
    return m_lastLayerDepth + m_layerDistance;
}

// The layer is taken by value because the coroutine still needs it after the load. For a tag
// already present the texture name is ignored, so showing another texture under that tag takes a
// CleanTag first. A key without a quad type adds nothing and logs nothing.
Platform::Task<void> CustomizedTextureGenerator::InsertLayer(Layer layer) {
    if (m_renderersByTagName.contains(layer.m_tagName)) {
        ModifyLayer(layer);
        co_return;
    }
    std::string digit;
    const std::optional<int> type = QuadTypeOf(layer.m_textureName, &digit);
    if (!type)
        co_return;
    // Refuses a missing digit, a type past the end of the template list and an empty template
    // slot. This comes before GetNewDepth, so a refused layer uses up no depth.
    if (*type < 0 || *type >= static_cast<int>(m_quadTypes.size()) ||
        !m_quadTypes[static_cast<size_t>(*type)]) {
        Platform::Log::Info(
            K_TAG, "Quad type out of range " + (*type >= 0 ? std::to_string(*type) : digit));
        co_return;
    }
    // Depth and map entry before the load: call order fixes the stack, and
    // a second insert of the tag meanwhile only recolours.
    const float depth = GetNewDepth();
    Platform::Renderer& quadTemplate = *m_quadTypes[static_cast<size_t>(*type)];
    Platform::Transform* parent = m_layersParent.Get();
    Platform::Ref<Platform::GameObject> quad =
        Platform::ObjectCloner::Clone(quadTemplate.GetGameObject(), parent, false);
    Platform::Ref<Platform::Renderer> renderer;
    if (quad) {
        // Only z is replaced; x and y come from the template, which thereby decides where on the
        // texture this quad type lands.
        const glm::vec3 local = quadTemplate.GetTransform().GetLocalPosition();
        quad->GetTransform().SetLocalPosition({local.x, local.y, depth});
        quad->SetActive(true);
        renderer = quad->GetComponent<Platform::Renderer>();
    }
    // Stored even when cloning gave no renderer. The tag then counts as taken, and later inserts
    // do nothing until it is cleaned.
    m_renderersByTagName[layer.m_tagName] = renderer;

    std::shared_ptr<Platform::Texture2D> texture =
        co_await Platform::TextureLoader::LoadAsync(layer.m_textureName);
    // Looked up again after the wait, since Clean or CleanTag may have removed the quad during the
    // load.
    if (Platform::Renderer* shown = renderer.Get()) {
        if (auto material = shown->GetMaterial()) {
            material->SetMainTexture(texture);
            material->SetMainColor(layer.m_color);
        }
    }
    // The depth is read now and not before the load, so when several inserts overlap the mask
    // still ends up behind the deepest layer, whichever load finishes last.
    if (Platform::Renderer* alpha = m_alphaLayer.Get()) {
        Platform::Transform& t = alpha->GetTransform();
        const glm::vec3 p = t.GetLocalPosition();
        t.SetLocalPosition({p.x, p.y, GetAlphaDepth()});
    }
    // The material keeps its own hold on the pixels (TextureLoader.h).
    if (!CreationSceneLives())
        Platform::TextureLoader::Release(texture);
}

// Also brings back a layer hidden by DisableTag, with its texture and depth unchanged.
void CustomizedTextureGenerator::ModifyLayer(const Layer& layer) {
    auto it = m_renderersByTagName.find(layer.m_tagName);
    if (it == m_renderersByTagName.end())
        return;
    Platform::Renderer* renderer = it->second.Get();
    if (!renderer)
        return;
    renderer->SetEnabled(true);
    if (auto material = renderer->GetMaterial())
        material->SetMainColor(layer.m_color);
}

namespace {
// Out of every render at once; the object goes at the end of the frame.
void RemoveQuad(const Platform::Ref<Platform::Renderer>& renderer) {
    if (Platform::Renderer* r = renderer.Get()) {
        Platform::GameObject& object = r->GetGameObject();
        object.SetActive(false);
        Platform::Destroy(object);
    }
}
}  // namespace

void CustomizedTextureGenerator::Clean() {
    for (auto& [tag, renderer] : m_renderersByTagName) RemoveQuad(renderer);
    // Restarting at zero is right only because every layer goes. CleanTag leaves the depth alone,
    // so a tag removed there and inserted again moves to the deep end of the stack.
    m_lastLayerDepth = 0.0f;
    m_renderersByTagName.clear();
}

void CustomizedTextureGenerator::CleanTag(ETextureTag tag) {
    CleanTag(std::vector<ETextureTag>{tag});
}

void CustomizedTextureGenerator::CleanTag(const std::vector<ETextureTag>& tags) {
    for (ETextureTag tag : tags) {
        auto it = m_renderersByTagName.find(tag);
        if (it == m_renderersByTagName.end())
            continue;
        RemoveQuad(it->second);
        m_renderersByTagName.erase(it);
    }
}

// Hides quads but keeps them in the map, so inserting the tag again shows it without a new load.
void CustomizedTextureGenerator::DisableTag(const std::vector<ETextureTag>& tags) {
    for (ETextureTag tag : tags) {
        auto it = m_renderersByTagName.find(tag);
        if (it != m_renderersByTagName.end())
            if (Platform::Renderer* renderer = it->second.Get())
                renderer->SetEnabled(false);
    }
}

// Three cases: "_alpha" strips the mask's texture and leaves its enabled state as it was, an empty
// key hides the mask, and any other key shows it and requests that texture. The load is not
// awaited, so a render before it ends still uses the previous texture.
void CustomizedTextureGenerator::SetAlpha(std::string key) {
    Platform::Renderer* alpha = m_alphaLayer.Get();
    if (!alpha)
        return;
    if (key == "_alpha") {
        if (auto material = alpha->GetMaterial())
            material->SetMainTexture(nullptr);
        return;
    }
    if (key.empty()) {
        alpha->SetEnabled(false);
        return;
    }
    alpha->SetEnabled(true);
    SetAlphaTexture(std::move(key));
}

Platform::Task<void> CustomizedTextureGenerator::SetAlphaTexture(std::string key) {
    // Never released: the mask is shown again by every later render.
    std::shared_ptr<Platform::Texture2D> texture =
        co_await Platform::TextureLoader::LoadAsync(std::move(key));
    if (Platform::Renderer* alpha = m_alphaLayer.Get())
        if (auto material = alpha->GetMaterial())
            material->SetMainTexture(texture);
}

void CustomizedTextureGenerator::RenderInRenderTexture(
    const std::shared_ptr<Platform::RenderTexture>& target) {
    Platform::Camera* camera = m_currentCamera.Get();
    if (!camera)
        return;
    // The target stays set on the camera, so a later Render paints into the same one.
    camera->SetTargetTexture(target);
    camera->Render();
}

void CustomizedTextureGenerator::Render() {
    if (Platform::Camera* camera = m_currentCamera.Get())
        camera->Render();
}

// The normal flag matters only for head and torso; hands, legs, beard and hair return their
// diffuse target either way. Null means no composer or a slot without a target.
std::shared_ptr<Platform::RenderTexture> CustomizedTextureGenerator::GetRenderTexture(
    bool normal) const {
    const CharacterComposer* composer = m_characterComposer.Get();
    if (!composer)
        return nullptr;
    switch (m_slot) {
        case EObjectSlot::HEAD:
            return normal ? composer->m_renderedHeadNormal : composer->m_renderedHeadDiffuse;
        case EObjectSlot::TORSO:
            return normal ? composer->m_renderedTorsoNormal : composer->m_renderedTorsoDiffuse;
        case EObjectSlot::HANDS:
            return composer->m_renderedHandsDiffuse;
        case EObjectSlot::LEGS:
            return composer->m_renderedLegsDiffuse;
        case EObjectSlot::BEARD:
            return composer->m_renderedFacialHairDiffuse;
        case EObjectSlot::HAIR:
            return composer->m_renderedHairDiffuse;
        default:
            return nullptr;
    }
}

void CustomizedTextureGenerator::Enable() {
    GetGameObject().SetActive(true);
    if (Platform::Camera* camera = m_currentCamera.Get())
        camera->SetEnabled(true);
}

// Does nothing while the creation scene lives, so the camera and object stay on there for further
// edits.
void CustomizedTextureGenerator::Disable() {
    if (CreationSceneLives())
        return;
    if (Platform::Camera* camera = m_currentCamera.Get())
        camera->SetEnabled(false);
    GetGameObject().SetActive(false);
}

// The choice is made once and kept, so the composer and its fighter must be in place before the
// first call to Data. With no fighter found, the player's data is used.
void CustomizedTextureGenerator::InitializeCustomizableData() {
    if (m_characterCustomizableData)
        return;
    CustomizationDatabase* database = CustomizationDatabase::GetInstance();
    if (!database)
        database = &CustomizationDatabase::Create();
    const CharacterComposer* composer = m_characterComposer.Get();
    const FightCharacter* fighter = composer ? composer->m_fightCharacter.Get() : nullptr;
    if (!fighter && composer)
        fighter = composer->GetComponent<FightCharacter>().Get();
    const bool isPlayer = !fighter || fighter->IsPlayer();
    m_characterCustomizableData = isPlayer ? &database->PlayerData : &database->EnemyData;
}

CharacterCustomizableData& CustomizedTextureGenerator::Data() {
    InitializeCustomizableData();
    return *m_characterCustomizableData;
}

std::vector<CustomizedTextureGenerator::ETextureTag> CustomizedTextureGenerator::StackOrder()
    const {
    std::vector<std::pair<float, ETextureTag>> quads;
    for (const auto& [tag, renderer] : m_renderersByTagName) {
        const Platform::Renderer* r = renderer.Get();
        // A tag whose renderer is gone is still listed, at depth 0. The stable sort keeps entries
        // of equal depth in map order.
        quads.emplace_back(r ? r->GetTransform().GetLocalPosition().z : 0.0f, tag);
    }
    std::stable_sort(quads.begin(), quads.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ETextureTag> order;
    for (const auto& [depth, tag] : quads) order.push_back(tag);
    return order;
}

}  // namespace Korvane
