// Window procedures, window classes and windows: creation, destruction, the tree and z-order,
// positions, styles, text, properties, shapes and layered attributes.

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/SystemClassesInternal.h"
#include "platform/windows/WinInternal.h"

// ==== Window procedures =============================================================================
namespace {

struct ProcEntry {
  WNDPROC::Function Fn = nullptr;
  std::function<void(TMessage&)> Method;
  bool Live = true;
  int Running = 0;
};
// Entries never move (deque) and numbers are never reused, so a stale number is detected.
std::deque<ProcEntry>& Procs() {
  static std::deque<ProcEntry> procs;
  return procs;
}
std::unordered_map<WNDPROC::Function, uintptr_t>& FunctionIds() {
  static std::unordered_map<WNDPROC::Function, uintptr_t> ids;
  return ids;
}

}  // namespace

WNDPROC::WNDPROC(Function fn) {
  if (!fn) return;
  auto [it, added] = FunctionIds().try_emplace(fn, 0);
  if (added) {
    Procs().push_back(ProcEntry{fn, {}, true, 0});
    it->second = Procs().size();
  }
  id_ = it->second;
}

LRESULT WNDPROC::operator()(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
  if (id_ == 0) return 0;
  ProcEntry& e = Procs()[id_ - 1];
  if (!e.Live) throw EInvalidPointer("A window procedure was called after FreeObjectInstance");
  if (e.Fn) return e.Fn(hwnd, msg, wParam, lParam);
  TMessage m{msg, wParam, lParam, 0};
  ++e.Running;
  // The object may have freed its own procedure while handling the message.
  auto leave = Finally([&] {
    if (--e.Running == 0 && !e.Live) e.Method = nullptr;
  });
  e.Method(m);
  return m.Result;
}

WNDPROC WNDPROC::FromLongPtr(LONG_PTR value) {
  WNDPROC p;
  if (value > 0 && size_t(value) <= Procs().size() && Procs()[size_t(value) - 1].Live) p.id_ = uintptr_t(value);
  return p;
}

WNDPROC MakeObjectInstance(std::function<void(TMessage&)> method) {
  if (!method) throw EInvalidPointer("MakeObjectInstance needs a method");
  Procs().push_back(ProcEntry{nullptr, std::move(method), true, 0});
  WNDPROC p;
  p.id_ = Procs().size();
  return p;
}

void FreeObjectInstance(WNDPROC proc) {
  if (proc.id_ == 0 || proc.id_ > Procs().size()) return;
  ProcEntry& e = Procs()[proc.id_ - 1];
  if (e.Fn) return;  // plain functions stay registered
  e.Live = false;
  if (e.Running == 0) e.Method = nullptr;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc(hwnd, msg, wParam, lParam);
}

namespace wm {

// ==== State =========================================================================================
namespace {
std::unique_ptr<Window> MakeRoot(State& s, const char* className) {
  auto w = std::make_unique<Window>();
  w->Handle = reinterpret_cast<HWND>(s.NextHandle);
  s.NextHandle += 4;
  w->Style = WS_VISIBLE | WS_CLIPCHILDREN;
  w->Text = className;
  return w;
}
}  // namespace

State& S() {
  static State* state = [] {
    static State s;
    auto desktop = MakeRoot(s, "#32769");
    desktop->Rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    desktop->Client = desktop->Rect;
    s.Desktop = desktop.get();
    s.Windows[desktop->Handle] = std::move(desktop);
    auto root = MakeRoot(s, "Message");
    s.MessageRoot = root.get();
    s.Windows[root->Handle] = std::move(root);
    return &s;
  }();
  return *state;
}

Window* Find(HWND h) {
  if (!h) return nullptr;
  State& s = S();
  auto it = s.Windows.find(h);
  if (it == s.Windows.end()) return nullptr;
  Window* w = it->second.get();
  return (w == s.Desktop || w == s.MessageRoot) ? nullptr : w;
}

Window* TopLevelOf(Window* w) {
  State& s = S();
  while (w && w->Parent && w->Parent != s.Desktop && w->Parent != s.MessageRoot) w = w->Parent;
  return w;
}

bool IsDescendant(Window* ancestor, Window* w) {
  for (; w; w = w->Parent)
    if (w == ancestor) return true;
  return false;
}

DWORD TickNow() { return WindowBackend().GetTickCount(); }

bool Visible(Window* w) {
  State& s = S();
  for (; w && w != s.Desktop && w != s.MessageRoot; w = w->Parent)
    if (!(w->Style & WS_VISIBLE)) return false;
  return w != nullptr;
}

LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessage(w->Handle, msg, wParam, lParam); }

// ==== Geometry =====================================================================================
namespace {
bool IsRoot(Window* w) { return w == S().Desktop || w == S().MessageRoot; }
}  // namespace

POINT WindowOriginOnScreen(Window* w) {
  if (IsRoot(w->Parent)) return {w->Rect.Left, w->Rect.Top};
  POINT p = ClientOriginOnScreen(w->Parent);
  return {p.X + w->Rect.Left, p.Y + w->Rect.Top};
}

POINT ClientOriginOnScreen(Window* w) {
  if (IsRoot(w)) return {0, 0};
  POINT p = WindowOriginOnScreen(w);
  return {p.X + w->Client.Left, p.Y + w->Client.Top};
}

POINT WindowOriginInTop(Window* w) {
  POINT p = WindowOriginOnScreen(w);
  POINT t = WindowOriginOnScreen(TopLevelOf(w));
  return {p.X - t.X, p.Y - t.Y};
}

bool FormFramed(Window* w) {
  if (w->IsChild()) return false;
  // A caption includes the dialog frame; a plain border alone makes no form.
  return (w->Style & (WS_DLGFRAME | WS_THICKFRAME)) || (w->ExStyle & WS_EX_DLGMODALFRAME);
}

