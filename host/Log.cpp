#include "host/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace host {

namespace {

#if defined(__ANDROID__)
// On the phone the default is the platform's log, which logcat shows as
// "P/tag: message"; the priorities have the platform's values already.
void printToPlatformLog(LogPriority priority, std::string_view tag, std::string_view message)
{
    std::string tagText(tag);
    std::string messageText(message);
    __android_log_write(static_cast<int>(priority), tagText.c_str(), messageText.c_str());
}
#endif

void printToStderr(LogPriority priority, std::string_view tag, std::string_view message)
{
    std::fprintf(stderr, "%c/%.*s: %.*s\n", logPriorityLetter(priority), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

// A plain function pointer, initialised before any code runs, so a log line
// written while other files' statics are being made finds it set.
#if defined(__ANDROID__)
constexpr auto defaultSink = &printToPlatformLog;
#else
constexpr auto defaultSink = &printToStderr;
#endif

LogSink& sink()
{
    static LogSink current = defaultSink;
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

void setLogSink(LogSink newSink) { sink() = newSink ? std::move(newSink) : LogSink(defaultSink); }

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
