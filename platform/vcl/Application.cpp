// The application object: the message loop, idle work (mouse tracking, hints, actions),
// exceptions and message boxes; the class registration for descriptions.

#include <cstdio>
#include <exception>
#include <fstream>

#include <unistd.h>

#include "platform/graphics/ImgList.h"
#include "platform/rtl/Memory.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

VCL_IMPLEMENT_CLASS(TApplication)

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

int DefaultMessageBoxAnswer(UINT Flags) {
  static const int first[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
  static const int second[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
  static const int third[] = {IDOK, IDCANCEL, IDIGNORE, IDCANCEL, IDNO, IDCANCEL};
  UINT set = Flags & 0xF;
  if (set > 5) set = 0;
  switch (Flags & 0xF00) {
    case MB_DEFBUTTON2: return second[set];
    case MB_DEFBUTTON3: return third[set];
    default: return first[set];
  }
}

namespace {
int WriteMessageToStandardError(const String& Text, const String& Caption, UINT Flags) {
  std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
  return DefaultMessageBoxAnswer(Flags);
}
}  // namespace

TMessageBoxProc MessageBoxProc = WriteMessageToStandardError;

void RegisterVclClasses() {
  RegisterClasses({TControl::StaticClass(), TWinControl::StaticClass(), TGraphicControl::StaticClass(),
                   TCustomControl::StaticClass(), TScrollingWinControl::StaticClass(), TScrollBox::StaticClass(),
                   TCustomForm::StaticClass(), TForm::StaticClass(), THintWindow::StaticClass(),
                   TBasicAction::StaticClass(), TContainedAction::StaticClass(), TCustomAction::StaticClass(),
                   TAction::StaticClass(), TCustomActionList::StaticClass(), TActionList::StaticClass(),
                   TTimer::StaticClass(), TDataModule::StaticClass(), TImageList::StaticClass()});
  RegisterExtCtrlsClasses();
  RegisterMenuClasses();
  RegisterComCtrlsClasses();
  RegisterDialogClasses();
  RegisterStdCtrlsClasses();
  RegisterGridClasses();
  RegisterStdActionClasses();
  RegisterDBCtrlsClasses();
}

namespace {
// The program's name without folder and extension: the default title.
String ProgramName() {
  std::ifstream cmd("/proc/self/cmdline");
  String arg0;
  std::getline(cmd, arg0, '\0');
  size_t slash = arg0.find_last_of('/');
  String name = slash == String::npos ? arg0 : arg0.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == String::npos || dot == 0 ? name : name.substr(0, dot);
}

constexpr UINT_PTR kHintTimer = 1;
}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), title_(ProgramName()) {
  if (!Application) {
    Application = this;
    ApplicationHandleException = [](TObject* Sender) { Application->HandleException(Sender); };
  }
  KeepFreedMemoryForReuse();
  RegisterVclClasses();
  if (!Screen) Screen = new TScreen(this);
}

TApplication::~TApplication() {
  StopHintTimer();
  // The forms go first (they are owned components), while Screen and the handle still exist.
  DestroyComponents();
  if (handle_) DeallocateHWnd(handle_);
  if (Application != this) return;
  Application = nullptr;
  ApplicationHandleException = nullptr;
}

String TApplication::GetExeName() const {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? String(buf, size_t(n)) : String();
}

HWND TApplication::GetHandle() {
  if (!handle_) handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  return handle_;
}

void TApplication::WndProc(TMessage& Message) {
  try {
    if (Message.Msg == WM_TIMER && Message.WParam == kHintTimer) {
      HintTimerExpired();
      return;
    }
    Message.Result = DefWindowProc(handle_, Message.Msg, Message.WParam, Message.LParam);
  } catch (...) {
    HandleException(this);
  }
}

bool TApplication::GetActive() const {
  HWND active = GetActiveWindow();
  return active && FindControl(active);
}

void TApplication::Minimize() {
  if (minimized_) return;
  minimized_ = true;
  hiddenByMinimize_.clear();
  for (Integer i = 0; Screen && i < Screen->GetCustomFormCount(); ++i) {
    TCustomForm* form = Screen->GetCustomForm(i);
    if (!form->HandleAllocated() || !IsWindowVisible(form->GetHandle())) continue;
    if (form == mainForm_) {
      ShowWindow(form->GetHandle(), SW_MINIMIZE);
    } else {
      ShowWindow(form->GetHandle(), SW_HIDE);
      hiddenByMinimize_.push_back(form->GetHandle());
    }
  }
  if (onMinimize_) onMinimize_(this);
}

void TApplication::Restore() {
  if (!minimized_) return;
  minimized_ = false;
  if (mainForm_ && mainForm_->HandleAllocated() && IsIconic(mainForm_->GetHandle()))
    ShowWindow(mainForm_->GetHandle(), SW_RESTORE);
  for (HWND form : hiddenByMinimize_)
    if (IsWindow(form)) ShowWindow(form, SW_SHOWNA);
  hiddenByMinimize_.clear();
  if (onRestore_) onRestore_(this);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == mainForm_) mainForm_ = nullptr;
  if (AComponent == mouseControl_) mouseControl_ = nullptr;
  if (AComponent == hintControl_) {
    hintControl_ = nullptr;
    CancelHint();
  }
  if (AComponent == hintWindow_) hintWindow_ = nullptr;
}

