// Painting: update regions, paint order and clipping on the composed surface, scrolling, the
// caret, layered windows, and the windows' own scroll bars driven by the mouse.

#include <functional>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/windows/UxTheme.h"
#include "tests/windows/WinFixture.h"

namespace {

class PaintTest : public WinTest {
protected:
  static uint32_t Alpha(HWND top, int x, int y) {
    TPixelBuffer p = GetBitmapPixels(GetWindowSurface(top));
    return p.Bits[size_t(y) * p.Stride + x] >> 24;
  }
  // Paints the whole client area in one colour on WM_PAINT.
  static void PaintsIn(HWND w, COLORREF color) {
    Handlers[w] = [w, color](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PAINT) return std::nullopt;
      return PaintIn(w, color);
    };
  }
  // WM_PAINT's answer painting the whole client area in one colour.
  static LRESULT PaintIn(HWND w, COLORREF color) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(w, &ps);
    return 0;
  }
  // A system colour as a surface pixel (0xRRGGBB).
  static uint32_t Sys(int index) { return PixelOf(GetSysColor(index)); }
  static constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
};

TEST_F(PaintTest, ParentsPaintFirstAndChildrenStayOnTop) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 150});
  HWND child = Child(top, {20, 20, 80, 80});
  PaintsIn(top, RGB(255, 0, 0));
  PaintsIn(child, RGB(0, 0, 255));
  Log.clear();
  Pump();
  EXPECT_EQ(Pairs(Only({WM_PAINT})), (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}, {child, WM_PAINT}}));
  EXPECT_EQ(SurfacePixel(top, 10, 10), kRed);
  EXPECT_EQ(SurfacePixel(top, 50, 50), kBlue);
  EXPECT_EQ(SurfacePixel(top, 79, 79), kBlue);
  EXPECT_EQ(SurfacePixel(top, 80, 80), kRed);
  // Repainting the parent alone leaves the child's pixels in place.
  PaintsIn(top, RGB(0, 255, 0));
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(SurfacePixel(top, 10, 10), kGreen);
  EXPECT_EQ(SurfacePixel(top, 50, 50), kBlue);
  EXPECT_FALSE(Backend.GetPresented().empty());
}

TEST_F(PaintTest, TheFirstCreatedOfOverlappingSiblingsIsOnTop) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 150});
  HWND first = Child(top, {20, 20, 100, 100}, WS_CHILD | WS_VISIBLE, 0, 1);
  HWND second = Child(top, {60, 60, 140, 140}, WS_CHILD | WS_VISIBLE, 0, 2);
  PaintsIn(first, RGB(0, 0, 255));
  PaintsIn(second, RGB(0, 255, 0));
  Pump();
  EXPECT_EQ(SurfacePixel(top, 80, 80), kBlue);  // the overlap shows the first
  EXPECT_EQ(SurfacePixel(top, 120, 120), kGreen);
  EXPECT_EQ(WindowFromPoint({80, 80}), first);
  EXPECT_EQ(ChildWindowFromPoint(top, {80, 80}), first);
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  EXPECT_EQ(SurfacePixel(top, 80, 80), kGreen);
  EXPECT_EQ(WindowFromPoint({80, 80}), second);
}

TEST_F(PaintTest, InvalidatingAParentReachesChildrenUnlessItClipsThem) {
  HWND clips = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
  HWND a = Child(clips, {0, 0, 50, 50});
  HWND plain = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Child(plain, {0, 0, 50, 50});
  Pump();
  Log.clear();
  InvalidateRect(clips, nullptr, FALSE);
  InvalidateRect(plain, nullptr, FALSE);
  Pump();
  auto painted = Pairs(Only({WM_PAINT}));
  EXPECT_EQ(std::count(painted.begin(), painted.end(), std::pair{a, UINT(WM_PAINT)}), 0);
  EXPECT_EQ(std::count(painted.begin(), painted.end(), std::pair{b, UINT(WM_PAINT)}), 1);
}

// Children shown while an ancestor was hidden have never painted: showing the ancestor (by
// ShowWindow or SetWindowPos) paints the whole tree that became visible, clipping parents too.
TEST_F(PaintTest, ShowingAHiddenParentPaintsTheChildrenShownMeanwhile) {
  for (bool byShowWindow : {true, false}) {
    HWND top = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 150});
    HWND middle = Child(top, {10, 10, 190, 140}, WS_CHILD | WS_CLIPCHILDREN, 0, 1);
    HWND inner = Child(middle, {10, 10, 100, 100}, WS_CHILD | WS_VISIBLE, 0, 2);
    HWND innermost = Child(inner, {10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, 0, 3);
    PaintsIn(middle, RGB(255, 0, 0));
    PaintsIn(inner, RGB(0, 0, 255));
    PaintsIn(innermost, RGB(0, 255, 0));
    Pump();
    if (byShowWindow)
      ShowWindow(middle, SW_SHOWNA);
    else
      SetWindowPos(middle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    Pump();
    EXPECT_EQ(SurfacePixel(top, 15, 15), kRed) << byShowWindow;
    EXPECT_EQ(SurfacePixel(top, 25, 25), kBlue) << byShowWindow;
    EXPECT_EQ(SurfacePixel(top, 35, 35), kGreen) << byShowWindow;
    DestroyWindow(top);
  }
}

// A page shown empty and then given its size (as a page control shows a page): the children the
// grown area uncovers paint, though the parent clips them.
TEST_F(PaintTest, GrowingAParentPaintsTheChildrenItUncovers) {
  HWND top = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 150});
  HWND page = Child(top, {10, 10, 10, 10}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 1);
  HWND inner = Child(page, {10, 10, 100, 100}, WS_CHILD | WS_VISIBLE, 0, 2);
  PaintsIn(page, RGB(255, 0, 0));
  PaintsIn(inner, RGB(0, 0, 255));
  Pump();
  SetWindowPos(page, nullptr, 0, 0, 180, 130, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(SurfacePixel(top, 15, 15), kRed);
  EXPECT_EQ(SurfacePixel(top, 25, 25), kBlue);
}

// Resizing keeps what a shown window drew where no repaint is due; a window resized while hidden
// keeps nothing of it and paints whole when it shows again.
TEST_F(PaintTest, ResizingKeepsAShownPictureAndAHiddenWindowPaintsWholeWhenShown) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 150});
  HWND child = Child(top, {10, 10, 60, 60});
  PaintsIn(child, RGB(0, 0, 255));
  Pump();
  PaintsIn(child, RGB(255, 0, 0));  // what a repaint would show from now on
  SetWindowPos(child, nullptr, 0, 0, 80, 80, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(SurfacePixel(top, 20, 20), kBlue) << "kept";
  EXPECT_EQ(SurfacePixel(top, 80, 80), kRed) << "uncovered";
  ShowWindow(child, SW_HIDE);
  SetWindowPos(child, nullptr, 0, 0, 90, 90, SWP_NOMOVE | SWP_NOZORDER);
  PaintsIn(child, RGB(0, 255, 0));
  ShowWindow(child, SW_SHOWNA);
  Pump();
  EXPECT_EQ(SurfacePixel(top, 20, 20), kGreen);
  EXPECT_EQ(SurfacePixel(top, 95, 95), kGreen);
}

