#include "app/AppController.h"

std::string requestedPuzzleId;

std::string getPuzzleId() { return requestedPuzzleId; }
