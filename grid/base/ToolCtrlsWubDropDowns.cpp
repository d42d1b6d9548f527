#include "grid/base/ToolCtrlsWubDropDowns.h"

#include <algorithm>

#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/OwnMessages.h"

VCL_IMPLEMENT_CLASS(TSizeGripWub)
VCL_IMPLEMENT_CLASS(TPopupListboxItemWub)
VCL_IMPLEMENT_CLASS(TPopupListboxWub)
VCL_IMPLEMENT_MESSAGES(TPopupListboxWub)
VCL_IMPLEMENT_CLASS(TMRUListWub)
VCL_IMPLEMENT_CLASS(TMRUListboxWub)
VCL_IMPLEMENT_CLASS(TSpecRowWub)
VCL_IMPLEMENT_CLASS(TStringListWub)
VCL_IMPLEMENT_CLASS(TPopupMonthCalendarWub)
VCL_IMPLEMENT_MESSAGES(TPopupMonthCalendarWub)

// ---- Placement -----------------------------------------------------------------------------------

namespace {

enum TGripSide : WPARAM { gsLeft = 0, gsRight = 1, gsTop = 2, gsBottom = 3 };

TRect WorkAreaNear(const TRect& Rect) {
  RECT r = Rect;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfo(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work;
  }
  return info.rcWork;
}

}  // namespace

void CloseDropDown(TComponent* Owner, bool Accept) {
  if (auto* owner = dynamic_cast<IDropDownOwnerWub*>(Owner)) owner->CloseUp(Accept);
}

bool TakeDropDownCloseKey(TComponent* Owner, TMessage& Message) {
  bool closeKey = Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE;
  if (!closeKey || !dynamic_cast<IDropDownOwnerWub*>(Owner)) return false;
  CloseDropDown(Owner, Message.WParam == VK_RETURN);
  Message.Result = 1;
  return true;
}

TPoint PositionDropDownForRect(const TRect& MasterRect, TWinControl* DropDown, TAlignment Align) {
  TRect work = WorkAreaNear(MasterRect);
  HWND window = DropDown->GetHandle();
  Integer height = DropDown->GetHeight();
  Integer roomAbove = MasterRect.Top - work.Top, roomBelow = work.Bottom - MasterRect.Bottom;
  bool fitsBelow = height <= roomBelow, fitsAbove = height <= roomAbove;
  bool above = (!fitsBelow && fitsAbove) || (!fitsBelow && !fitsAbove && roomAbove > roomBelow);
  TPoint at;
  if (above) {
    if (!fitsAbove) DropDown->SetHeight(roomAbove);
    at.Y = MasterRect.Top - DropDown->GetHeight();
    SendMessage(window, WM_DROPDOWNPLACED_WUB, gsTop, 0);
  } else {
    if (!fitsBelow) DropDown->SetHeight(roomBelow);
    at.Y = MasterRect.Bottom;
    SendMessage(window, WM_DROPDOWNPLACED_WUB, gsBottom, 0);
  }
  if (work.GetWidth() < DropDown->GetWidth()) DropDown->SetWidth(work.GetWidth());
  Integer width = DropDown->GetWidth();
  at.X = MasterRect.Left;
  if (Align == taRightJustify)
    at.X += MasterRect.GetWidth() - width;
  else if (Align == taCenter)
    at.X -= (width - MasterRect.GetWidth()) / 2;
  WPARAM side;
  if (at.X + width > work.Right) {
    at.X = work.Right - width;
    side = gsLeft;
  } else if (at.X < work.Left) {
    at.X = work.Left;
    side = gsRight;
  } else {
    side = Align == taRightJustify ? gsLeft : gsRight;
  }
  SendMessage(window, WM_DROPDOWNPLACED_WUB, side, 0);
  return at;
}

TPoint PositionDropDownForControl(TControl* Master, TWinControl* DropDown, TAlignment Align) {
  TWinControl* parent = Master->GetParent();
  TPoint topLeft = parent ? parent->ClientToScreen(TPoint(Master->GetLeft(), Master->GetTop()))
                          : Master->ClientToScreen(TPoint(0, 0));
  TRect bounds(topLeft.X, topLeft.Y, topLeft.X + Master->GetWidth(), topLeft.Y + Master->GetHeight());
  return PositionDropDownForRect(bounds, DropDown, Align);
}

void ShowDropDownAt(TWinControl* DropDown, const TPoint& At) {
  DropDown->SetBounds(At.X, At.Y, DropDown->GetWidth(), DropDown->GetHeight());
  SetWindowPos(DropDown->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  DropDown->SetVisible(true);
}

void HideDropDown(TWinControl* DropDown) {
  if (DropDown->HandleAllocated())
    SetWindowPos(DropDown->GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  DropDown->SetVisible(false);
}

// ---- Frames --------------------------------------------------------------------------------------

void ShrinkClientByFrame(TMessage& Message, Integer FrameWidth) {
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
  if (params) InflateRect(params->rgrc[0], -FrameWidth, -FrameWidth);
}

void PaintWindowFrame(HWND Window, const std::function<void(HDC DC, TRect Rect)>& DrawBorder) {
  RECT r{};
  GetWindowRect(Window, &r);
  OffsetRect(r, -r.Left, -r.Top);
  TWindowDC window(Window, GetWindowDC(Window));
  DrawBorder(window.GetDC(), r);
}

void DrawRaisedFrame(HDC DC, TRect Rect, bool Ctl3D) {
  RECT r = Rect;
  DrawEdge(DC, &r, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST);
  if (Ctl3D) DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
}

// ---- Size grip -----------------------------------------------------------------------------------

TSizeGripWub::TSizeGripWub(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() << csReplicatable << csCaptureMouse);
  SetBounds(0, 0, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL));
  SetColor(clBtnFace);
}

