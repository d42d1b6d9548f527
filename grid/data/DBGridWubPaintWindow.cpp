// The data grid's window painting: the pass over the cells, the double-buffered WM_PAINT of a grid
// whose cells paint beyond their own rectangles, and the flat border that replaces the platform's
// client edge in a Flat grid.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/rtl/ScopeGuard.h"

// Set to turn double-buffered painting off for every grid.
bool DBGridWubNoDoubleBuffer = false;

void TCustomDBGridWub::SetDefaultDrawing(bool Value) {
  if (Value == defaultDrawing_) return;
  defaultDrawing_ = Value;
  Invalidate();
}

void TCustomDBGridWub::SetPressedTitle(Integer DataCol) {
  if (DataCol == pressedTitle_) return;
  pressedTitle_ = DataCol;
  InvalidateFixedRows();
}

void TCustomDBGridWub::SetIncSearchState(bool Running, const String& Text) {
  incSearchRunning_ = Running;
  incSearchText_ = Running ? Text : String();
  if (HandleAllocated()) InvalidateRow(GetRow());
}

void TCustomDBGridWub::InvalidateFixedRows() {
  for (Integer row = 0; row < GetFixedRowCount() && row < GetRowCount(); ++row) InvalidateRow(row);
}

void TCustomDBGridWub::Paint() {
  paintFixedEdge_ = CalcDrawInfo().Horz.FixedEdge;
  paintedGroupRows_.clear();
  TCustomGridWub::Paint();
}

// Multi-level titles, hidden duplicates and tree lines across row lines paint across cell borders:
// such a grid is painted in a bitmap first, so that the screen never shows a half-painted pass.
bool TCustomDBGridWub::HasComplexLayout() const {
  return IsMultiTitleActive() || AnyColumnHidesDuplicates() || (IsTreeViewActive() && options_.Contains(dgRowLines));
}
void TCustomDBGridWub::WMPaint(TMessage& Message) {
  if (IsLockedForUpdates() && !Message.WParam) {
    PAINTSTRUCT ps;
    BeginPaint(GetHandle(), &ps);
    EndPaint(GetHandle(), &ps);
    return;
  }
  if (Message.WParam || DBGridWubNoDoubleBuffer || !HasComplexLayout()) {
    TCustomGridWub::WMPaint(Message);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(GetHandle(), &ps);
  auto end = Finally([&] { EndPaint(GetHandle(), &ps); });
  PaintBuffered(dc, ps.rcPaint);
}

// The cells painted into a bitmap of the client area, clipped to Area, and Area copied to the
// window. The cells cover the client area, so what the bitmap held before never shows.
void TCustomDBGridWub::PaintBuffered(HDC WindowDC, const TRect& Area) {
  TBitmapDC buffer(PaintBufferFor(WindowDC, GetClientWidth(), GetClientHeight()));
  HDC memory = buffer.GetHandle();
  HRGN clip = CreateRectRgn(Area.Left, Area.Top, Area.Right, Area.Bottom);
  SelectClipRgn(memory, clip);
  DeleteObject(clip);
  Perform(WM_ERASEBKGND, WPARAM(memory), LPARAM(memory));
  TMessage paint{WM_PAINT, WPARAM(memory), 0, 0};
  TCustomGridWub::WMPaint(paint);
  BitBlt(WindowDC, Area.Left, Area.Top, Area.GetWidth(), Area.GetHeight(), memory, Area.Left, Area.Top, SRCCOPY);
}

HBITMAP TCustomDBGridWub::PaintBufferFor(HDC WindowDC, Integer Width, Integer Height) {
  const TSize size(std::max<Integer>(1, Width), std::max<Integer>(1, Height));
  if (!paintBuffer_ || paintBufferSize_.cx != size.cx || paintBufferSize_.cy != size.cy) {
    paintBuffer_.reset(CreateCompatibleBitmap(WindowDC, size.cx, size.cy));
    paintBufferSize_ = size;
  }
  return paintBuffer_.get();
}

// The cells cover the client area: nothing is erased under them.
void TCustomDBGridWub::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// A Flat grid with a single border draws its own one-pixel edge in place of the client edge.
void TCustomDBGridWub::CreateParams(TCreateParams& Params) {
  TCustomGridWub::CreateParams(Params);
  flatBorderWidth_ = 0;
  if (GetFlat() && GetCtl3D()) {
    Params.Style &= ~WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    if (GetBorderStyle() == bsSingle) flatBorderWidth_ = 1;
  }
  Params.Style |= WS_CLIPCHILDREN;
}

void TCustomDBGridWub::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  if (flatBorderWidth_ == 0 || !Message.LParam) return;
  auto* client = reinterpret_cast<RECT*>(Message.LParam);
  InflateRect(*client, -flatBorderWidth_, -flatBorderWidth_);
}

void TCustomDBGridWub::WMNCPaint(TMessage& Message) {
  DefaultHandler(Message);
  PaintFlatBorder();
}
