// The input simulator, the pumps, modal answers and screenshots for tests (TestInput.h).

#include "platform/testing/TestInput.h"

#include <deque>
#include <set>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/rtl/CodePage.h"
#include "platform/windows/BackendHooks.h"

// ==== Mouse =========================================================================================
namespace {

struct TModifierKey {
  UINT Flag;
  int Vk;
};
constexpr TModifierKey kModifierKeys[] = {{MK_SHIFT, VK_SHIFT}, {MK_CONTROL, VK_CONTROL}, {MK_ALT, VK_MENU}};

void PressModifiers(UINT modifiers) {
  for (const TModifierKey& m : kModifierKeys)
    if (modifiers & m.Flag) InjectKey(m.Vk, true);
}

void ReleaseModifiers(UINT modifiers) {
  for (const TModifierKey& m : kModifierKeys)
    if (modifiers & m.Flag) InjectKey(m.Vk, false);
}

POINT ScreenPoint(HWND hwnd, int x, int y) {
  if (!IsWindow(hwnd)) throw EInvalidOperation("The test input's window does not exist");
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

TMouseAction Press(TTestButton b) {
  switch (b) {
    case TTestButton::Right: return TMouseAction::RightDown;
    case TTestButton::Middle: return TMouseAction::MiddleDown;
    default: return TMouseAction::LeftDown;
  }
}

TMouseAction Release(TTestButton b) {
  switch (b) {
    case TTestButton::Right: return TMouseAction::RightUp;
    case TTestButton::Middle: return TMouseAction::MiddleUp;
    default: return TMouseAction::LeftUp;
  }
}

void InjectClick(POINT p, TTestButton button, UINT modifiers) {
  InjectMouse(p.X, p.Y, TMouseAction::Move, modifiers);
  InjectMouse(p.X, p.Y, Press(button), modifiers);
  InjectMouse(p.X, p.Y, Release(button), modifiers);
}

// Input that goes in step by step, each step read before the next: between the steps the queue is
// pumped until idle, and when a step starts a modal loop (the press that moves a window by its
// caption or drags a scroll bar's thumb) a thread timer feeds the rest whenever that loop has run
// dry and waits.
std::deque<std::function<void()>>& Steps() {
  static std::deque<std::function<void()>> steps;
  return steps;
}

void RunNextStep() {
  auto step = std::move(Steps().front());
  Steps().pop_front();
  step();
}

void FeedWaitingLoop(HWND, UINT, UINT_PTR, DWORD) {
  if (!Steps().empty() && !HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_PAINT))) RunNextStep();
}

void RunSteps(std::deque<std::function<void()>> steps) {
  Steps() = std::move(steps);
  UINT_PTR feeder = SetTimer(nullptr, 0, 10, FeedWaitingLoop);
  while (!Steps().empty()) {
    RunNextStep();
    PumpMessages();
  }
  KillTimer(nullptr, feeder);
}

}  // namespace

void MoveMouse(HWND hwnd, int x, int y) {
  POINT p = ScreenPoint(hwnd, x, y);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  PumpMessages();
}

// Moves the mouse to p unless it is there.
void MoveTo(POINT p, UINT modifiers) {
  POINT at{};
  GetCursorPos(&at);
  if (at.X != p.X || at.Y != p.Y) InjectMouse(p.X, p.Y, TMouseAction::Move, modifiers);
}

void MouseDown(HWND hwnd, int x, int y, TTestButton button, UINT modifiers) {
  POINT p = ScreenPoint(hwnd, x, y);
  PressModifiers(modifiers);
  MoveTo(p, modifiers);
  InjectMouse(p.X, p.Y, Press(button), modifiers);
  PumpMessages();
}

void MouseUp(HWND hwnd, int x, int y, TTestButton button, UINT modifiers) {
  POINT p = ScreenPoint(hwnd, x, y);
  MoveTo(p, modifiers);
  InjectMouse(p.X, p.Y, Release(button), modifiers);
  ReleaseModifiers(modifiers);
  PumpMessages();
}

