#pragma once

// Names of the notifications the board model posts. Each one is posted with a
// QVGenModelUpdateNotification whose getName is the same text, so an observer
// of several names tells them apart by the payload.
extern const char* const NOTIFY_SOLVED;            // "modelboard_solved"
extern const char* const NOTIFY_CLEARED;           // "modelboard_cleared"
extern const char* const NOTIFY_CELL_CHANGED;      // "modelboard_cellChanged"
extern const char* const NOTIFY_HINT_CHANGED;      // "modelboard_hintChanged" (observed, never posted here)
extern const char* const NOTIFY_SELECTED_CHANGED;  // "modelboard_selectedChanged"
extern const char* const NOTIFY_GROUP_START;       // "modelboard_groupStart"
extern const char* const NOTIFY_GROUP_END;         // "modelboard_groupEnd"
extern const char* const NOTIFY_UNDO_START;        // "modelboard_undoStart"
extern const char* const NOTIFY_UNDO_END;          // "modelboard_undoEnd"
extern const char* const NOTIFY_REDO_START;        // "modelboard_redoStart"
extern const char* const NOTIFY_REDO_END;          // "modelboard_redoEnd"
// Posted by the puzzle document without an object when its play clock stops
// or starts.
extern const char* const NOTIFY_PAUSE_CHANGED;     // "puzzle_pauseChanged"
