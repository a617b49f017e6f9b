/*
 * Alternates two stacked counters, so that the next currency fades in on one while the other fades
 * out. ShowNext makes each step, swaps the two roles and, while the component is enabled, starts
 * the routine that calls it again. Enabling the slot or setting a list restarts the cycle at the
 * first currency.
 */
#include "foundation/ui/CurrencyScoreBlender.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace Korvane {

void CurrencyScoreBlender::OnEnable() {
    SetCurrenciesToShow(currenciesToShow, true);
}

void CurrencyScoreBlender::SetCurrenciesToShow(std::vector<Currency> currencies,
                                               bool showInstantly) {
    currenciesToShow = std::move(currencies);
    currencyIndex = -1;
    if (!currencyInBackground)
        currencyInBackground = currencyScoreA;
    if (!currencyInForeground)
        currencyInForeground = currencyScoreB;
    // Ends the pending step of the old cycle; otherwise two chains of steps would run side by
    // side.
    StopAllRoutines();
    ShowNext(showInstantly ? 0.0f : blendTime);
}

void CurrencyScoreBlender::OnDisable() {
    // Routines outlive a disabled component; this one's end with it.
    StopAllRoutines();
}

void CurrencyScoreBlender::ShowNext(float blend) {
    if (currenciesToShow.empty())
        return;
    // With three currencies index 2 wraps to 0; with one, the second call gets 0 again and
    // returns, which ends the chain.
    const int next = (currencyIndex + 1) % static_cast<int>(currenciesToShow.size());
    if (next == currencyIndex)
        return;
    currencyIndex = next;
    if (auto* incoming = currencyInBackground.Get())
        incoming->Show(currenciesToShow[static_cast<size_t>(currencyIndex)], blend);
    if (auto* outgoing = currencyInForeground.Get())
        outgoing->Hide(blend);
    std::swap(currencyInBackground, currencyInForeground);
    if (auto* front = currencyInForeground.Get())
        front->GetTransform().SetAsLastSibling();
    if (IsActiveAndEnabled())
        StartRoutine(ShowNextLater());
}

Platform::Routine CurrencyScoreBlender::ShowNextLater() {
    co_await Platform::WaitForSeconds(timeInScreen);
    ShowNext(blendTime);
}

}  // namespace Korvane
