#pragma once

// Names of the notifications that carry the host's menu actions to whoever
// acts on them (the board views). The application posts them from its native
// methods; they live here, beside the system names, so that the views below
// the application can observe them by the same constants. Posted without
// payload.
extern const char* const NOTIFY_ACTION_UNDO;                // "undo"
extern const char* const NOTIFY_ACTION_REDO;                // "redo"
extern const char* const NOTIFY_ACTION_RESTART;             // "restart", after the board was cleared
extern const char* const NOTIFY_ACTION_SHOW_SOLUTION;       // "showSolution" (posted by nothing)
extern const char* const NOTIFY_ACTION_CHECK_PUZZLE;        // "checkPuzzle"
extern const char* const NOTIFY_ACTION_FIX_PUZZLE;          // "fixPuzzle"
extern const char* const NOTIFY_ACTION_SHOW_ASSISTANT;      // "showAssistant"
extern const char* const NOTIFY_ACTION_SMART_FILL;          // "smartCursor"
extern const char* const NOTIFY_ACTIONS_SHOWED;             // "actionsShowed"
extern const char* const NOTIFY_ACTION_PREFERENCES_CHANGED; // "preferencesChanged"
