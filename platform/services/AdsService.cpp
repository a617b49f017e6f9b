/*
 * Plays ads without showing any: Show picks events from the options and posts them to m_callbacks,
 * which hands them to the listener later. Initialize sets the listener; Detach removes it and
 * cancels what is queued. The options come from the constructor and, when it exists, from a JSON
 * file that overrides them.
 */
#include "platform/services/AdsService.h"

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/services/OptionsFile.h"
#include "platform/services/ServiceSlot.h"

namespace Platform {
namespace {
constexpr const char* kTag = "Ads";
}

LocalAdsService::LocalAdsService() : LocalAdsService(Options{}) {}
LocalAdsService::LocalAdsService(Options options) : m_options(options) {
    if (std::filesystem::exists(OptionsFile()))
        LoadOptionsFile(OptionsFile());
}

std::filesystem::path LocalAdsService::OptionsFile() {
    return DataFolder::Get() / "local-ads.json";
}

bool LocalAdsService::LoadOptionsFile(const std::filesystem::path& file) {
    const std::optional<nlohmann::json> read = ReadOptionsFile(file, kTag);
    if (!read)
        return false;
    const nlohmann::json& json = *read;
    // Changes go into a copy, so an unknown outcome discards the ready flags read before it as
    // well.
    Options options = m_options;
    // A key that is absent or not of the expected type keeps its current value.
    if (auto it = json.find("rewarded_ready"); it != json.end() && it->is_boolean())
        options.rewardedReady = it->get<bool>();
    if (auto it = json.find("interstitial_ready"); it != json.end() && it->is_boolean())
        options.interstitialReady = it->get<bool>();
    if (auto it = json.find("outcome"); it != json.end() && it->is_string()) {
        const std::string outcome = it->get<std::string>();
        if (outcome == "watched")
            options.outcome = EOutcome::WATCHED;
        else if (outcome == "closed_early")
            options.outcome = EOutcome::CLOSED_EARLY;
        else if (outcome == "fails_to_show")
            options.outcome = EOutcome::FAILS_TO_SHOW;
        else {
            Log::Warning(kTag, "unknown outcome \"" + outcome + "\"; options ignored");
            return false;
        }
    }
    m_options = options;
    return true;
}

void LocalAdsService::Initialize(IAdsListener* listener) {
    m_listener = listener;
    Log::Info(kTag, "initialised");
}

void LocalAdsService::Detach(IAdsListener* listener) {
    // Only the current listener can detach; a late call from a replaced one leaves its successor's
    // events queued.
    if (m_listener == listener) {
        m_listener = nullptr;
        m_callbacks.Cancel();
    }
}

bool LocalAdsService::IsReady(EAdKind kind) const {
    return kind == EAdKind::REWARDED ? m_options.rewardedReady : m_options.interstitialReady;
}

void LocalAdsService::Show(EAdKind kind) {
    // Counted before the ready check, so a request that fails to load counts too.
    ++m_shown;
    const bool rewarded = kind == EAdKind::REWARDED;
    // Fixed at the time of the call: changing the options afterwards does not alter an ad already
    // queued.
    const EOutcome outcome = m_options.outcome;
    Log::Info(kTag, std::string(rewarded ? "rewarded" : "interstitial") + " ad shown");
    if (!IsReady(kind)) {
        m_callbacks.Post(0.0, [this, rewarded] {
            // Looked up when the callback runs, so a listener set after Show gets the event, and
            // with none it is dropped.
            if (!m_listener)
                return;
            if (rewarded)
                m_listener->OnRewardedFailedToLoad(3);
            else
                m_listener->OnInterstitialFailedToLoad(3);
        });
        return;
    }
    m_callbacks.Post(0.0, [this, rewarded, outcome] {
        if (!m_listener)
            return;
        if (outcome == EOutcome::FAILS_TO_SHOW) {
            if (rewarded)
                m_listener->OnRewardedFailedToShow("local ad failed to show");
            else
                m_listener->OnInterstitialFailedToShow("local ad failed to show");
            return;
        }
        // WATCHED and CLOSED_EARLY look the same for an interstitial: it just closes.
        if (!rewarded) {
            m_listener->OnInterstitialClosed();
            return;
        }
        if (outcome == EOutcome::WATCHED)
            m_listener->OnRewardEarned();
    });
    // This relies on callbacks with equal delay running in posting order. WATCHED gives
    // OnRewardEarned, then OnRewardedClosed; CLOSED_EARLY gives only the close, as the callback
    // above then does nothing.
    if (rewarded && outcome != EOutcome::FAILS_TO_SHOW)
        // The close comes after the reward, as the service reports it.
        m_callbacks.Post(0.0, [this] {
            if (m_listener)
                m_listener->OnRewardedClosed();
        });
}

namespace Ads {
AdsService& Instance() {
    return ServiceSlot<AdsService, LocalAdsService>::Instance();
}

void SetService(std::unique_ptr<AdsService> service) {
    ServiceSlot<AdsService, LocalAdsService>::Set(std::move(service));
}

LocalAdsService* Local() {
    return ServiceSlot<AdsService, LocalAdsService>::Local();
}

}  // namespace Ads
}  // namespace Platform
