// The STATIC class: text, shapes, images, colours and clicks; and a picture of every standard
// control in the classic look.

#include "platform/testing/TestPixels.h"
#include "platform/windows/StdCtrls.h"
#include "tests/Screenshots.h"
#include "tests/windows/WinFixture.h"

namespace {

class StaticTest : public WinTest {
protected:
  HWND Parent = nullptr;

  HWND MakeStatic(DWORD style, const char* text = "Label", RECT r = {10, 10, 110, 30}) {
    if (!Parent) Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    return CreateWindowEx(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Right - r.Left,
                          r.Bottom - r.Top, Parent, reinterpret_cast<HMENU>(intptr_t(4)), nullptr, nullptr);
  }

  // The control painted into a bitmap of its client size.
  struct Picture {
    int Width = 0, Height = 0;
    std::vector<COLORREF> Pixels;
    COLORREF At(int x, int y) const { return Pixels[size_t(y * Width + x)]; }
    // The columns holding a pixel of the colour.
    std::pair<int, int> Columns(COLORREF c) const {
      int lo = Width, hi = -1;
      for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
          if (At(x, y) == c) lo = std::min(lo, x), hi = std::max(hi, x);
      return {lo, hi};
    }
  };
  static Picture Paint(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    Picture p;
    p.Width = r.Right;
    p.Height = r.Bottom;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), p.Width, p.Height);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessage(h, WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    for (int y = 0; y < p.Height; ++y)
      for (int x = 0; x < p.Width; ++x) p.Pixels.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return p;
  }
};

TEST_F(StaticTest, TextFollowsTheAlignmentStyle) {
  COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  auto left = Paint(MakeStatic(SS_LEFT, "ab")).Columns(ink);
  auto center = Paint(MakeStatic(SS_CENTER, "ab", {10, 40, 110, 60})).Columns(ink);
  auto right = Paint(MakeStatic(SS_RIGHT, "ab", {10, 70, 110, 90})).Columns(ink);
  EXPECT_LT(left.first, 3);
  EXPECT_GT(right.second, 90);
  EXPECT_NEAR((center.first + center.second) / 2, 50, 3);
  EXPECT_EQ(left.second - left.first, right.second - right.first);
}

TEST_F(StaticTest, WrappingStaticsExpandTabs) {
  HWND h = MakeStatic(SS_LEFT, "a\tb", {10, 10, 210, 50});
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  const TEXTMETRIC tm = TextMetricsOf(font);
  auto ink = Paint(h).Columns(GetSysColor(COLOR_BTNTEXT));
  EXPECT_GE(ink.second, 8 * tm.tmAveCharWidth);  // the b stands at the first tab stop
}

TEST_F(StaticTest, ShapesUseTheirSystemColours) {
  struct Case {
    DWORD Style;
    COLORREF Corner, Middle;
  };
  const Case cases[] = {
      {SS_BLACKRECT, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)},
      {SS_WHITERECT, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)},
      {SS_GRAYRECT, GetSysColor(COLOR_BACKGROUND), GetSysColor(COLOR_BACKGROUND)},
      {SS_BLACKFRAME, GetSysColor(COLOR_WINDOWFRAME), CLR_INVALID},
      {SS_ETCHEDHORZ, GetSysColor(COLOR_BTNSHADOW), CLR_INVALID},
      {SS_ETCHEDFRAME, GetSysColor(COLOR_BTNSHADOW), CLR_INVALID},
  };
  for (const Case& c : cases) {
    Picture p = Paint(MakeStatic(c.Style, ""));
    EXPECT_EQ(p.At(0, 0), c.Corner) << c.Style;
    if (c.Middle != CLR_INVALID) {
      EXPECT_EQ(p.At(50, 10), c.Middle) << c.Style;
    }
  }
  // The etched line is a shadow over a highlight.
  Picture line = Paint(MakeStatic(SS_ETCHEDHORZ, ""));
  EXPECT_EQ(line.At(50, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(StaticTest, TheParentColoursTextStatics) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
  Handlers[Parent] = [&](UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_CTLCOLORSTATIC) return std::nullopt;
    SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 255));
    return reinterpret_cast<LRESULT>(red);
  };
  HWND s = MakeStatic(SS_LEFT, "Blue");
  Picture p = Paint(s);
  EXPECT_EQ(p.At(99, 19), RGB(255, 0, 0));
  EXPECT_LT(p.Columns(RGB(0, 0, 255)).first, 5);
  // Disabled text is grey whatever the parent says.
  EnableWindow(s, FALSE);
  EXPECT_EQ(Paint(s).Columns(RGB(0, 0, 255)).second, -1);
  EXPECT_LT(Paint(s).Columns(GetSysColor(COLOR_GRAYTEXT)).first, 5);
  DestroyWindow(s);
  DeleteObject(red);
}

