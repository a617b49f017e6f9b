// What each body part stacks: the record makers, the colour blends of skin,
// hair, beard and eyebrows, the full render passes and the first set-up.

#include "appearance/CharacterComposer.h"
#include "appearance/CustomizedTextureGenerator.h"
#include "foundation/data/CharacterCustomizableData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Korvane {

namespace {

constexpr const char* K_TAG = "CustomizedTextureGenerator";
using Tag = CustomizedTextureGenerator::ETextureTag;
using Layer = CustomizedTextureGenerator::Layer;

// The weight is not clamped here, so callers must pass a usable alpha. White leaves the texture's
// own colours as they are, and only the blend amount varies.
Platform::Color Weight(float w) {
    return {1.0f, 1.0f, 1.0f, w};
}

constexpr Platform::Color K_OPAQUE{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// Turns a style index from the record into the stem of a texture key. With a table of 4 entries,
// index 3 is the last good one; 4 and -1 are both logged and give the empty string.
const std::string& CustomizedTextureGenerator::Style(const std::vector<std::string>& table,
                                                     int index, const char* what) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string empty;
    if (index >= 0 && static_cast<size_t>(index) < table.size())
        return table[static_cast<size_t>(index)];
    Platform::Log::Warning(K_TAG, GetGameObject().GetName() + ": " + what + " index " +
                                      std::to_string(index) + " is outside the table (" +
                                      std::to_string(table.size()) + "); drawn as none");
    return empty;
}

Platform::Task<void> CustomizedTextureGenerator::InsertIf(const LayerField& layer) {
    if (layer)
        co_await InsertLayer(*layer);
}

// Each record is copied into its InsertLayer call, so a field remade while the textures load does
// not alter an insert already started. Empty fields are skipped. On a stack without these tags,
// white ends nearest the camera and black deepest.
Platform::Task<void> CustomizedTextureGenerator::InsertFour(const LayerField& white,
                                                            const LayerField& red,
                                                            const LayerField& blonde,
                                                            const LayerField& black) {
    // Started together; the calls' order fixes the stack.
    std::vector<Platform::Task<void>> inserts;
    for (const LayerField* layer : {&white, &red, &blonde, &black})
        if (*layer)
            inserts.push_back(InsertLayer(**layer));
    co_await Platform::Tasks::WhenAll(std::move(inserts));
}

// ---- Record makers

void CustomizedTextureGenerator::SetEyes(Platform::Color color) {
    // Makes the record only; the new colour reaches the picture with a later RenderEyes or a
    // diffuse RenderHead.
    m_eyeLayer = Layer(m_eyes + "_df", color, Tag::EYES);
}

// The diffuse and normal records have separate fields and tags, so making one leaves the other
// alone. Nothing is inserted until RenderHead, which reads just the field that matches its own
// m_normalMap.
void CustomizedTextureGenerator::SetFaceScar(int index, bool normal) {
    const std::string& style = Style(m_faceScarsList, index, "face scar");
    if (normal)
        m_faceNormalScarLayer = Layer(style + "_nm", K_OPAQUE, Tag::FACE_SCAR_NORMAL);
    else
        m_faceScarLayer = Layer(style + "_df", K_OPAQUE, Tag::FACE_SCAR);
}

void CustomizedTextureGenerator::SetFacePaint(int index) {
    m_facePaintLayer =
        Layer(Style(m_facePaintList, index, "face paint") + "_df", K_OPAQUE, Tag::FACE_PAINT);
}

void CustomizedTextureGenerator::SetTorsoScar(int index, bool normal) {
    const std::string& style = Style(m_torsoScarsList, index, "torso scar");
    if (normal)
        m_torsoNormalScarLayer = Layer(style + "_nm", K_OPAQUE, Tag::TORSO_SCAR_NORMAL);
    else
        m_torsoScarLayer = Layer(style + "_df", K_OPAQUE, Tag::TORSO_SCAR);
}

void CustomizedTextureGenerator::SetTorsoPaint(int index) {
    m_torsoPaintLayer =
        Layer(Style(m_torsoPaintList, index, "torso paint") + "_df", K_OPAQUE, Tag::TORSO_PAINT);
}

// ---- Recipes that insert and render

Platform::Task<void> CustomizedTextureGenerator::SetWrinkles(bool normal, float value) {
    LayerField& field = normal ? m_wrinklesNormalLayer : m_wrinklesLayer;
    field = Layer(m_wrinkles + (normal ? "_nm" : "_df"), Weight(value),
                  normal ? Tag::WRINKLES_NORMAL : Tag::WRINKLES);
    // InsertLayer recolours a quad already under this tag, so after RenderHead a new value keeps
    // the wrinkles at their depth between beard and skin, and the render below repaints the whole
    // stack. On a stack without the tag, the quad goes to the back.
    co_await InsertLayer(*field);
    RenderInRenderTexture(GetRenderTexture(normal));
}

Platform::Task<void> CustomizedTextureGenerator::SetEyebrows(int index, bool normal, float white,
                                                             float red, float blonde, float black) {
    const std::string style = Style(m_eyebrowsList, index, "eyebrows");
    if (normal) {
        m_eyebrowsNormalLayer = Layer(style + "_nm", K_OPAQUE, Tag::EYEBROWS_NORMAL);
        co_await InsertLayer(*m_eyebrowsNormalLayer);
    } else {
        m_eyebrowsWhiteLayer = Layer(style + "_df_white", Weight(white), Tag::EYEBROWS_WHITE);
        m_eyebrowsRedLayer = Layer(style + "_df_red", Weight(red), Tag::EYEBROWS_RED);
        m_eyebrowsBlondeLayer = Layer(style + "_df_blonde", Weight(blonde), Tag::EYEBROWS_BLONDE);
        m_eyebrowsBlackLayer = Layer(style + "_df_black", Weight(black), Tag::EYEBROWS_BLACK);
        // Waits for all four inserts, so the render below does not run with part of the colour
        // mix.
        co_await InsertFour(m_eyebrowsWhiteLayer, m_eyebrowsRedLayer, m_eyebrowsBlondeLayer,
                            m_eyebrowsBlackLayer);
    }
    RenderInRenderTexture(GetRenderTexture(normal));
}

Platform::Task<void> CustomizedTextureGenerator::SetHair(int index, float white, float red,
                                                         float blonde, float black) {
    // A negative index leaves the stack and the last picture as they are: nothing is inserted or
    // rendered.
    if (index < 0)
        co_return;
    if (index >= static_cast<int>(m_hairList.size())) {
        const Platform::Transform* parent = GetTransform().GetParent();
        Platform::Log::Info(K_TAG, (parent ? parent->GetGameObject().GetName() : std::string()) +
                                       "  Hair index too high.");
        // Falls back to the last style, so only the weights change: with 5 styles, index 7 and
        // lastHairIndex 2, style 2 is used and the clean below is skipped. With no earlier style,
        // nothing is drawn.
        index = lastHairIndex;
        if (index < 0)
            co_return;
    }
    const std::string style = m_hairList[static_cast<size_t>(index)];
    // The four hair tags are shared by all styles, and InsertLayer only recolours a tag already in
    // the stack. A new style therefore needs an empty stack, or the old textures would stay. The
    // mask follows the style too; a mere colour change skips both steps.
    if (index != lastHairIndex) {
        Clean();
        SetAlpha(style + "_alpha");
        lastHairIndex = index;
    }
    m_hairWhiteLayer = Layer(style + "_white", Weight(white), Tag::HAIR_WHITE);
    m_hairRedLayer = Layer(style + "_red", Weight(red), Tag::HAIR_RED);
    m_hairBlondeLayer = Layer(style + "_blonde", Weight(blonde), Tag::HAIR_BLONDE);
    m_hairBlackLayer = Layer(style + "_black", Weight(black), Tag::HAIR_BLACK);
    co_await InsertFour(m_hairWhiteLayer, m_hairRedLayer, m_hairBlondeLayer, m_hairBlackLayer);
    RenderInRenderTexture(GetRenderTexture(false));
}

Platform::Task<void> CustomizedTextureGenerator::SetBeard(int index, bool normal, float white,
                                                          float red, float blonde, float black) {
    // FirstSetup may have disabled this generator for a look without a full beard, so it is
    // enabled again before a beard is stacked.
    Enable();
    const std::string style = Style(m_beardList, index, "beard");
    if (index != lastBeardIndex) {
        // Clean empties the whole stack, not just the beard tags. On the head generator, new
        // stubble therefore also drops the eyebrows and wrinkles, and RenderHead must run
        // afterwards to restack them, as FirstSetup does.
        Clean();
        // Styles from 2 up are pictures of their own and need a mask in their shape. Style 1 is
        // stubble painted into the head picture, so it sets none.
        if (index > 1)
            SetAlpha(style + "_alpha");
        lastBeardIndex = index;
    }
    CharacterComposer* composer = m_characterComposer.Get();
    if (normal) {
        m_beardNormalLayer = Layer(style + "_nm", K_OPAQUE, Tag::BEARD_NORMAL);
        co_await InsertLayer(*m_beardNormalLayer);
        // The stubble's relief belongs to the head, whatever this generator paints.
        RenderInRenderTexture(composer ? composer->m_renderedHeadNormal : nullptr);
        co_return;
    }
    m_beardWhiteLayer = Layer(style + "_white", Weight(white), Tag::BEARD_WHITE);
    m_beardRedLayer = Layer(style + "_red", Weight(red), Tag::BEARD_RED);
    m_beardBlondeLayer = Layer(style + "_blonde", Weight(blonde), Tag::BEARD_BLONDE);
    m_beardBlackLayer = Layer(style + "_black", Weight(black), Tag::BEARD_BLACK);
    co_await InsertFour(m_beardWhiteLayer, m_beardRedLayer, m_beardBlondeLayer, m_beardBlackLayer);
    // Stubble goes to the composer's head diffuse target instead of the one GetRenderTexture
    // gives. Without a composer, a null target is passed on.
    if (index == 1)
        RenderInRenderTexture(composer ? composer->m_renderedHeadDiffuse : nullptr);
    else
        RenderInRenderTexture(GetRenderTexture(false));
}

// Makes and inserts a record for each race that has a weight, but does not render; the caller
// must. An empty weight leaves that race's record and quad as they were, while 0 still inserts a
// quad, with alpha 0.
Platform::Task<void> CustomizedTextureGenerator::SetSkin(EObjectSlot slot,
                                                         std::optional<float> african,
                                                         std::optional<float> asian,
                                                         std::optional<float> caucasian) {
    const char* part = nullptr;
    LayerField *caucasianField = nullptr, *asianField = nullptr, *africanField = nullptr;
    // Hands and legs keep these head tags. One generator must therefore not stack two of head,
    // hands and legs without a clean between them: the second would recolour the quads of the
    // first.
    Tag caucasianTag = Tag::SKIN_HEAD_CAUCASIAN, asianTag = Tag::SKIN_HEAD_ASIAN,
        africanTag = Tag::SKIN_HEAD_AFRICAN;
    switch (slot) {
        case EObjectSlot::HEAD:
            part = "head";
            caucasianField = &m_skinHeadCaucasianLayer;
            asianField = &m_skinHeadAsianLayer;
            africanField = &m_skinHeadAfricanLayer;
            break;
        case EObjectSlot::TORSO:
            part = "torso";
            caucasianField = &m_skinTorsoCaucasianLayer;
            asianField = &m_skinTorsoAsianLayer;
            africanField = &m_skinTorsoAfricanLayer;
            caucasianTag = Tag::SKIN_TORSO_CAUCASIAN;
            asianTag = Tag::SKIN_TORSO_ASIAN;
            africanTag = Tag::SKIN_TORSO_AFRICAN;
            break;
        case EObjectSlot::HANDS:
            part = "hands";
            caucasianField = &m_skinHandsCaucasianLayer;
            asianField = &m_skinHandsAsianLayer;
            africanField = &m_skinHandsAfricanLayer;
            break;
        case EObjectSlot::LEGS:
            part = "legs";
            caucasianField = &m_skinLegsCaucasianLayer;
            asianField = &m_skinLegsAsianLayer;
            africanField = &m_skinLegsAfricanLayer;
            break;
        default:
            // Leaves before the prefix is built, because part and the field pointers are still
            // null here.
            co_return;
    }
    // For the head and asian this gives "rtt_head_quadType0_base_asian", whose digit 0 picks quad
    // template 0.
    const std::string prefix = std::string("rtt_") + part + "_quadType0_base_";
    const struct {
        std::optional<float> weight;
        LayerField* field;
        const char* race;
        Tag tag;
    } races[] = {{caucasian, caucasianField, "caucasian", caucasianTag},
                 {asian, asianField, "asian", asianTag},
                 {african, africanField, "african", africanTag}};
    // Example with caucasian 0.5, asian 0.4, african 1.0, under ordinary alpha blending of opaque
    // textures: the front quad gives 0.5, the next 0.4 of the remaining 0.5 = 0.2, and the last
    // the remaining 0.3. The weights are thus not shares, and need not add up to 1.
    for (const auto& race : races) {
        if (!race.weight)
            continue;
        *race.field = Layer(prefix + race.race, Weight(*race.weight), race.tag);
        co_await InsertLayer(**race.field);
    }
}

// ---- Full render passes

void CustomizedTextureGenerator::StartOver() {
    InitializeCustomizableData();
    // Only the quads go. The layer records must outlive this step, since the passes restack from
    // them.
    Clean();
    // Hides any mask left by an earlier SetAlpha, so it does not cut into a body picture.
    SetAlpha("");
}

void CustomizedTextureGenerator::ForgetStubble() {
    // Records and quads must both go: a record left here would be restacked by RenderHead, and a
    // quad left visible would show in a render that does not start over, such as RenderEyes.
    for (LayerField* field : {&m_beardWhiteLayer, &m_beardRedLayer, &m_beardBlondeLayer,
                              &m_beardBlackLayer, &m_beardNormalLayer})
        field->reset();
    DisableTag(
        {Tag::BEARD_WHITE, Tag::BEARD_RED, Tag::BEARD_BLONDE, Tag::BEARD_BLACK, Tag::BEARD_NORMAL});
    // Makes SetBeard treat the next stubble as a change of style, even if it is the same one as
    // before.
    lastBeardIndex = -1;
}

// Restacks the head from its records, details first and the base last, because each insert lands
// behind the ones before it. A base inserted earlier would cover the details that follow.
Platform::Task<void> CustomizedTextureGenerator::RenderHead() {
    StartOver();
    if (m_normalMap) {
        co_await InsertIf(m_faceNormalScarLayer);
        co_await InsertIf(m_eyebrowsNormalLayer);
        co_await InsertIf(m_beardNormalLayer);
        co_await InsertIf(m_wrinklesNormalLayer);
        co_await InsertLayer(Layer(m_headNormalTexture, K_OPAQUE, Tag::HEAD_NORMAL));
        RenderInRenderTexture(GetRenderTexture(true));
        co_return;
    }
    co_await InsertIf(m_eyeLayer);
    co_await InsertIf(m_faceScarLayer);
    co_await InsertIf(m_facePaintLayer);
    // The white record stands for all four, since SetEyebrows makes them together; the beard check
    // below relies on the same rule in SetBeard and ForgetStubble.
    if (m_eyebrowsWhiteLayer)
        co_await InsertFour(m_eyebrowsWhiteLayer, m_eyebrowsRedLayer, m_eyebrowsBlondeLayer,
                            m_eyebrowsBlackLayer);
    if (m_beardWhiteLayer)
        co_await InsertFour(m_beardWhiteLayer, m_beardRedLayer, m_beardBlondeLayer,
                            m_beardBlackLayer);
    co_await InsertIf(m_wrinklesLayer);
    const CharacterCustomizableData& data = Data();
    // Black, yellow and red feed african, asian and caucasian by position. All are plain numbers,
    // so a swapped pair would still compile.
    co_await SetSkin(EObjectSlot::HEAD, data.BlackSkinValue, data.YellowSkinValue,
                     data.RedSkinValue);
    RenderInRenderTexture(GetRenderTexture(false));
}

Platform::Task<void> CustomizedTextureGenerator::RenderTorso() {
    StartOver();
    if (m_normalMap) {
        co_await InsertIf(m_torsoNormalScarLayer);
        co_await InsertLayer(Layer(m_torsoNormalTexture, K_OPAQUE, Tag::TORSO_NORMAL));
        RenderInRenderTexture(GetRenderTexture(true));
        co_return;
    }
    co_await InsertIf(m_torsoScarLayer);
    co_await InsertIf(m_torsoPaintLayer);
    const CharacterCustomizableData& data = Data();
    co_await SetSkin(EObjectSlot::TORSO, data.BlackSkinValue, data.YellowSkinValue,
                     data.RedSkinValue);
    RenderInRenderTexture(GetRenderTexture(false));
}

// Hands and legs have skin only and ignore m_normalMap.
Platform::Task<void> CustomizedTextureGenerator::RenderHands() {
    StartOver();
    const CharacterCustomizableData& data = Data();
    co_await SetSkin(EObjectSlot::HANDS, data.BlackSkinValue, data.YellowSkinValue,
                     data.RedSkinValue);
    RenderInRenderTexture(GetRenderTexture(false));
}

Platform::Task<void> CustomizedTextureGenerator::RenderLegs() {
    StartOver();
    const CharacterCustomizableData& data = Data();
    co_await SetSkin(EObjectSlot::LEGS, data.BlackSkinValue, data.YellowSkinValue,
                     data.RedSkinValue);
    RenderInRenderTexture(GetRenderTexture(false));
}

Platform::Task<void> CustomizedTextureGenerator::RenderEyes() {
    // There is no StartOver here: the other layers must still be stacked from RenderHead, and the
    // eye quad is recoloured in its place. After a clean, this would paint the eyes alone.
    if (m_eyeLayer)
        co_await InsertLayer(*m_eyeLayer);
    RenderInRenderTexture(GetRenderTexture(false));
}

Platform::Task<void> CustomizedTextureGenerator::FirstSetup() {
    const CharacterCustomizableData& data = Data();
    const float white = data.WhiteHairColorValue, red = data.RedHairColorValue,
                yellow = data.YellowHairColorValue, black = data.BlackHairColorValue;
    const bool normal = m_normalMap;
    switch (m_slot) {
        case EObjectSlot::HEAD: {
            const glm::vec4& eye = data.EyeColor;
            SetEyes({eye.r, eye.g, eye.b, eye.a});
            SetFaceScar(data.FaceScarsIndex, normal);
            // The eyebrow, wrinkle and stubble calls each insert and render on the way, in an
            // order that is not the final one. RenderHead at the end starts over from the records
            // they leave, which settles the stacking.
            co_await SetEyebrows(data.EyebrowsIndex, normal, white, red, yellow, black);
            SetFacePaint(data.FacePaintIndex);
            co_await SetWrinkles(normal, data.WrinklesValue);
            if (data.FacialHairIndex == 1)
                co_await SetBeard(1, normal, white, red, yellow, black);
            co_await RenderHead();
            break;
        }
        case EObjectSlot::TORSO:
            // Both records are made whatever m_normalMap says; RenderTorso picks the one it needs.
            SetTorsoScar(data.TorsoScarsIndex, false);
            SetTorsoScar(data.TorsoScarsIndex, true);
            SetTorsoPaint(data.TorsoPaintIndex);
            co_await RenderTorso();
            break;
        case EObjectSlot::HANDS:
            co_await RenderHands();
            break;
        case EObjectSlot::LEGS:
            co_await RenderLegs();
            break;
        case EObjectSlot::BEARD:
            // Below 2 there is no separate beard picture; stubble, index 1, is painted by the head
            // generator above.
            if (data.FacialHairIndex < 2) {
                Disable();
                co_return;
            }
            // Black is the deepest of the four colours, so full weight gives the others a solid
            // ground: red 0.5 over black 1 mixes half and half. Hair does the same below.
            co_await SetBeard(data.FacialHairIndex, false, white, red, yellow, 1.0f);
            break;
        case EObjectSlot::HAIR:
            co_await SetHair(data.HairIndex, white, red, yellow, 1.0f);
            break;
        default:
            break;
    }
}

}  // namespace Korvane
