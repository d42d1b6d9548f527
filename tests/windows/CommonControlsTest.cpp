// Every common control on one window, in the classic look, saved as two screenshots (one in
// English, one with the Chinese locale for the calendar and picker).

#include <memory>

#include "platform/graphics/ImgList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/UILanguage.h"
#include "tests/Screenshots.h"
#include "tests/windows/ComCtlFixture.h"

namespace {

std::unique_ptr<TImageList> Icons() {
  auto list = std::make_unique<TImageList>(nullptr);
  TBitmap strip;
  const COLORREF colors[] = {RGB(200, 40, 40), RGB(40, 140, 40), RGB(40, 70, 200), RGB(220, 170, 30)};
  strip.SetSize(16 * 4, 16);
  TCanvas* c = strip.GetCanvas();
  c->GetBrush()->SetColor(TColor(RGB(255, 0, 255)));
  c->FillRect(TRect{0, 0, 64, 16});
  for (int i = 0; i < 4; ++i) {
    c->GetBrush()->SetColor(TColor(colors[i]));
    c->FillRect(TRect{i * 16 + 2, 2, i * 16 + 14, 14});
  }
  list->AddMasked(&strip, TColor(RGB(255, 0, 255)));
  return list;
}

class CommonControlsTest : public ComCtlTest {
protected:
  void TearDown() override {
    FormatSettings = GetLocaleFormatSettings("en_US");
    ComCtlTest::TearDown();
  }

  // Builds the sample window; returns it with every control drawn.
  HWND Sample(bool chinese, TImageList* images) {
    HWND top = CreateWindowEx(0, "TestWnd", chinese ? "通用控件" : "Common controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              20, 20, 770, 340, nullptr, nullptr, nullptr, nullptr);
    HWND tb = Make(TOOLBARCLASSNAME, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, {0, 0, 0, 0}, top, 1);
    SendMessage(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images->GetHandle()));
    SendMessage(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    TBBUTTON buttons[6] = {};
    const char* captions[] = {chinese ? "新建" : "New",  chinese ? "打开" : "Open",  nullptr,
                              chinese ? "粗体" : "Bold", chinese ? "打印" : "Print", chinese ? "禁用" : "Off"};
    const BYTE styles[] = {BTNS_BUTTON, BTNS_DROPDOWN, BTNS_SEP, BTNS_CHECK, BTNS_BUTTON, BTNS_BUTTON};
    for (int i = 0; i < 6; ++i) {
      buttons[i].iBitmap = i == 2 ? 0 : i % 4;
      buttons[i].idCommand = 100 + i;
      buttons[i].fsStyle = styles[i];
      buttons[i].fsState = BYTE(i == 5 ? 0 : TBSTATE_ENABLED) | BYTE(i == 3 ? TBSTATE_CHECKED : 0);
      buttons[i].iString = reinterpret_cast<INT_PTR>(captions[i]);
    }
    SendMessage(tb, TB_ADDBUTTONS, 6, reinterpret_cast<LPARAM>(buttons));
    SendMessage(tb, TB_AUTOSIZE);
    RECT tbr;
    GetClientRect(tb, &tbr);
    int y = tbr.Bottom + 8;

    HWND cal = Make(MONTHCAL_CLASS, MCS_WEEKNUMBERS, {8, y, 8, y}, top, 2);
    RECT min;
    SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    MoveWindow(cal, 8, y, min.Right, min.Bottom, TRUE);
    SYSTEMTIME today{2024, 3, 5, 20, 0, 0, 0, 0}, sel{2024, 3, 4, 14, 0, 0, 0, 0};
    SendMessage(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
    SetFocus(cal);

    int x = 8 + min.Right + 12;
    SYSTEMTIME when{2024, 3, 4, 14, 9, 30, 0, 0};
    DWORD pickStyles[] = {DTS_SHORTDATEFORMAT, DTS_LONGDATEFORMAT | DTS_SHOWNONE, DTS_TIMEFORMAT};
    for (int i = 0; i < 3; ++i) {
      HWND dtp = Make(DATETIMEPICK_CLASS, pickStyles[i], {x, y + i * 28, x + 210, y + i * 28 + 22}, top, 10 + i);
      SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&when));
      Framed(dtp);
    }
    int uy = y + 3 * 28;
    WNDCLASS probe;
    const char* editClass = GetClassInfo(nullptr, "EDIT", &probe) ? "EDIT" : "TestWnd";
    HWND buddy = CreateWindowEx(WS_EX_CLIENTEDGE, editClass, "", WS_CHILD | WS_VISIBLE, x, uy, 90, 22, top,
                                reinterpret_cast<HMENU>(20), nullptr, nullptr);
    HWND spin = Make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, {0, 0, 16, 22}, top, 21);
    SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
    SendMessage(spin, UDM_SETRANGE32, 0, 100000);
    SendMessage(spin, UDM_SETPOS32, 0, 12500);
    Make(UPDOWN_CLASS, UDS_HORZ, {x + 100, uy, x + 140, uy + 20}, top, 22);

