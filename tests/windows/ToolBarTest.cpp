// The tool bar: buttons and their geometry, clicks, check buttons and radio groups, drop-down
// buttons, hot tracking, wrapping, hit tests, captions, images and custom drawing.

#include <memory>

#include "platform/graphics/ImgList.h"
#include "tests/windows/ComCtlFixture.h"

namespace {

TBBUTTON Button(int id, int image = 0, BYTE style = BTNS_BUTTON, const char* text = nullptr,
                BYTE state = TBSTATE_ENABLED) {
  TBBUTTON b;
  b.iBitmap = image;
  b.idCommand = id;
  b.fsState = state;
  b.fsStyle = style;
  b.iString = reinterpret_cast<INT_PTR>(text);
  return b;
}
TBBUTTON Separator() { return Button(0, 0, BTNS_SEP); }

// 16 x 16 images of solid colours.
std::unique_ptr<TImageList> SolidImages(std::initializer_list<COLORREF> colors) {
  auto list = std::make_unique<TImageList>(nullptr);
  TBitmap strip;
  strip.SetSize(16 * int(colors.size()), 16);
  int x = 0;
  for (COLORREF c : colors) {
    strip.GetCanvas()->GetBrush()->SetColor(TColor(c));
    strip.GetCanvas()->FillRect(TRect{x, 0, x + 16, 16});
    x += 16;
  }
  list->Add(&strip, nullptr);
  return list;
}

class ToolBarTest : public ComCtlTest {
protected:
  HWND Bar(DWORD style, std::vector<TBBUTTON> buttons, int width = 400) {
    HWND bar =
        Make(TOOLBARCLASSNAME, style | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, {10, 10, 10 + width, 110});
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SendMessage(bar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return bar;
  }
  static RECT ItemRect(HWND bar, int index) {
    RECT r{};
    SendMessage(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static void ClickItem(HWND bar, int index, int dx = 0) {
    RECT r = ItemRect(bar, index);
    Click(bar, (r.Left + r.Right) / 2 + dx, (r.Top + r.Bottom) / 2);
  }
  std::vector<int> CommandIds() const {
    std::vector<int> ids;
    for (WPARAM w : Commands) ids.push_back(LOWORD(w));
    return ids;
  }
};

TEST_F(ToolBarTest, ButtonsAreKeptLaidOutAndAnswered) {
  HWND bar = Bar(0, {Button(1), Separator(), Button(2, 1, BTNS_BUTTON, "Save"), Button(3)});
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT), 4);
  TBBUTTON b;
  ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b)));
  EXPECT_EQ(b.idCommand, 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.iString), "Save");
  EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 3), 3);
  EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 99), -1);
  SendMessage(bar, TB_SETMAXTEXTROWS, 0);  // captions become tooltips only: image-sized buttons
  SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
  EXPECT_EQ(SendMessage(bar, TB_GETBUTTONSIZE), MAKELRESULT(23, 22));
  const RECT expected[] = {{0, 0, 23, 22}, {23, 0, 31, 22}, {31, 0, 54, 22}, {54, 0, 77, 22}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemRect(bar, i), expected[i]) << i;
  TBBUTTON extra = Button(9);
  SendMessage(bar, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&extra));
  EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 9), 1);
  EXPECT_EQ(ItemRect(bar, 2), (RECT{46, 0, 54, 22}));
  EXPECT_TRUE(SendMessage(bar, TB_DELETEBUTTON, 1));
  EXPECT_FALSE(SendMessage(bar, TB_DELETEBUTTON, 10));
  SendMessage(bar, TB_HIDEBUTTON, 1, TRUE);
  EXPECT_EQ(ItemRect(bar, 2).Left, 8);  // a hidden button takes no room
  SendMessage(bar, TB_SETINDENT, 5);
  EXPECT_EQ(ItemRect(bar, 1).Left, 5);
  TBBUTTONINFO info;
  info.dwMask = TBIF_TEXT | TBIF_STATE | TBIF_IMAGE;
  char text[16];
  info.pszText = text;
  info.cchText = sizeof text;
  EXPECT_EQ(SendMessage(bar, TB_GETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&info)), 2);
  EXPECT_STREQ(text, "Save");
  EXPECT_EQ(info.iImage, 1);
  info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
  info.pszText = const_cast<char*>("Store");
  EXPECT_TRUE(SendMessage(bar, TB_SETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&info)));
  ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b)));
  EXPECT_STREQ(reinterpret_cast<const char*>(b.iString), "Store");
}

