#pragma once

#include "host/inprocess/InProcessBackend.h"

// The desktop's GenNativeBitmap: the six shape methods of the host's bitmap
// class, drawn with the engine's canvas and delivered, as the phone's host
// does, through nativeInitBitmapDC before the method returns. Pixels are
// premultiplied RGBA rows from the top; coordinates of the line are the
// bitmap's, with y downwards. A size below 1 or above the canvas limit
// draws nothing and calls nothing back, as a failed bitmap on the phone.
void registerDesktopBitmaps(host::InProcessBackend& backend);