// ---- forms and the loop ----

TComponent* TApplication::CreateForm(TClass InstanceClass) {
  auto* instance = static_cast<TComponent*>(InstanceClass->Create(this));
  if (!mainForm_)
    if (auto* form = dynamic_cast<TForm*>(instance)) {
      form->HandleNeeded();
      mainForm_ = form;
    }
  return instance;
}

void TApplication::Run() {
  if (mainForm_) mainForm_->SetVisible(true);
  while (!terminated_) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Terminate() { PostQuitMessage(0); }

namespace {

bool IsButtonPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
  }
}

}  // namespace

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  // A press can arrive before the loop was idle after the move that brought the mouse there (a
  // quick move and click): the control under the mouse hears that it entered before the press, as
  // it would have had the loop been idle in between, so the press is not undone by it afterwards.
  if (IsButtonPress(Msg.message)) DoMouseIdle();
  bool handled = false;
  if (onMessage_) onMessage_(Msg, handled);
  if (!IsHintMsg(Msg) && !handled && !IsKeyMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {}
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Idle() {
  TControl* control = DoMouseIdle();
  if (showHint_ && !control) CancelHint();
  SetHint(control ? GetLongHint(control->GetHint()) : String());
  bool done = true;
  try {
    if (onIdle_) onIdle_(this, done);
    if (done) DoActionIdle();
  } catch (...) {
    HandleException(this);
  }
  FreeDeviceContexts();
  if (done) WaitMessage();
}

TControl* TApplication::DoMouseIdle() {
  POINT p{};
  GetCursorPos(&p);
  TControl* target = FindDragTarget(p, true);
  if (target != mouseControl_) {
    TControl* old = mouseControl_;
    mouseControl_ = target;
    if (old) old->Perform(CM_MOUSELEAVE);
    if (mouseControl_) mouseControl_->Perform(CM_MOUSEENTER);
  }
  return mouseControl_;
}

void TApplication::DoActionIdle() {
  if (!Screen) return;
  for (Integer i = 0; i < Screen->GetCustomFormCount(); ++i) {
    TCustomForm* form = Screen->GetCustomForm(i);
    if (form->HandleAllocated() && IsWindowVisible(form->GetHandle()) && IsWindowEnabled(form->GetHandle()))
      form->UpdateActions();
  }
}

bool TApplication::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  if (onActionExecute_) onActionExecute_(Action, handled);
  return handled;
}

bool TApplication::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (onActionUpdate_) onActionUpdate_(Action, handled);
  return handled;
}

bool TApplication::IsShortCut(TMessage& Message) {
  bool handled = false;
  if (onShortCut_) onShortCut_(Message, handled);
  return handled;
}

