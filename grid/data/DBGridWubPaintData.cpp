// The data grid's data cells: row colours, the cell parameters and the drawing events around the
// standard content (text, images, check boxes, pictures), selection and highlight colours, hidden
// duplicates, the red mark of an empty required field, the incremental search's highlight, and
// the buttons drawn in cells with their transparency and hit test.

#include <algorithm>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

namespace {

TCheckBoxState CheckBoxStateOf(Integer State) {
  return State == kCheckboxCheckedWub ? cbChecked : State == kCheckboxGrayedWub ? cbGrayed : cbUnchecked;
}

// The face of a column's drop-down button by its button style.
TEditButtonStyleWub DropDownButtonStyle(TColumnButtonStyleWub Style) {
  switch (Style) {
    case cbsEllipsisWub: return ebsEllipsisWub;
    case cbsUpDownWub: return ebsUpDownWub;
    case cbsAltDropDownWub: return ebsAltDropDownWub;
    case cbsAltUpDownWub: return ebsAltUpDownWub;
    default: return ebsDropDownWub;
  }
}

// The alpha a button drawn Transparency percent see-through is blended with.
BYTE ButtonAlpha(Integer Transparency) { return BYTE(Integer((100 - Transparency) * 2.55)); }

// Per channel: Color moved Part / 255 of the way towards Target, the move truncated.
COLORREF MovedTowards(COLORREF Color, COLORREF Target, Integer Part) {
  COLORREF result = 0;
  for (Integer shift : {0, 8, 16}) {
    const Integer from = Integer((Color >> shift) & 0xFF), to = Integer((Target >> shift) & 0xFF);
    result |= COLORREF(std::clamp<Integer>(from + (to - from) * Part / 255, 0, 255)) << shift;
  }
  return result;
}

}  // namespace

// ==== Data cells ==================================================================================

void TCustomDBGridWub::DrawDataCell(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow,
                                    const TRect& ACellRect, TGridDrawState State, Word CellType) {
  TCanvas* canvas = GetCanvas();
  TRect ARect = ACellRect;
  if (TGroupDataTreeNodeWub* node = GroupNodeOfRow(AreaRow)) {
    if (node->IsGroup()) return DrawGroupRow(ACol, ARow, AreaCol, AreaRow, ARect, State, CellType);
    if (!rowPanel_->GetActive() && AreaCol == FirstVisibleIndex()) {
      DrawGroupLevelIndent(AreaRow, node->GetLevel(), ARect);
      ARect.Left += GetGroupIndent();
      --ARect.Bottom;
    }
  }
  TColumnWub* column = columns_->GetItem(AreaCol);
  canvas->SetFont(column->GetFont());
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(column->GetColor());
  if (!dataLink_->GetActive() || AreaRow >= DataRowCount()) {
    canvas->FillRect(ACellRect);
    return;
  }
  Integer number = RecordNumberOfRow(AreaRow);
  SetActiveDataRow(AreaRow);
  auto restore = Finally([&] { RestoreActiveDataRow(); });
  if (memTable_ && AreaCol == FirstVisibleIndex()) ARect = DrawTreeNodeCell(ACol, AreaRow, State, ARect);
  ARect = PaintRowDetailStrip(AreaCol, ARow, AreaRow, ARect, State);
  TColor background = column->GetColor();
  if (background == GetColor() && GetOddRowColor() != GetEvenRowColor() && sumList_->HasRecordNumbers())
    background = number % 2 == 1 ? GetOddRowColor() : GetEvenRowColor();
  TColCellParamsWub* params = cellParams_.get();
  column->FillCellParams(params);
  params->SetState(State);
  params->SetBackground(background);
  params->SetReadOnly(!column->CanModify(false));
  params->SetCol(ACol);
  params->SetRow(ARow);
  params->SetCellRect(ARect);
  TColor handled = params->GetBackground();
  if (onGetCellParams_) {
    onGetCellParams_(this, column, params->GetFont(), handled, State);
    params->SetBackground(handled);
  }
  column->FireGetCellParams(false, params);
  params->SetBackgroundSetByHandler(params->GetBackground() != background);
  bool processed = false;
  const TGridCoord cell{ACol, ARow}, areaCell{AreaCol, AreaRow};
  if (onAdvDrawDataCell_) onAdvDrawDataCell_(this, cell, areaCell, column, ARect, params, processed);
  if (!processed && column->GetOnAdvDrawDataCell())
    column->GetOnAdvDrawDataCell()(this, cell, areaCell, column, ARect, params, processed);
  if (!processed)
    DrawDataCellContent(ACol, ARow, AreaCol, AreaRow, ARect, params->GetState(), CellType, column, params);
  if (GetDefaultDrawing() && State.Contains(gdFocused) && IsGridFocused() && !IsDesigning() &&
      !options_.Contains(dgRowSelect) && !IsLockedForUpdates() && (!style_ || style_->GetDrawFocusRect()) &&
      IsActiveControlOfForm())
    canvas->DrawFocusRect(ARect);
}

