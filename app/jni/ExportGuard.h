#pragma once

#include "app/EngineThread.h"
#include "engine/base/AutoreleasePool.h"
#include "generic/utils/QVAppUtils.h"
#include "host/Log.h"

#include <exception>
#include <utility>

// The native methods are called from Java frames, which a C++ exception must
// never unwind through: the virtual machine would be left undefined. The
// exports run the core under callGuarded: an exception that escapes the core
// (in practice only an allocation failure) is logged at error level with the
// method's name, and the method answers its neutral value instead, as when
// no puzzle is loaded.
//
// callGuarded also refuses a call made off the engine's thread once that is
// known (app/EngineThread.h), answering the neutral value without touching
// anything, and runs the call inside an autorelease pool of its own: the
// host calls outside the engine's frame step, and what a call makes and
// lets go is freed when it returns rather than at the next frame.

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
        if (!admitNativeCall(method))
            return neutral;
        engine::AutoreleasePool pool;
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
        if (!admitNativeCall(method))
            return;
        engine::AutoreleasePool pool;
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        logEscapedException(method, error.what());
    } catch (...) {
        logEscapedException(method, "an exception");
    }
}
