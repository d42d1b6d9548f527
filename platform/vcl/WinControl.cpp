// TWinControl: the window, its creation and destruction, children and alignment, painting,
// focus and tab order, keyboard handling and the reflection of notifications to child controls.

#include <algorithm>

#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/UxTheme.h"

VCL_IMPLEMENT_CLASS(TWinControl)
VCL_IMPLEMENT_MESSAGES(TWinControl)

namespace {

// The control whose window CreateWindowEx is making; its first message binds the window to it.
TWinControl* CreationControl = nullptr;
const char kControlProp[] = "VelmoraControl";

}  // namespace

// The procedure of every window class the controls register: the first message a new window
// gets installs the control's own procedure (so that later subclassing by others chains to it)
// and hands the message on.
LRESULT InitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = CreationControl;
  if (!control) return DefWindowProc(hwnd, msg, wParam, lParam);
  CreationControl = nullptr;
  control->handle_ = hwnd;
  SetProp(hwnd, kControlProp, control);
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, control->objectInstance_.ToLongPtr());
  return CallWindowProc(control->objectInstance_, hwnd, msg, wParam, lParam);
}

TWinControl* FindControl(HWND Handle) {
  if (!Handle || !IsWindow(Handle)) return nullptr;
  return static_cast<TWinControl*>(GetProp(Handle, kControlProp));
}

TWinControl* TWinControl::FindControl(HWND Handle) { return ::FindControl(Handle); }

TWinControl* FindVCLWindow(const TPoint& Pos) {
  for (HWND h = WindowFromPoint(Pos); h; h = GetParent(h))
    if (TWinControl* c = FindControl(h)) return c;
  return nullptr;
}

void SetImeName(const TImeName&) {}

void SetImeMode(HWND, TImeMode) {}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>()) {
  objectInstance_ = MakeObjectInstance([this](TMessage& m) { MainWndProc(m); });
  defWndProc_ = WNDPROC(&DefWindowProc);
  brush_->SetColor(GetColor());
}

TWinControl::~TWinControl() { FreeObjectInstance(objectInstance_); }

void TWinControl::BeforeDestruction() {
  if (!GetComponentState().Contains(csDestroying)) {
    if (TCustomForm* form = GetParentForm(); form && form != static_cast<TControl*>(this))
      form->DefocusControl(this, true);
  }
  TControl::BeforeDestruction();
  for (TControl* c : dockClients_) c->hostDockSite_ = nullptr;
  dockClients_.clear();
  // Children owned elsewhere stay alive: they only lose their parent.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  DestroyHandle();
}

void TWinControl::DescribePublished(TPublishedInfo& P) {
  P.Property("BevelEdges", &TWinControl::GetBevelEdges, &TWinControl::SetBevelEdges)
      .Default(TBevelEdges{beLeft, beTop, beRight, beBottom});
  P.Property("BevelInner", &TWinControl::GetBevelInner, &TWinControl::SetBevelInner).Default(bvRaised);
  P.Property("BevelKind", &TWinControl::GetBevelKind, &TWinControl::SetBevelKind).Default(bkNone);
  P.Property("BevelOuter", &TWinControl::GetBevelOuter, &TWinControl::SetBevelOuter).Default(bvLowered);
  P.Property("BevelWidth", &TWinControl::GetBevelWidth, &TWinControl::SetBevelWidth).Default(1);
  P.Property("BorderWidth", &TWinControl::GetBorderWidth, &TWinControl::SetBorderWidth).Default(0);
  P.Property("DockSite", &TWinControl::GetDockSite, &TWinControl::SetDockSite).Default(false);
  P.Property("DoubleBuffered", &TWinControl::GetDoubleBuffered, &TWinControl::SetDoubleBuffered).Default(false);
  P.Property("ParentBackground", &TWinControl::GetParentBackground, &TWinControl::SetParentBackground).Default(false);
  P.Property("ImeMode", &TWinControl::GetImeMode, &TWinControl::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &TWinControl::GetImeName, &TWinControl::SetImeName);
  P.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder).Default(-1);
  P.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
  P.Event("OnDockDrop", &TWinControl::GetOnDockDrop, &TWinControl::SetOnDockDrop);
  P.Event("OnDockOver", &TWinControl::GetOnDockOver, &TWinControl::SetOnDockOver);
  P.Event("OnEnter", &TWinControl::GetOnEnter, &TWinControl::SetOnEnter);
  P.Event("OnExit", &TWinControl::GetOnExit, &TWinControl::SetOnExit);
  P.Event("OnKeyDown", &TWinControl::GetOnKeyDown, &TWinControl::SetOnKeyDown);
  P.Event("OnKeyPress", &TWinControl::GetOnKeyPress, &TWinControl::SetOnKeyPress);
  P.Event("OnKeyUp", &TWinControl::GetOnKeyUp, &TWinControl::SetOnKeyUp);
  P.Event("OnGetSiteInfo", &TWinControl::GetOnGetSiteInfo, &TWinControl::SetOnGetSiteInfo);
  P.Event("OnUnDock", &TWinControl::GetOnUnDock, &TWinControl::SetOnUnDock);
}

