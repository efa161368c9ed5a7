#pragma once

#include "tools/dapplo/RendererOption.h"

#include <string>

// `dapplo play`: the whole core in a desktop window, driven as the phone
// drives it. The puzzle is installed into its directory under the data
// directory and opened through nativeSetPuzzle and the surface creation;
// then every frame goes through the renderer's frame entry, every mouse
// event through its touch entries, every key through the native methods of
// the puzzle screen; a new window size is the surface size change,
// minimising and restoring are pause and resume, and closing is pause (the
// save, the undo history and the view state written) and a clean exit.
struct PlayOptions {
    std::string puzzleFile;
    std::string dataDir; // empty: the default writable path
    std::string family = "dapplo";
    int width = 540;
    int height = 960;
    bool tablet = false;
    float density = 1;
    // With frames > 0: that many frames, then the screenshot, then close.
    int frames = 0;
    // Written when the window closes (after `frames` frames, or when the
    // player closes it); empty: none.
    std::string screenshot;
    // `dapplo run` commands fed into the window once the puzzle is open
    // (PlayScript.h); empty: none.
    std::string script;
    // The software canvas, or GL ES 2 through the window's SDL GL context.
    RendererKind renderer = RendererKind::Canvas;
};

// The exit status: 0 after a clean close, 1 when the puzzle cannot be
// opened (the same line as `dapplo render`, and no window), no window can
// be made (one line: why), the script cannot be read, or a line of it
// failed.
int runPlaySession(const PlayOptions& options);