void TSizeGripWub::SetCorner(TSizeGripCornerWub Value) {
  if (corner_ == Value) return;
  corner_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TSizeGripWub::SetTriangular(bool Value) {
  if (triangular_ == Value) return;
  triangular_ = Value;
  if (HandleAllocated()) UpdateRegion();
}

void TSizeGripWub::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateRegion();
}

// The triangle's right angle sits in the grip's corner; the square grip has no region.
void TSizeGripWub::UpdateRegion() {
  Integer w = GetWidth(), h = GetHeight();
  HRGN region = nullptr;
  if (triangular_) {
    std::vector<TPoint> points;
    switch (corner_) {
      case sgcBottomRightWub: points = {{0, h}, {w, h}, {w, 0}}; break;
      case sgcBottomLeftWub: points = {{w, h}, {0, h}, {0, 0}}; break;
      case sgcTopLeftWub: points = {{w - 1, 0}, {0, 0}, {0, h - 1}}; break;
      case sgcTopRightWub: points = {{w, h - 1}, {w, 0}, {1, 0}}; break;
    }
    region = ApiCreatePolygonRgn(points, WINDING);
  }
  SetWindowRgn(GetHandle(), region, TRUE);
  MoveToCorner();
  bool falling = corner_ == sgcTopLeftWub || corner_ == sgcBottomRightWub;
  SetCursor(falling ? crSizeNWSE : crSizeNESW);
}

void TSizeGripWub::MoveToCorner() {
  TWinControl* parent = GetParent();
  if (!parent) return;
  TRect client = parent->GetClientRect();
  Integer w = GetWidth(), h = GetHeight();
  Integer x = IsOnRight() ? client.GetWidth() - w : 0;
  Integer y = IsAtBottom() ? client.GetHeight() - h : 0;
  internalMove_ = true;
  SetBounds(x, y, w, h);
  internalMove_ = false;
}

void TSizeGripWub::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!internalMove_ && GetParent()) MoveToCorner();
}

void TSizeGripWub::FlipToSide(Integer Side) {
  TSizeGripCornerWub to = corner_;
  switch (Side) {
    case gsLeft:
      if (corner_ == sgcTopRightWub)
        to = sgcTopLeftWub;
      else if (corner_ == sgcBottomRightWub)
        to = sgcBottomLeftWub;
      break;
    case gsRight:
      if (corner_ == sgcTopLeftWub)
        to = sgcTopRightWub;
      else if (corner_ == sgcBottomLeftWub)
        to = sgcBottomRightWub;
      break;
    case gsTop:
      if (corner_ == sgcBottomRightWub)
        to = sgcTopRightWub;
      else if (corner_ == sgcBottomLeftWub)
        to = sgcTopLeftWub;
      break;
    case gsBottom:
      if (corner_ == sgcTopRightWub)
        to = sgcBottomRightWub;
      else if (corner_ == sgcTopLeftWub)
        to = sgcBottomLeftWub;
      break;
  }
  SetCorner(to);
}

void TSizeGripWub::ShowGrip(bool Value) {
  if (HandleAllocated()) ShowWindow(GetHandle(), Value ? SW_SHOWNA : SW_HIDE);
}

void TSizeGripWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetParent()) return;
  initialPos_ = lastPos_ = ClientToScreen(TPoint(X, Y));
  TWinControl* parent = GetParent();
  TRect client = parent->GetClientRect();
  parentClientWidth_ = client.GetWidth();
  parentClientHeight_ = client.GetHeight();
  parentWidth_ = parent->GetWidth();
  parentHeight_ = parent->GetHeight();
  RECT r{};
  GetWindowRect(parent->GetHandle(), &r);
  parentScreenRect_ = r;
}

void TSizeGripWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  TPoint at = ClientToScreen(TPoint(X, Y));
  if (!Shift.Contains(ssLeft) || GetCapture() != GetHandle() || internalMove_ || at == lastPos_) return;
  lastPos_ = at;
  DragResize(at);
}

void TSizeGripWub::DragResize(const TPoint& ScreenPos) {
  TWinControl* parent = GetParent();
  if (!parent) return;
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const TRect& start = parentScreenRect_;
  Integer dx = ScreenPos.X - initialPos_.X, dy = ScreenPos.Y - initialPos_.Y;
  Integer left = start.Left, top = start.Top, width = parentWidth_, height = parentHeight_;
  if (IsOnRight()) {
    Integer frame = parentWidth_ - parentClientWidth_;
    Integer clientWidth = std::min(parentClientWidth_ + dx, Integer(work.Right) - start.Left - frame);
    width = clientWidth + frame;
  } else {
    width = std::min(parentWidth_ - dx, start.Right - Integer(work.Left));
    left = start.Right - width;
  }
  if (IsAtBottom()) {
    Integer frame = parentHeight_ - parentClientHeight_;
    Integer clientHeight = std::min(parentClientHeight_ + dy, Integer(work.Bottom) - start.Top - frame);
    height = clientHeight + frame;
  } else {
    height = std::min(parentHeight_ - dy, start.Bottom - Integer(work.Top));
    top = start.Bottom - height;
  }
  TRect before = parent->GetClientRect();
  parent->SetBounds(left, top, width, height);
  if (parent->GetClientRect() != before && onParentResize_) onParentResize_(this);
  MoveToCorner();
}

// Grooves parallel to the hypotenuse, every 4 pixels from one pixel off the corner: a light line
// and two shadow lines, then one of the face colour.
void TSizeGripWub::Paint() {
  TCanvas* canvas = GetCanvas();
  Integer w = GetWidth(), h = GetHeight();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(TRect(0, 0, w, h));
  const TColor colors[] = {clBtnHighlight, clBtnShadow, clBtnShadow, clBtnFace};
  for (Integer start = 1; start < w; start += 4)
    for (Integer k = 0; k < 4 && start + k < w; ++k) {
      Integer distance = start + k;
      canvas->GetBrush()->SetColor(colors[k]);
      // Along the line, counted from the corner's column (right side) or row.
      for (Integer t = 0; t <= distance; ++t) {
        Integer x = w - 1 - distance + t, y = h - 1 - t;
        if (x < 0 || y < 0 || x >= w) continue;
        if (!IsOnRight()) x = w - 1 - x;
        if (!IsAtBottom()) y = h - 1 - y;
        canvas->FillRect(TRect(x, y, x + 1, y + 1));
      }
    }
}