// Key messages go first to the control of the window (or of its nearest ancestor that is one)
// as CN_KEYDOWN etc.; a non-zero answer consumes them (dialog keys, shortcuts).
bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  HWND wnd = GetCapture();
  if (!wnd) {
    wnd = Msg.hwnd;
    while (wnd && !FindControl(wnd)) wnd = GetParent(wnd);
    if (!wnd) wnd = Msg.hwnd;
  }
  return wnd && SendMessage(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::IsHintMsg(MSG& Msg) {
  if (hintActive_ && ((Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) || Msg.message == WM_LBUTTONDOWN ||
                      Msg.message == WM_RBUTTONDOWN || Msg.message == WM_MBUTTONDOWN || Msg.message == WM_ACTIVATE ||
                      Msg.message == WM_NCLBUTTONDOWN))
    CancelHint();
  return false;
}

// ---- exceptions and boxes ----

void TApplication::HandleException(TObject* Sender) {
  if (HWND captured = GetCapture()) SendMessage(captured, WM_CANCELMODE);
  try {
    throw;
  } catch (const EAbort&) {
  } catch (Exception& e) {
    if (onException_)
      onException_(Sender, &e);
    else
      ShowException(e);
  } catch (const std::exception& e) {
    Exception wrapped(e.what());
    if (onException_)
      onException_(Sender, &wrapped);
    else
      ShowException(wrapped);
  }
}

// The message ends with a full stop unless it ends with punctuation already.
namespace {

// Whether a message already ends its sentence with a full-width stop, exclamation or question mark
// (a Chinese message), to which a further '.' would be a second end.
bool EndsWithFullWidthStop(const String& Message) {
  for (const char* stop : {"。", "！", "？"})
    if (Message.ends_with(stop)) return true;
  return false;
}

}  // namespace

void TApplication::ShowException(const Exception& E) {
  String msg = E.GetMessage();
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.' && !EndsWithFullWidthStop(msg)) msg += '.';
  MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
  return MessageBoxProc(Text, Caption, Flags);
}

// ---- hints ----

void TApplication::SetHint(const String& Value) {
  if (Value == hint_) return;
  hint_ = Value;
  if (onHint_) onHint_(this);
}

void TApplication::SetShowHint(bool Value) {
  showHint_ = Value;
  if (!Value) CancelHint();
}

void TApplication::StartHintTimer(Integer Value) {
  StopHintTimer();
  SetTimer(GetHandle(), kHintTimer, UINT(Value), nullptr);
  hintTimerRunning_ = true;
}

void TApplication::StopHintTimer() {
  if (hintTimerRunning_ && handle_) KillTimer(handle_, kHintTimer);
  hintTimerRunning_ = false;
}

namespace {
// The control whose hint shows over one: itself, or the nearest parent that shows hints (a
// control hosting another, such as an editor its inner edit, gives the hint for it).
TControl* HintControlOf(TControl* Control) {
  while (Control && !Control->GetShowHint()) Control = Control->GetParent();
  return Control;
}
}  // namespace

// A mouse move over a control that shows hints starts the pause (CM_HINTSHOWPAUSE may change
// it); leaving a shown hint's cursor rectangle (another control, or another part of the same one)
// hides it at once, and the next hint follows quickly (HintShortPause). A control without a hint
// text of its own may still give one when CM_HINTSHOW asks (a text it clips). While the pause
// runs, a move within the control keeps it, unless the control gives a pause of its own for the
// point the mouse moved to (a grid's cell that shows its tip at once): that one runs from there.
void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  if (!showHint_) return;
  POINT p{};
  GetCursorPos(&p);
  // The hint is the one of the control under the mouse, as ActivateHint finds it: a disabled
  // control too, whose messages its parent receives, since its hint often says why it is disabled.
  if (TControl* under = FindDragTarget(p, true)) Control = under;
  Control = HintControlOf(Control);
  if (hintActive_ && Control == hintControl_) {
    TPoint local = Control->ScreenToClient(p);
    if (PtInRect(hintCursorRect_, local)) return;
  } else if (Control == hintControl_ && hintTimerRunning_) {
    Integer pause = hintPause_;
    Control->Perform(CM_HINTSHOWPAUSE, 0, LPARAM(&pause));
    if (pause != hintPause_) StartHintTimer(pause);
    return;
  }
  bool wasActive = hintActive_;
  if (Control != hintControl_ || wasActive) CancelHint();
  hintControl_ = Control;
  if (!Control || !Control->GetShowHint()) return;
  Integer pause = wasActive ? hintShortPause_ : hintPause_;
  Control->Perform(CM_HINTSHOWPAUSE, wasActive ? 1 : 0, LPARAM(&pause));
  hintTimerKind_ = HintTimerKind::Show;
  StartHintTimer(pause);
}

void TApplication::HintTimerExpired() {
  StopHintTimer();
  if (hintTimerKind_ == HintTimerKind::Hide) {
    CancelHint();
    return;
  }
  POINT p{};
  GetCursorPos(&p);
  ActivateHint(p);
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
  TControl* control = HintControlOf(FindDragTarget(CursorPos, true));
  if (!control || control != hintControl_ || !control->GetShowHint()) return;
  THintInfo info;
  info.HintControl = control;
  info.HintWindowClass = THintWindow::StaticClass();
  info.HintPos = {CursorPos.X, CursorPos.Y + 20};
  info.HintMaxWidth = Screen ? Screen->GetWidth() : 1024;
  info.HintColor = hintColor_;
  info.CursorRect = control->GetClientRect();
  info.CursorPos = control->ScreenToClient(CursorPos);
  info.HideTimeout = hintHidePause_;
  info.HintStr = GetShortHint(control->GetHint());
  bool canShow = control->Perform(CM_HINTSHOW, 0, LPARAM(&info)) == 0;
  if (canShow && onShowHint_) onShowHint_(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) return;
  // A control may ask for a hint window of its own class: the one kept is replaced when it differs.
  if (hintWindow_ && hintWindow_->ClassType() != info.HintWindowClass) delete hintWindow_;
  if (!hintWindow_) hintWindow_ = static_cast<THintWindow*>(info.HintWindowClass->Create(this));
  hintWindow_->SetColor(info.HintColor);
  TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  OffsetRect(r, info.HintPos.X, info.HintPos.Y);
  hintWindow_->ActivateHint(r, info.HintStr);
  hintActive_ = true;
  hintCursorRect_ = info.CursorRect;
  if (info.HideTimeout > 0) {
    hintTimerKind_ = HintTimerKind::Hide;
    StartHintTimer(info.HideTimeout);
  }
}

void TApplication::CancelHint() {
  StopHintTimer();
  if (hintWindow_ && hintWindow_->HandleAllocated()) ShowWindow(hintWindow_->GetHandle(), SW_HIDE);
  hintActive_ = false;
}