TEST_F(ToolBarTest, ClicksCommandCheckAndGroup) {
  HWND bar =
      Bar(0, {Button(10), Button(11, 0, BTNS_CHECK), Separator(), Button(20, 0, BTNS_CHECKGROUP),
              Button(21, 0, BTNS_CHECKGROUP), Button(22, 0, BTNS_CHECKGROUP), Button(30, 0, BTNS_BUTTON, nullptr, 0)});
  ClickItem(bar, 0);
  ClickItem(bar, 6);  // disabled
  EXPECT_EQ(CommandIds(), (std::vector<int>{10}));
  EXPECT_EQ(HIWORD(Commands[0]), BN_CLICKED);
  struct Step {
    int Index;
    bool C11, C20, C21, C22;
  };
  const Step steps[] = {
      {1, true, false, false, false}, {1, false, false, false, false}, {3, false, true, false, false},
      {5, false, false, false, true}, {5, false, false, false, true},  {4, false, false, true, false},
  };
  for (const Step& s : steps) {
    ClickItem(bar, s.Index);
    EXPECT_EQ(bool(SendMessage(bar, TB_ISBUTTONCHECKED, 11)), s.C11);
    EXPECT_EQ(bool(SendMessage(bar, TB_ISBUTTONCHECKED, 20)), s.C20);
    EXPECT_EQ(bool(SendMessage(bar, TB_ISBUTTONCHECKED, 21)), s.C21);
    EXPECT_EQ(bool(SendMessage(bar, TB_ISBUTTONCHECKED, 22)), s.C22);
  }
  EXPECT_EQ(Commands.size(), 7u);
  // Pressed, then released outside: no command.
  RECT r = ItemRect(bar, 0);
  MouseDown(bar, r.Left + 5, r.Top + 5);
  EXPECT_TRUE(ColorOf(WindowPixel(bar, r.Left, r.Top)) == GetSysColor(COLOR_BTNSHADOW));  // sunken while held
  MoveMouse(bar, 300, 50);
  MouseUp(bar, 300, 50);
  EXPECT_EQ(Commands.size(), 7u);
  // Messages set states as well, and a group keeps one checked.
  SendMessage(bar, TB_CHECKBUTTON, 20, TRUE);
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONCHECKED, 21));
  SendMessage(bar, TB_ENABLEBUTTON, 30, TRUE);
  EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONENABLED, 30));
  EXPECT_EQ(SendMessage(bar, TB_GETSTATE, 20), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_EQ(SendMessage(bar, TB_GETSTATE, 99), -1);
}

TEST_F(ToolBarTest, DropDownButtonsAskTheParent) {
  HWND bar = Bar(0, {Button(1, 0, BTNS_DROPDOWN), Button(2, 0, BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)});
  std::vector<std::pair<int, RECT>> drops;
  LRESULT answer = TBDDRET_DEFAULT;
  OnNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != TBN_DROPDOWN) return 0;
    auto* nm = reinterpret_cast<NMTOOLBAR*>(hdr);
    drops.emplace_back(nm->iItem, nm->rcButton);
    return answer;
  };
  ClickItem(bar, 0);  // without split arrows the whole button drops down
  EXPECT_EQ(drops.size(), 1u);
  EXPECT_TRUE(Commands.empty());
  SendMessage(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  RECT r = ItemRect(bar, 0);
  EXPECT_EQ(r.Right - r.Left, 23 + 14);
  Click(bar, r.Right - 4, 10);  // the arrow
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[1].first, 1);
  EXPECT_EQ(drops[1].second, r);
  Click(bar, r.Left + 4, 10);  // the body: an ordinary click
  EXPECT_EQ(CommandIds(), (std::vector<int>{1}));
  ClickItem(bar, 1);  // BTNS_WHOLEDROPDOWN: the arrow is part of the button
  EXPECT_EQ(drops.size(), 3u);
  answer = TBDDRET_TREATPRESSED;
  ClickItem(bar, 1);
  EXPECT_EQ(CommandIds(), (std::vector<int>{1, 2}));
}

