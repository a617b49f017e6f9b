#pragma once
// A developer's test component (debug builds only): asks the server for a
// test treasure, and offers an interstitial advert when one is loaded.

#ifdef KORVANE_DEBUG

#include "platform/core/Component.h"

namespace Korvane {

class TestOskel : public Platform::Component {
public:
    bool Cover = false;
    bool DoMovement = false;

    void Test();
    void TestInterstitialAd();
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
