// Pixel tests of device contexts, raster operations, regions, clipping and edges.

#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/testing/TestPixels.h"

namespace {

// A memory DC over a white bitmap that shows a row of it as characters.
class Surface : public TMemoryDC {
public:
  using TMemoryDC::TMemoryDC;
  // One row as characters: '#' for the colour c, '.' for anything else.
  std::string Row(int y, int x0, int x1, COLORREF c) const {
    std::string s;
    for (int x = x0; x < x1; ++x) s += GetPixelColor(x, y) == c ? '#' : '.';
    return s;
  }
  std::vector<uint32_t> Snapshot() const { return BitmapPixels(GetBitmap()); }
};

constexpr COLORREF kWhiteRef = RGB(255, 255, 255), kBlackRef = 0, kRedRef = RGB(255, 0, 0);

TEST(Lines, LineToLeavesOutTheEndPointAndXorTwiceRestores) {
  Surface s(10, 3);
  MoveToEx(s.GetHandle(), 1, 1, nullptr);
  LineTo(s.GetHandle(), 6, 1);
  EXPECT_EQ(s.Row(1, 0, 10, kBlackRef), ".#####....");
  POINT cp;
  GetCurrentPositionEx(s.GetHandle(), &cp);
  EXPECT_EQ(cp, (POINT{6, 1}));

  auto before = s.Snapshot();
  SetROP2(s.GetHandle(), R2_XORPEN);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(s.GetHandle(), red);
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(s.GetHandle(), 0, 0, nullptr);
    LineTo(s.GetHandle(), 9, 2);
    if (pass == 0) {
      EXPECT_NE(s.Snapshot(), before);
    }
  }
  EXPECT_EQ(s.Snapshot(), before);
  SelectObject(s.GetHandle(), old);
  EXPECT_TRUE(DeleteObject(red));
}

// Lines along an axis, in each direction, with and without their end point, clipped, and XORed:
// the pixels they set are those the general line walk sets.
TEST(Lines, AxisLinesInEachDirectionAndUnderAClip) {
  struct Case {
    const char* Name;
    POINT From, To;
    int ClipRight;  // the clip's right edge
    int RowY;
    const char* Row;
  };
  const Case cases[] = {
      {"rightwards", {1, 1}, {6, 1}, 10, 1, ".#####...."},
      {"leftwards", {6, 1}, {1, 1}, 10, 1, "..#####..."},
      {"downwards", {3, 0}, {3, 3}, 10, 2, "...#......"},
      {"downwards, end left out", {3, 0}, {3, 3}, 10, 3, ".........."},
      {"upwards, end left out", {3, 4}, {3, 1}, 10, 1, ".........."},
      {"upwards", {3, 4}, {3, 1}, 10, 2, "...#......"},
      {"clipped", {0, 2}, {9, 2}, 4, 2, "####......"},
      {"outside the clip", {6, 0}, {6, 4}, 4, 2, ".........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface s(10, 5);
    IntersectClipRect(s.GetHandle(), 0, 0, c.ClipRight, 5);
    MoveToEx(s.GetHandle(), c.From.X, c.From.Y, nullptr);
    LineTo(s.GetHandle(), c.To.X, c.To.Y);
    EXPECT_EQ(s.Row(c.RowY, 0, 10, kBlackRef), c.Row);
  }
  // An XOR pen along the same pixels twice restores them, also where two lines cross.
  Surface s(10, 5);
  auto before = s.Snapshot();
  SetROP2(s.GetHandle(), R2_XORPEN);
  HPEN white = CreatePen(PS_SOLID, 1, kWhiteRef);
  HGDIOBJ old = SelectObject(s.GetHandle(), white);
  POINT cross[] = {{0, 2}, {9, 2}, {4, 0}, {4, 5}};
  DWORD counts[] = {2, 2};
  PolyPolyline(s.GetHandle(), cross, counts, 2);
  EXPECT_EQ(s.Row(2, 0, 10, kBlackRef), "####.####.");
  PolyPolyline(s.GetHandle(), cross, counts, 2);
  EXPECT_EQ(s.Snapshot(), before);
  SelectObject(s.GetHandle(), old);
  EXPECT_TRUE(DeleteObject(white));
}

// A wide pen along an axis covers the squares it stamps on each pixel of the line, the overlap of
// two lines painted once under XOR; a pen wider than the surface covers what the clip shows.
TEST(Lines, WidePensAlongAnAxisCoverTheirSquares) {
  struct Case {
    const char* Name;
    int Width;
    std::vector<POINT> Path;
    int RowY;
    const char* Row;
  };
  const Case cases[] = {
      {"rightwards, 3 wide", 3, {{2, 3}, {8, 3}}, 2, ".########..."},
      {"rightwards, 3 wide, below", 3, {{2, 3}, {8, 3}}, 5, "............"},
      {"leftwards, 4 wide", 4, {{8, 3}, {2, 3}}, 5, "..#########."},
      {"leftwards, 4 wide, above", 4, {{8, 3}, {2, 3}}, 1, "............"},
      {"upwards, 3 wide, end left out", 3, {{5, 6}, {5, 1}}, 0, "............"},
      {"upwards, 3 wide", 3, {{5, 6}, {5, 1}}, 1, "....###....."},
      {"a corner painted once", 3, {{1, 3}, {8, 3}, {8, 0}}, 3, "##########.."},
      {"wider than the surface", 1 << 20, {{-100000, 3}, {100000, 3}}, 0, "###########."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface s(12, 7);
    IntersectClipRect(s.GetHandle(), 0, 0, 11, 7);
    SetROP2(s.GetHandle(), R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, c.Width, kWhiteRef);
    HGDIOBJ old = SelectObject(s.GetHandle(), pen);
    Polyline(s.GetHandle(), c.Path.data(), int(c.Path.size()));
    EXPECT_EQ(s.Row(c.RowY, 0, 12, kBlackRef), c.Row);
    SelectObject(s.GetHandle(), old);
    EXPECT_TRUE(DeleteObject(pen));
  }
}

TEST(Objects, SelectedObjectsCannotBeDeletedAndStockObjectsSurvive) {
  Surface s(4, 4);
  HBRUSH b = CreateSolidBrush(kRedRef);
  HGDIOBJ old = SelectObject(s.GetHandle(), b);
  EXPECT_FALSE(DeleteObject(b));
  SaveDC(s.GetHandle());
  SelectObject(s.GetHandle(), old);
  EXPECT_FALSE(DeleteObject(b)) << "still held by the saved state";
  RestoreDC(s.GetHandle(), -1);
  EXPECT_EQ(GetCurrentObject(s.GetHandle(), OBJ_BRUSH), b);
  SelectObject(s.GetHandle(), old);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(DeleteObject(b)) << "a dead handle";
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  LOGPEN lp;
  EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof(lp), &lp), int(sizeof(lp)));
  EXPECT_EQ(lp.lopnColor, kBlackRef);
}