bool TCustomDBGridWub::IsActiveControlOfForm() {
  TCustomForm* form = ::GetParentForm(this);
  return !form || form->GetActiveControl() == this;
}

void TCustomDBGridWub::DrawDataCellContent(Integer ACol, Integer ARow, Integer AreaCol, Integer AreaRow,
                                           const TRect& ARect, TGridDrawState State, Word CellType, TColumnWub* Column,
                                           TColCellParamsWub* Params) {
  TCanvas* canvas = GetCanvas();
  bool fixed = Params->IsDrawnFixed();
  TCellPaintWub cell = PrepareCell(ACol, ARow, ARect, State, CellType);
  if (fixed && !cell.Is3D && optionsWub_.Contains(dghFixed3D)) {
    cell = PrepareCell(ACol, ARow, ARect, State + TGridDrawState{gdFixed}, kCellAreaIndicator);
    cell.CellType = CellType;
  }
  TRect content = cell.Rect;
  bool buttons = !fixed && CellButtonsShown(Column, ARow);
  Integer buttonsWidth = buttons ? Column->EditButtonsWidth() : 0;
  if (CellButtonsAtCanvasLeft(Column))
    content.Left += buttonsWidth;
  else
    content.Right -= buttonsWidth;
  TColor background = Params->GetBackground();
  if (fixed && !Params->IsBackgroundSetByHandler()) background = GetFixedColor();
  bool current = ARow == GetRow();
  bool keep = Params->IsBackgroundSetByHandler() && current && (ACol == GetCol() || options_.Contains(dgRowSelect));
  if (!keep && GetCellColors(ACol, ARow, AreaCol, AreaRow, State, background, Params->GetFont())) State << gdSelected;
  String text = Params->GetText();
  Integer imageIndex = Params->GetImageIndex();
  bool hideTop = false, hideBottom = false;
  if (!fixed && Column->GetHideDuplicates()) DuplicatesOf(Column, AreaRow, text, hideTop, hideBottom);
  if (hideTop) imageIndex = -1;
  canvas->SetFont(Params->GetFont());
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(background);
  if (GetDefaultDrawing() && content.GetWidth() > 0) {
    bool filled = fixed ? (DrawFixedCellBackground(cell.Themed, cell.Rect, cell.Is3D, false, false), true)
                        : FillDataCellBackground(cell, State, current);
    canvas->GetBrush()->SetColor(background);
    canvas->GetBrush()->SetStyle(bsSolid);
    TRect textRect = content;
    if (Column->GetImageList() && Column->GetShowImageAndText()) {
      Integer area = Column->GetImageList()->GetWidth() + 4;
      TRect image(content.Left, content.Top, std::min(content.Left + area, content.Right), content.Bottom);
      canvas->GetBrush()->SetColor(Column->GetColor());
      canvas->FillRect(image);
      DrawImageClipped(Column->GetImageList(), nullptr, canvas, image, imageIndex, 0, taCenter);
      canvas->GetBrush()->SetColor(background);
      textRect.Left = image.Right + 1;
    }
    DrawCellValue(Column, textRect, !filled, cell.MarginX, cell.MarginY, text, imageIndex, Params->GetCheckboxState(),
                  Params->GetAlignment());
  }
  if (buttons) DrawCellButtons(Column, cell, ARow, State, background);
  if (!fixed) DrawRequiredMark(Column, ARect, ARow, text);
  if (columns_->GetState() != csCustomized && onDrawDataCell_) onDrawDataCell_(this, ARect, Column->GetField(), State);
  if (onDrawColumnCell_) onDrawColumnCell_(this, ARect, AreaCol, Column, State);
  if (IsIncSearchRunning() && State.Contains(gdFocused) && current && ACol == GetCol() &&
      (IsGridFocused() || options_.Contains(dgAlwaysShowSelection)) && !IsDesigning() && !IsLockedForUpdates() &&
      IsActiveControlOfForm())
    DrawIncSearchHighlight(Column, content, cell.MarginX, cell.MarginY, text);
  if ((hideTop || hideBottom) && options_.Contains(dgRowLines)) {
    canvas->GetPen()->SetColor(Column->GetColor());
    if (hideTop) canvas->Polyline({{ARect.Left, ARect.Top - 1}, {ARect.Right, ARect.Top - 1}});
    if (hideBottom) canvas->Polyline({{ARect.Left, ARect.Bottom}, {ARect.Right, ARect.Bottom}});
  }
  if (fixed) FinishCellEdge(cell);
}

