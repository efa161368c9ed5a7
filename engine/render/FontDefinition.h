#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// How a text texture is drawn: font, box, alignment, fill, stroke, shadow.
struct FontDefinition {
    // A family name for fontconfig ("Helvetica", "DejaVu Sans", "sans-serif")
    // or a path to a font file.
    std::string fontName = "Helvetica";
    int fontSize = 12;
    // The texture's size; zero fits the texture to the text.
    Size dimensions;
    TextHAlignment alignment = TextHAlignment::Center;
    TextVAlignment vertAlignment = TextVAlignment::Center;
    Color3B fillColor{255, 255, 255};
    bool strokeEnabled = false;
    Color3B strokeColor{255, 255, 255};
    float strokeSize = 0;
    bool shadowEnabled = false;
    Size shadowOffset;
    float shadowBlur = 0;
    float shadowOpacity = 0;
};

} // namespace engine
