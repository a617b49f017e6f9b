/*
 * Walks through a list of rewards, taking one entry off the front for each showing.
 * ShowListOneByOne stores its own copy and calls ShowNext, which passes the first usable entry to
 * Show; Hide calls ShowNext again and signals the screen to close only when nothing is left.
 * Unpacked reaches the same Hide from the CoreManager event, which is listened to only between
 * OnEnable and OnDisable.
 */
#include "items/CurrencyObtained.h"

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "items/StackableItemButton.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Transform.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "CurrencyObtained";

// Pending returns a reference, so the empty answer needs an object that outlives the call.
const nlohmann::ordered_json& EmptyList() {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
    return empty;
}

}  // namespace

CurrencyObtained::CurrencyObtained() = default;
CurrencyObtained::~CurrencyObtained() = default;

void CurrencyObtained::Register() {
    ICurrencyObtained::SetInstance(this, *this);
}

void CurrencyObtained::Awake() {
    Register();
}

void CurrencyObtained::OnDestroy() {
    ICurrencyObtained::ClearInstance(this);
}

void CurrencyObtained::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
    // The lambda keeps a Ref and resolves it at each call, so an event that finds the component
    // gone does nothing.
    m_unpackListener = CoreManager::OnCurrencyUnpacked.Add(
        [self = Platform::Ref<CurrencyObtained>(*this)](Currency currency) {
            if (CurrencyObtained* popUp = self.Get())
                popUp->Unpacked(currency);
        });
}

void CurrencyObtained::OnDisable() {
    CoreManager::OnCurrencyUnpacked.Remove(m_unpackListener);
    m_unpackListener = 0;
}

const nlohmann::ordered_json& CurrencyObtained::Pending() const {
    return m_pending ? *m_pending : EmptyList();
}

void CurrencyObtained::ShowListOneByOne(const nlohmann::ordered_json& list) {
    // Anything that is not a list becomes an empty one, so ShowNext finds nothing and the pop-up
    // stays as it is.
    m_pending = std::make_unique<nlohmann::ordered_json>(
        Platform::Loose::IsList(list) ? list : nlohmann::ordered_json::array());
    ShowNext();
}

bool CurrencyObtained::ShowNext() {
    while (m_pending && !m_pending->empty()) {
        // Copied before the erase, which would leave a reference to the front dangling.
        const nlohmann::ordered_json entry = m_pending->front();
        m_pending->erase(m_pending->begin());
        std::optional<int> consumable, quantity;
        if (Platform::Loose::Has(entry, "consumable") && Platform::Loose::Has(entry, "quantity")) {
            consumable = Platform::Loose::ParseInt(Platform::Loose::GetText(entry, "consumable"));
            quantity = Platform::Loose::ParseInt(Platform::Loose::GetText(entry, "quantity"));
        }
        if (!consumable || !quantity) {
            // Left in place it would hold back everything behind it.
            Platform::Log::Warning(kTag, "a reward entry without whole numbers was dropped");
            continue;
        }
        Show(static_cast<Currency>(*consumable), *quantity);
        return true;
    }
    return false;
}

void CurrencyObtained::Show(Currency currency, int quantity) {
    if (StackableItemButton* tile = stackableItem.Get())
        tile->SetValues(currency, quantity, true, false, std::nullopt, false);
    if (tapToUseItTextGO)
        tapToUseItTextGO->SetActive(CheckShowTapToUseText(currency));
    GetGameObject().SetActive(true);
    if (Platform::Transform* window = windowTransform.Get()) {
        // Set back for each entry so that each one pops: 0.85 grows to 0.85 * 1.17, about 0.99.
        window->SetLocalScale(glm::vec3(K_START_SCALE));
        Platform::Tweens::Scale(*window, glm::vec3(K_START_SCALE * K_SCALE_FACTOR), K_POP_SECONDS)
            .SetEase(Platform::Ease::OutBounce);
    }
}

void CurrencyObtained::Hide() {
    if (!ShowNext())
        SignalBus<SignalScreenClose>::Fire(SignalScreenClose{});
}

void CurrencyObtained::Unpacked(Currency currency) {
    const StackableItemButton* tile = stackableItem.Get();
    if (tile && tile->Currency == currency)
        Hide();
}

bool CurrencyObtained::CheckShowTapToUseText(Currency currency) {
    const int value = static_cast<int>(currency);
    // Both ranges include their ends: 8, 13, 15 and 20 show the text, 14 and 21 do not.
    return (value >= 8 && value <= 13) || (value >= 15 && value <= 20);
}

}  // namespace Korvane
