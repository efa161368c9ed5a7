#pragma once

#include "engine/base/Geometry.h"

namespace engine::draw {

// The engine's immediate-mode drawing: one colour, one line width and one
// point size for the whole process, as a GL program's uniforms would be;
// every call draws into the current target (nothing when there is none).

// One-time set-up; calling it again does nothing. reinit makes it run again
// after a lost context (the shader cache then holds new programs).
void init();
void reinit();
bool isInitialised();
// What a lost context does to the set-up, for tests that simulate one: it
// counts as not done until init runs again.
void dropSetUpForTesting();

void drawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void drawColor4F(float r, float g, float b, float a);
Color4F getDrawColor();
// In pixels; values below 1 draw one pixel wide.
void lineWidth(float width);
float getLineWidth();
void pointSize(float size);
float getPointSize();

void drawPoint(Point point);
void drawPoints(const Point* points, unsigned count);
void drawLine(Point origin, Point destination);
// The outline through the points; `closed` joins the last to the first.
void drawPoly(const Point* points, unsigned count, bool closed);
// Filled as a triangle fan in `color` (the draw colour is not changed).
void drawSolidPoly(const Point* points, unsigned count, Color4F color);
void drawRect(Point origin, Point destination);
void drawSolidRect(Point origin, Point destination, Color4F color);
void drawCircle(Point centre, float radius, float angle, unsigned segments, bool lineToCentre);

// GL-style vertex submission with the current program ("ShaderPosition_uColor"
// and its "u_color"): the geometry kinds the drawing utilities use.
enum class Primitive { Lines, LineStrip, LineLoop, Points, Triangles, TriangleStrip, TriangleFan };
void drawArrays(Primitive mode, const Point* points, int count);

// Fills in one colour, as the drawing utilities want them.
void fillTriangleFan(const Point* points, int count, Color4F color);
void fillTriangleStrip(const Point* points, int count, Color4F color);

} // namespace engine::draw
