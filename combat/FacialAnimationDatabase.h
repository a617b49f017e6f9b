#pragma once
// The authored face animations of the fighters: curves over face blend
// shapes with sound cues, by kind (idle, effort, hurt, death, victory) and
// by identifier. The main menu and the fight controller each make one from
// the asset "Singletons/FacialAnimationDatabase" when their scene starts;
// the live instance goes with its scene. A kind without animations or an
// unknown identifier is logged and gives none.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace Korvane {

class FacialAnimationDatabase : public Platform::Component {
public:
    enum class EAnimationType : int { IDLE = 0, EFFORT = 1, HURT = 2, DEATH = 3, VICTORY = 4 };
    enum class EMorphType : int {
        EYES_CLOSE = 0,
        EYES_OPEN = 1,
        EYES_POOR = 2,
        FROWN = 3,
        MOUTH_OPEN = 4,
        MOUTH_UNHAPPY = 5,
        MOUTH_HAPPY = 6,
        MOUTH_TEETH = 7,
        RACE_AFRICAN = 8,
        RACE_ASIAN = 9,
        RACE_SLIM_CHIN = 10,
    };
    enum class ESoundType : int {
        EFFORT = 0,
        HURT = 1,
        LAUGH = 2,
        DEATH = 3,
        VICTORY = 4,
        SHOUT = 5,
        PROVOKE = 6,
    };

    // A blend-shape weight over time: keys (time, value), linear between them.
    struct Curve {
        std::vector<std::pair<float, float>> keys;
        float Evaluate(float time) const;
    };
    struct TAnimationMorph {
        EMorphType m_morphType = EMorphType::EYES_CLOSE;
        Curve m_morphCurve;
    };
    struct TAnimationCurveEvent {
        float m_timeValue = 0;
        ESoundType m_soundType = ESoundType::EFFORT;
        bool m_isTriggered = false;
    };
    struct TAnimationCurve {
        std::string m_id;
        EAnimationType m_type = EAnimationType::IDLE;
        int m_probability = 0;
        std::vector<TAnimationMorph> m_morphs;
        int m_largestMorphIndex = 0;
        std::vector<TAnimationCurveEvent> m_events;
        int m_currentEventIndex = 0;
    };
    using CurvePtr = std::shared_ptr<TAnimationCurve>;

    static FacialAnimationDatabase* GetInstance() { return m_instance; }
    // A new object carrying the database read from that asset key; the
    // object is empty (logged) when the asset is missing or broken.
    static Platform::Ref<FacialAnimationDatabase> CreateFromAsset(
        std::string_view key = "Singletons/FacialAnimationDatabase");

    std::vector<CurvePtr> m_animations;
    std::map<EAnimationType, std::vector<CurvePtr>> m_animationsByType;
    std::map<std::string, CurvePtr> m_animationsByIdentifier;
    int m_totalIdleProc = 0;
    int m_totalEffortProc = 0;
    int m_totalHurtProc = 0;
    int m_totalDeathProc = 0;
    int m_totalVictoryProc = 0;
    float m_blendTime = 0.3f;
    bool m_isInit = false;

    // Reads m_animations from the asset's JSON text; false (logged) when refused.
    bool Load(std::string_view key);
    void Initialize();
    // None (logged) when the kind has no animation.
    CurvePtr GetRandomAnimationOfType(EAnimationType type);
    // None (logged) for an unknown identifier.
    CurvePtr GetAnimationWithIdentifier(const std::string& id);
    // Weighted by m_probability, strict <; the last curve when the walk ends.
    static CurvePtr Choose(const std::vector<CurvePtr>& curves);
    // The same with the uniform number (0 to 1) given.
    static CurvePtr Choose(const std::vector<CurvePtr>& curves, float uniform);
    static CurvePtr ResetValues(CurvePtr curve);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline FacialAnimationDatabase* m_instance = nullptr;
};

}  // namespace Korvane