// A window that grows or shrinks while its parent is hidden, itself still visible, paints whole
// when the parent shows: at its new size, with its children.
TEST_F(PaintTest, AWindowResizedUnderAHiddenParentPaintsWholeWhenItShows) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 150});
  HWND parent = Child(top, {0, 0, 200, 150}, WS_CHILD, 0, 1);
  HWND child = Child(parent, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, 0, 2);
  HWND inner = Child(child, {0, 0, 20, 20}, WS_CHILD | WS_VISIBLE, 0, 3);
  PaintsIn(parent, RGB(255, 0, 0));
  PaintsIn(child, RGB(0, 0, 255));
  PaintsIn(inner, RGB(0, 255, 0));
  Pump();
  for (int size : {90, 40}) {
    SCOPED_TRACE(size);
    ShowWindow(parent, SW_HIDE);
    SetWindowPos(child, nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(parent, SW_SHOWNA);
    Pump();
    EXPECT_EQ(SurfacePixel(top, 15, 15), kGreen);
    EXPECT_EQ(SurfacePixel(top, 10 + size - 1, 10 + size - 1), kBlue);
    EXPECT_EQ(SurfacePixel(top, 10 + size, 10 + size), kRed);
  }
}

// A window's buffers are not cleared when made, yet what its painting leaves out is black: at
// first, and where it grows when nothing paints there.
TEST_F(PaintTest, WhatNoPaintingReachedIsBlackAtFirstAndWhereAWindowGrows) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 150});
  PaintsIn(top, RGB(255, 0, 0));
  HWND child = Child(top, {10, 10, 60, 60});
  Handlers[child] = [child](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_ERASEBKGND) return 1;  // erased, though nothing was painted
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(child, &ps);
    RECT part{0, 0, 20, 20};
    FillRect(dc, &part, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EndPaint(child, &ps);
    return 0;
  };
  Pump();
  EXPECT_EQ(ComposedPixel(top, 15, 15), 0xFFFFFFu);
  EXPECT_EQ(ComposedPixel(top, 40, 12), 0u) << "never painted";
  SetWindowPos(child, nullptr, 0, 0, 90, 90, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(ComposedPixel(top, 15, 15), 0xFFFFFFu);
  EXPECT_EQ(ComposedPixel(top, 85, 12), 0u) << "grown, never painted";
  EXPECT_EQ(ComposedPixel(top, 120, 12), kRed);
}

// A parent's pixels are not copied under its opaque children first, yet they show wherever a
// child lets them: beside and between children, under hidden ones, around a shaped one and
// through a layered one; also when the parent clips its children, and so draws only there.
TEST_F(PaintTest, AParentShowsWhereverItsChildrenLetItThrough) {
  for (DWORD clips : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
    HWND top = Top(WS_POPUP | WS_VISIBLE | clips, {0, 0, 300, 200});
    PaintsIn(top, RGB(255, 0, 0));
    HWND opaque = Child(top, {10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, 0, 1);
    HWND framed = Child(top, {60, 10, 100, 50}, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 2);
    HWND hidden = Child(top, {110, 10, 150, 50}, WS_CHILD, 0, 3);
    HWND shaped = Child(top, {160, 10, 200, 50}, WS_CHILD | WS_VISIBLE, 0, 4);
    SetWindowRgn(shaped, CreateRectRgn(0, 0, 20, 40), TRUE);
    HWND layered = Child(top, {210, 10, 250, 50}, WS_CHILD | WS_VISIBLE, WS_EX_LAYERED, 5);
    SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA);
    HWND transparent = Child(top, {260, 10, 290, 50}, WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT, 6);
    std::vector<HWND> tiles;  // more children than the parent is cut around
    for (int i = 0; i < 40; ++i)
      tiles.push_back(Child(top, {10 + 7 * i, 100, 15 + 7 * i, 140}, WS_CHILD | WS_VISIBLE, 0, 10 + i));
    for (HWND c : {opaque, framed, hidden, shaped, layered, transparent}) PaintsIn(c, RGB(0, 0, 255));
    for (HWND c : tiles) PaintsIn(c, RGB(0, 255, 0));
    Pump();
    const struct {
      int X, Y;
      uint32_t Pixel;
      const char* What;
    } cases[] = {
        {5, 5, kRed, "beside the children"},     {30, 30, kBlue, "an opaque child"},
        {60, 30, 0x000000, "a frame"},           {80, 30, kBlue, "inside the frame"},
        {130, 30, kRed, "under a hidden child"}, {170, 30, kBlue, "inside the shape"},
        {190, 30, kRed, "around the shape"},     {230, 30, 0x7F0080, "through a layered child"},
        {270, 30, kBlue, "a transparent child"}, {295, 30, kRed, "beside the last child"},
        {12, 120, kGreen, "the first tile"},     {16, 120, kRed, "between tiles"},
        {285, 120, kGreen, "the last tile"},     {289, 120, kRed, "after the last tile"},
    };
    for (const auto& c : cases)
      EXPECT_EQ(ComposedPixel(top, c.X, c.Y), c.Pixel) << c.What << (clips ? ", clipping" : "");
    DestroyWindow(top);
  }
}

// A parent that clips its children draws only where they let it through: its paint, its erase
// and its GetDC leave out a shown child's rectangle, or its shape; a layered child lets the parent
// through, a transparent one is drawn over the parent's picture, a hidden one covers nothing.
TEST_F(PaintTest, AParentThatClipsItsChildrenDrawsOnlyWhereTheyLetItThrough) {
  const struct {
    DWORD Style, ExStyle;
    bool Shaped, Clips;
    bool Inside, BesideTheShape;  // whether the parent's drawing reaches there when it clips
    const char* What;
  } cases[] = {
      {WS_CHILD | WS_VISIBLE, 0, false, true, false, false, "an opaque child"},
      {WS_CHILD | WS_VISIBLE, 0, true, true, false, true, "a shaped child"},
      {WS_CHILD | WS_VISIBLE, WS_EX_LAYERED, false, true, true, true, "a layered child"},
      {WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT, false, true, true, true, "a transparent child"},
      {WS_CHILD, 0, false, true, true, true, "a hidden child"},
      {WS_CHILD | WS_VISIBLE, 0, false, false, false, false, "a parent that does not clip"},
  };
  const POINT inside{60, 30}, besideTheShape{140, 70}, outside{10, 10};
  for (const auto& c : cases) {
    HWND top = Top(WS_POPUP | WS_VISIBLE | (c.Clips ? WS_CLIPCHILDREN : 0), {0, 0, 200, 100});
    HWND child = Child(top, {50, 20, 150, 80}, c.Style, c.ExStyle);
    if (c.Shaped) SetWindowRgn(child, CreateRectRgn(0, 0, 30, 60), TRUE);
    if (c.ExStyle & WS_EX_LAYERED) SetLayeredWindowAttributes(child, 0, 128, LWA_ALPHA);
    Pump();
    std::vector<std::vector<bool>> seen;  // erase, paint, GetDC, GetDCEx asking to clip children
    auto record = [&](HDC dc) {
      seen.push_back({PtVisible(dc, inside.X, inside.Y) != FALSE,
                      PtVisible(dc, besideTheShape.X, besideTheShape.Y) != FALSE,
                      PtVisible(dc, outside.X, outside.Y) != FALSE});
    };
    Handlers[top] = [&](UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_ERASEBKGND) record(reinterpret_cast<HDC>(wParam));
      if (m != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      record(BeginPaint(top, &ps));
      EndPaint(top, &ps);
      return 0;
    };
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    HDC dc = GetDC(top);
    record(dc);
    ReleaseDC(top, dc);
    dc = GetDCEx(top, nullptr, DCX_CLIPCHILDREN);
    record(dc);
    ReleaseDC(top, dc);
    ASSERT_EQ(seen.size(), 4u) << c.What;
    for (size_t i = 0; i < seen.size(); ++i) {
      const bool clips = c.Clips || i == 3;
      EXPECT_EQ(seen[i][0], !clips || c.Inside) << c.What << " inside, DC " << i;
      EXPECT_EQ(seen[i][1], !clips || c.BesideTheShape) << c.What << " beside the shape, DC " << i;
      EXPECT_TRUE(seen[i][2]) << c.What << " outside, DC " << i;
    }
    DestroyWindow(top);
  }
}

