#pragma once
// The theme cache of the look-and-feel family: one open theme handle per theme type for the
// whole process, whether visual styles are active, and the notification of a theme change.
// Themed drawing asks IsThemeTypeAvailable / OpenThemeByType and otherwise takes its classic path.

#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Units.h"
#include "platform/windows/UxTheme.h"

using TzqThemeType = Integer;  // 0..23, one per theme class below
inline constexpr TzqThemeType totButton = 0, totClock = 1, totComboBox = 2, totEdit = 3, totExplorerBar = 4,
                              totHeader = 5, totListView = 6, totMenu = 7, totPage = 8, totProgress = 9, totRebar = 10,
                              totScrollBar = 11, totSpin = 12, totStartPanel = 13, totStatus = 14, totTab = 15,
                              totTaskBand = 16, totTaskBar = 17, totToolBar = 18, totToolTip = 19, totTrackBar = 20,
                              totTrayNotify = 21, totTreeView = 22, totWindow = 23;
inline constexpr Integer ThemeTypeCount = 24;
// The unit holding the cache, the listeners and the window that hears theme changes.
extern TUnit zqThemeManagerUnit;

// A set of theme types: bit n for type n.
using TzqThemeTypes = Cardinal;

// The theme functions are part of the platform, so the binding is always there.
bool IsUxThemeLoaded();
bool IsWinXPOrNewer();
// Visual styles are active and every type of ATypes opens.
bool AreThemesAvailable(TzqThemeTypes ATypes = 0);
bool IsThemeTypeAvailable(TzqThemeType AType);
// The cached handle of the type, opened on first request with AClassList (nullptr: the list the
// type was opened with before, else its default class). A different list (ignoring case)
// reopens it. nullptr when unavailable.
HTHEME OpenThemeByType(TzqThemeType AType, LPCWSTR AClassList = nullptr);
// 1 when themes are unavailable, 0 when the type is not open, else the result of closing it.
HRESULT CloseThemeByType(TzqThemeType AType);
// Closes every cached handle; the class lists stay for the next open.
void CloseCachedThemes();

// What the process does on WM_THEMECHANGED: closes the cached handles, re-reads whether visual
// styles are active, then tells every notificator.
void NotifyThemeChanged();

// Hears every theme change, after the cached handles were closed and the active flag re-read.
class TzqThemeChangedNotificator {
public:
  TzqThemeChangedNotificator();
  ~TzqThemeChangedNotificator();
  TzqThemeChangedNotificator(const TzqThemeChangedNotificator&) = delete;
  TzqThemeChangedNotificator& operator=(const TzqThemeChangedNotificator&) = delete;
  const TNotifyEvent& GetOnThemeChanged() const { return onThemeChanged_; }
  void SetOnThemeChanged(const TNotifyEvent& Value) { onThemeChanged_ = Value; }

private:
  friend void NotifyThemeChanged();
  TNotifyEvent onThemeChanged_;
};