void Click(HWND hwnd, int x, int y, TTestButton button, UINT modifiers) {
  POINT p = ScreenPoint(hwnd, x, y);
  PressModifiers(modifiers);
  InjectClick(p, button, modifiers);
  ReleaseModifiers(modifiers);
  PumpMessages();
}

void DoubleClick(HWND hwnd, int x, int y, TTestButton button, UINT modifiers) {
  POINT p = ScreenPoint(hwnd, x, y);
  PressModifiers(modifiers);
  InjectClick(p, button, modifiers);
  InjectClick(p, button, modifiers);
  ReleaseModifiers(modifiers);
  PumpMessages();
}

namespace {

// The drag of Drag and DragPressingKeys: `held` down from the start, `late` from move `lateStep` on
// (0: never).
void DragSteps(HWND hwnd, POINT from, POINT to, int steps, TTestButton button, UINT held, UINT late, int lateStep) {
  if (steps < 1) throw EInvalidOperation("Drag needs at least one step");
  if (late && (lateStep < 1 || lateStep > steps))
    throw EInvalidOperation("The keys of a drag go down after one of its moves");
  POINT a = ScreenPoint(hwnd, from.X, from.Y), b = ScreenPoint(hwnd, to.X, to.Y);
  // Each move is a step of its own: moves still in the queue would be merged into one.
  std::deque<std::function<void()>> input;
  input.push_back([=] {
    PressModifiers(held);
    InjectMouse(a.X, a.Y, TMouseAction::Move, held);
    InjectMouse(a.X, a.Y, Press(button), held);
  });
  for (int i = 1; i <= steps; ++i) {
    UINT keys = i > lateStep && lateStep > 0 ? held | late : held;
    input.push_back(
        [=] { InjectMouse(a.X + (b.X - a.X) * i / steps, a.Y + (b.Y - a.Y) * i / steps, TMouseAction::Move, keys); });
    if (late && i == lateStep) input.push_back([=] { PressModifiers(late); });
  }
  input.push_back([=] {
    InjectMouse(b.X, b.Y, Release(button), held | late);
    ReleaseModifiers(held | late);
  });
  RunSteps(std::move(input));
}

}  // namespace

void Drag(HWND hwnd, POINT from, POINT to, int steps, TTestButton button, UINT modifiers) {
  DragSteps(hwnd, from, to, steps, button, modifiers, 0, 0);
}

void DragPressingKeys(HWND hwnd, POINT from, POINT to, UINT modifiers, int keyStep, int steps, TTestButton button) {
  DragSteps(hwnd, from, to, steps, button, 0, modifiers, keyStep);
}

void Wheel(int notches) { WheelDelta(notches * WHEEL_DELTA); }

void WheelDelta(int delta) {
  InjectWheel(delta);
  PumpMessages();
}

// ==== Keyboard ======================================================================================
void KeyDown(int vk, UINT modifiers) {
  PressModifiers(modifiers);
  InjectKey(vk, true);
  PumpMessages();
}

void KeyUp(int vk, UINT modifiers) {
  InjectKey(vk, false);
  ReleaseModifiers(modifiers);
  PumpMessages();
}

void PressKey(int vk, UINT modifiers) {
  PressModifiers(modifiers);
  InjectKey(vk, true);
  InjectKey(vk, false);
  ReleaseModifiers(modifiers);
  PumpMessages();
}

void TypeText(const String& utf8) {
  std::u16string text = Utf8ToWide(utf8);
  String committed;  // characters no key types, committed together
  auto commit = [&] {
    if (!committed.empty()) InjectText(committed);
    committed.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i] == u'\n' ? u'\r' : text[i];
    int vk = 0;
    bool shift = false;
    if (c < 0x80 && KeyForCharacter(c, &vk, &shift)) {
      commit();
      PressKey(vk, shift ? UINT(MK_SHIFT) : 0u);
      continue;
    }
    size_t n = (IsHighSurrogate(c) && i + 1 < text.size()) ? 2 : 1;
    committed += WideToUtf8(text.substr(i, n));
    i += n - 1;
  }
  commit();
  PumpMessages();
}

