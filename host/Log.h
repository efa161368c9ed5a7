#pragma once

#include <functional>
#include <string_view>

namespace host {

// Priorities of the host log, with the values the phone's log uses.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Fatal = 7 };

// The letter the log viewer shows for a priority: V D I W E F.
char logPriorityLetter(LogPriority priority);

using LogSink = std::function<void(LogPriority priority, std::string_view tag, std::string_view message)>;

// Replaces where log lines go; null restores the default, which prints
// "P/tag: message" to standard error, or on Android writes to the
// platform's log.
void setLogSink(LogSink sink);

void log(LogPriority priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace host