// Text, image, check box or picture by the column's kind.
void TCustomDBGridWub::DrawCellValue(TColumnWub* Column, const TRect& Rect, bool Fill, Integer MarginX, Integer MarginY,
                                     const String& Text, Integer ImageIndex, Integer CheckboxState,
                                     TAlignment Alignment) {
  TCanvas* canvas = GetCanvas();
  switch (Column->GetColumnKind()) {
    case ckImages:
      if (Fill) canvas->FillRect(Rect);
      DrawImageClipped(Column->GetImageList(), nullptr, canvas, Rect, ImageIndex, 0, taCenter);
      return;
    case ckCheckBox: {
      if (Fill) canvas->FillRect(Rect);
      TRect box = AlignCheckBoxRect(Rect, taCenter, tlCenter);
      IntersectRect(box, box, Rect);
      PaintCheckBoxFace(canvas->GetHandle(), box, CheckBoxStateOf(CheckboxState), false, false, GetFlat(), true);
      return;
    }
    case ckGraphic: DrawGraphicCell(Column, Rect); return;
    default: break;
  }
  bool wrap = Column->GetWordWrap() && Column->IsMultiLineCell(Rect.GetHeight());
  WriteCellText(Column, canvas, Rect, Fill, MarginX, MarginY, Text, Alignment, Column->GetLayout(), wrap,
                Column->GetEndEllipsis(), 0, 0);
}

bool TCustomDBGridWub::FillDataCellBackground(const TCellPaintWub& Cell, TGridDrawState State, bool CurrentRow) {
  TCanvas* canvas = GetCanvas();
  bool themes = AreThemesEnabled();
  bool hotRow = optionsWub_.Contains(dghRowHighlight) && GetHotTrackCell().Y == Cell.Row;
  bool focused = themes && optionsWub_.Contains(dghRowHighlight) && CurrentRow && !State.Contains(gdCurrent);
  bool hot = (themes && State.Contains(gdHotTrack)) || hotRow;
  if (focused) {
    canvas->FillRect(Cell.Rect);
    return true;
  }
  if (hot) {
    COLORREF base = ColorToRGB(canvas->GetBrush()->GetColor());
    TColor top = TColor(MovedTowards(base, ColorToRGB(clBtnHighlight), 85));
    FillGradientMirrored(canvas, Cell.Rect, top, TColor(base));
    return true;
  }
  if (Cell.Is3D && !State.Contains(gdSelected) && (Cell.Themed || (GetFlat() && themes))) {
    DrawFixedCellBackground(Cell.Themed, Cell.Rect, Cell.Is3D, false, false);
    return true;
  }
  return false;
}

