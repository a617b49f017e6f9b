#include "platform/prefab/BuiltinComponentTypes.h"

#include <nlohmann/json.hpp>

#include "platform/prefab/ComponentTypes.h"

namespace Platform::Internal {

void RegisterBuiltinComponentTypes() {}

}  // namespace Platform::Internal