// ---- Item objects --------------------------------------------------------------------------------

bool TPopupListboxItemWub::IsFocusable(TPopupListboxWub*, Integer) { return true; }

void TPopupListboxItemWub::DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) {
  Listbox->DrawItemPlain(Index, ARect, State);
}

void TPopupListboxItemWub::MouseDown(TPopupListboxWub*, Integer, TMouseButton, TShiftState, TPoint) {}
void TPopupListboxItemWub::MouseMove(TPopupListboxWub*, Integer, TShiftState, TPoint) {}

void TPopupListboxItemWub::MouseUp(TPopupListboxWub* Listbox, Integer Index, bool& CloseList, TMouseButton, TShiftState,
                                   TPoint) {
  CloseList = ClosesOnExecute(Listbox, Index);
}

void TPopupListboxItemWub::KeyPress(TPopupListboxWub*, Integer, bool&, TShiftState, WideChar&) {}
bool TPopupListboxItemWub::ClosesOnExecute(TPopupListboxWub*, Integer) { return true; }
void TPopupListboxItemWub::Execute(TPopupListboxWub*, Integer, TShiftState, TPoint) {}

// ---- Following the mouse ------------------------------------------------------------------------

void TMouseMoveFilterWub::WindowPosChanged(const TMessage& Message) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  if (pos && (pos->flags & SWP_SHOWWINDOW)) GetCursorPos(&last_);
}

bool TMouseMoveFilterWub::TakeMove(const TPoint& Screen) {
  const bool moved = Screen != last_;
  last_ = Screen;
  return moved;
}

// ---- Pop-up list box -----------------------------------------------------------------------------

TPopupListboxWub::TPopupListboxWub(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetStyle(lbOwnerDrawFixed);
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetTabStop(false);
  frameWidth_ = GetCtl3D() ? 2 : 0;
  sizeGrip_ = new TSizeGripWub(this);
  sizeGrip_->SetParent(this);
  sizeGrip_->SetTriangular(true);
}

void TPopupListboxWub::DescribeMessages(TMessageMapBuilder<TPopupListboxWub>& M) {
  M.On<&TPopupListboxWub::CNDrawItem>(CN_DRAWITEM)
      .On<&TPopupListboxWub::WMNCCalcSize>(WM_NCCALCSIZE)
      .On<&TPopupListboxWub::WMNCPaint>(WM_NCPAINT)
      .On<&TPopupListboxWub::CMCtl3DChanged>(CM_CTL3DCHANGED)
      .On<&TPopupListboxWub::CMMouseEnterLeave>(CM_MOUSEENTER)
      .On<&TPopupListboxWub::CMMouseEnterLeave>(CM_MOUSELEAVE)
      .On<&TPopupListboxWub::WMDropDownPlaced>(WM_DROPDOWNPLACED_WUB)
      .On<&TPopupListboxWub::WMCloseUpLater>(WM_CLOSEUPLATER_WUB)
      .On<&TPopupListboxWub::WMWindowPosChanged>(WM_WINDOWPOSCHANGED);
}

void TPopupListboxWub::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  if (!GetCtl3D()) Params.Style |= WS_BORDER;
  Params.ExStyle = (Params.ExStyle | WS_EX_TOOLWINDOW | WS_EX_TOPMOST) & ~DWORD(WS_EX_CLIENTEDGE);
  Params.WindowClass.style |= CS_SAVEBITS;
}

// The window leaves its parent for the desktop, where it never takes the activation; its own
// procedure is told it has the focus so that it draws its selection as the focused list does.
void TPopupListboxWub::CreateWnd() {
  TCustomListBox::CreateWnd();
  ::SetParent(GetHandle(), nullptr);
  CallWindowProc(GetDefWndProc(), GetHandle(), WM_SETFOCUS, 0, 0);
}

void TPopupListboxWub::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  ShrinkClientByFrame(Message, frameWidth_);
}

void TPopupListboxWub::WMNCPaint(TMessage& Message) {
  DefaultHandler(Message);
  if (frameWidth_ > 0) PaintWindowFrame(GetHandle(), [this](HDC DC, TRect Rect) { DrawBorder(DC, Rect); });
}

void TPopupListboxWub::DrawBorder(HDC DC, TRect Rect) { DrawRaisedFrame(DC, Rect, GetCtl3D()); }

void TPopupListboxWub::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<TPopupListboxWub>(Message);
  frameWidth_ = GetCtl3D() ? 2 : 0;
  if (HandleAllocated()) RecreateWnd();
}

Integer TPopupListboxWub::GetTextHeight() { return TextLineHeight(GetFont()); }

Integer TPopupListboxWub::GetRowHeight() {
  Integer h = GetItemHeight();
  return h > 0 ? h : std::max<Integer>(1, GetTextHeight());
}

void TPopupListboxWub::EnforceMinimumSize(Integer& AWidth, Integer& AHeight) {
  if (GetComponentState().Contains(csLoading) || GetComponentState().Contains(csReading)) return;
  AWidth = std::max<Integer>(AWidth, GetSystemMetrics(SM_CXVSCROLL));
  AHeight = std::max<Integer>(AHeight, GetSystemMetrics(SM_CYVSCROLL));
}

