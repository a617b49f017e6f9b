#pragma once
// The rank of a computer-controlled opponent, shown on campaign nodes and
// tower rooms.

#include <optional>
#include <string_view>

namespace Korvane {

enum class EEnemyTitle : int { HENCHMAN = 0, SQUAD_LEADER = 1, CHAPTER_BOSS = 2, CRYPT_KEEPER = 3 };

std::optional<EEnemyTitle> ParseEEnemyTitle(std::string_view text);
std::string_view ToName(EEnemyTitle value);

}  // namespace Korvane
