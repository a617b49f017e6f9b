/*
 * Carries the creation scene's painting calls to the texture generators of one
 * TextureGenerationController. For() makes the object and its controller; after that Generator()
 * turns the ETexGen value of a call into a generator and logs when there is none. Steps that must
 * be awaited pass through Run(), which turns an exception or a vanished owner into false, while
 * calls without a result are dropped after the log line. The only state is the reference to the
 * controller, read afresh on each call, so a controller destroyed in between is met as a missing
 * one.
 */
#include "creation/CreationTextures.h"

#include <array>
#include <exception>
#include <utility>

#include "appearance/CharacterComposer.h"
#include "appearance/CustomizedTextureGenerator.h"
#include "appearance/TextureGenerationController.h"
#include "combat/FightCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CreationTextures";

using Tag = CustomizedTextureGenerator::ETextureTag;

// The words go into log lines only. The array is indexed by the enumerator's number, so a change
// to the order of ETexGen needs the same change here. A number past the end, such as 8, gives
// "unknown" instead of a read out of bounds, and a negative one becomes a huge size_t and ends
// there too.
const char* GeneratorName(ETexGen generator) {
    static constexpr std::array<const char*, 8> K_NAMES = {
        "head", "head normal", "torso", "torso normal", "hands", "legs", "hair", "beard"};
    const auto i = static_cast<size_t>(generator);
    return i < K_NAMES.size() ? K_NAMES[i] : "unknown";
}

// Compares the whole name, case included, and writes tag only on a match, so the caller must test
// the result before using it.
bool TagByName(const std::string& name, Tag& tag) {
    // The 33 must equal the number of rows. One row more does not compile, but one row fewer does,
    // and leaves a last entry with a null text that the comparison below must not reach.
    static constexpr std::array<std::pair<const char*, Tag>, 33> K_TAGS = {{
        {"HAIR_WHITE", Tag::HAIR_WHITE},
        {"HAIR_RED", Tag::HAIR_RED},
        {"HAIR_BLONDE", Tag::HAIR_BLONDE},
        {"HAIR_BLACK", Tag::HAIR_BLACK},
        {"HEAD_NORMAL", Tag::HEAD_NORMAL},
        {"EYES", Tag::EYES},
        {"FACE_PAINT", Tag::FACE_PAINT},
        {"TORSO_NORMAL", Tag::TORSO_NORMAL},
        {"TORSO_PAINT", Tag::TORSO_PAINT},
        {"FACE_SCAR", Tag::FACE_SCAR},
        {"FACE_SCAR_NORMAL", Tag::FACE_SCAR_NORMAL},
        {"TORSO_SCAR", Tag::TORSO_SCAR},
        {"TORSO_SCAR_NORMAL", Tag::TORSO_SCAR_NORMAL},
        {"LEGS_NORMAL", Tag::LEGS_NORMAL},
        {"HANDS_NORMAL", Tag::HANDS_NORMAL},
        {"BEARD_NORMAL", Tag::BEARD_NORMAL},
        {"BEARD_WHITE", Tag::BEARD_WHITE},
        {"BEARD_RED", Tag::BEARD_RED},
        {"BEARD_BLONDE", Tag::BEARD_BLONDE},
        {"BEARD_BLACK", Tag::BEARD_BLACK},
        {"EYEBROWS_NORMAL", Tag::EYEBROWS_NORMAL},
        {"SKIN_HEAD_AFRICAN", Tag::SKIN_HEAD_AFRICAN},
        {"SKIN_TORSO_AFRICAN", Tag::SKIN_TORSO_AFRICAN},
        {"SKIN_HEAD_ASIAN", Tag::SKIN_HEAD_ASIAN},
        {"SKIN_TORSO_ASIAN", Tag::SKIN_TORSO_ASIAN},
        {"SKIN_HEAD_CAUCASIAN", Tag::SKIN_HEAD_CAUCASIAN},
        {"SKIN_TORSO_CAUCASIAN", Tag::SKIN_TORSO_CAUCASIAN},
        {"EYEBROWS_WHITE", Tag::EYEBROWS_WHITE},
        {"EYEBROWS_RED", Tag::EYEBROWS_RED},
        {"EYEBROWS_BLONDE", Tag::EYEBROWS_BLONDE},
        {"EYEBROWS_BLACK", Tag::EYEBROWS_BLACK},
        {"WRINKLES", Tag::WRINKLES},
        {"WRINKLES_NORMAL", Tag::WRINKLES_NORMAL},
    }};
    for (const auto& [text, value] : K_TAGS) {
        if (name == text) {
            tag = value;
            return true;
        }
    }
    return false;
}

}  // namespace