// Whole rows only: the height is the frame and as many full rows as fit, at least one.
void TPopupListboxWub::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  Integer rowHeight = GetRowHeight();
  rowCount_ = std::max<Integer>(1, (AHeight - GetFrameHeight()) / rowHeight);
  Integer height = GetFrameHeight() + rowCount_ * rowHeight;
  EnforceMinimumSize(AWidth, height);
  bool resized = AWidth != GetWidth() || height != GetHeight();
  TCustomListBox::SetBounds(ALeft, ATop, AWidth, height);
  if (!resized) return;
  if (sizeGrip_) sizeGrip_->MoveToCorner();
  sizeChanged_ = true;
}

void TPopupListboxWub::SetRowCount(Integer Value) {
  SetHeight(std::max<Integer>(Value, 1) * GetRowHeight() + GetFrameHeight());
}

void TPopupListboxWub::SetImages(TCustomImageList* Value) {
  if (images_ == Value) return;
  images_ = Value;
  Invalidate();
}

// The hot item may be gone since the list was filled anew: an item it no longer has needs no paint.
void TPopupListboxWub::InvalidateItem(Integer Index) {
  if (Index < 0 || Index >= GetItems()->GetCount() || !HandleAllocated()) return;
  RECT r = ItemRect(Index);
  InvalidateRect(GetHandle(), &r, FALSE);
}

void TPopupListboxWub::SetSourceItems(TStrings* Value) {
  if (sourceItems_ == Value) return;
  sourceItems_ = Value;
  SetStyle(Value ? lbVirtualOwnerDraw : lbOwnerDrawFixed);
}

String TPopupListboxWub::SourceItemText(Integer Index) {
  if (!sourceItems_ || Index < 0 || Index >= sourceItems_->GetCount()) return String();
  return sourceItems_->Get(Index);
}

TObject* TPopupListboxWub::SourceItemObject(Integer Index) {
  if (!sourceItems_ || Index < 0 || Index >= sourceItems_->GetCount()) return nullptr;
  return sourceItems_->GetObject(Index);
}

TPopupListboxItemWub* TPopupListboxWub::ItemObject(Integer Index) {
  if (!useItemObjects_ || Index < 0 || Index >= GetItems()->GetCount()) return nullptr;
  return dynamic_cast<TPopupListboxItemWub*>(GetItems()->GetObject(Index));
}

void TPopupListboxWub::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (TPopupListboxItemWub* item = ItemObject(Index))
    item->DrawItem(this, Index, Rect, State);
  else
    DrawItemPlain(Index, Rect, State);
}

Integer TPopupListboxWub::GetImageColumnWidth() const { return images_->GetWidth() + 4; }

void TPopupListboxWub::DrawItemPlain(Integer Index, TRect ARect, TOwnerDrawState State) {
  if (!images_) {
    TCustomListBox::DrawItem(Index, ARect, State);
    return;
  }
  TCanvas* canvas = GetCanvas();
  bool rightToLeft = UseRightToLeftReading();
  Integer column = GetImageColumnWidth();
  TRect imageRect = rightToLeft ? TRect(ARect.Right - column, ARect.Top, ARect.Right, ARect.Bottom)
                                : TRect(ARect.Left, ARect.Top, ARect.Left + column, ARect.Bottom);
  Integer imageIndex = Index;
  if (onItemImageIndex_) onItemImageIndex_(this, Index, imageIndex);
  canvas->FillRect(ARect);
  DrawCenteredImage(canvas->GetHandle(), imageRect, images_, State.Contains(odSelected), imageIndex);
  String text = GetItems()->Get(Index);
  TRect textRect = rightToLeft ? TRect(ARect.Left, ARect.Top, imageRect.Left, ARect.Bottom)
                               : TRect(imageRect.Right, ARect.Top, ARect.Right, ARect.Bottom);
  Integer x = rightToLeft ? ARect.Right - canvas->TextWidth(text) - 2 : ARect.Left + images_->GetWidth() + 5;
  canvas->TextRect(textRect, x, ARect.Top, text);
}

// Items whose object cannot take the focus are drawn without the focus; with images the focus
// rectangle leaves the image column out.
void TPopupListboxWub::CNDrawItem(TMessage& Message) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  Integer index = Integer(item->itemID);
  if (TPopupListboxItemWub* object = ItemObject(index); object && !object->IsFocusable(this, index))
    item->itemState &= ~UINT(ODS_FOCUS);
  if (!images_) {
    InheritedMessage<TPopupListboxWub>(Message);
    return;
  }
  DrawItemWithImages(*item);
  Message.Result = 1;
}

void TPopupListboxWub::DrawItemWithImages(const DRAWITEMSTRUCT& Item) {
  TCanvas* canvas = GetCanvas();
  TOwnerDrawState state = OwnerDrawStateFromODS(Item.itemState);
  canvas->SetHandle(Item.hDC);
  canvas->SetFont(GetFont());
  canvas->SetBrush(GetBrush());
  Integer index = Integer(Item.itemID);
  if (index >= 0 && state.Contains(odSelected)) {
    canvas->GetBrush()->SetColor(clHighlight);
    canvas->GetFont()->SetColor(clHighlightText);
  }
  TRect rect = Item.rcItem;
  if (index >= 0 && index < GetItems()->GetCount())
    DrawItem(index, rect, state);
  else
    canvas->FillRect(rect);
  if (state.Contains(odFocused)) {
    TRect focus = rect;
    if (UseRightToLeftReading())
      focus.Right -= GetImageColumnWidth();
    else
      focus.Left += GetImageColumnWidth();
    canvas->DrawFocusRect(focus);
  }
  canvas->SetHandle(nullptr);
}

