#pragma once

#include "tools/dapplo/PlayInput.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// `dapplo play --script FILE`: the commands of `dapplo run`, fed into the
// live window after the puzzle is open, so that a recorded session can be
// watched. A line runs when the one before it is done: `frame [SECONDS]`
// and `advance SECONDS` wait that long in real time while the window goes
// on drawing frames (a frame without SECONDS waits one frame interval);
// touches go to the renderer's touch entries as the mouse's do; `rotate W H`
// resizes the window (which is the surface size change); `render FILE.png`
// writes the window's picture; `background` and `foreground` are minimising
// and restoring; `setting KEY true|false` writes the store and posts the
// change, as the keys do; `call`, `surface-lost`, `host-missing` and `debug`
// are those of `dapplo run`. `set-puzzle`, `install` and `load` are refused
// (the puzzle is open). Every failed line is an error line on standard
// error that names the line; `call` prints its result as `dapplo run` does,
// a JSON line on standard output.
class PlayScript {
public:
    // What the window does for the script's commands.
    struct Window {
        std::function<void(const PlayTouch&)> touch;
        std::function<void(int width, int height)> resize;
        std::function<bool(const std::string& path)> screenshot;
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<void()> surfaceLost;
        std::function<void(const std::string& classPath, const std::string& method)> hostMissing;
        std::function<void(const std::string& key, bool value)> setting;
    };

    // The script's lines, or nothing when the file cannot be read (`error`
    // says why).
    static std::optional<PlayScript> read(const std::string& path, std::string& error);

    // True while lines are left to run.
    bool running() const { return next_ < lines_.size(); }
    // The time (engine::Clock) the next line is due.
    double dueAt() const { return dueAt_; }
    // Runs the lines due at `now`, up to one that waits.
    void runDue(double now, double frameSeconds, Window& window);
    bool anyLineFailed() const { return failed_; }

private:
    void runLine(const std::vector<std::string>& words, double now, double frameSeconds, Window& window);
    void fail(const std::string& message);

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    int lineNumber_ = 0;
    double dueAt_ = 0;
    bool failed_ = false;
    bool saidDone_ = false;
};
