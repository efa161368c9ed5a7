#include "family/solver/SolverCells.h"

#include "family/model/QVDapploModelBoard.h"

namespace {

std::int8_t assistantValue(int value)
{
    return value == 0 || value == 1 ? static_cast<std::int8_t>(value) : std::int8_t{-1};
}

std::int8_t clueValue(int hint)
{
    return hint >= 0 && hint <= 9 ? static_cast<std::int8_t>(hint) : std::int8_t{-1};
}

} // namespace

void SolverCells::readBoard(QVDapploModelBoard& board)
{
    width = board.getColsCount();
    height = board.getRowsCount();
    if (width < 0 || height < 0) {
        width = 0;
        height = 0;
    }
    std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    hints.assign(cells, -1);
    values.assign(cells, -1);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            int index = board.getCellIndex(row, column);
            std::size_t k = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
            if (index < 0)
                continue;
            hints[k] = clueValue(board.getCellHint(index));
            values[k] = assistantValue(board.getCellCurrent(index));
        }
    }
}

SolverCells SolverCells::fromGrids(int width, int height, const std::vector<int>& hintGrid,
                                   const std::vector<int>& valueGrid)
{
    SolverCells cells;
    cells.width = width > 0 && height > 0 ? width : 0;
    cells.height = width > 0 && height > 0 ? height : 0;
    std::size_t n = static_cast<std::size_t>(cells.width) * static_cast<std::size_t>(cells.height);
    cells.hints.assign(n, -1);
    cells.values.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        if (i < hintGrid.size())
            cells.hints[i] = clueValue(hintGrid[i]);
        if (i < valueGrid.size())
            cells.values[i] = assistantValue(valueGrid[i]);
    }
    return cells;
}
