#pragma once

#include <string>

class GenericAppController;

// The identifier the host last passed to nativeSetPuzzle (UTF-8 bytes as
// given); empty at start.
extern std::string requestedPuzzleId;

// A copy of requestedPuzzleId.
std::string getPuzzleId();

// Creates the application's controller (a BoardAppController over the
// registered family, see QVGenFamily), which becomes the shared application
// for the rest of the process (a controller made before is released).
GenericAppController* createAppController();

// The controller made by createAppController, or null before.
GenericAppController* getAppController();

// Releases the controller, puts the engine's director back as a fresh
// process has it (no scenes, no GL view) and forgets the requested
// identifier; tests and the end of a scripted session only.
void destroyAppControllerForTesting();
