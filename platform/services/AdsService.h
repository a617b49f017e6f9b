#pragma once
// The ads mediation service: rewarded and interstitial ads, whether one of
// each kind is ready, showing one, and the service's events about it.
//
//   Ads::Instance().Initialize(&listener);
//   if (Ads::Instance().IsReady(EAdKind::REWARDED)) Ads::Instance().Show(EAdKind::REWARDED);
//   ... listener.OnRewardEarned(), then listener.OnRewardedClosed() in later frames
//
// Every event comes on the main thread in a later frame (ServiceCallbacks).
// The local service has an ad of each kind ready unless the options say
// otherwise, and plays the outcome they choose: watched to the end (reward,
// then close), closed early, failed to show. Tests set the options; the
// executable reads them from a JSON file in its data folder.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/ServiceCallbacks.h"

namespace Platform {

enum class EAdKind { REWARDED, INTERSTITIAL };

class IAdsListener {
public:
    virtual void OnRewardEarned() = 0;
    virtual void OnRewardedClosed() = 0;
    virtual void OnRewardedFailedToShow(const std::string& error) = 0;
    virtual void OnRewardedFailedToLoad(int errorCode) = 0;
    virtual void OnInterstitialClosed() = 0;
    virtual void OnInterstitialFailedToShow(const std::string& error) = 0;
    virtual void OnInterstitialFailedToLoad(int errorCode) = 0;
    virtual void OnInterstitialClicked() = 0;

protected:
    ~IAdsListener() = default;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    // The listener must stay alive until Detach.
    virtual void Initialize(IAdsListener* listener) = 0;
    virtual void Detach(IAdsListener* listener) = 0;
    virtual bool IsReady(EAdKind kind) const = 0;
    virtual void Show(EAdKind kind) = 0;
};

class LocalAdsService : public AdsService {
public:
    enum class EOutcome { WATCHED, CLOSED_EARLY, FAILS_TO_SHOW };
    struct Options {
        bool rewardedReady = true;
        bool interstitialReady = true;
        EOutcome outcome = EOutcome::WATCHED;
    };

    LocalAdsService();
    explicit LocalAdsService(Options options);

    void Initialize(IAdsListener* listener) override;
    void Detach(IAdsListener* listener) override;
    bool IsReady(EAdKind kind) const override;
    void Show(EAdKind kind) override;

    Options& GetOptions() { return m_options; }
    // Reads "rewarded_ready", "interstitial_ready" and "outcome" ("watched",
    // "closed_early", "fails_to_show"); false (logged) when absent or broken.
    bool LoadOptionsFile(const std::filesystem::path& file);
    static std::filesystem::path OptionsFile();
    int Shown() const { return m_shown; }
    std::size_t Pending() const { return m_callbacks.Pending(); }

private:
    Options m_options;
    IAdsListener* m_listener = nullptr;
    int m_shown = 0;
    ServiceCallbacks m_callbacks{"Ads"};
};

namespace Ads {
// The installed service; a LocalAdsService until SetService is called.
AdsService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<AdsService> service);
// The installed service when it is the local one, else nullptr.
LocalAdsService* Local();
}  // namespace Ads

}  // namespace Platform
