#pragma once

#include <map>
#include <string>

// The difficulty level of a puzzle (the file's `difficulty` property, 1 to
// 7, named as the game names them) from the moves the assistant needs to
// solve it from an empty board. A move's category is the number of clues a
// player combines to see it; what makes a puzzle hard is its hardest moves
// and how many of them there are:
//
//   level 1 "Ultra easy"   every move reads one clue (category 1)
//   level 2 "Very easy"    category 2 at most, fewer than 1 in 10 moves
//   level 3 "Easy"         category 2 at most, 1 in 10 moves or more
//   level 4 "Medium"       exactly one move of category 3, none harder
//   level 5 "Medium plus"  two or more moves of category 3, none harder
//   level 6 "Hard"         a move of category 4, none harder
//   level 7 "Very hard"    a move of category 5 or more
//
// The steps are this fine at the easy end because that is where made
// puzzles lie: the assistant always takes the easiest move on the board,
// so a move of three or more clues is needed only where nothing easier is
// left anywhere, which even the sparsest region pictures rarely reach.
namespace puzzle_generator {

// `categories`: moves per category. 0 when there are no moves.
int difficultyLevel(const std::map<int, int>& categories);

// The level's name as `dapplo info` prints it ("Medium plus"); "" outside 1
// to 7.
std::string difficultyName(int level);

} // namespace puzzle_generator