    int py = uy + 32;
    HWND blocks = Make(PROGRESS_CLASS, 0, {x, py, x + 210, py + 18}, top, 30);
    SendMessage(blocks, PBM_SETPOS, 60);
    HWND smooth = Make(PROGRESS_CLASS, PBS_SMOOTH, {x, py + 24, x + 210, py + 42}, top, 31);
    SendMessage(smooth, PBM_SETPOS, 35);
    SendMessage(smooth, PBM_SETBARCOLOR, 0, RGB(0, 150, 60));
    HWND vertical = Make(PROGRESS_CLASS, PBS_VERTICAL, {x + 220, y, x + 238, py + 42}, top, 32);
    SendMessage(vertical, PBM_SETPOS, 70);

    int tx = x + 250;
    HWND tree = Make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                     {tx, y, 750, y + 230}, top, 40);
    Framed(tree);
    SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images->GetHandle()));
    auto add = [&](HTREEITEM parent, const char* text, int image) {
      TVINSERTSTRUCT is;
      is.hParent = parent;
      is.hInsertAfter = TVI_LAST;
      is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
      is.item.pszText = const_cast<char*>(text);
      is.item.iImage = is.item.iSelectedImage = image;
      return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    };
    HTREEITEM orders = add(TVI_ROOT, chinese ? "订单" : "Orders", 0);
    HTREEITEM open = add(orders, chinese ? "未完成" : "Open", 1);
    add(open, "PO-2024-0031", 2);
    HTREEITEM sel2 = add(open, "PO-2024-0032", 2);
    add(orders, chinese ? "已完成" : "Done", 1);
    HTREEITEM cust = add(TVI_ROOT, chinese ? "客户" : "Customers", 3);
    add(cust, "Quenby Ltd", 3);
    add(TVI_ROOT, chinese ? "报表" : "Reports", 0);
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(sel2));

    HWND status = Make(STATUSCLASSNAME, SBARS_SIZEGRIP, {0, 0, 0, 0}, top, 50);
    int parts[] = {200, 360, -1};
    SendMessage(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    SendMessage(status, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(chinese ? "就绪" : "Ready"));
    SendMessage(status, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("\t3 / 12"));
    SendMessage(status, SB_SETTEXT, 2,
                reinterpret_cast<LPARAM>(chinese ? "\t数据库: quenby_db" : "\tDatabase: quenby_db"));

    HWND tip = CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP | DWORD(TTS_ALWAYSTIP), 0, 0, 0, 0, top, nullptr, nullptr,
                              nullptr);
    TOOLINFO ti;
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = top;
    ti.uId = 1;
    ti.lpszText = const_cast<char*>(chinese ? "保存订单 (Ctrl+S)" : "Save the order (Ctrl+S)");
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    POINT at{12, y + min.Bottom + 24};  // in the free room under the calendar
    ClientToScreen(top, &at);
    SendMessage(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(WORD(at.X), WORD(at.Y)));
    SendMessage(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    Tooltip = tip;
    return top;
  }

  static void Framed(HWND hwnd) {
    SetWindowLong(hwnd, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }

  // The window with its tooltip laid over it, as the screen shows them.
  ::testing::AssertionResult MatchesWithTooltip(HWND top, const String& fileName) {
    Pump();
    RECT area;
    GetWindowRect(top, &area);
    HBITMAP shot = ScreenArea(area);
    ::testing::AssertionResult matches = MatchesReference(shot, fileName);
    DeleteObject(shot);
    return matches;
  }

  HWND Tooltip = nullptr;
};

TEST_F(CommonControlsTest, SavesTheClassicPictures) {
  auto images = Icons();
  auto restore = Finally([language = GetUserInterfaceLocale()] { SetUserInterfaceLocale(language); });
  for (bool chinese : {false, true}) {
    FormatSettings = GetLocaleFormatSettings(chinese ? "zh_CN" : "en_US");
    SetUserInterfaceLocale(chinese ? "zh_CN.UTF-8" : "en_US.UTF-8");
    HWND top = Sample(chinese, images.get());
    EXPECT_TRUE(MatchesWithTooltip(top, chinese ? "common-controls-zh.png" : "common-controls.png"));
    DestroyWindow(Tooltip);
    DestroyWindow(top);
  }
}

}  // namespace