void TWinControl::DescribeMessages(TMessageMapBuilder<TWinControl>& M) {
  M.On<&TWinControl::WMPaint>(WM_PAINT)
      .On<&TWinControl::WMEraseBkgnd>(WM_ERASEBKGND)
      .On<&TWinControl::WMSetFocus>(WM_SETFOCUS)
      .On<&TWinControl::WMKillFocus>(WM_KILLFOCUS)
      .On<&TWinControl::WMKeyDown>(WM_KEYDOWN)
      .On<&TWinControl::WMKeyUp>(WM_KEYUP)
      .On<&TWinControl::WMChar>(WM_CHAR)
      .On<&TWinControl::WMSysKeyDown>(WM_SYSKEYDOWN)
      .On<&TWinControl::WMSysKeyUp>(WM_SYSKEYUP)
      .On<&TWinControl::WMSize>(WM_SIZE)
      .On<&TWinControl::WMMove>(WM_MOVE)
      .On<&TWinControl::WMWindowPosChanged>(WM_WINDOWPOSCHANGED)
      .On<&TWinControl::WMCommand>(WM_COMMAND)
      .On<&TWinControl::WMNotify>(WM_NOTIFY)
      .On<&TWinControl::WMDrawItem>(WM_DRAWITEM)
      .On<&TWinControl::WMMeasureItem>(WM_MEASUREITEM)
      .On<&TWinControl::WMSetCursor>(WM_SETCURSOR)
      .On<&TWinControl::WMNCDestroy>(WM_NCDESTROY)
      .On<&TWinControl::WMNCHitTest>(WM_NCHITTEST)
      .On<&TWinControl::WMNCLButtonDown>(WM_NCLBUTTONDOWN)
      .On<&TWinControl::WMNCPaint>(WM_NCPAINT)
      .On<&TWinControl::CNKeyDown>(CN_KEYDOWN)
      .On<&TWinControl::CNKeyUp>(CN_KEYUP)
      .On<&TWinControl::CNChar>(CN_CHAR)
      .On<&TWinControl::CNSysKeyDown>(CN_SYSKEYDOWN)
      .On<&TWinControl::CNSysChar>(CN_SYSCHAR)
      .On<&TWinControl::CMEnter>(CM_ENTER)
      .On<&TWinControl::CMExit>(CM_EXIT)
      .On<&TWinControl::CMDialogKey>(CM_DIALOGKEY)
      .On<&TWinControl::CMDialogChar>(CM_DIALOGCHAR)
      .On<&TWinControl::CMFocusChanged>(CM_FOCUSCHANGED)
      .On<&TWinControl::CMShowingChanged>(CM_SHOWINGCHANGED)
      .On<&TWinControl::CMVisibleChanged>(CM_VISIBLECHANGED)
      .On<&TWinControl::CMEnabledChanged>(CM_ENABLEDCHANGED)
      .On<&TWinControl::CMColorChanged>(CM_COLORCHANGED)
      .On<&TWinControl::CMFontChanged>(CM_FONTCHANGED)
      .On<&TWinControl::CMCtl3DChanged>(CM_CTL3DCHANGED)
      .On<&TWinControl::CMShowHintChanged>(CM_SHOWHINTCHANGED)
      .On<&TWinControl::CMBiDiModeChanged>(CM_BIDIMODECHANGED)
      .On<&TWinControl::CMBorderChanged>(CM_BORDERCHANGED)
      .On<&TWinControl::CMRecreateWnd>(CM_RECREATEWND)
      .On<&TWinControl::CMChildKey>(CM_CHILDKEY)
      .On<&TWinControl::CMWantSpecialKey>(CM_WANTSPECIALKEY)
      .On<&TWinControl::CMSysColorChange>(CM_SYSCOLORCHANGE)
      .On<&TWinControl::WMSysColorChange>(WM_SYSCOLORCHANGE)
      .On<&TWinControl::CMInvalidate>(CM_INVALIDATE)
      .On<&TWinControl::CMDrag>(CM_DRAG)
      .On<&TWinControl::CMDockClient>(CM_DOCKCLIENT)
      .On<&TWinControl::WMSetText>(WM_SETTEXT)
      .On<&TWinControl::WMGetText>(WM_GETTEXT)
      .On<&TWinControl::WMGetTextLength>(WM_GETTEXTLENGTH)
      .On<&TWinControl::WMHScroll>(WM_HSCROLL)
      .On<&TWinControl::WMVScroll>(WM_VSCROLL);
  for (UINT m : {WM_CTLCOLORMSGBOX, WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORDLG,
                 WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC})
    M.On<&TWinControl::WMCtlColor>(m);
}

// ==== Messages ======================================================================================

void TWinControl::MainWndProc(TMessage& Message) {
  HandleExceptionsOf(this, [&] { GetWindowProc()(Message); });
  FreeDeviceContexts();
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* form = GetParentForm();
      if (form && !form->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      if (GetControlState().Contains(csFocusing)) return;
      break;
    case WM_NCHITTEST:
      TControl::WndProc(Message);
      if (Message.Result == HTTRANSPARENT) {
        TPoint p = ScreenToClient({GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
        if (ControlAtPos(p, false)) Message.Result = HTCLIENT;
      }
      return;
    default:
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        if (IsControlMouseMsg(Message)) return;
      } else if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST) {
        if (Dragging()) return;
      } else if (Message.Msg == WM_CANCELMODE) {
        TControl* captured = GetCaptureControl();
        if (captured && captured != this && captured->GetParent() == this) captured->Perform(WM_CANCELMODE);
      }
  }
  TControl::WndProc(Message);
}

// Mouse messages over (or captured by) a graphic child go to that child, in its coordinates; what
// it leaves unanswered goes on to the window's default procedure.
bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* control = nullptr;
  TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  if (Message.Msg == WM_MOUSEWHEEL) return false;
  TControl* captured = GetCaptureControl();
  if (captured && captured->GetParent() == this && GetCapture() == handle_) {
    control = captured;
  } else if (!captured || GetCapture() != handle_) {
    control = ControlAtPos(p, false);
    if (control && dynamic_cast<TWinControl*>(control)) control = nullptr;
  }
  if (!control) return false;
  TMessage m = Message;
  m.LParam = PointToLParam(p.X - control->GetLeft(), p.Y - control->GetTop());
  // The child's handler may free this control (a button whose click closes what it belongs to).
  TComponentLife life(this);
  control->WndProc(m);
  Message.Result = m.Result;
  if (life.IsAlive() && Message.Result == 0 && handle_)
    DefWindowProc(handle_, Message.Msg, Message.WParam, Message.LParam);
  return true;
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (!handle_) return;
  Message.Result = CallWindowProc(defWndProc_, handle_, Message.Msg, Message.WParam, Message.LParam);
}

