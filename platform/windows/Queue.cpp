// The message queue: sending, posting, reading in the platform's priority order (sent, posted,
// input, quit, paint, timer), dispatching, timers, hooks and registered message names.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/rtl/Assert.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/CaptureLoop.h"
#include "platform/windows/OwnMessages.h"
#include "platform/windows/WinInternal.h"

using namespace wm;

namespace {

std::thread::id GuiThread() { return S().GuiThread; }

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if ((lo || hi) && (m.message < lo || m.message > hi)) return false;
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(intptr_t(-1))) return m.hwnd == nullptr;
  Window* f = Find(filter);
  Window* w = Find(m.hwnd);
  return f && w && IsDescendant(f, w);
}

bool TakePosted(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  State& s = S();
  std::lock_guard lock(s.QueueLock);
  for (auto it = s.Posted.begin(); it != s.Posted.end(); ++it) {
    if (!Matches(*it, filter, lo, hi)) continue;
    *out = *it;
    if (remove) s.Posted.erase(it);
    return true;
  }
  return false;
}

bool TakeReady(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  State& s = S();
  for (auto it = s.Ready.begin(); it != s.Ready.end(); ++it) {
    if (!Matches(*it, filter, lo, hi)) continue;
    *out = *it;
    if (remove) s.Ready.erase(it);
    return true;
  }
  return false;
}

// Posted messages, then input, translating raw input one event at a time: translating may post
// (a mouse leave), and what it posts is read in the same call, before the input after it. The
// mouse move due after windows changed under the mouse comes after the raw input.
bool TakePostedOrInput(MSG* out, HWND filter, UINT lo, UINT hi, bool remove, UINT qs) {
  for (;;) {
    if ((qs & QS_POSTMESSAGE) && TakePosted(out, filter, lo, hi, remove)) return true;
    if (!(qs & QS_INPUT)) return false;
    if (TakeReady(out, filter, lo, hi, remove)) return true;
    if (!TranslateNextInput() && !TranslateDueMouseMove()) return false;
  }
}

Timer* DueTimer(HWND filter, UINT lo, UINT hi) {
  State& s = S();
  DWORD now = TickNow();
  Timer* best = nullptr;
  for (Timer& t : s.Timers) {
    if (LONG(now - t.Due) < 0) continue;
    MSG probe{t.Hwnd, WM_TIMER};
    if (!Matches(probe, filter, lo, hi)) continue;
    if (!best || LONG(t.Due - best->Due) < 0) best = &t;
  }
  return best;
}

bool InRange(UINT msg, UINT lo, UINT hi) { return !(lo || hi) || (msg >= lo && msg <= hi); }

// The milliseconds until the next timer or caret blink; INFINITE_WAIT when none.
DWORD NextDue() {
  DWORD now = TickNow();
  LONG best = LONG(CaretNextDue() == INFINITE_WAIT ? 0x7FFFFFFF : LONG(CaretNextDue() - now));
  for (const Timer& t : S().Timers) best = std::min(best, LONG(t.Due - now));
  if (best == 0x7FFFFFFF) return INFINITE_WAIT;
  return DWORD(std::max<LONG>(best, 0));
}

// A handler that sends what makes it send again nests without end. The builds that check
// assertions (VELMORA_MESSAGE_DEPTH_LIMIT set with them) stop there with a clear report, before
// the stack runs out somewhere no report can name; elsewhere this costs nothing. The depth is
// counted for the scope of a message's handling.
#if defined(VELMORA_MESSAGE_DEPTH_LIMIT) && VELMORA_ASSERTIONS
int gMessageDepth = 0;

[[nodiscard]] auto EnterMessage(HWND hwnd, UINT msg) {
  if (gMessageDepth >= VELMORA_MESSAGE_DEPTH_LIMIT)
    std::fprintf(stderr, "window messages nested deeper than %d (message 0x%04X to window %p): unbounded recursion\n",
                 VELMORA_MESSAGE_DEPTH_LIMIT, msg, static_cast<void*>(hwnd));
  VELMORA_ASSERT(gMessageDepth < VELMORA_MESSAGE_DEPTH_LIMIT);
  return SaveAndRestore(gMessageDepth, gMessageDepth + 1);
}
#else
[[nodiscard]] int EnterMessage(HWND, UINT) { return 0; }
#endif

// The top-level windows a broadcast goes to, taken before the first is sent to (a handler may
// create or destroy windows).
std::vector<HWND> BroadcastTargets() {
  std::vector<HWND> tops;
  for (Window* c : S().Desktop->Children) tops.push_back(c->Handle);
  return tops;
}

}  // namespace

