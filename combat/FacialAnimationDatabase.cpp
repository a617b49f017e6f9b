/*
 * Turns a JSON asset into face animation curves and hands them out by kind or by identifier. Load
 * fills m_animations, enabling the component publishes it as the instance, and Initialize then
 * builds the two lookup maps once. Loading therefore has to come before enabling, which
 * CreateFromAsset arranges. Lookups return the stored curve itself with its event progress reset,
 * so holders of the same curve share that progress.
 */
#include "combat/FacialAnimationDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "FacialAnimationDatabase";
using Json = nlohmann::json;

// Used for log texts; a kind outside the enum, such as the -1 that Load assigns, reads "?".
const char* KindName(FacialAnimationDatabase::EAnimationType type) {
    switch (type) {
        case FacialAnimationDatabase::EAnimationType::IDLE:
            return "IDLE";
        case FacialAnimationDatabase::EAnimationType::EFFORT:
            return "EFFORT";
        case FacialAnimationDatabase::EAnimationType::HURT:
            return "HURT";
        case FacialAnimationDatabase::EAnimationType::DEATH:
            return "DEATH";
        case FacialAnimationDatabase::EAnimationType::VICTORY:
            return "VICTORY";
    }
    return "?";
}

// Matches a text to its position in the list and casts that position to the enum, so the list must
// follow the enum's numbering. On failure out keeps its former value.
template <class E>
bool EnumByName(const Json& json, const std::vector<const char*>& names, E& out) {
    if (!json.is_string())
        return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (json.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// An absent field arrives here as a JSON null and takes the fallback, as a text does.
float Number(const Json& json, float fallback) {
    if (!json.is_number())
        return fallback;
    const double v = json.get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

}  // namespace

// Holds the first value before the first key and the last value after the last one. Between keys
// it interpolates: with (0, 0) and (2, 10), time 0.5 gives 0 + 10 * 0.5 / 2 = 2.5. The scan relies
// on keys being in ascending time order; without keys the weight is 0.
float FacialAnimationDatabase::Curve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    if (time <= keys.front().first)
        return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (time <= t1) {
            const auto& [t0, v0] = keys[i - 1];
            return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
        }
    }
    return keys.back().second;
}

Platform::Ref<FacialAnimationDatabase> FacialAnimationDatabase::CreateFromAsset(
    std::string_view key) {
    auto object = Platform::GameObject::Create("FacialAnimationDatabase");
    if (!object)
        return {};
    // Kept inactive while loading: OnEnable builds the maps from m_animations and m_isInit
    // prevents a second build, so curves loaded afterwards would not be found.
    object->SetActive(false);
    auto database = object->AddComponent<FacialAnimationDatabase>();
    database->Load(key);
    object->SetActive(true);
    return database;
}

bool FacialAnimationDatabase::Load(std::string_view key) {
    const auto text = Platform::Assets::ReadText(key);
    // Parsing runs with exceptions off, so broken text yields a discarded value that fails the
    // object test below, just as a missing asset does.
    const Json json = text ? Json::parse(*text, nullptr, false) : Json();
    if (!json.is_object() || !json.contains("m_animations") || !json["m_animations"].is_array()) {
        Platform::Log::Error(K_TAG, "\"" + std::string(key) + "\" is missing or not a database");
        return false;
    }
    // These three lists are indexed by enum value; a new enum entry needs its name at the same
    // position.
    static const std::vector<const char*> kTypes = {"IDLE", "EFFORT", "HURT", "DEATH", "VICTORY"};
    static const std::vector<const char*> kMorphs = {
        "EYES_CLOSE",   "EYES_OPEN",     "EYES_POOR",     "FROWN",
        "MOUTH_OPEN",   "MOUTH_UNHAPPY", "MOUTH_HAPPY",   "MOUTH_TEETH",
        "RACE_AFRICAN", "RACE_ASIAN",    "RACE_SLIM_CHIN"};
    static const std::vector<const char*> kSounds = {"EFFORT",  "HURT",  "LAUGH",  "DEATH",
                                                     "VICTORY", "SHOUT", "PROVOKE"};
    m_animations.clear();
    for (const Json& entry : json["m_animations"]) {
        if (!entry.is_object())
            continue;
        auto curve = std::make_shared<TAnimationCurve>();
        // value() would throw for an "m_id" that is not a text.
        if (const auto id = entry.find("m_id"); id != entry.end() && id->is_string())
            curve->m_id = id->get<std::string>();
        if (!EnumByName(entry.value("m_type", Json()), kTypes, curve->m_type)) {
            Platform::Log::Warning(K_TAG, "animation \"" + curve->m_id + "\" has no known kind");
            // This kind has no entry in Initialize's totals, so the curve is left out of the
            // random draws but can still be fetched by identifier.
            curve->m_type = static_cast<EAnimationType>(-1);
        }
        const Json probability = entry.value("m_probability", Json());
        // The weight is a whole number from 0 to 1000000: -5 becomes 0, 2000000 becomes 1000000,
        // and a fraction such as 2.5 counts as 0.
        curve->m_probability =
            probability.is_number_integer()
                ? static_cast<int>(std::clamp<int64_t>(probability.get<int64_t>(), 0, 1000000))
                : 0;
        for (const Json& morph : entry.value("m_morphs", Json::array())) {
            TAnimationMorph m;
            // The object test comes first because value() throws on anything else. A morph with an
            // unknown name is dropped and the rest of the animation is kept.
            if (!morph.is_object() ||
                !EnumByName(morph.value("m_morphType", Json()), kMorphs, m.m_morphType))
                continue;
            for (const Json& k : morph.value("m_morphCurve", Json::array()))
                if (k.is_array() && k.size() == 2)
                    m.m_morphCurve.keys.emplace_back(Number(k[0], 0), Number(k[1], 0));
            // Tracks the highest blend-shape number among the kept morphs; EYES_POOR and
            // MOUTH_OPEN together give 4.
            curve->m_largestMorphIndex =
                std::max(curve->m_largestMorphIndex, static_cast<int>(m.m_morphType));
            curve->m_morphs.push_back(std::move(m));
        }
        for (const Json& event : entry.value("m_events", Json::array())) {
            TAnimationCurveEvent e;
            if (!event.is_object() ||
                !EnumByName(event.value("m_soundType", Json()), kSounds, e.m_soundType))
                continue;
            e.m_timeValue = Number(event.value("m_timeValue", Json()), 0);
            curve->m_events.push_back(e);
        }
        m_animations.push_back(std::move(curve));
    }
    // Without a usable number the blend time stays as it was, 0.3 by default.
    if (json.contains("m_blendTime"))
        m_blendTime = Number(json["m_blendTime"], m_blendTime);
    return true;
}

