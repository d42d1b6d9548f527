// The COMBOBOX class: a selection field (an EDIT child for CBS_SIMPLE and CBS_DROPDOWN, drawn by
// the combo box for CBS_DROPDOWNLIST) with a list of class "ComboLBox": a child under the field
// for CBS_SIMPLE, a pop-up that drops below (or above) the field for the other styles. The combo
// box drives its list with LB_* messages, so a subclassed list sees them.

#include <algorithm>

#include "platform/rtl/CodePage.h"
#include "platform/windows/StdCtrlsInternal.h"

using namespace stdctl;

namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;
constexpr int kFieldPadding = 3;  // the sunken edge and a pixel of room on each side
constexpr int kDefaultMinVisible = 30;

struct Combo {
  HWND Hwnd = nullptr;
  HWND Edit = nullptr;
  HWND List = nullptr;
  WNDPROC EditProc;  // the edit's own procedure, under our subclass
  HFONT Font = nullptr;
  int FieldItemHeight = 15;  // CB_GETITEMHEIGHT(-1)
  int DroppedWidth = 0;
  int MinVisible = kDefaultMinVisible;
  bool Dropped = false;
  bool Focused = false;  // the combo box or its edit has the focus
  bool ExtendedUI = false;
  bool SettingEdit = false;  // our own edit updates are not the user's
  bool Sizing = false;
  int SelBeforeDrop = -1;

  DWORD Style() const { return StyleOf(Hwnd); }
  DWORD Kind() const { return Style() & 0x3; }
  bool Simple() const { return Kind() == CBS_SIMPLE; }
  bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
  bool OwnerDraw() const { return Style() & (DWORD(CBS_OWNERDRAWFIXED) | DWORD(CBS_OWNERDRAWVARIABLE)); }
  int FieldHeight() const { return FieldItemHeight + 2 * kFieldPadding; }
  int CurSel() const { return int(SendMessage(List, LB_GETCURSEL, 0, 0)); }
};

TStates<Combo>& Combos() {
  static TStates<Combo> states;
  return states;
}

// ---- Geometry --------------------------------------------------------------------------------------
RECT ButtonRect(const Combo& c) {
  if (c.Simple()) return {};
  RECT r = ClientRect(c.Hwnd);
  int inner = kFieldPadding - 1;
  return {std::max(int(r.Left), r.Right - inner - GetSystemMetrics(SM_CXVSCROLL)), r.Top + inner, r.Right - inner,
          r.Top + c.FieldHeight() - inner};
}

RECT ItemRect(const Combo& c) {
  RECT r = ClientRect(c.Hwnd);
  RECT item{r.Left + kFieldPadding, r.Top + kFieldPadding, r.Right - kFieldPadding,
            r.Top + kFieldPadding + c.FieldItemHeight};
  if (!c.Simple()) item.Right = ButtonRect(c).Left - 1;
  return item;
}

// The dropped list's place on the screen: below the field, or above it when the work area has
// no room below; sized to show its items (up to MinVisible of them).
RECT DroppedRect(const Combo& c) {
  RECT field{};
  GetWindowRect(c.Hwnd, &field);
  int count = int(SendMessage(c.List, LB_GETCOUNT, 0, 0));
  int shown = std::clamp(count, 1, c.MinVisible);
  int height = 2;  // the border
  for (int i = 0; i < shown; ++i)
    height += int(SendMessage(c.List, LB_GETITEMHEIGHT, WPARAM(std::min(i, std::max(count - 1, 0))), 0));
  int width = std::max(c.DroppedWidth, int(field.Right - field.Left));
  MONITORINFO mi;
  GetMonitorInfo(MonitorFromWindow(c.Hwnd, MONITOR_DEFAULTTONEAREST), &mi);
  int top = field.Top + c.FieldHeight();
  if (top + height > mi.rcWork.Bottom && field.Top - height >= mi.rcWork.Top) top = field.Top - height;
  return {field.Left, top, field.Left + width, top + height};
}

void Layout(Combo& c) {
  RECT r = ClientRect(c.Hwnd);
  if (c.Edit) {
    RECT item = ItemRect(c);
    MoveWindow(c.Edit, item.Left, item.Top, item.Right - item.Left, item.Bottom - item.Top, TRUE);
  }
  if (c.Simple() && c.List)
    MoveWindow(c.List, 0, c.FieldHeight(), r.Right, std::max(0, int(r.Bottom) - c.FieldHeight()), TRUE);
}