// ==== Sending ======================================================================================
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : BroadcastTargets()) SendMessage(h, msg, wParam, lParam);
    return 0;
  }
  if (!Find(hwnd)) return 0;
  if (HasHooks(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp{lParam, wParam, msg, hwnd};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 1, reinterpret_cast<LPARAM>(&cwp));
  }
  // The procedure is looked up after the hooks: one they install gets this very message.
  Window* w = Find(hwnd);
  if (!w) return 0;
  WNDPROC proc = w->Proc;
  [[maybe_unused]] auto nesting = EnterMessage(hwnd, msg);
  LRESULT r = proc(hwnd, msg, wParam, lParam);
  if (HasHooks(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret{r, lParam, wParam, msg, hwnd};
    CallHooks(WH_CALLWNDPROCRET, HC_ACTION, 1, reinterpret_cast<LPARAM>(&ret));
  }
  return r;
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd != HWND_BROADCAST && !Find(hwnd)) return FALSE;
  SendMessage(hwnd, msg, wParam, lParam);
  return TRUE;
}

BOOL InSendMessage() { return FALSE; }
BOOL ReplyMessage(LRESULT) { return FALSE; }

// ==== Posting ======================================================================================
namespace {
BOOL Post(const MSG& m) {
  State& s = S();
  {
    std::lock_guard lock(s.QueueLock);
    s.Posted.push_back(m);
  }
  WindowBackend().Wake();
  return TRUE;
}
}  // namespace

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : BroadcastTargets()) PostMessage(h, msg, wParam, lParam);
    return TRUE;
  }
  if (hwnd && std::this_thread::get_id() == GuiThread() && !Find(hwnd)) return FALSE;
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  return Post(m);
}

DWORD GetCurrentThreadId() { return DWORD(std::hash<std::thread::id>()(std::this_thread::get_id()) & 0x7FFFFFFF) | 1; }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  if (!Find(hwnd)) return 0;
  if (processId) *processId = 1;
  return DWORD(std::hash<std::thread::id>()(GuiThread()) & 0x7FFFFFFF) | 1;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (threadId != (DWORD(std::hash<std::thread::id>()(GuiThread()) & 0x7FFFFFFF) | 1)) return FALSE;
  MSG m;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  return Post(m);
}

void PostQuitMessage(int exitCode) {
  State& s = S();
  std::lock_guard lock(s.QueueLock);
  s.QuitPosted = true;
  s.QuitCode = exitCode;
}

namespace wm {
void DropMessagesFor(HWND hwnd) {
  State& s = S();
  {
    std::lock_guard lock(s.QueueLock);
    std::erase_if(s.Posted, [&](const MSG& m) { return m.hwnd == hwnd; });
  }
  std::erase_if(s.Ready, [&](const MSG& m) { return m.hwnd == hwnd; });
}
}  // namespace wm

// ==== Reading ======================================================================================
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  State& s = S();
  if (!msg) return FALSE;
  UINT qs = removeFlags >> 16;
  if (!qs) qs = QS_ALLINPUT | QS_ALLPOSTMESSAGE;
  bool remove = removeFlags & PM_REMOVE;
  CaretBlink();
  MSG m;
  bool found = TakePostedOrInput(&m, hwnd, filterMin, filterMax, remove, qs);
  if (!found && (qs & QS_POSTMESSAGE)) {
    std::lock_guard lock(s.QueueLock);
    if (s.QuitPosted) {
      m = MSG{nullptr, WM_QUIT, WPARAM(s.QuitCode), 0};
      if (remove) s.QuitPosted = false;
      found = true;
    }
  }
  if (!found && (qs & QS_PAINT) && InRange(WM_PAINT, filterMin, filterMax)) {
    if (Window* w = FindPaintable(s.Desktop, hwnd)) {
      m = MSG{w->Handle, WM_PAINT};
      found = true;
    }
  }
  if (!found && (qs & QS_TIMER)) {
    if (Timer* t = DueTimer(hwnd, filterMin, filterMax)) {
      m = MSG{t->Hwnd, WM_TIMER, t->Id, reinterpret_cast<LPARAM>(t->Proc)};
      if (remove) t->Due = TickNow() + t->Interval;
      found = true;
    }
  }
  if (!found) {
    FlushWindowSurfaces();
    return FALSE;
  }
  if (!m.time) m.time = TickNow();
  if (m.pt == POINT{}) m.pt = s.Cursor;
  if (HasHooks(WH_GETMESSAGE))
    CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&m));
  if (remove) s.Last = m;
  *msg = m;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  while (!PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) WindowBackend().WaitForInput(NextDue());
  return msg->message != WM_QUIT;
}

