// Pixels of the class library's controls for tests (TestControls.h).

#include "platform/testing/vcl/TestControls.h"

#include "platform/graphics/Graphics.h"

uint32_t ColorPixel(TColor color) { return PixelOf(ColorToRGB(color)); }

uint32_t ControlPixel(TControl* control, int x, int y) {
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) windowed = control->GetParent();
  if (!windowed) throw EInvalidOperation("The control has no window to be shown in");
  return ScreenPixel(GetAncestor(windowed->GetHandle(), GA_ROOT), control->ClientToScreen({x, y}));
}