// With HideDuplicates a text equal to the previous record's is not shown and the line between
// equal records is hidden; the neighbours are read through the data link without moving the
// dataset. Only a record row shown next to this one counts: below a group row, and on the first
// row shown (its record above scrolled away), a record shows its text.
void TCustomDBGridWub::DuplicatesOf(TColumnWub* Column, Integer DataRow, String& Text, bool& HideTop,
                                    bool& HideBottom) {
  Integer shown = DataRowCount();
  auto isRecordRow = [&](Integer Row) { return Row >= 0 && Row < shown && !IsGroupRow(Row); };
  auto textOf = [&](Integer Row) {
    SetActiveDataRow(Row);
    TColCellParamsWub neighbour;
    Column->FillCellParams(&neighbour);
    TColor background = neighbour.GetBackground();
    if (onGetCellParams_) onGetCellParams_(this, Column, neighbour.GetFont(), background, TGridDrawState{});
    Column->FireGetCellParams(false, &neighbour);
    return neighbour.GetText();
  };
  auto back = Finally([&] { SetActiveDataRow(DataRow); });
  HideBottom = isRecordRow(DataRow + 1) && textOf(DataRow + 1) == Text;
  HideTop = DataRow + GetFixedRowCount() > GetTopRow() && isRecordRow(DataRow - 1) && textOf(DataRow - 1) == Text;
  if (HideTop) Text.clear();
}

bool TCustomDBGridWub::AnyColumnHidesDuplicates() const {
  for (Integer i = 0; i < columns_->GetCount(); ++i)
    if (columns_->GetItem(i)->GetHideDuplicates()) return true;
  return false;
}

void TCustomDBGridWub::DrawRequiredMark(TColumnWub* Column, const TRect& ARect, Integer ARow, const String& Text) {
  TDataSet* dataSet = dataLink_->GetDataSet();
  TField* field = Column->GetField();
  bool editing = dataSet && (dataSet->GetState() == dsEdit || dataSet->GetState() == dsInsert);
  bool draw =
      Column->GetHighlightRequired() && ARow == GetRow() && editing && field && field->GetRequired() && field->IsNull();
  if (Column->GetOnCheckDrawRequiredState()) Column->GetOnCheckDrawRequiredState()(Column, Text, draw);
  if (!draw) return;
  TCanvas* canvas = GetCanvas();
  TPen* pen = canvas->GetPen();
  TColor color = pen->GetColor();
  TPenStyle style = pen->GetStyle();
  auto restore = Finally([&] {
    pen->SetColor(color);
    pen->SetStyle(style);
  });
  pen->SetColor(TColor(RGB(255, 0, 0)));
  PaintDottedLine(canvas, TPoint(ARect.Left + 2, ARect.Bottom - 1), ARect.GetWidth() - 5, 0, true);
}

// The part of the text the search found, its first characters, in yellow.
void TCustomDBGridWub::DrawIncSearchHighlight(TColumnWub* Column, const TRect& Rect, Integer MarginX, Integer MarginY,
                                              const String& Text) {
  size_t found = std::min(Utf8Length(incSearchText_), Utf8Length(Text));
  if (found == 0) return;
  String prefix = Text.substr(0, Utf8Offset(Text, found));
  TCanvas* canvas = GetCanvas();
  TAlignment alignment = Column->GetAlignment();
  Integer rightMargin = alignment == taLeftJustify ? 0 : canvas->TextWidth(Text.substr(prefix.size()));
  // The text block on a solid brush: yellow behind the letters only, not the whole cell.
  canvas->GetBrush()->SetColor(kIncSearchColor);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetFont()->SetColor(clBlack);
  bool wrap = Column->GetWordWrap() && Column->IsMultiLineCell(Rect.GetHeight());
  PlaceCellText(Column, canvas, Rect, alignment, 0, rightMargin,
                [&](const TRect& Place, TAlignment Placed, Integer Left, Integer Right, bool RightToLeftReading) {
                  DrawTextBlock(canvas, Place, MarginX, MarginY, prefix, Placed, Column->GetLayout(), wrap, false, Left,
                                Right, RightToLeftReading);
                });
}

// ==== Cell buttons ================================================================================

