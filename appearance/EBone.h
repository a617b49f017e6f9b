#pragma once

namespace Korvane {

// Where a rigid or extra part is attached; NONE: skinned, bones remapped.
enum class EBone : int { NONE = 0, HEAD = 1, LEFT_HAND = 2, RIGHT_HAND = 3 };

}  // namespace Korvane