// The typed prefix selects the first item that begins with it; typing pauses longer than
// SearchPause start a new prefix.
void TPopupListboxWub::KeyPress(WideChar& Key) {
  Integer selected = GetItemIndex();
  if (TPopupListboxItemWub* item = ItemObject(selected)) {
    bool close = false;
    item->KeyPress(this, selected, close, GetKeyboardShiftState(), Key);
  }
  TCustomListBox::KeyPress(Key);
  if (Key == VK_BACK || Key == VK_ESCAPE) {
    searchText_.clear();
    return;
  }
  if (Key < 32) return;
  DWORD now = DWORD(GetMessageTime());  // when the key was typed
  if (now - searchTime_ > SearchPause) searchText_.clear();
  searchTime_ = now;
  if (Utf8Length(searchText_) < size_t(MaxSearchLength)) searchText_ += WideToUtf8(std::u16string(1, Key));
  size_t length = Utf8Length(searchText_);
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    if (LocaleCompareText(CharacterPrefix(GetItems()->Get(i), length), searchText_) == 0) {
      SetItemIndex(i);
      break;
    }
  }
  Key = 0;
}

void TPopupListboxWub::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomListBox::MouseMove(Shift, X, Y);
  TPoint at(X, Y);
  Integer index = ItemAtPos(at, true);
  bool buttonHeld = Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle);
  if (mouseMoves_.TakeMove(ClientToScreen(at)) && !buttonHeld && index >= 0) {
    if (GetItemIndex() != index) SetItemIndex(index);
    if (index != hotIndex_) {
      InvalidateItem(hotIndex_);
      hotIndex_ = index;
      InvalidateItem(hotIndex_);
    }
  }
  if (TPopupListboxItemWub* item = ItemObject(index)) item->MouseMove(this, index, Shift, at);
}

void TPopupListboxWub::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage<TPopupListboxWub>(Message);
  mouseMoves_.WindowPosChanged(Message);
}

void TPopupListboxWub::CMMouseEnterLeave(TMessage& Message) {
  InheritedMessage<TPopupListboxWub>(Message);
  InvalidateItem(GetItemIndex());
}

void TPopupListboxWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  closeOnMouseUp_ = true;
  TCustomListBox::MouseDown(Button, Shift, X, Y);
  Integer index = ItemAtPos(TPoint(X, Y), true);
  if (TPopupListboxItemWub* item = ItemObject(index)) item->MouseDown(this, index, Button, Shift, TPoint(X, Y));
}

void TPopupListboxWub::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  closeOnMouseUp_ = true;
  Integer index = ItemAtPos(TPoint(X, Y), true);
  // An item may run what frees the list with its owner (a filter applied, the form then closed).
  TPopupListboxItemWub* item = ItemObject(index);
  if (item && !Survives(this, [&] { item->MouseUp(this, index, closeOnMouseUp_, Button, Shift, TPoint(X, Y)); }))
    return;
  TCustomListBox::MouseUp(Button, Shift, X, Y);
}

// The wheel turns this list, not the focused control of the form it came from.
void TPopupListboxWub::MouseWheelHandler(TMessage& Message) {
  Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TPopupListboxWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (!TCustomListBox::DoMouseWheelDown(Shift, MousePos)) SetTopIndex(GetTopIndex() + 1);
  return true;
}

bool TPopupListboxWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (!TCustomListBox::DoMouseWheelUp(Shift, MousePos)) SetTopIndex(std::max<Integer>(0, GetTopIndex() - 1));
  return true;
}

void TPopupListboxWub::WMDropDownPlaced(TMessage& Message) { sizeGrip_->FlipToSide(Integer(Message.WParam)); }

void TPopupListboxWub::WMCloseUpLater(TMessage&) { CloseDropDown(GetOwner(), false); }

// ---- Recent values -------------------------------------------------------------------------------

TMRUListWub::TMRUListWub(TPersistent* AOwner) : items_(std::make_unique<TStringList>()), owner_(AOwner) {}

TMRUListWub::~TMRUListWub() = default;

void TMRUListWub::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoAdd", &TMRUListWub::GetAutoAdd, &TMRUListWub::SetAutoAdd).Default(true);
  P.Property("Active", &TMRUListWub::GetActive, &TMRUListWub::SetActive).Default(false);
  P.Property("CaseSensitive", &TMRUListWub::GetCaseSensitive, &TMRUListWub::SetCaseSensitive).Default(false);
  P.Property("Items", &TMRUListWub::GetItems, &TMRUListWub::SetItems);
  P.Property("Limit", &TMRUListWub::GetLimit, &TMRUListWub::SetLimit).Default(100);
  P.Property("Rows", &TMRUListWub::GetRows, &TMRUListWub::SetRows).Default(7);
}

void TMRUListWub::SetActive(bool Value) {
  if (active_ == Value) return;
  active_ = Value;
  if (onActiveToggle_) onActiveToggle_(this);
}

void TMRUListWub::SetItems(TStrings* Value) { items_->Assign(Value); }

void TMRUListWub::SetLimit(Integer Value) {
  if (limit_ == Value) return;
  limit_ = Value;
  Trim();
}

// A negative limit keeps nothing rather than growing without end.
void TMRUListWub::Trim() {
  while (items_->GetCount() > std::max<Integer>(limit_, 0)) items_->Delete(0);
}

