#pragma once

#include "engine/base/Clock.h"
#include "host/inprocess/InProcessBackend.h"

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The scripted host of `dapplo run`: drives the core in-process the way the
// phone app does, from commands one per line, and prints one JSON line for
// every event (a host method the core called, a native method's result, a
// log line, a failed command). The output is what a bug report quotes, so
// it must stay stable: the clock is a manual one that only `advance` moves,
// and nothing prints addresses or real times.
//
// Commands (words separated by blanks):
//   set-puzzle ID            nativeSetPuzzle
//   load                     the renderer's surface creation (onSurfaceCreated)
//                            on a 1080 by 1920 surface: the controller, the
//                            change notifier and the start-up scene the first
//                            time, the GL resources and the board view's
//                            reload later; the requested puzzle when none or
//                            another is loaded; then change code 0
//   surface-lost             the drawing context is lost (every texture
//                            loses its texels) and the surface is created
//                            again at its current size
//   rotate W H               the surface changes size (onSurfaceRotated);
//                            1 to 4096 pixels a side
//   touch-began ID X Y       a finger event in view coordinates (pixels of
//   touch-moved ID X Y       the surface, origin top-left, y down), through
//   touch-ended ID X Y       the renderer's touch entries
//   touch-cancelled ID X Y
//   frame [SECONDS]          the clock moves on (default 0.025 s, the frame
//                            interval), then the renderer's frame entry
//                            steps the director by the time since its
//                            previous frame (none for the first frame and
//                            the first after foreground)
//   render FILE.png          draws the running scene with the software
//                            renderer and writes it to FILE.png (the path as
//                            given, like the other commands' files)
//   call NATIVE [ARG]        a native method of the puzzle screens by name
//   background, foreground   the renderer's pause and resume (the
//                            controller's lifecycle callbacks)
//   advance SECONDS          the clock moves on; the engine runs one frame
//   setting KEY true|false   the settings store
//   host-missing CLASS METHOD  that host method is missing from then on
//   install PUZZLE_FILE      copies a puzzle file into its directory, named
//                            from its header
//   debug set-cell INDEX VALUE  one recorded change in a group of its own
//   debug hint-commit        commits the current move hint as a tap on the
//                            shown hint does
// The surface commands, touches and render need a surface: before `load`
// each gives an error line instead.
class ScriptedHost {
public:
    struct Options {
        std::string dataDir;            // the writable path
        std::string familyName = "dapplo";
    };

    // The size of the drawing surface that `load` creates.
    static constexpr int surfaceWidth = 1080;
    static constexpr int surfaceHeight = 1920;
    // The largest side `rotate` accepts: a render allocates the whole
    // surface.
    static constexpr int maxSurfaceSide = 4096;
    // The frame step of `frame` without an argument: the frame interval.
    static constexpr double defaultFrameSeconds = 0.025;

    // The commands, one a line, as `dapplo run --help` lists them.
    static const char* commandsHelp();

    ScriptedHost(std::ostream& out, Options options);
    ~ScriptedHost();
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // Runs every line; a failed command is reported with its line number and
    // the script goes on. Answers 1 when any line failed, else 0.
    int run(std::istream& in);
    // One line; blank lines and lines starting with '#' are skipped.
    void runLine(std::string_view line);

private:
    void execute(const std::vector<std::string>& words);
    void load();
    // False, with an error line, before the surface exists.
    bool needsSurface(const std::string& command);
    void stepFrame(const std::string& command, const std::string& text);
    void rotate(const std::vector<std::string>& words);
    void touch(const std::vector<std::string>& words);
    void render(const std::string& path);
    // NATIVE [ARG]
    void callNative(const std::vector<std::string>& words);
    void install(const std::string& path);
    void debug(const std::vector<std::string>& words);
    // {"error": message, "line": N}, N counting the lines of the script
    // from 1, comments and blank lines included.
    void printError(const std::string& message);
    void printLine(const nlohmann::ordered_json& line);

    std::ostream& out_;
    Options options_;
    host::InProcessBackend backend_;
    std::unique_ptr<engine::ManualClock> clock_;
    int lineNumber_ = 0;
    bool anyLineFailed_ = false;
};