TEST(Shapes, RectanglePenInsideAndNullPenOnePixelSmaller) {
  Surface s(8, 8);
  HBRUSH red = CreateSolidBrush(kRedRef);
  HGDIOBJ oldBrush = SelectObject(s.GetHandle(), red);
  Rectangle(s.GetHandle(), 1, 1, 6, 5);
  EXPECT_EQ(s.Row(1, 0, 8, kBlackRef), ".#####..");
  EXPECT_EQ(s.Row(2, 0, 8, kRedRef), "..###...");
  EXPECT_EQ(s.Row(2, 0, 8, kBlackRef), ".#...#..");
  EXPECT_EQ(s.Row(4, 0, 8, kBlackRef), ".#####..");
  EXPECT_EQ(s.Row(5, 0, 8, kBlackRef), "........");

  HGDIOBJ oldPen = SelectObject(s.GetHandle(), GetStockObject(NULL_PEN));
  RECT all{0, 0, 8, 8};
  FillRect(s.GetHandle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Rectangle(s.GetHandle(), 1, 1, 6, 5);
  EXPECT_EQ(s.Row(1, 0, 8, kRedRef), ".####...");
  EXPECT_EQ(s.Row(4, 0, 8, kRedRef), "........");
  SelectObject(s.GetHandle(), oldPen);
  SelectObject(s.GetHandle(), oldBrush);
  DeleteObject(red);
}

// A pen at least as wide as the shape leaves no inside for the brush: the pen's colour covers it.
TEST(Shapes, APenWiderThanTheShapeCoversItsInside) {
  Surface s(40, 30);
  HBRUSH red = CreateSolidBrush(kRedRef);
  HGDIOBJ oldBrush = SelectObject(s.GetHandle(), red);
  HPEN wide = CreatePen(PS_SOLID, 5000, kBlackRef);
  HGDIOBJ oldPen = SelectObject(s.GetHandle(), wide);
  Ellipse(s.GetHandle(), 10, 10, 30, 20);
  EXPECT_EQ(s.Row(15, 0, 40, kBlackRef), std::string(40, '#'));
  EXPECT_EQ(PixelsOtherThan(s.GetBitmap(), kBlackRef), 0);
  SelectObject(s.GetHandle(), oldPen);
  SelectObject(s.GetHandle(), oldBrush);
  DeleteObject(wide);
  DeleteObject(red);
}

// A polygon covers the pixels whose points (integer coordinates) lie inside it, its left and top
// edges included and its right and bottom ones not: a symmetric shape fills symmetrically, and an
// arrow drawn with brush and pen of one colour is solid, whichever way it points.
TEST(Shapes, PolygonsFillThePixelsWhosePointsAreInside) {
  Surface s(12, 12);
  HDC dc = s.GetHandle();
  const RECT all{0, 0, 12, 12};
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const POINT down[] = {{1, 1}, {7, 1}, {4, 4}};
  Polygon(dc, down, 3);
  EXPECT_EQ(s.Row(1, 0, 9, kBlackRef), ".######..");
  EXPECT_EQ(s.Row(2, 0, 9, kBlackRef), "..####...");
  EXPECT_EQ(s.Row(3, 0, 9, kBlackRef), "...##....");
  EXPECT_EQ(s.Row(4, 0, 9, kBlackRef), ".........");
  SelectObject(dc, oldPen);
  struct Case {
    const char* Name;
    std::vector<POINT> Points;
    std::vector<std::string> Rows;  // rows 1 to 7, columns 0 to 8
  } cases[] = {
      {"down",
       {{1, 1}, {7, 1}, {4, 4}},
       {".#######.", "..#####..", "...###...", "....#....", ".........", ".........", "........."}},
      {"up",
       {{4, 1}, {1, 4}, {7, 4}},
       {"....#....", "...###...", "..#####..", ".#######.", ".........", ".........", "........."}},
      {"right",
       {{1, 1}, {1, 7}, {4, 4}},
       {".#.......", ".##......", ".###.....", ".####....", ".###.....", ".##......", ".#......."}},
      {"left",
       {{4, 1}, {4, 7}, {1, 4}},
       {"....#....", "...##....", "..###....", ".####....", "..###....", "...##....", "....#...."}},
  };
  for (const Case& c : cases) {
    FillRect(dc, &all, white);
    Polygon(dc, c.Points.data(), int(c.Points.size()));
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(s.Row(y, 0, 9, kBlackRef), c.Rows[size_t(y - 1)]) << c.Name << " row " << y;
  }
  SelectObject(dc, oldBrush);
}

TEST(Edges, RaisedAndSunkenRowsUseTheClassicColours) {
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW),
                 face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    UINT edge, flags;
    COLORREF top0, top1, bottom0, bottom1, middle;
  } cases[] = {
      {EDGE_RAISED, BF_RECT | BF_MIDDLE, light, hi, dark, shadow, face},
      {EDGE_SUNKEN, BF_RECT | BF_MIDDLE, shadow, dark, hi, light, face},
      {EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT, hi, light, dark, shadow, face},
      {EDGE_ETCHED, BF_RECT, shadow, hi, hi, shadow, kWhiteRef},
      {EDGE_BUMP, BF_RECT, light, dark, dark, light, kWhiteRef},
      {EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_FLAT, shadow, face, shadow, face, GetSysColor(COLOR_WINDOW)},
      {EDGE_SUNKEN, BF_RECT | BF_MONO, kBlackRef, kWhiteRef, kBlackRef, kWhiteRef, kWhiteRef},
  };
  for (const Case& c : cases) {
    Surface s(8, 8);
    RECT r{0, 0, 8, 8};
    DrawEdge(s.GetHandle(), &r, c.edge, c.flags);
    SCOPED_TRACE(testing::Message() << "edge " << c.edge << " flags " << c.flags);
    EXPECT_EQ(s.GetPixelColor(3, 0), c.top0);
    EXPECT_EQ(s.GetPixelColor(3, 1), c.top1);
    EXPECT_EQ(s.GetPixelColor(3, 7), c.bottom0);
    EXPECT_EQ(s.GetPixelColor(3, 6), c.bottom1);
    EXPECT_EQ(s.GetPixelColor(0, 3), c.top0) << "left side like the top";
    EXPECT_EQ(s.GetPixelColor(7, 3), c.bottom0) << "right side like the bottom";
    EXPECT_EQ(s.GetPixelColor(7, 0), c.bottom0) << "the top-right corner belongs to the right side";
    EXPECT_EQ(s.GetPixelColor(0, 7), c.bottom0) << "the bottom-left corner belongs to the bottom";
    EXPECT_EQ(s.GetPixelColor(4, 4), c.middle);
  }
}

