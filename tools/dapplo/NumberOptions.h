#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
} // namespace CLI

// Numbers of the command line, range-checked: the whole text must be the
// number, and a value that does not fit is refused rather than wrapped.
struct CellOption {
    int row = 0;
    int col = 0;
};

// "ROW,COL", each a 32-bit integer. A cell off the board is still a cell:
// the model takes any selection.
std::optional<CellOption> parseCellOption(std::string_view text);

struct SizeOption {
    int width = 0;
    int height = 0;
};

// "WxH" with both sides from `minSide` to `maxSide`.
std::optional<SizeOption> parseSizeOption(std::string_view text, int minSide, int maxSide);

// Declares --size WxH on `command`: a value outside `minSide` to `maxSide`
// is bad usage; a good one is stored in `width` and `height`, which must
// outlive the parse.
CLI::Option* addSizeOption(CLI::App& command, int& width, int& height, int minSide, int maxSide,
                           const std::string& help);
