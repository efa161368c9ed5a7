#pragma once

#include <string>

namespace CLI {
class App;
}

// Which renderer a desktop command draws with (--renderer): the software
// canvas, the reference and the default, or GL ES 2 in a headless EGL
// context.
enum class RendererKind { Canvas, GL };

// "canvas", "gl", or empty (the canvas); false for anything else.
bool parseRendererKind(const std::string& text, RendererKind& kind);

// The --renderer option of `command`, into `kind` (which must outlive the
// command's parse).
void addRendererOption(CLI::App& command, RendererKind& kind);