TEST(Edges, AdjustShrinksOnlyTheDrawnSides) {
  Surface s(10, 10);
  RECT r{0, 0, 10, 10};
  DrawEdge(s.GetHandle(), &r, EDGE_SUNKEN, BF_LEFT | BF_TOP | BF_ADJUST);
  EXPECT_EQ(r, (RECT{2, 2, 10, 10}));
  EXPECT_EQ(s.GetPixelColor(9, 0), GetSysColor(COLOR_BTNSHADOW)) << "without a right side the top runs on";
  RECT single{0, 0, 10, 10};
  DrawEdge(s.GetHandle(), &single, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  EXPECT_EQ(single, (RECT{1, 1, 9, 9}));
}

TEST(Focus, DrawingTwiceRestoresAndDotsAlternate) {
  Surface s(9, 6);
  RECT all{0, 0, 9, 6};
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(s.GetHandle(), &all, face);
  auto before = s.Snapshot();
  RECT r{1, 1, 8, 5};
  DrawFocusRect(s.GetHandle(), &r);
  EXPECT_NE(s.Snapshot(), before);
  // Inverted pixels alternate along the top row.
  EXPECT_NE(s.GetPixelColor(1, 1), s.GetPixelColor(2, 1));
  EXPECT_EQ(s.GetPixelColor(4, 3), GetSysColor(COLOR_BTNFACE)) << "the inside is untouched";
  DrawFocusRect(s.GetHandle(), &r);
  EXPECT_EQ(s.Snapshot(), before);
}

TEST(Clipping, ExcludeAndIntersectLimitDrawing) {
  Surface s(10, 4);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(ExcludeClipRect(s.GetHandle(), 3, 0, 5, 4), COMPLEXREGION);
  RECT all{0, 0, 10, 4};
  FillRect(s.GetHandle(), &all, black);
  EXPECT_EQ(s.Row(1, 0, 10, kBlackRef), "###..#####");
  RECT box;
  EXPECT_EQ(GetClipBox(s.GetHandle(), &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 4}));
  EXPECT_FALSE(PtVisible(s.GetHandle(), 3, 1));
  RECT hole{3, 0, 5, 4};
  EXPECT_FALSE(RectVisible(s.GetHandle(), &hole));

  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(GetClipRgn(s.GetHandle(), rgn), 1);
  SelectClipRgn(s.GetHandle(), nullptr);
  EXPECT_EQ(GetClipRgn(s.GetHandle(), rgn), 0);
  FillRect(s.GetHandle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(IntersectClipRect(s.GetHandle(), 2, 1, 4, 3), SIMPLEREGION);
  FillRect(s.GetHandle(), &all, black);
  EXPECT_EQ(s.Row(0, 0, 10, kBlackRef), "..........");
  EXPECT_EQ(s.Row(1, 0, 10, kBlackRef), "..##......");
  DeleteObject(rgn);
}

// A fill through a clip region of many bands (a polygon's slanted sides) covers exactly the
// pixels the region holds inside the filled rectangle, wherever the rectangle lies: across the
// region, beside it, past the surface's edges or empty.
// A rectangle is visible where it overlaps the surface and, once a clip is set, the clip.
TEST(Clipping, ARectangleIsVisibleWhereItOverlapsTheSurfaceAndTheClip) {
  const struct {
    RECT Box;
    bool Free, Clipped;  // visible without a clip, and with the clip of a hole at 3..5
  } cases[] = {
      {{1, 1, 2, 2}, true, true},   {{3, 0, 5, 4}, true, false},    {{4, 1, 6, 2}, true, true},
      {{9, 3, 20, 20}, true, true}, {{10, 0, 12, 4}, false, false}, {{-5, -5, 0, 0}, false, false},
      {{2, 2, 2, 3}, false, false}, {{5, 5, 3, 1}, true, false},
  };
  for (const auto& c : cases) {
    Surface s(10, 4);
    EXPECT_EQ(RectVisible(s.GetHandle(), &c.Box) != FALSE, c.Free) << c.Box.Left << "," << c.Box.Top;
    ExcludeClipRect(s.GetHandle(), 3, 0, 5, 4);
    EXPECT_EQ(RectVisible(s.GetHandle(), &c.Box) != FALSE, c.Clipped) << c.Box.Left << "," << c.Box.Top;
  }
}

TEST(Clipping, FillsThroughAComplexRegionCoverExactlyTheRegionInsideTheRectangle) {
  Surface s(40, 30);
  const POINT shape[] = {{4, 26}, {10, 2}, {30, 2}, {36, 26}, {20, 14}};
  HRGN clip = CreatePolygonRgn(shape, 5, ALTERNATE);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  const RECT all{0, 0, 40, 30};
  for (RECT r : {RECT{0, 0, 40, 30}, RECT{8, 5, 33, 20}, RECT{-10, -10, 12, 50}, RECT{25, 12, 60, 28},
                 RECT{0, 27, 40, 30}, RECT{15, 3, 16, 4}, RECT{20, 10, 20, 20}}) {
    SelectClipRgn(s.GetHandle(), nullptr);
    FillRect(s.GetHandle(), &all, white);
    SelectClipRgn(s.GetHandle(), clip);
    FillRect(s.GetHandle(), &r, black);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom && PtInRegion(clip, x, y);
        ASSERT_EQ(s.GetPixelColor(x, y) == kBlackRef, inside)
            << "(" << x << ", " << y << ") filling " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
      }
  }
  DeleteObject(clip);
}

