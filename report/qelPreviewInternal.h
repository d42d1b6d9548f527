#pragma once
// What the viewer's own files share.

#include "platform/rtl/Math.h"
#include "platform/rtl/Types.h"

// Pixels at a zoom rounded to whole pixels, halves to the even neighbour.
inline Integer NearestPreviewPixel(Extended Value) { return static_cast<Integer>(Round(Value)); }
