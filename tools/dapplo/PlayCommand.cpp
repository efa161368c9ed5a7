// dapplo play: a puzzle in a desktop window, played as on the phone (see
// PlaySession.h).

#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/NumberOptions.h"
#include "tools/dapplo/PlayInput.h"
#include "tools/dapplo/PlaySession.h"
#include "tools/dapplo/RendererOption.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace {

// Passed to addSizeOption as the accepted range for both sides. The --size help text spells out 16
// and 4096 by hand, so a change here needs the same change there.
constexpr int minSide = 16;
constexpr int maxSide = 4096;
constexpr int maxFrames = 1'000'000;

const char* const details =
    "\nThe puzzle is installed into its directory under the data directory and played\n"
    "there: its save, undo history and view state are the player's own files, written\n"
    "when the window closes or is minimised, so playing it again carries on. A puzzle\n"
    "that cannot be opened gives render's error line and no window. A --script runs\n"
    "once the puzzle is open; it may not set, install or load another puzzle.\n\nkeys:\n";

CommandAction definePlay(CLI::App& command)
{
    struct Play {
        HostOptions host;
        PlayOptions options;
    };
    // CLI11 keeps references to these fields and writes them during the parse, after this function
    // has returned. Shared ownership, passed on to the returned action, keeps them alive and in
    // place until then.
    auto state = std::make_shared<Play>();
    state->host.addTo(command, false);
    addSizeOption(command, state->options.width, state->options.height, minSide, maxSide,
                  "The window, 16 to 4096 pixels a side (default 540x960)");
    command.add_flag("--tablet", state->options.tablet, "The host says the device is a tablet");
    // The empty description keeps the range check from adding its own text to the help, where the
    // line already names the limits.
    command.add_option("--density", state->options.density, "Device density the host answers, 0.25 to 8 (default 1)")
        ->check(CLI::Range(0.25f, 8.0f).description(""))
        ->type_name("D");
    auto* frames = command.add_option("--frames", state->options.frames,
                                      "Run N frames, write the screenshot, close")
                       ->check(CLI::Range(1, maxFrames).description(""))
                       ->type_name("N");
    auto* screenshot =
        command.add_option("--screenshot", state->options.screenshot, "The window's picture, written at the close")
            ->type_name("FILE.png");
    // A frame count without a picture is bad usage, while --screenshot alone is fine: the picture
    // is then written when the window closes.
    frames->needs(screenshot);
    addRendererOption(command, state->options.renderer);
    command.add_option("--script", state->options.script,
                       "dapplo run's commands, fed into this window")
        ->type_name("FILE");
    command.add_option("PUZZLE_FILE", state->options.puzzleFile, "The puzzle file")->required();
    command.footer(std::string(details) + playKeyMap() + "\n" + exitStatusHelp);
    // The data directory and family are copied here and not above because `host` holds the parsed
    // values only once the action runs.
    return [state] {
        state->options.dataDir = state->host.dataDir;
        state->options.family = state->host.family;
        return runPlaySession(state->options);
    };
}

} // namespace

DAPPLO_COMMAND(play, "Play the puzzle in a window, as the phone does", definePlay);
