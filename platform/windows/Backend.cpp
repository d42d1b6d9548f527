// The headless backend, monitors, cursors (stock, made and loaded from resources), beeps and
// settings broadcasts.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ScreenMetrics.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SyncObjs.h"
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

// The program's one clock: message times and the rtl's GetTickCount read the same milliseconds.
DWORD TWindowBackend::GetTickCount() { return DWORD(::GetTickCount()); }

void TWindowBackend::WaitForInput(DWORD timeoutMs) {
  Waiter& w = TheWaiter();
  std::unique_lock lock(w.Lock);
  auto woken = [&] { return w.Woken; };
  if (timeoutMs == INFINITE_WAIT)
    w.Signal.wait(lock, woken);
  else
    w.Signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  w.Woken = false;
}

void TWindowBackend::Pause(DWORD timeoutMs) { std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs)); }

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

void SetWindowBackend(TWindowBackend* Value) { Current() = Value; }
TWindowBackend& WindowBackend() { return Current() ? *Current() : Headless(); }

// ==== Monitors ======================================================================================
namespace {
// The monitors are the one record of the screens; the primary one's rectangles are pushed into
// the graphics layer's metrics (ScreenMetrics.h), whose defaults they start from.
std::vector<TMonitorConfig>& Monitors() {
  static std::vector<TMonitorConfig> monitors = [] {
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return std::vector<TMonitorConfig>{
        {RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, work}};
  }();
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

void SetMonitors(const std::vector<TMonitorConfig>& Value) {
  if (Value.empty()) throw EInvalidOperation("SetMonitors: at least one screen is needed");
  Monitors() = Value;
  SetPrimaryScreenMetrics(Value.front().Bounds, Value.front().WorkArea);
  S().Desktop->Rect = S().Desktop->Client = Value.front().Bounds;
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
std::unordered_map<HCURSOR, std::unique_ptr<TCursorImage>>& Custom() {
  static std::unordered_map<HCURSOR, std::unique_ptr<TCursorImage>> cursors;
  return cursors;
}
// Cursors loaded from resources, by upper-case name: shared, never destroyed.
std::unordered_map<String, HCURSOR>& Shared() {
  static std::unordered_map<String, HCURSOR> cursors;
  return cursors;
}
bool IsStock(int id) {
  switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_UPARROW:
    case IDC_SIZE:
    case IDC_ICON:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
    case IDC_SIZEALL:
    case IDC_NO:
    case IDC_HAND:
    case IDC_APPSTARTING:
    case IDC_HELP: return true;
    default: return false;
  }
}
bool IsShared(HCURSOR cursor) {
  for (const auto& [name, h] : Shared())
    if (h == cursor) return true;
  return false;
}

HCURSOR Keep(std::unique_ptr<TCursorImage> image) {
  HCURSOR h = reinterpret_cast<HCURSOR>(image.get());
  Custom()[h] = std::move(image);
  return h;
}

// One pixel of a cursor from its AND (transparent) and XOR (colour) parts: opaque colour, clear,
// or an inverting pixel, which the desktop shows black.
uint32_t CursorPixel(bool transparent, uint32_t color) {
  if (!transparent) return 0xFF000000u | color;
  return color ? 0xFF000000u : 0u;
}

uint16_t U16(const Byte* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const Byte* p) { return uint32_t(U16(p)) | (uint32_t(U16(p + 2)) << 16); }

// A cursor file is an icon file whose entries carry hot spots. The entry nearest the system cursor
// size is read as a one-image icon file (the icon reader decodes its bitmap and AND mask).
std::unique_ptr<TCursorImage> ReadCursorFile(const Byte* data, size_t size) {
  auto invalid = [] { return EInvalidGraphic("Cursor resource is not a valid cursor file"); };
  if (size < 6 || U16(data) != 0 || U16(data + 2) != 2 || U16(data + 4) == 0) throw invalid();
  const size_t count = U16(data + 4);
  if (6 + count * 16 > size) throw invalid();
  const int wanted = GetSystemMetrics(SM_CXCURSOR);
  const Byte* best = nullptr;
  auto side = [](const Byte* e) { return e[0] ? int(e[0]) : 256; };
  for (size_t i = 0; i < count; ++i) {
    const Byte* e = data + 6 + i * 16;
    if (!best || std::abs(side(e) - wanted) < std::abs(side(best) - wanted)) best = e;
  }
  const size_t length = U32(best + 8), offset = U32(best + 12);
  if (offset > size || length > size - offset) throw invalid();
  Byte header[22] = {0, 0, 1, 0, 1, 0};
  std::copy(best, best + 16, header + 6);
  header[10] = 1;  // planes and bit count are the hot spot in a cursor file; the bitmap has its own
  header[11] = header[12] = header[13] = 0;
  const uint32_t at = sizeof header;
  for (int i = 0; i < 4; ++i) header[18 + i] = Byte(at >> (8 * i));
  TMemoryStream file;
  file.WriteBuffer(header, sizeof header);
  file.WriteBuffer(data + offset, Integer(length));
  file.SetPosition(0);
  TIcon icon;
  icon.LoadFromStream(&file);
  TPixelBuffer image = GetBitmapPixels(icon.GetImageHandle()), mask = GetBitmapPixels(icon.GetMaskHandle());
  auto out = std::make_unique<TCursorImage>();
  out->Width = image.Width;
  out->Height = image.Height;
  out->HotSpot = {U16(best + 4), U16(best + 6)};
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      uint32_t p = image.Bits[size_t(y) * image.Stride + x];
      bool clear = mask.Bits[size_t(y) * mask.Stride + x] & 0xFFFFFF;
      out->Pixels.push_back(icon.HasAlpha() ? p : CursorPixel(clear, p & 0xFFFFFF));
    }
  return out;
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, int id) {
  if (instance || !IsStock(id)) return nullptr;
  return reinterpret_cast<HCURSOR>(uintptr_t(id));  // stock cursors are their own numbers
}

HCURSOR LoadCursor(HINSTANCE, const String& name) {
  const String key = UpperCase(name);
  if (auto it = Shared().find(key); it != Shared().end()) return it->second;
  TResourceData data;
  if (!FindResourceData(name, RT_CURSOR, data)) return nullptr;
  HCURSOR h = Keep(ReadCursorFile(data.Data, data.Size));
  Shared()[key] = h;
  return h;
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height, const void* andMask,
                     const void* xorMask) {
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andMask || !xorMask) return nullptr;
  const size_t stride = size_t((width + 15) / 16 * 2);
  auto bit = [&](const void* mask, int x, int y) {
    return (static_cast<const BYTE*>(mask)[size_t(y) * stride + size_t(x / 8)] >> (7 - x % 8)) & 1;
  };
  auto image = std::make_unique<TCursorImage>();
  image->Width = width;
  image->Height = height;
  image->HotSpot = {xHotSpot, yHotSpot};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->Pixels.push_back(CursorPixel(bit(andMask, x, y), bit(xorMask, x, y) ? 0xFFFFFFu : 0u));
  return Keep(std::move(image));
}

