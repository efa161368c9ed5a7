#pragma once

// The exit statuses of every command, as the help of each one lists them.
enum ExitStatus : int {
    exitDone = 0,
    exitFailed = 1,   // the work failed: a file that cannot be read, a failed write
    exitBadUsage = 2, // an unknown option, a value out of range, an argument missing
    exitStuck = 3,    // the assistant found no further move (solve)
};

// The lines every help ends with.
inline constexpr const char* exitStatusHelp =
    "Exit status: 0 done, 1 the work failed (a file that cannot be read, a\n"
    "failed write), 2 bad usage, 3 the assistant is stuck (solve).";