// Drop-down styles keep the window as tall as the selection field.
void KeepFieldHeight(Combo& c) {
  if (c.Simple() || c.Sizing) return;
  RECT w{};
  GetWindowRect(c.Hwnd, &w);
  if (w.Bottom - w.Top == c.FieldHeight()) return;
  c.Sizing = true;
  SetWindowPos(c.Hwnd, nullptr, 0, 0, w.Right - w.Left, c.FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (Combo* alive = Combos().Find(c.Hwnd)) alive->Sizing = false;
}

// ---- Text of the selection ----------------------------------------------------------------------
String ItemText(const Combo& c, int i) {
  LRESULT len = SendMessage(c.List, LB_GETTEXTLEN, WPARAM(i), 0);
  if (len < 0) return String();
  std::vector<char> buf(size_t(len) + 1 + sizeof(ULONG_PTR), 0);
  LRESULT got = SendMessage(c.List, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf.data()));
  return got < 0 ? String() : String(buf.data(), size_t(got));
}

bool HasStrings(const Combo& c) { return !c.OwnerDraw() || (c.Style() & CBS_HASSTRINGS); }

// The field shows the selected item: the edit takes its text, selected.
void ShowSelection(Combo& c) {
  InvalidateRect(c.Hwnd, nullptr, TRUE);
  if (!c.Edit) return;
  int sel = c.CurSel();
  c.SettingEdit = true;
  SetWindowText(c.Edit, sel >= 0 && HasStrings(c) ? ItemText(c, sel) : String());
  SendMessage(c.Edit, EM_SETSEL, 0, -1);
  if (Combo* alive = Combos().Find(c.Hwnd)) alive->SettingEdit = false;
}

void NotifyCombo(const Combo& c, int code) { Notify(c.Hwnd, WORD(code)); }

