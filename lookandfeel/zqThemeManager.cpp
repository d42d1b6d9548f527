#include "lookandfeel/zqThemeManager.h"

#include <algorithm>
#include <array>

#include "platform/rtl/Listeners.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/Windows.h"

namespace {

constexpr const char16_t* DefaultClassNames[ThemeTypeCount] = {
    u"Button",   u"Clock",    u"ComboBox", u"Edit",      u"ExplorerBar", u"Header",     u"ListView", u"Menu",
    u"Page",     u"Progress", u"Rebar",    u"ScrollBar", u"Spin",        u"StartPanel", u"Status",   u"Tab",
    u"TaskBand", u"TaskBar",  u"ToolBar",  u"ToolTip",   u"TrackBar",    u"TrayNotify", u"TreeView", u"Window"};

struct TzqThemeData {
  HTHEME Handle = nullptr;
  WideString ClassList;
};

// The unit's state: the cache, the active flag, the listeners and the hidden window that hears
// WM_THEMECHANGED.
struct TThemeManager {
  std::array<TzqThemeData, ThemeTypeCount> Cache;
  bool ThemesActive = IsThemeActive() != FALSE;
  TListenerList<TzqThemeChangedNotificator> Notificators;
  HWND Receiver = nullptr;
};

constinit TUnitObject<TThemeManager> gManager;

TThemeManager& Manager();

void CloseHandles(TThemeManager& manager) {
  for (TzqThemeData& data : manager.Cache)
    if (data.Handle) {
      CloseThemeData(data.Handle);
      data.Handle = nullptr;
    }
}

void ReceiverProc(TMessage& Message) {
  if (Message.Msg != WM_THEMECHANGED) {
    Message.Result = DefWindowProc(Manager().Receiver, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  // A listener's failure is the application's to report; it must not stop the announcement on
  // its way to the other windows.
  HandleExceptionsOf(nullptr, [] { NotifyThemeChanged(); });
  Message.Result = 0;
}

// The receiver is a top-level window: made again when something destroyed it. A theme change
// may have passed meanwhile, so the active flag is read again and the cached handles reopen.
void EnsureReceiver(TThemeManager& manager) {
  if (manager.Receiver && IsWindow(manager.Receiver)) return;
  const bool recreated = manager.Receiver != nullptr;
  manager.Receiver = AllocateHWnd(ReceiverProc);
  if (!recreated) return;
  manager.ThemesActive = IsThemeActive() != FALSE;
  CloseHandles(manager);
}

TThemeManager& Manager() {
  TThemeManager& manager = gManager.In(zqThemeManagerUnit);
  EnsureReceiver(manager);
  return manager;
}

// The handles and the window go with the unit.
void FreeManager() {
  TThemeManager& manager = gManager.In(zqThemeManagerUnit);
  CloseHandles(manager);
  if (manager.Receiver && IsWindow(manager.Receiver)) DeallocateHWnd(manager.Receiver);
  gManager.Free();
}

bool SameClassList(const WideString& A, const WideString& B) {
  return AnsiUpperCase(WideToUtf8(A)) == AnsiUpperCase(WideToUtf8(B));
}

bool ValidType(TzqThemeType AType) { return AType >= 0 && AType < ThemeTypeCount; }

}  // namespace

void NotifyThemeChanged() {
  TThemeManager& manager = Manager();
  CloseCachedThemes();
  manager.ThemesActive = IsThemeActive() != FALSE;
  // A listener may add or remove listeners (itself included).
  manager.Notificators.ForEach([](TzqThemeChangedNotificator* listener) { listener->onThemeChanged_(nullptr); });
}

bool IsUxThemeLoaded() { return true; }
bool IsWinXPOrNewer() { return true; }

bool AreThemesAvailable(TzqThemeTypes ATypes) {
  if (!Manager().ThemesActive) return false;
  for (TzqThemeType type = 0; type < ThemeTypeCount; ++type)
    if ((ATypes & (Cardinal{1} << type)) && !OpenThemeByType(type)) return false;
  return true;
}

bool IsThemeTypeAvailable(TzqThemeType AType) { return Manager().ThemesActive && OpenThemeByType(AType) != nullptr; }

HTHEME OpenThemeByType(TzqThemeType AType, LPCWSTR AClassList) {
  if (!ValidType(AType) || !AreThemesAvailable()) return nullptr;
  TzqThemeData& data = Manager().Cache[static_cast<size_t>(AType)];
  if (data.Handle) {
    if (!AClassList || SameClassList(AClassList, data.ClassList)) return data.Handle;
    CloseThemeByType(AType);
  }
  const WideString classList = AClassList                ? WideString(AClassList)
                               : !data.ClassList.empty() ? data.ClassList
                                                         : WideString(DefaultClassNames[AType]);
  data.Handle = OpenThemeData(nullptr, classList.c_str());
  data.ClassList = data.Handle ? classList : WideString();
  return data.Handle;
}

HRESULT CloseThemeByType(TzqThemeType AType) {
  if (!AreThemesAvailable()) return 1;
  if (!ValidType(AType)) return 0;
  TzqThemeData& data = Manager().Cache[static_cast<size_t>(AType)];
  if (!data.Handle) return 0;
  const HRESULT result = CloseThemeData(data.Handle);
  data.Handle = nullptr;
  data.ClassList.clear();
  return result;
}

void CloseCachedThemes() { CloseHandles(Manager()); }

TzqThemeChangedNotificator::TzqThemeChangedNotificator() { Manager().Notificators.Add(this); }

TzqThemeChangedNotificator::~TzqThemeChangedNotificator() {
  if (gManager.Exists()) gManager.In(zqThemeManagerUnit).Notificators.Remove(this);
}

constinit TUnit zqThemeManagerUnit("zqThemeManager", {}, MakeUnitObject<gManager>, FreeManager);
