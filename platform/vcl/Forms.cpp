// Scrolling containers, forms, the hint window and the screen.

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Menus.h"
#include "platform/windows/WindowBackend.h"

VCL_IMPLEMENT_CLASS(TControlScrollBar)
VCL_IMPLEMENT_CLASS(TScrollingWinControl)
VCL_IMPLEMENT_MESSAGES(TScrollingWinControl)
VCL_IMPLEMENT_CLASS(TScrollBox)
VCL_IMPLEMENT_CLASS(TCustomForm)
VCL_IMPLEMENT_MESSAGES(TCustomForm)
VCL_IMPLEMENT_CLASS(TForm)
VCL_IMPLEMENT_CLASS(THintWindow)
VCL_IMPLEMENT_CLASS(TScreen)

// ==== Scroll bars ====================================================================================

void TControlScrollBar::DescribePublished(TPublishedInfo& P) {
  P.Property("Increment", &TControlScrollBar::GetIncrement, &TControlScrollBar::SetIncrement).Default(8);
  P.Property("Position", &TControlScrollBar::GetPosition, &TControlScrollBar::SetPosition).Default(0);
  P.Property("Range", &TControlScrollBar::GetRange, &TControlScrollBar::SetRange).Default(0);
  P.Property("Visible", &TControlScrollBar::GetVisible, &TControlScrollBar::SetVisible).Default(true);
}

Integer TControlScrollBar::GetControlSize() {
  TRect r = control_->GetClientRect();
  return kind_ == sbHorizontal ? r.GetWidth() : r.GetHeight();
}

// The bars the control shows take room from its client area; whether a bar is needed is judged
// on the area without them, less the other bar when that one is needed on its own. Judged on the
// area the bars leave, bars once shown would stay for children that fit only without them.
Integer TControlScrollBar::GetSizeWithoutBars() {
  const TRect r = control_->GetClientRect();
  const DWORD style = control_->HandleAllocated() ? DWORD(GetWindowLongPtr(control_->GetHandle(), GWL_STYLE)) : 0;
  if (kind_ == sbHorizontal) return r.GetWidth() + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  return r.GetHeight() + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
}

bool TControlScrollBar::IsScrollBarVisible() {
  if (!visible_) return false;
  Integer size = GetSizeWithoutBars();
  if (range_ > size) return true;
  TControlScrollBar* other = kind_ == sbHorizontal ? control_->vert_.get() : control_->horz_.get();
  if (other->visible_ && other->range_ > other->GetSizeWithoutBars())
    size -= GetSystemMetrics(kind_ == sbHorizontal ? SM_CXVSCROLL : SM_CYHSCROLL);
  return range_ > size;
}

void TControlScrollBar::SetPosition(Integer Value) {
  Value = std::clamp<Integer>(Value, 0, std::max<Integer>(0, range_ - GetControlSize()));
  if (Value == position_) return;
  Integer delta = position_ - Value;
  position_ = Value;
  if (kind_ == sbHorizontal)
    control_->ScrollBy(delta, 0);
  else
    control_->ScrollBy(0, delta);
  Update();
}

void TControlScrollBar::SetRange(Integer Value) {
  range_ = std::max<Integer>(0, Value);
  control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value) {
  visible_ = Value;
  control_->UpdateScrollBars();
}

void TControlScrollBar::Update() {
  if (!control_->HandleAllocated() || updating_) return;
  updating_ = true;
  auto reset = Finally([&] { updating_ = false; });
  int bar = kind_ == sbHorizontal ? SB_HORZ : SB_VERT;
  if (!IsScrollBarVisible()) {
    if (position_ != 0) SetPosition(0);
    ShowScrollBar(control_->GetHandle(), bar, FALSE);
    return;
  }
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = range_ - 1;
  si.nPage = UINT(GetControlSize());
  si.nPos = position_;
  ShowScrollBar(control_->GetHandle(), bar, TRUE);
  SetScrollInfo(control_->GetHandle(), bar, &si, TRUE);
}

void TControlScrollBar::ScrollMessage(TMessage& Message) {
  TWMScroll m(Message);
  Integer page = GetControlSize() * 9 / 10;
  switch (m.GetScrollCode()) {
    case SB_LINEUP: SetPosition(position_ - increment_); break;
    case SB_LINEDOWN: SetPosition(position_ + increment_); break;
    case SB_PAGEUP: SetPosition(position_ - page); break;
    case SB_PAGEDOWN: SetPosition(position_ + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetPosition(m.GetPos()); break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(range_); break;
    default: break;
  }
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical)) {
  SetControlStyle(GetControlStyle() << csAcceptsControls);
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::DescribeMessages(TMessageMapBuilder<TScrollingWinControl>& M) {
  M.On<&TScrollingWinControl::WMHScroll>(WM_HSCROLL)
      .On<&TScrollingWinControl::WMVScroll>(WM_VSCROLL)
      .On<&TScrollingWinControl::WMSize>(WM_SIZE);
}

void TScrollingWinControl::SetAutoScroll(bool Value) {
  autoScroll_ = Value;
  UpdateScrollBars();
}

void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateScrollBars();
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  TWinControl::AlignControls(AControl, Rect);
  UpdateScrollBars();
}

void TScrollingWinControl::WMSize(TMessage& Message) {
  TWinControl::WMSize(Message);
  UpdateScrollBars();
}