// A notification from a child window goes back to the child's control as CN_<message>; a child
// that does not handle it (or is not a control) leaves it to the default procedure. The child's
// handler may free this control (a change that closes the part of the form holding the child):
// then the notification ends there.
void TWinControl::ReflectToChild(TMessage& Message, HWND Child) {
  if (TWinControl* c = FindControl(Child); c && c != this) {
    if (!Survives(this, [&] { Message.Result = c->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam); }))
      return;
    if (Message.Msg != WM_COMMAND && Message.Msg != WM_NOTIFY) return;
    if (Message.Result != 0) return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMCommand(TMessage& Message) { ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam)); }

void TWinControl::WMHScroll(TMessage& Message) { ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam)); }

void TWinControl::WMVScroll(TMessage& Message) { ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam)); }

String TWinControl::GetTextValue() {
  if (!handle_) return text_;
  LRESULT n = CallWindowProc(defWndProc_, handle_, WM_GETTEXTLENGTH, 0, 0);
  String t(size_t(n) + 1, '\0');
  n = CallWindowProc(defWndProc_, handle_, WM_GETTEXT, WPARAM(t.size()), LPARAM(t.data()));
  t.resize(size_t(std::max<LRESULT>(n, 0)));
  return t;
}

void TWinControl::SetTextValue(const String& Value) {
  if (handle_)
    SetWindowText(handle_, Value);
  else
    text_ = Value;
}

void TWinControl::WMSetText(TMessage& Message) {
  if (handle_)
    DefaultHandler(Message);
  else
    TControl::WMSetText(Message);
}

void TWinControl::WMGetText(TMessage& Message) {
  if (handle_)
    DefaultHandler(Message);
  else
    TControl::WMGetText(Message);
}

void TWinControl::WMGetTextLength(TMessage& Message) {
  if (handle_)
    DefaultHandler(Message);
  else
    TControl::WMGetTextLength(Message);
}

void TWinControl::WMNotify(TMessage& Message) {
  auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
  ReflectToChild(Message, hdr ? hdr->hwndFrom : nullptr);
}

