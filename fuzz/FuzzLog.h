#pragma once

#include "host/Log.h"

#include <string_view>

// Drops every host-log line from the first call on: the warnings of broken
// input would be most of a fuzz run's time. Cheap to call once per input.
inline void silenceHostLog()
{
    static const bool silenced = [] {
        host::setLogSink([](host::LogPriority, std::string_view, std::string_view) {});
        return true;
    }();
    (void)silenced;
}
