#pragma once
// Pixels of a form's composed surface, for the tests of painted controls.

#include "tests/vcl/VclFixture.h"

// A colour as the surface holds it (0xRRGGBB).
inline uint32_t SurfaceColor(TColor c) {
  COLORREF rgb = ColorToRGB(c);
  return (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
}

// A test with one borderless form at (100, 100) showing its children.
class PaintedTest : public VclTest {
protected:
  TForm* Form = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 320, 240);
  }
  void ShowForm() {
    Form->Show();
    Pump();
  }
  // The pixel at a client point of a control, as composed on the form's surface.
  uint32_t Pixel(TControl* c, int x, int y) {
    Pump();
    FlushWindowSurfaces();
    TPoint screen = c->ClientToScreen({x, y});
    RECT w{};
    GetWindowRect(Form->GetHandle(), &w);
    TPixelBuffer p = GetBitmapPixels(GetWindowSurface(Form->GetHandle()));
    return p.Bits[size_t(screen.Y - w.Top) * size_t(p.Stride) + size_t(screen.X - w.Left)] & 0xFFFFFF;
  }
  void Drag(TControl* c, TPoint from, TPoint to, bool release = true) {
    TPoint a = c->ClientToScreen(from), b = c->ClientToScreen(to);
    InjectMouse(a.X, a.Y, TMouseAction::Move);
    InjectMouse(a.X, a.Y, TMouseAction::LeftDown);
    Pump();
    InjectMouse((a.X + b.X) / 2, (a.Y + b.Y) / 2, TMouseAction::Move);
    InjectMouse(b.X, b.Y, TMouseAction::Move);
    Pump();
    if (release) {
      InjectMouse(b.X, b.Y, TMouseAction::LeftUp);
      Pump();
    }
  }
};