bool TCustomDBGridWub::CellButtonsShown(TColumnWub* Column, Integer ARow) {
  if (!Column->GetAlwaysShowEditButton()) return false;
  const TEditButtonsShowOptionsWub& only = editButtonsShowOptions_;
  if (only.Contains(sebShowOnlyForCurCellWub) && (ARow != GetRow() || Column != CurrentColumn())) return false;
  if (only.Contains(sebShowOnlyForCurRowWub) && ARow != GetRow()) return false;
  if (only.Contains(sebShowOnlyWhenGridActiveWub) && !IsGridFocused()) return false;
  if (only.Contains(sebShowOnlyWhenDataEditingWub)) {
    TDataSet* dataSet = dataLink_->GetActive() ? dataLink_->GetDataSet() : nullptr;
    if (!dataSet || (dataSet->GetState() != dsEdit && dataSet->GetState() != dsInsert)) return false;
  }
  return true;
}

void TCustomDBGridWub::SetEditButtonsShowOptions(TEditButtonsShowOptionsWub Value) {
  if (Value == editButtonsShowOptions_) return;
  editButtonsShowOptions_ = Value;
  Invalidate();
}

// The buttons stand on the side of the column's own direction, at the cell's left in a column
// aligned right to left, where the mouse finds them and the in-place editor shows its buttons. A
// right-to-left grid paints on a mirrored canvas: there a column that is not right-to-left aligned
// (a numeric field keeps its alignment, or the column has its own BiDiMode) has them at the
// canvas's left.
bool TCustomDBGridWub::CellButtonsAtCanvasLeft(TColumnWub* Column) {
  return Column->IsRightToLeftAligned() != UseRightToLeftAlignment();
}

void TCustomDBGridWub::DrawCellButtons(TColumnWub* Column, const TCellPaintWub& Cell, Integer ARow,
                                       TGridDrawState State, TColor Background) {
  TCanvas* canvas = GetCanvas();
  // The current cell's buttons stand solid only while the user works in the records, not in the filter row.
  const bool current = State.Contains(gdFocused) || (optionsWub_.Contains(dghRowHighlight) && ARow == GetRow());
  Integer transparency = IsDesigning() ? 30 : current && !InFilterEditMode() ? 0 : State.Contains(gdHotTrack) ? 30 : 80;
  bool flatClassic = GetFlat() && !AreThemesEnabled();
  const Integer start = Cell.Rect.Right - Column->EditButtonsWidth();
  Integer x = start;
  TRect clip = Cell.Rect;
  // Laid out from the text at the cell's right, then mirrored inside the cell when they stand at its left.
  const bool atLeft = CellButtonsAtCanvasLeft(Column);
  auto onSide = [&](TRect Rect) {
    if (atLeft) {
      const Integer left = Cell.Rect.Left + Cell.Rect.Right - Rect.Right;
      Rect = TRect(left, Rect.Top, left + Rect.GetWidth(), Rect.Bottom);
    }
    return Rect;
  };
  auto place = [&](Integer Width) {
    TRect button(x, Cell.Rect.Top, x + Width, Cell.Rect.Top + cellButtonHeight_);
    if (Cell.Is3D) OffsetRect(button, 1, -1);
    if (flatClassic && Cell.Is3D) canvas->FillRect(onSide(TRect(x - 1, Cell.Rect.Top, x, Cell.Rect.Bottom)));
    x += Width;
    return onSide(button);
  };
  Integer index = 0;
  if (Column->ShowsEditorButton()) {
    TRect button = place(DropDownCellButtonWidth());
    DrawCellButton(Column, canvas, DropDownButtonStyle(Column->GetButtonStyle()), button, clip, false,
                   hotCellButton_ == index && State.Contains(gdHotTrack), GetFlat(), true, Background, nullptr,
                   transparency);
  }
  TEditButtonsWub* edits = Column->GetEditButtons();
  for (Integer i = 0; i < edits->GetCount(); ++i) {
    TEditButtonWub* edit = edits->GetItem(i);
    if (!edit->GetVisible()) continue;
    ++index;
    DrawCellButton(Column, canvas, edit->GetStyle(), place(EditCellButtonWidth(edit)), clip, false,
                   hotCellButton_ == index && State.Contains(gdHotTrack), GetFlat(), edit->GetEnabled(), Background,
                   edit->GetGlyph(), transparency);
  }
  if (Cell.Rect.GetHeight() > cellButtonHeight_)
    canvas->FillRect(onSide(TRect(start, Cell.Rect.Top + cellButtonHeight_, x, Cell.Rect.Bottom)));
}

