// The grid style shared by the data grids, the grids' binding to it, and the unit's small
// helpers for colours, text measuring, the wait cursor and pending messages.

#include "grid/data/DBGridWubStyle.h"

#include <algorithm>
#include <cmath>

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/OwnMessages.h"

VCL_IMPLEMENT_CLASS(TDBGridWubStyle)

namespace {

// NUMCOLORS of the screen as last read: -1 for more than 256 colours.
Integer gScreenColorCount = -1;

Integer gWaitCursorCount = 0;
TCursor gSavedCursor = crDefault;

Byte Channel(COLORREF Color, Integer Shift) { return Byte((Color >> Shift) & 0xFF); }

// The hot-track blends go two thirds and one third of the way; the thirds are of 256 on the
// blend's scale of 255, so they reach a little further than an exact third.
constexpr double kTwoThirds = 512 / 3.0, kOneThird = 256 / 3.0;

}  // namespace

// ==== The style ===================================================================================

TDBGridWubStyle::TDBGridWubStyle() {
  GetUtilityWindow();
  UpdateColorCount();
}

TDBGridWubStyle::~TDBGridWubStyle() {
  if (IsWindow(window_)) DeallocateHWnd(window_);
  ForgetDefaultStyle(this);
  while (!grids_.empty()) grids_.back()->SetStyle(nullptr);
}

// The window is a top-level window: made again when something destroyed it.
HWND TDBGridWubStyle::GetUtilityWindow() {
  if (!window_ || !IsWindow(window_)) window_ = AllocateHWnd([this](TMessage& Message) { StyleWndProc(Message); });
  return window_;
}

void TDBGridWubStyle::AddGrid(TCustomDBGridWub* Grid) {
  GetUtilityWindow();
  if (!HasGrid(Grid)) grids_.push_back(Grid);
}

bool TDBGridWubStyle::HasGrid(TCustomDBGridWub* Grid) const {
  return std::find(grids_.begin(), grids_.end(), Grid) != grids_.end();
}

void TDBGridWubStyle::RemoveGrid(TCustomDBGridWub* Grid) { std::erase(grids_, Grid); }