// Handles are looked up on every drawing call; one that was deleted is dead at once, also to a
// thread that used it just before.
TEST(Objects, ADeletedHandleIsDeadEvenToTheThreadThatJustUsedIt) {
  HPEN pen = CreatePen(PS_SOLID, 1, kRedRef);
  EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_NE(SetPixel(dc, 0, 0, kRedRef), CLR_INVALID);
  std::thread([&] {
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
  }).join();
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST(Clipping, SavedStateRestoresTheClip) {
  Surface s(6, 2);
  SaveDC(s.GetHandle());
  IntersectClipRect(s.GetHandle(), 0, 0, 1, 1);
  RestoreDC(s.GetHandle(), -1);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(s.GetHandle(), rgn), 0);
  DeleteObject(rgn);
}

// A solid fill is written a vector at a time from the first aligned pixel on: every start and
// width around the vector's and the unrolled loop's sizes covers exactly its own pixels.
TEST(Fills, SolidFillCoversExactlyItsSpanAtEveryStartAndWidth) {
  Surface s(120, 1);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT all{0, 0, 120, 1};
  for (int left = 0; left < 9; ++left)
    for (int width : {0, 1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 65, 100}) {
      FillRect(s.GetHandle(), &all, white);
      RECT r{left, 0, left + width, 1};
      FillRect(s.GetHandle(), &r, black);
      std::string expected(size_t(left), '.');
      expected += std::string(size_t(width), '#') + std::string(size_t(120 - left - width), '.');
      ASSERT_EQ(s.Row(0, 0, 120, kBlackRef), expected) << "from " << left << ", " << width << " wide";
    }
}

