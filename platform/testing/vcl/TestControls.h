#pragma once
// Pixels of the class library's controls, for the tests of painted controls: the colours of
// TColor as the surfaces hold them, and what a control shows at a point of its client area.
// The window-level helpers are in platform/testing/TestPixels.h.

#include "platform/testing/TestPixels.h"
#include "platform/vcl/Controls.h"

// The colour as the surfaces hold it (0xRRGGBB), system colours resolved.
uint32_t ColorPixel(TColor color);
// The pixel at a client point of a control, windowed or not, as composed on its top-level
// window's surface after painting what is due.
uint32_t ControlPixel(TControl* control, int x, int y);
