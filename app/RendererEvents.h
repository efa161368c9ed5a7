#pragma once

// The host renderer's entries besides the surface (app/Surface.h): its
// frames, its pause and resume, and the touches of its view. On the phone
// they are what the engine's own host part delivers; without them the
// library would never step a frame (the board view sets itself up one frame
// after it is made), never see a finger, and never go to the background,
// where the save, the undo history and the view state are written. All run
// on the host's rendering thread (the engine's); before the first surface
// creation each does nothing.

// One frame step of the director, with the seconds since the previous
// frame: 0 for the first frame of the director and the first after a
// resume (the time spent in the background is no frame's), and 0 when the
// clock went back.
void onRendererDrawFrame();

// The application goes to the background: the controller's entered-
// background callback pauses the play clock and has every party write its
// file.
void onRendererPause();
// The application comes back: the controller's will-enter-foreground
// callback, and the next frame counts from now.
void onRendererResume();

// A finger event in view coordinates (pixels of the surface, origin
// top-left, y down), through the engine's touch dispatcher. A location
// that is not a finite number is dropped: no layer could place it.
void onRendererTouchBegan(int id, float x, float y);
void onRendererTouchMoved(int id, float x, float y);
void onRendererTouchEnded(int id, float x, float y);
void onRendererTouchCancelled(int id, float x, float y);