// What a clicked child does to itself shows the parent's present picture where the child was,
// though the parent drew nothing there while the child covered it: the parent painted red before
// the child came, green since.
TEST_F(PaintTest, WhereAChildNoLongerCoversItsParentThePartShowsThePresentParent) {
  constexpr uint32_t kBlend = 0x007F80;  // blue at 128 over green
  const struct {
    std::function<void(HWND child, HWND elsewhere)> Act;
    POINT Left, Covered;  // parent client points: where the child left, where it still is
    uint32_t LeftPixel;
    const char* What;
  } cases[] = {
      {[](HWND c, HWND) { ShowWindow(c, SW_HIDE); }, {60, 30}, {-1, -1}, kGreen, "hidden"},
      {[](HWND c, HWND) {
         SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
       },
       {60, 30},
       {-1, -1},
       kGreen,
       "hidden without redrawing, as an in-place editor hides"},
      {[](HWND c, HWND) { DestroyWindow(c); }, {60, 30}, {-1, -1}, kGreen, "destroyed"},
      {[](HWND c, HWND) { SetWindowPos(c, nullptr, 100, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       {60, 30},
       {120, 30},
       kGreen,
       "moved"},
      {[](HWND c, HWND) { SetWindowPos(c, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER); },
       {90, 60},
       {60, 30},
       kGreen,
       "shrunk"},
      {[](HWND c, HWND) { SetWindowRgn(c, CreateRectRgn(0, 0, 20, 20), TRUE); }, {90, 60}, {60, 30}, kGreen, "shaped"},
      {[](HWND c, HWND) {
         SetWindowLongPtr(c, GWL_EXSTYLE, WS_EX_LAYERED);
         SetLayeredWindowAttributes(c, 0, 128, LWA_ALPHA);
       },
       {90, 60},
       {-1, -1},
       kBlend,
       "made layered"},
      {[](HWND c, HWND elsewhere) { SetParent(c, elsewhere); }, {60, 30}, {-1, -1}, kGreen, "given another parent"},
  };
  for (const auto& c : cases) {
    HWND top = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 100});
    HWND elsewhere = Top(WS_POPUP | WS_VISIBLE, {300, 0, 500, 100});
    PaintsIn(top, RGB(255, 0, 0));
    Pump();
    HWND child = Child(top, {50, 20, 110, 80});
    PaintsIn(child, RGB(0, 0, 255));
    PaintsIn(top, RGB(0, 255, 0));
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    ASSERT_EQ(WindowPixel(top, 60, 30), kBlue) << c.What;
    ASSERT_EQ(WindowPixel(top, 10, 10), kGreen) << c.What;
    Handlers[child] = [&, child, elsewhere](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_LBUTTONUP) c.Act(child, elsewhere);
      if (m != WM_PAINT) return std::nullopt;
      return PaintIn(child, RGB(0, 0, 255));
    };
    Click(child, 5, 5);
    EXPECT_EQ(WindowPixel(top, c.Left.X, c.Left.Y), c.LeftPixel) << c.What;
    if (c.Covered.X >= 0) {
      EXPECT_EQ(WindowPixel(top, c.Covered.X, c.Covered.Y), kBlue) << c.What;
    }
    Handlers.erase(child);
    DestroyWindow(top);
    DestroyWindow(elsewhere);
  }
}

// A parent that clips its children scrolls the pixels it never drew under them too: where they
// land outside the children they are painted (here without the children scrolling along).
TEST_F(PaintTest, ScrollingAParentThatClipsItsChildrenPaintsWhatCameFromUnderThem) {
  HWND top = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
  HWND child = Child(top, {0, 0, 100, 20});
  PaintsIn(top, RGB(255, 0, 0));
  PaintsIn(child, RGB(0, 0, 255));
  Pump();
  PaintsIn(top, RGB(0, 255, 0));  // what a repaint shows from now on
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  ScrollWindowEx(top, 0, 30, nullptr, nullptr, update, nullptr, SW_INVALIDATE | SW_ERASE);
  EXPECT_TRUE(PtInRegion(update, 50, 40)) << "scrolled from under the child";
  EXPECT_FALSE(PtInRegion(update, 50, 60)) << "scrolled from the parent's own picture";
  DeleteObject(update);
  Pump();
  EXPECT_EQ(WindowPixel(top, 50, 10), kBlue);
  EXPECT_EQ(WindowPixel(top, 50, 25), kGreen) << "uncovered by the scroll";
  EXPECT_EQ(WindowPixel(top, 50, 40), kGreen) << "came from under the child";
  EXPECT_EQ(WindowPixel(top, 50, 60), kRed) << "came from y = 30";
}

// A framed child lets the parent show through its client area only by its own means: a layered
// one blends its client over the parent, its colour key shows the parent; the inside of its frame
// never shows.
TEST_F(PaintTest, TheInsideOfAChildsFrameNeverShows) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  PaintsIn(top, RGB(255, 0, 0));
  HWND faded = Child(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER, WS_EX_LAYERED, 1);
  HWND keyed = Child(top, {110, 10, 160, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER, WS_EX_LAYERED, 2);
  PaintsIn(faded, RGB(0, 0, 255));
  PaintsIn(keyed, RGB(0, 0, 255));
  SetLayeredWindowAttributes(faded, 0, 128, LWA_ALPHA);
  SetLayeredWindowAttributes(keyed, RGB(0, 0, 255), 255, LWA_COLORKEY);
  Pump();
  EXPECT_EQ(ComposedPixel(top, 30, 30), 0x7F0080u) << "blue at 128 over the parent's red";
  EXPECT_EQ(ComposedPixel(top, 130, 30), kRed) << "the colour key shows the parent";
  EXPECT_EQ(ComposedPixel(top, 10, 30), 0x7F0000u) << "the border, black at 128 over red";
}

TEST_F(PaintTest, PaintIsClippedToTheUpdateRegion) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Pump();
  EXPECT_EQ(SurfacePixel(top, 50, 50), Sys(COLOR_WINDOW));  // erased with the class brush
  RECT seen{};
  Handlers[top] = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(top, &ps);
    seen = ps.rcPaint;
    RECT all{0, 0, 100, 100};
    HBRUSH b = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, b);
    DeleteObject(b);
    EndPaint(top, &ps);
    return 0;
  };
  RECT r1{0, 0, 10, 10}, r2{20, 20, 30, 30};
  InvalidateRect(top, &r1, FALSE);
  InvalidateRect(top, &r2, FALSE);
  RECT box;
  EXPECT_TRUE(GetUpdateRect(top, &box, FALSE));
  EXPECT_EQ(box, (RECT{0, 0, 30, 30}));
  Pump();
  EXPECT_EQ(seen, (RECT{0, 0, 30, 30}));
  EXPECT_EQ(SurfacePixel(top, 5, 5), kGreen);
  EXPECT_EQ(SurfacePixel(top, 25, 25), kGreen);
  EXPECT_NE(SurfacePixel(top, 15, 15), kGreen);  // inside the box, outside the region
  EXPECT_FALSE(GetUpdateRect(top, &box, FALSE));
}