// With AutoScroll the ranges reach the farthest child edge. A child aligned to the bottom or the
// right follows that edge of the client area, wherever it is, so it never reaches past it: only
// children placed freely or stacked from the top (vertically) or from the left (horizontally)
// count; counting the others kept a bar whose own width they had been aligned into.
void TScrollingWinControl::UpdateScrollBars() {
  if (autoScroll_) {
    Integer right = 0, bottom = 0;
    for (Integer i = 0; i < GetControlCount(); ++i) {
      TControl* c = GetControl(i);
      if (!c->GetVisible()) continue;
      const TAlign align = c->GetAlign();
      if (align == alNone || align == alTop || align == alCustom)
        bottom = std::max(bottom, c->GetTop() + c->GetHeight() + vert_->position_);
      if (align == alNone || align == alLeft || align == alCustom)
        right = std::max(right, c->GetLeft() + c->GetWidth() + horz_->position_);
    }
    horz_->range_ = right;
    vert_->range_ = bottom;
  }
  horz_->Update();
  vert_->Update();
}

void TScrollingWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) {
  if (DeltaX == 0 && DeltaY == 0) return;
  {
    DisableAlign();
    auto enableAlign = Finally([this] { EnableAlign(); });
    for (Integer i = 0; i < GetControlCount(); ++i) {
      TControl* c = GetControl(i);
      c->SetBounds(c->GetLeft() + DeltaX, c->GetTop() + DeltaY, c->GetWidth(), c->GetHeight());
    }
    // Moving the children is not a reason to align them again.
    SetControlState(GetControlState() >> csAlignmentNeeded);
  }
  Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !ContainsControl(AControl)) return;
  TRect client = GetClientRect();
  TRect r = AControl->GetBoundsRect();
  if (r.Left < 0)
    horz_->SetPosition(horz_->position_ + r.Left);
  else if (r.Right > client.Right)
    horz_->SetPosition(horz_->position_ + r.Right - client.Right);
  if (r.Top < 0)
    vert_->SetPosition(vert_->position_ + r.Top);
  else if (r.Bottom > client.Bottom)
    vert_->SetPosition(vert_->position_ + r.Bottom - client.Bottom);
}

// ==== Scroll box ======================================================================================

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetControlStyle(GetControlStyle() << csCaptureMouse << csClickEvents << csSetCaption << csDoubleClicks);
  SetBounds(0, 0, 185, 41);
}

void TScrollBox::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoScroll", &TScrollBox::GetAutoScroll, &TScrollBox::SetAutoScroll).Default(true);
  P.Property("AutoSize", &TScrollBox::GetAutoSize, &TScrollBox::SetAutoSize).Default(false);
  P.Property("BorderStyle", &TScrollBox::GetBorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
  P.Property("HorzScrollBar", &TScrollBox::GetHorzScrollBar);
  P.Property("VertScrollBar", &TScrollBox::GetVertScrollBar);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) { SetAndRecreate(borderStyle_, Value); }

void TScrollBox::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

// ==== Forms =============================================================================================

TCustomForm::TCustomForm(TComponent* AOwner, CreateNewTag)
    : TScrollingWinControl(AOwner), icon_(std::make_unique<TIcon>()), canvas_(std::make_unique<TControlCanvas>()) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  canvas_->SetControl(this);
  createdNew_ = true;
  SetVisible(false);
  SetParentColor(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  if (Application && Application->GetBiDiMode() != bdLeftToRight) SetBiDiMode(Application->GetBiDiMode());
  if (Screen) Screen->AddForm(this);
}

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, CreateNewTag{}) { createdNew_ = false; }

TCustomForm* TCustomForm::CreateNew(TComponent* AOwner) { return New<TCustomForm>(AOwner, CreateNewTag{}); }

TForm* TForm::CreateNew(TComponent* AOwner) { return New<TForm>(AOwner, CreateNewTag{}); }

TCustomForm::~TCustomForm() {
  if (Screen) Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  // A class of its own (TForm1) is described by its embedded description; plain TForm and
  // TCustomForm objects, and any form made by CreateNew, are built in code.
  TClass cls = ClassType();
  if (!createdNew_ && cls != TForm::StaticClass() && cls != TCustomForm::StaticClass()) {
    formState_ << fsCreating;
    auto endCreating = Finally([&] { formState_ >> fsCreating; });
    if (!InitInheritedComponent(this, TForm::StaticClass()))
      throw EResNotFound("Resource " + AnsiUpperCase(ClassName()) + " not found");
  }
  DoCreate();
}

void TCustomForm::DescribePublished(TPublishedInfo& P) {}

void TCustomForm::DescribeMessages(TMessageMapBuilder<TCustomForm>& M) {
  M.On<&TCustomForm::WMActivate>(WM_ACTIVATE)
      .On<&TCustomForm::WMClose>(WM_CLOSE)
      .On<&TCustomForm::WMQueryEndSession>(WM_QUERYENDSESSION)
      .On<&TCustomForm::WMEndSession>(WM_ENDSESSION)
      .On<&TCustomForm::WMSysCommand>(WM_SYSCOMMAND)
      .On<&TCustomForm::WMGetMinMaxInfo>(WM_GETMINMAXINFO)
      .On<&TCustomForm::CMActivate>(CM_ACTIVATE)
      .On<&TCustomForm::CMDeactivate>(CM_DEACTIVATE)
      .On<&TCustomForm::CMDialogKey>(CM_DIALOGKEY)
      .On<&TCustomForm::CMShowingChanged>(CM_SHOWINGCHANGED)
      .On<&TCustomForm::CMRelease>(CM_RELEASE)
      .On<&TCustomForm::CMIconChanged>(CM_ICONCHANGED)
      .On<&TCustomForm::WMMenuMessage>(WM_COMMAND)
      .On<&TCustomForm::WMMenuMessage>(WM_INITMENUPOPUP)
      .On<&TCustomForm::WMMenuMessage>(WM_MENUSELECT)
      .On<&TCustomForm::WMMenuMessage>(WM_MEASUREITEM)
      .On<&TCustomForm::WMMenuMessage>(WM_DRAWITEM);
}

