#pragma once

#include "engine/base/Array.h"

// The difficulty scale of puzzle headers: values 1 (ultra easy) to 7 (very
// hard); 0 means none was given.
class QVGenFormatDifficulty {
public:
    static int getMinValue();
    static int getMaxValue();
    // The eight names, value 0 ("Not available") first, as string objects.
    // Built on first use and kept for the process; not to be modified.
    static engine::Array* getNames();
};
