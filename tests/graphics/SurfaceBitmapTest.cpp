// Window surfaces are made without clearing their memory: whatever the memory held, every reader
// and every drawing sees black where nothing has drawn, exactly as on a bitmap made black.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/graphics/SurfaceDC.h"
#include "platform/testing/TestPixels.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr uint32_t kStale = 0x5A3C77;  // what the memory held before: never to be seen

// A surface whose memory holds stale pixels, as memory a closed window left behind would.
HBITMAP StaleSurface() {
  HBITMAP b = CreateSurfaceBitmap(kWidth, kHeight);
  TPixelBuffer raw = GetSurfacePixels(b, RECT{}, RECT{});
  for (int y = 0; y < raw.Height; ++y)
    for (int x = 0; x < raw.Width; ++x) raw.Bits[size_t(y) * raw.Stride + x] = kStale;
  return b;
}

// Draws the same on a bitmap made black and on a stale surface, and expects the same pixels.
void ExpectSameOnBlackAndStale(const std::function<void(HDC)>& draw, const char* what = "") {
  HBITMAP black = CreateBitmap(kWidth, kHeight, 1, 32, nullptr), stale = StaleSurface();
  for (HBITMAP b : {black, stale}) {
    HDC dc = CreateSurfaceDC(b, nullptr);
    draw(dc);
    DeleteDC(dc);
  }
  EXPECT_EQ(BitmapPixels(stale), BitmapPixels(black)) << what;
  DeleteObject(black);
  DeleteObject(stale);
}