TEST_F(StaticTest, PrefixAndEllipsisShapeTheText) {
  COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  Picture prefixed = Paint(MakeStatic(SS_LEFT, "&File"));
  Picture literal = Paint(MakeStatic(SS_LEFT | SS_NOPREFIX, "&File", {10, 40, 110, 60}));
  EXPECT_GT(literal.Columns(ink).second, prefixed.Columns(ink).second);  // the & shows
  const char* longText = "A rather long caption that cannot fit in the label";
  Picture cut = Paint(MakeStatic(SS_LEFT | SS_ENDELLIPSIS, longText, {10, 70, 110, 90}));
  Picture wrapped = Paint(MakeStatic(SS_LEFT, longText, {10, 100, 110, 140}));
  EXPECT_LE(cut.Columns(ink).second, 99);
  int wrappedRows = 0;
  for (int y = 0; y < wrapped.Height; ++y)
    for (int x = 0; x < wrapped.Width; ++x)
      if (wrapped.At(x, y) == ink) {
        wrappedRows = y;
        break;
      }
  EXPECT_GT(wrappedRows, 15);  // a second line
}

TEST_F(StaticTest, NotifyStaticsTakeClicksOthersLetThemThrough) {
  HWND quiet = MakeStatic(SS_LEFT);
  HWND loud = MakeStatic(SS_LEFT | SS_NOTIFY, "Click", {10, 40, 110, 60});
  Log.clear();
  for (HWND s : {quiet, loud}) {
    POINT p{5, 5};
    ClientToScreen(s, &p);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
    Backend.AdvanceClock(1000);
  }
  auto commands = Only({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(L(commands[0].LParam), loud);
  EXPECT_EQ(HIWORD(commands[0].WParam), STN_CLICKED);
  auto downs = Only({WM_LBUTTONDOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].Hwnd, Parent);  // the quiet static's click
  EXPECT_EQ(SendMessage(loud, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_STATIC));
}

TEST_F(StaticTest, SunkenAndBitmapStatics) {
  HWND sunken = MakeStatic(SS_SUNKEN | SS_LEFT);
  EXPECT_TRUE(GetWindowLongPtr(sunken, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  RECT w{}, c{};
  GetWindowRect(sunken, &w);
  GetClientRect(sunken, &c);
  EXPECT_EQ(c.Right, w.Right - w.Left - 2);
  HWND image = MakeStatic(SS_BITMAP, "", {10, 40, 60, 90});
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), 8, 8);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, 8, 8};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(mem, &all, green);
  SelectObject(mem, old);
  DeleteDC(mem);
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0)), bmp);
  Picture p = Paint(image);
  EXPECT_EQ(p.At(3, 3), RGB(0, 255, 0));
  EXPECT_NE(p.At(20, 20), RGB(0, 255, 0));
  DestroyWindow(image);
  DeleteObject(bmp);
  DeleteObject(green);
}

