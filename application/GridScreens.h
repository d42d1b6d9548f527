#pragma once
// What the program's screens with a grid of order lines do alike.

#include "platform/data/DB.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Messages.h"

// After the grid's own drawing of a cell: a line along its bottom edge, then up its right edge.
inline void DrawCellEdges(TCanvas* Canvas, const TRect& Rect, TColor Color = clBlack) {
  Canvas->GetPen()->SetColor(Color);
  Canvas->MoveTo(Rect.Left, Rect.Bottom);
  Canvas->LineTo(Rect.Right, Rect.Bottom);
  Canvas->LineTo(Rect.Right, Rect.Top);
}

// The wheel anywhere over a screen moves its list a row: down for a negative delta (towards the
// operator), up otherwise. The message is taken, so no control scrolls by itself.
inline void MoveByWheel(TDataSet* List, TMessage& Message) {
  Message.Result = 1;
  if (!List->GetActive()) return;
  if (static_cast<short>(HIWORD(Message.WParam)) < 0) List->Next();
  else List->Prior();
}
