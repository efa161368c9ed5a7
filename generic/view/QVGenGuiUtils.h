#pragma once

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/String.h"
#include "engine/render/FontDefinition.h"
#include "engine/render/PointArray.h"
#include "engine/render/Texture2D.h"

#include <cstdint>

namespace engine {
class Node;
}

// Static helpers of the board views: the device zoom factor, point and
// rectangle tests, colour contrast and shading, thick path strips, outlines
// of cell groups, dotted-line points and textures of rendered numbers, and
// textures of shapes drawn by the host.
//
// Colours given as integers are 0xRRGGBB; four-float colours are red, green,
// blue, alpha in 0..1. Every point array and texture returned is
// autoreleased.
class QVGenGuiUtils {
public:
    // The window width over the reference width (320; on tablets 1024 in
    // landscape, 768 in portrait), computed on the first call and kept for
    // the process.
    static float getZoomFactor();
    static void resetZoomFactorForTesting();

    // Clamped into the rectangle.
    static engine::Point boundPoint(engine::Point point, engine::Rect rect);
    // Edges count as inside.
    static bool isPointInRect(engine::Point point, engine::Rect rect);
    // A point outside comes back unchanged; one inside (edges included) is
    // moved to the nearest corner, the maximum corner on the middle lines.
    static engine::Point outBoundPoint(engine::Point point, engine::Rect rect);

    // 1 when both the brightness difference reaches `brightnessThreshold` and
    // the colour difference reaches `differenceThreshold`, -1 when neither
    // does, 0 otherwise.
    static int getContrastMatchForColor(std::uint32_t color, std::uint32_t other, std::uint32_t brightnessThreshold,
                                        std::uint32_t differenceThreshold);
    // Whichever of the two candidates contrasts better with `base` (the
    // first when they are equally good).
    static std::uint32_t getBetterContrastForColor(std::uint32_t base, std::uint32_t first, std::uint32_t second);
    // The colour mixed with white by 1 - opacity (clamped to 0..1); alpha 1.
    static engine::Color4F getColorWithOpacity(engine::Color4F color, float opacity);
    // Each channel moved toward black (darker) or white by `factor`; the
    // result is clamped to 0..255 per channel when the factor is outside 0..1.
    static std::uint32_t getGradientForColor(std::uint32_t color, float factor, bool darker);

    // Triangle strip of a band `width` wide centred on a path of
    // axis-parallel segments, with square ends and mitred corners; left side
    // of travel first. Empty for an empty or null path.
    static engine::PointArray* getPolygonStripFromPath(const engine::PointArray* path, float width);
    // The strip as one closed polygon: its left side forwards, then its right
    // side backwards.
    static engine::PointArray* getPolygonOutlineFromPath(const engine::PointArray* path, float width);
    // Boundary polygons (point arrays) of a group of `size` × `size` cells
    // given by their lower-left corners on one lattice: outer boundaries and
    // holes, each clockwise from its top-left corner. Empty for a size below
    // 1; corners off the lattice give only the polygons that close.
    static engine::Array* getPolygonsOutlineFromGroup(const engine::PointArray* corners, int size);
    // The first polygon of getPolygonsOutlineFromGroup, or null.
    static engine::PointArray* getPolygonOutlineFromBlock(const engine::PointArray* corners, int size);
    // The centres of `count` equal pieces of the segment; empty for 0.
    static engine::PointArray* getDottedLinePoints(engine::Point start, engine::Point end, unsigned count);

    // A strip of `count` cells, each showing the decimal number first + i,
    // rendered once (premultiplied, linear filtering, rebuilt after a lost
    // context). `style` gives alignment, colours, stroke and shadow; without
    // it the text is white and centred. The flag is kept for the callers and
    // has no effect. Null when count is below 1, the cell is empty, the strip
    // would be wider than the renderer allows, or no font can be found.
    static engine::Texture2D* textureForValuesRange(int first, int count, engine::Size cellSize,
                                                    const engine::String* fontName, float fontSize, bool flag,
                                                    const engine::FontDefinition* style = nullptr);
    // The same for an array: strings as their text, integers as "%d", other
    // elements as empty cells.
    static engine::Texture2D* textureForValues(const engine::Array* values, engine::Size cellSize,
                                               const engine::String* fontName, float fontSize, bool flag,
                                               const engine::FontDefinition* style = nullptr);

    // True when the world point, in the node's space, lies inside its content
    // rectangle shrunk by `margin` (in world units; negative enlarges it).
    static bool hitTestNodeWithWorldPos(engine::Node* node, engine::Point worldPoint, float margin);

    // Textures of shapes drawn by the host (GenNativeBitmap); null when the
    // host lacks the class or the method, or sends no pixels.
    static engine::Texture2D* textureRoundedRect(float width, float height, float radiusX, float radiusY,
                                                 engine::Color4F fill, engine::Color4F stroke, float strokeWidth);
    static engine::Texture2D* textureCircleInRect(float width, float height, float radius, engine::Color4F fill,
                                                  engine::Color4F stroke, float strokeWidth);
    static engine::Texture2D* textureCircleGradientInRect(float width, float height, float radius,
                                                          engine::Color4F first, engine::Color4F second,
                                                          float last);
    static engine::Texture2D* textureXInRect(float width, float height, float first, engine::Color4F color,
                                             float strokeWidth);
    static engine::Texture2D* textureStarInRect(float width, float height, engine::Color4F color);
    static engine::Texture2D* textureLineInRect(engine::Size bitmapSize, engine::Point start, engine::Point end,
                                                float lineWidth, engine::Color4F color);
};