TEST_F(PaintTest, BeginPaintErasesWithTheClassBrushWhenAsked) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Pump();
  Log.clear();
  InvalidateRect(top, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Pairs(Only({WM_PAINT, WM_ERASEBKGND})),
            (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}, {top, WM_ERASEBKGND}}));
  Log.clear();
  InvalidateRect(top, nullptr, FALSE);
  Pump();
  EXPECT_TRUE(Only({WM_ERASEBKGND}).empty());
}

TEST_F(PaintTest, SetRedrawOffHoldsPaintingBack) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Pump();
  SendMessage(top, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(top, nullptr, FALSE);
  Log.clear();
  Pump();
  EXPECT_TRUE(Only({WM_PAINT}).empty());
  SendMessage(top, WM_SETREDRAW, TRUE, 0);
  Pump();
  EXPECT_EQ(Only({WM_PAINT}).size(), 1u);
}

TEST_F(PaintTest, ScrollWindowExMovesPixelsAndInvalidatesWhatItUncovers) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 40});
  Pump();
  HDC dc = GetDC(top);
  RECT left{0, 0, 50, 40}, right{50, 0, 100, 40};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  ReleaseDC(top, dc);
  DeleteObject(red);
  DeleteObject(blue);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  RECT uncovered;
  int kind = ScrollWindowEx(top, -30, 0, nullptr, nullptr, update, &uncovered, SW_INVALIDATE);
  EXPECT_EQ(kind, SIMPLEREGION);
  EXPECT_EQ(uncovered, (RECT{70, 0, 100, 40}));
  EXPECT_EQ(SurfacePixel(top, 10, 10), kRed);   // came from x = 40
  EXPECT_EQ(SurfacePixel(top, 25, 10), kBlue);  // came from x = 55
  EXPECT_EQ(SurfacePixel(top, 65, 10), kBlue);
  RECT box;
  ASSERT_TRUE(GetUpdateRect(top, &box, FALSE));
  EXPECT_EQ(box, uncovered);
  RECT rb;
  GetRgnBox(update, &rb);
  EXPECT_EQ(rb, uncovered);
  DeleteObject(update);
}

TEST_F(PaintTest, ScrollWindowMovesChildren) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND c = Child(top, {10, 40, 30, 60});
  Pump();
  ScrollWindow(top, 0, -20, nullptr, nullptr);
  RECT r;
  GetWindowRect(c, &r);
  EXPECT_EQ(r, (RECT{10, 20, 30, 40}));
}

TEST_F(PaintTest, TheCaretIsAnInvertedBlinkingRectangle) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  PaintsIn(top, RGB(255, 255, 255));
  Pump();
  ASSERT_TRUE(CreateCaret(top, nullptr, 2, 10));
  SetCaretPos(5, 5);
  ShowCaret(top);
  EXPECT_EQ(SurfacePixel(top, 5, 5), 0x000000u);
  EXPECT_EQ(SurfacePixel(top, 6, 14), 0x000000u);
  EXPECT_EQ(SurfacePixel(top, 7, 5), 0xFFFFFFu);
  Backend.AdvanceClock(GetCaretBlinkTime());
  Pump();
  EXPECT_EQ(SurfacePixel(top, 5, 5), 0xFFFFFFu);  // the off phase
  HideCaret(top);
  DestroyCaret();
}

TEST_F(PaintTest, BitmapAndGrayCaretsInvertWhatTheirPatternSets) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  PaintsIn(top, RGB(255, 255, 255));
  Pump();
  HBITMAP shape = CreateBitmap(3, 4, 1, 32, nullptr);  // black: leaves the screen alone
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, shape);
  SetPixel(mem, 1, 2, RGB(255, 255, 255));
  SelectObject(mem, old);
  DeleteDC(mem);
  ASSERT_TRUE(CreateCaret(top, shape, 20, 20));  // the bitmap's size, not the one given
  DeleteObject(shape);                           // the caret keeps its own copy
  SetCaretPos(10, 10);
  ShowCaret(top);
  EXPECT_EQ(SurfacePixel(top, 11, 12), 0x000000u);
  EXPECT_EQ(SurfacePixel(top, 10, 10), 0xFFFFFFu);
  GUITHREADINFO gui;
  ASSERT_TRUE(GetGUIThreadInfo(0, &gui));
  EXPECT_EQ(gui.hwndCaret, top);
  EXPECT_EQ(gui.rcCaret, (RECT{10, 10, 13, 14}));
  EXPECT_TRUE(gui.flags & GUI_CARETBLINKING);
  ASSERT_TRUE(CreateCaret(top, reinterpret_cast<HBITMAP>(1), 2, 2));  // gray: every other pixel
  SetCaretPos(20, 20);
  ShowCaret(top);
  EXPECT_EQ(SurfacePixel(top, 20, 20), 0x000000u);
  EXPECT_EQ(SurfacePixel(top, 21, 20), 0xFFFFFFu);
  EXPECT_EQ(SurfacePixel(top, 20, 21), 0xFFFFFFu);
  EXPECT_EQ(SurfacePixel(top, 21, 21), 0x000000u);
  DestroyCaret();
  ASSERT_TRUE(GetGUIThreadInfo(0, &gui));
  EXPECT_EQ(gui.hwndCaret, nullptr);
}

TEST_F(PaintTest, ScrollingMovesACaretInTheScrolledArea) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 60});
  Pump();
  ASSERT_TRUE(CreateCaret(top, nullptr, 1, 10));
  SetCaretPos(40, 30);
  ScrollWindowEx(top, 0, -20, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  POINT p;
  GetCaretPos(&p);
  EXPECT_EQ(p, (POINT{40, 10}));
  RECT left{0, 0, 20, 60};  // the caret is outside: it stays
  ScrollWindowEx(top, 0, -5, &left, nullptr, nullptr, nullptr, SW_INVALIDATE);
  GetCaretPos(&p);
  EXPECT_EQ(p, (POINT{40, 10}));
  DestroyCaret();
}

TEST_F(PaintTest, LayeredAndShapedWindowsSetTheSurfaceAlpha) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40}, WS_EX_LAYERED);
  Handlers[top] = [&](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(top, &ps);
    RECT all{0, 0, 40, 40}, hole{0, 0, 10, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &hole, b);
    DeleteObject(b);
    EndPaint(top, &ps);
    return 0;
  };
  SetLayeredWindowAttributes(top, RGB(255, 0, 255), 128, LWA_ALPHA | LWA_COLORKEY);
  Pump();
  EXPECT_EQ(Alpha(top, 5, 5), 0u);
  EXPECT_EQ(Alpha(top, 20, 20), 128u);
  HWND shaped = Top(WS_POPUP | WS_VISIBLE, {100, 0, 140, 40});
  SetWindowRgn(shaped, CreateRectRgn(0, 0, 20, 40), TRUE);
  Pump();
  EXPECT_EQ(Alpha(shaped, 10, 10), 255u);
  EXPECT_EQ(Alpha(shaped, 30, 10), 0u);
  EXPECT_EQ(WindowFromPoint({130, 10}), nullptr);
  EXPECT_EQ(WindowFromPoint({110, 10}), shaped);
  // Neither shaped nor keyed: one alpha over the whole surface, the colours kept.
  HWND plain = Top(WS_POPUP | WS_VISIBLE, {200, 0, 240, 40});
  HWND faded = Top(WS_POPUP | WS_VISIBLE, {300, 0, 340, 40}, WS_EX_LAYERED);
  PaintsIn(faded, RGB(0, 0, 255));
  SetLayeredWindowAttributes(faded, 0, 64, LWA_ALPHA);
  Pump();
  EXPECT_EQ(Alpha(plain, 0, 0), 255u);
  EXPECT_EQ(Alpha(plain, 39, 39), 255u);
  EXPECT_EQ(Alpha(faded, 39, 0), 64u);
  EXPECT_EQ(SurfacePixel(faded, 39, 0), kBlue);
}