namespace {

bool IsBlank(const String& Text) {
  for (char c : Text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

void TMRUListWub::AddRecent(const String& Text) {
  if (IsBlank(Text)) return;
  for (Integer i = 0; i < items_->GetCount(); ++i) {
    String entry = items_->Get(i);
    bool same = caseSensitive_ ? entry == Text : LocaleCompareText(entry, Text) == 0;
    if (!same) continue;
    items_->Move(i, items_->GetCount() - 1);
    return;
  }
  items_->Add(Text);
  Trim();
}

bool TMRUListWub::CollectMatchingItems(TStrings* Target, const String& Typed) {
  const size_t length = Utf8Length(Typed);
  return CollectMatchingItems(Target, [&](const String& Item) {
    const String head = CharacterPrefix(Item, length);
    bool accept = caseSensitive_ ? LocaleCompareStr(head, Typed) == 0 : LocaleCompareText(head, Typed) == 0;
    if (onItemFilter_) onItemFilter_(this, accept);
    return accept ? TItemMatch::Take : TItemMatch::Leave;
  });
}

bool TMRUListWub::CollectMatchingItems(TStrings* Target, const std::function<TItemMatch(const String& Item)>& Match) {
  bool stopped = false;
  Target->BeginUpdate();
  auto endUpdate = Finally([&] {
    if (!stopped) Target->EndUpdate();
  });
  Target->Clear();
  for (Integer i = 0; i < items_->GetCount(); ++i) {
    MSG waiting;
    if (i % 100 == 0 && stopOnPendingKey_ && PeekOwnMessage(waiting, nullptr, WM_KEYDOWN, WM_KEYDOWN)) return false;
    const String entry = items_->Get(i);
    switch (Match(entry)) {
      case TItemMatch::Take: Target->Add(entry); break;
      case TItemMatch::Leave: break;
      case TItemMatch::Stop: stopped = true; return false;
    }
  }
  return true;
}

void TMRUListWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TMRUListWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetActive(other->active_);
  SetItems(other->items_.get());
  SetLimit(other->limit_);
  SetRows(other->rows_);
  SetCaseSensitive(other->caseSensitive_);
}

void TMRUListWub::RequestCloseUp(bool Accept) {
  if (onCloseUpRequest_) onCloseUpRequest_(this, Accept);
}

void TMRUListWub::RequestDropDown() {
  if (onDropDownRequest_) onDropDownRequest_(this);
}

// ---- Recent-values list box ----------------------------------------------------------------------

// The recent-values list's scroll bar: its messages pass through the list box first.
class TMRUScrollBarWub : public TScrollBar {
  VCL_DECLARE_CLASS(TMRUScrollBarWub, TScrollBar)
public:
  explicit TMRUScrollBarWub(TComponent* AOwner) : TScrollBar(AOwner) {}
  void WndProc(TMessage& Message) override {
    if (auto* list = dynamic_cast<TMRUListboxWub*>(GetParent()))
      list->ScrollBarWindowProc(Message);
    else
      TScrollBar::WndProc(Message);
  }
  void DefaultWndProc(TMessage& Message) { TScrollBar::WndProc(Message); }
};
VCL_IMPLEMENT_CLASS(TMRUScrollBarWub)

TMRUListboxWub::TMRUListboxWub(TComponent* AOwner) : TPopupListboxWub(AOwner) {
  scrollBar_ = new TMRUScrollBarWub(this);
  scrollBar_->SetControlStyle(scrollBar_->GetControlStyle() << csReplicatable);
  scrollBar_->SetKind(sbVertical);
  scrollBar_->SetTabStop(false);
  scrollBar_->SetCtl3D(false);
  scrollBar_->SetVisible(false);
  scrollBar_->SetWidth(GetSystemMetrics(SM_CXVSCROLL));
  scrollBar_->SetParent(this);
}

TScrollBar* TMRUListboxWub::GetScrollBar() const { return scrollBar_; }

void TMRUListboxWub::CreateParams(TCreateParams& Params) {
  TPopupListboxWub::CreateParams(Params);
  Params.Style &= ~DWORD(WS_VSCROLL | WS_HSCROLL);
}

void TMRUListboxWub::CreateWnd() {
  TPopupListboxWub::CreateWnd();
  ArrangeScrollBar();
}

void TMRUListboxWub::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TPopupListboxWub::SetBounds(ALeft, ATop, AWidth, AHeight);
  ArrangeScrollBar();
}

// After placement, wheel turns, scrolling and content changes the scroll bar follows the list.
void TMRUListboxWub::WndProc(TMessage& Message) {
  TPopupListboxWub::WndProc(Message);
  switch (Message.Msg) {
    case WM_DROPDOWNPLACED_WUB:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_KEYDOWN:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCOUNT:
    case LB_SETTOPINDEX: ArrangeScrollBar(); break;
  }
}

void TMRUListboxWub::ArrangeScrollBar() {
  if (!HandleAllocated() || arranging_) return;
  arranging_ = true;
  TRect client = GetClientRect();
  TSizeGripWub* grip = GetSizeGrip();
  Integer top = 0, bottom = client.GetHeight();
  if (grip->GetCorner() == sgcTopRightWub)
    top = grip->GetHeight();
  else if (grip->GetCorner() == sgcBottomRightWub)
    bottom -= grip->GetHeight();
  Integer barWidth = GetSystemMetrics(SM_CXVSCROLL);
  scrollBar_->SetBounds(client.GetWidth() - barWidth, top, barWidth, std::max<Integer>(0, bottom - top));
  Integer visibleRows = client.GetHeight() / std::max<Integer>(1, GetItemHeight());
  Integer count = GetItems()->GetCount();
  bool gripOnRight = grip->GetCorner() == sgcTopRightWub || grip->GetCorner() == sgcBottomRightWub;
  if (count > visibleRows) {
    scrollBar_->SetParams(GetTopIndex(), 0, count - 1);
    scrollBar_->SetPageSize(visibleRows);
    scrollBar_->SetVisible(true);
    grip->SetTriangular(!gripOnRight);
  } else {
    scrollBar_->SetVisible(false);
    grip->SetTriangular(true);
  }
  arranging_ = false;
}

void TMRUListboxWub::ScrollBarWindowProc(TMessage& Message) {
  if (Message.Msg == CN_VSCROLL) {
    CallWindowProc(GetDefWndProc(), GetHandle(), WM_VSCROLL, Message.WParam, 0);
    ArrangeScrollBar();
    return;
  }
  if (Message.Msg == WM_WINDOWPOSCHANGED && !arranging_) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
    if (pos && !(pos->flags & SWP_NOMOVE)) {
      scrollBar_->DefaultWndProc(Message);
      ArrangeScrollBar();
      return;
    }
  }
  scrollBar_->DefaultWndProc(Message);
}

// ---- Special row ---------------------------------------------------------------------------------