// The result is never null. Without a model or a composer its controller reference stays empty,
// and the calls then fail softly, so the caller can install it without a check.
std::shared_ptr<CreationTextures> CreationTextures::For(FightCharacter* model) {
    auto textures = std::make_shared<CreationTextures>();
    CharacterComposer* composer = model ? model->GetComposer() : nullptr;
    if (!composer) {
        Platform::Log::Error(K_TAG, "the creation model has no composer; nothing is painted");
        return textures;
    }
    auto object = Platform::GameObject::Create("CreationTextureGeneration");
    auto controller = object->AddComponent<TextureGenerationController>();
    // The composer is set before the reference is stored below, so a controller reached through
    // m_controller already has it.
    controller->m_charComposer = Platform::Ref<CharacterComposer>(*composer);
    textures->m_controller = controller;
    return textures;
}

// The call argument serves the log line only. No controller, an empty generator reference and a
// value outside the switch all leave found null and end in the same single error, so callers need
// only test the pointer. The pointer is for immediate use: code that goes on after an await must
// hold a Ref instead, as Run() does.
CustomizedTextureGenerator* CreationTextures::Generator(ETexGen generator, const char* call) const {
    TextureGenerationController* controller = m_controller.Get();
    CustomizedTextureGenerator* found = nullptr;
    if (controller) {
        switch (generator) {
            case ETexGen::HEAD:
                found = controller->m_texGenHead.Get();
                break;
            case ETexGen::HEAD_NORMAL:
                found = controller->m_texGenHeadNormal.Get();
                break;
            case ETexGen::TORSO:
                found = controller->m_texGenTorso.Get();
                break;
            case ETexGen::TORSO_NORMAL:
                found = controller->m_texGenTorsoNormal.Get();
                break;
            case ETexGen::HANDS:
                found = controller->m_texGenHands.Get();
                break;
            case ETexGen::LEGS:
                found = controller->m_texGenLegs.Get();
                break;
            case ETexGen::HAIR:
                found = controller->m_texGenHair.Get();
                break;
            case ETexGen::BEARD:
                found = controller->m_texGenBeard.Get();
                break;
        }
    }
    if (!found)
        Platform::Log::Error(K_TAG,
                             std::string(call) + ": no " + GeneratorName(generator) + " generator");
    return found;
}

// The parameters are taken by value because they must live in the coroutine's own frame: a
// reference to the caller's string could dangle once the step suspends. The owner is a Ref so that
// it can be tested after the wait.
Platform::Task<bool> CreationTextures::Run(Platform::Task<void> step,
                                           Platform::Ref<Platform::Object> owner,
                                           std::string call) {
    try {
        co_await step;
    } catch (const std::exception& error) {
        Platform::Log::Error(K_TAG, call + " failed: " + error.what());
        co_return false;
    } catch (...) {
        // Catches what does not derive from std::exception, so that no failure of the step travels
        // on to the awaiting caller. There is no message to add here.
        Platform::Log::Error(K_TAG, call + " failed");
        co_return false;
    }
    // A step can end without throwing although its generator was destroyed meanwhile. Its painting
    // cannot be counted on then, so this is a failure as well.
    if (!owner) {
        Platform::Log::Error(K_TAG, call + ": its generator went while it ran");
        co_return false;
    }
    co_return true;
}

// First of the three start-up calls: CustomizationController makes it before it awaits
// AssignRenderTextures and then RenderCustomizedTextures. It has no result, so a missing
// controller shows in the log alone.
void CreationTextures::InstantiateTextures() {
    if (TextureGenerationController* controller = m_controller.Get())
        controller->InstantiateTextures();
    else
        Platform::Log::Error(K_TAG, "no texture controller to prepare");
}