int FrameThickness(Window* w) {
  if (w->Style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((w->Style & WS_DLGFRAME) || (w->ExStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  return (w->Style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

int CaptionHeight(Window* w) {
  if (w->IsChild() || (w->Style & WS_CAPTION) != WS_CAPTION) return 0;
  return GetSystemMetrics((w->ExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

RECT NcInsets(Window* w) {
  int frame = FrameThickness(w);
  if (w->ExStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
  if (w->ExStyle & WS_EX_STATICEDGE) frame += GetSystemMetrics(SM_CXBORDER);
  RECT r{frame, frame + CaptionHeight(w), frame, frame};
  if (w->Style & WS_VSCROLL) r.Right += GetSystemMetrics(SM_CXVSCROLL);
  if (w->Style & WS_HSCROLL) r.Bottom += GetSystemMetrics(SM_CYHSCROLL);
  return r;
}

void RecalcClient(Window* w) {
  HWND h = w->Handle;
  NCCALCSIZE_PARAMS p;
  p.rgrc[0] = w->Rect;
  SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  if ((w = Find(h))) TakeClient(w, p.rgrc[0]);
}

void TakeClient(Window* w, RECT c) {
  c.Right = std::max(c.Right, c.Left);
  c.Bottom = std::max(c.Bottom, c.Top);
  w->Client = {c.Left - w->Rect.Left, c.Top - w->Rect.Top, c.Right - w->Rect.Left, c.Bottom - w->Rect.Top};
}

LPARAM ClientSizeParam(Window* w) {
  return MAKELPARAM(WORD(w->Client.Right - w->Client.Left), WORD(w->Client.Bottom - w->Client.Top));
}

LPARAM ClientPosParam(Window* w) { return PointToLParam(w->Rect.Left + w->Client.Left, w->Rect.Top + w->Client.Top); }

// A thin border (WS_BORDER alone) is no caption: drop-downs, hints and popup lists keep the size
// they ask for. A minimized window is no longer sized by its frame.
bool HeldToTrackingSize(const Window* w) {
  if (!w || w->IsChild() || w->Parent != S().Desktop || (w->Style & WS_MINIMIZE)) return false;
  return (w->Style & WS_CAPTION) == WS_CAPTION || (w->Style & WS_THICKFRAME);
}

MINMAXINFO TrackingLimits(HWND h) {
  MINMAXINFO mmi;
  mmi.ptMaxSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = {0x7FFF, 0x7FFF};
  SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

// A window asking for a larger minimum than maximum gets its minimum.
void KeepWithinTracking(const MINMAXINFO& limits, int& cx, int& cy) {
  const POINT& least = limits.ptMinTrackSize;
  const POINT& most = limits.ptMaxTrackSize;
  cx = std::clamp(cx, int(least.X), std::max(int(least.X), int(most.X)));
  cy = std::clamp(cy, int(least.Y), std::max(int(least.Y), int(most.Y)));
}

}  // namespace wm

using namespace wm;

// ==== Window classes ===============================================================================
namespace {
String Key(const String& name) { return LowerCase(name); }

ATOM Register(const WNDCLASSEX& wc) {
  State& s = S();
  if (wc.lpszClassName.empty()) return 0;
  auto& slot = s.Classes[Key(wc.lpszClassName)];
  if (slot) return 0;
  slot = std::make_unique<ClassInfo>();
  ClassInfo& c = *slot;
  c.Def = wc;
  c.Def.cbClsExtra = std::max(0, wc.cbClsExtra);
  c.Def.cbWndExtra = std::max(0, wc.cbWndExtra);
  c.Atom = s.NextAtom++;
  return c.Atom;
}

ClassInfo* FindWindowClass(const String& name) {
  static bool systemClassesRegistered = false;
  if (!systemClassesRegistered) {
    // The system's own classes (EDIT, LISTBOX, ...) exist before any window is created.
    systemClassesRegistered = true;
    RegisterSystemClasses();
  }
  auto it = S().Classes.find(Key(name));
  return it == S().Classes.end() ? nullptr : it->second.get();
}
}  // namespace

ATOM RegisterClass(const WNDCLASS& wc) {
  WNDCLASSEX ex;
  static_cast<WNDCLASS&>(ex) = wc;
  return Register(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX& wc) { return Register(wc); }

BOOL UnregisterClass(const String& className, HINSTANCE) {
  auto it = S().Classes.find(Key(className));
  if (it == S().Classes.end() || it->second->Windows > 0) return FALSE;
  S().Classes.erase(it);
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, const String& className, WNDCLASSEX* wc) {
  ClassInfo* c = FindWindowClass(className);
  if (!c || !wc) return FALSE;
  *wc = c->Def;
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, const String& className, WNDCLASS* wc) {
  WNDCLASSEX ex;
  if (!wc || !GetClassInfoEx(instance, className, &ex)) return FALSE;
  *wc = ex;  // the plain part
  return TRUE;
}

String GetClassName(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->Class->Def.lpszClassName : String();
}

int GetClassName(HWND hwnd, String* name) {
  Window* w = Find(hwnd);
  if (!w || !name) return 0;
  *name = w->Class->Def.lpszClassName;
  return int(name->size());
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WNDCLASSEX& c = w->Class->Def;
  switch (index) {
    case GCL_STYLE: return c.style;
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.hCursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.hbrBackground);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.hIcon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.hIconSm);
    case GCLP_WNDPROC: return ULONG_PTR(c.lpfnWndProc.ToLongPtr());
    case GCL_CBWNDEXTRA: return ULONG_PTR(c.cbWndExtra);
    case GCL_CBCLSEXTRA: return ULONG_PTR(c.cbClsExtra);
    default: return 0;
  }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WNDCLASSEX& c = w->Class->Def;
  ULONG_PTR old = GetClassLongPtr(hwnd, index);
  switch (index) {
    case GCL_STYLE: c.style = UINT(value); break;
    case GCLP_HCURSOR: c.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HBRBACKGROUND: c.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HICON: c.hIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.hIconSm = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c.lpfnWndProc = WNDPROC::FromLongPtr(value); break;
    default: return 0;
  }
  return old;
}

// ==== Z-order =====================================================================================
namespace {

// A child window placed on the desktop stacks as a top-level window does, topmost band included
// (the drop-downs that never activate rely on it).
bool StacksAsTopLevel(Window* w) { return !w->IsChild() || w->Parent == S().Desktop; }
bool IsTopmost(Window* w) { return StacksAsTopLevel(w) && (w->ExStyle & WS_EX_TOPMOST); }

void Unlink(Window* w) {
  if (!w->Parent) return;
  auto& v = w->Parent->Children;
  v.erase(std::remove(v.begin(), v.end(), w), v.end());
}

// Places w among its siblings: after `after`, or at the top/bottom of its band (topmost windows
// stay above the others).
void Place(Window* w, HWND after) {
  auto& v = w->Parent->Children;
  Unlink(w);
  bool topmost = IsTopmost(w);
  auto bandStart = [&] {
    return topmost ? v.begin() : std::find_if(v.begin(), v.end(), [](Window* c) { return !IsTopmost(c); });
  };
  auto bandEnd = [&] {
    return topmost ? std::find_if(v.begin(), v.end(), [](Window* c) { return !IsTopmost(c); }) : v.end();
  };
  if (after == HWND_BOTTOM) {
    v.insert(bandEnd(), w);
    return;
  }
  Window* a = (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) ? nullptr : Find(after);
  if (a && a->Parent == w->Parent && IsTopmost(a) == topmost) {
    v.insert(std::find(v.begin(), v.end(), a) + 1, w);
    return;
  }
  v.insert(bandStart(), w);
}

// Owned windows stay above their owner.
void RaiseOwned(Window* owner) {
  State& s = S();
  std::vector<Window*> owned;
  for (Window* c : s.Desktop->Children)
    if (c->Owner == owner->Handle) owned.push_back(c);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    if (IsTopmost(*it) != IsTopmost(owner)) continue;
    Unlink(*it);
    auto& v = s.Desktop->Children;
    v.insert(std::find(v.begin(), v.end(), owner), *it);
  }
}

}  // namespace

// ==== Creation =====================================================================================
namespace {

// Where a new window goes in the tree, and the window that owns a top-level one.
struct TParentage {
  Window* Parent = nullptr;
  HWND Owner = nullptr;
};

// A child needs a live parent; a top-level window given a parent is owned by that window's
// top-level window. None when the window named does not exist.
std::optional<TParentage> ParentageFor(DWORD style, HWND parent) {
  State& s = S();
  if (parent == HWND_MESSAGE) return TParentage{s.MessageRoot};
  if (style & WS_CHILD) {
    Window* p = Find(parent);
    if (!p) return std::nullopt;
    return TParentage{p};
  }
  if (!parent) return TParentage{s.Desktop};
  Window* owner = Find(parent);
  if (!owner) return std::nullopt;
  return TParentage{s.Desktop, TopLevelOf(owner)->Handle};
}

// Overlapped windows always have a caption and clip their siblings.
DWORD CreationStyle(DWORD style, const TParentage& at) {
  if (!(style & (WS_CHILD | WS_POPUP)) && at.Parent == S().Desktop) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  return style;
}

// CW_USEDEFAULT puts the window at the origin, or gives it no size; sizes are never negative.
RECT CreationRect(int x, int y, int cx, int cy) {
  if (x == CW_USEDEFAULT) x = y = 0;
  if (cx == CW_USEDEFAULT) cx = cy = 0;
  return {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}

// Until WM_NCCALCSIZE is asked, the client area is the whole window.
void SetBounds(Window* w, RECT r) {
  w->Rect = r;
  w->Client = {0, 0, r.Right - r.Left, r.Bottom - r.Top};
}

Window* AddWindow(ClassInfo* cls, DWORD exStyle, DWORD style, const TParentage& at, HMENU menu, HINSTANCE instance,
                  RECT r) {
  State& s = S();
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->Handle = reinterpret_cast<HWND>(s.NextHandle);
  s.NextHandle += 4;
  w->Class = cls;
  ++cls->Windows;
  w->Proc = cls->Def.lpfnWndProc;
  w->Style = style & ~WS_VISIBLE;
  w->ExStyle = exStyle;
  w->Parent = at.Parent;
  w->Owner = at.Owner;
  w->Instance = instance;
  w->Id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
  w->Extra.assign(size_t(cls->Def.cbWndExtra), 0);
  SetBounds(w, r);
  w->RestoreRect = r;  // a window made maximized or minimized is restored to where it was made
  s.Windows[w->Handle] = std::move(owned);
  // A new child goes below its siblings, so that the z-order (GW_CHILD, then GW_HWNDNEXT) follows
  // the order of creation, as tab order and radio groups expect; a new top-level window goes on top.
  Place(w, w->IsChild() ? HWND_BOTTOM : HWND_TOP);
  return w;
}

// A framed top-level window starts within its tracking sizes. False when the window did not
// survive the question.
bool KeepTrackingSize(HWND h, RECT& r) {
  if (!HeldToTrackingSize(Find(h))) return true;
  MINMAXINFO limits = TrackingLimits(h);
  Window* w = Find(h);
  if (!w) return false;
  int cx = r.Right - r.Left, cy = r.Bottom - r.Top;
  KeepWithinTracking(limits, cx, cy);
  r.Right = r.Left + cx;
  r.Bottom = r.Top + cy;
  SetBounds(w, r);
  return true;
}

// WM_NCCREATE, then the client area and the pixels, then WM_CREATE. A window that refuses either
// message is destroyed; false when the window no longer exists.
bool SendCreate(HWND h, CREATESTRUCT& cs) {
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return false;
  }
  Window* w = Find(h);
  if (!w) return false;
  RecalcClient(w);
  if (!(w = Find(h))) return false;
  EnsurePixels(w, false);
  w->NcPending = true;
  ShapeThemedFrame(w);
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return false;
  }
  return Find(h) != nullptr;
}

// The first WM_SIZE and WM_MOVE, the parent's WM_PARENTNOTIFY, and the desktop's own window for a
// top-level one. False when the window did not survive them.
bool AnnounceCreated(HWND h, DWORD exStyle) {
  Window* w = Find(h);
  SendMessage(h, WM_SIZE, SIZE_RESTORED, ClientSizeParam(w));
  if (!(w = Find(h))) return false;
  SendMessage(h, WM_MOVE, 0, ClientPosParam(w));
  if (!(w = Find(h))) return false;
  if (w->IsChild() && !(exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessage(w->Parent->Handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, WORD(w->Id)), reinterpret_cast<LPARAM>(h));
  if (!(w = Find(h))) return false;
  if (w->Parent == S().Desktop) {
    WindowBackend().CreateNativeWindow(h);
    WindowBackend().MoveNativeWindow(h, w->Rect);
  }
  return true;
}

int InitialShow(DWORD style) {
  if (style & WS_MAXIMIZE) return SW_SHOWMAXIMIZED;
  return (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  ClassInfo* cls = FindWindowClass(className);
  if (!cls) return nullptr;
  std::optional<TParentage> at = ParentageFor(style, parent);
  if (!at) return nullptr;
  style = CreationStyle(style, *at);
  RECT r = CreationRect(x, y, cx, cy);
  HWND h = AddWindow(cls, exStyle, style, *at, menu, instance, r)->Handle;
  if (!KeepTrackingSize(h, r)) return nullptr;
  CREATESTRUCT cs{.lpCreateParams = param,
                  .hInstance = instance,
                  .hMenu = menu,
                  .hwndParent = parent,
                  .cy = r.Bottom - r.Top,
                  .cx = r.Right - r.Left,
                  .y = r.Top,
                  .x = r.Left,
                  .style = LONG(style),
                  .lpszName = windowName,
                  .lpszClass = className,
                  .dwExStyle = exStyle};
  if (!SendCreate(h, cs) || !AnnounceCreated(h, exStyle)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(h, InitialShow(style));
  return Find(h) ? h : nullptr;
}

HWND CreateWindow(const String& className, const String& windowName, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, cx, cy, parent, menu, instance, param);
}

// ==== Destruction ==================================================================================
namespace {

void SendDestroy(HWND h) {
  SendMessage(h, WM_DESTROY, 0, 0);
  Window* w = Find(h);
  if (!w) return;
  std::vector<HWND> kids;
  for (Window* c : w->Children) kids.push_back(c->Handle);
  for (HWND k : kids)
    if (Find(k)) SendDestroy(k);
}

void Free(HWND h) {
  Window* w = Find(h);
  if (!w) return;
  std::vector<HWND> kids;
  for (Window* c : w->Children) kids.push_back(c->Handle);
  for (HWND k : kids) Free(k);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  if (!(w = Find(h))) return;
  State& s = S();
  OnDestroyed(w);
  OnWindowGone(w);
  KillTimersFor(h);
  DropMessagesFor(h);
  ReleaseWindowDCs(w);
  FreePixels(w);
  if (w->Shape) DeleteObject(w->Shape);
  if (w->Parent == s.Desktop) WindowBackend().DestroyNativeWindow(h);
  for (Window* other : s.Desktop->Children)
    if (other->Owner == h) other->Owner = nullptr;
  Unlink(w);
  --w->Class->Windows;
  s.Windows.erase(h);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  State& s = S();
  Window* w = Find(hwnd);
  if (!w || w->Destroying) return FALSE;
  w->Destroying = true;
  if (w->IsChild() && !(w->ExStyle & WS_EX_NOPARENTNOTIFY))
    SendMessage(w->Parent->Handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, WORD(w->Id)),
                reinterpret_cast<LPARAM>(hwnd));
  if (!(w = Find(hwnd))) return TRUE;
  if (w->Style & WS_VISIBLE) {
    if (w->IsChild())
      ShowWindow(hwnd, SW_HIDE);
    else
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
  if (!(w = Find(hwnd))) return TRUE;
  if (s.Active == hwnd) ActivateOther(w);
  // Owned windows go first, each completely.
  std::vector<HWND> owned;
  for (Window* c : s.Desktop->Children)
    if (c->Owner == hwnd) owned.push_back(c->Handle);
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = Find(hwnd))) return TRUE;
  ForgetFocusWithin(w);
  if (s.Capture && IsDescendant(w, Find(s.Capture))) ReleaseCapture();
  SendDestroy(hwnd);
  Free(hwnd);
  return TRUE;
}

// ==== Queries =====================================================================================
BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && Visible(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->Style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = Find(parent);
  Window* w = Find(hwnd);
  if (!p || !w) return FALSE;
  for (; w->IsChild() && w->Parent; w = w->Parent)
    if (w->Parent == p) return TRUE;
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->Style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->Style & WS_MAXIMIZE);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Window* w = Find(hwnd);
  if (!w || !placement) return FALSE;
  *placement = WINDOWPLACEMENT{};
  bool sized = w->Style & (WS_MAXIMIZE | WS_MINIMIZE);
  placement->showCmd = (w->Style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                       : (w->Style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                  : SW_SHOWNORMAL;
  placement->rcNormalPosition = sized ? w->RestoreRect : w->Rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  Window* w = Find(hwnd);
  if (!w || !placement) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  if (w->Style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    w->RestoreRect = r;
  } else {
    SetWindowPos(hwnd, nullptr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (Find(hwnd)) ShowWindow(hwnd, int(placement->showCmd));
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (w->IsChild()) return w->Parent->Handle;
  return (w->Style & WS_POPUP) ? w->Owner : nullptr;
}

HWND GetDesktopWindow() { return S().Desktop->Handle; }

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->Parent->Handle;
    case GA_ROOT: return TopLevelOf(w)->Handle;
    case GA_ROOTOWNER: {
      Window* r = TopLevelOf(w);
      while (Window* o = Find(r->Owner)) r = o;
      return r->Handle;
    }
    default: return nullptr;
  }
}

HWND SetParent(HWND hwnd, HWND newParent) {
  State& s = S();
  Window* w = Find(hwnd);
  Window* p = newParent ? Find(newParent) : s.Desktop;
  if (!w || !p || IsDescendant(w, p)) return nullptr;
  Window* old = w->Parent;
  HWND oldHandle = old->Handle;
  if (old == p) return oldHandle;
  MarkDirtyAll(w);
  bool wasTop = old == s.Desktop;
  Rgn covered = CoveredByChild(w);
  Unlink(w);
  Uncover(old, covered);
  w->Parent = p;
  Place(w, HWND_TOP);
  if (wasTop) {
    WindowBackend().DestroyNativeWindow(hwnd);
    if (w->Surface) {
      DeleteObject(w->Surface);
      w->Surface = nullptr;
    }
    w->Dirty.clear();
  }
  if (p == s.Desktop) {
    WindowBackend().CreateNativeWindow(hwnd);
    WindowBackend().MoveNativeWindow(hwnd, w->Rect);
    if (w->Style & WS_VISIBLE) WindowBackend().ShowNativeWindow(hwnd, true);
  }
  MarkDirtyAll(w);
  return oldHandle;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  auto& sib = w->Parent->Children;
  auto it = std::find(sib.begin(), sib.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->Handle;
    case GW_HWNDLAST: return sib.back()->Handle;
    case GW_HWNDNEXT: return (it + 1 != sib.end()) ? (*(it + 1))->Handle : nullptr;
    case GW_HWNDPREV: return it != sib.begin() ? (*(it - 1))->Handle : nullptr;
    case GW_OWNER: return w->Owner;
    case GW_CHILD: return w->Children.empty() ? nullptr : w->Children.front()->Handle;
    case GW_ENABLEDPOPUP:
      for (Window* c : S().Desktop->Children)
        if (c->Owner == hwnd && Visible(c) && !(c->Style & WS_DISABLED)) return c->Handle;
      return nullptr;
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  Window* w = hwnd ? Find(hwnd) : S().Desktop;
  return (w && !w->Children.empty()) ? w->Children.front()->Handle : nullptr;
}

namespace {
// Handles first, calls after, so windows destroyed by the callback are skipped safely.
void CollectDescendants(Window* w, std::vector<HWND>& out) {
  for (Window* c : w->Children) {
    out.push_back(c->Handle);
    CollectDescendants(c, out);
  }
}
BOOL EnumList(const std::vector<HWND>& list, const WNDENUMPROC& proc, LPARAM lParam) {
  for (HWND h : list)
    if (Find(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* p = parent ? Find(parent) : S().Desktop;
  if (!p || !proc) return FALSE;
  std::vector<HWND> list;
  CollectDescendants(p, list);
  return EnumList(list, proc, lParam);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  for (Window* c : S().Desktop->Children) list.push_back(c->Handle);
  return EnumList(list, proc, lParam);
}

HWND FindWindow(const String& className, const String& windowName) {
  for (Window* c : S().Desktop->Children)
    if ((className.empty() || SameText(c->Class->Def.lpszClassName, className)) &&
        (windowName.empty() || c->Text == windowName))
      return c->Handle;
  return nullptr;
}

// ==== Points ======================================================================================
namespace {

// Inside the window's region, and not on a pixel its colour key hides.
bool InShape(Window* w, POINT screen) {
  POINT o = WindowOriginOnScreen(w);
  POINT pt{screen.X - o.X, screen.Y - o.Y};
  if (w->Shape && !PtInRegion(w->Shape, pt.X, pt.Y)) return false;
  return !ColourKeyedAt(w, pt);
}

RECT ScreenRect(Window* w) {
  POINT o = WindowOriginOnScreen(w);
  return {o.X, o.Y, o.X + w->GetWidth(), o.Y + w->GetHeight()};
}

RECT ScreenClient(Window* w) {
  POINT o = ClientOriginOnScreen(w);
  return {o.X, o.Y, o.X + w->Client.Right - w->Client.Left, o.Y + w->Client.Bottom - w->Client.Top};
}

// The deepest visible window under the point, skipping the excluded ones. A disabled child
// stops the search at its parent; a disabled top-level window (one a modal window blocks) at
// itself, so that it refuses the mouse and none of its controls sees it.
Window* Deepest(Window* parent, POINT screen, const std::vector<Window*>& excluded) {
  for (Window* c : parent->Children) {
    if (!(c->Style & WS_VISIBLE) || !PtInRect(ScreenRect(c), screen) || !InShape(c, screen)) continue;
    if (std::find(excluded.begin(), excluded.end(), c) != excluded.end()) continue;
    if (c->Style & WS_DISABLED) {
      if (!c->IsChild()) return c;
      return parent == S().Desktop ? nullptr : parent;
    }
    if (!PtInRect(ScreenClient(c), screen)) return c;
    Window* d = Deepest(c, screen, excluded);
    return d ? d : c;
  }
  return nullptr;
}

}  // namespace

namespace wm {
// The window that mouse input at the point goes to (and WindowFromPoint answers), with its
// hit-test code: a window answering HTTRANSPARENT gives way to the window beneath it.
Window* HitWindow(POINT screen, int* hit) {
  std::vector<Window*> excluded;
  for (;;) {
    Window* w = Deepest(S().Desktop, screen, excluded);
    if (!w) {
      *hit = HTNOWHERE;
      return nullptr;
    }
    HWND h = w->Handle;
    int code = int(SendMessage(h, WM_NCHITTEST, 0, PointToLParam(screen.X, screen.Y)));
    if (!(w = Find(h))) continue;
    if (code != HTTRANSPARENT) {
      *hit = code;
      return w;
    }
    excluded.push_back(w);
  }
}
}  // namespace wm

HWND WindowFromPoint(POINT screenPt) {
  int hit;
  Window* w = HitWindow(screenPt, &hit);
  return w ? w->Handle : nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT clientPt, UINT flags) {
  Window* p = Find(parent);
  if (!p) return nullptr;
  RECT client{0, 0, p->Client.Right - p->Client.Left, p->Client.Bottom - p->Client.Top};
  if (!PtInRect(client, clientPt)) return nullptr;
  for (Window* c : p->Children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(c->Rect, clientPt)) return c->Handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPt) { return ChildWindowFromPointEx(parent, clientPt, CWP_ALL); }

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = hwnd == GetDesktopWindow() ? S().Desktop : Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w == S().Desktop ? w->Rect : ScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = hwnd == GetDesktopWindow() ? S().Desktop : Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, w->Client.Right - w->Client.Left, w->Client.Bottom - w->Client.Top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  pt->X += o.X;
  pt->Y += o.Y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOriginOnScreen(w);
  pt->X -= o.X;
  pt->Y -= o.Y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  Window* f = Find(from);
  Window* t = Find(to);
  POINT a = f ? ClientOriginOnScreen(f) : POINT{};
  POINT b = t ? ClientOriginOnScreen(t) : POINT{};
  int dx = a.X - b.X, dy = a.Y - b.Y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].X += dx;
    points[i].Y += dy;
  }
  return int(MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy))));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  Window probe;
  probe.Style = style & ~(WS_VSCROLL | WS_HSCROLL);
  probe.ExStyle = exStyle;
  probe.Parent = (style & WS_CHILD) ? nullptr : S().Desktop;
  RECT in = NcInsets(&probe);
  // A menu bar of one row, inside the frame above the client area, as WM_NCCALCSIZE lays it out.
  if (menu && !(style & WS_CHILD)) in.Top += GetSystemMetrics(SM_CYMENU);
  rect->Left -= in.Left;
  rect->Top -= in.Top;
  rect->Right += in.Right;
  rect->Bottom += in.Bottom;
  return TRUE;
}

// ==== Positions ====================================================================================
namespace {

// One SetWindowPos on its way: the request and what the window was before it.
struct TPosChange {
  HWND Hwnd = nullptr;
  WINDOWPOS Pos;
  RECT OldRect{}, OldClient{};
  bool WasVisible = false;
  bool Restyled = false;   // the topmost band changed
  bool Restacked = false;  // the order among the siblings changed
};

// What the request leaves out is taken from the window; showing a shown window or hiding a hidden
// one is no change.
void CompleteRequest(const Window* w, WINDOWPOS& wp) {
  if (wp.flags & SWP_NOMOVE) {
    wp.x = w->Rect.Left;
    wp.y = w->Rect.Top;
  }
  if (wp.flags & SWP_NOSIZE) {
    wp.cx = w->GetWidth();
    wp.cy = w->GetHeight();
  }
  if ((wp.flags & SWP_SHOWWINDOW) && (w->Style & WS_VISIBLE)) wp.flags &= ~SWP_SHOWWINDOW;
  if ((wp.flags & SWP_HIDEWINDOW) && !(w->Style & WS_VISIBLE)) wp.flags &= ~SWP_HIDEWINDOW;
}

// WM_WINDOWPOSCHANGING may change the request; the window, or null when it did not survive.
Window* SendChanging(TPosChange& c) {
  if (!(c.Pos.flags & SWP_NOSENDCHANGING))
    SendMessage(c.Hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&c.Pos));
  return Find(c.Hwnd);
}

// The window takes its new rectangle; the area it leaves is due for painting.
void Move(Window* w, TPosChange& c) {
  c.Pos.cx = std::max(c.Pos.cx, 0);
  c.Pos.cy = std::max(c.Pos.cy, 0);
  c.OldRect = w->Rect;
  c.OldClient = w->Client;
  c.WasVisible = Visible(w);
  if (c.WasVisible) MarkDirtyAll(w);
  w->Rect = {c.Pos.x, c.Pos.y, c.Pos.x + c.Pos.cx, c.Pos.y + c.Pos.cy};
}

// A class that redraws on resizing repaints all; the uncovered part of a grown client area is due,
// with the children it uncovers (a clipping parent's invalidation would not reach them). Nothing
// of a hidden window is due: all of it is when it shows.
void InvalidateResized(Window* w, const RECT& oldClient) {
  if (!Visible(w)) return;
  int oldW = oldClient.Right - oldClient.Left, oldH = oldClient.Bottom - oldClient.Top;
  int newW = w->Client.Right - w->Client.Left, newH = w->Client.Bottom - w->Client.Top;
  UINT cs = w->Class->Def.style;
  if (((cs & CS_HREDRAW) && newW != oldW) || ((cs & CS_VREDRAW) && newH != oldH)) InvalidateWhole(w, true);
  if (newW > oldW || newH > oldH) {
    Rgn exposed(RECT{0, 0, newW, newH});
    exposed.Diff(Rgn(RECT{0, 0, oldW, oldH}));
    RedrawWindow(w->Handle, nullptr, exposed.get(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

// A new size or frame asks WM_NCCALCSIZE for the client area; the window, or null when it did not
// survive.
Window* CalcClient(Window* w, TPosChange& c) {
  bool sized = c.OldRect.Right - c.OldRect.Left != c.Pos.cx || c.OldRect.Bottom - c.OldRect.Top != c.Pos.cy;
  if (!sized && !(c.Pos.flags & SWP_FRAMECHANGED)) return w;
  NCCALCSIZE_PARAMS p;
  p.rgrc[0] = w->Rect;
  p.rgrc[1] = c.OldRect;
  p.rgrc[2] = {c.OldRect.Left + c.OldClient.Left, c.OldRect.Top + c.OldClient.Top, c.OldRect.Left + c.OldClient.Right,
               c.OldRect.Top + c.OldClient.Bottom};
  p.lppos = &c.Pos;
  SendMessage(c.Hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
  if (!(w = Find(c.Hwnd))) return nullptr;
  TakeClient(w, p.rgrc[0]);
  EnsurePixels(w, true);
  w->NcPending = true;
  ShapeThemedFrame(w);
  InvalidateResized(w, c.OldClient);
  return w;
}

// The window's place among its siblings (and in or out of the topmost band); its owned windows
// stay above it.
void Restack(Window* w, TPosChange& c) {
  if (c.Pos.flags & SWP_NOZORDER) return;
  const DWORD oldEx = w->ExStyle;
  const std::vector<Window*> oldOrder = w->Parent->Children;
  if (StacksAsTopLevel(w) && c.Pos.hwndInsertAfter == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
  if (StacksAsTopLevel(w) && c.Pos.hwndInsertAfter == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST;
  Place(w, c.Pos.hwndInsertAfter);
  if (w->Parent == S().Desktop && !(c.Pos.flags & SWP_NOOWNERZORDER)) RaiseOwned(w);
  c.Restyled = w->ExStyle != oldEx;
  c.Restacked = w->Parent->Children != oldOrder;
}

void ShowOrHide(Window* w, UINT flags) {
  if (flags & SWP_SHOWWINDOW) {
    w->Style |= WS_VISIBLE;
    // Descendants shown while this window was hidden have never painted: the whole tree is due.
    if (Visible(w)) RedrawWindow(w->Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  if (flags & SWP_HIDEWINDOW) w->Style &= ~WS_VISIBLE;
  if (flags & SWP_FRAMECHANGED) w->NcPending = true;
  if (Visible(w)) MarkDirtyAll(w);
}

// What the resting mouse is over: the window and the point in its client area (found by geometry
// alone: no window is asked anything while windows change).
struct TMouseSpot {
  HWND Under = nullptr;
  POINT At{};
  bool operator==(const TMouseSpot&) const = default;
};

TMouseSpot SpotUnderMouse() {
  const POINT cursor = S().Cursor;
  Window* w = Deepest(S().Desktop, cursor, {});
  if (!w) return {};
  const POINT origin = ClientOriginOnScreen(w);
  return {w->Handle, {cursor.X - origin.X, cursor.Y - origin.Y}};
}

// Whether the change can alter what the resting mouse is over, so that finding that before and
// after it is worth its walk through the windows. The window and everything in it lie in its old
// or new rectangle, and only where its parents' client areas show it; a top-level window put in
// another place of the stack takes its owned windows along, wherever they are.
bool MayChangeUnderMouse(Window* w, const WINDOWPOS& pos) {
  State& s = S();
  if (!(pos.flags & SWP_NOZORDER) && w->Parent == s.Desktop) return true;
  const POINT cursor = s.Cursor, o = ClientOriginOnScreen(w->Parent);
  const RECT before{o.X + w->Rect.Left, o.Y + w->Rect.Top, o.X + w->Rect.Right, o.Y + w->Rect.Bottom};
  const RECT after{o.X + pos.x, o.Y + pos.y, o.X + pos.x + pos.cx, o.Y + pos.y + pos.cy};
  if (!PtInRect(before, cursor) && !PtInRect(after, cursor)) return false;
  for (Window* p = w->Parent; p != s.Desktop; p = p->Parent)
    if (p == s.MessageRoot || !PtInRect(ScreenClient(p), cursor)) return false;
  return true;
}

// A top-level window's native counterpart follows.
void TellBackend(Window* w, const TPosChange& c) {
  if (w->Parent != S().Desktop) return;
  if (c.Restyled) WindowBackend().RestyleNativeWindow(c.Hwnd);
  if (c.OldRect != w->Rect) WindowBackend().MoveNativeWindow(c.Hwnd, w->Rect);
  if (c.Pos.flags & SWP_SHOWWINDOW) WindowBackend().ShowNativeWindow(c.Hwnd, true);
  if (c.Pos.flags & SWP_HIDEWINDOW) WindowBackend().ShowNativeWindow(c.Hwnd, false);
  if (c.Restacked) WindowBackend().RestackNativeWindow(c.Hwnd);
}

// A window that hides takes neither the focus nor the activation with it; the window, or null
// when it did not survive.
Window* LeaveHidden(Window* w, const TPosChange& c) {
  if (!(c.Pos.flags & SWP_HIDEWINDOW) || !c.WasVisible) return w;
  State& s = S();
  Window* focus = Find(s.Focus);
  if (focus && IsDescendant(w, focus)) {
    if (w->IsChild())
      SetFocus(w->Parent->Handle);
    else
      ForgetFocusWithin(w);
  }
  if (!(w = Find(c.Hwnd))) return nullptr;
  if (s.Active == c.Hwnd) ActivateOther(w);
  return Find(c.Hwnd);
}

// WM_WINDOWPOSCHANGED (whose default sends WM_MOVE and WM_SIZE) says whether the client area
// moved or changed size; the window, or null when it did not survive.
Window* SendChanged(Window* w, TPosChange& c) {
  POINT oldClientPos{c.OldRect.Left + c.OldClient.Left, c.OldRect.Top + c.OldClient.Top};
  POINT newClientPos{w->Rect.Left + w->Client.Left, w->Rect.Top + w->Client.Top};
  if (c.OldClient.Right - c.OldClient.Left == w->Client.Right - w->Client.Left &&
      c.OldClient.Bottom - c.OldClient.Top == w->Client.Bottom - w->Client.Top)
    c.Pos.flags |= SWP_NOCLIENTSIZE;
  if (oldClientPos == newClientPos) c.Pos.flags |= SWP_NOCLIENTMOVE;
  SendMessage(c.Hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&c.Pos));
  return Find(c.Hwnd);
}

// A visible top-level window brought forward or shown is activated unless asked not to be.
void ActivateIfAsked(Window* w, UINT flags) {
  bool activate = !(flags & SWP_NOACTIVATE) && w->Parent == S().Desktop && Visible(w) &&
                  (!(flags & SWP_NOZORDER) || (flags & SWP_SHOWWINDOW)) && !(w->ExStyle & WS_EX_NOACTIVATE);
  if (activate) Activate(w->Handle, WA_ACTIVE);
}

// Moves, sizes, reorders, shows or hides; the messages in the platform's order.
BOOL ApplyPos(const WINDOWPOS& request) {
  TPosChange c{request.hwnd, request};
  Window* w = Find(c.Hwnd);
  if (!w) return FALSE;
  CompleteRequest(w, c.Pos);
  if (!(w = SendChanging(c))) return FALSE;
  const bool underMouse = MayChangeUnderMouse(w, c.Pos);
  const TMouseSpot spot = underMouse ? SpotUnderMouse() : TMouseSpot{};
  Rgn covered = CoveredByChild(w);
  Move(w, c);
  if (!(w = CalcClient(w, c))) return FALSE;
  Restack(w, c);
  ShowOrHide(w, c.Pos.flags);
  // A change under the resting mouse makes a mouse move due (TranslateDueMouseMove).
  if (underMouse && SpotUnderMouse() != spot) S().MouseMoveDue = true;
  UncoverParent(w, std::move(covered));
  TellBackend(w, c);
  if (!(w = LeaveHidden(w, c)) || !(w = SendChanged(w, c))) return TRUE;
  ActivateIfAsked(w, c.Pos.flags);
  return TRUE;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ApplyPos(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  bool was = (w->Style & WS_VISIBLE) != 0;
  constexpr DWORD kSized = WS_MAXIMIZE | WS_MINIMIZE;
  const DWORD wasSized = w->Style & kSized;
  UINT flags = SWP_NOSIZE | SWP_NOMOVE;
  auto setState = [&](DWORD add, const RECT* rect) {
    Window* x = Find(hwnd);
    if (!x) return;
    if (!(x->Style & (WS_MAXIMIZE | WS_MINIMIZE))) x->RestoreRect = x->Rect;
    x->Style = (x->Style & ~(WS_MAXIMIZE | WS_MINIMIZE)) | add;
    if (rect) {
      flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
      flags |= SWP_FRAMECHANGED;
    }
  };
  RECT target{};
  switch (cmd) {
    case SW_HIDE:
      if (!was) return FALSE;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE), TRUE;
    case SW_SHOWMAXIMIZED: {
      HMONITOR m = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
      MONITORINFO mi;
      GetMonitorInfo(m, &mi);
      target = w->IsChild() ? RECT{0, 0, w->Parent->Client.Right - w->Parent->Client.Left,
                                   w->Parent->Client.Bottom - w->Parent->Client.Top}
                            : mi.rcWork;
      setState(WS_MAXIMIZE, &target);
      break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      setState(WS_MINIMIZE, nullptr);
      flags |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (w->Style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        target = w->RestoreRect;
        bool wasMax = w->Style & WS_MAXIMIZE;
        w->Style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        if (wasMax) flags = (flags & ~(SWP_NOSIZE | SWP_NOMOVE)) | SWP_FRAMECHANGED;
      }
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: flags |= SWP_NOACTIVATE | SWP_NOZORDER; break;
    default: break;
  }
  if (!(w = Find(hwnd))) return was;
  if (w->IsChild()) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  if (!was) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!Find(hwnd)) return was;
    flags |= SWP_SHOWWINDOW;
  }
  SetWindowPos(hwnd, HWND_TOP, target.Left, target.Top, target.Right - target.Left, target.Bottom - target.Top, flags);
  if ((w = Find(hwnd)) && (flags & SWP_FRAMECHANGED) == 0 && (w->Style & WS_MINIMIZE))
    SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  else if (w && (w->Style & WS_MAXIMIZE))
    SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, ClientSizeParam(w));
  if ((w = Find(hwnd)) && w->Parent == S().Desktop && (w->Style & kSized) != wasSized)
    WindowBackend().SetNativeWindowState(hwnd, (w->Style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                                               : (w->Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                                          : SW_RESTORE);
  return was;
}

// ==== Window data ==================================================================================
namespace {

// A window that stops clipping its children draws under them from now on; it never drew there
// before, and a child that moves away later finds nothing due.
void DrawUnderChildren(Window* w) {
  Rgn covered = CoveredByChildren(w);
  if (!covered.IsEmpty()) RedrawWindow(w->Handle, nullptr, covered.get(), RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
}

LONG_PTR SetStyle(Window* w, int index, DWORD value) {
  HWND h = w->Handle;
  DWORD& field = index == GWL_STYLE ? w->Style : w->ExStyle;
  STYLESTRUCT ss{field, value};
  SendMessage(h, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
  if (!(w = Find(h))) return 0;
  DWORD& f = index == GWL_STYLE ? w->Style : w->ExStyle;
  DWORD old = f;
  Rgn covered = CoveredByChild(w);
  f = ss.styleNew;
  UncoverParent(w, std::move(covered));
  if (index == GWL_STYLE && (old & ~f & WS_CLIPCHILDREN)) DrawUnderChildren(w);
  SendMessage(h, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
  if ((w = Find(h)) && w->Parent == S().Desktop && old != ss.styleNew) WindowBackend().RestyleNativeWindow(h);
  return LONG_PTR(old);
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return LONG_PTR(LONG(w->Style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->ExStyle));
    case GWLP_WNDPROC: return w->Proc.ToLongPtr();
    case GWLP_USERDATA: return w->UserData;
    case GWLP_ID: return w->Id;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->Instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->Parent->Handle : w->Owner);
    default:
      if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->Extra.size()) return 0;
      LONG_PTR v;
      std::memcpy(&v, w->Extra.data() + index, sizeof v);
      return v;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: return SetStyle(w, index, DWORD(value));
    case GWLP_WNDPROC: {
      WNDPROC p = WNDPROC::FromLongPtr(value);
      if (!p) return 0;
      w->Proc = p;
      return old;
    }
    case GWLP_USERDATA: w->UserData = value; return old;
    case GWLP_ID: w->Id = value; return old;
    case GWLP_HINSTANCE: w->Instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT: {
      if (w->IsChild()) return 0;  // SetParent changes a child's parent
      Window* o = Find(reinterpret_cast<HWND>(value));
      w->Owner = o ? TopLevelOf(o)->Handle : nullptr;
      return old;
    }
    default:
      if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->Extra.size()) return 0;
      std::memcpy(w->Extra.data() + index, &value, sizeof value);
      return old;
  }
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w && index >= 0) {
    if (size_t(index) + sizeof(LONG) > w->Extra.size()) return 0;
    LONG v;
    std::memcpy(&v, w->Extra.data() + index, sizeof v);
    return v;
  }
  return LONG(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (w && index >= 0) {
    if (size_t(index) + sizeof(LONG) > w->Extra.size()) return 0;
    LONG old;
    std::memcpy(&old, w->Extra.data() + index, sizeof old);
    std::memcpy(w->Extra.data() + index, &value, sizeof value);
    return old;
  }
  return LONG(SetWindowLongPtr(hwnd, index,
                               index == GWL_STYLE || index == GWL_EXSTYLE ? LONG_PTR(DWORD(value)) : LONG_PTR(value)));
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && w->IsChild()) ? int(w->Id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  Window* p = Find(parent);
  if (!p) return nullptr;
  for (Window* c : p->Children)
    if (c->Id == id) return c->Handle;
  return nullptr;
}

BOOL SetWindowText(HWND hwnd, const String& text) {
  return Find(hwnd) ? BOOL(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()))) : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

String GetWindowText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::vector<char> buf(size_t(n) + 1, 0);
  int got = GetWindowText(hwnd, buf.data(), n + 1);
  return String(buf.data(), size_t(std::max(got, 0)));
}

BOOL SetProp(HWND hwnd, const String& name, HANDLE data) {
  Window* w = Find(hwnd);
  if (!w || name.empty()) return FALSE;
  w->Props[name] = data;
  return TRUE;
}

HANDLE GetProp(HWND hwnd, const String& name) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  auto it = w->Props.find(name);
  return it == w->Props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND hwnd, const String& name) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  auto it = w->Props.find(name);
  if (it == w->Props.end()) return nullptr;
  HANDLE h = it->second;
  w->Props.erase(it);
  return h;
}

// ==== Shapes and layered windows ======================================================================
namespace wm {
void SetShape(Window* w, HRGN rgn) {
  Rgn covered = CoveredByChild(w);
  if (w->Shape && w->Shape != rgn) DeleteObject(w->Shape);
  w->Shape = rgn;
  UncoverParent(w, std::move(covered));
  if (w->ShapeMask) {
    DeleteObject(w->ShapeMask);
    w->ShapeMask = nullptr;
  }
  MarkDirtyAll(w);
}
}  // namespace wm

// A region the program sets replaces the themed frame's; taking it away gives the frame its own
// again.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  SetShape(w, rgn);
  w->FrameShaped = false;
  if (!rgn) ShapeThemedFrame(w);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  Window* w = Find(hwnd);
  if (!w || !w->Shape || !rgn) return ERROR;
  return CombineRgn(rgn, w->Shape, nullptr, RGN_COPY);
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  Window* w = Find(hwnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  Rgn covered = CoveredByChild(w);
  w->LayeredKey = key;
  w->LayeredAlpha = alpha;
  w->LayeredFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
  UncoverParent(w, std::move(covered));
  MarkDirtyAll(w);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  Window* w = Find(hwnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  if (key) *key = w->LayeredKey;
  if (alpha) *alpha = w->LayeredAlpha;
  if (flags) *flags = w->LayeredFlags;
  return TRUE;
}

// ==== Utility windows =================================================================================
namespace {
const char* const kUtilClass = "TPUtilWindow";
}

HWND AllocateHWnd(std::function<void(TMessage&)> method) {
  if (!FindWindowClass(kUtilClass)) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kUtilClass;
    RegisterClass(wc);
  }
  WNDPROC proc = MakeObjectInstance(std::move(method));
  // A hidden top-level popup rather than a message-only window: utility windows listen for
  // broadcasts (settings, colour and theme changes), which message-only windows never get.
  HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!h) {
    FreeObjectInstance(proc);
    return nullptr;
  }
  SetWindowLongPtr(h, GWLP_WNDPROC, proc.ToLongPtr());
  return h;
}

void DeallocateHWnd(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  WNDPROC proc = w->Proc;
  DestroyWindow(hwnd);
  FreeObjectInstance(proc);
}