// ==== Pumps =========================================================================================
void PumpMessages(int maxMessages) {
  for (int n = 0;; ++n) {
    if (n > maxMessages)
      throw EInvalidOperation("PumpMessages: the queue is not idle after " + std::to_string(maxMessages) + " messages");
    WindowBackend().WaitForInput(0);  // lets the backend hand over what has already arrived
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) return;
    if (m.message == WM_QUIT) {
      PostQuitMessage(int(m.wParam));
      return;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

namespace {
std::set<UINT_PTR>& ElapsedPumps() {
  static std::set<UINT_PTR> elapsed;
  return elapsed;
}
void PumpElapsed(HWND, UINT, UINT_PTR id, DWORD) { ElapsedPumps().insert(id); }
}  // namespace

void PumpFor(DWORD ms) {
  PumpMessages();
  if (ms == 0) return;
  UINT_PTR id = SetTimer(nullptr, 0, ms, PumpElapsed);
  MSG m;
  while (!ElapsedPumps().count(id)) {
    if (!GetMessage(&m, nullptr, 0, 0)) {
      PostQuitMessage(int(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  KillTimer(nullptr, id);
  ElapsedPumps().erase(id);
  PumpMessages();
}

bool WaitUntil(const std::function<bool()>& predicate, DWORD timeoutMs) {
  DWORD start = WindowBackend().GetTickCount();
  for (;;) {
    PumpMessages();
    if (predicate()) return true;
    DWORD elapsed = WindowBackend().GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    PumpFor(std::min<DWORD>(10, timeoutMs - elapsed));
  }
}

// ==== Screenshots ===================================================================================
namespace {

// The rectangle of the surface as a bitmap of its own.
HBITMAP CutOut(HBITMAP surface, const RECT& r) {
  TPixelBuffer from = GetBitmapPixels(surface);
  RECT bounds{0, 0, from.Width, from.Height}, part;
  if (!IntersectRect(part, r, bounds)) return nullptr;
  HBITMAP bitmap = CreateBitmap(part.Right - part.Left, part.Bottom - part.Top, 1, 32, nullptr);
  TPixelBuffer to = GetBitmapPixels(bitmap);
  for (int y = 0; y < to.Height; ++y)
    std::copy_n(from.Bits + size_t(part.Top + y) * from.Stride + part.Left, to.Width, to.Bits + size_t(y) * to.Stride);
  return bitmap;
}

}  // namespace

bool Screenshot(HWND hwnd, const String& fileName) {
  if (!IsWindow(hwnd)) return false;
  HWND top = GetAncestor(hwnd, GA_ROOT);
  RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  HBITMAP surface = GetWindowSurface(top);
  if (!surface) return false;
  if (hwnd == top) return SaveBitmapAsPng(surface, fileName);
  RECT r, t;
  GetWindowRect(hwnd, &r);
  GetWindowRect(top, &t);
  OffsetRect(r, -t.Left, -t.Top);
  HBITMAP part = CutOut(surface, r);
  if (!part) return false;
  bool saved = SaveBitmapAsPng(part, fileName);
  DeleteObject(part);
  return saved;
}

// ==== Modal answers =================================================================================
// A window that opens modally is noticed when it is shown (WM_WINDOWPOSCHANGED with
// SWP_SHOWWINDOW, seen by a call-window-procedure hook); a thread message posted then is read by
// the modal loop that follows, and reading it (a get-message hook) runs the answer. By then the
// dialog is shown and its loop is running, as a user would find it.
namespace {

struct TModalAnswers {
  std::deque<std::function<void(HWND)>> Waiting;               // for modal windows yet to open
  std::deque<std::pair<HWND, std::function<void(HWND)>>> Due;  // opened, to run in their loop
  UINT Message = 0;
  HHOOK ShowHook = nullptr, ReadHook = nullptr;
};
TModalAnswers& Answers() {
  static TModalAnswers answers;
  return answers;
}

LRESULT WatchShows(int code, WPARAM wParam, LPARAM lParam) {
  TModalAnswers& a = Answers();
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && cwp->message == WM_WINDOWPOSCHANGED && !a.Waiting.empty()) {
    auto* wp = reinterpret_cast<WINDOWPOS*>(cwp->lParam);
    if ((wp->flags & SWP_SHOWWINDOW) && OpensModally(cwp->hwnd)) {
      a.Due.emplace_back(cwp->hwnd, std::move(a.Waiting.front()));
      a.Waiting.pop_front();
      PostThreadMessage(GetCurrentThreadId(), a.Message, 0, 0);
    }
  }
  return CallNextHookEx(a.ShowHook, code, wParam, lParam);
}

LRESULT RunAnswers(int code, WPARAM wParam, LPARAM lParam) {
  TModalAnswers& a = Answers();
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == a.Message && !msg->hwnd) {
    msg->message = WM_NULL;
    while (!a.Due.empty()) {
      auto [dialog, answer] = std::move(a.Due.front());
      a.Due.pop_front();
      if (IsWindow(dialog)) answer(dialog);
    }
  }
  return CallNextHookEx(a.ReadHook, code, wParam, lParam);
}

}  // namespace

void AnswerNextModal(std::function<void(HWND dialog)> answer) {
  TModalAnswers& a = Answers();
  if (!a.ShowHook) {
    a.Message = RegisterWindowMessage("VelmoraTestModalAnswer");
    a.ShowHook = SetWindowsHookEx(WH_CALLWNDPROC, WatchShows, nullptr, GetCurrentThreadId());
    a.ReadHook = SetWindowsHookEx(WH_GETMESSAGE, RunAnswers, nullptr, GetCurrentThreadId());
  }
  a.Waiting.push_back(std::move(answer));
}

size_t PendingModalAnswers() { return Answers().Waiting.size() + Answers().Due.size(); }

void ClearModalAnswers() {
  Answers().Waiting.clear();
  Answers().Due.clear();
}

// ==== The virtual clock =============================================================================
bool TVirtualClockBackend::RunOnWait() const {
  if (!onWait_) return false;
  const std::function<void()> running = onWait_;
  running();
  return true;
}

void TVirtualClockBackend::WaitForInput(DWORD timeoutMs) {
  if (!RunOnWait() && timeoutMs == INFINITE_WAIT && !wakeWaits_)
    throw EInvalidOperation("The test waits for input that nothing will send");
  if (wakeWaits_ && timeoutMs != 0) PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
  if (timeoutMs != INFINITE_WAIT) clock_ += timeoutMs;
}

void TVirtualClockBackend::Pause(DWORD timeoutMs) {
  RunOnWait();
  clock_ += timeoutMs;
}

TVirtualClockBackend::~TVirtualClockBackend() {
  if (localTimeSet_) SetLocalClock(previousClock_);
}

void TVirtualClockBackend::SetLocalTime(TDateTime Moment) {
  if (!localTimeSet_) previousClock_ = GetLocalClock();
  localTime_.Start(Moment);
  localTimeSet_ = true;
  SetLocalClock(&localTime_);
}

TDateTime TVirtualClockBackend::TLocalTime::Now() {
  return moment_ + double(backend_.clock_ - startTick_) / MSecsPerDay;
}

void TVirtualClockBackend::Present(HWND hwnd, HBITMAP, const std::vector<RECT>& dirty, bool) {
  presented_.emplace_back(hwnd, dirty);
}