// A themed form's rounded caption leaves the window's top corners out of its shape: the corners
// show what lies behind (no alpha), never the black of pixels nothing painted, and the mouse goes
// through them. A region the program sets replaces the frame's until taken away; the classic look
// has no rounded corners. The shape cuts only the frame, so a child in the client area still
// paints straight into the surface: its drawing is there before anything is composed again.
TEST_F(PaintTest, AThemedFormsShapeLeavesOutOnlyItsCaptionsRoundedCorners) {
  HWND form = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 250});
  HWND child = Child(form, {20, 20, 80, 80});
  PaintsIn(child, RGB(0, 0, 255));
  Pump();
  const struct {
    int X, Y;
    bool Shown;
  } corners[] = {{0, 0, false},  {2, 0, false},  {0, 1, false},   {0, 2, false},   {3, 0, true},
                 {1, 1, true},   {0, 3, true},   {199, 0, false}, {197, 0, false}, {199, 2, false},
                 {196, 0, true}, {198, 1, true}, {0, 149, true},  {199, 149, true}};
  auto expectCorners = [&](bool rounded, const char* what) {
    for (const auto& c : corners)
      EXPECT_EQ(Alpha(form, c.X, c.Y), c.Shown || !rounded ? 255u : 0u) << what << " at " << c.X << "," << c.Y;
  };
  expectCorners(true, "themed");
  EXPECT_EQ(WindowFromPoint({100, 100}), nullptr) << "through the corner";
  EXPECT_EQ(WindowFromPoint({103, 100}), form);

  HBITMAP surface = GetWindowSurface(form);
  POINT at{10, 10};
  ClientToScreen(child, &at);
  HDC dc = GetDC(child);
  RECT spot{5, 5, 15, 15};
  FillRect(dc, &spot, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(child, dc);
  EXPECT_EQ(BitmapPixel(surface, at.X - 100, at.Y - 100), 0xFFFFFFu) << "drawn straight into the surface";

  SetWindowRgn(form, CreateRectRgn(0, 0, 100, 150), TRUE);
  Pump();
  EXPECT_EQ(Alpha(form, 0, 0), 255u) << "the program's region";
  EXPECT_EQ(Alpha(form, 150, 50), 0u) << "the program's region";
  SetWindowPos(form, nullptr, 0, 0, 220, 150, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(Alpha(form, 0, 0), 255u) << "the program's region stays as the form grows";
  SetWindowRgn(form, nullptr, TRUE);
  SetWindowPos(form, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  expectCorners(true, "the program's region taken away");
  EnableTheming(FALSE);
  Pump();
  expectCorners(false, "classic");
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(form, none), ERROR);
  DeleteObject(none);
  EnableTheming(TRUE);
  Pump();
  expectCorners(true, "themed again");
}

// The window's alpha reaches every pixel the composition puts: its frame, its client, its
// children's frames and clients, a layered child blended in; its colour key still hides pixels
// its children show.
TEST_F(PaintTest, AFadedWindowsAlphaCoversItsFrameAndChildren) {
  HWND top = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 150}, WS_EX_LAYERED);
  PaintsIn(top, RGB(255, 0, 0));
  HWND framed = Child(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 1);
  HWND layered = Child(top, {70, 10, 110, 50}, WS_CHILD | WS_VISIBLE, WS_EX_LAYERED, 2);
  HWND keyed = Child(top, {120, 10, 160, 50}, WS_CHILD | WS_VISIBLE, 0, 3);
  PaintsIn(framed, RGB(0, 0, 255));
  PaintsIn(layered, RGB(0, 0, 255));
  PaintsIn(keyed, RGB(0, 255, 0));
  SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA);
  SetLayeredWindowAttributes(top, RGB(0, 255, 0), 100, LWA_ALPHA | LWA_COLORKEY);
  Pump();
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  RECT frame;
  GetWindowRect(top, &frame);
  const int cx = origin.X - frame.Left, cy = origin.Y - frame.Top;  // the client in window coordinates
  const struct {
    int X, Y;
    uint32_t Alpha;
    const char* What;
  } cases[] = {
      {1, 1, 100, "the frame"},
      {cx + 5, cy + 5, 100, "the client"},
      {cx + 10, cy + 10, 100, "a child's frame"},
      {cx + 30, cy + 30, 100, "a child's client"},
      {cx + 90, cy + 30, 100, "a layered child"},
      {cx + 140, cy + 30, 0, "a child in the key colour"},
  };
  for (const auto& c : cases) EXPECT_EQ(Alpha(top, c.X, c.Y), c.Alpha) << c.What;
}

// ---- Children painting into their top-level window's surface ----
// A shown, opaque child alone among its siblings paints straight into its top-level window's
// surface; these show that it draws nowhere else, and that what it painted stays its own.

// Fills all of the window's client area and far beyond it with the clip taken away.
void FillBeyond(HWND w, COLORREF color) {
  HDC dc = GetDC(w);
  SelectClipRgn(dc, nullptr);
  RECT huge{-500, -500, 500, 500};
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &huge, b);
  DeleteObject(b);
  ReleaseDC(w, dc);
}

// Paints the client area's left and right halves in two colours through GetDC.
void PaintHalves(HWND w, COLORREF left, COLORREF right) {
  RECT r;
  GetClientRect(w, &r);
  HDC dc = GetDC(w);
  for (auto [color, half] : {std::pair{left, RECT{0, 0, r.Right / 2, r.Bottom}},
                             std::pair{right, RECT{r.Right / 2, 0, r.Right, r.Bottom}}}) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &half, b);
    DeleteObject(b);
  }
  ReleaseDC(w, dc);
}

