/*
 * Reads the AI tuning text into minimum and maximum value sets and answers a fighter's combat
 * decisions from them. Loading goes from Load to Parse to the small readers, which overwrite a
 * default only with a value they can use, so one bad field does not cost the rest. Each decision
 * interpolates between the two sets by one of the fighter's own values and then makes a random
 * draw. The decision methods keep nothing between calls, so the same fighter can get a different
 * answer each time it asks.
 */
#include "combat/AIValuesScriptableObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "combat/FightCharacterInputAI.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Korvane {

namespace {

using Json = nlohmann::json;
constexpr const char* K_TAG = "AIValues";

// The largest combo the plan has room for.
constexpr int K_MAX_COMBO = 5;

void Warn(std::string_view source, const std::string& what) {
    Platform::Log::Warning(K_TAG, std::string(source) + ": " + what);
}

// False means out was left as it was. A missing key is silent, since fields are optional; a value
// of the wrong kind is logged with the value kept.
bool ReadFloat(const Json& map, const char* key, float& out, std::string_view source) {
    auto it = map.find(key);
    if (it == map.end())
        return false;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Warn(source, std::string(key) + " is not a finite number; kept " + std::to_string(out));
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

// The range is checked only on a value just read, so a kept default is not reported. 1.4 becomes 1
// and -0.2 becomes 0.
void ReadProbability(const Json& map, const char* key, float& out, std::string_view source) {
    if (ReadFloat(map, key, out, source) && (out < 0 || out > 1)) {
        Warn(source, std::string(key) + " outside 0..1; clamped");
        out = std::clamp(out, 0.0f, 1.0f);
    }
}

// The pair is taken whole or not at all: one bad element keeps both old values. The size is tested
// before the elements are indexed, as indexing past the end of a const JSON array is undefined.
// Negatives are raised one by one, so [-1, 2] becomes [0, 2].
void ReadRange(const Json& map, const char* key, glm::vec2& out, std::string_view source) {
    auto it = map.find(key);
    if (it == map.end())
        return;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !std::isfinite((*it)[0].get<double>()) || !std::isfinite((*it)[1].get<double>())) {
        Warn(source, std::string(key) + " is not a pair of finite numbers; kept");
        return;
    }
    out = {static_cast<float>((*it)[0].get<double>()), static_cast<float>((*it)[1].get<double>())};
    if (out.x < 0 || out.y < 0) {
        Warn(source, std::string(key) + " below 0; raised to 0");
        out = glm::max(out, glm::vec2(0.0f));
    }
}

void ReadAggressivity(const Json& root, const char* key, AggressivityValues& out,
                      std::string_view source) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_object())
        return;
    ReadRange(*it, "forwardMovementSpeed", out.forwardMovementSpeed, source);
    ReadRange(*it, "timeToExitNearMovementState", out.timeToExitNearMovementState, source);
    // Read as a float so that 2.0 is accepted like 2, starting from the current value so that a
    // warning can name what was kept. The limits are applied before the cast, which then drops the
    // fraction: 2.7 gives 2, 0.5 gives 1 and 7 gives 5.
    float combo = static_cast<float>(out.maxAttacksInCombo);
    if (ReadFloat(*it, "maxAttacksInCombo", combo, source)) {
        if (combo < 1) {
            Warn(source, std::string(key) + ".maxAttacksInCombo below 1; read as 1");
            combo = 1;
        } else if (combo > K_MAX_COMBO) {
            Warn(source, std::string(key) + ".maxAttacksInCombo above 5; read as 5");
            combo = K_MAX_COMBO;
        }
        out.maxAttacksInCombo = static_cast<int>(combo);
    }
}

// Even ties, as the interpolated combo length is rounded.
float RoundHalfToEven(float v) {
    // Follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4; std::round
    // would turn 2.5 into 3.
    return std::nearbyint(v);
}

// The comparison is strict, so a probability of 0 fails even on a draw of exactly 0.
bool Chance(float probability) {
    return Platform::Random::Value() < probability;
}

}  // namespace

