#pragma once
// What the program's screens with a grid of order lines do alike.

#include "grid/data/DBGridWub.h"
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
  if (static_cast<short>(HIWORD(Message.WParam)) < 0)
    List->Next();
  else
    List->Prior();
}

// The background of a line something arrived for.
inline constexpr TColor PartlyArrivedColor = TColor(0xCBFF97);

// Called as the mouse is pressed at (X, Y) on Grid: from grid column FirstEditable on (the
// indicator counted as 0, hidden columns too) cells are edited in place; elsewhere, and off the
// cells, whole rows are selected. The grid has handled the press before, and while it selected
// rows it left the current column where it was: the cell pressed becomes current, so that what
// is typed next goes into the cell under the mouse and into no column nobody pointed at.
inline void SwitchEditingByColumn(TDBGridWub* Grid, Integer X, Integer Y, Integer FirstEditable) {
  TDBGridOptions options = Grid->GetOptions();
  const Integer column = Grid->MouseToCell(X, Y).X;
  if (column >= FirstEditable) {
    options >> dgRowSelect;
    options << dgEditing;
  } else {
    options << dgRowSelect;
    options >> dgEditing;
  }
  Grid->SetOptions(options);
  if (column >= FirstEditable) Grid->SetSelectedIndex(Grid->RawToDataColumn(column));
}

// Paints a cell's background Background with text in the window-text colour from now on.
inline void UseLineColour(TCanvas* Canvas, TColor Background) {
  Canvas->GetBrush()->SetColor(Background);
  Canvas->GetFont()->SetColor(clWindowText);
}
