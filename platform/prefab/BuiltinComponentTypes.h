#pragma once
// The engine's own component types by name (physics, rendering, effects,
// animation), registered when the registry is first used. Field names are
// the components' property names ("isTrigger", "mass", "connectedBody").

namespace Platform::Internal {

void RegisterBuiltinComponentTypes();

}  // namespace Platform::Internal
