#pragma once
// The store-purchase manager, as the protocol layer sees it: whether a store
// or web-payment purchase is under way. While one is, a return from the
// background must not restart the client (the purchase would be lost between
// the store and the server).
//
// The shop subsystem owns the real manager and builds on this component; the
// instance is registered when the component is created, none before.

#include "platform/core/Component.h"

namespace Korvane {

class IAPManager : public Platform::Component {
public:
    // The live instance, or null.
    static IAPManager* Instance();

    // True from the start of a purchase until the server has processed its
    // receipt or the purchase failed.
    bool IsMakingPurchase = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