void TWinControl::WMCtlColor(TMessage& Message) {
  HWND child = reinterpret_cast<HWND>(Message.LParam);
  if (TWinControl* c = FindControl(child); c && c != this) {
    Message.Result = c->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    if (Message.Result) return;
    // A control that does not paint its own colours gets its font colour and brush.
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, ColorToRGB(c->GetFont()->GetColor()));
    SetBkColor(dc, ColorToRGB(c->GetBrush()->GetColor()));
    Message.Result = LRESULT(c->GetBrush()->GetHandle());
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMDrawItem(TMessage& Message) {
  struct Header {
    UINT CtlType, CtlID, itemID, itemAction, itemState;
    HWND hwndItem;
  };
  auto* h = reinterpret_cast<Header*>(Message.LParam);
  ReflectToChild(Message, h ? h->hwndItem : nullptr);
}

void TWinControl::WMMeasureItem(TMessage& Message) {
  HWND child = GetDlgItem(handle_, int(Message.WParam));
  ReflectToChild(Message, child);
}

void TWinControl::WMSetCursor(TMessage& Message) {
  TWMSetCursor m(Message);
  if (m.GetCursorWnd() == handle_ && m.GetHitTest() == HTCLIENT && Screen) {
    TCursor cursor = Screen->GetCursor();
    if (cursor == crDefault) {
      POINT p{};
      ::GetCursorPos(&p);
      TControl* c = ControlAtPos(ScreenToClient(p), false);
      cursor = c && !dynamic_cast<TWinControl*>(c) ? c->GetCursor() : GetCursor();
    }
    if (cursor != crDefault) {
      ::SetCursor(Screen->GetCursors(cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMNCHitTest(TMessage& Message) { DefaultHandler(Message); }

// A press on the frame (a form's caption or border, a scroll bar) closes what the active
// control has open before the window moves, sizes or scrolls.
void TWinControl::WMNCLButtonDown(TMessage& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
}

// With csNeedsBorderPaint the sunken client edge is drawn as the themed edit border while visual
// styles are on.
void TWinControl::WMNCPaint(TMessage& Message) {
  DefaultHandler(Message);
  if (!GetControlStyle().Contains(csNeedsBorderPaint) || !(GetWindowLong(handle_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
    return;
  HTHEME theme = OpenThemeData(handle_, u"Edit");
  if (!theme) return;
  RECT outer;
  GetWindowRect(handle_, &outer);
  OffsetRect(outer, -outer.Left, -outer.Top);
  RECT inner = outer;
  InflateRect(inner, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  auto closeTheme = Finally([theme] { CloseThemeData(theme); });
  TWindowDC dc(handle_, GetWindowDC(handle_));
  ExcludeClipRect(dc.GetDC(), inner.Left, inner.Top, inner.Right, inner.Bottom);
  DrawThemeBackground(theme, dc.GetDC(), EP_EDITTEXT, GetEnabled() ? ETS_NORMAL : ETS_DISABLED, &outer, nullptr);
}

void TWinControl::SetParentBackground(bool Value) {
  if (Value == GetParentBackground()) return;
  if (Value)
    SetControlStyle(GetControlStyle() << csParentBackground);
  else
    SetControlStyle(GetControlStyle() >> csParentBackground);
  Invalidate();
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  DefaultHandler(Message);
  RemoveProp(handle_, kControlProp);
  handle_ = nullptr;
  showing_ = false;
}

// ==== Window creation ===================================================================================

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams();
  Params.Caption = GetTextValue();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (GetControlStyle().Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
  if (!GetEnabled()) Params.Style |= WS_DISABLED;
  if (tabStop_) Params.Style |= WS_TABSTOP;
  Params.X = GetLeft();
  Params.Y = GetTop();
  Params.Width = GetWidth();
  Params.Height = GetHeight();
  // Only read: asking for the frame of a control (GetClientRect) makes no windows; CreateWnd makes
  // the parent's window first.
  Params.WndParent = parent_ && parent_->HandleAllocated() ? parent_->GetHandle() : parentWindow_;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW;
  if (GetControlStyle().Contains(csDoubleClicks)) Params.WindowClass.style |= CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = WNDPROC(&DefWindowProc);
  Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const String& ClassName) {
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, ClassName, &wc)) throw EOSError("Window class " + ClassName + " is not registered");
  DWORD keep = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.style = (wc.style & ~keep) | (Params.WindowClass.style & keep);
  Params.WindowClass = wc;
}

void TWinControl::CreateWnd() {
  if (parent_) parent_->HandleNeeded();
  TCreateParams params;
  CreateParams(params);
  if (params.WndParent == nullptr && (params.Style & WS_CHILD) && !parentWindow_)
    throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
  defWndProc_ = params.WindowClass.lpfnWndProc;
  WNDCLASS existing;
  bool registered =
      GetClassInfo(nullptr, params.WinClassName, &existing) && existing.lpfnWndProc == WNDPROC(&InitWndProc);
  if (!registered) {
    if (existing.lpfnWndProc) UnregisterClass(params.WinClassName, nullptr);
    WNDCLASS wc = params.WindowClass;
    wc.lpfnWndProc = WNDPROC(&InitWndProc);
    wc.lpszClassName = params.WinClassName;
    if (!RegisterClass(wc)) throw EOSError("Cannot register the window class " + params.WinClassName);
  }
  SetControlState(GetControlState() << csCreating);
  auto reset = Finally([&] { SetControlState(GetControlState() >> csCreating); });
  CreateWindowHandle(params);
  if (!handle_) throw EOSError("Error creating window " + params.WinClassName);
  if (GetTextValue() != params.Caption) SetWindowText(handle_, GetTextValue());
  SendMessage(handle_, WM_SETFONT, WPARAM(GetFont()->GetHandle()), 1);
  if (GetAutoSize()) AdjustSize();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  CreationControl = this;
  HWND h = CreateWindowEx(Params.ExStyle, Params.WinClassName, Params.Caption, Params.Style, Params.X, Params.Y,
                          Params.Width, Params.Height, Params.WndParent, nullptr, nullptr, Params.Param);
  CreationControl = nullptr;
  if (!h) handle_ = nullptr;
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  if (parent_) SetWindowPos(handle_, PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (TControl* c : controls_) c->UpdateAnchorRules();
}

HWND TWinControl::PrecedingWindow(TWinControl* Control) const {
  // Later controls in the list lie above earlier ones: Control goes right under the first
  // windowed control after it that has a window, or on top when there is none.
  auto it = std::find(controls_.begin(), controls_.end(), Control);
  if (it == controls_.end()) return HWND_TOP;
  for (++it; it != controls_.end(); ++it)
    if (auto* w = dynamic_cast<TWinControl*>(*it); w && w->handle_) return w->handle_;
  return HWND_TOP;
}

HWND TWinControl::GetHandle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND Value) {
  if (parent_ || Value == parentWindow_) return;
  if (handle_ && parentWindow_ && Value) {
    ::SetParent(handle_, Value);
  } else {
    DestroyHandle();
  }
  parentWindow_ = Value;
  UpdateControlState();
}

void TWinControl::DestroyWindowHandle() {
  SetControlState(GetControlState() << csDestroyingHandle);
  auto reset = Finally([&] { SetControlState(GetControlState() >> csDestroyingHandle); });
  HWND h = handle_;
  DestroyWindow(h);
  handle_ = nullptr;
}

void TWinControl::DestroyWnd() {
  text_ = GetTextValue();
  DestroyWindowHandle();
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
  showing_ = false;
}

void TWinControl::RecreateWnd() {
  if (!handle_) return;
  bool hadFocus = Focused();
  DestroyHandle();
  UpdateControlState();
  if (hadFocus && handle_) ::SetFocus(handle_);
}

void TWinControl::UpdateShowing() {
  bool show = GetVisible() && !GetControlState().Contains(csReadingState) && !GetComponentState().Contains(csLoading);
  if (show) {
    if (!handle_) CreateHandle();
    // A child placed here while the children are being shown (a list laying its scroll bars on
    // its parent as it takes its size) is shown in the same pass: it found this control not yet
    // showing and waited for it.
    std::vector<TControl*> shown;
    for (std::vector<TControl*> pending = controls_; !pending.empty();) {
      for (TControl* c : pending)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->UpdateShowing();
      shown.insert(shown.end(), pending.begin(), pending.end());
      pending.clear();
      for (TControl* c : controls_)
        if (std::find(shown.begin(), shown.end(), c) == shown.end()) pending.push_back(c);
    }
  }
  if (handle_ && showing_ != show) {
    showing_ = show;
    TComponentLife life(this);  // a show or hide handler may free the control, and then raise
    auto restoreShowing = OnFailure([&] {
      if (life.IsAlive()) showing_ = !show;
    });
    Perform(CM_SHOWINGCHANGED);
  }
}

// Shows or hides the window when this control and all its parents are shown; a top-level control
// (a form, or one with a parent window) decides for itself.
void TWinControl::UpdateControlState() {
  TWinControl* c = this;
  while (c->parent_) {
    c = c->parent_;
    if (!c->GetShowing()) return;
  }
  if (dynamic_cast<TCustomForm*>(c) || c->parentWindow_) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage& Message) {
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
  if (!GetVisible() && parent_) {
    if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
  }
  if (!GetComponentState().Contains(csLoading)) UpdateControlState();
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  if (!GetEnabled() && parent_)
    if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
  if (handle_) EnableWindow(handle_, GetEnabled());
}

// The desktop tells only its top-level windows that the system colours changed; every control
// inside hears it as CM_SYSCOLORCHANGE, passed down from the window that was told.
void TWinControl::WMSysColorChange(TMessage& Message) {
  Perform(CM_SYSCOLORCHANGE);
  DefaultHandler(Message);
}

void TWinControl::CMColorChanged(TMessage& Message) {
  brush_->SetColor(GetColor());
  NotifyControls(CM_PARENTCOLORCHANGED);
  Invalidate();
}

void TWinControl::CMFontChanged(TMessage& Message) {
  if (handle_) SendMessage(handle_, WM_SETFONT, WPARAM(GetFont()->GetHandle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
  Invalidate();
}

void TWinControl::CMCtl3DChanged(TMessage& Message) { NotifyControls(CM_PARENTCTL3DCHANGED); }

void TWinControl::CMBorderChanged(TMessage& Message) {
  Realign();
  if (handle_)
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Invalidate();
}

void TWinControl::CMInvalidate(TMessage& Message) { Invalidate(); }

// ==== Children ========================================================================================

void TWinControl::InsertControl(TControl* AControl) {
  if (!AControl) return;
  if (dynamic_cast<TCustomForm*>(AControl) && !dynamic_cast<TCustomForm*>(this))
    throw EInvalidOperation("A form cannot be placed on another control");
  controls_.push_back(AControl);
  AControl->SetParentValue(this);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) tabList_.push_back(w);
  bool reading = AControl->GetComponentState().Contains(csReading);
  if (!reading) {
    AControl->Perform(CM_PARENTCOLORCHANGED);
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    AControl->Perform(CM_PARENTBIDIMODECHANGED);
    AControl->Perform(CM_PARENTCTL3DCHANGED);
  } else {
    // Reading: inherit now; the description's own values (ParentFont = False, ...) come after.
    TMessage m{CM_PARENTFONTCHANGED};
    AControl->CMParentFontChanged(m);
    AControl->CMParentColorChanged(m);
    AControl->CMParentShowHintChanged(m);
    AControl->CMParentBiDiModeChanged(m);
    AControl->CMParentCtl3DChanged(m);
  }
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->UpdateControlState();
  AControl->UpdateAnchorRules();
  AControl->Invalidate();
  AControl->RequestAlign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl->parent_ != this) return;
  if (TCustomForm* form = GetParentForm())
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) form->DefocusControl(w, true);
  if (GetCaptureControl() == AControl) SetCaptureControl(nullptr);
  AControl->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    w->DestroyHandle();
    std::erase(tabList_, w);
  }
  std::erase(controls_, AControl);
  AControl->SetParentValue(nullptr);
  Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control && Control != this) Control = Control->GetParent();
  return Control == this;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllLevels) {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->GetVisible() || (!AllowDisabled && !c->GetEnabled())) continue;
    if (!PtInRect(c->GetBoundsRect(), Pos)) continue;
    if (!dynamic_cast<TWinControl*>(c) &&
        c->Perform(CM_HITTEST, 0, PointToLParam(Pos.X - c->GetLeft(), Pos.Y - c->GetTop())) == 0)
      continue;
    if (AllLevels)
      if (auto* w = dynamic_cast<TWinControl*>(c))
        if (TControl* inner = w->ControlAtPos({Pos.X - c->GetLeft(), Pos.Y - c->GetTop()}, AllowDisabled, true))
          return inner;
    return c;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    c->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::FlipChildren(bool AllLevels) {
  const Integer width = GetClientWidth();
  DisableAlign();
  auto realign = Finally([this] { EnableAlign(); });
  for (TControl* c : controls_) {
    if (c->GetAlign() == alLeft)
      c->SetAlign(alRight);
    else if (c->GetAlign() == alRight)
      c->SetAlign(alLeft);
    c->SetLeft(width - c->GetLeft() - c->GetWidth());
    auto* windowed = dynamic_cast<TWinControl*>(c);
    if (AllLevels && windowed) windowed->FlipChildren(true);
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  Broadcast(m);
}

void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TControl* c : controls_)
    if (c->GetOwner() == Root) Proc(c);
}

void TWinControl::SetChildOrder(TComponent* Child, Integer Order) {
  auto* c = dynamic_cast<TControl*>(Child);
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  controls_.erase(it);
  Order = std::clamp<Integer>(Order, 0, GetControlCount());
  controls_.insert(controls_.begin() + Order, c);
}

// ==== Alignment =======================================================================================

void TWinControl::EnableAlign() {
  if (--alignLevel_ == 0 && !GetComponentState().Contains(csDestroying)) {
    if (GetControlState().Contains(csAlignmentNeeded)) Realign();
  }
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (alignLevel_ > 0 || GetComponentState().Contains(csLoading) || GetComponentState().Contains(csDestroying)) {
    SetControlState(GetControlState() << csAlignmentNeeded);
    return;
  }
  DisableAlign();
  auto enable = Finally([this] {
    SetControlState(GetControlState() >> csAlignmentNeeded);
    --alignLevel_;
  });
  TRect r = GetClientRect();
  AdjustClientRect(r);
  AlignControls(AControl, r);
}

// Aligned children fill the client area in the order top, bottom, left, right, client; within
// one kind they keep their present order by position (ties: the list order). The control being
// aligned goes first in its kind. Children without alignment follow their anchors.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient, alCustom}) DoAlign(a, AControl, Rect);
  TRect client = GetClientRect();
  for (TControl* c : std::vector<TControl*>(controls_))
    if (c->GetAlign() == alNone && c->GetVisible()) c->AnchorToParent(client);
  if (GetShowing()) AdjustSize();
}

namespace {
bool InsertBefore(TControl* c1, TControl* c2, TAlign align) {
  switch (align) {
    case alTop: return c1->GetTop() < c2->GetTop();
    case alBottom: return c1->GetTop() + c1->GetHeight() >= c2->GetTop() + c2->GetHeight();
    case alLeft: return c1->GetLeft() < c2->GetLeft();
    case alRight: return c1->GetLeft() + c1->GetWidth() >= c2->GetLeft() + c2->GetWidth();
    default: return false;
  }
}
}  // namespace

void TWinControl::DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect) {
  std::vector<TControl*> list;
  if (AControl && AControl->GetAlign() == AAlign && AControl->GetVisible() && AControl->parent_ == this)
    list.push_back(AControl);
  for (TControl* c : controls_) {
    if (c == AControl || c->GetAlign() != AAlign || !c->GetVisible()) continue;
    size_t j = 0;
    while (j < list.size() && !InsertBefore(c, list[j], AAlign)) ++j;
    list.insert(list.begin() + j, c);
  }
  for (TControl* c : list) {
    // The room left may be used up (a client area smaller than the children before): a child
    // without room is empty, as no control can be of a negative size.
    const Integer w = std::max<Integer>(0, Rect.GetWidth()), h = std::max<Integer>(0, Rect.GetHeight());
    switch (AAlign) {
      case alTop:
        c->SetBounds(Rect.Left, Rect.Top, w, c->GetHeight());
        Rect.Top += c->GetHeight();
        break;
      case alBottom:
        c->SetBounds(Rect.Left, Rect.Bottom - c->GetHeight(), w, c->GetHeight());
        Rect.Bottom -= c->GetHeight();
        break;
      case alLeft:
        c->SetBounds(Rect.Left, Rect.Top, c->GetWidth(), h);
        Rect.Left += c->GetWidth();
        break;
      case alRight:
        c->SetBounds(Rect.Right - c->GetWidth(), Rect.Top, c->GetWidth(), h);
        Rect.Right -= c->GetWidth();
        break;
      case alClient: c->SetBounds(Rect.Left, Rect.Top, w, h); break;
      default: break;
    }
  }
}

void TWinControl::AdjustClientRect(TRect& Rect) {
  InflateRect(Rect, -borderWidth_, -borderWidth_);
  if (bevelKind_ == bkNone) return;
  Integer edge = (bevelInner_ != bvNone ? bevelWidth_ : 0) + (bevelOuter_ != bvNone ? bevelWidth_ : 0);
  if (bevelEdges_.Contains(beLeft)) Rect.Left += edge;
  if (bevelEdges_.Contains(beTop)) Rect.Top += edge;
  if (bevelEdges_.Contains(beRight)) Rect.Right -= edge;
  if (bevelEdges_.Contains(beBottom)) Rect.Bottom -= edge;
}

// AutoSize: just large enough for the visible children.
bool TWinControl::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (controls_.empty()) return false;
  Integer right = 0, bottom = 0;
  for (TControl* c : controls_) {
    if (!c->GetVisible()) continue;
    right = std::max(right, c->GetLeft() + c->GetWidth());
    bottom = std::max(bottom, c->GetTop() + c->GetHeight());
  }
  TRect client = GetClientRect();
  NewWidth = GetWidth() - client.GetWidth() + right + borderWidth_;
  NewHeight = GetHeight() - client.GetHeight() + bottom + borderWidth_;
  return true;
}

void TWinControl::ChangeScale(Integer M, Integer D) {
  DisableAlign();
  auto enableAlign = Finally([this] { EnableAlign(); });
  ScaleControls(M, D);
  TControl::ChangeScale(M, D);
}

void TWinControl::ScaleControls(Integer M, Integer D) {
  for (TControl* c : controls_) c->ChangeScale(M, D);
}

void TWinControl::SetZOrder(bool TopMost) {
  TControl::SetZOrder(TopMost);
  if (handle_ && parent_)
    SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (parent_) {
    std::erase(parent_->tabList_, this);
    parent_->tabList_.push_back(this);
  }
}

void TWinControl::SetBorderWidth(Integer Value) {
  if (Value == borderWidth_) return;
  borderWidth_ = Value;
  Perform(CM_BORDERCHANGED);
}
void TWinControl::SetBevelEdges(TBevelEdges Value) {
  bevelEdges_ = Value;
  Perform(CM_BORDERCHANGED);
}
void TWinControl::SetBevelInner(TBevelCut Value) {
  bevelInner_ = Value;
  Perform(CM_BORDERCHANGED);
}
void TWinControl::SetBevelOuter(TBevelCut Value) {
  bevelOuter_ = Value;
  Perform(CM_BORDERCHANGED);
}
void TWinControl::SetBevelKind(TBevelKind Value) {
  bevelKind_ = Value;
  Perform(CM_BORDERCHANGED);
}
void TWinControl::SetBevelWidth(TBevelWidth Value) {
  bevelWidth_ = Value;
  Perform(CM_BORDERCHANGED);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  if (controls_.empty() && !GetControlState().Contains(csAlignmentNeeded)) {
    UpdateControlState();
    return;
  }
  Realign();
  UpdateControlState();
}

// ==== Bounds ==============================================================================================

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (!GetComponentState().Contains(csLoading)) {
    CheckNewSize(AWidth, AHeight);
    if ((AWidth != width_ || AHeight != height_) && !CanResize(AWidth, AHeight)) {
      AWidth = width_;
      AHeight = height_;
    }
  }
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  bool sized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  if (handle_) ApplyWindowBounds();
  if (!anchoring_) UpdateAnchorRules();
  RequestAlign();
  if (sized) {
    Realign();
    if (!GetComponentState().Contains(csLoading)) Resize();
  }
}

