#pragma once

// Takes down what the surface entry point built inside a desktop command
// (change notifier, scenes, main puzzle, controller, the shared factory and
// the utilities' caches), so that a command leaves no object and no state
// behind. Opens its own autorelease pool for what the teardown lets go.
void takeDownApplication();
