#include "app/BoardViewLookup.h"

bool isBoardView(const engine::Ref*) { return false; }