// The controller itself is the owner handed to Run() here, since the step is its own and not that
// of a single generator. Without a controller the result is false with no further log line.
Platform::Task<bool> CreationTextures::AssignRenderTextures() {
    TextureGenerationController* controller = m_controller.Get();
    if (!controller)
        co_return false;
    co_return co_await Run(controller->AssignRenderTextures(),
                           Platform::Ref<Platform::Object>(*controller), "AssignRenderTextures");
}

// Start-up awaits this only after AssignRenderTextures has given true.
Platform::Task<bool> CreationTextures::RenderCustomizedTextures() {
    TextureGenerationController* controller = m_controller.Get();
    if (!controller)
        co_return false;
    co_return co_await Run(controller->RenderCustomizedTextures(),
                           Platform::Ref<Platform::Object>(*controller),
                           "RenderCustomizedTextures");
}

bool CreationTextures::HasComposer(ETexGen generator) const {
    TextureGenerationController* controller = m_controller.Get();
    // Tested ahead of Generator() so that asking without a controller is a quiet false. With a
    // controller, a missing generator is still logged as an error.
    if (!controller)
        return false;
    CustomizedTextureGenerator* found = Generator(generator, "HasComposer");
    return found && found->m_characterComposer;
}

// Shows the pattern of the awaited setters: find the generator, give false at once if there is
// none, otherwise pass its task to Run() with a Ref to the same generator. The three weights go on
// as given; their range and sum are not checked here.
Platform::Task<bool> CreationTextures::SetSkin(ETexGen generator, EObjectSlot slot, float african,
                                               float asian, float caucasian) {
    CustomizedTextureGenerator* g = Generator(generator, "SetSkin");
    if (!g)
        co_return false;
    co_return co_await Run(g->SetSkin(slot, african, asian, caucasian),
                           Platform::Ref<Platform::Object>(*g), "SetSkin");
}

// There is nothing to wait for: the generator paints within this call, and the Task return type
// only fits the interface. True means that a generator was found and its Render returned.
Platform::Task<bool> CreationTextures::Render(ETexGen generator) {
    CustomizedTextureGenerator* g = Generator(generator, "Render");
    if (!g)
        co_return false;
    g->Render();
    co_return true;
}

// Takes no generator argument because hair goes to the HAIR generator alone, unlike beards and
// eyebrows, whose target the caller picks.
Platform::Task<bool> CreationTextures::SetHair(int index, float white, float red, float blonde,
                                               float black) {
    CustomizedTextureGenerator* g = Generator(ETexGen::HAIR, "SetHair");
    if (!g)
        co_return false;
    co_return co_await Run(g->SetHair(index, white, red, blonde, black),
                           Platform::Ref<Platform::Object>(*g), "SetHair");
}

// The generator and the normal flag are separate arguments and nothing here ties them together, so
// the caller must pass a pair that belongs together. The same holds for SetEyebrows, the scars and
// SetWrinkles.
Platform::Task<bool> CreationTextures::SetBeard(ETexGen generator, int index, bool normal,
                                                float white, float red, float blonde, float black) {
    CustomizedTextureGenerator* g = Generator(generator, "SetBeard");
    if (!g)
        co_return false;
    co_return co_await Run(g->SetBeard(index, normal, white, red, blonde, black),
                           Platform::Ref<Platform::Object>(*g), "SetBeard");
}

Platform::Task<bool> CreationTextures::SetEyebrows(ETexGen generator, int index, bool normal,
                                                   float white, float red, float blonde,
                                                   float black) {
    CustomizedTextureGenerator* g = Generator(generator, "SetEyebrows");
    if (!g)
        co_return false;
    co_return co_await Run(g->SetEyebrows(index, normal, white, red, blonde, black),
                           Platform::Ref<Platform::Object>(*g), "SetEyebrows");
}

void CreationTextures::SetEyes(const glm::vec4& color) {
    if (CustomizedTextureGenerator* g = Generator(ETexGen::HEAD, "SetEyes"))
        g->SetEyes(Platform::Color{color.r, color.g, color.b, color.a});
}

