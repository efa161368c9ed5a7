/*
 * Runs a script against the core by standing in for the phone: it answers the host methods the
 * core calls and feeds surface, frame, touch and lifecycle events into the renderer's entry
 * points. The constructor resets the shared engine state and installs the backend and log sink,
 * and the destructor undoes the installation after the application is down. In between, each line
 * goes from runLine through execute to a handler. Results, host calls, log messages and errors all
 * end in printLine, so they appear in the order they happen. A failed command sets a flag that
 * decides the exit status but does not stop the script.
 */
#include "tools/dapplo/ScriptedHost.h"

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/RendererEvents.h"
#include "app/Surface.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Integer.h"
#include "engine/base/Settings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "host/Log.h"
#include "tools/dapplo/ApplicationTeardown.h"
#include "tools/dapplo/Json.h"
#include "tools/dapplo/PuzzleInstall.h"
#include "tools/dapplo/SceneRender.h"
#include "tools/dapplo/ScriptCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

namespace {

// get_if answers null unless the variant holds exactly that type, so a bool prints as true or
// false and not as a number. A value of none of these types becomes JSON null.
json::Value jsonValue(const host::HostValue& value)
{
    if (auto* b = std::get_if<bool>(&value))
        return *b;
    if (auto* i = std::get_if<int>(&value))
        return *i;
    if (auto* f = std::get_if<float>(&value))
        return *f;
    if (auto* s = std::get_if<std::string>(&value))
        return json::text(*s);
    if (auto* p = std::get_if<host::HostPoint>(&value))
        return json::Value{{"x", p->x}, {"y", p->y}};
    if (auto* v = std::get_if<std::vector<int>>(&value))
        return *v;
    return nullptr;
}

} // namespace

// The stream is kept by reference and must outlive the host. The options are moved into the
// member, so the body has to read options_, not the emptied parameter.
ScriptedHost::ScriptedHost(std::ostream& out, Options options)
    : out_(out), options_(std::move(options)), clock_(std::make_unique<engine::ManualClock>())
{
    // These objects are shared by the whole process, so they are put back to a known state before
    // the script runs. Two hosts alive at once would work on the same settings, director and
    // backend slot.
    engine::FileUtils::shared().setWritablePath(options_.dataDir);
    engine::Settings::shared().reset();
    engine::Director::shared().reset();
    QVAppUtils::resetForTesting();

    const std::string family = options_.familyName;
    // Makes a stub that ignores its arguments and answers a fixed value, captured by copy.
    // value({}) answers a default-constructed HostValue and serves the methods whose signature
    // ends in V, which return nothing.
    auto value = [](host::HostValue result) { return [result](const host::HostArguments&) { return result; }; };
    // The third argument is a JNI type signature: "()Z" takes nothing and returns a boolean,
    // "(I)V" takes an int and returns nothing. It has to agree with the type of the stubbed value.
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;", value(family));
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z", value(false));
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F", value(2.0f));
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceSize", "()Landroid/graphics/Point;",
                            value(host::HostPoint{1080, 1920}));
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "toastMessage", "(Ljava/lang/String;)V", value({}));
    backend_.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativePuzzleChanged", "(I)V", value({}));
    backend_.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativeAlertCursorTip", "()V", value({}));
    backend_.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "getNativeDeviceOrientation", "()I", value(0));
    // The observer and the log sink below capture this, so neither may be called once the host is
    // gone; the destructor sees to that for the installed backend and sink.
    backend_.setCallObserver([this](std::string_view classPath, std::string_view name, const host::HostArguments& args) {
        // The family name is asked for once, at an arbitrary moment (the
        // first log line); leaving it out keeps the output stable.
        if (name == "getFamilyName")
            return;
        json::Value arguments = json::Value::array();
        for (const host::HostValue& argument : args)
            arguments.push_back(jsonValue(argument));
        printLine({{"host", json::text(classPath)}, {"method", json::text(name)}, {"args", arguments}});
    });
    // Installed only after the stubs and the observer are in place, so the first call through the
    // backend already finds both.
    host::setBackend(&backend_);
    host::setLogSink([this](host::LogPriority priority, std::string_view tag, std::string_view message) {
        printLine({{"log", std::string(1, host::logPriorityLetter(priority))},
                   {"tag", json::text(tag)},
                   {"message", json::text(message)}});
    });
}

ScriptedHost::~ScriptedHost()
{
    // The order matters: the application goes down while backend and sink are still installed, so
    // host calls and log messages it makes on the way out are still answered and printed. Only
    // then are the two cleared, before the members they refer to are destroyed.
    takeDownApplication();
    host::setLogSink(nullptr);
    host::setBackend(nullptr);
}

int ScriptedHost::run(std::istream& in)
{
    // getline also delivers a last line that has no newline, so that command runs too.
    for (std::string line; std::getline(in, line);)
        runLine(line);
    return anyLineFailed_ ? 1 : 0;
}

