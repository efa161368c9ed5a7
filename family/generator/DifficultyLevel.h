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
//   level 2 "Very easy"    a few two-clue moves: category 2 at most, and
//                          fewer than 1 in 10 moves of category 2
//   level 3 "Easy"         category 2 at most, 1 in 10 moves or more
//   level 4 "Medium"       one or two moves of category 3, none harder
//   level 5 "Medium plus"  three or more moves of category 3, or one of 4
//   level 6 "Hard"         two or more moves of category 4, or any of 5 or 6
//   level 7 "Very hard"    a move of category 7 or more
namespace puzzle_generator {

// `categories`: moves per category. 0 when there are no moves.
int difficultyLevel(const std::map<int, int>& categories);

// The level's name as `dapplo info` prints it ("Medium plus"); "" outside 1
// to 7.
std::string difficultyName(int level);

} // namespace puzzle_generator
