// The data grid's tool tips: a title, data or footer cell whose settings ask for them shows its
// text in a hint laid exactly over the cell's text when the cell cuts it; the application may
// decide the pause and a data cell's hint itself.

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(DBGridWub::TToolTipsWindow)

TRect DBGridWub::TToolTipsWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) {
  if (AData) GetFont()->Assign(static_cast<TFont*>(AData));
  GetFont()->SetColor(clWindowText);
  return THintWindow::CalcHintRect(MaxWidth, AHint, AData);
}

TFont* TCustomDBGridWub::HintFont() {
  if (!hintFont_) hintFont_ = std::make_unique<TFont>();
  return hintFont_.get();
}

// The cell under P that may have a tool tip: a title, data or footer cell of a data column.
bool TCustomDBGridWub::HintCellAt(const TPoint& P, TGridCoord& Cell, Integer& AreaCol, Integer& AreaRow,
                                  Word& CellType) {
  Cell = MouseToCell(P.X, P.Y);
  if (Cell.X < 0 || Cell.Y < 0 || Cell.Y >= GetFullRowCount()) return false;
  CellType = GetCellType(Cell.X, Cell.Y, AreaCol, AreaRow);
  return (CellType & 0x00FF) == kCellAreaDataColumn && AreaCol >= 0 && AreaCol < columns_->GetCount();
}

// How long the mouse rests before a hint shows: at once over a cell with tool tips.
void TCustomDBGridWub::CMHintShowPause(TMessage& Message) {
  auto* pause = reinterpret_cast<Integer*>(Message.LParam);
  POINT screen{};
  GetCursorPos(&screen);
  const TPoint p = ScreenToClient(screen);
  TGridCoord cell;
  Integer areaCol = -1, areaRow = -1;
  Word type = 0;
  if (!pause || !Application || !HintCellAt(p, cell, areaCol, areaRow, type)) return;
  TColumnWub* column = columns_->GetItem(areaCol);
  const TRect rect = CellRect(cell.X, cell.Y);
  const TPoint inCell(p.X - rect.Left, p.Y - rect.Top);
  *pause = Application->GetHintPause();
  bool processed = false;
  if (onHintShowPause_) onHintShowPause_(this, p, cell, inCell, column, *pause, processed);
  if (!processed && column->GetOnHintShowPause())
    column->GetOnHintShowPause()(this, p, cell, inCell, column, *pause, processed);
  if (processed) return;
  bool tips = false;
  switch (type & 0xFF00) {
    case kCellAreaFooterRow: tips = column->FooterOfRow(areaRow)->GetToolTips(); break;
    case kCellAreaDataRow: tips = dataLink_->GetActive() && column->GetToolTips(); break;
    case kCellAreaTitleRow: tips = column->GetTitle()->GetToolTips() && column->GetTitle()->GetHint().empty(); break;
    default: break;
  }
  if (tips) *pause = 0;
}

// A title's own hint, or the cut text of the cell under the mouse laid over the cell; otherwise
// the grid's ordinary hint, when it has one.
void TCustomDBGridWub::CMHintShow(TMessage& Message) {
  InheritedMessage<TCustomDBGridWub>(Message);
  auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
  TGridCoord cell;
  Integer areaCol = -1, areaRow = -1;
  Word type = 0;
  if (!info || !HintCellAt(info->CursorPos, cell, areaCol, areaRow, type)) return;
  TColumnWub* column = columns_->GetItem(areaCol);
  const Word rowArea = type & 0xFF00;
  const TRect rect = CellRect(cell.X, cell.Y);
  if (rowArea == kCellAreaTitleRow && !column->GetTitle()->GetHint().empty()) {
    info->HintStr = column->GetTitle()->GetHint();
    info->CursorRect = rect;
    Message.Result = 0;
    return;
  }
  if (GetCapture() || GetKeyState(VK_CONTROL) < 0) return;
  if (rowArea == kCellAreaDataRow) {
    if (DataHint(column, cell, areaRow, info->CursorPos, *info)) Message.Result = 0;
    return;
  }
  TCellTip tip;
  bool found = rowArea == kCellAreaTitleRow    ? TitleTip(cell, areaCol, info->CursorPos, tip)
               : rowArea == kCellAreaFooterRow ? FooterTip(cell, areaCol, areaRow, tip)
                                               : false;
  TPoint pos;
  Integer maxWidth = 0;
  if (!found || !PlaceClippedTip(tip, column, pos, maxWidth)) return;
  info->HintStr = tip.Text;
  info->HintPos = pos;
  if (maxWidth > 0) info->HintMaxWidth = maxWidth;
  info->HintWindowClass = DBGridWub::TToolTipsWindow::StaticClass();
  info->HintData = HintFont();
  info->CursorRect = rect;
  Message.Result = 0;
}