void ScriptedHost::runLine(std::string_view line)
{
    // Counted before the skip below, so the number in an error matches the line of the script.
    ++lineNumber_;
    std::vector<std::string> words = script::splitWords(line);
    // splitWords yields no empty words, so words[0][0] exists once the list is not empty. Blanks
    // may precede the '#', but a '#' later in the line is an ordinary word and counts as an
    // argument.
    if (words.empty() || words[0][0] == '#')
        return;
    // Objects autoreleased by a command live until the end of this function, so nothing may hold
    // on to them from one line to the next without retaining them.
    engine::AutoreleasePool pool;
    execute(words);
    // Flushed after each command, so a reader of the stream sees its output before the next line
    // runs.
    out_.flush();
}

void ScriptedHost::execute(const std::vector<std::string>& words)
{
    const std::string& command = words[0];
    // The count leaves out the command word itself: "rotate 800 600" has three words and passes
    // needs(2). It prints the error on a mismatch, so callers just do nothing further.
    auto needs = [&](std::size_t count) {
        if (words.size() == count + 1)
            return true;
        printError(command + ": expected " + std::to_string(count) + " argument(s)");
        return false;
    };
    if (command == "set-puzzle") {
        // Goes the same way as "call nativeSetPuzzle ID" and so prints the same result line.
        if (needs(1))
            callNative({"nativeSetPuzzle", words[1]});
    } else if (command == "load") {
        if (needs(0))
            load();
    } else if (command == "call") {
        // One word is the command, the second the native method and the third its optional
        // argument. The command word is cut off before the rest is passed on.
        if (words.size() < 2 || words.size() > 3)
            printError("call: expected a native method and at most one argument");
        else
            callNative(std::vector<std::string>(words.begin() + 1, words.end()));
    } else if (command == "background" || command == "foreground") {
        if (!needs(0))
            return;
        // The renderer's pause and resume, as the phone's host delivers
        // them; they reach the controller's lifecycle callbacks.
        if (!getAppController())
            printError(command + ": no controller yet (load first)");
        else if (command == "background")
            onRendererPause();
        else
            onRendererResume();
    } else if (command == "advance") {
        if (needs(1))
            stepFrame(command, words[1]);
    } else if (command == "frame") {
        if (words.size() > 2)
            printError("frame: expected at most 1 argument");
        else
            stepFrame(command, words.size() == 2 ? words[1] : std::string());
    } else if (command == "surface-lost") {
        // The count is tested first and the short-circuit skips the surface test after a failure,
        // so a bad line gives one error, not two.
        if (needs(0) && needsSurface(command)) {
            // The textures have to lose their contents before the surface is created again, as the
            // creation is what reacts to the loss. The size is read back from the director, so an
            // earlier rotate stays in effect.
            engine::TextureCache::shared().simulateContextLoss();
            engine::Size frame = engine::Director::shared().getFrameSize();
            onSurfaceCreated(static_cast<int>(frame.width), static_cast<int>(frame.height));
        }
    } else if (command == "rotate") {
        if (needs(2) && needsSurface(command))
            rotate(words);
    } else if (command == "touch-began" || command == "touch-moved" || command == "touch-ended" ||
               command == "touch-cancelled") {
        if (needs(3) && needsSurface(command))
            touch(words);
    } else if (command == "render") {
        if (needs(1) && needsSurface(command))
            render(words[1]);
    } else if (command == "setting") {
        if (!needs(2))
            return;
        // Only these exact spellings count; "1" or "True" is an error and leaves the setting
        // unchanged.
        if (words[2] != "true" && words[2] != "false") {
            printError("setting: expected true or false");
            return;
        }
        engine::Settings::shared().setBoolForKey(words[1], words[2] == "true");
    } else if (command == "host-missing") {
        if (needs(2))
            backend_.markMissing(words[1], words[2]);
    } else if (command == "install") {
        if (needs(1))
            install(words[1]);
    } else if (command == "debug") {
        // No count check here, because script::debug checks the shape of its own subcommands.
        debug(words);
    } else {
        printError("unknown command: " + command);
    }
}

void ScriptedHost::load()
{
    // Tested before the surface is created, so a failed load leaves the engine without one and
    // later surface commands still report that.
    if (requestedPuzzleId.empty()) {
        printError("load: no puzzle was set (set-puzzle ID first)");
        return;
    }
    // The renderer's surface creation, on a phone screen held upright.
    onSurfaceCreated(surfaceWidth, surfaceHeight);
}

bool ScriptedHost::needsSurface(const std::string& command)
{
    // Asks the director instead of keeping a flag here, so the answer follows the engine's own
    // state.
    if (engine::Director::shared().hasGLView())
        return true;
    printError(command + ": no surface yet (load first)");
    return false;
}

void ScriptedHost::stepFrame(const std::string& command, const std::string& text)
{
    // Empty text comes from a bare "frame" and gives the default of 0.025 s; "advance" always
    // brings a word. Zero is valid and runs a frame without moving the clock.
    std::optional<double> seconds = script::parseSeconds(text, defaultFrameSeconds);
    if (!seconds) {
        printError(command + ": not a number of seconds from 0 to 1000000000: " + text);
        return;
    }
    // The renderer's frame entry takes no delta: it measures the time since
    // its previous frame on the clock, so the clock moves first. The
    // scheduler and the actions then move on by that much (nothing for the
    // director's first frame and the first after a resume), the running
    // scene is visited, the frame's pool drains.
    clock_->advance(*seconds);
    onRendererDrawFrame();
}

