/*
 * Answers the core's host calls for a desktop window and composes the window's title. The
 * constructor registers handlers on the backend; those for toasts, the cursor tip and board
 * changes set the same fields as the public show methods and alert(). title() joins these fields
 * with the core's play time and solved state, and takeTitleChange() compares the result with the
 * text it last reported. Several handlers hold a pointer to this object, so it must stay at its
 * address while the backend may call them.
 */
#include "tools/dapplo/PlayHost.h"

#include "app/NativeInterface.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/Clock.h"
#include "host/HostBridge.h"

#include <cstdio>

PlayHost::PlayHost(host::InProcessBackend& backend, Facts facts) : facts_(facts)
{
    // Wraps a fixed answer: the result is copied into the handler, so a later change to facts_
    // would not reach it. The window size is read at each call instead, because it can change.
    auto value = [](host::HostValue result) { return [result](const host::HostArguments&) { return result; }; };
    backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z", value(facts_.tablet));
    backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F", value(facts_.density));
    backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceSize", "()Landroid/graphics/Point;",
                           [this](const host::HostArguments&) { return host::HostValue{host::HostPoint{width_, height_}}; });
    backend.registerMethod(HOST_CLASS_APP_UTILS, "toastMessage", "(Ljava/lang/String;)V",
                           [this](const host::HostArguments& arguments) {
                               alert(arguments.empty() ? std::string() : host::asString(arguments[0]));
                               return host::HostValue{};
                           });
    backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativePuzzleChanged", "(I)V",
                           [this](const host::HostArguments& arguments) {
                               // A missing code becomes -1, which changed() logs without resetting
                               // anything.
                               changed(arguments.empty() ? -1 : host::asInt(arguments[0], -1));
                               return host::HostValue{};
                           });
    backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativeAlertCursorTip", "()V",
                           [this](const host::HostArguments&) {
                               alert("cursor tip: the finger moves the cursor like a touchpad; tap to paint at the "
                                     "cursor (P turns the precision cursor off)");
                               return host::HostValue{};
                           });
    // The desktop is held as it is; the core turns the code by the
    // window's shape.
    backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "getNativeDeviceOrientation", "()I", value(0));
}

void PlayHost::setWindowSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void PlayHost::changed(int code)
{
    std::fprintf(stderr, "play: change code %d\n", code);
    // A move on the board makes an earlier check's count and hint stale.
    if (code == 1 || code == 2 || code == 3) {
        errors_ = -1;
        // -2 and not -1, since title() shows -1 as "no hint".
        hintCategory_ = -2;
    }
}

void PlayHost::showErrorCount(int errors) { errors_ = errors; }

void PlayHost::showHintCategory(int category) { hintCategory_ = category; }

void PlayHost::alert(const std::string& text)
{
    std::fprintf(stderr, "play: alert: %s\n", text.c_str());
    alert_ = text;
    alertUntil_ = engine::Clock::now() + alertSeconds;
}

std::string PlayHost::title() const
{
    long long seconds = nativeGetPlayTime();
    char clock[32];
    // Minutes are not split into hours: 125 seconds gives 2:05 and 3725 gives 62:05.
    std::snprintf(clock, sizeof clock, "%lld:%02lld", seconds / 60, seconds % 60);
    std::string title = (puzzleName_.empty() ? std::string("dapplo") : puzzleName_) + " - " + clock;
    // A count of 0 is shown too, as "0 errors"; only the -1 of "no check made" hides this part.
    if (errors_ >= 0)
        title += " - " + std::to_string(errors_) + (errors_ == 1 ? " error" : " errors");
    if (hintCategory_ >= 0)
        title += " - hint category " + std::to_string(hintCategory_);
    else if (hintCategory_ == -1)
        title += " - no hint";
    if (nativeIsSolved())
        title += " - solved";
    if (!alert_.empty() && engine::Clock::now() < alertUntil_)
        title += " - " + alert_;
    return title;
}

bool PlayHost::takeTitleChange()
{
    // lastTitle_ starts empty and a title never is, so the first call reports a change.
    std::string now = title();
    if (now == lastTitle_)
        return false;
    lastTitle_ = std::move(now);
    return true;
}