void FacialAnimationDatabase::OnEnable() {
    m_instance = this;
    Initialize();
}

void FacialAnimationDatabase::OnDestroy() {
    // Another database may have become the instance since, and destroying this one must not clear
    // that pointer.
    if (m_instance == this)
        m_instance = nullptr;
}

void FacialAnimationDatabase::Initialize() {
    if (m_isInit)
        return;
    std::map<EAnimationType, std::vector<CurvePtr>> lists;
    // Pairs each kind with its weight counter, so one loop can fill all five.
    std::map<EAnimationType, int*> totals = {{EAnimationType::IDLE, &m_totalIdleProc},
                                             {EAnimationType::EFFORT, &m_totalEffortProc},
                                             {EAnimationType::HURT, &m_totalHurtProc},
                                             {EAnimationType::DEATH, &m_totalDeathProc},
                                             {EAnimationType::VICTORY, &m_totalVictoryProc}};
    for (const CurvePtr& curve : m_animations) {
        if (!curve)
            continue;
        if (auto total = totals.find(curve->m_type); total != totals.end()) {
            // Listed by kind before the identifier is checked: a curve with a repeated identifier
            // can still be drawn at random, while the identifier keeps leading to the first one.
            lists[curve->m_type].push_back(curve);
            // Saturated: an asset with many heavy entries must not overflow.
            *total->second = static_cast<int>(
                std::min<int64_t>(std::numeric_limits<int>::max(),
                                  static_cast<int64_t>(*total->second) + curve->m_probability));
        }
        if (m_animationsByIdentifier.count(curve->m_id)) {
            Platform::Log::Error(K_TAG, std::string("Dictionary already contains an animation of "
                                                    "type ") +
                                            KindName(curve->m_type) +
                                            " for identification value '" + curve->m_id + "'.");
            continue;
        }
        m_animationsByIdentifier[curve->m_id] = curve;
    }
    // Walks the totals rather than the lists, so a kind without curves still gets an empty entry.
    for (const auto& [type, total] : totals) m_animationsByType[type] = lists[type];
    m_isInit = true;
}

FacialAnimationDatabase::CurvePtr FacialAnimationDatabase::GetRandomAnimationOfType(
    EAnimationType type) {
    auto found = m_animationsByType.find(type);
    if (found == m_animationsByType.end() || found->second.empty()) {
        Platform::Log::Error(K_TAG,
                             std::string("There is no animation of type ") + KindName(type) + ".");
        return nullptr;
    }
    return ResetValues(Choose(found->second));
}

FacialAnimationDatabase::CurvePtr FacialAnimationDatabase::GetAnimationWithIdentifier(
    const std::string& id) {
    auto found = m_animationsByIdentifier.find(id);
    if (found == m_animationsByIdentifier.end()) {
        Platform::Log::Error(K_TAG, "There is no animation with identifier " + id + ".");
        return nullptr;
    }
    return ResetValues(found->second);
}

FacialAnimationDatabase::CurvePtr FacialAnimationDatabase::Choose(
    const std::vector<CurvePtr>& curves) {
    return Choose(curves, Platform::Random::Value());
}

// Walks the weights, taking each off the drawn amount until the rest falls below one. Weights 1
// and 3 with uniform 0.5 start at 2: not below 1, so 1 remains, which is below 3, and the second
// curve is chosen. When all weights are 0, or uniform is 1, the walk finds nothing and the last
// curve is returned.
FacialAnimationDatabase::CurvePtr FacialAnimationDatabase::Choose(
    const std::vector<CurvePtr>& curves, float uniform) {
    if (curves.empty())
        return nullptr;
    float sum = 0;
    for (const CurvePtr& c : curves) sum += static_cast<float>(c ? c->m_probability : 0);
    float r = sum * uniform;
    for (const CurvePtr& c : curves) {
        const float weight = static_cast<float>(c ? c->m_probability : 0);
        if (r < weight)
            return c;
        r -= weight;
    }
    return curves.back();
}

// Rewinds the cues so a curve that was played before triggers its sounds again; a null curve
// passes through.
FacialAnimationDatabase::CurvePtr FacialAnimationDatabase::ResetValues(CurvePtr curve) {
    if (!curve)
        return curve;
    curve->m_currentEventIndex = 0;
    for (auto& e : curve->m_events) e.m_isTriggered = false;
    return curve;
}

}  // namespace Korvane
