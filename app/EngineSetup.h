#pragma once

// The engine-side steps of the controllers: the director's configuration at
// launch and the scenes they build.

// Attaches the GL view to the director, sets the design resolution to the
// view's frame size (no border), a content scale of 1 and no statistics.
void configureEngine();
