#pragma once

// Which renderer the host's surface draws with. The host's renderer calls
// its entry points on its GL thread with the surface's GL context current
// (the phone's case): the engine then draws with GL ES 2 into that context.
// With no context current (a JVM test, a host without GL) it draws into a
// software canvas of the surface's size instead, and says so once in the
// log.

// Before the surface entry point builds or reloads anything: a current
// context is taken as a new one (the surface is only made again after the
// old context was lost), so every GL object is made again in it.
void prepareRendererForSurface(int width, int height);
// The surface changed size.
void resizeRendererForSurface(int width, int height);

// True while frames are drawn with GL.
bool isHostRendererGL();
// GL draw calls of the last frame; 0 with the software canvas.
int getHostRendererFrameDrawCalls();