Platform::Task<bool> CreationTextures::RenderEyes() {
    CustomizedTextureGenerator* g = Generator(ETexGen::HEAD, "RenderEyes");
    if (!g)
        co_return false;
    co_return co_await Run(g->RenderEyes(), Platform::Ref<Platform::Object>(*g), "RenderEyes");
}

void CreationTextures::SetFaceScar(ETexGen generator, int index, bool normal) {
    if (CustomizedTextureGenerator* g = Generator(generator, "SetFaceScar"))
        g->SetFaceScar(index, normal);
}

// Bound to the HEAD generator and without a normal flag, unlike SetFaceScar; SetTorsoPaint is
// bound to TORSO in the same way.
void CreationTextures::SetFacePaint(int index) {
    if (CustomizedTextureGenerator* g = Generator(ETexGen::HEAD, "SetFacePaint"))
        g->SetFacePaint(index);
}

void CreationTextures::SetTorsoScar(ETexGen generator, int index, bool normal) {
    if (CustomizedTextureGenerator* g = Generator(generator, "SetTorsoScar"))
        g->SetTorsoScar(index, normal);
}

void CreationTextures::SetTorsoPaint(int index) {
    if (CustomizedTextureGenerator* g = Generator(ETexGen::TORSO, "SetTorsoPaint"))
        g->SetTorsoPaint(index);
}

Platform::Task<bool> CreationTextures::SetWrinkles(ETexGen generator, bool normal, float value) {
    CustomizedTextureGenerator* g = Generator(generator, "SetWrinkles");
    if (!g)
        co_return false;
    co_return co_await Run(g->SetWrinkles(normal, value), Platform::Ref<Platform::Object>(*g),
                           "SetWrinkles");
}

// Unlike Render(), this step is awaited, so true comes only once the generator's task has ended
// and the generator is still there.
Platform::Task<bool> CreationTextures::RenderHead(ETexGen generator) {
    CustomizedTextureGenerator* g = Generator(generator, "RenderHead");
    if (!g)
        co_return false;
    co_return co_await Run(g->RenderHead(), Platform::Ref<Platform::Object>(*g), "RenderHead");
}

Platform::Task<bool> CreationTextures::RenderTorso(ETexGen generator) {
    CustomizedTextureGenerator* g = Generator(generator, "RenderTorso");
    if (!g)
        co_return false;
    co_return co_await Run(g->RenderTorso(), Platform::Ref<Platform::Object>(*g), "RenderTorso");
}

// Names that match no tag are skipped with a warning and the others still count: "EYES" and "eyes"
// together give one tag and one warning.
void CreationTextures::DisableTag(ETexGen generator, const std::vector<std::string>& tags) {
    CustomizedTextureGenerator* g = Generator(generator, "DisableTag");
    if (!g)
        return;
    std::vector<Tag> known;
    for (const std::string& name : tags) {
        Tag tag{};
        if (TagByName(name, tag))
            known.push_back(tag);
        else
            Platform::Log::Warning(K_TAG, "DisableTag: no texture tag \"" + name + "\"");
    }
    // Reached even when no name matched, in which case the generator gets an empty list. Repeated
    // names are passed on repeated.
    g->DisableTag(known);
}

void CreationTextures::EnableBeard() {
    if (CustomizedTextureGenerator* g = Generator(ETexGen::BEARD, "EnableBeard"))
        g->Enable();
}

void CreationTextures::DisableBeard() {
    // The generator's own Disable keeps everything on in the creation scene.
    CustomizedTextureGenerator* g = Generator(ETexGen::BEARD, "DisableBeard");
    if (!g)
        return;
    // The camera reference may be empty, and then switching off the object below is all that
    // happens. EnableBeard, by contrast, goes through the generator's own Enable.
    if (Platform::Camera* camera = g->m_currentCamera.Get())
        camera->SetEnabled(false);
    g->GetGameObject().SetActive(false);
}

// Writes the generator's field directly and paints nothing by itself.
void CreationTextures::SetLastBeardIndex(ETexGen generator, int index) {
    if (CustomizedTextureGenerator* g = Generator(generator, "SetLastBeardIndex"))
        g->lastBeardIndex = index;
}

}  // namespace Korvane
