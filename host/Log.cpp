#include "host/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace host {

namespace {
void printToStderr(LogPriority priority, std::string_view tag, std::string_view message)
{
    std::fprintf(stderr, "%c/%.*s: %.*s\n", logPriorityLetter(priority), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

LogSink& sink()
{
    static LogSink current = printToStderr;
    return current;
}
} // namespace

char logPriorityLetter(LogPriority priority)
{
    switch (priority) {
    case LogPriority::Verbose: return 'V';
    case LogPriority::Debug: return 'D';
    case LogPriority::Info: return 'I';
    case LogPriority::Warn: return 'W';
    case LogPriority::Error: return 'E';
    case LogPriority::Fatal: return 'F';
    }
    return '?';
}

void setLogSink(LogSink newSink) { sink() = newSink ? std::move(newSink) : LogSink(printToStderr); }

void log(LogPriority priority, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    if (needed > 0)
        std::vsnprintf(message.data(), message.size() + 1, format, args);
    va_end(args);
    sink()(priority, tag ? tag : "", message);
}

} // namespace host