// A small picture to copy and blend from.
struct Source {
  TMemoryDC Dc{8, 8};
  Source() {
    RECT r{2, 2, 6, 6};
    FillRect(Dc.GetHandle(), &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
};

struct Drawing {
  const char* Name;
  std::function<void(HDC Dc, HDC Src)> Draw;
};

void Fill(HDC dc, RECT r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

const std::vector<Drawing>& Drawings() {
  static const std::vector<Drawing> drawings = {
      {"nothing", [](HDC, HDC) {}},
      {"a fill of part",
       [](HDC dc, HDC) {
         Fill(dc, {5, 5, 20, 12}, RGB(0, 128, 255));
       }},
      // On a DC onto part of a surface, a rectangle that would lie in the painted surroundings
      // were it not moved to the part.
      {"a fill of the corner",
       [](HDC dc, HDC) {
         Fill(dc, {0, 0, 8, 6}, RGB(255, 128, 0));
       }},
      {"a clipped fill",
       [](HDC dc, HDC) {
         IntersectClipRect(dc, 0, 0, 10, 10);
         Fill(dc, {5, 5, 20, 12}, RGB(0, 128, 255));
       }},
      {"transparent text over nothing",
       [](HDC dc, HDC) {
         SetBkMode(dc, TRANSPARENT);
         SetTextColor(dc, RGB(255, 255, 255));
         TextOut(dc, 2, 2, "Wg", 2);
       }},
      {"opaque clipped text",
       [](HDC dc, HDC) {
         RECT r{3, 3, 30, 20};
         ExtTextOut(dc, 4, 4, ETO_OPAQUE | ETO_CLIPPED, &r, "Ab", 2, nullptr);
       }},
      {"a focus rectangle",
       [](HDC dc, HDC) {
         RECT r{4, 4, 25, 20};
         DrawFocusRect(dc, &r);
       }},
      {"an inverting pattern", [](HDC dc, HDC) { PatBlt(dc, 1, 1, 20, 9, DSTINVERT); }},
      {"a copy", [](HDC dc, HDC src) { BitBlt(dc, 10, 10, 8, 8, src, 0, 0, SRCCOPY); }},
      {"an XOR copy", [](HDC dc, HDC src) { BitBlt(dc, 10, 10, 8, 8, src, 0, 0, SRCINVERT); }},
      {"a blend",
       [](HDC dc, HDC src) {
         AlphaBlend(dc, 12, 3, 16, 16, src, 0, 0, 8, 8, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
       }},
      {"a line",
       [](HDC dc, HDC) {
         SelectObject(dc, GetStockObject(WHITE_PEN));
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 30, 25);
       }},
      {"a raised edge",
       [](HDC dc, HDC) {
         RECT r{2, 2, 30, 20};
         DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
       }},
      {"a hatched fill",
       [](HDC dc, HDC) {
         HBRUSH b = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
         SetBkMode(dc, TRANSPARENT);
         RECT r{0, 0, 20, 20};
         FillRect(dc, &r, b);
         DeleteObject(b);
       }},
      {"a copy of itself", [](HDC dc, HDC) { BitBlt(dc, 5, 5, 20, 20, dc, 0, 0, SRCCOPY); }},
  };
  return drawings;
}

TEST(SurfaceBitmap, EveryDrawingSeesBlackWhereNothingDrew) {
  Source src;
  for (const Drawing& d : Drawings())
    ExpectSameOnBlackAndStale([&](HDC dc) { d.Draw(dc, src.Dc.GetHandle()); }, d.Name);
}

// Painted piece by piece (a grid's cells without an erase first), far more pieces than the
// surface keeps track of one by one: what the pieces painted stays, the rest reads black.
TEST(SurfaceBitmap, ManyPiecesKeepWhatTheyPaintedAndTheRestReadsBlack) {
  ExpectSameOnBlackAndStale([](HDC dc) {
    for (int y = 0; y + 2 <= kHeight; y += 3)
      for (int x = (y / 3) % 2; x + 2 <= kWidth; x += 4) Fill(dc, {x, y, x + 2, y + 2}, RGB(x * 6, y * 8, 200));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 1, 12, "Wg", 2);
  });
}

// A frame painted piece by piece around a client area it never paints (as a window's frame
// surface is): past the pieces the surface follows one by one, the client area is still left as
// it came, never cleared, and still reads black; every piece keeps what it painted. The raw
// memory is looked at before any reader, since a reader clears what it reads.
TEST(SurfaceBitmap, ALargeAreaNothingPaintsIsNeverClearedHoweverManyPiecesAreAround) {
  HBITMAP black = CreateBitmap(kWidth, kHeight, 1, 32, nullptr), stale = StaleSurface();
  for (HBITMAP b : {black, stale}) {
    HDC dc = CreateSurfaceDC(b, nullptr);
    for (int x = 0; x < kWidth; x += 4) {
      Fill(dc, {x, 0, x + 4, 3}, RGB(x * 6, 0, 200));
      Fill(dc, {x, kHeight - 3, x + 4, kHeight}, RGB(x * 6, 100, 0));
    }
    for (int y = 3; y < kHeight - 3; y += 3) {
      Fill(dc, {0, y, 3, y + 3}, RGB(0, y * 8, 50));
      Fill(dc, {kWidth - 3, y, kWidth, y + 3}, RGB(250, y * 8, 0));
    }
    DeleteDC(dc);
  }
  TPixelBuffer raw = GetSurfacePixels(stale, RECT{}, RECT{});
  for (int y = 3; y < kHeight - 3; ++y)
    for (int x = 3; x < kWidth - 3; ++x)
      ASSERT_EQ(raw.Bits[size_t(y) * raw.Stride + x] & 0xFFFFFF, kStale) << "cleared at " << x << "," << y;
  EXPECT_EQ(BitmapPixels(stale), BitmapPixels(black));
  DeleteObject(black);
  DeleteObject(stale);
}

// A surface read before anything drew on it, and one drawn in part, give black to a copy out of
// them and to a pattern brush made of them.
TEST(SurfaceBitmap, ReadersOfAnUnpaintedSurfaceGetBlack) {
  for (bool partly : {false, true}) {
    HBITMAP stale = StaleSurface();
    HDC dc = CreateSurfaceDC(stale, nullptr);
    if (partly) Fill(dc, {0, 0, 10, 10}, RGB(255, 0, 0));
    TMemoryDC copy(kWidth, kHeight);
    BitBlt(copy.GetHandle(), 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
    DeleteDC(dc);
    EXPECT_EQ(copy.GetPixelColor(20, 20), RGB(0, 0, 0)) << partly;
    EXPECT_EQ(copy.GetPixelColor(5, 5), partly ? RGB(255, 0, 0) : RGB(0, 0, 0));
    HBRUSH pattern = CreatePatternBrush(stale);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(copy.GetHandle(), &all, pattern);
    DeleteObject(pattern);
    EXPECT_EQ(copy.GetPixelColor(20, 20), RGB(0, 0, 0)) << partly;
    DeleteObject(stale);
  }
}

// A reader of part of a surface clears only what it reads; what it says it writes counts as
// drawn and keeps what it wrote.
TEST(SurfaceBitmap, APartReaderClearsWhatItReadsAndKeepsWhatItWrites) {
  HBITMAP stale = StaleSurface();
  TPixelBuffer part = GetSurfacePixels(stale, RECT{0, 0, 10, 10}, RECT{20, 0, 30, 10});
  EXPECT_EQ(part.Bits[5 * part.Stride + 5] & 0xFFFFFF, 0u) << "read: black";
  for (int y = 0; y < 10; ++y)
    for (int x = 20; x < 30; ++x) part.Bits[size_t(y) * part.Stride + x] = 0x00FF00;
  std::vector<uint32_t> all = BitmapPixels(stale);
  EXPECT_EQ(all[5 * kWidth + 25] & 0xFFFFFF, 0x00FF00u) << "written: kept";
  EXPECT_EQ(all[20 * kWidth + 35] & 0xFFFFFF, 0u) << "never drawn: black";
  DeleteObject(stale);
}

// A DC onto part of a surface (a window's client area on its top-level window's surface) draws
// as onto a bitmap of the part's size: every drawing lands in the part alone, moved to its
// corner, sees black where nothing drew, and nothing around the part changes, even with the clip
// taken away.
TEST(SurfaceBitmap, ADcOntoPartOfASurfaceDrawsAsOntoABitmapOfThePartsSize) {
  constexpr RECT kPart{10, 8, 30, 23};
  constexpr COLORREF kAround = RGB(0, 200, 100);
  const int w = kPart.Right - kPart.Left, h = kPart.Bottom - kPart.Top;
  Source src;
  for (const Drawing& d : Drawings()) {
    for (bool unclipped : {false, true}) {
      HBITMAP alone = CreateBitmap(w, h, 1, 32, nullptr), stale = StaleSurface();
      HDC whole = CreateSurfaceDC(stale, nullptr);
      for (RECT r : {RECT{0, 0, kWidth, kPart.Top}, RECT{0, kPart.Bottom, kWidth, kHeight},
                     RECT{0, kPart.Top, kPart.Left, kPart.Bottom}, RECT{kPart.Right, kPart.Top, kWidth, kPart.Bottom}})
        Fill(whole, r, kAround);
      DeleteDC(whole);
      HDC dc = CreateSurfaceDC(alone, nullptr), part = CreateSurfaceDC(stale, nullptr, &kPart);
      for (HDC x : {dc, part}) {
        if (unclipped) SelectClipRgn(x, nullptr);
        d.Draw(x, src.Dc.GetHandle());
        DeleteDC(x);
      }
      std::vector<uint32_t> all = BitmapPixels(stale);
      EXPECT_EQ(BitmapPixels(stale, kPart), BitmapPixels(alone)) << d.Name;
      int changedAround = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (!PtInRect(kPart, POINT{x, y}))
            changedAround += (all[size_t(y) * kWidth + x] & 0xFFFFFF) != PixelOf(kAround);
      EXPECT_EQ(changedAround, 0) << d.Name << (unclipped ? ", clip taken away" : "");
      DeleteObject(alone);
      DeleteObject(stale);
    }
  }
}

// Copying part of a surface onto another keeps what was painted and leaves what nothing painted
// black on the other, without clearing it there; what lies around the copy stays.
TEST(SurfaceBitmap, ACopiedAreaKeepsItsPaintedPixelsAndItsBlack) {
  HBITMAP from = StaleSurface(), to = StaleSurface();
  HDC dc = CreateSurfaceDC(from, nullptr);
  Fill(dc, {0, 0, 10, 10}, RGB(255, 0, 0));
  DeleteDC(dc);
  dc = CreateSurfaceDC(to, nullptr);
  Fill(dc, {0, 0, kWidth, kHeight}, RGB(0, 0, 255));
  DeleteDC(dc);
  CopySurfaceArea(from, RECT{5, 5, 20, 20}, to, POINT{20, 10});
  TPixelBuffer raw = GetSurfacePixels(to, RECT{}, RECT{});
  EXPECT_EQ(raw.Bits[size_t(20) * raw.Stride + 30] & 0xFFFFFF, 0x0000FFu) << "unpainted: not cleared on the way";
  const struct {
    int X, Y;
    uint32_t Pixel;
    const char* What;
  } cases[] = {
      {22, 12, 0xFF0000, "painted: copied"},
      {30, 20, 0x000000, "unpainted: black"},
      {19, 12, 0x0000FF, "left of the copy: kept"},
      {36, 28, 0x0000FF, "below and right of the copy: kept"},
  };
  std::vector<uint32_t> all = BitmapPixels(to);
  for (const auto& c : cases) EXPECT_EQ(all[size_t(c.Y) * kWidth + c.X] & 0xFFFFFF, c.Pixel) << c.What;
  DeleteObject(from);
  DeleteObject(to);
}

}  // namespace