// ---- Dropping and closing --------------------------------------------------------------------------
void Open(Combo& c) {
  if (c.Simple() || c.Dropped) return;
  HWND hwnd = c.Hwnd;
  NotifyCombo(c, CBN_DROPDOWN);
  Combo* alive = Combos().Find(hwnd);
  if (!alive || alive->Dropped) return;
  c.SelBeforeDrop = c.CurSel();
  RECT r = DroppedRect(c);
  c.Dropped = true;
  SetWindowPos(c.List, HWND_TOPMOST, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (c.SelBeforeDrop >= 0) SendMessage(c.List, LB_SETCURSEL, WPARAM(c.SelBeforeDrop), 0);
  SetCapture(c.List);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes the dropped list: ok keeps the item the list holds (CBN_SELCHANGE when it differs from
// the one before the drop, then CBN_SELENDOK); otherwise the earlier selection comes back
// (CBN_SELENDCANCEL). CBN_CLOSEUP follows once the list is hidden.
void Close(Combo& c, bool ok) {
  if (!c.Dropped) return;
  HWND hwnd = c.Hwnd;
  c.Dropped = false;
  ShowWindow(c.List, SW_HIDE);
  if (GetCapture() == c.List) ReleaseCapture();
  int sel = c.CurSel();
  if (ok && sel != c.SelBeforeDrop) {
    ShowSelection(c);
    NotifyCombo(c, CBN_SELCHANGE);
  } else if (!ok && sel != c.SelBeforeDrop) {
    SendMessage(c.List, LB_SETCURSEL, WPARAM(c.SelBeforeDrop), 0);
  }
  if (!Combos().Find(hwnd)) return;
  NotifyCombo(c, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!Combos().Find(hwnd)) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyCombo(c, CBN_CLOSEUP);
}

void Toggle(Combo& c) {
  if (c.Dropped)
    Close(c, true);
  else
    Open(c);
}

// ---- Keyboard ------------------------------------------------------------------------------------
// Keys the combo box takes from its field (the edit or itself); false leaves the key alone.
bool ComboKey(Combo& c, UINT msg, WPARAM vk) {
  if (msg == WM_SYSKEYDOWN && (vk == VK_DOWN || vk == VK_UP)) {
    Toggle(c);
    return true;
  }
  if (msg == WM_CHAR) return (vk == '\r' || vk == 0x1B) && !c.Simple();
  if (msg != WM_KEYDOWN) return false;
  switch (vk) {
    case VK_F4: Toggle(c); return true;
    case VK_ESCAPE:
    case VK_RETURN:
      if (!c.Dropped) return false;
      Close(c, vk == VK_RETURN);
      return true;
    case VK_DOWN:
      if (c.ExtendedUI && !c.Dropped && !c.Simple()) {
        Open(c);
        return true;
      }
      [[fallthrough]];
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT: SendMessage(c.List, WM_KEYDOWN, vk, 0); return true;
    case VK_HOME:
    case VK_END:
      if (c.Edit) return false;
      SendMessage(c.List, WM_KEYDOWN, vk, 0);
      return true;
    default: return false;
  }
}

WNDPROC& EditClassProc() {
  static WNDPROC proc;
  return proc;
}

LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  Combo* c = Combos().Find(GetParent(hwnd));
  if (c && (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_CHAR) && ComboKey(*c, msg, w)) return 0;
  return CallWindowProc(c ? c->EditProc : EditClassProc(), hwnd, msg, w, l);
}

// ---- Painting ---------------------------------------------------------------------------------------
void PaintField(const Combo& c, HDC dc, RECT item) {
  int sel = c.CurSel();
  bool enabled = IsWindowEnabled(c.Hwnd);
  if (c.OwnerDraw()) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = UINT(GetDlgCtrlID(c.Hwnd));
    dis.itemID = UINT(sel);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT | (c.Focused && !c.Dropped ? UINT(ODS_SELECTED | ODS_FOCUS) : 0u) |
                    (enabled ? 0u : UINT(ODS_DISABLED));
    dis.hwndItem = c.Hwnd;
    dis.hDC = dc;
    dis.rcItem = item;
    dis.itemData = sel >= 0 ? ULONG_PTR(SendMessage(c.List, LB_GETITEMDATA, WPARAM(sel), 0)) : 0;
    if (HWND owner = NotifyWindow(c.Hwnd)) SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  bool highlight = c.Focused && !c.Dropped && enabled;
  if (highlight) {
    FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!enabled) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  RECT text = item;
  text.Left += 2;
  if (sel >= 0) DrawText(dc, ItemText(c, sel), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (highlight) DrawFocusRect(dc, &item);
}

void Paint(const Combo& c, WPARAM wParam) {
  TPaint paint(c.Hwnd, wParam);
  HDC dc = paint.GetDC();
  RECT r = ClientRect(c.Hwnd);
  bool enabled = IsWindowEnabled(c.Hwnd);
  HBRUSH brush = ControlColor(c.Hwnd, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  if (c.Simple()) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  RECT field{r.Left, r.Top, r.Right, r.Top + c.FieldHeight()};
  FillRect(dc, &field, brush);
  DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
  if (!c.Simple()) {
    RECT button = ButtonRect(c);
    UINT state =
        DFCS_SCROLLCOMBOBOX | (c.Dropped ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u) | (enabled ? 0u : UINT(DFCS_INACTIVE));
    DrawFrameControl(dc, &button, DFC_SCROLL, state);
  }
  if (!c.DropList()) return;
  TSelectedObject font(dc, FontOrDefault(c.Font));
  SetBkMode(dc, TRANSPARENT);
  PaintField(c, dc, ItemRect(c));
}

// ---- Creation -----------------------------------------------------------------------------------
DWORD ListStyle(const Combo& c) {
  DWORD style = c.Style();
  DWORD list = DWORD(WS_VSCROLL) | LBS_NOTIFY | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT;
  if (style & CBS_SORT) list |= LBS_SORT;
  if (style & CBS_HASSTRINGS) list |= LBS_HASSTRINGS;
  if (style & CBS_OWNERDRAWFIXED) list |= LBS_OWNERDRAWFIXED;
  if (style & CBS_OWNERDRAWVARIABLE) list |= LBS_OWNERDRAWVARIABLE;
  if (style & CBS_DISABLENOSCROLL) list |= LBS_DISABLENOSCROLL;
  return list | (c.Simple() ? DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER) : DWORD(WS_POPUP | WS_BORDER));
}

// The field of a combo box that draws its own text: the font's line and a pixel above and below.
int FontFieldHeight(HFONT font) { return std::max<int>(1, FontMetrics(font).tmHeight) + 2; }

void MeasureField(Combo& c) {
  c.FieldItemHeight = FontFieldHeight(c.Font);
  if (!c.OwnerDraw()) return;
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_COMBOBOX;
  mis.CtlID = UINT(GetDlgCtrlID(c.Hwnd));
  mis.itemID = UINT(-1);
  mis.itemHeight = UINT(c.FieldItemHeight);
  if (HWND owner = NotifyWindow(c.Hwnd)) SendMessage(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (mis.itemHeight > 0) c.FieldItemHeight = int(mis.itemHeight);
}

bool OnCreate(Combo& c) {
  HWND hwnd = c.Hwnd;
  MeasureField(c);
  DWORD style = c.Style();
  c.List = CreateWindowEx(c.Simple() ? WS_EX_CLIENTEDGE : DWORD(WS_EX_TOOLWINDOW | WS_EX_TOPMOST), "ComboLBox", "",
                          ListStyle(c), 0, 0, 0, 0, hwnd,
                          c.Simple() ? reinterpret_cast<HMENU>(intptr_t(kListId)) : nullptr, nullptr, hwnd);
  Combo* alive = Combos().Find(hwnd);
  if (!alive || !c.List) return false;
  if (!c.DropList()) {
    DWORD edit = WS_CHILD | WS_VISIBLE | ES_LEFT;
    if (style & CBS_AUTOHSCROLL) edit |= ES_AUTOHSCROLL;
    if (style & CBS_UPPERCASE) edit |= ES_UPPERCASE;
    if (style & CBS_LOWERCASE) edit |= ES_LOWERCASE;
    c.Edit = CreateWindowEx(0, "EDIT", "", edit, 0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(intptr_t(kEditId)), nullptr,
                            nullptr);
    if (!Combos().Find(hwnd) || !c.Edit) return false;
    c.EditProc = WNDPROC::FromLongPtr(SetWindowLongPtr(c.Edit, GWLP_WNDPROC, WNDPROC(ComboEditProc).ToLongPtr()));
    EditClassProc() = c.EditProc;
  }
  KeepFieldHeight(c);
  if (Combo* again = Combos().Find(hwnd)) Layout(*again);
  return true;
}

// ---- Notifications from the children -----------------------------------------------------------------
bool FocusWithin(const Combo& c, HWND focus) {
  return focus && (focus == c.Hwnd || focus == c.Edit || focus == c.List);
}

void GainFocus(Combo& c) {
  if (c.Focused) return;
  c.Focused = true;
  InvalidateRect(c.Hwnd, nullptr, TRUE);
  NotifyCombo(c, CBN_SETFOCUS);
}

void LoseFocus(Combo& c, HWND next) {
  if (!c.Focused || FocusWithin(c, next)) return;
  HWND hwnd = c.Hwnd;
  Close(c, false);
  Combo* alive = Combos().Find(hwnd);
  if (!alive) return;
  c.Focused = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyCombo(c, CBN_KILLFOCUS);
}

// While the list is dropped, typing highlights the first item the text starts.
void FollowTyping(Combo& c) {
  if (!c.Dropped || !c.Edit) return;
  String text = GetWindowText(c.Edit);
  LRESULT i = SendMessage(c.List, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (i >= 0) SendMessage(c.List, LB_SETCURSEL, WPARAM(i), 0);
}

void OnCommand(Combo& c, WPARAM w, LPARAM l) {
  HWND from = reinterpret_cast<HWND>(l);
  int code = HIWORD(w);
  if (from == c.Edit && c.Edit) {
    switch (code) {
      case EN_SETFOCUS: GainFocus(c); break;
      case EN_KILLFOCUS: LoseFocus(c, GetFocus()); break;
      case EN_UPDATE:
        if (!c.SettingEdit) NotifyCombo(c, CBN_EDITUPDATE);
        break;
      case EN_CHANGE:
        if (c.SettingEdit) break;
        FollowTyping(c);
        NotifyCombo(c, CBN_EDITCHANGE);
        break;
      default: break;
    }
    return;
  }
  if (from != c.List) return;
  if (code == LBN_SELCHANGE) {
    // A keyboard move in the list (or a click in a simple combo's list) commits at once.
    c.SelBeforeDrop = c.CurSel();
    ShowSelection(c);
    NotifyCombo(c, CBN_SELCHANGE);
  } else if (code == LBN_DBLCLK && c.Simple()) {
    NotifyCombo(c, CBN_DBLCLK);
  }
}

// ---- Messages ---------------------------------------------------------------------------------------
LRESULT SetCurSel(Combo& c, int i) {
  LRESULT r = SendMessage(c.List, LB_SETCURSEL, WPARAM(i), 0);
  c.SelBeforeDrop = c.CurSel();
  ShowSelection(c);
  return r < 0 ? LRESULT(CB_ERR) : r;
}

LRESULT SetText(Combo& c, LPARAM l) {
  if (c.Edit) {
    c.SettingEdit = true;
    SetWindowText(c.Edit, l ? reinterpret_cast<const char*>(l) : "");
    if (Combo* alive = Combos().Find(c.Hwnd)) alive->SettingEdit = false;
    return TRUE;
  }
  LRESULT i = SendMessage(c.List, LB_FINDSTRINGEXACT, WPARAM(-1), l);
  if (i < 0) return CB_ERR;
  SetCurSel(c, int(i));
  return TRUE;
}

String Text(const Combo& c) {
  if (c.Edit) return GetWindowText(c.Edit);
  int sel = c.CurSel();
  return sel >= 0 && HasStrings(c) ? ItemText(c, sel) : String();
}

LRESULT GetText(const Combo& c, WPARAM w, LPARAM l) {
  return LRESULT(CopyUtf8ToBuffer(Text(c), reinterpret_cast<char*>(l), w));
}

LRESULT Info(const Combo& c, COMBOBOXINFO* info) {
  if (!info) return FALSE;
  info->rcItem = ItemRect(c);
  info->rcButton = ButtonRect(c);
  info->stateButton = c.Dropped ? DWORD(STATE_SYSTEM_PRESSED) : 0;
  info->hwndCombo = c.Hwnd;
  info->hwndItem = c.Edit ? c.Edit : c.Hwnd;
  info->hwndList = c.List;
  return TRUE;
}

void SetItemHeight(Combo& c, int index, int height) {
  if (index >= 0) {
    SendMessage(c.List, LB_SETITEMHEIGHT, WPARAM(index), height);
    return;
  }
  c.FieldItemHeight = height;
  KeepFieldHeight(c);
  if (Combo* alive = Combos().Find(c.Hwnd)) {
    Layout(*alive);
    InvalidateRect(alive->Hwnd, nullptr, TRUE);
  }
}

void OnSetFont(Combo& c, HFONT font, bool redraw) {
  c.Font = font;
  if (c.Edit) SendMessage(c.Edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  SendMessage(c.List, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  // An owner-drawn field keeps the height its owner gave (WM_MEASUREITEM, CB_SETITEMHEIGHT); the
  // owner, not the font, knows what it draws there.
  SetItemHeight(c, -1, c.OwnerDraw() ? c.FieldItemHeight : FontFieldHeight(font));
}

void OnButtonDown(Combo& c, POINT p) {
  HWND hwnd = c.Hwnd;
  HWND focusTarget = c.Edit ? c.Edit : hwnd;
  if (GetFocus() != focusTarget) SetFocus(focusTarget);
  Combo* alive = Combos().Find(hwnd);
  if (!alive || c.Simple()) return;
  if (c.DropList() || PtInRect(ButtonRect(c), p)) Toggle(c);
}

// Scroll bar styles are for the list; the combo box itself has none.
LRESULT OnNcCreate(Combo& c, WPARAM w, LPARAM l) {
  SetWindowLongPtr(c.Hwnd, GWL_STYLE, LONG_PTR(c.Style() & ~(DWORD(WS_VSCROLL) | DWORD(WS_HSCROLL))));
  return DefWindowProc(c.Hwnd, WM_NCCREATE, w, l);
}

LRESULT OnDestroy(Combo& c) {
  if (c.List && !c.Simple()) DestroyWindow(c.List);
  return 0;
}

LRESULT OnSize(Combo& c) {
  HWND hwnd = c.Hwnd;
  KeepFieldHeight(c);
  if (Combo* alive = Combos().Find(hwnd)) Layout(*alive);
  return 0;
}

LRESULT OnEnable(Combo& c, bool enabled) {
  if (c.Edit) EnableWindow(c.Edit, enabled);
  EnableWindow(c.List, enabled);
  InvalidateRect(c.Hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnSetFocus(Combo& c) {
  if (c.Edit)
    SetFocus(c.Edit);
  else
    GainFocus(c);
  return 0;
}

LRESULT OnKillFocus(Combo& c, HWND next) {
  if (!c.Edit) LoseFocus(c, next);
  return 0;
}

LRESULT DlgCode(const Combo& c) {
  return c.Edit ? LRESULT(DLGC_WANTARROWS) : LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// A key the combo box does not take goes on to the default procedure.
LRESULT OnKeyDown(Combo& c, UINT msg, WPARAM w, LPARAM l) {
  HWND hwnd = c.Hwnd;
  return ComboKey(c, msg, w) ? 0 : DefWindowProc(hwnd, msg, w, l);
}

// A drop-down list's field types into the list (its incremental search).
LRESULT OnChar(Combo& c, WPARAM w, LPARAM l) {
  if (!c.Edit && !ComboKey(c, WM_CHAR, w)) SendMessage(c.List, WM_CHAR, w, l);
  return 0;
}

LRESULT DeleteString(Combo& c, WPARAM w, LPARAM l) {
  LRESULT r = SendMessage(c.List, LB_DELETESTRING, w, l);
  c.SelBeforeDrop = c.CurSel();
  InvalidateRect(c.Hwnd, nullptr, TRUE);
  return r;
}

LRESULT ResetContent(Combo& c) {
  SendMessage(c.List, LB_RESETCONTENT, 0, 0);
  c.SelBeforeDrop = -1;
  ShowSelection(c);
  return CB_OKAY;
}

LRESULT SelectString(Combo& c, WPARAM w, LPARAM l) {
  LRESULT i = SendMessage(c.List, LB_FINDSTRING, w, l);
  return i < 0 ? LRESULT(CB_ERR) : SetCurSel(c, int(i));
}

LRESULT ShowDropDown(Combo& c, bool show) {
  if (show)
    Open(c);
  else
    Close(c, false);
  return TRUE;
}

LRESULT GetDroppedControlRect(const Combo& c, RECT* r) {
  if (r) *r = DroppedRect(c);
  return TRUE;
}

LRESULT SetDroppedWidth(Combo& c, int width) {
  c.DroppedWidth = width;
  return std::max(c.DroppedWidth, int(ClientRect(c.Hwnd).Right));
}

LRESULT GetDroppedWidth(const Combo& c) {
  RECT r{};
  GetWindowRect(c.Hwnd, &r);
  return std::max(c.DroppedWidth, int(r.Right - r.Left));
}

LRESULT OnSetItemHeight(Combo& c, int index, int height) {
  if (height <= 0) return CB_ERR;
  SetItemHeight(c, index, height);
  return CB_OKAY;
}

LRESULT GetItemHeight(const Combo& c, WPARAM index) {
  return int(index) < 0 ? c.FieldItemHeight : SendMessage(c.List, LB_GETITEMHEIGHT, index, 0);
}

LRESULT LimitText(const Combo& c, WPARAM limit) {
  if (!c.Edit) return CB_ERR;
  SendMessage(c.Edit, EM_LIMITTEXT, limit, 0);
  return TRUE;
}

LRESULT GetEditSel(const Combo& c, WPARAM w, LPARAM l) {
  return c.Edit ? SendMessage(c.Edit, EM_GETSEL, w, l) : LRESULT(CB_ERR);
}

// The start and end come as two signed words; -1 for either means "none" and "the end".
LRESULT SetEditSel(const Combo& c, LPARAM l) {
  if (!c.Edit) return CB_ERR;
  SendMessage(c.Edit, EM_SETSEL, WPARAM(int(SHORT(LOWORD(uintptr_t(l))))), LPARAM(SHORT(HIWORD(uintptr_t(l)))));
  return TRUE;
}

LRESULT SetExtendedUI(Combo& c, bool on) {
  c.ExtendedUI = on;
  return CB_OKAY;
}

LRESULT SetMinVisible(Combo& c, int count) {
  if (count <= 0) return FALSE;
  c.MinVisible = count;
  return TRUE;
}

// The list's own messages are passed on to it.
LRESULT ComboMessage(Combo& c, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_NCCREATE: return OnNcCreate(c, w, l);
    case WM_CREATE: return OnCreate(c) ? 0 : -1;
    case WM_DESTROY: return OnDestroy(c);
    case WM_SIZE: return OnSize(c);
    case WM_PAINT: Paint(c, w); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: return OnEnable(c, w != 0);
    case WM_SETFONT: OnSetFont(c, reinterpret_cast<HFONT>(w), l != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(c.Font);
    case WM_SETTEXT: return SetText(c, l);
    case WM_GETTEXT: return GetText(c, w, l);
    case WM_GETTEXTLENGTH: return LRESULT(Text(c).size());
    case WM_SETFOCUS: return OnSetFocus(c);
    case WM_KILLFOCUS: return OnKillFocus(c, reinterpret_cast<HWND>(w));
    case WM_GETDLGCODE: return DlgCode(c);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKeyDown(c, msg, w, l);
    case WM_CHAR: return OnChar(c, w, l);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(c, {GET_X_LPARAM(l), GET_Y_LPARAM(l)}); return 0;
    case WM_COMMAND: OnCommand(c, w, l); return 0;
    case CB_ADDSTRING: return SendMessage(c.List, LB_ADDSTRING, 0, l);
    case CB_INSERTSTRING: return SendMessage(c.List, LB_INSERTSTRING, w, l);
    case CB_DELETESTRING: return DeleteString(c, w, l);
    case CB_RESETCONTENT: return ResetContent(c);
    case CB_GETCOUNT: return SendMessage(c.List, LB_GETCOUNT, 0, 0);
    case CB_GETLBTEXT: return SendMessage(c.List, LB_GETTEXT, w, l);
    case CB_GETLBTEXTLEN: return SendMessage(c.List, LB_GETTEXTLEN, w, l);
    case CB_SETCURSEL: return SetCurSel(c, int(w));
    case CB_GETCURSEL: return c.CurSel();
    case CB_FINDSTRING: return SendMessage(c.List, LB_FINDSTRING, w, l);
    case CB_FINDSTRINGEXACT: return SendMessage(c.List, LB_FINDSTRINGEXACT, w, l);
    case CB_SELECTSTRING: return SelectString(c, w, l);
    case CB_SETITEMDATA: return SendMessage(c.List, LB_SETITEMDATA, w, l);
    case CB_GETITEMDATA: return SendMessage(c.List, LB_GETITEMDATA, w, l);
    case CB_SETTOPINDEX: return SendMessage(c.List, LB_SETTOPINDEX, w, l);
    case CB_GETTOPINDEX: return SendMessage(c.List, LB_GETTOPINDEX, w, l);
    case CB_SETHORIZONTALEXTENT: return SendMessage(c.List, LB_SETHORIZONTALEXTENT, w, l);
    case CB_GETHORIZONTALEXTENT: return SendMessage(c.List, LB_GETHORIZONTALEXTENT, w, l);
    case CB_INITSTORAGE: return SendMessage(c.List, LB_INITSTORAGE, w, l);
    case CB_SHOWDROPDOWN: return ShowDropDown(c, w != 0);
    case CB_GETDROPPEDSTATE: return c.Dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return GetDroppedControlRect(c, reinterpret_cast<RECT*>(l));
    case CB_SETDROPPEDWIDTH: return SetDroppedWidth(c, int(w));
    case CB_GETDROPPEDWIDTH: return GetDroppedWidth(c);
    case CB_SETITEMHEIGHT: return OnSetItemHeight(c, int(w), int(l));
    case CB_GETITEMHEIGHT: return GetItemHeight(c, w);
    case CB_LIMITTEXT: return LimitText(c, w);
    case CB_GETEDITSEL: return GetEditSel(c, w, l);
    case CB_SETEDITSEL: return SetEditSel(c, l);
    case CB_SETEXTENDEDUI: return SetExtendedUI(c, w != 0);
    case CB_GETEXTENDEDUI: return c.ExtendedUI ? TRUE : FALSE;
    case CB_SETMINVISIBLE: return SetMinVisible(c, int(w));
    case CB_GETMINVISIBLE: return c.MinVisible;
    case CB_GETCOMBOBOXINFO: return Info(c, reinterpret_cast<COMBOBOXINFO*>(l));
    default: return DefWindowProc(c.Hwnd, msg, w, l);
  }
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Combos().Route(hwnd, msg, w, l, ComboMessage); }

}  // namespace

namespace stdctl {
void ComboListDone(HWND combo, bool ok) {
  if (Combo* c = Combos().Find(combo)) Close(*c, ok);
}
}  // namespace stdctl

BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info) {
  return BOOL(SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)));
}

void RegisterComboBoxClass() { RegisterControlClass("COMBOBOX", ComboBoxProc, CS_PARENTDC | CS_VREDRAW | CS_HREDRAW); }