void TWinControl::ApplyWindowBounds() {
  SetWindowPos(handle_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect TWinControl::GetClientRect() {
  if (handle_) {
    RECT r{};
    ::GetClientRect(handle_, &r);
    return r;
  }
  TCreateParams p;
  CreateParams(p);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, p.Style, FALSE, p.ExStyle);
  return Rect(0, 0, std::max(0, width_ - frame.GetWidth()), std::max(0, height_ - frame.GetHeight()));
}

TPoint TWinControl::GetClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(GetHandle(), &p);
  return p;
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
  DefaultHandler(Message);
  auto* wp = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (!wp || (wp->flags & SWP_NOSIZE && wp->flags & SWP_NOMOVE)) return;
  RECT r{};
  GetWindowRect(handle_, &r);
  if (HWND p = (GetWindowLong(handle_, GWL_STYLE) & WS_CHILD) ? ::GetParent(handle_) : nullptr) {
    POINT pts[2] = {{r.Left, r.Top}, {r.Right, r.Bottom}};
    MapWindowPoints(nullptr, p, pts, 2);
    r = {pts[0].X, pts[0].Y, pts[1].X, pts[1].Y};
  }
  bool sized = r.GetWidth() != width_ || r.GetHeight() != height_;
  UpdateBoundsRect(r);
  if (sized) {
    Realign();
    if (!GetComponentState().Contains(csLoading)) Resize();
  }
}