bool GetCursorImage(HCURSOR cursor, TCursorImage* image) {
  auto it = Custom().find(cursor);
  if (it == Custom().end() || !image) return false;
  *image = *it->second;
  return true;
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (IsStock(int(reinterpret_cast<uintptr_t>(cursor))) || IsShared(cursor)) return TRUE;
  if (S().CurrentCursor == cursor) SetCursor(nullptr);
  return Custom().erase(cursor) ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = S();
  HCURSOR old = s.CurrentCursor;
  if (cursor && !IsStock(int(reinterpret_cast<uintptr_t>(cursor))) && !Custom().count(cursor)) return old;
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

bool EndSession(bool Critical) {
  const LPARAM reason = Critical ? ENDSESSION_CRITICAL : ENDSESSION_LOGOFF;
  // Taken before the first is asked: a window's answer may create or destroy windows.
  std::vector<HWND> tops;
  for (Window* top : S().Desktop->Children) tops.push_back(top->Handle);
  bool ends = true;
  for (HWND h : tops)
    if (IsWindow(h) && !SendMessage(h, WM_QUERYENDSESSION, 0, reason)) {
      ends = Critical;
      if (!Critical) break;
    }
  for (HWND h : tops)
    if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, ends, reason);
  return ends;
}

void BroadcastSettingChange(UINT msg, WPARAM wParam, LPARAM lParam) {
  SendMessage(HWND_BROADCAST, msg, wParam, lParam);
}