// Every standard control on a dialog-coloured window, saved for the documentation.
TEST_F(StaticTest, PictureOfTheStandardControls) {
  WNDCLASS wc;
  wc.lpfnWndProc = Proc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1));
  wc.lpszClassName = "StdControlsShot";
  RegisterClass(wc);
  HWND top = Top(WS_POPUP | WS_VISIBLE | WS_DLGFRAME, {50, 50, 470, 330}, 0, "StdControlsShot");
  auto make = [&](const char* cls, const char* text, DWORD style, RECT r, DWORD ex = 0) {
    return CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Right - r.Left,
                          r.Bottom - r.Top, top, nullptr, nullptr, nullptr);
  };
  make("STATIC", "&Name:", SS_LEFT, {10, 13, 60, 27});
  HWND edit = make("EDIT", "Velmora order 42", ES_AUTOHSCROLL, {65, 10, 200, 31}, WS_EX_CLIENTEDGE);
  make("EDIT", "Line one\r\nLine two wraps when it is long enough", ES_MULTILINE | WS_VSCROLL, {10, 40, 200, 100},
       WS_EX_CLIENTEDGE);
  make("EDIT", "disabled", ES_AUTOHSCROLL | WS_DISABLED, {10, 108, 200, 129}, WS_EX_CLIENTEDGE);
  HWND list = make("LISTBOX", "", LBS_NOTIFY | WS_VSCROLL, {10, 138, 200, 215}, WS_EX_CLIENTEDGE);
  for (const char* s : {"Cutting", "Welding", "Painting", "Assembly", "Packing", "Shipping"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  HWND combo = make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 225, 200, 400});
  for (const char* s : {"Urgent", "Normal", "Low"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  HWND drop = make("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, {10, 252, 200, 400});
  SetWindowText(drop, "Edit me");
  make("BUTTON", "Options", BS_GROUPBOX, {215, 5, 405, 130});
  HWND check = make("BUTTON", "&Checked", BS_AUTOCHECKBOX, {225, 25, 320, 42});
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  HWND three = make("BUTTON", "Indeterminate", BS_AUTO3STATE, {225, 45, 400, 62});
  SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
  HWND radio = make("BUTTON", "Radio on", BS_AUTORADIOBUTTON | WS_GROUP, {225, 65, 320, 82});
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
  make("BUTTON", "Radio off", BS_AUTORADIOBUTTON, {225, 85, 320, 102});
  make("BUTTON", "Disabled", BS_AUTOCHECKBOX | WS_DISABLED, {225, 105, 320, 122});
  make("BUTTON", "OK", BS_DEFPUSHBUTTON, {215, 140, 290, 163});
  make("BUTTON", "Cancel", BS_PUSHBUTTON, {300, 140, 375, 163});
  make("STATIC", "", SS_ETCHEDHORZ, {215, 175, 405, 177});
  make("STATIC", "Sunken status text", SS_LEFT | SS_SUNKEN, {215, 185, 405, 202});
  HWND hbar = make("SCROLLBAR", "", SBS_HORZ, {215, 212, 385, 229});
  SendMessage(hbar, SBM_SETRANGE, 0, 100);
  SendMessage(hbar, SBM_SETPOS, 40, TRUE);
  HWND vbar = make("SCROLLBAR", "", SBS_VERT, {390, 185, 407, 255});
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMax = 100;
  si.nPage = 30;
  si.nPos = 20;
  SetScrollInfo(vbar, SB_CTL, &si, TRUE);
  make("SCROLLBAR", "", SBS_SIZEBOX | SBS_SIZEGRIP, {393, 257, 410, 274});
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, 7);
  Pump();  // paints
  FlushWindowSurfaces();
  HBITMAP surface = GetWindowSurface(top);
  ASSERT_NE(surface, nullptr);
  // The default button's black frame is on the surface.
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, surface);
  POINT ok{215, 140};
  MapWindowPoints(top, nullptr, &ok, 1);
  RECT wr{};
  GetWindowRect(top, &wr);
  EXPECT_EQ(GetPixel(mem, ok.X - wr.Left, ok.Y - wr.Top), GetSysColor(COLOR_WINDOWFRAME));
  SelectObject(mem, old);
  DeleteDC(mem);
  EXPECT_TRUE(MatchesReference(top, "std-controls.png"));
}

}  // namespace
