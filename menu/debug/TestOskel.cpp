/*
 * Two test actions to be called from outside: one sends a request through the core manager if a
 * connection exists, the other only writes a log line.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/TestOskel.h"

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "platform/core/Log.h"

namespace Korvane {

void TestOskel::Test() {
    if (ConnectionManager* manager = ConnectionManager::Instance())
        if (CoreManager* core = manager->GetCoreManager())
            core->c_test_treasure();
}

void TestOskel::TestInterstitialAd() {
    // The ads stand-in loads no interstitial advert.
    Platform::Log::Error("TestOskel", "InterstitialAdLoaded False");
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
