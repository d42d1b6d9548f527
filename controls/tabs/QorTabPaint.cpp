// How the tab strip paints: composed in its work bitmap and copied to the screen in one step.

#include "controls/tabs/QorTabs.h"

#include <algorithm>

#include "controls/tabs/QorGrafx.h"

// ==== Painting ====================================================================================

void TQorCustomTabControl::DoGetTextColor(Integer Tab, TQorTextStyle Style, TColor& Color, bool& Handled) {
  OnGetTextColor(this, Tab, Style, Color, Handled);
}

void TQorCustomTabControl::DoPaintBackground(TCanvas* Canvas, const TRect& Rect, bool& Handled) {
  OnPaintBackground(this, Canvas, Rect, Handled);
}

void TQorCustomTabControl::DoPaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect,
                                                 bool& Handled) {
  OnPaintCardBackground(this, Canvas, Row, Rect, Handled);
}

void TQorCustomTabControl::DoPaintTabBackground(TCanvas* Canvas, Integer Tab, const TRect& Rect,
                                                bool& Handled) {
  OnPaintTabBackground(this, Canvas, Tab, Rect, Handled);
}

void TQorCustomTabControl::Paint() {
  paintedOnce_ = true;
  UpdateLayout();
  Integer w = GetWidth(), h = GetHeight();
  if (workBitmap_->GetWidth() != w || workBitmap_->GetHeight() != h) workBitmap_->SetSize(w, h);
  TCanvas* canvas = workBitmap_->GetCanvas();
  canvas->GetBrush()->SetColor(clBlack);
  canvas->GetBrush()->SetStyle(bsSolid);
  TRect client(0, 0, w, h);
  bool handled = false;
  DoPaintBackground(canvas, client, handled);
  if (!handled) {
    if (transparent_) {
      PaintParentBackground(this, canvas, false);
    } else {
      canvas->GetBrush()->SetColor(backgroundColor_);
      canvas->FillRect(client);
    }
  }
  PlaceChildButtons();
  for (TControl* child : {static_cast<TControl*>(closeButton_), static_cast<TControl*>(menuButton_),
                          static_cast<TControl*>(scroller_)})
    if (child) child->Invalidate();
  GetCanvas()->CopyRect(client, canvas, client);
}
