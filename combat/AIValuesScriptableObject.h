#pragma once
// The fighter AI's tuning: a minimum and a maximum set of values that each
// side's three server values (aggressivity, intelligence, parry, 0..1)
// interpolate between. Loaded from a text asset by key; a missing or broken
// asset is logged and the built-in minimum set used at both ends.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace Korvane {

class FightCharacterInputAI;

struct AggressivityValues {
    // Random ranges (x to y).
    glm::vec2 forwardMovementSpeed{0.5f, 0.7f};
    glm::vec2 timeToExitNearMovementState{3.0f, 5.0f};
    int maxAttacksInCombo = 1;
};

struct IntelligenceValues {
    float probabilityOfDodgeBeforeAttack = 0.0f;
    float probabilityOfSpecialAttack = 0.0f;
};

struct ParryValues {
    float probabilityOfCover = 0.0f;
    float probabilityOfDefendFromAttack = 0.0f;
};

class AIValuesScriptableObject {
public:
    static constexpr std::string_view K_DEFAULT_KEY = "AI/AIValues";

    AggressivityValues minAggressivity, maxAggressivity;
    IntelligenceValues minIntelligence, maxIntelligence;
    ParryValues minParry, maxParry;

    // The asset by key, or the built-in minimum set (logged) when it is
    // missing or not a JSON object. Bad fields are mended and logged.
    static std::shared_ptr<const AIValuesScriptableObject> Load(std::string_view key);
    // Both ends the minimum set.
    static std::shared_ptr<const AIValuesScriptableObject> BuiltIn();
    // From JSON text; fields missing keep the minimum set's values.
    static std::shared_ptr<const AIValuesScriptableObject> Parse(std::string_view text,
                                                                 std::string_view source);

    // A lerp whose parameter is clamped to 0..1; a non-finite one reads 0.
    static float Lerp(float a, float b, float t);

    float GetTimeToExitNearMovementState(const FightCharacterInputAI& ai) const;
    float GetForwardMovement(const FightCharacterInputAI& ai) const;
    // 1 to N, N the interpolated maximum rounded half to even (at least 1).
    int GetNumberOfComboAttacks(const FightCharacterInputAI& ai) const;
    bool GetShouldDoDodgeBeforeAttack(const FightCharacterInputAI& ai) const;
    bool ShouldDoSpecialAttack(const FightCharacterInputAI& ai) const;
    bool ShouldBeCovered(const FightCharacterInputAI& ai) const;
    bool ShouldReactToDefendAttack(const FightCharacterInputAI& ai) const;
};

}  // namespace Korvane