void TForm::DescribePublished(TPublishedInfo& P) {
  P.Property("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl);
  P.Property("AlphaBlend", &TForm::GetAlphaBlend, &TForm::SetAlphaBlend).Default(false);
  P.Property("AlphaBlendValue", &TForm::GetAlphaBlendValue, &TForm::SetAlphaBlendValue).Default(Byte(255));
  P.Property("DefaultMonitor", &TForm::GetDefaultMonitor, &TForm::SetDefaultMonitor).Default(dmActiveForm);
  P.Property("AutoScroll", &TForm::GetAutoScroll, &TForm::SetAutoScroll).Default(true);
  P.Property("AutoSize", &TForm::GetAutoSize, &TForm::SetAutoSize).Default(false);
  P.Property("BorderIcons", &TForm::GetBorderIcons, &TForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  P.Property("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
  P.Property("BorderWidth", &TForm::GetBorderWidth, &TForm::SetBorderWidth).Default(0);
  P.Property(
      "ClientHeight", [](TForm* f) { return f->GetClientHeight(); }, &TForm::SetFormClientHeight);
  P.Property(
      "ClientWidth", [](TForm* f) { return f->GetClientWidth(); }, &TForm::SetFormClientWidth);
  P.Property("Color", &TForm::GetColor, &TForm::SetColor).Default(clBtnFace);
  P.Property("Font", &TForm::GetFont, &TForm::SetFont);
  P.Property("FormStyle", &TForm::GetFormStyle, &TForm::SetFormStyle).Default(fsNormal);
  P.Property("HorzScrollBar", &TForm::GetHorzScrollBar);
  P.Property("Icon", &TForm::GetIcon, &TForm::SetIcon);
  P.Property("KeyPreview", &TForm::GetKeyPreview, &TForm::SetKeyPreview).Default(false);
  P.Property("Menu", &TForm::GetMenu, &TForm::SetMenu);
  P.Property("OldCreateOrder", &TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder).Default(false);
  P.Property("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch);
  P.Property("Position", &TForm::GetPosition, &TForm::SetPosition).Default(poDesigned);
  P.Property("Scaled", &TForm::GetScaled, &TForm::SetScaled).Default(true);
  P.Property("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight);
  P.Property("TransparentColor", &TForm::GetTransparentColor, &TForm::SetTransparentColor).Default(false);
  P.Property("TransparentColorValue", &TForm::GetTransparentColorValue, &TForm::SetTransparentColorValue)
      .Default(clBlack);
  P.Property("VertScrollBar", &TForm::GetVertScrollBar);
  P.Property("Visible", &TForm::GetVisible, &TForm::SetVisible).Default(false);
  P.Property("WindowState", &TForm::GetWindowState, &TForm::SetWindowState).Default(wsNormal);
  P.Event("OnActivate", &TForm::GetOnActivate, &TForm::SetOnActivate);
  P.Event("OnClose", &TForm::GetOnClose, &TForm::SetOnClose);
  P.Event("OnCloseQuery", &TForm::GetOnCloseQuery, &TForm::SetOnCloseQuery);
  P.Event("OnCreate", &TForm::GetOnCreate, &TForm::SetOnCreate);
  P.Event("OnDeactivate", &TForm::GetOnDeactivate, &TForm::SetOnDeactivate);
  P.Event("OnDestroy", &TForm::GetOnDestroy, &TForm::SetOnDestroy);
  P.Event("OnHide", &TForm::GetOnHide, &TForm::SetOnHide);
  P.Event("OnPaint", &TForm::GetOnPaint, &TForm::SetOnPaint);
  P.Event("OnShortCut", &TForm::GetOnShortCut, &TForm::SetOnShortCut);
  P.Event("OnShow", &TForm::GetOnShow, &TForm::SetOnShow);
}

void TCustomForm::BeforeDestruction() {
  if (!destroyFired_) {
    destroyFired_ = true;
    formState_ >> fsActivated;  // a form on its way out hears no more of its activation
    if (GetVisible() && HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
    DoDestroy();
  }
  if (Screen) Screen->RemoveForm(this);
  TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == menu_) menu_ = nullptr;
  if (AComponent == activeControl_) activeControl_ = nullptr;
  if (AComponent == focusedControl_) focusedControl_ = nullptr;
}

void TCustomForm::DoCreate() {
  if (onCreate_) onCreate_(this);
}

void TCustomForm::DoDestroy() {
  if (onDestroy_) onDestroy_(this);
}

void TCustomForm::DoShow() {
  if (onShow_) onShow_(this);
}

void TCustomForm::DoHide() {
  if (onHide_) onHide_(this);
}

void TCustomForm::Activate() {
  if (onActivate_) onActivate_(this);
}

void TCustomForm::Deactivate() {
  if (onDeactivate_) onDeactivate_(this);
}

void TCustomForm::Paint() {
  if (onPaint_) onPaint_(this);
}

void TCustomForm::PaintWindow(HDC DC) {
  canvas_->PaintOn(DC, [this] { Paint(); });
}

// ---- window ----

void TCustomForm::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  Params.Style = WS_CLIPCHILDREN | (GetEnabled() ? 0 : WS_DISABLED);
  Params.ExStyle = 0;
  Params.WndParent = nullptr;
  if (formState_.Contains(fsModal)) Params.WndParent = GetActiveWindow();
  switch (borderStyle_) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsToolWindow:
      Params.Style |= WS_CAPTION | WS_BORDER;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (borderStyle_ != bsNone) {
    if (borderIcons_.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    bool minMax = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
    if (minMax && borderIcons_.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (minMax && borderIcons_.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    if (borderIcons_.Contains(biHelp) && !(Params.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
      Params.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (formStyle_ == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (alphaBlend_ || transparentColor_) Params.ExStyle |= WS_EX_LAYERED;
  Params.WindowClass.style |= CS_DBLCLKS;
}

void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  ApplyLayering();
  if (menu_) menu_->SetWindowHandle(GetHandle());
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) { SetAndRecreate(borderIcons_, Value); }

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) { SetAndRecreate(borderStyle_, Value); }

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (Value == formStyle_) return;
  if (Value == fsMDIChild || Value == fsMDIForm)
    throw ENotSupportedException("Multiple-document forms are not supported");
  formStyle_ = Value;
  if (HandleAllocated())
    SetWindowPos(GetHandle(), Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetAlphaBlend(bool Value) { SetAndRecreate(alphaBlend_, Value); }

void TCustomForm::SetAlphaBlendValue(Byte Value) {
  alphaBlendValue_ = Value;
  ApplyLayering();
}

void TCustomForm::SetTransparentColor(bool Value) { SetAndRecreate(transparentColor_, Value); }

void TCustomForm::SetTransparentColorValue(TColor Value) {
  transparentColorValue_ = Value;
  ApplyLayering();
}

void TCustomForm::ApplyLayering() {
  if (!HandleAllocated() || !(alphaBlend_ || transparentColor_)) return;
  DWORD flags = (alphaBlend_ ? LWA_ALPHA : 0) | (transparentColor_ ? LWA_COLORKEY : 0);
  SetLayeredWindowAttributes(GetHandle(), ColorToRGB(transparentColorValue_), alphaBlendValue_, flags);
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (Value == menu_) return;
  for (Integer i = 0; Value && Screen && i < Screen->GetCustomFormCount(); ++i)
    if (Screen->GetCustomForm(i) != this && Screen->GetCustomForm(i)->menu_ == Value)
      throw EInvalidOperation("Menu '" + Value->GetName() + "' is already being used by another form");
  if (menu_) menu_->SetWindowHandle(nullptr);
  menu_ = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  if (HandleAllocated()) Value->SetWindowHandle(GetHandle());
}

void TCustomForm::WMMenuMessage(TMessage& Message) {
  if (!menu_ || !menu_->HandleMenuMessage(Message)) InheritedMessage<TCustomForm>(Message);
}

void TCustomForm::GetChildren(TGetChildProc Proc, TComponent* Root) {
  TScrollingWinControl::GetChildren(Proc, Root);
  if (Root != this) return;
  for (Integer i = 0; i < GetComponentCount(); ++i)
    if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
}

TWindowState TCustomForm::GetWindowState() const {
  if (handle_ && IsWindowVisible(handle_)) {
    if (IsIconic(handle_)) return wsMinimized;
    if (IsZoomed(handle_)) return wsMaximized;
    return wsNormal;
  }
  return windowState_;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  windowState_ = Value;
  if (!handle_ || !IsWindowVisible(handle_)) return;
  static const int cmd[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
  ShowWindow(handle_, cmd[Value]);
}

void TCustomForm::SetFormClientWidth(Integer Value) {
  clientWidth_ = Value;
  if (!GetComponentState().Contains(csLoading)) ApplyClientSize();
}

void TCustomForm::SetFormClientHeight(Integer Value) {
  clientHeight_ = Value;
  if (!GetComponentState().Contains(csLoading)) ApplyClientSize();
}

void TCustomForm::ApplyClientSize() {
  TRect client = GetClientRect();
  Integer w = clientWidth_ > 0 ? GetWidth() - client.GetWidth() + clientWidth_ : GetWidth();
  Integer h = clientHeight_ > 0 ? GetHeight() - client.GetHeight() + clientHeight_ : GetHeight();
  clientWidth_ = clientHeight_ = 0;
  SetBounds(GetLeft(), GetTop(), w, h);
}

void TCustomForm::Loaded() {
  FComponentState << csLoading;  // the client size wants the loaded frame, before alignment
  ApplyClientSize();
  FComponentState >> csLoading;
  TScrollingWinControl::Loaded();
  if (activeControl_) focusedControl_ = activeControl_;
}

// ---- showing ----

// A show handler may free its form; the caller gets control back all the same.
void TCustomForm::Show() {
  if (Survives(this, [this] { SetVisible(true); })) BringToFront();
}

HMONITOR TCustomForm::GetTargetMonitor() const {
  TCustomForm* other = nullptr;
  switch (defaultMonitor_) {
    case dmDesktop: return nullptr;
    case dmPrimary: return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    case dmMainForm: other = Application ? Application->GetMainForm() : nullptr; break;
    case dmActiveForm: other = Screen ? Screen->GetActiveCustomForm() : nullptr; break;
  }
  if (!other || other == this) return nullptr;
  RECT bounds = other->GetBoundsRect();
  return MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST);
}

void TCustomForm::PlaceForm() {
  if (placed_) return;
  placed_ = true;
  HMONITOR target = GetTargetMonitor();
  MONITORINFO monitor;
  if (target) GetMonitorInfo(target, &monitor);
  TRect area;
  switch (position_) {
    case poScreenCenter:
      area = target ? monitor.rcMonitor
                    : Rect(0, 0, Screen ? Screen->GetWidth() : 1024, Screen ? Screen->GetHeight() : 768);
      break;
    case poDesktopCenter: area = Screen ? Screen->GetWorkAreaRect() : Rect(0, 0, 1024, 738); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* center = position_ == poMainFormCenter && Application ? Application->GetMainForm()
                                                                         : dynamic_cast<TCustomForm*>(GetOwner());
      if (!center || center == this) center = nullptr;
      area = center ? center->GetBoundsRect()
                    : Rect(0, 0, Screen ? Screen->GetWidth() : 1024, Screen ? Screen->GetHeight() : 768);
      break;
    }
    default: {
      // Elsewhere the form keeps its place relative to its monitor, moved onto the target one.
      if (!target) return;
      RECT bounds = GetBoundsRect();
      MONITORINFO current;
      GetMonitorInfo(MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST), &current);
      SetBounds(GetLeft() + monitor.rcMonitor.Left - current.rcMonitor.Left,
                GetTop() + monitor.rcMonitor.Top - current.rcMonitor.Top, GetWidth(), GetHeight());
      return;
    }
  }
  SetBounds(area.Left + (area.GetWidth() - GetWidth()) / 2, area.Top + (area.GetHeight() - GetHeight()) / 2, GetWidth(),
            GetHeight());
}

// Showing a form shows its window (activating it unless it is a tool window that must not be),
// hiding it hands the activation back. A show handler that frees or hides its form leaves no
// window on screen; a hide handler, and an activate handler run as the window shows, may free
// its form too.
void TCustomForm::CMShowingChanged(TMessage& Message) {
  TComponentLife life(this);
  if (GetShowing()) {
    {
      formState_ << fsShowing;
      auto reset = Finally([&] {
        if (life.IsAlive()) formState_ >> fsShowing;
      });
      PlaceForm();
      DoShow();
    }
    if (!life.IsAlive() || !GetShowing()) return;
    static const int cmd[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    const HWND window = GetHandle();
    ShowWindow(window, cmd[windowState_]);
    if (life.IsAlive() && !IsIconic(window)) SetForegroundWindow(window);
  } else {
    DoHide();
    if (!life.IsAlive()) return;
    // A hidden form is activated afresh when it shows again.
    formState_ >> fsActivated;
    if (Screen && Screen->focusedForm_ == this) Screen->focusedForm_ = nullptr;
    ShowWindow(GetHandle(), SW_HIDE);
  }
}

TModalResult TCustomForm::ShowModal() {
  if (GetVisible() || !GetEnabled() || formState_.Contains(fsModal))
    throw EInvalidOperation("Cannot make a visible window modal");
  if (!Application) throw EInvalidOperation("Cannot show a modal window without an application");
  if (HWND captured = GetCapture()) SendMessage(captured, WM_CANCELMODE);
  ReleaseCapture();
  formState_ << fsModal;
  HWND activeWindow = GetActiveWindow();
  // Every other enabled, visible top-level window is disabled while the form runs.
  std::vector<HWND> disabled;
  EnumWindows(
      [&](HWND h, LPARAM) {
        if (h != handle_ && IsWindowVisible(h) && IsWindowEnabled(h)) disabled.push_back(h);
        return TRUE;
      },
      0);
  for (HWND h : disabled) EnableWindow(h, FALSE);
  // A handler of the run may free the form (its show handler, or one that releases it): the run
  // ends with mrCancel, and what the form held is not touched again.
  TComponentLife life(this);
  auto restore = Finally([&] {
    if (life.IsAlive()) {
      // The window the form was shown over owns it only for the run: the form outlives that
      // window, which would otherwise take the form's window with it when it is destroyed.
      if (HandleAllocated()) SetWindowLongPtr(GetHandle(), GWLP_HWNDPARENT, 0);
      formState_ >> fsModal;
    }
    for (HWND h : disabled)
      if (IsWindow(h)) EnableWindow(h, TRUE);
    if (activeWindow && IsWindow(activeWindow)) SetActiveWindow(activeWindow);
  });
  RecreateWnd();          // the owner is the active window while modal
  modalResult_ = mrNone;  // a show handler that closes the form ends the run before it starts
  Show();
  if (!life.IsAlive()) return mrCancel;
  auto hideAfter = Finally([&] {
    if (life.IsAlive()) HandleExceptionsOf(this, [this] { Hide(); });
  });
  SendMessage(GetHandle(), CM_ACTIVATE);
  // A form that is hidden (by its show handler, or later) ends its run: nobody could answer it.
  auto running = [&] {
    if (!life.IsAlive()) return false;
    if (Application->GetTerminated() || !GetVisible())
      modalResult_ = mrCancel;
    else if (modalResult_ != mrNone)
      CloseModal();
    return life.IsAlive() && modalResult_ == mrNone;
  };
  while (running()) Application->HandleMessage();
  if (!life.IsAlive()) return mrCancel;
  // A deactivate handler may free the form once it was answered: the answer stands, and the
  // window it was shown over is active again.
  const TModalResult answer = modalResult_;
  const HWND window = GetHandle();
  SendMessage(window, CM_DEACTIVATE);
  if (!life.IsAlive()) return answer;
  if (GetActiveWindow() != window) activeWindow = nullptr;
  return modalResult_;
}

// A close that fails (its handlers raise: a save on the way out that did not succeed) is shown
// like any other error, and the form stays open and modal with what it holds. A close handler
// that frees the form ends the run.
void TCustomForm::CloseModal() {
  TComponentLife life(this);
  TCloseAction action = caNone;
  const bool ran = HandleExceptionsOf(this, [&] {
    if (!CloseQuery() || !life.IsAlive()) return;
    action = caHide;
    DoClose(action);
  });
  if (!life.IsAlive()) return;
  if (!ran) action = caNone;
  if (action == caNone)
    modalResult_ = mrNone;
  else if (action == caFree)
    Release();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (onCloseQuery_) onCloseQuery_(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (onClose_) onClose_(this, Action);
}

// A close handler may free the form: nothing more is done to it then.
void TCustomForm::Close() {
  if (formState_.Contains(fsModal)) {
    modalResult_ = mrCancel;
    return;
  }
  TComponentLife life(this);
  if (!CloseQuery() || !life.IsAlive()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone || !life.IsAlive()) return;
  if (Application && Application->GetMainForm() == this)
    Application->Terminate();
  else if (action == caHide)
    Hide();
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

namespace {
int AnswerWithDefaultButton(const String&, const String&, UINT Flags) { return DefaultMessageBoxAnswer(Flags); }
}  // namespace

void TCustomForm::WMQueryEndSession(TMessage& Message) {
  Message.Result = TRUE;
  if (!Application || Application->GetMainForm() != this) return;
  const TMessageBoxProc asking = MessageBoxProc;
  if (Message.LParam & ENDSESSION_CRITICAL) MessageBoxProc = AnswerWithDefaultButton;
  auto restore = Finally([&] { MessageBoxProc = asking; });
  bool mayEnd = false;
  HandleExceptionsOf(this, [&] { mayEnd = CloseQuery(); });
  Message.Result = mayEnd;
}

void TCustomForm::WMEndSession(TMessage& Message) {
  if (Message.WParam && Application && Application->GetMainForm() == this) Application->Terminate();
}

void TCustomForm::Release() { PostMessage(GetHandle(), CM_RELEASE); }

void TCustomForm::CMRelease(TMessage& Message) { delete this; }

void TCustomForm::WMSysCommand(TMessage& Message) {
  if ((Message.WParam & 0xFFF0) == SC_MINIMIZE)
    windowState_ = wsMinimized;
  else if ((Message.WParam & 0xFFF0) == SC_MAXIMIZE)
    windowState_ = wsMaximized;
  else if ((Message.WParam & 0xFFF0) == SC_RESTORE)
    windowState_ = wsNormal;
  DefaultHandler(Message);
}

void TCustomForm::WMGetMinMaxInfo(TMessage& Message) {
  DefaultHandler(Message);
  auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  TSizeConstraints* c = GetConstraints();
  if (c->GetMinWidth() > 0) info->ptMinTrackSize.X = c->GetMinWidth();
  if (c->GetMinHeight() > 0) info->ptMinTrackSize.Y = c->GetMinHeight();
  if (c->GetMaxWidth() > 0) info->ptMaxTrackSize.X = c->GetMaxWidth();
  if (c->GetMaxHeight() > 0) info->ptMaxTrackSize.Y = c->GetMaxHeight();
}

// ---- focus ----

// The desktop's activation reaches the form's OnActivate / OnDeactivate as well, not only a modal
// run: a popup form closes when a click elsewhere activates another window. As with the focus
// moving between forms, only a change between windows of the program counts: switching to
// another program (no window of ours takes over) leaves the form's state as it is.
// An activation gives the focus straight back to the active control (SetActive), not first to
// the form's own window as the default handling would: that detour would make the control leave
// and enter again each time the form comes back (after a message box, say), and an editor that
// refuses its value on leaving would report it again and again.
void TCustomForm::WMActivate(TMessage& Message) {
  const bool active = LOWORD(Message.WParam) != WA_INACTIVE;
  if (!active) DefaultHandler(Message);
  SetActive(active);
  if (!HandleAllocated()) return;
  if (active)
    SendMessage(GetHandle(), CM_ACTIVATE);
  else if (Message.LParam)
    SendMessage(GetHandle(), CM_DEACTIVATE);
}

// Each change of activation is told once, however many paths report it (a modal run reports its
// start and end itself too).
void TCustomForm::CMActivate(TMessage&) {
  if (formState_.Contains(fsActivated)) return;
  formState_ << fsActivated;
  Activate();
}

void TCustomForm::CMDeactivate(TMessage&) {
  if (!formState_.Contains(fsActivated)) return;
  formState_ >> fsActivated;
  Deactivate();
}

void TCustomForm::SetActive(bool Value) {
  active_ = Value;
  if (!Value) return;
  if (!activeControl_) activeControl_ = FindNextControl(nullptr, true, true, false);
  SetWindowFocus();
}

void TCustomForm::SetFocus() {
  if (active_) return;
  if (!GetVisible() || !GetEnabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  TWinControl* target = activeControl_ && activeControl_->CanFocus() ? activeControl_ : this;
  ::SetFocus(target->GetHandle());
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
  if (Value == activeControl_) return;
  bool loading = GetComponentState().Contains(csLoading);
  if (Value && (Value == this || Value->GetParentForm() != this || (!loading && !Value->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  activeControl_ = Value;
  if (!loading && active_ && Value) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  bool wasActive = active_;
  if (!Control) {
    SetActiveControl(nullptr);
    return;
  }
  // The exit and enter handlers that the move runs may free Control: the move ends with it.
  if (!Survives(Control, [&] { SetActiveControl(Control); })) return;
  if (!wasActive) {
    if (HandleAllocated() && GetActiveWindow() == handle_) SetWindowFocus();
  } else if (!Control->Focused() && active_) {
    SetWindowFocus();
  }
}

// The focus leaves the controls between the old focus and the common parent (CM_EXIT, innermost
// first) and enters those down to Control (CM_ENTER, outermost first). A handler that moves the
// focus itself (the count changes under us) ends this move: the answer is then false.
// The focus can come back to Control while it is still being focused: an exit handler shows a
// message box, and the form's return gives the focus to its active control, Control. Control
// holds the focus then, so its own focus handling runs (the answer is true); the move under way
// ends, as the count changed.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  Integer count = ++focusCount_;
  // The form's own window taking the focus keeps the active control, which the form's next
  // activation focuses again.
  if (Control != this) activeControl_ = Control;
  if (Screen) Screen->SetFocused(this, Control);
  if (Control->GetControlState().Contains(csFocusing)) return true;
  Control->SetControlState(Control->GetControlState() << csFocusing);
  // The exit and enter handlers may free the control taking the focus: the move ends there.
  TComponentLife life(Control);
  auto reset = Finally([&] {
    if (life.IsAlive()) Control->SetControlState(Control->GetControlState() >> csFocusing);
  });
  auto send = [&](TWinControl* c, UINT msg) {
    c->Perform(msg);
    return focusCount_ == count && life.IsAlive();
  };
  if (!focusedControl_) focusedControl_ = this;
  while (focusedControl_ && focusedControl_ != Control && !focusedControl_->ContainsControl(Control)) {
    TWinControl* leaving = focusedControl_;
    focusedControl_ = leaving->GetParent();
    if (!send(leaving, CM_EXIT)) return false;
  }
  while (focusedControl_ != Control) {
    TWinControl* next = Control;
    while (next->GetParent() != focusedControl_) next = next->GetParent();
    focusedControl_ = next;
    if (!send(next, CM_ENTER)) return false;
  }
  TMessage changed{CM_FOCUSCHANGED, 0, LPARAM(Control), 0};
  Broadcast(changed);
  return true;
}

// A control that goes away or hides gives the focus back to its parent.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (Removing && Control->ContainsControl(focusedControl_)) focusedControl_ = Control->GetParent();
  if (Control->ContainsControl(activeControl_)) {
    TWinControl* parent = Control->GetParent();
    activeControl_ = nullptr;
    if (!Removing && parent && parent != this && parent->CanFocus()) activeControl_ = parent;
    if (Control->HandleAllocated() && (Control->Focused() || IsChild(Control->GetHandle(), GetFocus())) &&
        HandleAllocated())
      ::SetFocus(handle_);
  }
  if (Screen && Screen->activeControl_ && Control->ContainsControl(Screen->activeControl_))
    Screen->activeControl_ = nullptr;
}

// Tab and Shift+Tab move through the form's tab order (stops only); the arrow keys move among
// the siblings of the active control; anything else goes to the children (default and cancel
// buttons answer Enter and Esc there).
void TCustomForm::CMDialogKey(TMessage& Message) {
  if (GetKeyState(VK_MENU) >= 0) {
    switch (Message.WParam) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (activeControl_ && activeControl_->GetParent()) {
          activeControl_->GetParent()->SelectNext(activeControl_,
                                                  Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
          Message.Result = 1;
        }
        return;
    }
  }
  Broadcast(Message);
}

bool TCustomForm::IsShortCut(TMessage& Message) {
  bool handled = false;
  if (onShortCut_) onShortCut_(Message, handled);
  if (handled) return true;
  if (menu_ && menu_->IsShortCut(Message)) return true;
  TShortCut sc = ShortCut(Word(Message.WParam), KeyDataToShiftState(LONG(Message.LParam)));
  for (Integer i = 0; i < GetComponentCount(); ++i)
    if (auto* list = dynamic_cast<TCustomActionList*>(GetComponent(i)); list && list->IsShortCut(sc)) return true;
  return false;
}

void TCustomForm::MouseWheelHandler(TMessage& Message) {
  if (focusedControl_ && focusedControl_ != this)
    Message.Result = focusedControl_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
  else
    TScrollingWinControl::MouseWheelHandler(Message);
}

void TCustomForm::UpdateActions() {
  if (GetComponentState().Contains(csDesigning)) return;
  InitiateAction();
}

// ==== Hint window =====================================================================================

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clInfoBk);
  SetVisible(false);
  if (Screen) GetFont()->Assign(Screen->GetHintFont());
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  Params.WndParent = nullptr;
  Params.WindowClass.style |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void*) {
  TRect r = Rect(0, 0, MaxWidth, 0);
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), GetFont()->GetHandle());
  DrawText(screen.GetDC(), AHint, -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  TRect work = Screen ? Screen->GetWorkAreaRect() : ::Rect(0, 0, 1024, 738);
  if (Rect.Right > work.Right) OffsetRect(Rect, work.Right - Rect.Right, 0);
  if (Rect.Bottom > work.Bottom) OffsetRect(Rect, 0, work.Bottom - Rect.Bottom);
  if (Rect.Left < work.Left) OffsetRect(Rect, work.Left - Rect.Left, 0);
  SetBounds(Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight());
  SetWindowPos(GetHandle(), HWND_TOPMOST, Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

// The hint lets the mouse through to what lies beneath it: a tip shown over the cell under a resting
// mouse is not a window the mouse has moved onto.
void THintWindow::WndProc(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    Message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::WndProc(Message);
}

void THintWindow::Paint() {
  TRect r = GetClientRect();
  r.Left += 2;
  r.Top += 1;
  GetCanvas()->GetFont()->SetColor(clInfoText);
  GetCanvas()->GetBrush()->SetStyle(bsClear);
  String text = GetCaption();
  GetCanvas()->TextRect(r, text, TTextFormat{tfLeft, tfWordBreak, tfNoPrefix});
}

// ==== Screen ==============================================================================================

TScreen::TScreen(TComponent* AOwner)
    : TComponent(AOwner),
      hintFont_(std::make_unique<TFont>()),
      iconFont_(std::make_unique<TFont>()),
      menuFont_(std::make_unique<TFont>()) {
  RegisterFindGlobalComponentProc([](const String& Name) -> TComponent* {
    if (!Screen) return nullptr;
    for (TCustomForm* f : Screen->customForms_)
      if (SameText(f->GetName(), Name)) return f;
    return nullptr;
  });
}

TScreen::~TScreen() {
  if (Screen == this) Screen = nullptr;
}

TForm* TScreen::GetForm(Integer Index) const {
  if (Index < 0 || Index >= GetFormCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return forms_[size_t(Index)];
}

void TScreen::AddForm(TCustomForm* Form) {
  if (std::find(customForms_.begin(), customForms_.end(), Form) != customForms_.end()) return;
  customForms_.push_back(Form);
  if (auto* f = dynamic_cast<TForm*>(Form)) forms_.push_back(f);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  std::erase(customForms_, Form);
  std::erase_if(forms_, [Form](TForm* f) { return static_cast<TCustomForm*>(f) == Form; });
  bool changed = activeCustomForm_ == Form;
  if (activeCustomForm_ == Form) activeCustomForm_ = nullptr;
  if (focusedForm_ == Form) focusedForm_ = nullptr;
  if (activeControl_ && Form->ContainsControl(activeControl_)) activeControl_ = nullptr;
  if (changed) onActiveFormChange_(this);
}

void TScreen::SetFocused(TCustomForm* Form, TWinControl* Control) {
  bool formChanged = activeCustomForm_ != Form;
  bool controlChanged = activeControl_ != Control;
  activeCustomForm_ = Form;
  focusedForm_ = Form;
  activeControl_ = Control;
  if (formChanged) onActiveFormChange_(this);
  if (controlChanged) onActiveControlChange_(this);
}

// Back to crDefault, the window under the mouse shows its own cursor at once, as it would at the
// next move of the mouse; another cursor shows over every window at once.
void TScreen::SetCursor(TCursor Value) {
  cursor_ = Value;
  if (Value == crDefault) {
    POINT p{};
    ::GetCursorPos(&p);
    if (HWND under = WindowFromPoint(p)) {
      const LRESULT hit = SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(WORD(SHORT(p.X)), WORD(SHORT(p.Y))));
      SendMessage(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(WORD(SHORT(hit)), WM_MOUSEMOVE));
      return;
    }
  }
  ::SetCursor(GetCursors(Value));
}

// The stock cursors; crDefault shows the arrow. Entries set by SetCursors replace them.
HCURSOR TScreen::GetCursors(Integer Index) {
  for (auto& [id, handle] : cursors_)
    if (id == Index) return handle;
  static const std::pair<Integer, int> stock[] = {
      {crArrow, IDC_ARROW},          {crCross, IDC_CROSS},       {crIBeam, IDC_IBEAM},    {crSizeNESW, IDC_SIZENESW},
      {crSizeNS, IDC_SIZENS},        {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},  {crUpArrow, IDC_UPARROW},
      {crHourGlass, IDC_WAIT},       {crDrag, IDC_ARROW},        {crNoDrop, IDC_NO},      {crHSplit, IDC_SIZEWE},
      {crVSplit, IDC_SIZENS},        {crMultiDrag, IDC_ARROW},   {crSQLWait, IDC_WAIT},   {crNo, IDC_NO},
      {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},         {crHandPoint, IDC_HAND}, {crSizeAll, IDC_SIZEALL}};
  for (auto [cursor, idc] : stock)
    if (cursor == Index) return LoadCursor(nullptr, idc);
  return Index == crNone ? nullptr : LoadCursor(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(Integer Index, HCURSOR Handle) {
  for (auto& entry : cursors_)
    if (entry.first == Index) {
      entry.second = Handle;
      return;
    }
  cursors_.emplace_back(Index, Handle);
}

Integer TScreen::GetPixelsPerInch() const {
  TWindowDC screen(nullptr);
  return GetDeviceCaps(screen.GetDC(), LOGPIXELSY);
}

Integer TScreen::GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
Integer TScreen::GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::GetWorkAreaRect() const {
  MONITORINFO info;
  GetMonitorInfo(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}
