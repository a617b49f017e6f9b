#pragma once
// The game's side of the analytics service: named design events, and the
// first-time-user funnel ("FTUE_" names) that each installation reports once.
//
//   AnalyticsManager::ShowNewDesignEvent("FTUE_COPPA");
//
// The first AnalyticsManager component made survives scene loads and starts
// the service; a later copy destroys its own object. Sending needs no
// component: the events go straight to Platform::Analytics. The once-only
// guards are the stored flags of GameState, checked by the callers, since
// each funnel step has its own rule (most only count before an account exists).

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Korvane {

class AnalyticsManager : public Platform::Component {
public:
    static constexpr std::string_view K_OBJECT_NAME = "AnalyticsManager";
    static constexpr std::string_view K_START_RAT_VIDEO = "FTUE_Inicio video de la Rata";
    static constexpr std::string_view K_FINISH_RAT_VIDEO = "FTUE_Finalizacion video de la Rata";

    // The live component, or null.
    static AnalyticsManager* Instance();
    // The live component, made (persistent) when there is none; null without an engine.
    static AnalyticsManager* GetInstance();

    // Sends a design event and logs it.
    static void ShowNewDesignEvent(std::string_view eventName);
    // The intro video's start and end.
    static void GAStartRatVideo();
    static void GAFinishRatVideo();
    // The ad-impression hook of the analytics integration: nothing to listen to here.
    static void ListenForImpressions(const std::function<void(const std::string&)>& callback);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