// A title's caption (a multi-level title's leaf, and only under the levels above it) where the
// sort marker leaves room for it.
bool TCustomDBGridWub::TitleTip(TGridCoord Cell, Integer AreaCol, const TPoint& P, TCellTip& Tip) {
  TColumnWub* column = columns_->GetItem(AreaCol);
  TColumnTitleWub* title = column->GetTitle();
  if (!title->GetToolTips() || (titleImages_ && title->GetImageIndex() != -1)) return false;
  TRect rect = CellRect(Cell.X, Cell.Y);
  Tip.Text = title->GetCaption();
  if (THeadTreeNode* leaf = IsMultiTitleActive() ? GetTitleLeaf(AreaCol) : nullptr) {
    rect.Top = rect.Bottom - leaf->GetHeight() + 1;
    if (P.Y < rect.Top) return false;
    Tip.Text = leaf->GetCaption();
  }
  HintFont()->Assign(title->GetFont());
  Tip.Font = HintFont();
  Tip.Alignment = title->GetAlignment();
  Tip.RightEdge = rect.Left + column->GetWidth();
  if (title->GetSortMarker() != smNoneWub) {
    rect.Right -= kSortMarkerRoom;
    Tip.RightEdge -= kSortMarkerRoom - 2;
  }
  if (title->GetOrientation() == tohVertical) {
    // Written upwards: the text runs along the cell's height.
    rect = TRect(rect.Left, rect.Top, rect.Left + rect.GetHeight(), rect.Top + rect.GetWidth());
  } else {
    Tip.WordWrap = IsMultiTitleActive() || titleHeight_ != 0 || titleLines_ != 0;
  }
  Tip.Rect = rect;
  return !Tip.Text.empty();
}

// A footer's text, font and alignment as its painting gets them.
bool TCustomDBGridWub::FooterTip(TGridCoord Cell, Integer AreaCol, Integer AreaRow, TCellTip& Tip) {
  TColumnWub* column = columns_->GetItem(AreaCol);
  TColumnFooterWub* footer = column->FooterOfRow(AreaRow);
  if (!footer->GetToolTips()) return false;
  Tip.Rect = CellRect(Cell.X, Cell.Y);
  Tip.RightEdge = Tip.Rect.Left + column->GetWidth();
  Tip.Text = FooterValueText(AreaRow, column);
  HintFont()->Assign(footer->GetFont());
  Tip.Font = HintFont();
  Tip.Alignment = footer->GetAlignment();
  Tip.WordWrap = footer->GetWordWrap() && multiLineRows_;
  TColor background = footer->GetColor();
  if (onGetFooterParams_)
    onGetFooterParams_(this, AreaCol, AreaRow, column, Tip.Font, background, Tip.Alignment, TGridDrawState(), Tip.Text);
  return !Tip.Text.empty();
}

// A data cell's hint: the application's (the grid's handler, then the column's), else the cut text
// of a column with tool tips.
bool TCustomDBGridWub::DataHint(TColumnWub* Column, TGridCoord Cell, Integer AreaRow, const TPoint& P,
                                THintInfo& Info) {
  if (!dataLink_->GetActive() || AreaRow >= DataRowCount() || IsGroupRow(AreaRow)) return false;
  SetActiveDataRow(AreaRow);
  auto restore = Finally([&] { RestoreActiveDataRow(); });
  const TRect rect = CellRect(Cell.X, Cell.Y);
  const TPoint inCell(P.X - rect.Left, P.Y - rect.Top);
  TDBGridWubDataHintParams params;
  params.HintPos = Info.HintPos;
  params.HintFont = HintFont();
  if (Screen) params.HintFont->Assign(Screen->GetHintFont());
  params.CellRect = rect;
  params.HintMaxWidth = Info.HintMaxWidth;
  bool processed = false;
  if (onDataHintShow_) onDataHintShow_(this, P, Cell, inCell, Column, params, processed);
  if (!processed && Column->GetOnDataHintShow())
    Column->GetOnDataHintShow()(this, P, Cell, inCell, Column, params, processed);
  if (!processed && !(Column->GetToolTips() && DefaultDataHint(Column, Cell, P, params))) return false;
  if (params.HintStr.empty()) return false;
  Info.HintStr = params.HintStr;
  Info.HintPos = params.HintPos;
  Info.HintMaxWidth = params.HintMaxWidth;
  Info.HintWindowClass = DBGridWub::TToolTipsWindow::StaticClass();
  Info.HintData = params.HintFont;
  Info.CursorRect = params.CellRect;
  return true;
}

