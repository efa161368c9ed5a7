#pragma once

#include "engine/render/FontDefinition.h"

#include <string>

namespace engine {

class Image;

// Renders text into a bitmap with FreeType. Fonts are found by family name
// (SystemFonts.h: fontconfig on a desktop, the font directories on
// Android), so "Helvetica" resolves to whatever sans-serif the machine has
// (DejaVu Sans on a Debian desktop); a name that cannot be matched at all
// falls back to "sans-serif". Faces are opened once and
// kept for the life of the process.
class TextRenderer {
public:
    // Autoreleased image, premultiplied RGBA, of the definition's dimensions
    // (rounded up), or fitted to the text when they are zero. Lines are split
    // at '\n' and aligned in the box; nothing wraps. Null when no font file
    // can be found or opened, or the box is empty or too large.
    static Image* renderText(const std::string& text, const FontDefinition& font);

    // The font file a family name resolves to; empty when none.
    static std::string resolveFontFile(const std::string& fontName);
};

} // namespace engine