void TDBGridWubStyle::StyleWndProc(TMessage& Message) {
  if (Message.Msg != WM_SYSCOLORCHANGE) {
    Message.Result = DefWindowProc(window_, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  HandleExceptionsOf(this, [this] { UpdateColorCount(); });
}

void TDBGridWubStyle::UpdateColorCount() {
  TWindowDC screen(nullptr);
  SetScreenColorCount(GetDeviceCaps(screen.GetDC(), NUMCOLORS));
}

Integer TDBGridWubStyle::GetScreenColorCount() { return gScreenColorCount; }

void TDBGridWubStyle::SetScreenColorCount(Integer Value) { gScreenColorCount = Value; }

TColor TDBGridWubStyle::TintColor(TColor Color, TColor GlassColor, bool Ungray) {
  COLORREF c = ColorToRGB(Color), g = ColorToRGB(GlassColor);
  COLORREF result = 0;
  for (Integer shift : {0, 8, 16}) {
    double v = Channel(c, shift) + (Channel(g, shift) - Channel(c, shift)) * 0.5;
    v = v + (225 - v) * 0.6;
    if (Ungray) v = v - (122 - v) * 0.25;
    result |= COLORREF(std::clamp<long>(long(std::nearbyint(v)), 0, 255)) << shift;
  }
  return TColor(result);
}

bool TDBGridWubStyle::GetFixedCellSelectedColors(TCustomDBGridWub* Grid, TFont* AFont, TColor& Background,
                                                 bool Selected, Word CellType) {
  if (!Selected) return false;
  bool dataColumn = (CellType & 0xFF) == kCellAreaDataColumn;
  Word rowArea = CellType & 0xFF00;
  bool currentFooter = dataColumn && rowArea == kCellAreaFooterRow && Grid->IsPaintingCurrentColumn();
  if (!dataColumn || rowArea == kCellAreaTitleRow || rowArea == kCellAreaFilterRow || currentFooter) {
    Background = TColor(RGB(64, 64, 64));
    AFont->SetColor(clWhite);
  } else if (Grid->IsGridFocused()) {
    if (luminateSelection_ && HasManyColors()) {
      Background = TintColor(Background, clHighlight, true);
    } else {
      Background = clHighlight;
      AFont->SetColor(clHighlightText);
    }
  } else {
    Background = HasManyColors() ? TintColor(Background, clBtnShadow, false) : clBtnFace;
  }
  return true;
}

// ==== The grids' binding ==========================================================================

void TCustomDBGridWub::SetStyle(TDBGridWubStyle* Value) {
  if (Value == style_) return;
  if (!Value) {
    UseDefaultStyle();
    return;
  }
  if (style_) style_->RemoveGrid(this);
  style_ = Value;
  style_->AddGrid(this);
  LayoutChanged();
}

void TCustomDBGridWub::UseDefaultStyle() {
  TDBGridWubStyle* style = GetDBGridWubDefaultStyle();
  if (style && style != style_) {
    SetStyle(style);
    return;
  }
  if (style_) style_->RemoveGrid(this);
  style_ = style;
  LayoutChanged();
}

bool TCustomDBGridWub::IsGridFocused() {
  if (!HandleAllocated()) return false;
  HWND focus = ::GetFocus();
  return focus && (focus == GetHandle() || (GetInplaceEditor() && GetInplaceEditor()->HandleAllocated() &&
                                            focus == GetInplaceEditor()->GetHandle()));
}

bool TCustomDBGridWub::GetFixedCellSelectedColors(TFont* AFont, TColor& Background, bool Selected, Word CellType) {
  return style_ && style_->GetFixedCellSelectedColors(this, AFont, Background, Selected, CellType);
}

// ==== Helpers =====================================================================================

TColor ColorBlend(TColor Color1, TColor Color2, double Alpha) {
  COLORREF a = ColorToRGB(Color1), b = ColorToRGB(Color2);
  COLORREF result = 0;
  for (Integer shift : {0, 8, 16}) {
    long v = Channel(a, shift) + long(std::nearbyint((Channel(b, shift) - Channel(a, shift)) / 255.0 * Alpha));
    result |= COLORREF(std::clamp<long>(v, 0, 255)) << shift;
  }
  return TColor(result);
}

void BeginWaitCursor() {
  if (gWaitCursorCount++ > 0 || !Screen) return;
  gSavedCursor = Screen->GetCursor();
  Screen->SetCursor(crHourGlass);
}

void EndWaitCursor() {
  if (gWaitCursorCount == 0) return;
  if (--gWaitCursorCount == 0 && Screen) Screen->SetCursor(gSavedCursor);
}

void DropPendingMessage(HWND Window, UINT Msg) {
  MSG message{};
  PeekOwnMessage(message, Window, Msg, Msg, PM_REMOVE);
}

bool MeasureCellText(UINT Flags, TCanvas* Canvas, Integer Margin, Integer& Width, Integer& Height, bool WordWrap,
                     const TRect& Rect, const String& Text, Integer BottomMargin) {
  Integer room = std::max<Integer>(1, Rect.GetWidth() - Margin - 2);
  RECT measured(0, 0, room, 0);
  UINT layout = WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
  DrawText(Canvas->GetHandle(), Text, -1, &measured, DT_CALCRECT | layout | Flags);
  Width = measured.GetWidth();
  Height = measured.GetHeight();
  return Width > room || Height > Rect.GetHeight() - BottomMargin;
}

// ==== Data cells ==================================================================================

bool TDBGridWubStyle::GetDataCellColors(TCustomDBGridWub* Grid, Integer ACol, TFont* AFont, TColor& Background,
                                        TGridDrawState& State, Integer DataRow, Integer DataCol, Integer ARow) {
  TDataCellPlace place = Grid->DataCellPlace(ACol, ARow, DataCol);
  TDBGridOptions options = Grid->GetOptions();
  TDBGridWubOptions optionsWub = Grid->GetOptionsWub();
  TDBGridWubSelectionType kind = Grid->GetSelection()->GetSelectionType();
  bool focused = Grid->IsGridFocused();
  bool alwaysShow = options.Contains(dgAlwaysShowSelection);
  bool highlight = focused && optionsWub.Contains(dghHighlightFocus);
  bool hotTrack = optionsWub.Contains(dghHotTrack) && place.HotRow;
  auto tintHighlight = [&](TColor Color) { return Grid->NearestColor(TintColor(Color, clHighlight, true)); };
  bool selected = Grid->GetDataLink()->GetActive() && kind != gstNon &&
                  Grid->GetSelection()->IsDataCellSelected(DataCol, Grid->GetDataLink()->GetDataSet()->GetBookmark());
  if (!selected) {
    if (optionsWub.Contains(dghRowHighlight) && place.Current && kind == gstNon && !place.SelectedColumn &&
        (highlight || alwaysShow)) {
      highlight = true;
      State << gdSelected;
    }
    selected = (State.Contains(gdSelected) || (place.Current && place.RowSelect)) && (alwaysShow || highlight) &&
               (!Grid->IsLockedForUpdates() || place.RowSelect);
  }
  bool wholeRow = optionsWub.Contains(dghRowHighlight) || place.RowSelect;
  if (!selected) {
    if (HasManyColors() && hotTrack) {
      TColor before = Background;
      if (wholeRow) {
        Background = tintHighlight(Background);
        if (place.RowSelect || !place.HotCell) Background = ColorBlend(Background, before, kTwoThirds);
      } else if (place.HotCell) {
        Background = tintHighlight(Background);
      }
    }
    return false;
  }
  bool currentCell = place.Current && (place.SelectedColumn || place.RowSelect);
  if (!focused) {
    if (currentCell && (highlight || alwaysShow)) {
      Background = clBtnShadow;
      AFont->SetColor(clHighlightText);
    } else if (HasManyColors()) {
      Background = Grid->NearestColor(TintColor(Background, clBtnShadow, false));
    } else {
      Background = clBtnFace;
      return true;
    }
    if (hotTrack && (place.HotColumn || place.RowSelect))
      Background = ColorBlend(Background, TintColor(Background, clHighlight, true), kTwoThirds);
    return true;
  }
  if (currentCell) {
    Background = clHighlight;
    AFont->SetColor(clHighlightText);
  } else if (luminateSelection_ && HasManyColors()) {
    Background = tintHighlight(Background);
    if (hotTrack && optionsWub.Contains(dghRowHighlight) &&
        ((place.HotColumn && !place.SelectedColumn) || place.RowSelect))
      Background = ColorBlend(Background, clHighlight, kOneThird);
  }
  return true;
}

bool TCustomDBGridWub::GetCellColors(Integer ACol, Integer ARow, Integer DataCol, Integer DataRow,
                                     TGridDrawState& State, TColor& Background, TFont* AFont) {
  return style_ && style_->GetDataCellColors(this, ACol, AFont, Background, State, DataRow, DataCol, ARow);
}

TDataCellPlace TCustomDBGridWub::DataCellPlace(Integer ACol, Integer ARow, Integer DataCol) {
  TDataCellPlace place;
  place.Current = ARow == GetRow();
  place.RowSelect = options_.Contains(dgRowSelect);
  place.SelectedColumn = DataCol == GetSelectedIndex();
  TGridCoord hot = GetHotTrackCell();
  bool hotDataCell = hot.X >= indicatorOffset_ && hot.Y >= GetFixedRowCount() && hot.Y < GetRowCount();
  place.HotRow = hotDataCell && hot.Y == ARow;
  place.HotColumn = hotDataCell && hot.X == DataCol + indicatorOffset_;
  place.HotCell = place.HotRow && place.HotColumn;
  return place;
}

TColor TCustomDBGridWub::NearestColor(TColor Color) {
  TWindowDC screen(nullptr);
  return TColor(GetNearestColor(screen.GetDC(), ColorToRGB(Color)));
}

bool TCustomDBGridWub::IsHotTrackCell(Integer ACol, Integer ARow) {
  if (optionsWub_.Contains(dghHotTrack)) return ACol >= 0 && ARow >= 0;
  // The titles' filter buttons follow the mouse.
  if (stFilter_->GetVisible() && stFilter_->GetLocation() == stflInTitleFilterWub && ACol >= 0 &&
      ARow == GetFixedRowCount() - 1)
    return true;
  return TCustomGridWub::IsHotTrackCell(ACol, ARow);
}
