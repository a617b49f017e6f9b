#pragma once
// The privacy settings of the ads service: who the audience is, whether the
// player agreed to personalised ads, and the "sale of data" choice of the
// US privacy rules. The start-up screens set them from the player's own
// answers before any ad is asked for.
//
//   auto& consent = AdsConsent::Instance();
//   consent.SetAudience(EAdsAudience::NOT_CHILDREN);
//   consent.SetUserConsent(EAdsUserConsent::ACCEPTED);
//   consent.SetSaleOfData(EAdsSaleOfData::OPT_IN_SALE);
//
// For a child audience the restrictive settings always hold, whatever is
// asked and in whichever order: no consent to personalised ads and no sale
// of data. What was asked for is refused with a log line; answering later as
// an adult does not bring an earlier opt-in back, it has to be set again.
// The local service records the settings and logs each change.

#include <memory>

namespace Platform {

enum class EAdsAudience { UNSET, CHILDREN, NOT_CHILDREN };
enum class EAdsUserConsent { UNSET, ACCEPTED, DENIED };
enum class EAdsSaleOfData { UNSET, OPT_IN_SALE, OPT_OUT_SALE };

const char* AdsAudienceName(EAdsAudience audience);
const char* AdsUserConsentName(EAdsUserConsent consent);
const char* AdsSaleOfDataName(EAdsSaleOfData sale);

struct AdsConsentSettings {
    EAdsAudience audience = EAdsAudience::UNSET;
    EAdsUserConsent userConsent = EAdsUserConsent::UNSET;
    EAdsSaleOfData saleOfData = EAdsSaleOfData::UNSET;
    bool operator==(const AdsConsentSettings&) const = default;
};

class AdsConsentService {
public:
    virtual ~AdsConsentService() = default;
    virtual void SetAudience(EAdsAudience audience) = 0;
    virtual void SetUserConsent(EAdsUserConsent consent) = 0;
    virtual void SetSaleOfData(EAdsSaleOfData sale) = 0;
    // The settings in effect.
    virtual AdsConsentSettings Settings() const = 0;

    // All three, the audience first.
    void Apply(const AdsConsentSettings& settings);
};

class LocalAdsConsentService : public AdsConsentService {
public:
    void SetAudience(EAdsAudience audience) override;
    void SetUserConsent(EAdsUserConsent consent) override;
    void SetSaleOfData(EAdsSaleOfData sale) override;
    AdsConsentSettings Settings() const override { return m_settings; }

private:
    AdsConsentSettings m_settings;
};

namespace AdsConsent {

// The installed service; a LocalAdsConsentService until SetService is called.
AdsConsentService& Instance();
// Installs a service; nullptr puts a fresh local service back.
void SetService(std::unique_ptr<AdsConsentService> service);
// The installed service when it is the local one, else nullptr.
LocalAdsConsentService* Local();

}  // namespace AdsConsent
}  // namespace Platform