BOOL WaitMessage() {
  MSG m;
  while (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) WindowBackend().WaitForInput(NextDue());
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  State& s = S();
  UINT bits = 0;
  {
    std::lock_guard lock(s.QueueLock);
    if (!s.Posted.empty()) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    for (const InputEvent& e : s.Input)
      bits |= e.What == InputEvent::Mouse ? (e.Action == TMouseAction::Move ? QS_MOUSEMOVE : QS_MOUSEBUTTON) : QS_KEY;
  }
  if (!s.Ready.empty()) bits |= QS_KEY | QS_MOUSE;
  if (FindPaintable(s.Desktop, nullptr)) bits |= QS_PAINT;
  if (DueTimer(nullptr, 0, 0)) bits |= QS_TIMER;
  bits &= flags;
  return MAKELONG(WORD(bits), WORD(bits));
}

bool PeekOwnMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags,
                    const std::function<bool(const MSG&)>& isIt) {
  MSG next;
  if (!PeekMessage(&next, hwnd, filterMin, filterMax, PM_NOREMOVE) || next.message == WM_QUIT || (isIt && !isIt(next)))
    return false;
  // The same filter takes the message just seen: it is still the first that matches.
  if (removeFlags & PM_REMOVE) PeekMessage(&next, hwnd, filterMin, filterMax, PM_REMOVE);
  msg = next;
  return true;
}

bool DropKeyChar(HWND hwnd, int vk) {
  const int typed = CharForKey(vk, S().SyncKeys);
  MSG taken;
  return typed && PeekOwnMessage(taken, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE,
                                 [typed](const MSG& next) { return next.wParam == WPARAM(typed); });
}

bool PeekSurrogateTrail(HWND hwnd, char16_t lead, MSG& trail, UINT removeFlags) {
  return IsHighSurrogate(lead) && PeekOwnMessage(trail, hwnd, WM_CHAR, WM_CHAR, removeFlags,
                                                 [](const MSG& next) { return IsLowSurrogate(char32_t(next.wParam)); });
}

bool RunCaptureLoop(HWND hwnd, const std::function<TCaptureStep(MSG&)>& step, const std::function<bool()>& keepGoing) {
  for (;;) {
    if (GetCapture() != hwnd || !IsWindow(hwnd) || (keepGoing && !keepGoing())) return false;
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (m.message == WM_QUIT) {
      PostQuitMessage(int(m.wParam));
      return false;
    }
    switch (step(m)) {
      case TCaptureStep::Stop: return true;
      case TCaptureStep::Handled: break;
      case TCaptureStep::Dispatch:
        TranslateMessage(&m);
        DispatchMessage(&m);
        break;
    }
  }
}

namespace wm {
bool PumpOne() {
  MSG m;
  if (!GetMessage(&m, nullptr, 0, 0)) {
    PostQuitMessage(int(m.wParam));
    return false;
  }
  TranslateMessage(&m);
  DispatchMessage(&m);
  return true;
}
}  // namespace wm

LONG GetMessageTime() { return LONG(S().Last.time); }

DWORD GetMessagePos() {
  POINT p = S().Last.pt;
  return MAKELONG(WORD(SHORT(p.X)), WORD(SHORT(p.Y)));
}

// ==== Translating and dispatching =========================================================================
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  int ch = CharForKey(int(msg->wParam), S().SyncKeys);
  if (!ch) return FALSE;
  UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  MSG m = *msg;
  m.message = charMsg;
  m.wParam = WPARAM(ch);
  return Post(m);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a live timer's own procedure is called, never an address taken from lParam alone.
    for (const Timer& t : S().Timers)
      if (t.Hwnd == msg->hwnd && t.Id == msg->wParam && reinterpret_cast<LPARAM>(t.Proc) == msg->lParam) {
        TIMERPROC proc = t.Proc;
        proc(msg->hwnd, WM_TIMER, msg->wParam, TickNow());
        return 0;
      }
    return 0;
  }
  Window* w = Find(msg->hwnd);
  if (!w) return 0;
  WNDPROC proc = w->Proc;
  [[maybe_unused]] auto nesting = EnterMessage(msg->hwnd, msg->message);
  return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ==== Timers =======================================================================================
