#pragma once

#include "engine/base/Ref.h"

class DapploEquation;

// How equation1 (E) overlaps equation2 (F): E's variables that F also has,
// E's others, and how many painted cells each part can hold given both
// equations. Refers to E and F without owning them.
class EquationIntersection : public engine::Ref {
public:
    // Autoreleased, empty.
    static EquationIntersection* create();

    void setSharedCells(const int* cells, int n);
    void setNonSharedCells(const int* cells, int n);
    // Linear scans of the used entries; nothing is found when the count is 0
    // or above nine.
    bool sharedCellsContains(int cell) const;
    bool nonSharedCellsContains(int cell) const;

    int sharedCells[10] = {};
    int nonSharedCells[10] = {};
    int sharedCount = 0;
    int nonSharedCount = 0;
    DapploEquation* equation1 = nullptr;
    DapploEquation* equation2 = nullptr;
    int maxShared = 0;
    int minShared = 0;
    int maxNonShared = 0;
    int minNonShared = 0;

private:
    EquationIntersection() = default;
};
