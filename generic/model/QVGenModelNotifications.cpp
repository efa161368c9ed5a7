/*
 * Defines the text of each notification name once, so that posting and observing code share the
 * same constants.
 */
#include "generic/model/QVGenModelNotifications.h"

// Constants at namespace scope are private to their source file by default; the extern
// declarations in the included header make these visible to others.
const char* const NOTIFY_SOLVED = "modelboard_solved";
const char* const NOTIFY_CLEARED = "modelboard_cleared";
const char* const NOTIFY_CELL_CHANGED = "modelboard_cellChanged";
const char* const NOTIFY_HINT_CHANGED = "modelboard_hintChanged";
const char* const NOTIFY_SELECTED_CHANGED = "modelboard_selectedChanged";
const char* const NOTIFY_GROUP_START = "modelboard_groupStart";
const char* const NOTIFY_GROUP_END = "modelboard_groupEnd";
const char* const NOTIFY_UNDO_START = "modelboard_undoStart";
const char* const NOTIFY_UNDO_END = "modelboard_undoEnd";
const char* const NOTIFY_REDO_START = "modelboard_redoStart";
const char* const NOTIFY_REDO_END = "modelboard_redoEnd";
const char* const NOTIFY_PAUSE_CHANGED = "puzzle_pauseChanged";
