#pragma once
// The engine's own component types by name (physics, rendering, animation),
// registered when the registry is first used.

namespace Platform::Internal {

void RegisterBuiltinComponentTypes();

}  // namespace Platform::Internal