TEST_F(PaintTest, AChildDrawsOnlyIntoItsClientAreaAndNeverOverASiblingAboveIt) {
  constexpr uint32_t kYellow = 0xFFFF00, kWhite = 0xFFFFFF;
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND above = Child(top, {120, 20, 180, 80}, WS_CHILD | WS_VISIBLE, 0, 2);  // the first made is on top
  HWND child = Child(top, {20, 20, 80, 80});
  PaintsIn(top, RGB(255, 0, 0));
  PaintsIn(above, RGB(255, 255, 0));
  PaintsIn(child, RGB(0, 0, 255));
  Pump();
  FillBeyond(child, RGB(0, 255, 0));
  const struct {
    int X, Y;
    uint32_t Pixel;
    const char* What;
  } alone[] = {
      {50, 50, kGreen, "the child"},     {20, 20, kGreen, "its corner"}, {10, 50, kRed, "left of it"},
      {85, 50, kRed, "right of it"},     {50, 10, kRed, "above it"},     {50, 85, kRed, "below it"},
      {150, 50, kYellow, "the sibling"},
  };
  for (const auto& c : alone) EXPECT_EQ(SurfacePixel(top, c.X, c.Y), c.Pixel) << c.What;
  EXPECT_EQ(Alpha(top, 50, 50), 255u) << "the child's pixels show whole";
  SetWindowPos(above, nullptr, 60, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(SurfacePixel(top, 70, 50), kYellow) << "the sibling moved over the child";
  EXPECT_EQ(SurfacePixel(top, 50, 50), kGreen) << "the child's picture beside it";
  FillBeyond(child, RGB(255, 255, 255));
  EXPECT_EQ(SurfacePixel(top, 70, 50), kYellow) << "the child's drawing under the sibling";
  EXPECT_EQ(SurfacePixel(top, 50, 50), kWhite);
  EXPECT_EQ(SurfacePixel(top, 10, 50), kRed);
}

// Its picture goes with it when it moves, outlives the surface made anew when the top-level
// window grows, and reads back through its DC as it shows.
TEST_F(PaintTest, AChildsPictureOnTheSurfaceMovesWithItAndOutlivesANewSurface) {
  const struct {
    std::function<void(HWND top, HWND child)> Act;
    POINT Origin;  // the child's client area on the surface afterwards
    const char* What;
  } cases[] = {
      {[](HWND, HWND c) { SetWindowPos(c, nullptr, 110, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, {110, 30}, "moved"},
      {[](HWND t, HWND) { SetWindowPos(t, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER); },
       {20, 20},
       "its top-level window grown"},
      {[](HWND t, HWND) { SetWindowPos(t, nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER); },
       {20, 20},
       "its top-level window shrunk"},
  };
  for (const auto& c : cases) {
    HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    HWND child = Child(top, {20, 20, 80, 80});
    PaintsIn(top, RGB(255, 0, 0));
    Pump();
    PaintHalves(child, RGB(0, 0, 255), RGB(0, 255, 0));
    HDC early = GetDC(child);
    c.Act(top, child);
    Pump();
    RECT corner{0, 0, 4, 4};
    FillRect(early, &corner, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(child, early);
    EXPECT_EQ(SurfacePixel(top, c.Origin.X + 1, c.Origin.Y + 1), 0xFFFFFFu) << c.What << ": a DC open since before";
    EXPECT_EQ(SurfacePixel(top, c.Origin.X + 5, c.Origin.Y + 30), kBlue) << c.What;
    EXPECT_EQ(SurfacePixel(top, c.Origin.X + 55, c.Origin.Y + 30), kGreen) << c.What;
    EXPECT_EQ(SurfacePixel(top, c.Origin.X - 5, c.Origin.Y + 30), kRed) << c.What;
    HDC dc = GetDC(child);
    TMemoryDC copy(60, 60);
    BitBlt(copy.GetHandle(), 0, 0, 60, 60, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 55, 30), RGB(0, 255, 0)) << c.What;
    ReleaseDC(child, dc);
    EXPECT_EQ(copy.GetPixelColor(5, 30), RGB(0, 0, 255)) << c.What;
    EXPECT_EQ(copy.GetPixelColor(55, 30), RGB(0, 255, 0)) << c.What;
    DestroyWindow(top);
  }
}

TEST_F(PaintTest, ScrollingAChildOnTheSurfaceMovesOnlyItsOwnPixels) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND child = Child(top, {20, 20, 80, 80});
  PaintsIn(top, RGB(255, 0, 0));
  Pump();
  PaintHalves(child, RGB(0, 0, 255), RGB(0, 255, 0));
  ScrollWindowEx(child, -20, 0, nullptr, nullptr, nullptr, nullptr, 0);
  const struct {
    int X;
    uint32_t Pixel;
    const char* What;
  } cases[] = {
      {25, kBlue, "came from the blue half"},
      {35, kGreen, "came from the green half"},
      {75, kGreen, "left as it was"},
      {15, kRed, "the parent left of the child"},
      {85, kRed, "the parent right of the child"},
  };
  for (const auto& c : cases) EXPECT_EQ(SurfacePixel(top, c.X, 50), c.Pixel) << c.What;
}

// A window may answer WM_NCCALCSIZE with a client area larger than itself: what it paints, scrolls
// or reads stays inside what its top-level window shows of it, never beyond the surface.
TEST_F(PaintTest, AClientAreaLargerThanItsWindowPaintsOnlyWhereItShows) {
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND child = Child(top, {150, 50, 200, 100});
  Handlers[child] = [](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_NCCALCSIZE) return std::nullopt;
    RECT* r = reinterpret_cast<RECT*>(l);
    r->Right += 60;
    r->Bottom += 60;
    return 0;
  };
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  RECT client;
  GetClientRect(child, &client);
  ASSERT_EQ(client, (RECT{0, 0, 110, 110}));
  PaintsIn(top, RGB(255, 0, 0));
  Pump();
  PaintHalves(child, RGB(0, 0, 255), RGB(0, 255, 0));
  EXPECT_EQ(Alpha(top, 199, 99), 0xFFu);
  ScrollWindowEx(child, -20, 0, nullptr, nullptr, nullptr, nullptr, 0);
  const struct {
    POINT At;
    uint32_t Pixel;
    const char* What;
  } cases[] = {
      {{160, 60}, kBlue, "the child's left half"},
      {{199, 99}, kGreen, "the child's last pixel on the surface, scrolled from its right half"},
      {{149, 60}, kRed, "the parent beside the child"},
      {{10, 99}, kRed, "the parent's last row"},
  };
  for (const auto& c : cases) EXPECT_EQ(ComposedPixel(top, c.At.X, c.At.Y), c.Pixel) << c.What;
}

// A layered child still blends over its parent beside a child painting into the surface, and a
// caret blinking in such a child is drawn once at each composition and leaves its picture as
// it was.
TEST_F(PaintTest, LayeredChildrenAndCaretsBesideChildrenPaintingIntoTheSurface) {
  constexpr uint32_t kBlend = 0x7F8000;  // green at 128 over red
  HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  HWND plain = Child(top, {10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, 0, 1);
  HWND layered = Child(top, {60, 10, 100, 50}, WS_CHILD | WS_VISIBLE, WS_EX_LAYERED, 2);
  PaintsIn(top, RGB(255, 0, 0));
  PaintsIn(plain, RGB(255, 255, 255));
  PaintsIn(layered, RGB(0, 255, 0));
  SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA);
  Pump();
  EXPECT_EQ(SurfacePixel(top, 80, 30), kBlend);
  EXPECT_EQ(SurfacePixel(top, 30, 30), 0xFFFFFFu);
  ASSERT_TRUE(CreateCaret(plain, nullptr, 2, 10));
  SetCaretPos(5, 5);
  ShowCaret(plain);
  EXPECT_EQ(SurfacePixel(top, 15, 15), 0x000000u);
  EXPECT_EQ(SurfacePixel(top, 15, 15), 0x000000u) << "composed again";
  HideCaret(plain);
  EXPECT_EQ(SurfacePixel(top, 15, 15), 0xFFFFFFu);
  DestroyCaret();
  EXPECT_EQ(SurfacePixel(top, 15, 15), 0xFFFFFFu);
}

// Pixels a layered window's colour key hides let the mouse through to the window below: a
// top-level window over another one, and a child over its parent.
TEST_F(PaintTest, ColourKeyedPixelsLetTheMouseThrough) {
  constexpr COLORREF kKey = RGB(255, 0, 255);
  auto paintsKeyedLeftHalf = [](HWND w) {
    Handlers[w] = [w](UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT all, left;
      GetClientRect(w, &all);
      left = {0, 0, all.Right / 2, all.Bottom};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      HBRUSH key = CreateSolidBrush(kKey);
      FillRect(dc, &left, key);
      DeleteObject(key);
      EndPaint(w, &ps);
      return 0;
    };
  };
  // Clicking the window below must not raise it over the layered one.
  HWND below = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, WS_EX_NOACTIVATE);
  HWND over = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, WS_EX_LAYERED);
  paintsKeyedLeftHalf(over);
  SetLayeredWindowAttributes(over, kKey, 255, LWA_COLORKEY);
  HWND host = Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  HWND keyed = Child(host, {0, 0, 100, 100}, WS_CHILD | WS_VISIBLE, WS_EX_LAYERED);
  paintsKeyedLeftHalf(keyed);
  SetLayeredWindowAttributes(keyed, kKey, 255, LWA_COLORKEY);
  Pump();
  struct Case {
    POINT At;
    HWND Expected;
  };
  for (const Case& c : {Case{{20, 50}, below}, Case{{80, 50}, over}, Case{{220, 50}, host}, Case{{280, 50}, keyed}}) {
    EXPECT_EQ(WindowFromPoint(c.At), c.Expected) << c.At.X;
    Log.clear();
    InjectMouse(c.At.X, c.At.Y, TMouseAction::LeftDown);
    InjectMouse(c.At.X, c.At.Y, TMouseAction::LeftUp);
    Pump();
    EXPECT_EQ(Pairs(Only({WM_LBUTTONDOWN})), (std::vector<std::pair<HWND, UINT>>{{c.Expected, WM_LBUTTONDOWN}}))
        << c.At.X;
  }
  // Without the key the whole window takes the mouse again.
  SetLayeredWindowAttributes(over, 0, 255, LWA_ALPHA);
  EXPECT_EQ(WindowFromPoint({20, 50}), over);
}

