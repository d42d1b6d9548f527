// The theme functions: open handles, the visual-styles switch, and what every look shares (text
// and edges in the part's colours, the parent's background under a child).

#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/ThemeEngine.h"
#include "platform/windows/WindowBackend.h"
#include "platform/windows/Windows.h"

using theme::kInvalidArg;
using theme::kNullPointer;

namespace {

constexpr const char* kOptOutProp = "Velmora.ThemeOptOut";
constexpr LPARAM kPrintClientArea = 0x4;  // PRF_CLIENT

bool Failed(HRESULT hr) { return hr < 0; }

bool StartsEnabled() {
  const char* value = std::getenv("VELMORA_THEMES");
  return !(value && std::strcmp(value, "0") == 0);
}

struct ThemeState {
  bool Enabled = StartsEnabled();
  std::shared_ptr<TThemeEngine> Engine = DefaultThemeEngine();
  // Handles are numbers, never pointers: a stale or foreign handle is simply not found.
  std::map<uintptr_t, std::shared_ptr<const TThemeClass>> Open;
  uintptr_t Next = 1;
};

ThemeState& Theming() {
  static ThemeState state;
  return state;
}

const TThemeClass* FindTheme(HTHEME theme) {
  auto it = Theming().Open.find(reinterpret_cast<uintptr_t>(theme));
  return it == Theming().Open.end() ? nullptr : it->second.get();
}

std::vector<String> SplitClassList(std::u16string_view list) {
  std::vector<String> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(u';', start);
    if (end == std::u16string_view::npos) end = list.size();
    std::u16string_view name = list.substr(start, end - start);
    while (!name.empty() && name.front() == u' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    if (!name.empty()) names.push_back(WideToUtf8(name));
    start = end + 1;
  }
  return names;
}

// Every window hears of the change, as after a change of the desktop's visual style.
void SendThemeChanged() {
  std::vector<HWND> tops;
  EnumWindows(
      [&](HWND h, LPARAM) {
        tops.push_back(h);
        return TRUE;
      },
      0);
  BroadcastSettingChange(WM_THEMECHANGED);
  for (HWND top : tops) {
    if (!IsWindow(top)) continue;
    std::vector<HWND> children;
    EnumChildWindows(
        top,
        [&](HWND h, LPARAM) {
          children.push_back(h);
          return TRUE;
        },
        0);
    for (HWND child : children)
      if (IsWindow(child)) SendMessage(child, WM_THEMECHANGED);
  }
}

void FillLine(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  if (right <= left || bottom <= top) return;
  RECT r{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// One ring of an edge on the sides named in flags; r shrinks by the sides drawn.
void EdgeRing(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight, UINT flags) {
  if (flags & BF_LEFT) FillLine(dc, r.Left, r.Top, r.Left + 1, r.Bottom, topLeft);
  if (flags & BF_TOP) FillLine(dc, r.Left, r.Top, r.Right, r.Top + 1, topLeft);
  if (flags & BF_RIGHT) FillLine(dc, r.Right - 1, r.Top, r.Right, r.Bottom, bottomRight);
  if (flags & BF_BOTTOM) FillLine(dc, r.Left, r.Bottom - 1, r.Right, r.Bottom, bottomRight);
  if (flags & BF_LEFT) ++r.Left;
  if (flags & BF_TOP) ++r.Top;
  if (flags & BF_RIGHT) --r.Right;
  if (flags & BF_BOTTOM) --r.Bottom;
}

HRESULT CopyName(const String& name, LPWSTR buffer, int size) {
  if (!buffer) return S_OK;
  const WideString wide = Utf8ToWide(name);
  if (int(wide.size()) >= size) return E_NOT_SUFFICIENT_BUFFER;
  std::copy(wide.begin(), wide.end(), buffer);
  buffer[wide.size()] = 0;
  return S_OK;
}

}  // namespace

HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList) {
  ThemeState& s = Theming();
  if (!s.Enabled || !classList) return nullptr;
  if (hwnd && GetProp(hwnd, kOptOutProp)) return nullptr;
  for (const String& name : SplitClassList(classList)) {
    std::shared_ptr<const TThemeClass> cls = s.Engine->OpenClass(name);
    if (!cls) continue;
    const uintptr_t id = s.Next++;
    s.Open.emplace(id, std::move(cls));
    return reinterpret_cast<HTHEME>(id);
  }
  return nullptr;
}

HRESULT CloseThemeData(HTHEME theme) {
  return Theming().Open.erase(reinterpret_cast<uintptr_t>(theme)) ? S_OK : E_HANDLE;
}

BOOL IsThemeActive() { return Theming().Enabled; }
BOOL IsAppThemed() { return Theming().Enabled; }

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
  const TThemeClass* cls = FindTheme(theme);
  if (!cls) return E_HANDLE;
  if (!rect) return kNullPointer;
  if (!dc) return kInvalidArg;
  if (rect->GetWidth() <= 0 || rect->GetHeight() <= 0) return S_OK;
  if (!clip) return cls->DrawBackground(dc, part, state, *rect);
  const int saved = SaveDC(dc);
  auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, clip->Left, clip->Top, clip->Right, clip->Bottom);
  return cls->DrawBackground(dc, part, state, *rect);
}

HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD textFlags,
                      DWORD textFlags2, const RECT* rect) {
  const TThemeClass* cls = FindTheme(theme);
  if (!cls) return E_HANDLE;
  if (!text || !rect) return kNullPointer;
  if (!dc) return kInvalidArg;
  COLORREF color = 0;
  if (HRESULT hr = cls->GetColor(part, state, TMT_TEXTCOLOR, &color); Failed(hr)) return hr;
  if (textFlags2 & DTT_GRAYED) color = GetSysColor(COLOR_GRAYTEXT);
  const std::u16string_view wide = count < 0 ? std::u16string_view(text) : std::u16string_view(text, size_t(count));
  const COLORREF oldColor = SetTextColor(dc, color);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT r = *rect;
  DrawText(dc, WideToUtf8(wide), -1, &r, textFlags);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  return S_OK;
}

HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* destRect, UINT edge, UINT flags,
                      RECT* contentRect) {
  const TThemeClass* cls = FindTheme(theme);
  if (!cls) return E_HANDLE;
  if (!destRect) return kNullPointer;
  if (!dc || (flags & (BF_DIAGONAL | BF_FLAT | BF_MONO))) return kInvalidArg;
  COLORREF light, highlight, shadow, dark, fill;
  for (auto [prop, color] : {std::pair{TMT_EDGELIGHTCOLOR, &light}, std::pair{TMT_EDGEHIGHLIGHTCOLOR, &highlight},
                             std::pair{TMT_EDGESHADOWCOLOR, &shadow}, std::pair{TMT_EDGEDKSHADOWCOLOR, &dark},
                             std::pair{TMT_EDGEFILLCOLOR, &fill}})
    if (HRESULT hr = cls->GetColor(part, state, prop, color); Failed(hr)) return hr;
  RECT r = *destRect;
  if (edge & BDR_RAISEDOUTER)
    EdgeRing(dc, r, light, dark, flags);
  else if (edge & BDR_SUNKENOUTER)
    EdgeRing(dc, r, shadow, highlight, flags);
  if (edge & BDR_RAISEDINNER)
    EdgeRing(dc, r, highlight, shadow, flags);
  else if (edge & BDR_SUNKENINNER)
    EdgeRing(dc, r, dark, light, flags);
  if (flags & BF_MIDDLE) FillLine(dc, r.Left, r.Top, r.Right, r.Bottom, fill);
  if ((flags & BF_ADJUST) && contentRect) *contentRect = r;
  return S_OK;
}

HRESULT GetThemePartSize(HTHEME theme, HDC, int part, int state, const RECT* rect, THEMESIZE size, SIZE* result) {
  const TThemeClass* cls = FindTheme(theme);
  return cls ? cls->GetPartSize(part, state, rect, size, result) : E_HANDLE;
}

HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC, int part, int state, const RECT* bounds, RECT* content) {
  const TThemeClass* cls = FindTheme(theme);
  if (!cls) return E_HANDLE;
  if (!bounds || !content) return kNullPointer;
  MARGINS m;
  if (HRESULT hr = cls->GetContentMargins(part, state, &m); Failed(hr)) return hr;
  *content = RECT{bounds->Left + m.cxLeftWidth, bounds->Top + m.cyTopHeight, bounds->Right - m.cxRightWidth,
                  bounds->Bottom - m.cyBottomHeight};
  return S_OK;
}

HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC, int part, int state, const RECT* rect, HRGN* region) {
  const TThemeClass* cls = FindTheme(theme);
  if (!cls) return E_HANDLE;
  if (!rect || !region) return kNullPointer;
  return cls->GetBackgroundRegion(part, state, *rect, region);
}

HRESULT GetThemeColor(HTHEME theme, int part, int state, int propId, COLORREF* color) {
  const TThemeClass* cls = FindTheme(theme);
  return cls ? cls->GetColor(part, state, propId, color) : E_HANDLE;
}

HRESULT GetThemeMargins(HTHEME theme, HDC, int part, int state, int propId, const RECT*, MARGINS* margins) {
  const TThemeClass* cls = FindTheme(theme);
  if (!cls) return E_HANDLE;
  if (propId != TMT_CONTENTMARGINS) return E_PROP_ID_UNSUPPORTED;
  return cls->GetContentMargins(part, state, margins);
}

BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) {
  const TThemeClass* cls = FindTheme(theme);
  return cls && cls->IsPartiallyTransparent(part, state);
}

HRESULT DrawThemeParentBackground(HWND child, HDC dc, const RECT* rect) {
  if (!IsWindow(child) || !(GetWindowLong(child, GWL_STYLE) & WS_CHILD) || !GetParent(child)) return E_HANDLE;
  if (!dc) return kInvalidArg;
  const HWND parent = GetParent(child);
  POINT origin{0, 0};
  MapWindowPoints(child, parent, &origin, 1);
  RECT clip;
  if (rect)
    clip = *rect;
  else
    GetClientRect(child, &clip);
  const int saved = SaveDC(dc);
  auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
  OffsetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
  SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessage(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), kPrintClientArea);
  return S_OK;
}

HRESULT GetCurrentThemeName(LPWSTR fileName, int maxFileNameChars, LPWSTR colorName, int maxColorChars, LPWSTR sizeName,
                            int maxSizeChars) {
  if (!Theming().Enabled) return E_PROP_ID_UNSUPPORTED;
  const TThemeNames names = Theming().Engine->GetNames();
  const std::pair<LPWSTR, int> buffers[] = {
      {fileName, maxFileNameChars}, {colorName, maxColorChars}, {sizeName, maxSizeChars}};
  const String* values[] = {&names.FileName, &names.ColorName, &names.SizeName};
  for (int i = 0; i < 3; ++i)
    if (HRESULT hr = CopyName(*values[i], buffers[i].first, buffers[i].second); Failed(hr)) {
      for (auto [buffer, size] : buffers)
        if (buffer && size > 0) buffer[0] = 0;
      return hr;
    }
  return S_OK;
}

HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList) {
  if (!IsWindow(hwnd)) return E_HANDLE;
  const bool optOut = subAppName && subIdList && !*subAppName && !*subIdList;
  if (optOut)
    SetProp(hwnd, kOptOutProp, reinterpret_cast<HANDLE>(uintptr_t(1)));
  else
    RemoveProp(hwnd, kOptOutProp);
  SendMessage(hwnd, WM_THEMECHANGED);
  return S_OK;
}

HRESULT EnableTheming(BOOL enable) {
  const bool on = enable != FALSE;
  if (on == Theming().Enabled) return S_OK;
  Theming().Enabled = on;
  SendThemeChanged();
  return S_OK;
}

void SetThemeEngine(std::shared_ptr<TThemeEngine> Value) {
  Theming().Engine = Value ? std::move(Value) : DefaultThemeEngine();
  if (Theming().Enabled) SendThemeChanged();
}
