#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <vector>

// Simple one-colour shapes drawn inside a node's draw step, on top of the
// engine's immediate-mode drawing (into the current canvas; nothing when
// there is none). Sizes are in points.

// A filled octagon of `size` around each point, one fill per point.
void drawOctoPoints(const engine::Point* points, unsigned count, float size, engine::Color4F color);
// A filled diamond of `size` around each point, one fill per point.
void drawDiamondPoints(const engine::Point* points, unsigned count, float size, engine::Color4F color);
// Octagon dots at the centres of `dots` equal pieces of the segment; none
// for 0 dots.
void drawDottedLine(engine::Point start, engine::Point end, unsigned dots, float dotSize, engine::Color4F color);
// Octagon dots spread evenly on the circle, the first at `angle` radians;
// none for 0 dots.
void drawDottedCircle(engine::Point centre, float radius, float angle, unsigned dots, float dotSize,
                      engine::Color4F color);
// A filled circle of `segments` sides; nothing for 0 segments or more than
// the vertex buffer allows.
void drawSolidCircle(engine::Point centre, float radius, unsigned segments, engine::Color4F color);
// The points filled as one triangle strip.
void drawStripPoly(const engine::Point* points, unsigned count, engine::Color4F color);
// count / 2 separate segments (an odd last point is unused), through the
// "ShaderPosition_uColor" program.
void drawLines(const engine::Point* points, unsigned count, engine::Color4F color);

engine::Rect rectStandardize(engine::Rect rect);
engine::Rect rectInset(engine::Rect rect, float dx, float dy);
// The zero rectangle when the two do not intersect.
engine::Rect rectIntersection(engine::Rect a, engine::Rect b);

// The vertices the shapes above are filled with, in their order.
std::array<engine::Point, 8> octoPointVertices(engine::Point point, float size);
std::array<engine::Point, 4> diamondPointVertices(engine::Point point, float size);
std::vector<engine::Point> dottedCirclePoints(engine::Point centre, float radius, float angle, unsigned dots);
std::vector<engine::Point> solidCircleVertices(engine::Point centre, float radius, unsigned segments);