void ScriptedHost::rotate(const std::vector<std::string>& words)
{
    int width = 0;
    int height = 0;
    // Both limits are inclusive, and the parses come first so that width and height are compared
    // only when they hold whole numbers. On failure the surface keeps its size.
    if (!script::parseInt(words[1], width) || !script::parseInt(words[2], height) || width < 1 || height < 1 ||
        width > maxSurfaceSide || height > maxSurfaceSide) {
        printError("rotate: expected a width and a height from 1 to " + std::to_string(maxSurfaceSide));
        return;
    }
    onSurfaceRotated(width, height);
}

void ScriptedHost::touch(const std::vector<std::string>& words)
{
    const std::string& command = words[0];
    std::optional<script::Touch> touch = script::parseTouch(words);
    if (!touch) {
        printError(command + ": expected a touch id and a view location X Y");
        return;
    }
    // execute passes only the four touch commands, so the last branch can only be touch-cancelled.
    // A new touch command needs a branch of its own here, or it would cancel the touch.
    if (command == "touch-began")
        onRendererTouchBegan(touch->id, touch->x, touch->y);
    else if (command == "touch-moved")
        onRendererTouchMoved(touch->id, touch->x, touch->y);
    else if (command == "touch-ended")
        onRendererTouchEnded(touch->id, touch->x, touch->y);
    else
        onRendererTouchCancelled(touch->id, touch->x, touch->y);
}

void ScriptedHost::render(const std::string& path)
{
    // Given the same side limit as rotate, so a surface that rotate accepts is within the limit
    // for a render.
    SceneRenderResult rendered = renderRunningScene(path, maxSurfaceSide);
    if (!rendered) {
        printError("render: " + rendered.error);
        return;
    }
    printLine({{"render", json::text(path)}, {"width", rendered.width}, {"height", rendered.height}});
}

const char* ScriptedHost::commandsHelp()
{
    // Adjacent literals join into one constant string. Nothing ties it to execute or to the
    // constants of the class: a new command, or a change to the surface size, the largest side or
    // the default step, has to be repeated here by hand.
    return "  set-puzzle ID               nativeSetPuzzle\n"
           "  load                        surface creation (1080x1920); loads the puzzle set\n"
           "  surface-lost                the drawing context is lost; the surface is remade\n"
           "  rotate W H                  the surface changes size (1 to 4096 pixels a side)\n"
           "  touch-began ID X Y          a finger goes down at X Y (pixels, y down)\n"
           "  touch-moved ID X Y          ... moves\n"
           "  touch-ended ID X Y          ... lifts\n"
           "  touch-cancelled ID X Y      ... is cancelled\n"
           "  frame [SECONDS]             one frame step (default 0.025); the clock moves on\n"
           "  render FILE.png             draws the running scene and writes it as a PNG\n"
           "  call NATIVE [ARG]           a native method of the puzzle screens by name\n"
           "  background | foreground     the application's lifecycle callbacks\n"
           "  advance SECONDS             the clock moves on; the engine runs one frame\n"
           "  setting KEY true|false      the settings store\n"
           "  host-missing CLASS METHOD   that host method is missing from then on\n"
           "  install PUZZLE_FILE         copies a puzzle file into its directory\n"
           "  debug set-cell INDEX VALUE  one recorded change of a cell\n"
           "  debug hint-commit           commits the current move hint\n"
           "surface-lost, rotate, the touches and render need a surface (load first).\n";
}

void ScriptedHost::callNative(const std::vector<std::string>& words)
{
    // Host calls and log messages made during the native method are printed as they happen, so
    // they come before its result line. words[0] is the method name here, not the word "call".
    script::NativeCall call = script::callNative(words);
    if (!call.error.empty())
        printError(call.error);
    else
        printLine({{"native", words[0]}, {"result", call.result}});
}

void ScriptedHost::install(const std::string& path)
{
    // Success prints no line of its own; only a failure is reported.
    if (InstalledPuzzle installed = installPuzzleFile(path); !installed)
        printError("install: " + installed.error);
}

void ScriptedHost::debug(const std::vector<std::string>& words)
{
    if (std::string error = script::debug(words); !error.empty())
        printError(error);
}

void ScriptedHost::printError(const std::string& message)
{
    // Never cleared again, so one failure decides the answer of run, even for lines given to
    // runLine earlier or for a second run on the same host.
    anyLineFailed_ = true;
    printLine({{"error", json::text(message)}, {"line", lineNumber_}});
}

// The ordered JSON type keeps keys in the order they were written, which keeps the output
// comparable between runs. The newline does not flush; runLine does that once per command.
void ScriptedHost::printLine(const json::Value& line) { out_ << json::line(line) << '\n'; }
