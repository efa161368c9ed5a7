#pragma once

// Names of the application's lifecycle notifications. The generic layer
// observes them (the puzzle document and the undo history write their files
// on the two closings); the application posts them.
extern const char* const NOTIFY_SYSTEM_APP_CLOSING;      // "systemAppClosing"
extern const char* const NOTIFY_SYSTEM_PUZZLE_CLOSING;   // "systemPuzzleClosing"
extern const char* const NOTIFY_SYSTEM_PUZZLE_RELOADING; // "systemPuzzleReloading"
extern const char* const NOTIFY_SYSTEM_PUZZLE_LOADED;    // "systemPuzzleLoaded"
