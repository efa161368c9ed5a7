#pragma once

#include "family/generator/ClueLogic.h"

#include <vector>

// The assistant as the clue logic's helper when that logic is stuck: one
// hinted move on a board of the logic's present clues and cells, decided
// in the logic with the clues the move's derivation used. The assistant
// combines more clues than the logic does (chains of splits, rule 3), so
// removal with this helper keeps fewer clues and leaves harder moves; it
// costs a board and a hint per stuck point, so the generator asks for it
// only when a hard level is wanted.
namespace puzzle_generator {

// `solution`: the picture (the board wants one; the hint does not read it).
// False when the assistant has no move either.
bool assistantStep(ClueLogic& logic, int width, int height, const std::vector<int>& solution);

} // namespace puzzle_generator
