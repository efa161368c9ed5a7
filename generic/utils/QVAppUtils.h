#pragma once

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/DelayedCalls.h"

#include <functional>
#include <string>
#include <string_view>

// Host class paths the core calls into.
extern const char* const HOST_CLASS_APP_UTILS;       // "com/quorvelpuzzles/generic/GenAppUtils"
extern const char* const HOST_CLASS_PUZZLE_ACTIVITY; // "com/quorvelpuzzles/generic/GenPuzzleActivity"
extern const char* const HOST_CLASS_NATIVE_BITMAP;   // "com/quorvelpuzzles/generic/GenNativeBitmap"

// Static helpers used all over the core: delayed calls, string splitting and
// joining, the data directory of a puzzle, and device facts that only the
// host knows. The facts are fetched from the host once and kept for the life
// of the process; one that failed to arrive is asked for again next time.
//
// The library of this class needs no scene graph, so that a program that only
// reads puzzle files links without one. The delayed calls are the scene
// graph's (engine::DelayedCalls), reached through the inline forms below: a
// program that makes a delayed call links the scene graph for it.
class QVAppUtils {
public:
    // Calls `method` on `target` after `delay` seconds. The pending call keeps
    // the target (and the argument) alive until it has run or was cancelled.
    // A non-zero tag lets cancelPerformSelector stop it; untagged calls
    // cannot be cancelled.
    template <class T>
    static void performSelector(T* target, void (T::*method)(), float delay, int tag)
    {
        engine::RefPtr<T> keep(target);
        engine::DelayedCalls::schedule([keep, method] { (keep.get()->*method)(); }, delay, tag);
    }
    template <class T, class A>
    static void performSelector(T* target, void (T::*method)(A*), float delay, A* argument, int tag)
    {
        engine::RefPtr<T> keep(target);
        engine::RefPtr<A> keepArgument(argument);
        engine::DelayedCalls::schedule([keep, method, keepArgument] { (keep.get()->*method)(keepArgument.get()); },
                                       delay, tag);
    }
    // Tag 0 cancels nothing.
    static void cancelPerformSelector(int tag) { engine::DelayedCalls::cancel(tag); }

    // Splits on a one-character separator; empty components are never
    // produced. Autoreleased array of string objects.
    static engine::Array* stringComponentsSeparatedByString(std::string_view text, std::string_view separator);
    static engine::Array* stringComponentsSeparatedByString(const engine::String* text, std::string_view separator);
    // Strings as they are, integers as "%d"; other objects are skipped (with
    // their separator). Autoreleased; empty for a null or empty array.
    static engine::String* arrayComponentsJoinedByString(const engine::Array* array, std::string_view separator);

    // The host's family name, cached for the process. When the host lacks the
    // method, the empty string (not cached, so the next call asks again).
    static engine::String* getFamilyName();
    // The tag of every log line: the family name, or "dapplo" while the host
    // cannot tell it. Valid until the end of the frame.
    static const char* getLogTag();
    // "<writable path><family>/puzzles/<volume>/<id>". Null, with an error
    // log line, when the identifier or the family name cannot safely be a
    // path component: nothing may be read or written for such a puzzle.
    static engine::String* getDataDir(std::string_view puzzleId);
    // True when `puzzleId` may be used in a path (not empty, ".", "..", and
    // free of '/', '\\', NUL and other control characters), and so may its
    // volume (the identifier less its last two characters) when it has one.
    static bool isSafePuzzleId(std::string_view puzzleId);

    static bool isDeviceTablet();
    static void toastMessage(const engine::String* text);
    // 2.0 (not stored) when the host lacks the method.
    static float getDeviceDensity();
    // The shorter side as width; 0 by 0 (not stored) when the host lacks it.
    static engine::Size getDeviceSize();

    // The node that carries the delayed calls (created on first use, never
    // in a scene); exposed for tests.
    static engine::Node* getActionsNode() { return engine::DelayedCalls::node(); }
    // Forgets every cached fact and cancels pending calls; tests only.
    static void resetForTesting()
    {
        engine::DelayedCalls::cancelAll();
        forgetHostFacts();
    }

private:
    static void forgetHostFacts();
};
