/*
 * Defines the four notification names once, so posters and observers link to the same strings.
 */
#include "generic/model/QVGenSystemNotifications.h"

const char* const NOTIFY_SYSTEM_APP_CLOSING = "systemAppClosing";
const char* const NOTIFY_SYSTEM_PUZZLE_CLOSING = "systemPuzzleClosing";
const char* const NOTIFY_SYSTEM_PUZZLE_RELOADING = "systemPuzzleReloading";
const char* const NOTIFY_SYSTEM_PUZZLE_LOADED = "systemPuzzleLoaded";
