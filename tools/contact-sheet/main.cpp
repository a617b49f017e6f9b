// contact-sheet: paints one character's eight generated pictures (hair,
// head, torso, hands, legs, beard colour; head and torso normal maps) with
// the shipped generator template and layer pictures, from an appearance file,
// and writes them as one PNG: two rows of four 256 x 256 cells, the 512
// pictures halved. Top row: hair, head, torso, hands; bottom row: legs,
// beard, head normal, torso normal. Transparent pixels show over a grey
// checker so the hair and beard masks can be seen.
//
//   contact-sheet tools/contact-sheet/fixtures/bearded.json sheet.png
//
// The appearance file holds the look's fields by name (those it lacks keep
// their defaults): {"HairIndex": 12, "FacialHairIndex": 8, "RedSkinValue": 0.8,
// "EyeColor": [0.2, 0.4, 0.8, 1], ...}.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "appearance/CharacterComposer.h"
#include "appearance/TextureGenerationController.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/data/CustomizationDatabase.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace Korvane;
using Json = nlohmann::json;

// Leaves value as it was when the key is absent or holds something other than a number, so the
// caller's default stands. Whole numbers are accepted too: 1 reads as 1.0. The contains test must
// come first, because indexing a const object with a missing key is not allowed.
void Read(const Json& look, const char* key, float& value) {
    if (look.contains(key) && look[key].is_number())
        value = look[key].get<float>();
}
// Stricter than the float overload: 12 is taken, but 12.0 parses as a floating-point number and is
// ignored, keeping the default.
void Read(const Json& look, const char* key, int& value) {
    if (look.contains(key) && look[key].is_number_integer())
        value = look[key].get<int>();
}

// Keys that match nothing here are ignored without a message, so a misspelt field shows up only as
// a default in the sheet.
void Fill(const Json& look, CharacterCustomizableData& d) {
    Read(look, "AfricanValue", d.AfricanValue);
    Read(look, "AsianValue", d.AsianValue);
    Read(look, "SlimChinValue", d.SlimChinValue);
    Read(look, "WrinklesValue", d.WrinklesValue);
    Read(look, "BlackSkinValue", d.BlackSkinValue);
    Read(look, "YellowSkinValue", d.YellowSkinValue);
    Read(look, "RedSkinValue", d.RedSkinValue);
    Read(look, "BlackHairColorValue", d.BlackHairColorValue);
    Read(look, "YellowHairColorValue", d.YellowHairColorValue);
    Read(look, "RedHairColorValue", d.RedHairColorValue);
    Read(look, "WhiteHairColorValue", d.WhiteHairColorValue);
    Read(look, "HairIndex", d.HairIndex);
    Read(look, "FacialHairIndex", d.FacialHairIndex);
    Read(look, "EyebrowsIndex", d.EyebrowsIndex);
    Read(look, "FaceScarsIndex", d.FaceScarsIndex);
    Read(look, "TorsoScarsIndex", d.TorsoScarsIndex);
    Read(look, "FacePaintIndex", d.FacePaintIndex);
    Read(look, "TorsoPaintIndex", d.TorsoPaintIndex);
    // The array must have exactly four entries or the whole colour is skipped. Within it, an entry
    // that is not a number leaves just that channel at its default.
    if (look.contains("EyeColor") && look["EyeColor"].is_array() && look["EyeColor"].size() == 4)
        for (int i = 0; i < 4; ++i)
            if (look["EyeColor"][i].is_number())
                d.EyeColor[i] = look["EyeColor"][i].get<float>();
}

// Drives the engine frame by frame until the task ends, for at most 600 steps of 1/60, or ten
// simulated seconds. Returns false both when the task faults and when it is still running at the
// limit.
template <class T>
bool Await(const Platform::Task<T>& task) {
    for (int i = 0; i < 600 && !task.IsDone(); ++i) Platform::Engine::Step(1.0 / 60.0);
    return task.IsDone() && !task.IsFaulted();
}

constexpr int kCell = 256;