// ---- Scroll bars -----------------------------------------------------------------------------
class ScrollBarTest : public PaintTest {
protected:
  HWND top = nullptr, view = nullptr;
  void SetUp() override {
    PaintTest::SetUp();
    top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    view = Child(top, {0, 0, 100, 100}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    ScrollsATenth(view);
    SetActiveWindow(top);
    Pump();
    Log.clear();
  }
  // A vertical range of 0 to 100 with a page of 10, at the top.
  static void ScrollsATenth(HWND w) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 100;
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
  }
  // What a window's bar shows, as composed on its top-level window (placed at the screen's origin).
  static std::vector<uint32_t> ShownBar(HWND top, HWND w, LONG object) {
    SCROLLBARINFO sbi;
    GetScrollBarInfo(w, object, &sbi);
    FlushWindowSurfaces();
    return BitmapPixels(GetWindowSurface(top), sbi.rcScrollBar);
  }
  // The bar drawn part by part with the classic look where its parts lie now: the arrow buttons in
  // the states given, the track, the raised thumb.
  static std::vector<uint32_t> ClassicBar(HWND w, LONG object, UINT upState, UINT downState) {
    SCROLLBARINFO sbi;
    GetScrollBarInfo(w, object, &sbi);
    const bool vertical = object == OBJID_VSCROLL;
    const int width = sbi.rcScrollBar.GetWidth(), height = sbi.rcScrollBar.GetHeight();
    const int length = vertical ? height : width, arrow = sbi.dxyLineButton;
    auto piece = [&](int from, int to) { return vertical ? RECT{0, from, width, to} : RECT{from, 0, to, height}; };
    TMemoryDC dc(width, height);
    RECT up = piece(0, arrow), down = piece(length - arrow, length), track = piece(arrow, length - arrow);
    DrawFrameControl(dc.GetHandle(), &up, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | upState);
    DrawFrameControl(dc.GetHandle(), &down, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | downState);
    FillRect(dc.GetHandle(), &track, GetSysColorBrush(COLOR_SCROLLBAR));
    if (sbi.xyThumbBottom > sbi.xyThumbTop) {
      RECT thumb = piece(sbi.xyThumbTop, sbi.xyThumbBottom);
      FillRect(dc.GetHandle(), &thumb, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc.GetHandle(), &thumb, EDGE_RAISED, BF_RECT);
    }
    return BitmapPixels(dc.GetBitmap());
  }
  std::vector<std::pair<int, int>> Scrolls() {
    std::vector<std::pair<int, int>> out;
    for (auto& l : Only({WM_VSCROLL}))
      if (l.Hwnd == view) out.emplace_back(int(LOWORD(l.WParam)), int(SHORT(HIWORD(l.WParam))));
    return out;
  }
};

// A hidden window's scroll bar changes without painting its frame; the frame is painted, with the
// bar as it was left, when the window shows.
TEST_F(ScrollBarTest, AHiddenWindowsBarChangesPaintNothingUntilItShows) {
  ShowWindow(top, SW_HIDE);
  Pump();
  Log.clear();
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 200;
  for (int pos = 0; pos < 5; ++pos) {
    si.nPos = pos;
    SetScrollInfo(view, SB_VERT, &si, TRUE);
  }
  EXPECT_TRUE(Only({WM_NCPAINT}).empty()) << "nothing is painted while hidden";
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  Pump();
  bool framed = false;
  for (auto& l : Only({WM_NCPAINT})) framed = framed || l.Hwnd == view;
  EXPECT_TRUE(framed) << "shown, its frame is painted";
  EXPECT_EQ(GetScrollPos(view, SB_VERT), 4);
}

TEST_F(ScrollBarTest, InfoRoundTripsAndClamps) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = 500;
  EXPECT_EQ(SetScrollInfo(view, SB_VERT, &si, FALSE), 91);  // max - page + 1
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 100);
  EXPECT_EQ(si.nPage, 10u);
  EXPECT_EQ(si.nPos, 91);
  EXPECT_EQ(SetScrollPos(view, SB_VERT, 3, FALSE), 91);
  EXPECT_EQ(GetScrollPos(view, SB_VERT), 3);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(view, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.rcScrollBar, (RECT{84, 0, 100, 100}));
  EXPECT_EQ(sbi.dxyLineButton, 16);
  EXPECT_EQ(sbi.xyThumbBottom - sbi.xyThumbTop, 8);  // the minimum thumb
}

TEST_F(ScrollBarTest, ABarHidesWhenNothingScrollsUnlessKeptDisabled) {
  SCROLLINFO si;
  si.fMask = SIF_PAGE;
  si.nPage = 200;
  SetScrollInfo(view, SB_VERT, &si, TRUE);
  EXPECT_FALSE(GetWindowLongPtr(view, GWL_STYLE) & WS_VSCROLL);
  RECT client;
  GetClientRect(view, &client);
  EXPECT_EQ(client.Right, 100);
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  SetScrollInfo(view, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongPtr(view, GWL_STYLE) & WS_VSCROLL);
  SCROLLBARINFO sbi;
  GetScrollBarInfo(view, OBJID_VSCROLL, &sbi);
  EXPECT_EQ(sbi.rgstate[0], DWORD(STATE_SYSTEM_UNAVAILABLE));
}