Integer TCustomDBGridWub::DropDownCellButtonWidth() const {
  return CellButtonWidth() + (GetFlat() && !AreThemesEnabled() ? 1 : 0);
}

Integer TCustomDBGridWub::EditCellButtonWidth(TEditButtonWub* Button) const {
  return Button->WidthOrDefault(CellButtonWidth()) + (GetFlat() && !AreThemesEnabled() ? 1 : 0);
}

void TCustomDBGridWub::DrawCellButton(TColumnWub* Column, TCanvas* Canvas, TEditButtonStyleWub Style,
                                      const TRect& ButtonRect, const TRect& ClipRect, bool Pressed, bool Hot, bool Flat,
                                      bool Enabled, TColor Background, TBitmap* Glyph, Integer Transparency) {
  (void)Column;
  TRect visible;
  if (!IntersectRect(visible, ButtonRect, ClipRect)) return;
  TCanvas* target = Canvas;
  TRect button = ButtonRect;
  if (Transparency > 0) {
    TBitmap& work = CellButtonBitmap();
    if (work.GetWidth() < ButtonRect.GetWidth()) work.SetWidth(ButtonRect.GetWidth());
    if (work.GetHeight() < ButtonRect.GetHeight()) work.SetHeight(ButtonRect.GetHeight());
    target = work.GetCanvas();
    button = TRect(0, 0, ButtonRect.GetWidth(), ButtonRect.GetHeight());
    Canvas->GetBrush()->SetColor(Background);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->FillRect(visible);
  }
  bool clipped = Transparency == 0 && !EqualRect(visible, ButtonRect);
  TSavedClip clip{};
  if (clipped) clip = SaveAndClipRect(Canvas, ClipRect);
  auto restore = Finally([&] {
    if (clipped) RestoreClip(Canvas, clip);
  });
  PaintCellButton(target, Style, button, Pressed, Hot, Flat, Enabled, Background, Glyph);
  if (Transparency <= 0) return;
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.SourceConstantAlpha = ButtonAlpha(Transparency);
  blend.AlphaFormat = 0;
  Integer dx = visible.Left - ButtonRect.Left, dy = visible.Top - ButtonRect.Top;
  AlphaBlend(Canvas->GetHandle(), visible.Left, visible.Top, visible.GetWidth(), visible.GetHeight(),
             target->GetHandle(), dx, dy, visible.GetWidth(), visible.GetHeight(), blend);
}