TEST_F(ToolBarTest, FlatButtonsTrackTheMouse) {
  HWND bar = Bar(TBSTYLE_FLAT, {Button(1), Button(2), Button(3, 0, BTNS_BUTTON, nullptr, 0)});
  std::vector<std::pair<int, int>> changes;
  bool refuse = false;
  OnNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != TBN_HOTITEMCHANGE) return 0;
    auto* nm = reinterpret_cast<NMTBHOTITEM*>(hdr);
    changes.emplace_back(nm->idOld, nm->idNew);
    return refuse;
  };
  RECT r1 = ItemRect(bar, 1);
  EXPECT_EQ(ColorOf(WindowPixel(bar, r1.Left, r1.Top + 5)), GetSysColor(COLOR_BTNFACE));  // flat: no frame
  MoveMouse(bar, r1.Left + 5, r1.Top + 5);
  EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM), 1);
  EXPECT_EQ(ColorOf(WindowPixel(bar, r1.Left, r1.Top + 5)), GetSysColor(COLOR_BTNHIGHLIGHT));  // raised when hot
  RECT r2 = ItemRect(bar, 2);
  MoveMouse(bar, r2.Left + 5, r2.Top + 5);  // disabled: nothing is hot
  EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM), -1);
  MoveMouse(bar, ItemRect(bar, 0).Left + 5, 5);
  refuse = true;
  MoveMouse(bar, r1.Left + 5, r1.Top + 5);
  EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM), 0);  // the parent refused the change
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}, {2, 0}, {0, 1}, {1, 2}}));
  refuse = false;
  MoveMouse(Parent, 600, 400);  // leaving the bar
  EXPECT_EQ(SendMessage(bar, TB_GETHOTITEM), -1);
  HWND plain = Bar(0, {Button(1)});
  MoveMouse(plain, 5, 5);
  EXPECT_EQ(SendMessage(plain, TB_GETHOTITEM), -1);
}

TEST_F(ToolBarTest, WrapableBarsBreakIntoRows) {
  std::vector<TBBUTTON> six;
  for (int i = 0; i < 6; ++i) six.push_back(Button(i + 1));
  HWND bar = Bar(TBSTYLE_WRAPABLE, six, 50);  // two 23-pixel buttons per row
  EXPECT_EQ(SendMessage(bar, TB_GETROWS), 3);
  EXPECT_EQ(ItemRect(bar, 2), (RECT{0, 22, 23, 44}));
  EXPECT_EQ(ItemRect(bar, 5), (RECT{23, 44, 46, 66}));
  HWND one = Bar(0, six, 400);
  EXPECT_EQ(SendMessage(one, TB_GETROWS), 1);
  SendMessage(one, TB_SETSTATE, 3, TBSTATE_ENABLED | TBSTATE_WRAP);  // a forced break after id 3
  EXPECT_EQ(SendMessage(one, TB_GETROWS), 2);
  EXPECT_EQ(ItemRect(one, 3), (RECT{0, 22, 23, 44}));
}

TEST_F(ToolBarTest, HitTestsTellButtonsFromSeparatorsAndGaps) {
  HWND bar = Bar(0, {Button(1), Separator(), Button(2)});
  const std::pair<POINT, int> cases[] = {
      {{5, 5}, 0}, {{26, 5}, -2}, {{40, 5}, 2}, {{200, 5}, -3}, {{2, 80}, -1},
  };
  for (auto [p, expected] : cases) {
    POINT q = p;
    EXPECT_EQ(SendMessage(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&q)), expected) << p.X << "," << p.Y;
  }
}