void TWinControl::WMSize(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMMove(TMessage& Message) { DefaultHandler(Message); }

// ==== Painting ==============================================================================================

HWND TWinControl::GetDeviceWindow() { return handle_; }

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, !GetControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::WMPaint(TMessage& Message) {
  TDragImageHidden hidden;
  PaintHandler(Message);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // With ParentBackground the parent's background shows through while visual styles are on.
  if (GetParentBackground() && parent_ && IsThemeActive() &&
      SUCCEEDED(DrawThemeParentBackground(handle_, dc, nullptr))) {
    Message.Result = 1;
    return;
  }
  RECT r = GetClientRect();
  FillRect(dc, &r, brush_->GetHandle());
  Message.Result = 1;
}

void TWinControl::PaintHandler(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps;
  if (!dc) dc = BeginPaint(handle_, &ps);
  auto endPaint = Finally([&] {
    if (!Message.WParam) EndPaint(handle_, &ps);
  });
  {
    int saved = SaveDC(dc);
    auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
    // Opaque graphic children paint over their area themselves.
    for (TControl* c : controls_) {
      if (dynamic_cast<TWinControl*>(c) || !c->GetVisible() || !c->GetControlStyle().Contains(csOpaque)) continue;
      ExcludeClipRect(dc, c->GetLeft(), c->GetTop(), c->GetLeft() + c->GetWidth(), c->GetTop() + c->GetHeight());
    }
    PaintWindow(dc);
  }
  PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC DC) {
  TMessage m{WM_PAINT, WPARAM(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = First ? std::find(controls_.begin(), controls_.end(), First) : controls_.begin();
  for (; it != controls_.end(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) || !c->GetVisible()) continue;
    TRect r = c->GetBoundsRect();
    if (!RectVisible(DC, &r)) continue;
    int saved = SaveDC(DC);
    auto restore = Finally([DC, saved] { RestoreDC(DC, saved); });
    POINT org{};
    GetViewportOrgEx(DC, &org);
    SetViewportOrgEx(DC, org.X + c->GetLeft(), org.Y + c->GetTop(), nullptr);
    IntersectClipRect(DC, 0, 0, c->GetWidth(), c->GetHeight());
    c->Perform(WM_PAINT, WPARAM(DC), 0);
  }
}

void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
  {
    int saved = SaveDC(DC);
    auto restore = Finally([DC, saved] { RestoreDC(DC, saved); });
    SetViewportOrgEx(DC, X, Y, nullptr);
    RECT r = GetClientRect();
    IntersectClipRect(DC, 0, 0, r.GetWidth(), r.GetHeight());
    Perform(WM_ERASEBKGND, WPARAM(DC), 0);
    Perform(WM_PAINT, WPARAM(DC), 0);
  }
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->GetVisible())
      w->PaintTo(DC, X + w->GetLeft(), Y + w->GetTop());
}