// One button's face: a glyph button raised (or framed when flat), the others as edit buttons.
void TCustomDBGridWub::PaintCellButton(TCanvas* Canvas, TEditButtonStyleWub Style, TRect Rect, bool Pressed, bool Hot,
                                       bool Flat, bool Enabled, TColor Background, TBitmap* Glyph) {
  bool flatClassic = Flat && !AreThemesEnabled();
  if (flatClassic) {
    Canvas->GetBrush()->SetColor(Hot ? clBtnFace : Background);
    Canvas->FillRect(TRect(Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom));
    ++Rect.Left;
  }
  if (Style != ebsGlyphWub) {
    PaintEditButtonFace(Canvas, Rect, Background, EditButtonFaceKind(Style), Pressed ? 1 : 0, Flat, Hot, Enabled,
                        cbUnchecked);
    return;
  }
  Canvas->GetBrush()->SetColor(clBtnFace);
  Canvas->FillRect(Rect);
  RECT r = Rect;
  if (!flatClassic) DrawEdge(Canvas->GetHandle(), &r, Pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
  if (Glyph && !Glyph->GetEmpty()) {
    Glyph->SetTransparent(true);
    Canvas->Draw(Rect.Left + (Rect.GetWidth() - Glyph->GetWidth()) / 2,
                 Rect.Top + (Rect.GetHeight() - Glyph->GetHeight()) / 2, Glyph);
  }
}

Integer TCustomDBGridWub::CellButtonAt(Integer ACol, Integer ARow, Integer X, Integer Y) {
  Integer areaCol = 0, areaRow = 0;
  if (ACol < 0 || ARow < 0 || ARow >= GetFullRowCount() || ACol >= GetFullColCount()) return -1;
  Word type = GetCellType(ACol, ARow, areaCol, areaRow);
  if ((type & 0xFF) != kCellAreaDataColumn) return -1;
  TColumnWub* column = columns_->GetItem(areaCol);
  TRect cell = CellRect(ACol, ARow);
  Integer width = cell.GetWidth();
  if ((type & 0xFF00) == kCellAreaTitleRow) {
    // Only where a press would open the filter list: in the leaf, on the button as it is drawn.
    TRect button, titleRect;
    TColumnWub* titled = nullptr;
    TPoint point(cell.Left + X, cell.Top + Y);
    return TitleFilterButtonHit(TGridCoord{ACol, ARow}, point, button, titled, titleRect) == kTitleFilterButtonHitWub
               ? 0
               : -1;
  }
  if ((type & 0xFF00) != kCellAreaDataRow || !CellButtonsShown(column, ARow)) return -1;
  // The buttons of a right-to-left aligned column stand at the cell's left.
  if (column->IsRightToLeftAligned()) X = width - 1 - X;
  Integer x = width - column->EditButtonsWidth();
  if (X < x || Y >= cellButtonHeight_) return -1;
  Integer index = 0;
  if (column->ShowsEditorButton()) {
    x += DropDownCellButtonWidth();
    if (X < x) return 0;
  }
  TEditButtonsWub* edits = column->GetEditButtons();
  for (Integer i = 0; i < edits->GetCount(); ++i) {
    TEditButtonWub* edit = edits->GetItem(i);
    if (!edit->GetVisible()) continue;
    ++index;
    x += EditCellButtonWidth(edit);
    if (X < x) return index;
  }
  return -1;
}

// ==== For OnDrawColumnCell handlers ===============================================================

void TCustomDBGridWub::DefaultDrawColumnCell(const TRect& Rect, Integer DataCol, TColumnWub* Column,
                                             TGridDrawState State) {
  (void)DataCol;
  (void)State;
  TRect rect = Rect;
  Integer marginX = 2;
  if (optionsWub_.Contains(dghFooter3D)) {
    InflateRect(rect, -1, -1);
    marginX = 1;
  }
  Integer marginY = marginX - (GetFlat() ? 1 : 0);
  TColumnKindWub kind = Column->GetColumnKind();
  Integer image = -1;
  if (kind == ckImages) {
    TField* field = Column->GetField();
    image = field ? Column->GetKeyList()->IndexOf(field->GetText()) : cellParams_->GetImageIndex();
    if (image == -1) image = Column->GetNotInKeyListIndex();
  }
  // In a table the record being drawn has a row of its own height; elsewhere rows have the default.
  const Integer row = cellParams_->GetRow();
  const bool ownRow = memTable_ && row >= GetFixedRowCount() && row < GetRowCount();
  bool wrap = Column->GetWordWrap() && Column->IsMultiLineCell(ownRow ? GetRowHeights(row) : defaultRowHeight_);
  TCanvas* canvas = GetCanvas();
  if (kind == ckGraphic) {
    DrawGraphicCell(Column, rect);
    return;
  }
  if (kind == ckImages || kind == ckCheckBox) {
    DrawCellValue(Column, rect, true, marginX, marginY, String(), image, Column->GetCheckboxState(), taCenter);
    return;
  }
  WriteCellText(Column, canvas, rect, true, marginX, marginY, Column->GetDisplayText(), Column->GetAlignment(),
                Column->GetLayout(), wrap, Column->GetEndEllipsis(), 0, 0);
}
