/*
 * Defines the text of the menu action notifications in one place, so that posting and observing
 * code match on the same string.
 */
#include "generic/model/QVGenActionNotifications.h"

const char* const NOTIFY_ACTION_UNDO = "undo";
const char* const NOTIFY_ACTION_REDO = "redo";
const char* const NOTIFY_ACTION_RESTART = "restart";
const char* const NOTIFY_ACTION_SHOW_SOLUTION = "showSolution";
const char* const NOTIFY_ACTION_CHECK_PUZZLE = "checkPuzzle";
const char* const NOTIFY_ACTION_FIX_PUZZLE = "fixPuzzle";
const char* const NOTIFY_ACTION_SHOW_ASSISTANT = "showAssistant";
// Anything that matches by text must use this string, which differs from the constant's name.
const char* const NOTIFY_ACTION_SMART_FILL = "smartCursor";
const char* const NOTIFY_ACTIONS_SHOWED = "actionsShowed";
const char* const NOTIFY_ACTION_PREFERENCES_CHANGED = "preferencesChanged";
