/*
 * Keeps three privacy answers and ties two of them to the audience. SetAudience stores the
 * audience first and then, for children, pushes consent and sale to their restrictive values
 * through the other two setters. Those setters check the stored audience themselves, so the rule
 * holds whichever call comes last.
 */
#include "platform/services/AdsConsentService.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/ServiceSlot.h"

namespace Platform {
namespace {

constexpr const char* kTag = "AdsConsent";

}  // namespace

const char* AdsAudienceName(EAdsAudience audience) {
    switch (audience) {
        case EAdsAudience::UNSET:
            return "unset";
        case EAdsAudience::CHILDREN:
            return "children";
        case EAdsAudience::NOT_CHILDREN:
            return "not children";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "unset";
}

const char* AdsUserConsentName(EAdsUserConsent consent) {
    switch (consent) {
        case EAdsUserConsent::UNSET:
            return "unset";
        case EAdsUserConsent::ACCEPTED:
            return "accepted";
        case EAdsUserConsent::DENIED:
            return "denied";
    }
    return "unset";
}

const char* AdsSaleOfDataName(EAdsSaleOfData sale) {
    switch (sale) {
        case EAdsSaleOfData::UNSET:
            return "unset";
        case EAdsSaleOfData::OPT_IN_SALE:
            return "opt-in to sale";
        case EAdsSaleOfData::OPT_OUT_SALE:
            return "opt-out of sale";
    }
    return "unset";
}

// The audience goes first because the local setters judge the other two by it. Going from CHILDREN
// to NOT_CHILDREN with ACCEPTED, the audience lifts the restriction and the acceptance is kept; in
// the reverse order it would be refused and stay DENIED.
void AdsConsentService::Apply(const AdsConsentSettings& settings) {
    SetAudience(settings.audience);
    SetUserConsent(settings.userConsent);
    SetSaleOfData(settings.saleOfData);
}

void LocalAdsConsentService::SetAudience(EAdsAudience audience) {
    m_settings.audience = audience;
    Log::Info(kTag, std::string("audience ") + AdsAudienceName(audience));
    // UNSET does not count as a child here or in the setters, so answers given before the audience
    // is known stand until CHILDREN arrives.
    if (audience != EAdsAudience::CHILDREN)
        return;
    // A child cannot give either answer: whatever was set before gives way.
    if (m_settings.userConsent != EAdsUserConsent::DENIED)
        SetUserConsent(EAdsUserConsent::DENIED);
    // This check and the one above skip values already in place, so repeating CHILDREN logs only
    // the audience.
    if (m_settings.saleOfData != EAdsSaleOfData::OPT_OUT_SALE)
        SetSaleOfData(EAdsSaleOfData::OPT_OUT_SALE);
}

void LocalAdsConsentService::SetUserConsent(EAdsUserConsent consent) {
    if (m_settings.audience == EAdsAudience::CHILDREN && consent != EAdsUserConsent::DENIED) {
        Log::Warning(kTag, std::string("user consent ") + AdsUserConsentName(consent) +
                               " refused for a child audience; stays denied");
        // The restrictive value is stored rather than returning early, so UNSET and ACCEPTED both
        // end as DENIED and the log line below shows what took effect.
        consent = EAdsUserConsent::DENIED;
    }
    m_settings.userConsent = consent;
    Log::Info(kTag, std::string("user consent ") + AdsUserConsentName(consent));
}

void LocalAdsConsentService::SetSaleOfData(EAdsSaleOfData sale) {
    if (m_settings.audience == EAdsAudience::CHILDREN && sale != EAdsSaleOfData::OPT_OUT_SALE) {
        Log::Warning(kTag, std::string("sale of data ") + AdsSaleOfDataName(sale) +
                               " refused for a child audience; stays opted out");
        sale = EAdsSaleOfData::OPT_OUT_SALE;
    }
    m_settings.saleOfData = sale;
    Log::Info(kTag, std::string("sale of data ") + AdsSaleOfDataName(sale));
}

namespace AdsConsent {
AdsConsentService& Instance() {
    return ServiceSlot<AdsConsentService, LocalAdsConsentService>::Instance();
}

void SetService(std::unique_ptr<AdsConsentService> service) {
    ServiceSlot<AdsConsentService, LocalAdsConsentService>::Set(std::move(service));
}

LocalAdsConsentService* Local() {
    return ServiceSlot<AdsConsentService, LocalAdsConsentService>::Local();
}

}  // namespace AdsConsent
}  // namespace Platform
