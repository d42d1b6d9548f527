// The headless backend, monitors, cursors, beeps and settings broadcasts.

#include <chrono>
#include <condition_variable>

#include "platform/windows/WinInternal.h"

using namespace wm;

// ==== The headless backend ============================================================================
namespace {
struct Waiter {
  std::mutex Lock;
  std::condition_variable Signal;
  bool Woken = false;
};
Waiter& TheWaiter() {
  static Waiter w;
  return w;
}
TWindowBackend& Headless() {
  static TWindowBackend backend;
  return backend;
}
TWindowBackend*& Current() {
  static TWindowBackend* current = nullptr;
  return current;
}
}  // namespace

DWORD TWindowBackend::TickCount() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return DWORD(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1;
}

void TWindowBackend::WaitForInput(DWORD timeoutMs) {
  Waiter& w = TheWaiter();
  std::unique_lock lock(w.Lock);
  auto woken = [&] { return w.Woken; };
  if (timeoutMs == INFINITE_WAIT) w.Signal.wait(lock, woken);
  else w.Signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  w.Woken = false;
}

void TWindowBackend::Wake() {
  Waiter& w = TheWaiter();
  {
    std::lock_guard lock(w.Lock);
    w.Woken = true;
  }
  w.Signal.notify_all();
}

void TWindowBackend::StoreClipboard(const ClipboardContents& contents) { clipboard_ = contents; }
TWindowBackend::ClipboardContents TWindowBackend::LoadClipboard() { return clipboard_; }

void SetWindowBackend(TWindowBackend* backend) { Current() = backend; }
TWindowBackend& WindowBackend() { return Current() ? *Current() : Headless(); }

// ==== Monitors ======================================================================================
namespace {
std::vector<TMonitorConfig>& Monitors() {
  static std::vector<TMonitorConfig> monitors{{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 738}}};
  return monitors;
}
HMONITOR MonitorHandle(size_t index) { return reinterpret_cast<HMONITOR>(uintptr_t(index + 1)); }

long DistanceSquared(const RECT& r, POINT p) {
  long dx = p.X < r.Left ? r.Left - p.X : (p.X >= r.Right ? p.X - r.Right + 1 : 0);
  long dy = p.Y < r.Top ? r.Top - p.Y : (p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0);
  return dx * dx + dy * dy;
}

HMONITOR Fallback(POINT p, DWORD flags) {
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  auto& ms = Monitors();
  size_t best = 0;
  for (size_t i = 1; i < ms.size(); ++i)
    if (DistanceSquared(ms[i].Bounds, p) < DistanceSquared(ms[best].Bounds, p)) best = i;
  return MonitorHandle(best);
}
}  // namespace

void SetMonitors(const std::vector<TMonitorConfig>& monitors) {
  if (monitors.empty()) throw EInvalidOperation("SetMonitors: at least one screen is needed");
  Monitors() = monitors;
  S().Desktop->Rect = S().Desktop->Client = monitors.front().Bounds;
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  auto& ms = Monitors();
  for (size_t i = 0; i < ms.size(); ++i)
    if (PtInRect(ms[i].Bounds, pt)) return MonitorHandle(i);
  return Fallback(pt, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  auto& ms = Monitors();
  long bestArea = 0;
  HMONITOR best = nullptr;
  for (size_t i = 0; i < ms.size(); ++i) {
    RECT x;
    if (!IntersectRect(x, ms[i].Bounds, *rect)) continue;
    long area = long(x.Right - x.Left) * (x.Bottom - x.Top);
    if (area > bestArea) {
      bestArea = area;
      best = MonitorHandle(i);
    }
  }
  return best ? best : Fallback({(rect->Left + rect->Right) / 2, (rect->Top + rect->Bottom) / 2}, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(0);
  return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  size_t i = size_t(reinterpret_cast<uintptr_t>(monitor));
  auto& ms = Monitors();
  if (!info || i == 0 || i > ms.size()) return FALSE;
  info->rcMonitor = ms[i - 1].Bounds;
  info->rcWork = ms[i - 1].WorkArea;
  info->dwFlags = i == 1 ? DWORD(MONITORINFOF_PRIMARY) : 0u;
  return TRUE;
}

// ==== Cursors ======================================================================================
namespace {
struct CursorData {
  int Width = 0, Height = 0;
  POINT HotSpot{};
  std::vector<BYTE> AndMask, XorMask;
};
std::unordered_map<HCURSOR, std::unique_ptr<CursorData>>& Custom() {
  static std::unordered_map<HCURSOR, std::unique_ptr<CursorData>> cursors;
  return cursors;
}
bool IsStock(int id) {
  switch (id) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW:
    case IDC_SIZE: case IDC_ICON: case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE:
    case IDC_SIZENS: case IDC_SIZEALL: case IDC_NO: case IDC_HAND: case IDC_APPSTARTING:
    case IDC_HELP:
      return true;
    default: return false;
  }
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, int id) {
  if (instance || !IsStock(id)) return nullptr;
  return reinterpret_cast<HCURSOR>(uintptr_t(id));  // stock cursors are their own numbers
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height,
                     const void* andMask, const void* xorMask) {
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andMask || !xorMask)
    return nullptr;
  auto data = std::make_unique<CursorData>();
  size_t bytes = size_t((width + 15) / 16 * 2) * size_t(height);
  data->Width = width;
  data->Height = height;
  data->HotSpot = {xHotSpot, yHotSpot};
  data->AndMask.assign(static_cast<const BYTE*>(andMask), static_cast<const BYTE*>(andMask) + bytes);
  data->XorMask.assign(static_cast<const BYTE*>(xorMask), static_cast<const BYTE*>(xorMask) + bytes);
  HCURSOR h = reinterpret_cast<HCURSOR>(data.get());
  Custom()[h] = std::move(data);
  return h;
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (IsStock(int(reinterpret_cast<uintptr_t>(cursor)))) return TRUE;
  if (S().CurrentCursor == cursor) SetCursor(nullptr);
  return Custom().erase(cursor) ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = S();
  HCURSOR old = s.CurrentCursor;
  if (cursor && !IsStock(int(reinterpret_cast<uintptr_t>(cursor))) && !Custom().count(cursor))
    return old;
  s.CurrentCursor = cursor;
  if (old != cursor && s.CursorCount >= 0) WindowBackend().SetCursorShape(cursor);
  return old;
}

HCURSOR GetCursor() { return S().CurrentCursor; }

int ShowCursor(BOOL show) {
  State& s = S();
  s.CursorCount += show ? 1 : -1;
  if (s.CursorCount == -1 || s.CursorCount == 0)
    WindowBackend().SetCursorShape(s.CursorCount >= 0 ? s.CurrentCursor : nullptr);
  return s.CursorCount;
}

BOOL MessageBeep(UINT type) {
  S().Beeps.push_back(type);
  return TRUE;
}

const std::vector<UINT>& BeepLog() { return S().Beeps; }

void BroadcastSettingChange(UINT msg, WPARAM wParam, LPARAM lParam) {
  SendMessage(HWND_BROADCAST, msg, wParam, lParam);
}
