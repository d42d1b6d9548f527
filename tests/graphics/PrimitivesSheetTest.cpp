// Draws a sheet of the classic primitives and saves it as a PNG among the tests' screenshots, for a
// person to look at; the test checks that each cell received ink.

#include <gtest/gtest.h>

#include "platform/graphics/Gdi.h"
#include "tests/Screenshots.h"

namespace {

TEST(PrimitivesSheet, DrawsEveryPrimitiveAndWritesPng) {
  const int W = 640, H = 400;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), W, H);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  RECT all{0, 0, W, H};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);

  std::vector<RECT> cells;
  auto cell = [&](int col, int row) {
    RECT r{10 + col * 62, 10 + row * 44, 10 + col * 62 + 56, 10 + row * 44 + 36};
    cells.push_back(r);
    return r;
  };
  // Row 0: edges.
  const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP, BDR_RAISEDINNER, BDR_SUNKENOUTER};
  int col = 0;
  for (UINT e : edges) {
    RECT r = cell(col++, 0);
    DrawEdge(dc, &r, e, BF_RECT | BF_MIDDLE);
  }
  for (UINT f : {UINT(BF_FLAT), UINT(BF_MONO), UINT(BF_SOFT)}) {
    RECT r = cell(col++, 0);
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | f);
  }
  // Row 1: buttons, check boxes and radios in their states.
  struct Control {
    UINT type, state;
  } controls[] = {{DFC_BUTTON, DFCS_BUTTONPUSH},
                  {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
                  {DFC_BUTTON, DFCS_BUTTONCHECK},
                  {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
                  {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
                  {DFC_BUTTON, DFCS_BUTTONRADIO},
                  {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
                  {DFC_SCROLL, DFCS_SCROLLUP},
                  {DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED},
                  {DFC_SCROLL, DFCS_SCROLLLEFT},
                  {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE},
                  {DFC_SCROLL, DFCS_SCROLLCOMBOBOX},
                  {DFC_SCROLL, DFCS_SCROLLSIZEGRIP},
                  {DFC_CAPTION, DFCS_CAPTIONCLOSE},
                  {DFC_CAPTION, DFCS_CAPTIONMIN},
                  {DFC_CAPTION, DFCS_CAPTIONMAX},
                  {DFC_CAPTION, DFCS_CAPTIONRESTORE},
                  {DFC_MENU, DFCS_MENUCHECK},
                  {DFC_MENU, DFCS_MENUARROW},
                  {DFC_MENU, DFCS_MENUBULLET}};
  int i = 0;
  for (const Control& c : controls) {
    RECT r = cell(i % 10, 1 + i / 10);
    RECT box{r.Left + 14, r.Top + 4, r.Left + 42, r.Top + 32};
    DrawFrameControl(dc, &box, c.type, c.state);
    ++i;
  }
  // Row 3: hatches, shapes and lines.
  col = 0;
  for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h) {
    RECT r = cell(col++, 3);
    HBRUSH b = CreateHatchBrush(h, RGB(0, 0, 128));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  {
    RECT r = cell(col++, 3);
    HBRUSH b = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ old = SelectObject(dc, b);
    Ellipse(dc, r.Left, r.Top, r.Right, r.Bottom);
    RECT r2 = cell(col++, 3);
    RoundRect(dc, r2.Left, r2.Top, r2.Right, r2.Bottom, 12, 12);
    RECT r3 = cell(col++, 3);
    POINT tri[3] = {{r3.Left, r3.Bottom - 1}, {(r3.Left + r3.Right) / 2, r3.Top}, {r3.Right - 1, r3.Bottom - 1}};
    Polygon(dc, tri, 3);
    SelectObject(dc, old);
    DeleteObject(b);
    RECT r4 = cell(col++, 3);
    HPEN dash = CreatePen(PS_DOT, 1, RGB(128, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, dash);
    for (int y = r4.Top; y < r4.Bottom; y += 6) {
      MoveToEx(dc, r4.Left, y, nullptr);
      LineTo(dc, r4.Right, y);
    }
    SelectObject(dc, oldPen);
    DeleteObject(dash);
    RECT focus = r4;
    DrawFocusRect(dc, &focus);
  }
  // Rows 4-8: text in several fonts, Chinese included.
  struct Sample {
    const char* face;
    LONG height;
    LONG weight;
    BYTE italic;
    const char* text;
  } samples[] = {{"MS Sans Serif", -11, FW_NORMAL, 0, "MS Sans Serif 8: Processing order 0123"},
                 {"Tahoma", -13, FW_BOLD, 0, "Tahoma bold: &Save order"},
                 {"Courier New", -13, FW_NORMAL, 0, "Courier New: 12345.67"},
                 {"Times New Roman", -16, FW_NORMAL, 1, "Times New Roman italic"},
                 {"宋体", -12, FW_NORMAL, 0, "宋体: 系统信息 加工单 录入"}};
  int y = 10 + 5 * 44;
  for (const Sample& s : samples) {
    LOGFONT lf;
    lf.lfFaceName = s.face;
    lf.lfHeight = s.height;
    lf.lfWeight = s.weight;
    lf.lfItalic = s.italic;
    lf.lfCharSet = s.face[0] & 0x80 ? GB2312_CHARSET : DEFAULT_CHARSET;
    HFONT f = CreateFontIndirect(lf);
    HGDIOBJ old = SelectObject(dc, f);
    RECT r{10, y, W - 10, y + 28};
    cells.push_back(r);
    DrawText(dc, s.text, -1, &r, DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
    DeleteObject(f);
    y += 30;
  }

  // Every cell holds something other than the face colour.
  for (const RECT& r : cells) {
    bool ink = false;
    for (int yy = r.Top; yy < r.Bottom && !ink; ++yy)
      for (int xx = r.Left; xx < r.Right && !ink; ++xx) ink = GetPixel(dc, xx, yy) != GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(ink) << r.Left << "," << r.Top;
  }
  EXPECT_TRUE(MatchesReference(bmp, "graphics-primitives.png"));
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST(PrimitivesSheet, FlatAndPressedFrameButtonsKeepTheButtonFaceMiddle) {
  struct Case {
    UINT type, state;
  } cases[] = {{DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED},
               {DFC_SCROLL, DFCS_SCROLLUP | DFCS_FLAT},
               {DFC_SCROLL, DFCS_SCROLLDOWN},
               {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT},
               {DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED}};
  for (const Case& c : cases) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(20, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r = all;
    DrawFrameControl(dc, &r, c.type, c.state);
    EXPECT_EQ(GetPixel(dc, 3, 3), GetSysColor(COLOR_BTNFACE)) << c.type << " " << c.state;
    EXPECT_EQ(GetPixel(dc, 16, 16), GetSysColor(COLOR_BTNFACE)) << c.type << " " << c.state;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // DrawEdge itself keeps filling a flat middle with the window colour.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(10, 10, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT r{0, 0, 10, 10};
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_FLAT);
  EXPECT_EQ(GetPixel(dc, 5, 5), GetSysColor(COLOR_WINDOW));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