float AIValuesScriptableObject::Lerp(float a, float b, float t) {
    // Has to come before the clamp, which would let a NaN through. Infinity also reads as 0 here,
    // not as 1.
    if (!std::isfinite(t))
        t = 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// Both ends hold the header's defaults, so the fighter's values change nothing: forward speed is
// drawn from 0.5 to 0.7 at any aggressivity, and the probabilities stay 0.
std::shared_ptr<const AIValuesScriptableObject> AIValuesScriptableObject::BuiltIn() {
    return std::make_shared<const AIValuesScriptableObject>();
}

std::shared_ptr<const AIValuesScriptableObject> AIValuesScriptableObject::Parse(
    std::string_view text, std::string_view source) {
    // Parsing without exceptions: broken text gives a discarded value, which is not an object and
    // so takes the same way out as a valid array or number.
    Json root = Json::parse(text, nullptr, false);
    if (!root.is_object()) {
        Platform::Log::Error(
            K_TAG, std::string(source) + " is not a JSON object; built-in minimum set used");
        return BuiltIn();
    }
    auto values = std::make_shared<AIValuesScriptableObject>();
    ReadAggressivity(root, "minAggressivity", values->minAggressivity, source);
    // The copy must follow the reading of the minimum and precede that of the maximum. A field
    // given only in the minimum then holds at both ends: a minimum probability of 0.3 with no
    // maximum stays 0.3 at any intelligence. The other two pairs keep the same order.
    values->maxAggressivity = values->minAggressivity;
    ReadAggressivity(root, "maxAggressivity", values->maxAggressivity, source);
    auto intelligence = [&](const char* key, IntelligenceValues& out) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_object())
            return;
        ReadProbability(*it, "probabilityOfDodgeBeforeAttack", out.probabilityOfDodgeBeforeAttack,
                        source);
        ReadProbability(*it, "probabilityOfSpecialAttack", out.probabilityOfSpecialAttack, source);
    };
    intelligence("minIntelligence", values->minIntelligence);
    values->maxIntelligence = values->minIntelligence;
    intelligence("maxIntelligence", values->maxIntelligence);
    auto parry = [&](const char* key, ParryValues& out) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_object())
            return;
        ReadProbability(*it, "probabilityOfCover", out.probabilityOfCover, source);
        ReadProbability(*it, "probabilityOfDefendFromAttack", out.probabilityOfDefendFromAttack,
                        source);
    };
    parry("minParry", values->minParry);
    values->maxParry = values->minParry;
    parry("maxParry", values->maxParry);
    return values;
}

std::shared_ptr<const AIValuesScriptableObject> AIValuesScriptableObject::Load(
    std::string_view key) {
    auto text = Platform::Assets::ReadText(key);
    if (!text) {
        Platform::Log::Error(
            K_TAG, "no AI tuning asset \"" + std::string(key) + "\"; built-in minimum set used");
        return BuiltIn();
    }
    // The key goes along as the source, so warnings about single fields name the asset.
    return Parse(*text, key);
}

// The two ends of the range are interpolated separately, then one value is drawn between them.
// With a minimum of (3, 5), a maximum of (1, 2) and aggressivity 0.5, the draw is from 2 to 3.5.
float AIValuesScriptableObject::GetTimeToExitNearMovementState(
    const FightCharacterInputAI& ai) const {
    const float a = ai.aggressivity;
    return Platform::Random::Range(Lerp(minAggressivity.timeToExitNearMovementState.x,
                                        maxAggressivity.timeToExitNearMovementState.x, a),
                                   Lerp(minAggressivity.timeToExitNearMovementState.y,
                                        maxAggressivity.timeToExitNearMovementState.y, a));
}

float AIValuesScriptableObject::GetForwardMovement(const FightCharacterInputAI& ai) const {
    const float a = ai.aggressivity;
    return Platform::Random::Range(
        Lerp(minAggressivity.forwardMovementSpeed.x, maxAggressivity.forwardMovementSpeed.x, a),
        Lerp(minAggressivity.forwardMovementSpeed.y, maxAggressivity.forwardMovementSpeed.y, a));
}

// With maxima of 1 and 4 and aggressivity 0.5, 2.5 rounds to 2 and the draw gives 1 or 2. The
// upper bound passed is one past the largest result. The clamp also covers sets whose public
// fields were filled without Parse.
int AIValuesScriptableObject::GetNumberOfComboAttacks(const FightCharacterInputAI& ai) const {
    const float n = RoundHalfToEven(Lerp(static_cast<float>(minAggressivity.maxAttacksInCombo),
                                         static_cast<float>(maxAggressivity.maxAttacksInCombo),
                                         ai.aggressivity));
    const int most = std::clamp(static_cast<int>(n), 1, K_MAX_COMBO);
    return Platform::Random::Range(1, most + 1);
}

bool AIValuesScriptableObject::GetShouldDoDodgeBeforeAttack(const FightCharacterInputAI& ai) const {
    return Chance(Lerp(minIntelligence.probabilityOfDodgeBeforeAttack,
                       maxIntelligence.probabilityOfDodgeBeforeAttack, ai.intelligence));
}

bool AIValuesScriptableObject::ShouldDoSpecialAttack(const FightCharacterInputAI& ai) const {
    return Chance(Lerp(minIntelligence.probabilityOfSpecialAttack,
                       maxIntelligence.probabilityOfSpecialAttack, ai.intelligence));
}

// Each call draws anew, so a caller that needs one answer for a whole move should keep the result
// instead of asking again.
bool AIValuesScriptableObject::ShouldBeCovered(const FightCharacterInputAI& ai) const {
    return Chance(Lerp(minParry.probabilityOfCover, maxParry.probabilityOfCover, ai.parry));
}

bool AIValuesScriptableObject::ShouldReactToDefendAttack(const FightCharacterInputAI& ai) const {
    return Chance(Lerp(minParry.probabilityOfDefendFromAttack,
                       maxParry.probabilityOfDefendFromAttack, ai.parry));
}

}  // namespace Korvane
