/*
 * Feeds the lines of a script file into the open play window, timed by the clock value the play
 * loop passes in. read() loads the whole file; the loop then calls runDue() while running() holds,
 * and each due line goes to runLine(). Commands act through the callbacks in Window or through the
 * shared script helpers, and a wait only moves dueAt_, so the window goes on drawing meanwhile. A
 * line that fails is reported and the script carries on with the next.
 */
#include "tools/dapplo/PlayScript.h"

#include "engine/base/FileUtils.h"
#include "tools/dapplo/Json.h"
#include "tools/dapplo/ScriptCommands.h"

#include <cstdio>
#include <sstream>

namespace {

// The largest window side `rotate` asks for, as the window's --size.
constexpr int maxSide = 4096;

} // namespace

std::optional<PlayScript> PlayScript::read(const std::string& path, std::string& error)
{
    std::optional<std::string> text = engine::FileUtils::shared().readFile(path);
    if (!text) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    PlayScript script;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
        script.lines_.push_back(line);
    return script;
}

void PlayScript::runDue(double now, double frameSeconds, Window& window)
{
    // Lines run in the same call until one moves dueAt_ past `now`: with `now` at 10, `frame 0.5`
    // sets 10.5 and holds back the rest, while a wait of 0 holds back nothing.
    while (running() && now >= dueAt_) {
        std::vector<std::string> words = script::splitWords(lines_[next_++]);
        // Blank lines and # lines count too, so the number in an error matches the line in the
        // file, starting at 1.
        ++lineNumber_;
        if (!words.empty() && words[0][0] != '#')
            runLine(words, now, frameSeconds, window);
    }
    if (!running() && !saidDone_) {
        saidDone_ = true;
        std::fprintf(stderr, "play: script done\n");
    }
}

void PlayScript::runLine(const std::vector<std::string>& words, double now, double frameSeconds, Window& window)
{
    const std::string& command = words[0];
    // Checks the exact number of arguments after the command name and reports a mismatch itself,
    // so the caller only has to stop.
    auto needs = [&](std::size_t count) {
        if (words.size() == count + 1)
            return true;
        fail(command + ": expected " + std::to_string(count) + " argument(s)");
        return false;
    };
    if (command == "set-puzzle" || command == "install" || command == "load") {
        fail(command + ": refused in play, where the puzzle is open already");
    } else if (command == "frame" || command == "advance") {
        if (words.size() > 2 || (command == "advance" && words.size() != 2)) {
            fail(command + (command == "frame" ? ": expected at most 1 argument" : ": expected 1 argument(s)"));
            return;
        }
        // Only `frame` can get here without an argument, since `advance` was turned away above;
        // frameSeconds is handed over for that case.
        std::optional<double> seconds = script::parseSeconds(words.size() == 2 ? words[1] : "", frameSeconds);
        if (!seconds)
            fail(command + ": not a number of seconds from 0 to 1000000000: " + words[1]);
        else
            dueAt_ = now + *seconds;
    } else if (command == "touch-began" || command == "touch-moved" || command == "touch-ended" ||
               command == "touch-cancelled") {
        std::optional<script::Touch> touch = script::parseTouch(words);
        if (!touch) {
            fail(command + ": expected a touch id and a view location X Y");
            return;
        }
        // The last branch needs no test, as the outer condition lets in only these four names. A
        // new touch command has to be added in both places.
        PlayTouch::Phase phase = command == "touch-began"   ? PlayTouch::Phase::Began
                                 : command == "touch-moved" ? PlayTouch::Phase::Moved
                                 : command == "touch-ended" ? PlayTouch::Phase::Ended
                                                            : PlayTouch::Phase::Cancelled;
        window.touch(PlayTouch{phase, touch->id, touch->x, touch->y});
    } else if (command == "rotate") {
        int width = 0, height = 0;
        if (!needs(2))
            return;
        // Both ends are allowed, the same 16 to 4096 as the --size option. needs(2) has already
        // made sure that both words exist.
        if (!script::parseInt(words[1], width) || !script::parseInt(words[2], height) || width < 16 || height < 16 ||
            width > maxSide || height > maxSide)
            fail("rotate: expected a width and a height from 16 to " + std::to_string(maxSide));
        else
            window.resize(width, height);
    } else if (command == "render") {
        // With a wrong argument count needs() has reported the error, and no picture is attempted.
        if (needs(1) && !window.screenshot(words[1]))
            fail("render: cannot write " + words[1]);
    } else if (command == "background" || command == "foreground") {
        if (needs(0))
            (command == "background" ? window.background : window.foreground)();
    } else if (command == "surface-lost") {
        if (needs(0))
            window.surfaceLost();
    } else if (command == "host-missing") {
        if (needs(2))
            window.hostMissing(words[1], words[2]);
    } else if (command == "setting") {
        if (!needs(2))
            return;
        if (words[2] != "true" && words[2] != "false")
            fail("setting: expected true or false");
        else
            window.setting(words[1], words[2] == "true");
    } else if (command == "call") {
        if (words.size() < 2 || words.size() > 3) {
            fail("call: expected a native method and at most one argument");
            return;
        }
        std::vector<std::string> call(words.begin() + 1, words.end());
        if (call[0] == "nativeSetPuzzle") {
            fail("call nativeSetPuzzle: refused in play, where the puzzle is open already");
            return;
        }
        script::NativeCall result = script::callNative(call);
        if (!result.error.empty())
            fail(result.error);
        else
            std::printf("%s\n", json::line({{"native", call[0]}, {"result", result.result}}).c_str());
        // Flushed after each call so that a program reading through a pipe gets the result while
        // the window is still open.
        std::fflush(stdout);
    } else if (command == "debug") {
        if (std::string error = script::debug(words); !error.empty())
            fail(error);
    } else {
        fail("unknown command: " + command);
    }
}

void PlayScript::fail(const std::string& message)
{
    // Stays set once any line has failed, so runPlaySession returns exitFailed even when later
    // lines succeed.
    failed_ = true;
    std::fprintf(stderr, "dapplo play: script line %d: %s\n", lineNumber_, message.c_str());
}