// A thin solid fill is set pixel by pixel on each row; a pattern brush of one colour takes the
// general path through the brush's samples. Both cover the same pixels for every width around
// the change of method, at every start, unclipped and through a clip whose bands hold many
// pieces (a comb of one- and two-pixel teeth).
TEST(Fills, ThinSolidFillsCoverWhatTheGeneralPathCovers) {
  HBRUSH solid = CreateSolidBrush(kRedRef);
  Surface patternBits(8, 8);
  RECT whole{0, 0, 8, 8};
  FillRect(patternBits.GetHandle(), &whole, solid);
  HBRUSH pattern = CreatePatternBrush(patternBits.GetBitmap());
  HRGN comb = CreateRectRgn(0, 0, 0, 0);
  for (int x = 0; x < 30; x += 3) {
    HRGN tooth = CreateRectRgn(x, 2, x + 1 + x % 2, 20);
    CombineRgn(comb, comb, tooth, RGN_OR);
    DeleteObject(tooth);
  }
  const RECT all{0, 0, 30, 24};
  for (HRGN clip : {HRGN(nullptr), comb})
    for (int width = 1; width <= 9; ++width)
      for (int left = 0; left < 5; ++left)
        for (int height : {1, 3, 20}) {
          RECT r{left, 1, left + width, 1 + height};
          Surface fast(30, 24), general(30, 24);
          for (auto [s, brush] : {std::pair{&fast, solid}, std::pair{&general, pattern}}) {
            FillRect(s->GetHandle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SelectClipRgn(s->GetHandle(), clip);
            FillRect(s->GetHandle(), &r, brush);
          }
          ASSERT_EQ(fast.Snapshot(), general.Snapshot())
              << width << " wide, " << height << " high from " << left << (clip ? " through the comb" : "");
        }
  for (HGDIOBJ o : {HGDIOBJ(solid), HGDIOBJ(pattern), HGDIOBJ(comb)}) DeleteObject(o);
}

TEST(Mapping, AnisotropicMirroringFlipsDrawingAndEdges) {
  Surface s(10, 4);
  SetMapMode(s.GetHandle(), MM_ANISOTROPIC);
  SetWindowExtEx(s.GetHandle(), 1, 1, nullptr);
  SetViewportExtEx(s.GetHandle(), -1, 1, nullptr);
  SetViewportOrgEx(s.GetHandle(), 10, 0, nullptr);
  RECT r{0, 0, 3, 4};
  FillRect(s.GetHandle(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetMapMode(s.GetHandle(), MM_TEXT);
  SetViewportOrgEx(s.GetHandle(), 0, 0, nullptr);
  EXPECT_EQ(s.Row(0, 0, 10, kBlackRef), ".......###");

  POINT p{2, 1};
  SetMapMode(s.GetHandle(), MM_ANISOTROPIC);
  SetWindowExtEx(s.GetHandle(), 1, 1, nullptr);
  SetViewportExtEx(s.GetHandle(), -1, 1, nullptr);
  SetViewportOrgEx(s.GetHandle(), 10, 0, nullptr);
  LPtoDP(s.GetHandle(), &p, 1);
  EXPECT_EQ(p, (POINT{8, 1}));
  DPtoLP(s.GetHandle(), &p, 1);
  EXPECT_EQ(p, (POINT{2, 1}));
  RECT e{0, 0, 4, 4};
  DrawEdge(s.GetHandle(), &e, BDR_SUNKENOUTER, BF_LEFT);
  SetMapMode(s.GetHandle(), MM_TEXT);
  SetViewportOrgEx(s.GetHandle(), 0, 0, nullptr);
  EXPECT_EQ(s.GetPixelColor(9, 1), GetSysColor(COLOR_BTNSHADOW)) << "the left edge lands on the right";
}

TEST(Raster, TernaryCodesCombineSourcePatternAndDestination) {
  // One pixel each: destination D, source S, pattern P (the selected brush).
  const COLORREF D = RGB(0xF0, 0x0F, 0x33), S = RGB(0xAA, 0x55, 0x0F), P = RGB(0x3C, 0xC3, 0x66);
  auto bits = [](COLORREF c) { return uint32_t(c); };
  struct Case {
    DWORD rop;
    uint32_t expected;
  } cases[] = {{SRCCOPY, bits(S)},
               {SRCPAINT, bits(S) | bits(D)},
               {SRCAND, bits(S) & bits(D)},
               {SRCINVERT, bits(S) ^ bits(D)},
               {SRCERASE, bits(S) & (~bits(D) & 0xFFFFFF)},
               {NOTSRCCOPY, ~bits(S) & 0xFFFFFF},
               {MERGECOPY, bits(S) & bits(P)},
               {MERGEPAINT, (~bits(S) & 0xFFFFFF) | bits(D)},
               {PATCOPY, bits(P)},
               {PATINVERT, bits(P) ^ bits(D)},
               {DSTINVERT, ~bits(D) & 0xFFFFFF},
               {BLACKNESS, 0},
               {WHITENESS, 0xFFFFFF},
               {NOTSRCERASE, ~(bits(S) | bits(D)) & 0xFFFFFF},
               {PATPAINT, bits(P) | (~bits(S) & 0xFFFFFF) | bits(D)}};
  Surface src(1, 1);
  SetPixel(src.GetHandle(), 0, 0, S);
  HBRUSH pat = CreateSolidBrush(P);
  for (const Case& c : cases) {
    Surface dst(1, 1);
    SetPixel(dst.GetHandle(), 0, 0, D);
    HGDIOBJ old = SelectObject(dst.GetHandle(), pat);
    EXPECT_TRUE(BitBlt(dst.GetHandle(), 0, 0, 1, 1, src.GetHandle(), 0, 0, c.rop));
    EXPECT_EQ(dst.GetPixelColor(0, 0), c.expected) << std::hex << "rop " << c.rop;
    SelectObject(dst.GetHandle(), old);
  }
  DeleteObject(pat);
}

TEST(Raster, MonochromeMasksTakeTextAndBackgroundColours) {
  HDC monoDc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(monoDc, 4, 1);  // monochrome, like the DC's own bitmap
  BITMAP bm;
  GetObject(mono, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HGDIOBJ old = SelectObject(monoDc, mono);
  Surface colour(4, 1);
  SetPixel(colour.GetHandle(), 1, 0, kRedRef);
  SetPixel(colour.GetHandle(), 2, 0, kRedRef);
  SetBkColor(colour.GetHandle(), kRedRef);
  BitBlt(monoDc, 0, 0, 4, 1, colour.GetHandle(), 0, 0, SRCCOPY);  // red becomes white in the mask
  EXPECT_EQ(GetPixel(monoDc, 1, 0), kWhiteRef);
  EXPECT_EQ(GetPixel(monoDc, 0, 0), kBlackRef);

  Surface dst(4, 1);
  SetTextColor(dst.GetHandle(), RGB(0, 0, 255));
  SetBkColor(dst.GetHandle(), RGB(0, 255, 0));
  BitBlt(dst.GetHandle(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.GetPixelColor(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dst.GetPixelColor(1, 0), RGB(0, 255, 0));
  SelectObject(monoDc, old);
  DeleteObject(mono);
  DeleteDC(monoDc);
}

// Copies at the same scale map rows and columns by an offset and stretches sample the nearest
// source pixel (an enlarged row repeating the row above is copied from it): all take exactly the
// pixels of the box that lie in the source and in the clip, and leave the others as they were.
// An opaque blend is such a copy too.
TEST(Raster, CopiesTakeTheNearestSourcePixelInsideSourceAndClip) {
  constexpr int kSrcW = 6, kSrcH = 5;
  Surface src(kSrcW, kSrcH);
  for (int y = 0; y < kSrcH; ++y)
    for (int x = 0; x < kSrcW; ++x) SetPixel(src.GetHandle(), x, y, RGB(x * 40, y * 50, 7));
  struct Case {
    const char* Name;
    int X, Y, W, H, Xs, Ys, Ws, Hs;
    bool Clipped, Blended = false;
  } cases[] = {
      {"same scale, over the source's left and top", 1, 1, 5, 4, -2, -1, 5, 4, false},
      {"same scale, over the source's right and bottom", 0, 2, 5, 4, 3, 2, 5, 4, false},
      {"same scale, under an L-shaped clip", 2, 1, 6, 5, 0, 0, 6, 5, true},
      {"same scale, over the source's right and bottom under an L-shaped clip", 0, 2, 5, 4, 3, 2, 5, 4, true},
      {"rows stretched only", 1, 0, 6, 10, 0, 0, 6, 5, false},
      {"columns stretched only", 0, 1, 12, 5, 0, 0, 6, 5, true},
      {"enlarged, over the source's left edge", 0, 0, 14, 12, -1, 0, 7, 5, false},
      {"enlarged, under an L-shaped clip", 1, 1, 12, 10, 0, 0, 6, 5, true},
      {"blended at the same scale, under an L-shaped clip", 2, 1, 4, 3, 1, 1, 4, 3, true, true},
      {"blended enlarged, under an L-shaped clip", 1, 1, 12, 10, 0, 0, 6, 5, true, true},
      {"blended reduced", 2, 0, 3, 4, 0, 0, 6, 5, false, true},
      // A box far wider than any device, as a script may ask: only its visible columns cost.
      {"enlarged two billion wide, the device showing its middle", -1000000000, 1, 2000000000, 10, 0, 0, 6, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface dst(14, 12);
    HRGN clip = CreateRectRgn(0, 0, 4, 12), lower = CreateRectRgn(0, 4, 14, 12);
    CombineRgn(clip, clip, lower, RGN_OR);
    if (c.Clipped) SelectClipRgn(dst.GetHandle(), clip);
    if (c.Blended)
      EXPECT_TRUE(AlphaBlend(dst.GetHandle(), c.X, c.Y, c.W, c.H, src.GetHandle(), c.Xs, c.Ys, c.Ws, c.Hs,
                             BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}));
    else if (c.W == c.Ws && c.H == c.Hs)
      EXPECT_TRUE(BitBlt(dst.GetHandle(), c.X, c.Y, c.W, c.H, src.GetHandle(), c.Xs, c.Ys, SRCCOPY));
    else
      EXPECT_TRUE(StretchBlt(dst.GetHandle(), c.X, c.Y, c.W, c.H, src.GetHandle(), c.Xs, c.Ys, c.Ws, c.Hs, SRCCOPY));
    SelectClipRgn(dst.GetHandle(), nullptr);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 14; ++x) {
        const int sx = c.Xs + int(int64_t(x - c.X) * c.Ws / c.W), sy = c.Ys + (y - c.Y) * c.Hs / c.H;
        const bool inBox = x >= c.X && int64_t(x) < int64_t(c.X) + c.W && y >= c.Y && y < c.Y + c.H;
        const bool inSource = sx >= 0 && sx < kSrcW && sy >= 0 && sy < kSrcH;
        const bool visible = !c.Clipped || PtInRegion(clip, x, y);
        const COLORREF expected = inBox && inSource && visible ? RGB(sx * 40, sy * 50, 7) : kWhiteRef;
        ASSERT_EQ(dst.GetPixelColor(x, y), expected) << "at " << x << "," << y;
      }
    DeleteObject(lower);
    DeleteObject(clip);
  }
}

TEST(Raster, StretchAlphaTransparentAndGradient) {
  Surface src(2, 1);
  SetPixel(src.GetHandle(), 0, 0, kRedRef);
  SetPixel(src.GetHandle(), 1, 0, kBlackRef);
  Surface dst(4, 2);
  StretchBlt(dst.GetHandle(), 0, 0, 4, 1, src.GetHandle(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst.Row(0, 0, 4, kRedRef), "##..");
  StretchBlt(dst.GetHandle(), 3, 1, -4, 1, src.GetHandle(), 0, 0, 2, 1, SRCCOPY);  // mirrored
  EXPECT_EQ(dst.Row(1, 0, 4, kRedRef), "..##");

  Surface half(1, 1);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  AlphaBlend(half.GetHandle(), 0, 0, 1, 1, src.GetHandle(), 1, 0, 1, 1, bf);  // black at 50% over white
  EXPECT_EQ(half.GetPixelColor(0, 0), RGB(127, 127, 127));
  EXPECT_FALSE(AlphaBlend(half.GetHandle(), 0, 0, 1, 1, src.GetHandle(), 1, 0, 2, 1, bf))
      << "a source box outside the source bitmap is refused";

  // Per-pixel alpha: premultiplied half-transparent red.
  TPixelBuffer px = GetBitmapPixels(src.GetBitmap());
  px.Bits[0] = 0x80800000;
  BLENDFUNCTION pp{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  Surface over(1, 1);
  AlphaBlend(over.GetHandle(), 0, 0, 1, 1, src.GetHandle(), 0, 0, 1, 1, pp);
  EXPECT_EQ(over.GetPixelColor(0, 0), RGB(255, 127, 127));

  Surface key(2, 1);
  SetPixel(src.GetHandle(), 0, 0, kRedRef);
  TransparentBlt(key.GetHandle(), 0, 0, 2, 1, src.GetHandle(), 0, 0, 2, 1, kRedRef);
  EXPECT_EQ(key.GetPixelColor(0, 0), kWhiteRef);
  EXPECT_EQ(key.GetPixelColor(1, 0), kBlackRef);

  Surface g(5, 1);
  TRIVERTEX v[2];
  v[0].x = 0;
  v[0].y = 0;
  v[0].Red = 0;
  v[0].Green = 0;
  v[0].Blue = 0;
  v[1].x = 5;
  v[1].y = 1;
  v[1].Red = 0xFF00;
  v[1].Green = 0;
  v[1].Blue = 0;
  GRADIENT_RECT gr{0, 1};
  GradientFill(g.GetHandle(), v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
  EXPECT_EQ(g.GetPixelColor(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(g.GetPixelColor(4, 0), RGB(204, 0, 0));
  EXPECT_LT(GetRValue(g.GetPixelColor(1, 0)), GetRValue(g.GetPixelColor(2, 0)));
}

TEST(Regions, CombinationResultsAndQueries) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 0, 15, 10);
  HRGN c = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode, result;
    RECT box;
  } cases[] = {{RGN_AND, SIMPLEREGION, {5, 0, 10, 10}},
               {RGN_OR, SIMPLEREGION, {0, 0, 15, 10}},
               {RGN_XOR, COMPLEXREGION, {0, 0, 15, 10}},
               {RGN_DIFF, SIMPLEREGION, {0, 0, 5, 10}},
               {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}}};
  for (const Case& k : cases) {
    EXPECT_EQ(CombineRgn(c, a, b, k.mode), k.result) << k.mode;
    RECT box;
    GetRgnBox(c, &box);
    EXPECT_EQ(box, k.box) << k.mode;
  }
  HRGN far = CreateRectRgn(20, 20, 30, 30);
  EXPECT_EQ(CombineRgn(c, a, far, RGN_AND), NULLREGION);
  CombineRgn(c, a, b, RGN_XOR);
  EXPECT_TRUE(PtInRegion(c, 2, 2));
  EXPECT_FALSE(PtInRegion(c, 7, 2));
  RECT probe{6, 1, 9, 4};
  EXPECT_FALSE(RectInRegion(c, &probe));
  // The same area built in two ways is equal.
  HRGN d = CreateRectRgn(0, 0, 5, 10);
  HRGN e = CreateRectRgn(10, 0, 15, 10);
  HRGN f = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(f, d, e, RGN_OR);
  EXPECT_TRUE(EqualRgn(c, f));
  OffsetRgn(f, 1, 0);
  EXPECT_FALSE(EqualRgn(c, f));
  EXPECT_EQ(CombineRgn(c, a, b, 99), ERROR);
  for (HRGN r : {a, b, c, d, e, f, far}) DeleteObject(r);
}

// The union of the rectangles as a region.
HRGN RectsRegion(std::initializer_list<RECT> parts) {
  HRGN area = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : parts) {
    HRGN part = CreateRectRgnIndirect(&r);
    CombineRgn(area, area, part, RGN_OR);
    DeleteObject(part);
  }
  return area;
}

// Taking a rectangle out of a region (the common case, done in place over the bands it reaches)
// leaves exactly the pixels of the region outside it, in the same bands as any other way of
// making that area: here the region without the rectangle made as the region AND the
// rectangle's complement.
TEST(Regions, ARectangleTakenOutLeavesTheSameAreaAsAnyOtherWayOfMakingIt) {
  // A ring with a hole, a step and separate blocks: bands of one, two and three spans.
  HRGN shape = RectsRegion({{2, 2, 30, 6},
                            {2, 6, 6, 20},
                            {24, 6, 30, 20},
                            {2, 20, 30, 24},
                            {10, 10, 16, 14},
                            {34, 0, 40, 30},
                            {44, 0, 50, 5},
                            {44, 5, 52, 10}});
  const RECT cuts[] = {
      {0, 0, 0, 0},      // empty: nothing changes
      {10, 8, 20, 9},    // inside the hole: nothing changes
      {0, 0, 50, 40},    // everything
      {4, 4, 28, 22},    // the inner edge of the ring and the block
      {2, 2, 30, 6},     // the top band exactly: the bands below stay as they were
      {24, 6, 30, 20},   // one span of the middle bands, which then hold one span fewer
      {0, 12, 50, 13},   // one row across every span
      {5, 0, 6, 30},     // one column down through every band
      {35, 10, 39, 12},  // a hole in the separate block
      {30, 0, 34, 30},   // between spans: touches nothing
      {50, 5, 52, 10},   // the step: the rows left are the rows above, one band with them
  };
  for (const RECT& cut : cuts) {
    HRGN cutRgn = CreateRectRgnIndirect(&cut);
    HRGN taken = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(taken, shape, cutRgn, RGN_DIFF);
    HRGN all = CreateRectRgn(-1, -1, 60, 60), outside = CreateRectRgn(0, 0, 0, 0), expected = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(outside, all, cutRgn, RGN_XOR);
    CombineRgn(expected, shape, outside, RGN_AND);
    EXPECT_TRUE(EqualRgn(taken, expected)) << cut.Left << "," << cut.Top << "," << cut.Right << "," << cut.Bottom;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 54; ++x) {
        bool inCut = x >= cut.Left && x < cut.Right && y >= cut.Top && y < cut.Bottom;
        ASSERT_EQ(PtInRegion(taken, x, y) != FALSE, PtInRegion(shape, x, y) && !inCut) << x << "," << y;
      }
    for (HRGN r : {cutRgn, taken, all, outside, expected}) DeleteObject(r);
  }
  DeleteObject(shape);
}

TEST(Regions, EllipseAndPolygonAreas) {
  HRGN el = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(el, 5, 5));
  EXPECT_FALSE(PtInRegion(el, 0, 0));
  EXPECT_TRUE(PtInRegion(el, 0, 5));
  RECT box;
  EXPECT_EQ(GetRgnBox(el, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  // A star drawn in one stroke: its centre is outside under ALTERNATE, inside under WINDING.
  POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  HRGN alt = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN wind = CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(PtInRegion(alt, 10, 10));
  EXPECT_TRUE(PtInRegion(wind, 10, 10));
  Surface s(12, 12);
  FrameRgn(s.GetHandle(), el, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
  EXPECT_EQ(s.GetPixelColor(0, 5), kBlackRef);
  EXPECT_EQ(s.GetPixelColor(5, 5), kWhiteRef);
  for (HRGN r : {el, alt, wind}) DeleteObject(r);
}

// A polygon's rows are joined into bands as any region's are: equal rows make one band, spans
// that touch or overlap in a row make one span, so equal areas compare equal however made.
TEST(Regions, PolygonRowsJoinIntoTheBandsOfTheSameArea) {
  struct Case {
    const char* Name;
    std::vector<POINT> Points;
    int Mode;
    std::initializer_list<RECT> Area;
  };
  const Case cases[] = {
      {"rectangle with a point on an edge", {{2, 1}, {6, 1}, {9, 1}, {9, 5}, {2, 5}}, ALTERNATE, {{2, 1, 9, 5}}},
      {"U: two spans on the upper rows",
       {{0, 0}, {3, 0}, {3, 4}, {6, 4}, {6, 0}, {9, 0}, {9, 7}, {0, 7}},
       ALTERNATE,
       {{0, 0, 3, 4}, {6, 0, 9, 4}, {0, 4, 9, 7}}},
      {"two squares overlapping, one outline",
       {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {3, 3}, {9, 3}, {9, 9}, {3, 9}, {3, 3}},
       WINDING,
       {{0, 0, 6, 6}, {3, 3, 9, 9}}},
  };
  for (const Case& c : cases) {
    HRGN polygon = CreatePolygonRgn(c.Points.data(), int(c.Points.size()), c.Mode);
    HRGN expected = RectsRegion(c.Area);
    EXPECT_TRUE(EqualRgn(polygon, expected)) << c.Name;
    DeleteObject(polygon);
    DeleteObject(expected);
  }
}

TEST(Regions, RectanglesComeBandByBandLeftToRight) {
  HRGN u = RectsRegion({{6, 0, 9, 4}, {0, 4, 9, 7}, {0, 0, 3, 4}});
  EXPECT_EQ(GetRegionRects(u), (std::vector<RECT>{{0, 0, 3, 4}, {6, 0, 9, 4}, {0, 4, 9, 7}}));
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_TRUE(GetRegionRects(empty).empty());
  EXPECT_TRUE(GetRegionRects(nullptr).empty());
  DeleteObject(u);
  DeleteObject(empty);
}

TEST(Brushes, HatchesFollowTheBrushOriginAndBackgroundMode) {
  Surface s(8, 8);
  HBRUSH h = CreateHatchBrush(HS_VERTICAL, kBlackRef);
  SetBkColor(s.GetHandle(), kRedRef);
  RECT r{0, 0, 8, 8};
  FillRect(s.GetHandle(), &r, h);
  EXPECT_EQ(s.Row(0, 0, 8, kBlackRef), ".......#");
  EXPECT_EQ(s.GetPixelColor(0, 0), kRedRef) << "opaque background";
  SetBrushOrgEx(s.GetHandle(), 3, 0, nullptr);
  FillRect(s.GetHandle(), &r, h);
  EXPECT_EQ(s.Row(0, 0, 8, kBlackRef), "..#.....");
  DeleteObject(h);
}

TEST(Metrics, ClassicValues) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  ReleaseDC(nullptr, screen);
  NONCLIENTMETRICS ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
  EXPECT_EQ(ncm.iScrollWidth, 16);
}

}  // namespace
