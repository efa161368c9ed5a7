// dapplo play: a puzzle in a desktop window, played as on the phone (see
// PlaySession.h). The options are parsed with CLI11.

#include "tools/dapplo/Command.h"
#include "tools/dapplo/PlayInput.h"
#include "tools/dapplo/PlaySession.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr int minSide = 16;
constexpr int maxSide = 4096;
constexpr int maxFrames = 1'000'000;

// "WxH" with both sides from minSide to maxSide.
bool parseSize(const std::string& text, int& width, int& height)
{
    std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto side = [](const char* first, const char* last, int& value) {
        auto [end, error] = std::from_chars(first, last, value);
        return first != last && error == std::errc() && end == last && value >= minSide && value <= maxSide;
    };
    const char* begin = text.data();
    return side(begin, begin + x, width) && side(begin + x + 1, begin + text.size(), height);
}

int runPlay(int argc, char** argv)
{
    PlayOptions options;
    std::string size = "540x960";
    CLI::App app{"Plays a puzzle in a window, through the entry points the phone uses.\n"
                 "The puzzle is installed into its directory under the data directory; progress,\n"
                 "undo history and view state are kept there, so playing again carries on.",
                 "dapplo play"};
    app.add_option("PUZZLE_FILE", options.puzzleFile, "the puzzle file")->required();
    app.add_option("--data-dir", options.dataDir,
                   "writable path (default $XDG_DATA_HOME/dapplo/, else ~/.local/share/dapplo/)");
    app.add_option("--family", options.family, "family name the host answers")->capture_default_str();
    app.add_option("--size", size, "the window in pixels, 16 to 4096 a side")->capture_default_str();
    app.add_flag("--tablet", options.tablet, "the host says it is a tablet");
    app.add_option("--density", options.density, "the device density the host answers")
        ->capture_default_str()
        ->check(CLI::Range(0.25f, 8.0f));
    app.add_option("--frames", options.frames, "run this many frames, write the screenshot, close")
        ->check(CLI::Range(1, maxFrames));
    app.add_option("--screenshot", options.screenshot, "FILE.png: the window's picture, written when it closes");
    app.footer(std::string("\nkeys:\n") + playKeyMap() +
               "\nExit status 0 after the window closed, 1 when the puzzle cannot be opened (no window) or\n"
               "no window can be made, 2 for bad arguments.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    }
    if (!parseSize(size, options.width, options.height)) {
        std::fprintf(stderr, "dapplo play: --size wants WxH, %d to %d pixels a side\n", minSide, maxSide);
        return 2;
    }
    if (options.frames > 0 && options.screenshot.empty()) {
        std::fprintf(stderr, "dapplo play: --frames needs --screenshot FILE.png\n");
        return 2;
    }
    return runPlaySession(options);
}

} // namespace

DAPPLO_COMMAND(play, "play [options] PUZZLE_FILE : play the puzzle in a window (play --help: options and keys)",
               runPlay);
