#pragma once
// The treasure crypt as the handler of "s_update_show_treasure_crypt"
// reaches it: the crypt screen registers itself with the object it lives
// on and reads as absent once that object is gone or in a scene without
// one. The screen belongs to the item screens, above this layer.

#include <nlohmann/json_fwd.hpp>

#include "connection/handlers/IObtainedPopUps.h"

namespace Korvane {

class ITreasureCrypt : public ObtainedPopUpRegistration<ITreasureCrypt> {
public:
    // The message's "treasure_crypt_info".
    virtual void Show(const nlohmann::ordered_json& info) = 0;

protected:
    ~ITreasureCrypt() = default;
};

}  // namespace Korvane