// ==== Focus and tab order ================================================================================

// The controls up to the form, not the form itself: a form still hidden can be given the control
// it will focus as it shows.
bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm();
  if (!form) return false;
  for (TControl* c = this; c != form; c = c->GetParent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
  return true;
}

bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm())
    form->FocusControl(this);
  else if (parentWindow_)
    ::SetFocus(GetHandle());
  else
    ValidParentForm(this);
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == tabStop_) return;
  tabStop_ = Value;
  if (handle_) {
    LONG style = GetWindowLong(handle_, GWL_STYLE);
    SetWindowLong(handle_, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
  Perform(CM_TABSTOPCHANGED);
}

Integer TWinControl::GetTabOrder() const {
  if (!parent_) return -1;
  auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : Integer(it - list.begin());
}

void TWinControl::SetTabOrder(Integer Value) {
  if (!parent_) return;
  auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (Value < 0 || Value > Integer(list.size())) Value = Integer(list.size());
  list.insert(list.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : tabList_) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  Integer count = Integer(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  Integer start = found == list.end() ? (GoForward ? count - 1 : 0) : Integer(found - list.begin());
  Integer i = start;
  do {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* c = list[size_t(i)];
    if (c != CurControl && c->CanFocus() && (!CheckTabStop || c->GetTabStop()) && (!CheckParent || c->parent_ == this))
      return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) next->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm();
  if (!form) return;
  TWinControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c) c->SetFocus();
}

void TWinControl::DoEnter() {
  if (onEnter_) onEnter_(this);
}

void TWinControl::DoExit() {
  if (onExit_) onExit_(this);
}

void TWinControl::InitiateAction() {
  TControl::InitiateAction();
  for (TControl* c : std::vector<TControl*>(controls_))
    if (c->GetVisible()) c->InitiateAction();
}

// ==== Keyboard ==============================================================================================

namespace {

// A key handler may free its control (Escape closing its form): it has dealt with the key then,
// which is eaten, so that neither the overrides that go on with a key nobody ate nor the message
// that brought it touch the freed control.
template <class THandler, class TKey, class... TArgs>
void RunKeyHandler(TWinControl* Control, const THandler& Handler, TKey& Key, TArgs... Args) {
  if (!Handler) return;
  TComponentLife life(Control);
  Handler(Control, Key, Args...);
  if (!life.IsAlive()) Key = 0;
}

}  // namespace

void TWinControl::KeyDown(Word& Key, TShiftState Shift) { RunKeyHandler(this, onKeyDown_, Key, Shift); }

void TWinControl::KeyUp(Word& Key, TShiftState Shift) { RunKeyHandler(this, onKeyUp_, Key, Shift); }

void TWinControl::KeyPress(WideChar& Key) { RunKeyHandler(this, onKeyPress_, Key); }

// The form sees the key first when it previews keys; a handler that sets the key to 0 eats it,
// and so does one that frees this control (the form's handler removing the focused control).
bool TWinControl::IsKeyPreviewed(TMessage& Message, bool (TWinControl::*FormStep)(TMessage& Message)) {
  TCustomForm* form = GetParentForm();
  if (!form || form == static_cast<TControl*>(this) || !form->GetKeyPreview()) return false;
  TComponentLife life(this);
  return (form->*FormStep)(Message) || !life.IsAlive();
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  if (IsKeyPreviewed(Message, &TWinControl::DoKeyDown)) return true;
  if (GetControlStyle().Contains(csNoStdEvents)) return false;
  Word key = Word(Message.WParam);
  KeyDown(key, KeyDataToShiftState(LONG(Message.LParam)));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  if (IsKeyPreviewed(Message, &TWinControl::DoKeyUp)) return true;
  if (GetControlStyle().Contains(csNoStdEvents)) return false;
  Word key = Word(Message.WParam);
  KeyUp(key, KeyDataToShiftState(LONG(Message.LParam)));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  if (IsKeyPreviewed(Message, &TWinControl::DoKeyPress)) return true;
  if (GetControlStyle().Contains(csNoStdEvents)) return false;
  WideChar ch = WideChar(Message.WParam);
  KeyPress(ch);
  Message.WParam = ch;
  return ch == 0;
}

void TWinControl::WMKeyDown(TMessage& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TMessage& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMSysKeyUp(TMessage& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(Message);
}

bool TWinControl::IsMenuKey(TMessage& Message) {
  if (GetComponentState().Contains(csDesigning)) return false;
  for (TControl* c = this; c; c = c->GetParent())
    if (IPopupMenu* menu = c->GetPopupMenuIntf(); menu && menu->IsShortCut(Message)) return true;
  if (TCustomForm* form = GetParentForm(); form && form->IsShortCut(Message)) return true;
  return Application && Application->IsShortCut(Message);
}

void TWinControl::CMChildKey(TMessage& Message) {
  if (parent_) Message.Result = parent_->Perform(CM_CHILDKEY, Message.WParam, Message.LParam);
}

// Before a key reaches the window: shortcuts, then the dialog keys (Tab, arrows, Enter, Esc)
// that the control does not want go to its form as CM_DIALOGKEY.
void TWinControl::CNKeyDown(TMessage& Message) {
  Message.Result = 1;
  if (IsMenuKey(Message)) return;
  if (!GetComponentState().Contains(csDesigning)) {
    if (Perform(CM_CHILDKEY, Message.WParam, LPARAM(this)) != 0) return;
    LRESULT mask = 0;
    switch (Message.WParam) {
      case VK_TAB: mask = DLGC_WANTTAB; break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: mask = DLGC_WANTARROWS; break;
      case VK_RETURN:
      case VK_EXECUTE:
      case VK_ESCAPE:
      case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    }
    if (mask && Perform(CM_WANTSPECIALKEY, Message.WParam, Message.LParam) == 0 &&
        (Perform(WM_GETDLGCODE) & mask) == 0) {
      if (TCustomForm* form = GetParentForm(); form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
        return;
    }
  }
  Message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& Message) { Message.Result = 0; }

void TWinControl::CNSysKeyDown(TMessage& Message) { Message.Result = IsMenuKey(Message) ? 1 : 0; }

// Characters the control does not want may be accelerators of other controls (CM_DIALOGCHAR).
void TWinControl::CNChar(TMessage& Message) {
  Message.Result = 0;
  if (GetComponentState().Contains(csDesigning)) return;
  if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) != 0) return;
  if (TCustomForm* form = GetParentForm(); form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
    Message.Result = 1;
}

void TWinControl::CNSysChar(TMessage& Message) {
  Message.Result = 0;
  if (TCustomForm* form = GetParentForm(); form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
    Message.Result = 1;
}
