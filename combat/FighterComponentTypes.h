#pragma once
// The fighter library's component types by name, for object templates (the
// fighter "Prefabs/Fighter", the parts under "CharacterParts/"): the
// fighter, its motion driver, the composer, the face controller, held and
// worn objects, cloth colliders and part info, and the effects' types
// (RegisterEffectsComponentTypes: sounds, particles, hit bursts). Call
// once before instantiating such a template (the executable at start-up,
// tests in their set-up); calling again is harmless.

namespace Korvane {

void RegisterFighterComponentTypes();

}  // namespace Korvane
