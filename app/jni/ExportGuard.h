#pragma once

#include "app/utils/QVAppUtils.h"
#include "host/Log.h"

#include <exception>
#include <utility>

// The native methods are called from Java frames, which a C++ exception must
// never unwind through: the virtual machine would be left undefined. The
// exports run the core under callGuarded: an exception that escapes the core
// (in practice only an allocation failure) is logged at error level with the
// method's name, and the method answers its neutral value instead, as when
// no puzzle is loaded.

// Logs "<method>: <what> escaped; the call answers its neutral value". Never
// throws: a failure to log is dropped.
inline void logEscapedException(const char* method, const char* what) noexcept
{
    try {
        host::log(host::LogPriority::Error, QVAppUtils::getLogTag(), "%s: %s escaped; the call answers its neutral value", method,
                  what);
    } catch (...) {
    }
}

template <class Result, class Body>
Result callGuarded(const char* method, Result neutral, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        logEscapedException(method, error.what());
    } catch (...) {
        logEscapedException(method, "an exception");
    }
    return neutral;
}

template <class Body>
void callGuarded(const char* method, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        logEscapedException(method, error.what());
    } catch (...) {
        logEscapedException(method, "an exception");
    }
}