TEST_F(ToolBarTest, CaptionsGoBelowOrBesideTheImages) {
  auto images = SolidImages({RGB(255, 0, 0), RGB(0, 0, 255)});
  HWND below = Bar(0, {Button(1, 0, BTNS_BUTTON, "Open"), Button(2, 1, BTNS_BUTTON, "Print preview")});
  SendMessage(below, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images->GetHandle()));
  RECT a = ItemRect(below, 0), b = ItemRect(below, 1);
  EXPECT_EQ(a.Right - a.Left, b.Right - b.Left);  // one width for all: the widest caption's
  EXPECT_GT(a.Bottom - a.Top, 16 + 13);
  EXPECT_EQ(ColorOf(WindowPixel(below, (a.Left + a.Right) / 2, a.Top + 8)), RGB(255, 0, 0));
  DestroyWindow(below);  // it would lie over the next bar, created at the same place
  HWND list = Bar(TBSTYLE_LIST, {Button(1, 0, BTNS_BUTTON, "Open"), Button(2, 1, BTNS_BUTTON, "Print preview")});
  SendMessage(list, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images->GetHandle()));
  RECT la = ItemRect(list, 0), lb = ItemRect(list, 1);
  EXPECT_LT(la.Right - la.Left, lb.Right - lb.Left);  // each as wide as its caption
  EXPECT_LT(la.Bottom - la.Top, a.Bottom - a.Top);
  EXPECT_EQ(ColorOf(WindowPixel(list, lb.Left + 8, (lb.Top + lb.Bottom) / 2)), RGB(0, 0, 255));
}

TEST_F(ToolBarTest, HotAndDisabledImagesComeFromTheirLists) {
  auto normal = SolidImages({RGB(255, 0, 0)}), hot = SolidImages({RGB(0, 255, 0)}),
       disabled = SolidImages({RGB(128, 128, 0)});
  HWND bar = Bar(TBSTYLE_FLAT, {Button(1), Button(2, 0, BTNS_BUTTON, nullptr, 0)});
  SendMessage(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal->GetHandle()));
  SendMessage(bar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot->GetHandle()));
  SendMessage(bar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled->GetHandle()));
  RECT r0 = ItemRect(bar, 0), r1 = ItemRect(bar, 1);
  POINT c0{(r0.Left + r0.Right) / 2, (r0.Top + r0.Bottom) / 2}, c1{(r1.Left + r1.Right) / 2, (r1.Top + r1.Bottom) / 2};
  EXPECT_EQ(ColorOf(WindowPixel(bar, c0.X, c0.Y)), RGB(255, 0, 0));
  EXPECT_EQ(ColorOf(WindowPixel(bar, c1.X, c1.Y)), RGB(128, 128, 0));
  MoveMouse(bar, c0.X, c0.Y);
  EXPECT_EQ(ColorOf(WindowPixel(bar, c0.X, c0.Y)), RGB(0, 255, 0));
}

TEST_F(ToolBarTest, CustomDrawLetsTheParentPaintItems) {
  HWND bar = Bar(0, {Button(1), Button(2)});
  std::vector<std::pair<DWORD, DWORD_PTR>> stages;
  OnNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
    stages.emplace_back(cd->dwDrawStage, cd->dwItemSpec);
    if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == 2) {
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(cd->hdc, &cd->rc, red);
      DeleteObject(red);
      return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
  };
  RECT r1 = ItemRect(bar, 1);
  EXPECT_EQ(ColorOf(WindowPixel(bar, r1.Left + 1, r1.Top + 1)), RGB(255, 0, 0));
  EXPECT_EQ(ColorOf(WindowPixel(bar, 1, 1)), GetSysColor(COLOR_BTNHIGHLIGHT));  // the first is drawn as usual
  ASSERT_GE(stages.size(), 3u);
  EXPECT_EQ(stages[stages.size() - 3], std::pair(DWORD(CDDS_PREPAINT), DWORD_PTR(0)));
  EXPECT_EQ(stages[stages.size() - 2], std::pair(DWORD(CDDS_ITEMPREPAINT), DWORD_PTR(1)));
  EXPECT_EQ(stages.back(), std::pair(DWORD(CDDS_ITEMPREPAINT), DWORD_PTR(2)));
}

TEST_F(ToolBarTest, AutoSizeSpansTheParentsTop) {
  HWND bar = Make(TOOLBARCLASSNAME, 0, {0, 0, 0, 0});
  TBBUTTON b = Button(1);
  SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&b));
  SendMessage(bar, TB_AUTOSIZE);
  RECT r;
  GetWindowRect(bar, &r);
  EXPECT_EQ(r.Right - r.Left, 640);
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Bottom - r.Top, 2 + 22 + 2);
}

}  // namespace
