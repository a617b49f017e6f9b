// The creation screen's presets: the built-in looks read and parsed, the
// random look drawn from them, and the authoring aid that adds the current
// look to them.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "creation/CustomizationUI.h"
#include "creation/ICustomizationTextures.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Trace.h"

namespace Korvane {
namespace {

// Turns the presets text into looks, draws one for the random-look button and can append the
// current look to the same list. Reading fills two lists: the looks, and the indices still open in
// the current cycle. A draw takes an index out of the second list and refills it when it runs
// empty. The random look writes the draw and some random values into the record, then has the
// model re-dressed across several awaits while the buttons are off. The writing side must keep the
// key names and text forms that the parser reads.
constexpr const char* K_TAG = "CustomizationUI";
constexpr const char* K_PRESETS_FOLDER = "JSONs/Characters/CustomizationPresets";

// Corners of the picker triangles, as the pickers' own space has them.
constexpr glm::vec2 K_CORNER_K{1.0f, -0.87f};
constexpr glm::vec2 K_CORNER_T{0.0f, 0.87f};
constexpr glm::vec2 K_CORNER_L{-1.0f, -0.87f};

// Closeness to a corner: 1 on it, falling by half the distance. The centre (0, 0) gives 0.565 for
// the top corner, and a far corner gives about 0, even slightly below: top to either lower corner
// is -0.003.
float Near(glm::vec2 p, glm::vec2 corner) {
    return 1.0f - std::hypot(p.x - corner.x, p.y - corner.y) / 2.0f;
}

// ParsePresets reads this text back through MathUtils::TryGetVector3, so the form has to suit
// both.
std::string VectorText(glm::vec3 v) {
    return "(" + Platform::Loose::FormatFloat(v.x) + ", " + Platform::Loose::FormatFloat(v.y) +
           ", " + Platform::Loose::FormatFloat(v.z) + ")";
}

}  // namespace

// A text that is not a list gives an empty result, while one bad element costs just itself.
// Skipped elements leave no gap, so positions in the result can differ from those in the text.
std::vector<CustomizationUI::TPreset> CustomizationUI::ParsePresets(std::string_view text) {
    std::vector<TPreset> presets;
    const std::optional<Platform::Loose::Json> json = Platform::Loose::Parse(text);
    if (!json || !json->is_array()) {
        Platform::Log::Error(K_TAG, "the presets are not a list; no presets");
        return presets;
    }
    int index = -1;
    for (const auto& element : *json) {
        ++index;
        // The number logged counts skipped elements too, starting at 0, so it points to the
        // element's place in the text.
        const auto skip = [index](const char* why) {
            Platform::Log::Warning(K_TAG, "preset " + std::to_string(index) + " skipped: " + why);
        };
        if (!element.is_object()) {
            skip("not a map");
            continue;
        }
        const std::optional<int> hair =
            Platform::Loose::ParseInt(Platform::Loose::GetText(element, "hairIcon", ""));
        const std::optional<int> beard =
            Platform::Loose::ParseInt(Platform::Loose::GetText(element, "beardIcon", ""));
        const std::optional<glm::vec3> race =
            MathUtils::TryGetVector3(Platform::Loose::GetText(element, "raceTrianglePos", ""));
        const std::optional<glm::vec3> hairColor =
            MathUtils::TryGetVector3(Platform::Loose::GetText(element, "hairColorTrianglePos", ""));
        const std::optional<float> white =
            Platform::Loose::ParseFloat(Platform::Loose::GetText(element, "whiteHairValue", ""));
        // Negative indices are refused here, but there is no upper limit, as the number of styles
        // is not known at this point.
        if (!hair || !beard || *hair < 0 || *beard < 0) {
            skip("no style index");
            continue;
        }
        if (!race || !hairColor || !std::isfinite(race->x) || !std::isfinite(race->y) ||
            !std::isfinite(hairColor->x) || !std::isfinite(hairColor->y)) {
            skip("no triangle position");
            continue;
        }
        if (!white) {
            skip("no white hair value");
            continue;
        }
        // A white share outside the range is pulled in and does not cost the preset: 1.4 becomes
        // 1.
        presets.push_back({*hair, *beard, *race, *hairColor, std::clamp(*white, 0.0f, 1.0f)});
    }
    return presets;
}

// Both lists are emptied before the read, so a failed read leaves no presets and no indices into
// old ones.
void CustomizationUI::ReadPresetsFile() {
    m_presets.clear();
    m_possiblePresets.clear();
    const std::optional<std::string> text = Platform::Assets::ReadText(K_PRESETS_KEY);
    if (!text) {
        Platform::Log::Warning(K_TAG, "no presets; the random look keeps the styles");
        return;
    }
    m_presets = ParsePresets(*text);
    for (int i = 0; i < static_cast<int>(m_presets.size()); ++i) m_possiblePresets.push_back(i);
}

// With three presets and 1 drawn first, the open list goes from 0, 1, 2 to 0, 2. After the third
// draw it is full again, and the last preset is still barred from the next draw.
std::optional<CustomizationUI::TPreset> CustomizationUI::GetRandomPreset() {
    const int count = static_cast<int>(m_presets.size());
    if (count == 0)
        return std::nullopt;
    if (m_possiblePresets.empty())
        for (int i = 0; i < count; ++i) m_possiblePresets.push_back(i);
    // Drawn among the entries that are not the last preset: the same as
    // drawing again until one differs, without a loop that one preset would
    // never leave.
    std::vector<size_t> candidates;
    for (size_t at = 0; at < m_possiblePresets.size(); ++at)
        if (m_possiblePresets[at] != m_lastPreset)
            candidates.push_back(at);
    // Candidates are positions in the open list, not preset numbers, because the erase below needs
    // a position. With no candidate, as with a single preset, the first entry is taken.
    size_t at = 0;
    if (!candidates.empty())
        at = candidates[static_cast<size_t>(
            Platform::Random::Range(0, static_cast<int>(candidates.size())))];
    // The lists are public members, so the index is held within the presets before it is used.
    const int index = std::clamp(m_possiblePresets[at], 0, count - 1);
    m_lastPreset = index;
    m_possiblePresets.erase(m_possiblePresets.begin() + static_cast<std::ptrdiff_t>(at));
    if (m_possiblePresets.empty())
        for (int i = 0; i < count; ++i) m_possiblePresets.push_back(i);
    return m_presets[static_cast<size_t>(index)];
}

// A press during a run is dropped. The record is filled before the first await; painting and
// dressing follow, and the model stays out of view until they end.
Platform::Task<void> CustomizationUI::OnRandomizeButtonPressed() {
    if (m_randomizing)
        co_return;
    m_randomizing = true;
    // The screen can be destroyed during an await, so this Ref is tested after each one before a
    // member is touched.
    const Platform::Ref<CustomizationUI> self(*this);
    SetCustomizeButtonsInteractable(false);
    SetOffScreenPosition();
    InitializeCustomizableData();
    CharacterCustomizableData& d = *m_customizableData;
    d.SlimChinValue = 0.5f;
    const std::optional<TPreset> preset = GetRandomPreset();
    // Without a preset, the hair, beard and colours stay as they are; the values further down are
    // still drawn.
    if (preset) {
        d.RaceThumbPos = preset->raceTrianglePos;
        const glm::vec2 race{preset->raceTrianglePos.x, preset->raceTrianglePos.y};
        d.RedSkinValue = Near(race, K_CORNER_T);
        d.YellowSkinValue = Near(race, K_CORNER_L);
        // The black weight drops below 1 only within 0.2 of the top or left corner, where
        // closeness exceeds 0.9.
        d.BlackSkinValue =
            (d.RedSkinValue > 0.9f || d.YellowSkinValue > 0.9f) ? Near(race, K_CORNER_K) : 1.0f;
        d.AfricanValue = Near(race, K_CORNER_K);
        // Must come before the yellow weight is overwritten below. On the top corner yellow and
        // black are both about -0.003: this value keeps that, while the yellow weight then becomes
        // 1.
        d.AsianValue = d.YellowSkinValue;
        if (d.BlackSkinValue < 0.05f)
            d.YellowSkinValue = 1.0f;
        d.HairColorThumbPos = preset->hairColorTrianglePos;
        const glm::vec2 hair{preset->hairColorTrianglePos.x, preset->hairColorTrianglePos.y};
        d.BlackHairColorValue = Near(hair, K_CORNER_K);
        d.YellowHairColorValue = Near(hair, K_CORNER_T);
        d.RedHairColorValue = Near(hair, K_CORNER_L);
        d.WhiteHairColorValue = preset->whiteHairValue;
        d.HairIndex = preset->hairIcon;
        d.FacialHairIndex = preset->beardIcon;
    }
    d.EyeColorValue = Platform::Random::Value();
    d.EyeColor = CustomizationDatabase::Create().CommonData.GetEyeColor(d.EyeColorValue);
    // The upper bound is exclusive, as the draw of a candidate position relies on too: eyebrows
    // run from 0 to 6, face scars from 0 to 5 and torso scars from 0 to 3.
    d.EyebrowsIndex = Platform::Random::Range(0, 7);
    d.FaceScarsIndex = Platform::Random::Range(0, 6);
    d.FacePaintIndex = 0;
    d.TorsoScarsIndex = Platform::Random::Range(0, 4);
    d.TorsoPaintIndex = 0;
    d.WrinklesValue = Platform::Random::Value();
    Platform::Trace::Emit("creation_random_look", {{"preset", preset ? m_lastPreset : -1},
                                                   {"hair", d.HairIndex},
                                                   {"beard", d.FacialHairIndex}});
    // The pickers place their thumbs and recompute the weights from them.
    Initialize(true, true);
    bool ok = true;
    // The local shared_ptr keeps the generator alive during the await, even if the screen lets go
    // of it.
    if (const std::shared_ptr<ICustomizationTextures> tex = m_texGenController)
        ok = co_await tex->AssignRenderTextures();
    if (!self)
        co_return;
    if (ok)
        ok = co_await Setup();
    if (!self)
        co_return;
    // A failure is logged and the run goes on, so the model and the buttons come back in either
    // case.
    if (!ok)
        Platform::Log::Error(K_TAG, "the random look was not fully applied");
    co_await Platform::Tasks::NextFrame();
    if (!self)
        co_return;
    SetOnScreenPosition();
    SetCustomizeButtonsInteractable(true);
    m_changesMade = true;
    m_randomizing = false;
}

// A missing or unreadable list gives an empty array, so the caller can append without a check.
// Elements that are not maps are dropped, but maps the parser would skip are kept.
nlohmann::ordered_json CustomizationUI::GetOldPresets() const {
    const std::optional<std::string> text = Platform::Assets::ReadText(K_PRESETS_KEY);
    std::optional<Platform::Loose::Json> json;
    if (text)
        json = Platform::Loose::Parse(*text);
    if (!json || !json->is_array()) {
        Platform::Log::Error(K_TAG, "null");
        return nlohmann::ordered_json::array();
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& element : *json)
        if (element.is_object())
            list.push_back(element);
    return list;
}

bool CustomizationUI::OnMakePresetButtonPressed() {
    // Only a checkout's own assets folder is the authoring copy.
    const std::filesystem::path root = Platform::Assets::Root();
    // With an error_code the file calls report failure through it and do not throw.
    std::error_code error;
    if (!std::filesystem::exists(root.parent_path() / "CMakeLists.txt", error)) {
        Platform::Log::Warning(K_TAG, "presets are written only into the source tree's assets");
        return false;
    }
    InitializeCustomizableData();
    const CharacterCustomizableData& d = *m_customizableData;
    nlohmann::ordered_json list = GetOldPresets();
    nlohmann::ordered_json look = nlohmann::ordered_json::object();
    look["hairIcon"] = d.HairIndex;
    look["beardIcon"] = d.FacialHairIndex;
    look["raceTrianglePos"] = VectorText(d.RaceThumbPos);
    look["hairColorTrianglePos"] = VectorText(d.HairColorThumbPos);
    look["whiteHairValue"] = d.WhiteHairColorValue;
    list.push_back(look);
    const std::filesystem::path folder = root / K_PRESETS_FOLDER;
    // A failure here is not tested on its own: without the folder the stream below cannot open,
    // and its check reports that.
    std::filesystem::create_directories(folder, error);
    const std::string file = "presets.txt";
    // The list is written beside the real file and then renamed over it, so a write that fails
    // midway leaves the old presets whole.
    const std::filesystem::path temp = folder / (file + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << list.dump(2) << "\n";
        if (!out) {
            Platform::Log::Error(K_TAG, "the presets file could not be written");
            return false;
        }
    }
    // The block above has ended, so the stream is flushed and closed before the file is moved.
    std::filesystem::rename(temp, folder / file, error);
    if (error) {
        Platform::Log::Error(K_TAG, "the presets file could not be replaced");
        return false;
    }
    Platform::Log::Info(K_TAG, "Saved preset file ( '" + file + "' ).");
    return true;
}

}  // namespace Korvane
