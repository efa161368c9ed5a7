#pragma once

#include <string>

// Drawing the running scene into a PNG file, as `dapplo run`'s render and
// `dapplo render` do: the director's window, one point a pixel (the content
// scale is 1), drawn by the software renderer onto transparent black, as a
// GPU frame starts.
struct SceneRenderResult {
    int width = 0;
    int height = 0;
    // Empty when the file was written; otherwise why not, without the
    // command's name ("cannot write FILE.png").
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

// Writes the running scene to `path` (as given). A window without area or
// wider or taller than `maxSide` is not drawn (a render allocates all of it)
// and nothing is written.
SceneRenderResult renderRunningScene(const std::string& path, int maxSide);
