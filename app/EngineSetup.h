#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {
class LayerColor;
class Scene;
} // namespace engine

// The engine-side steps of the controllers: the director's configuration at
// launch and the pieces of the scenes they build.

// Seconds between frames that the controllers ask for: 40 frames a second.
inline constexpr double appFrameInterval = 0.025;

// Attaches the GL view to the director and makes the design resolution the
// view's frame size, fitted without border; a content scale of 1 and no
// statistics. (The frame interval goes through the application.) A frame without area (the
// surface size is not known yet) leaves the design resolution unset, so the
// window size follows the frame size when it arrives.
void configureEngine();

// 0xRRGGBBAA to the engine's colour, bytes from the most significant down.
engine::Color4B colorFromRGBA(std::uint32_t rgba);

// The solid background of the start-up and board scenes: the colour over
// the window, drawn with one-minus-destination-colour and zero as its blend
// factors. Autoreleased.
engine::LayerColor* createBackgroundLayer(std::uint32_t rgba);

// The scene the engine runs first: the background layer alone.
// Autoreleased.
engine::Scene* createStartupScene(std::uint32_t rgba);