TSpecRowWub::TSpecRowWub(TPersistent* AOwner)
    : cells_(std::make_unique<TStringList>()), font_(std::make_unique<TFont>()), owner_(AOwner) {
  font_->SetOnChange(TNotifyEvent(this, &TSpecRowWub::FontChanged));
  if (auto* control = dynamic_cast<TCustomControl*>(AOwner)) color_ = control->GetColor();
}

TSpecRowWub::~TSpecRowWub() = default;

void TSpecRowWub::DescribePublished(TPublishedInfo& P) {
  P.Property("CellsText", &TSpecRowWub::GetCellsText, &TSpecRowWub::SetCellsText);
  P.Property("Color", &TSpecRowWub::GetColor, &TSpecRowWub::SetColor).Stored([](TSpecRowWub* r) {
    return r->colorAssigned_;
  });
  P.Property("Font", &TSpecRowWub::GetFont, &TSpecRowWub::SetFont).Stored([](TSpecRowWub* r) {
    return r->fontAssigned_;
  });
  P.Property("ShortCut", &TSpecRowWub::GetShortCut, &TSpecRowWub::SetShortCut);
  P.Property("ShowIfNotInKeyList", &TSpecRowWub::GetShowIfNotInKeyList, &TSpecRowWub::SetShowIfNotInKeyList);
  P.Property("Value", &TSpecRowWub::GetValue, &TSpecRowWub::SetValue).Stored([](TSpecRowWub* r) {
    return !VarIsNull(r->value_);
  });
  P.Property("Visible", &TSpecRowWub::GetVisible, &TSpecRowWub::SetVisible);
}

void TSpecRowWub::SplitCellsText(const String& Text, TStrings* Cells) {
  auto isControl = [](unsigned char c) { return c >= 1 && c <= 31; };
  size_t i = 0, n = Text.size();
  const char* s = Text.c_str();
  while (i < n && static_cast<unsigned char>(s[i]) >= 1 && static_cast<unsigned char>(s[i]) <= 32) ++i;
  while (i < n) {
    String cell;
    if (s[i] == '"') {
      ++i;
      while (i < n) {
        if (s[i] == '"') {
          if (i + 1 < n && s[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += s[i++];
      }
    } else {
      while (i < n && s[i] != ';' && !isControl(static_cast<unsigned char>(s[i]))) cell += s[i++];
    }
    Cells->Add(cell);
    while (i < n && isControl(static_cast<unsigned char>(s[i]))) ++i;
    if (i < n && s[i] == ';') {
      ++i;
      while (i < n && isControl(static_cast<unsigned char>(s[i]))) ++i;
    }
  }
}

void TSpecRowWub::SetCellsText(const String& Value) {
  cellsText_ = Value;
  {
    cells_->BeginUpdate();
    auto endUpdate = Finally([this] { cells_->EndUpdate(); });
    cells_->Clear();
    SplitCellsText(Value, cells_.get());
  }
  NotifyChange();
}

String TSpecRowWub::CellTextByIndex(Integer Index) const {
  return Index >= 0 && Index < cells_->GetCount() ? cells_->Get(Index) : String();
}

TColor TSpecRowWub::GetColor() const {
  if (colorAssigned_) return color_;
  if (auto* control = dynamic_cast<TCustomControl*>(owner_)) return control->GetColor();
  return color_;
}

void TSpecRowWub::SetColor(TColor Value) {
  color_ = Value;
  colorAssigned_ = true;
  NotifyChange();
}

// Until a font is given the owner's font shows through: it is copied in without marking the
// font as given.
TFont* TSpecRowWub::GetFont() {
  if (fontAssigned_) return font_.get();
  if (auto* control = dynamic_cast<TControl*>(owner_)) {
    TNotifyEvent handler = font_->GetOnChange();
    font_->SetOnChange({});
    font_->Assign(control->GetFont());
    font_->SetOnChange(handler);
  }
  return font_.get();
}

void TSpecRowWub::SetFont(TFont* Value) { font_->Assign(Value); }

void TSpecRowWub::FontChanged(TObject*) {
  fontAssigned_ = true;
  NotifyChange();
}

void TSpecRowWub::SetShowIfNotInKeyList(bool Value) {
  if (showIfNotInKeyList_ == Value) return;
  showIfNotInKeyList_ = Value;
  NotifyChange();
}

void TSpecRowWub::SetValue(const Variant& Value) {
  if (SameVariantValues(value_, Value) && VarIsNull(value_) == VarIsNull(Value)) return;
  value_ = Value;
  NotifyChange();
}

void TSpecRowWub::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  NotifyChange();
}

void TSpecRowWub::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  NotifyChange();
}

void TSpecRowWub::NotifyChange() {
  if (updateCount_ == 0 && onChange_) onChange_(this);
}

void TSpecRowWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TSpecRowWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  SetCellsText(other->cellsText_);
  SetColor(other->GetColor());
  if (other->fontAssigned_) SetFont(other->font_.get());
  SetShortCut(other->shortCut_);
  SetShowIfNotInKeyList(other->showIfNotInKeyList_);
  SetValue(other->value_);
  SetVisible(other->visible_);
}

// ---- Popup month calendar ------------------------------------------------------------------------

TPopupMonthCalendarWub::TPopupMonthCalendarWub(TComponent* AOwner) : TMonthCalendar(AOwner) {
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetAutoSize(true);
  SetCtl3D(true);
  SetParentCtl3D(false);
  frameWidth_ = GetCtl3D() ? 2 : 0;
}

void TPopupMonthCalendarWub::DescribeMessages(TMessageMapBuilder<TPopupMonthCalendarWub>& M) {
  M.On<&TPopupMonthCalendarWub::MCMSetCurSel>(MCM_SETCURSEL)
      .On<&TPopupMonthCalendarWub::CMWantSpecialKey>(CM_WANTSPECIALKEY)
      .On<&TPopupMonthCalendarWub::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TPopupMonthCalendarWub::WMKillFocus>(WM_KILLFOCUS)
      .On<&TPopupMonthCalendarWub::WMNCCalcSize>(WM_NCCALCSIZE)
      .On<&TPopupMonthCalendarWub::WMNCPaint>(WM_NCPAINT)
      .On<&TPopupMonthCalendarWub::CMCtl3DChanged>(CM_CTL3DCHANGED)
      .On<&TPopupMonthCalendarWub::WMCloseUpLater>(WM_CLOSEUPLATER_WUB);
}

