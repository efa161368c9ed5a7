/*
 * Stores the two parts of an overlap as fixed arrays with counts, both filled and searched through
 * the same two helpers.
 */
#include "family/solver/EquationIntersection.h"

namespace {

void copyCells(int* target, int& count, const int* cells, int n)
{
    if (n < 0)
        n = 0;
    // The count is clamped too: with n = 12 the first nine cells are kept and count becomes 9.
    if (n > 9)
        n = 9;
    for (int i = 0; i < n; ++i)
        target[i] = cells[i];
    // Clears what a longer earlier list left behind; the tenth entry is thus 0 after every copy.
    for (int i = n; i < 10; ++i)
        target[i] = 0;
    count = n;
}

bool contains(const int* cells, int count, int cell)
{
    // The counts are public fields, so one set directly could otherwise run the scan past the
    // array.
    if (count <= 0 || count > 9)
        return false;
    for (int i = 0; i < count; ++i)
        if (cells[i] == cell)
            return true;
    return false;
}

} // namespace

EquationIntersection* EquationIntersection::create() { return engine::autoreleased(new EquationIntersection()); }

void EquationIntersection::setSharedCells(const int* cells, int n) { copyCells(sharedCells, sharedCount, cells, n); }

void EquationIntersection::setNonSharedCells(const int* cells, int n)
{
    copyCells(nonSharedCells, nonSharedCount, cells, n);
}

bool EquationIntersection::sharedCellsContains(int cell) const { return contains(sharedCells, sharedCount, cell); }

bool EquationIntersection::nonSharedCellsContains(int cell) const
{
    return contains(nonSharedCells, nonSharedCount, cell);
}