namespace {
constexpr UINT kMinimumInterval = 10;
constexpr UINT kMaximumInterval = 0x7FFFFFFF;
}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  State& s = S();
  if (hwnd && !Find(hwnd)) return 0;
  elapse = std::clamp(elapse, kMinimumInterval, kMaximumInterval);
  auto same = [&](const Timer& t) { return t.Hwnd == hwnd && t.Id == id; };
  auto it = std::find_if(s.Timers.begin(), s.Timers.end(), same);
  if (!hwnd && it == s.Timers.end()) id = s.NextTimerId++;
  if (it == s.Timers.end()) {
    s.Timers.push_back(Timer{hwnd, id, elapse, proc, 0});
    it = s.Timers.end() - 1;
  }
  it->Interval = elapse;
  it->Proc = proc;
  it->Due = TickNow() + elapse;
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  State& s = S();
  auto it =
      std::find_if(s.Timers.begin(), s.Timers.end(), [&](const Timer& t) { return t.Hwnd == hwnd && t.Id == id; });
  if (it == s.Timers.end()) return FALSE;
  s.Timers.erase(it);
  // A WM_TIMER already read from the timer but not yet dispatched stays; the platform does the same.
  return TRUE;
}

namespace wm {
void KillTimersFor(HWND hwnd) {
  std::erase_if(S().Timers, [&](const Timer& t) { return t.Hwnd == hwnd; });
}
}  // namespace wm

// ==== Hooks ========================================================================================
namespace {
uintptr_t& NextHook() {
  static uintptr_t next = 0x100;
  return next;
}
bool KnownHook(int kind) {
  switch (kind) {
    case WH_MSGFILTER:
    case WH_KEYBOARD:
    case WH_GETMESSAGE:
    case WH_CALLWNDPROC:
    case WH_MOUSE:
    case WH_CALLWNDPROCRET: return true;
    default: return false;
  }
}
// The hook after `after` (or the first) of the kind; the most recently installed runs first.
const Hook* NextOfKind(int kind, HHOOK after) {
  auto& hooks = S().Hooks;
  auto it = hooks.begin();
  if (after) {
    it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.Handle == after; });
    if (it == hooks.end()) return nullptr;
    ++it;
  }
  it = std::find_if(it, hooks.end(), [&](const Hook& h) { return h.Kind == kind; });
  return it == hooks.end() ? nullptr : &*it;
}
}  // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (!proc || !KnownHook(idHook)) return nullptr;
  HHOOK h = reinterpret_cast<HHOOK>(NextHook()++);
  auto& hooks = S().Hooks;
  hooks.insert(hooks.begin(), Hook{h, idHook, proc});
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = S().Hooks;
  auto n = std::erase_if(hooks, [&](const Hook& h) { return h.Handle == hook; });
  return n ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto it = std::find_if(S().Hooks.begin(), S().Hooks.end(), [&](const Hook& h) { return h.Handle == hook; });
  if (it == S().Hooks.end()) return 0;
  const Hook* next = NextOfKind(it->Kind, hook);
  if (!next) return 0;
  HOOKPROC proc = next->Proc;
  return proc(code, wParam, lParam);
}

namespace wm {
bool HasHooks(int kind) {
  for (const Hook& h : S().Hooks)
    if (h.Kind == kind) return true;
  return false;
}

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam) {
  const Hook* first = NextOfKind(kind, nullptr);
  if (!first) return 0;
  HOOKPROC proc = first->Proc;
  return proc(code, wParam, lParam);
}
}  // namespace wm

BOOL CallMsgFilter(MSG* msg, int code) {
  if (!msg || !HasHooks(WH_MSGFILTER)) return FALSE;
  return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

// ==== Registered names ================================================================================
namespace {
std::vector<String>& Names() {
  static std::vector<String> names;
  return names;
}
}  // namespace

namespace wm {
UINT RegisterName(const String& name) {
  if (name.empty()) return 0;
  auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return UINT(0xC000 + i);
  if (names.size() >= 0x3FFF) return 0;
  names.push_back(name);
  return UINT(0xC000 + names.size() - 1);
}

String RegisteredName(UINT id) {
  auto& names = Names();
  if (id < 0xC000 || id - 0xC000 >= names.size()) return String();
  return names[id - 0xC000];
}
}  // namespace wm

UINT RegisterWindowMessage(const String& name) { return RegisterName(name); }
