#pragma once
// The store-purchase manager as the protocol layer reaches it: whether a
// purchase is under way (a return from the background must not restart the
// client then, the purchase would be lost between the store and the server),
// and the server's confirmation of a receipt. The manager itself belongs to
// the shop, above this layer; it registers itself while its object lives.

#include <string_view>

#include "platform/core/Object.h"

namespace Korvane {

class IPurchases {
public:
    // The registered manager while its object lives, else null.
    static IPurchases* GetInstance() { return s_owner ? s_instance : nullptr; }
    static void SetInstance(IPurchases* purchases, const Platform::Object& owner) {
        s_instance = purchases;
        s_owner = Platform::Ref<const Platform::Object>(owner);
    }
    static void ClearInstance(const IPurchases* purchases) {
        if (s_instance == purchases) {
            s_instance = nullptr;
            s_owner = {};
        }
    }

    // True from the start of a store or web purchase until the server has
    // processed a receipt or the purchase failed.
    virtual bool PurchaseUnderWay() const = 0;
    // "s_receipt_processed_in_server": the server granted what receipt paid for.
    virtual void ReceiptProcessedInServer(std::string_view receipt) = 0;

protected:
    ~IPurchases() = default;

private:
    static inline IPurchases* s_instance = nullptr;
    static inline Platform::Ref<const Platform::Object> s_owner;
};

}  // namespace Korvane