// The picture scaled to one cell by box filtering, over a checker.
void Blit(const Platform::RenderTexture& picture, int column, int row, int sheetWidth,
          std::vector<Platform::Color32>& sheet) {
    // A 512 picture gives 2, so four pixels are averaged into one; a 256 picture gives 1 and is
    // copied as it is. The width alone sets the factor for both axes, so pictures are taken to be
    // square.
    const int step = std::max(1, picture.GetWidth() / kCell);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < step; ++dy)
                for (int dx = 0; dx < step; ++dx) {
                    const Platform::Color c = picture.GetPixel(x * step + dx, y * step + dy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                }
            const float n = static_cast<float>(step * step);
            r /= n, g /= n, b /= n, a /= n;
            // Squares are 16 pixels wide: x = 0, y = 0 gives the light 0.75, and x = 16, y = 0 the
            // dark 0.55.
            const float checker = ((x / 16 + y / 16) % 2) ? 0.55f : 0.75f;
            // Plain alpha blend: a red of 1 at alpha 0.25 over 0.75 gives 0.25 + 0.5625 = 0.8125.
            // The result is opaque.
            const Platform::Color shown{r * a + checker * (1 - a), g * a + checker * (1 - a),
                                        b * a + checker * (1 - a), 1.0f};
            // Sheet rows run bottom up as textures do; the top row is row 0.
            const int sy = (1 - row) * kCell + y;
            // For column 1, row 0, the cell's first pixel has sy = 256, so on a 1024-wide sheet
            // its index is 256 * 1024 + 256 = 262400.
            sheet[static_cast<size_t>(sy) * sheetWidth + column * kCell + x] =
                Platform::ToColor32(shown);
        }
    }
}

}  // namespace

// Returns 2 for wrong usage, 1 for a bad appearance file, failed painting or failed writing, and 0
// on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: contact-sheet APPEARANCE.json OUT.png\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value instead of a throw,
    // which the check below catches along with a file that did not open.
    const Json look = Json::parse(text.str(), nullptr, false);
    if (!in || look.is_discarded() || !look.is_object()) {
        std::cerr << "contact-sheet: " << argv[1] << " is not an appearance object\n";
        return 1;
    }

    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
    RegisterFighterComponentTypes();
    // The look is filled in before the composer and controller exist, so neither can run against
    // the defaults.
    Fill(look, CustomizationDatabase::Create().PlayerData);

    auto model = Platform::GameObject::Create("Model");
    auto composer = model->AddComponent<CharacterComposer>();
    Platform::Engine::Step(1.0 / 60.0);
    auto controller = Platform::GameObject::Create("TextureGeneration")
                          ->AddComponent<TextureGenerationController>();
    // The controller is handed its composer by hand, before its first call. The finished pictures
    // are later read from that same composer.
    controller->m_charComposer = composer;
    controller->InstantiateTextures();
    // Rendering starts only once the assignment has finished without a fault. A failure is just
    // remembered here: the sheet is still written, and the exit code reports it at the end.
    bool painted =
        Await(controller->AssignRenderTextures()) && Await(controller->RenderCustomizedTextures());

    const int width = 4 * kCell, height = 2 * kCell;
    std::vector<Platform::Color32> sheet(static_cast<size_t>(width) * height);
    const std::shared_ptr<Platform::RenderTexture> cells[] = {
        composer->m_renderedHairDiffuse,  composer->m_renderedHeadDiffuse,
        composer->m_renderedTorsoDiffuse, composer->m_renderedHandsDiffuse,
        composer->m_renderedLegsDiffuse,  composer->m_renderedFacialHairDiffuse,
        composer->m_renderedHeadNormal,   composer->m_renderedTorsoNormal};
    // The array order sets the layout: i = 5, the beard, lands in column 1, row 1. A picture that
    // was never created is null and its cell is left unpainted.
    for (int i = 0; i < 8; ++i)
        if (cells[i])
            Blit(*cells[i], i % 4, i / 4, width, sheet);
    Platform::Texture2D out(width, height, Platform::TextureFormat::RGBA32, false);
    out.SetPixels32(sheet);
    const std::vector<uint8_t> png = out.EncodeToPNG();
    Platform::Engine::Shutdown();

    // Binary mode keeps platforms that translate line endings from altering the PNG bytes.
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file || !painted) {
        std::cerr << "contact-sheet: " << (painted ? "cannot write " : "painting failed for ")
                  << argv[2] << "\n";
        return 1;
    }
    std::cout << argv[2] << ": " << width << " x " << height << "\n";
    return 0;
}
