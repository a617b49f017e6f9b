/*
 * Turns loosely typed reward fields into optional values: Int and Float convert the field to text
 * and parse that, so a number and a numeric string take the same path. Missing, null, object and
 * array values give nullopt, which lets callers tell an absent reward from a reward of 0.
 */
#include "fight/ui/RewardValues.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "foundation/data/DataMath.h"
#include "platform/core/Loose.h"

namespace Korvane::RewardValues {

const Json* RewardsOf(const Json& message) {
    const Json* rewards = Platform::Loose::Find(message, "rewards");
    return rewards && rewards->is_object() ? rewards : nullptr;
}

std::optional<int> Int(const Json& rewards, std::string_view key) {
    const Json* value = Platform::Loose::Find(rewards, key);
    if (!value || value->is_object() || value->is_array() || value->is_null())
        return std::nullopt;
    const std::optional<double> number =
        Platform::Loose::ParseDouble(Platform::Loose::ToText(*value));
    if (!number || std::isnan(*number))
        return std::nullopt;
    // The fraction is dropped toward zero before clamping, so 12.9 gives 12 and -1.9 gives -1.
    return DataMath::ClampToInt(std::trunc(*number));
}

std::optional<float> Float(const Json& rewards, std::string_view key) {
    const Json* value = Platform::Loose::Find(rewards, key);
    if (!value || value->is_object() || value->is_array() || value->is_null())
        return std::nullopt;
    const std::optional<double> number =
        Platform::Loose::ParseDouble(Platform::Loose::ToText(*value));
    // Unlike Int, which rejects only NaN, this also refuses infinities.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    constexpr double kMax = std::numeric_limits<float>::max();
    // Clamped while still a double, because converting a value outside float's range is undefined;
    // 1e39 becomes the largest float, about 3.4e38.
    return static_cast<float>(std::clamp(*number, -kMax, kMax));
}

std::optional<std::string> Text(const Json& rewards, std::string_view key) {
    const Json* value = Platform::Loose::Find(rewards, key);
    if (!value || value->is_object() || value->is_array() || value->is_null())
        return std::nullopt;
    return Platform::Loose::ToText(*value);
}

}  // namespace Korvane::RewardValues