// The cell's text as the cell paints it (a check box or image stands for its pick-list line),
// beside an always shown edit button and right of the image shown beside it.
bool TCustomDBGridWub::DefaultDataHint(TColumnWub* Column, TGridCoord Cell, const TPoint& P,
                                       TDBGridWubDataHintParams& Params) {
  TCellTip tip;
  tip.Rect = Params.CellRect;
  tip.RightEdge = tip.Rect.Left + Column->GetWidth();
  if (Column->GetAlwaysShowEditButton()) {
    // The buttons stand where a press finds them: at the left in a right-to-left aligned column.
    if (IsOnButtonStrip(Column, tip.Rect, P.X)) return false;
    if (Column->IsRightToLeftAligned())
      tip.Rect.Left += Column->EditButtonsWidth();
    else
      tip.Rect.Right -= Column->EditButtonsWidth();
  }
  if (Column->GetImageList() && Column->GetShowImageAndText()) tip.Rect.Left += Column->GetImageList()->GetWidth() + 5;
  TColCellParamsWub* params = cellParams_.get();
  GetCanvas()->SetFont(Column->GetFont());
  Column->FillCellParams(params);
  params->SetCol(Cell.X);
  params->SetRow(Cell.Y);
  params->SetCellRect(Params.CellRect);
  const TColumnKindWub kind = Column->GetColumnKind();
  if (kind == ckImages || kind == ckCheckBox) {
    const Integer index = kind == ckImages ? params->GetImageIndex() : params->GetCheckboxState();
    TStrings* pickList = Column->GetPickList();
    params->SetText(index >= 0 && index < pickList->GetCount() ? pickList->GetStrings(index) : String());
    params->SetAlignment(taLeftJustify);
  }
  TColor background = params->GetBackground();
  if (onGetCellParams_) onGetCellParams_(this, Column, params->GetFont(), background, TGridDrawState());
  Column->FireGetCellParams(false, params);
  tip.Text = params->GetText();
  tip.Font = params->GetFont();
  tip.Alignment = params->GetAlignment();
  tip.WordWrap = Column->GetWordWrap() && Column->IsMultiLineCell(tip.Rect.GetHeight());
  if (tip.Text.empty() || !PlaceClippedTip(tip, Column, Params.HintPos, Params.HintMaxWidth)) return false;
  Params.HintFont->Assign(tip.Font);
  Params.HintStr = tip.Text;
  return true;
}

// Whether the tip's text is cut (or, right-aligned, ends out of sight); then Pos is where the hint
// window goes so that its text lies over the cell's (screen), and MaxWidth the width a wrapped
// hint may take (0: unchanged).
bool TCustomDBGridWub::PlaceClippedTip(const TCellTip& Tip, TColumnWub* Column, TPoint& Pos, Integer& MaxWidth) {
  const Integer margin = GetTextMargin();
  const Integer room = std::max<Integer>(1, Tip.Rect.GetWidth() - margin);
  TRect measured(0, 0, room, 0);
  MeasureInFont(Tip.Font, [&](HDC dc) {
    return DrawText(dc, Tip.Text, -1, &measured,
                    DT_CALCRECT | DT_NOPREFIX | (Tip.WordWrap ? DT_WORDBREAK : DT_SINGLELINE));
  });
  const Integer width = measured.GetWidth();
  const bool fits = width <= room && (!Tip.WordWrap || measured.GetHeight() <= Tip.Rect.GetHeight());
  const bool endHidden = Tip.Alignment == taRightJustify && Tip.Rect.Right < Tip.RightEdge - 2;
  if (fits && !endHidden) return false;
  const Integer left = Tip.Rect.Left, right = Tip.RightEdge;
  Integer x = left - 1;
  if (Tip.Alignment == taRightJustify)
    x = right - width - 6;
  else if (Tip.Alignment == taCenter)
    x = right - width - 5 + width / 2 - (right - left - 4) / 2;
  const Integer y = Tip.Rect.Top - (GetFlat() ? 2 : 1);
  if (UseRightToLeftAlignment() && Column) x = GetClientWidth() - x;
  Pos = ClientToScreen(TPoint(x, y));
  MaxWidth = Tip.WordWrap ? Tip.Rect.GetWidth() - 4 : 0;
  return true;
}