TEST_F(ScrollBarTest, ArrowAndTrackClicksScrollByLineAndPage) {
  InjectMouse(92, 92, TMouseAction::LeftDown);  // the down arrow
  InjectMouse(92, 92, TMouseAction::LeftUp);
  InjectMouse(92, 60, TMouseAction::LeftDown);  // the track below the thumb
  InjectMouse(92, 60, TMouseAction::LeftUp);
  InjectMouse(92, 5, TMouseAction::LeftDown);  // the up arrow
  InjectMouse(92, 5, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0},
                                                         {SB_ENDSCROLL, 0},
                                                         {SB_PAGEDOWN, 0},
                                                         {SB_ENDSCROLL, 0},
                                                         {SB_LINEUP, 0},
                                                         {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeats) {
  int waits = 0;
  Backend.SetOnWait([&] {
    if (++waits == 4) InjectMouse(92, 92, TMouseAction::LeftUp);
  });
  InjectMouse(92, 92, TMouseAction::LeftDown);
  Pump();
  auto s = Scrolls();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(std::count(s.begin(), s.end(), std::pair{int(SB_LINEDOWN), 0}), 4);
  EXPECT_EQ(s.back(), (std::pair{int(SB_ENDSCROLL), 0}));
}

// A held arrow whose window leaves the screen (the window or its parent hidden) lets go: the
// window hears the end of the scrolling and no further steps.
TEST_F(ScrollBarTest, AHeldArrowWhoseWindowLeavesTheScreenLetsGo) {
  for (bool parentHidden : {false, true}) {
    SCOPED_TRACE(parentHidden ? "parent" : "window");
    HWND hidden = parentHidden ? top : view;
    int waits = 0;
    Backend.SetOnWait([&] {
      ++waits;
      if (waits == 2) ShowWindow(hidden, SW_HIDE);
      if (waits == 8) InjectMouse(92, 92, TMouseAction::LeftUp);
    });
    InjectMouse(92, 92, TMouseAction::LeftDown);
    Pump();
    Backend.SetOnWait(nullptr);
    EXPECT_EQ(Scrolls(), (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
    ShowWindow(hidden, SW_SHOW);
    InjectMouse(92, 92, TMouseAction::LeftUp);
    Pump();
    Log.clear();
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndLands) {
  InjectMouse(92, 20, TMouseAction::LeftDown);  // on the thumb (16..24), 4 px into it
  InjectMouse(92, 50, TMouseAction::Move, MK_LBUTTON);
  InjectMouse(92, 50, TMouseAction::LeftUp);
  Pump();
  // The thumb's top at 46: 30 of 60 track pixels, of positions 0..91.
  EXPECT_EQ(Scrolls(),
            (std::vector<std::pair<int, int>>{{SB_THUMBTRACK, 46}, {SB_THUMBPOSITION, 46}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);  // the owner sets the position itself
}

// A bar that appears takes part of the client area into the frame: it is drawn there, the border
// around it too.
TEST_F(ScrollBarTest, ABarThatAppearsIsDrawnWhereTheClientWas) {
  HWND bordered = Child(top, {100, 0, 200, 100}, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 2);
  Pump();
  ASSERT_EQ(SurfacePixel(top, 190, 40), Sys(COLOR_WINDOW));
  ScrollsATenth(bordered);
  Pump();
  EXPECT_EQ(SurfacePixel(top, 191, 40), Sys(COLOR_SCROLLBAR));
  EXPECT_EQ(SurfacePixel(top, 190, 98), Sys(COLOR_3DDKSHADOW));  // the down arrow's button edge
  EXPECT_EQ(SurfacePixel(top, 199, 40), 0x000000u);              // the border
  EXPECT_EQ(SurfacePixel(top, 150, 50), Sys(COLOR_WINDOW));
}

// A bar looks the same however often bars are drawn, and whatever bars of other sizes, positions
// and states were drawn before it: the thumb where the position puts it, disabled arrows greyed.
TEST_F(ScrollBarTest, EveryBarIsDrawnAsItsPartsAre) {
  HWND wide = Child(top, {0, 120, 180, 160}, WS_CHILD | WS_VISIBLE | WS_HSCROLL, 0, 2);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0, si.nMax = 30, si.nPage = 5, si.nPos = 20;
  SetScrollInfo(wide, SB_HORZ, &si, TRUE);
  Pump();
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    HWND Window;
    LONG Object;
    UINT Up, Down;
  };
  const TCase cases[] = {
      {"at the top", [] {}, view, OBJID_VSCROLL, 0, 0},
      {"horizontal", [] {}, wide, OBJID_HSCROLL, 0, 0},
      {"thumb moved", [&] { SetScrollPos(view, SB_VERT, 50, TRUE); }, view, OBJID_VSCROLL, 0, 0},
      {"thumb at the end", [&] { SetScrollPos(view, SB_VERT, 91, TRUE); }, view, OBJID_VSCROLL, 0, 0},
      {"up arrow disabled", [&] { EnableScrollBar(view, SB_VERT, ESB_DISABLE_UP); }, view, OBJID_VSCROLL, DFCS_INACTIVE,
       0},
      {"both enabled again", [&] { EnableScrollBar(view, SB_VERT, ESB_ENABLE_BOTH); }, view, OBJID_VSCROLL, 0, 0},
      {"taller", [&] { SetWindowPos(view, nullptr, 0, 0, 100, 110, SWP_NOMOVE | SWP_NOZORDER); }, view, OBJID_VSCROLL,
       0, 0},
      {"window disabled",
       [&] {
         EnableWindow(view, FALSE);
         RedrawWindow(view, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
       },
       view, OBJID_VSCROLL, DFCS_INACTIVE, DFCS_INACTIVE},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change();
    Pump();
    EXPECT_EQ(ShownBar(top, c.Window, c.Object), ClassicBar(c.Window, c.Object, c.Up, c.Down));
  }
}

// A held arrow looks pressed while it is held, and as it was once it is let go.
TEST_F(ScrollBarTest, AHeldArrowIsDrawnPressedThenReleased) {
  const std::vector<uint32_t> released = ClassicBar(view, OBJID_VSCROLL, 0, 0);
  ASSERT_EQ(ShownBar(top, view, OBJID_VSCROLL), released);
  std::vector<uint32_t> held;
  Backend.SetOnWait([&] {
    if (!held.empty()) return;
    held = ShownBar(top, view, OBJID_VSCROLL);
    InjectMouse(92, 92, TMouseAction::LeftUp);
  });
  InjectMouse(92, 92, TMouseAction::LeftDown);  // the down arrow
  Pump();
  EXPECT_EQ(held, ClassicBar(view, OBJID_VSCROLL, 0, DFCS_PUSHED | DFCS_FLAT));
  EXPECT_EQ(ShownBar(top, view, OBJID_VSCROLL), released);
}

TEST_F(ScrollBarTest, TheBarIsDrawnWithArrowsAndThumb) {
  Pump();
  // The thumb (rows 16..23) is a raised button: its bottom row is the dark shadow.
  EXPECT_EQ(SurfacePixel(top, 92, 23), Sys(COLOR_3DDKSHADOW));
  EXPECT_EQ(SurfacePixel(top, 92, 40), Sys(COLOR_SCROLLBAR));
  EXPECT_EQ(SurfacePixel(top, 99, 99), Sys(COLOR_3DDKSHADOW));  // the down arrow's button edge
  EXPECT_EQ(SurfacePixel(top, 50, 50), Sys(COLOR_WINDOW));
}

}  // namespace
