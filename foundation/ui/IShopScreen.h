#pragma once
// The shop as the lower layers open it: the currency bar's taps. The shop
// screen sits in a higher library and registers itself for as long as it
// exists (the shop's object starts hidden, so it cannot wait to wake); no
// instance means no shop in the scene, and callers do without it.

namespace Korvane {

class IShopScreen {
public:
    static IShopScreen* GetInstance() { return s_instance; }
    static void SetInstance(IShopScreen* instance) { s_instance = instance; }

    // Opens the shop on tab section (gems 0, gold 1, chests 2, other packs 3).
    virtual void Show(int section) = 0;

protected:
    ~IShopScreen() = default;

private:
    static inline IShopScreen* s_instance = nullptr;
};

}  // namespace Korvane
