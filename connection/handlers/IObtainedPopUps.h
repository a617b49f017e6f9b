#pragma once
// The reward pop-ups as the handlers of "s_consumables_given" and
// "s_items_given" (and the quests) reach them: each pop-up registers itself
// with the object it lives on, and reads as absent once that object is gone
// or in a scene without one. The pop-ups themselves belong to the item
// screens, above this layer.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"

namespace Korvane {

template <class Self>
class ObtainedPopUpRegistration {
public:
    // The registered pop-up while its object lives, else null.
    static Self* GetInstance() { return s_owner ? s_instance : nullptr; }
    static void SetInstance(Self* popUp, const Platform::Object& owner) {
        s_instance = popUp;
        s_owner = Platform::Ref<const Platform::Object>(owner);
    }
    static void ClearInstance(const Self* popUp) {
        if (s_instance == popUp) {
            s_instance = nullptr;
            s_owner = {};
        }
    }

private:
    static inline Self* s_instance = nullptr;
    static inline Platform::Ref<const Platform::Object> s_owner;
};

class ICurrencyObtained : public ObtainedPopUpRegistration<ICurrencyObtained> {
public:
    // Maps with "consumable" and "quantity", shown one at a time.
    virtual void ShowListOneByOne(const nlohmann::ordered_json& list) = 0;

protected:
    ~ICurrencyObtained() = default;
};

class IItemObtained : public ObtainedPopUpRegistration<IItemObtained> {
public:
    // Maps with "item_id", shown one at a time.
    virtual void ShowListOneByOne(const nlohmann::ordered_json& list) = 0;

protected:
    ~IItemObtained() = default;
};

}  // namespace Korvane
