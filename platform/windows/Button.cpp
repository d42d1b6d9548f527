// The BUTTON class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, with the classic look. A click acts once, on release inside the button (mouse) or on
// release of the Space key.

#include <algorithm>

#include "platform/windows/StdCtrlsInternal.h"

using namespace stdctl;

namespace {

constexpr int kCheckSize = 13;  // the classic check box and radio button
constexpr int kCheckGap = 4;    // between the box and its text

struct Button {
  HWND Hwnd = nullptr;
  UINT Check = BST_UNCHECKED;
  bool Pushed = false;  // drawn pressed (BST_PUSHED)
  bool Focused = false;
  bool MouseDown = false;  // the left button went down on us and we hold the capture
  bool SpaceDown = false;
  HFONT Font = nullptr;

  DWORD Style() const { return StyleOf(Hwnd); }
  DWORD Type() const { return Style() & BS_TYPEMASK; }
  bool IsCheckBox() const {
    DWORD t = Type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
  }
  bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
  bool IsGroupBox() const { return Type() == BS_GROUPBOX; }
  bool IsOwnerDraw() const { return Type() == BS_OWNERDRAW; }
};

TStates<Button>& Buttons() {
  static TStates<Button> states;
  return states;
}

// ---- Painting ---------------------------------------------------------------------------------------
UINT TextFormat(const Button& b, bool pushLook) {
  DWORD style = b.Style();
  UINT format = (style & BS_MULTILINE) ? UINT(DT_WORDBREAK) : UINT(DT_SINGLELINE);
  DWORD h = style & BS_CENTER;
  if (h == BS_CENTER || (h == 0 && pushLook))
    format |= DT_CENTER;
  else if (h == BS_RIGHT)
    format |= DT_RIGHT;
  DWORD v = style & BS_VCENTER;
  if (v == BS_TOP)
    format |= DT_TOP;
  else if (v == BS_BOTTOM)
    format |= DT_BOTTOM;
  else if (format & DT_SINGLELINE)
    format |= DT_VCENTER;
  return format;
}

// The caption in rect (vertically placed by the format), returning where the text went.
RECT DrawCaption(const Button& b, HDC dc, RECT rect, UINT format) {
  String text = GetWindowText(b.Hwnd);
  RECT measured = rect;
  DrawText(dc, text, -1, &measured, format | DT_CALCRECT);
  int w = measured.Right - measured.Left, h = measured.Bottom - measured.Top;
  RECT placed = rect;
  if (format & DT_CENTER)
    placed.Left = rect.Left + (rect.Right - rect.Left - w) / 2;
  else if (format & DT_RIGHT)
    placed.Left = rect.Right - w;
  placed.Right = placed.Left + w;
  if (format & DT_VCENTER || !(format & DT_SINGLELINE)) {
    if (!(format & (DT_TOP | DT_BOTTOM)) || (format & DT_VCENTER))
      placed.Top = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  }
  if (format & DT_BOTTOM) placed.Top = rect.Bottom - h;
  placed.Bottom = placed.Top + h;
  UINT draw = (format & ~UINT(DT_VCENTER | DT_BOTTOM)) | DT_TOP;
  if (text.empty()) return placed;
  if (IsWindowEnabled(b.Hwnd))
    DrawText(dc, text, -1, &placed, draw);
  else
    DrawDisabledText(dc, text, placed, draw);
  return placed;
}

void PaintPush(const Button& b, HDC dc, RECT r, bool pressed) {
  bool isDefault = b.Type() == BS_DEFPUSHBUTTON;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (isDefault) {
    // The default button wears a black outer frame.
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(r, -1, -1);
  }
  if (b.Style() & BS_FLAT) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(r, -1, -1);
  } else if (pressed) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(r, -1, -1);
  } else {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
  RECT text = r;
  InflateRect(text, -2, -1);
  if (pressed) OffsetRect(text, 1, 1);
  DrawCaption(b, dc, text, TextFormat(b, true));
  if (b.Focused) {
    RECT focus = r;
    InflateRect(focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheck(const Button& b, HDC dc, RECT r, HBRUSH background) {
  FillRect(dc, &r, background);
  bool leftText = (b.Style() & BS_LEFTTEXT) || (GetWindowLongPtr(b.Hwnd, GWL_EXSTYLE) & WS_EX_RIGHT);
  int top = r.Top + (r.Bottom - r.Top - kCheckSize) / 2;
  RECT box = leftText ? RECT{r.Right - kCheckSize, top, r.Right, top + kCheckSize}
                      : RECT{r.Left, top, r.Left + kCheckSize, top + kCheckSize};
  UINT state = b.IsRadio() ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (b.Check == BST_CHECKED) state |= DFCS_CHECKED;
  if (b.Check == BST_INDETERMINATE) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  if (b.Pushed) state |= DFCS_PUSHED;
  if (!IsWindowEnabled(b.Hwnd)) state |= DFCS_INACTIVE;
  if (b.Style() & BS_FLAT) state |= DFCS_FLAT;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);
  RECT text = leftText ? RECT{r.Left, r.Top, box.Left - kCheckGap, r.Bottom}
                       : RECT{box.Right + kCheckGap, r.Top, r.Right, r.Bottom};
  RECT placed = DrawCaption(b, dc, text, TextFormat(b, false));
  if (b.Focused) {
    InflateRect(placed, 1, 1);
    IntersectRect(placed, placed, r);
    DrawFocusRect(dc, &placed);
  }
}

void PaintGroupBox(const Button& b, HDC dc, RECT r, HBRUSH background) {
  FillRect(dc, &r, background);
  String text = GetWindowText(b.Hwnd);
  SIZE size{};
  GetTextExtentPoint32(dc, text.empty() ? String("X") : text, -1, &size);
  RECT frame = r;
  frame.Top += size.cy / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  RECT caption{r.Left + 8, r.Top, r.Right - 8, r.Top + size.cy};
  RECT measured = caption;
  DrawText(dc, text, -1, &measured, DT_SINGLELINE | DT_CALCRECT);
  caption.Right = std::min(caption.Right, measured.Right + 2);
  caption.Left -= 2;
  FillRect(dc, &caption, background);
  caption.Left += 2;
  if (IsWindowEnabled(b.Hwnd))
    DrawText(dc, text, -1, &caption, DT_SINGLELINE | DT_LEFT);
  else
    DrawDisabledText(dc, text, caption, DT_SINGLELINE | DT_LEFT);
}

UINT OwnerState(const Button& b) {
  UINT state = 0;
  if (b.Pushed) state |= ODS_SELECTED;
  if (b.Focused) state |= ODS_FOCUS;
  if (!IsWindowEnabled(b.Hwnd)) state |= ODS_DISABLED;
  return state;
}

void SendOwnerDraw(const Button& b, HDC dc, UINT action) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = UINT(GetDlgCtrlID(b.Hwnd));
  dis.itemAction = action;
  dis.itemState = OwnerState(b);
  dis.hwndItem = b.Hwnd;
  dis.hDC = dc;
  dis.rcItem = ClientRect(b.Hwnd);
  if (HWND owner = NotifyWindow(b.Hwnd)) SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void PaintOn(const Button& b, HDC dc) {
  RECT r = ClientRect(b.Hwnd);
  if (b.IsOwnerDraw()) return SendOwnerDraw(b, dc, ODA_DRAWENTIRE);
  // Push buttons ask for WM_CTLCOLORBTN; check boxes, radio buttons and group boxes are
  // coloured like statics, as on the platform.
  bool push = !b.IsCheckBox() && !b.IsRadio() && !b.IsGroupBox();
  HBRUSH background = ControlColor(b.Hwnd, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc);
  TSelectedObject font(dc, FontOrDefault(b.Font));
  SetBkMode(dc, TRANSPARENT);
  if (b.IsGroupBox()) return PaintGroupBox(b, dc, r, background);
  if (push || (b.Style() & BS_PUSHLIKE)) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return PaintPush(b, dc, r, b.Pushed || (!push && b.Check != BST_UNCHECKED));
  }
  PaintCheck(b, dc, r, background);
}

// Repaints now (outside WM_PAINT) after a state change; owner-drawn buttons hear the action.
void Refresh(const Button& b, UINT action) {
  if (!IsWindowVisible(b.Hwnd)) return;
  TWindowDC dc(b.Hwnd);
  if (b.IsOwnerDraw()) return SendOwnerDraw(b, dc.GetDC(), action);
  PaintOn(b, dc.GetDC());
}

// ---- State ---------------------------------------------------------------------------------------
void SetPushed(Button& b, bool pushed) {
  if (b.Pushed == pushed) return;
  b.Pushed = pushed;
  Refresh(b, ODA_SELECT);
}

void SetCheck(Button& b, UINT check) {
  if (!b.IsCheckBox() && !b.IsRadio()) return;
  DWORD type = b.Type();
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_UNCHECKED;
  if (b.Check == check) return;
  b.Check = check;
  Refresh(b, ODA_DRAWENTIRE);
}

// The radio buttons of our group: the siblings from the WS_GROUP that starts it up to the next.
std::vector<HWND> GroupOf(HWND hwnd) {
  HWND first = hwnd;
  while (!(GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  std::vector<HWND> group;
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
    group.push_back(h);
  }
  return group;
}

void CheckInGroup(Button& b) {
  HWND self = b.Hwnd;
  for (HWND h : GroupOf(self))
    if (h != self && (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
      SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
  if (Button* alive = Buttons().Find(self)) SetCheck(*alive, BST_CHECKED);
}

// A completed click: the automatic styles change their state, then BN_CLICKED.
void Click(Button& b) {
  HWND hwnd = b.Hwnd;
  switch (b.Type()) {
    case BS_AUTOCHECKBOX: SetCheck(b, b.Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: SetCheck(b, (b.Check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(b); break;
    default: break;
  }
  if (Buttons().Find(hwnd)) Notify(hwnd, BN_CLICKED);
}

bool Inside(const Button& b, LPARAM l) { return PtInRect(ClientRect(b.Hwnd), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}); }

void OnButtonDown(Button& b) {
  HWND hwnd = b.Hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!Buttons().Find(hwnd)) return;
  b.MouseDown = true;
  SetCapture(hwnd);
  SetPushed(b, true);
}

void OnButtonUp(Button& b, LPARAM l) {
  bool act = b.MouseDown && b.Pushed && Inside(b, l);
  b.MouseDown = false;
  if (GetCapture() == b.Hwnd) ReleaseCapture();
  SetPushed(b, false);
  if (act) Click(b);
}

void OnDoubleClick(Button& b) {
  DWORD type = b.Type();
  bool notifies = (b.Style() & BS_NOTIFY) || b.IsRadio() || type == BS_OWNERDRAW;
  HWND hwnd = b.Hwnd;
  if (notifies) Notify(hwnd, BN_DOUBLECLICKED);
  // The second press of a double click presses the button again.
  if (Button* alive = Buttons().Find(hwnd)) OnButtonDown(*alive);
}

void OnFocus(Button& b, bool focused) {
  b.Focused = focused;
  if (!focused) {
    b.SpaceDown = false;
    if (b.Pushed && !b.MouseDown) SetPushed(b, false);
  }
  HWND hwnd = b.Hwnd;
  Refresh(b, ODA_FOCUS);
  if (Buttons().Find(hwnd) && (b.Style() & BS_NOTIFY)) Notify(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

LRESULT DlgCode(const Button& b) {
  switch (b.Type()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
    case BS_USERBUTTON:
    case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

LRESULT GetState(const Button& b) {
  return LRESULT(b.Check | (b.Pushed ? WPARAM(BST_PUSHED) : 0) | (b.Focused ? WPARAM(BST_FOCUS) : 0));
}

void SetStyle(Button& b, WPARAM style, bool redraw) {
  DWORD old = b.Style();
  SetWindowLongPtr(b.Hwnd, GWL_STYLE, LONG_PTR((old & ~DWORD(0xFFFF)) | (DWORD(style) & 0xFFFF)));
  if (redraw) InvalidateRect(b.Hwnd, nullptr, TRUE);
}

// A group box is only a frame: clicks go to what lies under it.
LRESULT HitTest(const Button& b, WPARAM w, LPARAM l) {
  return b.IsGroupBox() ? LRESULT(HTTRANSPARENT) : DefWindowProc(b.Hwnd, WM_NCHITTEST, w, l);
}

LRESULT OnMouseMove(Button& b, LPARAM l) {
  if (b.MouseDown && GetCapture() == b.Hwnd) SetPushed(b, Inside(b, l));
  return 0;
}

LRESULT OnCaptureChanged(Button& b) {
  if (!b.MouseDown) return 0;
  b.MouseDown = false;
  SetPushed(b, false);
  return 0;
}

// Space presses the button; key repeats keep it pressed, only the first press counts. A new press
// pushes it again even when its owner took the last release itself.
LRESULT OnKeyDown(Button& b, WPARAM vk, LPARAM l) {
  if (vk == VK_SPACE && !b.IsGroupBox() && !(l & (LPARAM(1) << 30))) {
    b.SpaceDown = true;
    SetPushed(b, true);
  }
  return 0;
}

// Releasing Space clicks the button if it is still pressed.
LRESULT OnKeyUp(Button& b, WPARAM vk) {
  if (vk != VK_SPACE || !b.SpaceDown) return 0;
  b.SpaceDown = false;
  bool act = b.Pushed;
  SetPushed(b, false);
  if (act) Click(b);
  return 0;
}

// BM_CLICK is a press and release of the mouse on an enabled button.
LRESULT ClickByMessage(const Button& b) {
  HWND hwnd = b.Hwnd;
  if (!IsWindowEnabled(hwnd)) return 0;
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
  return 0;
}

LRESULT ButtonMessage(Button& b, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_NCHITTEST: return HitTest(b, w, l);
    case WM_PAINT: return PaintMessage(b, w);
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
    case WM_ENABLE: return DefaultThenRedraw(b.Hwnd, msg, w, l);
    case WM_SETFONT: return KeepFont(b.Hwnd, b.Font, w, l);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(b.Font);
    case WM_GETDLGCODE: return DlgCode(b);
    case WM_SETFOCUS: OnFocus(b, true); return 0;
    case WM_KILLFOCUS: OnFocus(b, false); return 0;
    case WM_LBUTTONDOWN:
      if (!b.IsGroupBox()) OnButtonDown(b);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (!b.IsGroupBox()) OnDoubleClick(b);
      return 0;
    case WM_MOUSEMOVE: return OnMouseMove(b, l);
    case WM_LBUTTONUP: OnButtonUp(b, l); return 0;
    case WM_CAPTURECHANGED: return OnCaptureChanged(b);
    case WM_KEYDOWN: return OnKeyDown(b, w, l);
    case WM_KEYUP: return OnKeyUp(b, w);
    case WM_CHAR: return 0;
    case BM_GETCHECK: return b.Check;
    case BM_SETCHECK: SetCheck(b, UINT(w)); return 0;
    case BM_GETSTATE: return GetState(b);
    case BM_SETSTATE: SetPushed(b, w != 0); return 0;
    case BM_SETSTYLE: SetStyle(b, w, l != 0); return 0;
    case BM_CLICK: return ClickByMessage(b);
    default: return DefWindowProc(b.Hwnd, msg, w, l);
  }
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Buttons().Route(hwnd, msg, w, l, ButtonMessage); }

}  // namespace

void RegisterButtonClass() { RegisterControlClass("BUTTON", ButtonProc, CS_PARENTDC); }