void TPopupMonthCalendarWub::PostDeferredCloseUp(bool Accept) {
  PostMessage(GetHandle(), WM_CLOSEUPLATER_WUB, WPARAM(Accept), 0);
}

void TPopupMonthCalendarWub::CreateParams(TCreateParams& Params) {
  TMonthCalendar::CreateParams(Params);
  Params.Style |= WS_POPUP;
  if (!GetCtl3D()) Params.Style |= WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= CS_SAVEBITS;
}

// The window leaves its parent for the desktop, where it never takes the activation; it is made
// as large as one month needs.
void TPopupMonthCalendarWub::CreateWnd() {
  TMonthCalendar::CreateWnd();
  ::SetParent(GetHandle(), nullptr);
  RECT r{};
  SendMessage(GetHandle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r));
  SetBounds(GetLeft(), GetTop(), r.Right - r.Left + 2 * frameWidth_, r.Bottom - r.Top + 2 * frameWidth_);
}

bool TPopupMonthCalendarWub::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (!TMonthCalendar::CanAutoSize(NewWidth, NewHeight)) return false;
  NewWidth += 2 * frameWidth_;
  NewHeight += 2 * frameWidth_;
  return true;
}

void TPopupMonthCalendarWub::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  ShrinkClientByFrame(Message, frameWidth_);
}

void TPopupMonthCalendarWub::WMNCPaint(TMessage& Message) {
  DefaultHandler(Message);
  if (frameWidth_ > 0) PaintWindowFrame(GetHandle(), [this](HDC DC, TRect Rect) { DrawBorder(DC, Rect); });
}

void TPopupMonthCalendarWub::DrawBorder(HDC DC, TRect Rect) { DrawRaisedFrame(DC, Rect, GetCtl3D()); }

void TPopupMonthCalendarWub::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<TPopupMonthCalendarWub>(Message);
  frameWidth_ = GetCtl3D() ? 2 : 0;
  if (HandleAllocated()) RecreateWnd();
}

// Setting the date never fails here: a date outside the range is the range's business.
void TPopupMonthCalendarWub::MCMSetCurSel(TMessage& Message) {
  DefaultHandler(Message);
  Message.Result = TRUE;
}

void TPopupMonthCalendarWub::WMGetDlgCode(TMessage& Message) {
  DefaultHandler(Message);
  Message.Result |= DropDownDialogCodes;
}

void TPopupMonthCalendarWub::CMWantSpecialKey(TMessage& Message) {
  if (!TakeDropDownCloseKey(GetOwner(), Message)) InheritedMessage<TPopupMonthCalendarWub>(Message);
}

void TPopupMonthCalendarWub::KeyDown(Word& Key, TShiftState Shift) {
  TMonthCalendar::KeyDown(Key, Shift);
  if (Key != VK_RETURN && Key != VK_ESCAPE) return;
  CloseDropDown(GetOwner(), Key == VK_RETURN);
  Key = 0;
}

void TPopupMonthCalendarWub::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TMonthCalendar::MouseDown(Button, Shift, X, Y);
  if (!PtInRect(GetClientRect(), TPoint(X, Y))) CloseDropDown(GetOwner(), false);
  viewAtPress_ = Integer(SendMessage(GetHandle(), MCM_GETCURRENTVIEW, 0, 0));
}

// A release on a day of the month view chooses it; the title's buttons, the day names and a
// press that began in another view (one that changed the view) do not.
void TPopupMonthCalendarWub::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TMonthCalendar::MouseUp(Button, Shift, X, Y);
  if (!dynamic_cast<IDropDownOwnerWub*>(GetOwner()) || !PtInRect(GetClientRect(), TPoint(X, Y))) return;
  MCHITTESTINFO info;
  info.pt = TPoint(X, Y);
  SendMessage(GetHandle(), MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  UINT hit = info.uHit;
  bool onDay =
      (hit & MCHT_CALENDARDATE) != 0 && hit != MCHT_CALENDARDAY && hit != MCHT_TITLEBTNNEXT && hit != MCHT_TITLEBTNPREV;
  if (onDay && viewAtPress_ == MCMV_MONTH) CloseDropDown(GetOwner(), true);
}

void TPopupMonthCalendarWub::WMKillFocus(TMessage& Message) {
  DefaultHandler(Message);
  HWND to = reinterpret_cast<HWND>(Message.WParam);
  if (!to || !IsChild(GetHandle(), to)) PostDeferredCloseUp(false);
}

void TPopupMonthCalendarWub::WMCloseUpLater(TMessage&) { CloseDropDown(GetOwner(), false); }

// The wheel turns this calendar, not the focused control of the form it came from.
void TPopupMonthCalendarWub::MouseWheelHandler(TMessage& Message) {
  Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TPopupMonthCalendarWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (!TMonthCalendar::DoMouseWheelDown(Shift, MousePos)) StepDate(1);
  return true;
}

bool TPopupMonthCalendarWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (!TMonthCalendar::DoMouseWheelUp(Shift, MousePos)) StepDate(-1);
  return true;
}

// Turning the wheel past the first or last date allowed stops there.
void TPopupMonthCalendarWub::StepDate(Integer Days) {
  TDateTime date = GetDate() + Days;
  bool afterMin = GetMinDate() == 0 || date >= DateOf(GetMinDate());
  bool beforeMax = GetMaxDate() == 0 || date <= DateOf(GetMaxDate());
  if (afterMin && beforeMax) SetDate(date);
}
