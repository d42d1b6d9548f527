#pragma once
// Printed pages compared with pictures by their ink: a page of a PDF document rendered by
// poppler's pdftoppm at a given size in pixels, a picture of ours read from its pixels, each
// reduced to where it is dark, and the two compared with the tolerance two different rasterisers
// of the same drawing need.
//
// Why a tolerance, and why this one: the printed document holds the page as vectors and embedded
// fonts, which poppler rasterises; our picture is the same drawing rasterised by our own canvas.
// Edges land on a neighbouring pixel now and then (a half pixel rounded the other way,
// anti-aliasing that reaches 50% grey on one side and not the other), and a long line of text
// drifts by up to two pixels towards its end, since the screen's font places its glyphs at whole
// pixels and the printer's at 600 dpi. So a pixel of ink is accepted when the other picture has
// ink within two pixels of it. Such differences are thin and spread out; a missing, moved or
// different glyph, line or cell is a blot of pixels together. So the pictures are cut into tiles
// of 16 × 16 pixels and the count that matters is that of the worst tile. Measured on the four
// reports of this program: the sheets against their own pages leave no such pixel at all, while
// against a neighbouring page of the same report (the same headings, other rows) the worst tile
// has more than 60.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TempFiles.h"

// Where a picture is dark (its luminance below half), row by row.
struct TInkPicture {
  int Width = 0, Height = 0;
  std::vector<bool> Ink;
  bool At(int X, int Y) const { return X >= 0 && Y >= 0 && X < Width && Y < Height && Ink[size_t(Y) * Width + X]; }
};

inline bool IsInk(int R, int G, int B) { return R * 299 + G * 587 + B * 114 < 128 * 1000; }

// The ink of 0xRRGGBB pixels, row by row.
inline TInkPicture InkOfPixels(const std::vector<uint32_t>& Pixels, int Width, int Height) {
  TInkPicture picture{Width, Height, std::vector<bool>(size_t(Width) * Height)};
  for (size_t i = 0; i < picture.Ink.size() && i < Pixels.size(); ++i)
    picture.Ink[i] = IsInk(int(Pixels[i] >> 16 & 0xFF), int(Pixels[i] >> 8 & 0xFF), int(Pixels[i] & 0xFF));
  return picture;
}

// The ink of a binary grey map (P5) as pdftoppm writes it; empty when it is none.
inline TInkPicture InkOfGreyMap(const std::string& Map) {
  std::istringstream in(Map);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  const size_t start = size_t(in.tellg());
  if (magic != "P5" || width <= 0 || height <= 0 || maxValue != 255 || Map.size() < start + size_t(width) * height)
    return {};
  TInkPicture picture{width, height, std::vector<bool>(size_t(width) * height)};
  for (size_t i = 0; i < picture.Ink.size(); ++i) {
    const int grey = static_cast<unsigned char>(Map[start + i]);
    picture.Ink[i] = IsInk(grey, grey, grey);
  }
  return picture;
}

// Page Page (from 1) of the PDF document rendered by pdftoppm as Width × Height pixels; empty
// when pdftoppm is missing or fails.
inline TInkPicture InkOfPdfPage(const std::string& Pdf, int Page, int Width, int Height) {
  TTempFolder folder;
  WriteBytes(folder.Path("printed.pdf"), Pdf);
  const std::string command = "pdftoppm -q -gray -singlefile -f " + std::to_string(Page) + " -l " +
                              std::to_string(Page) + " -scale-to-x " + std::to_string(Width) + " -scale-to-y " +
                              std::to_string(Height) + " '" + folder.Path("printed.pdf") + "' '" + folder.Path("page") +
                              "'";
  if (std::system(command.c_str()) != 0) return {};
  return InkOfGreyMap(ReadBytes(folder.Path("page.pgm")));
}

// How far two pictures of one size differ: for each tile of kInkTile × kInkTile pixels, the ink
// of either picture with no ink within kInkReach pixels in the other; the worst tile's count and
// where it is.
constexpr int kInkTile = 16;
constexpr int kInkReach = 2;

// The most such pixels a tile of a printed sheet may have: a few stray pixels of another
// rasteriser's version, far below what a wrong glyph leaves.
constexpr int kPrintedInkTolerance = 8;

struct TInkDifference {
  int WorstTile = 0;
  int WorstX = 0, WorstY = 0;
  int Total = 0;
};

inline bool InkNear(const TInkPicture& Picture, int X, int Y) {
  for (int dy = -kInkReach; dy <= kInkReach; ++dy)
    for (int dx = -kInkReach; dx <= kInkReach; ++dx)
      if (Picture.At(X + dx, Y + dy)) return true;
  return false;
}

inline TInkDifference CompareInk(const TInkPicture& A, const TInkPicture& B) {
  const int across = (A.Width + kInkTile - 1) / kInkTile, down = (A.Height + kInkTile - 1) / kInkTile;
  std::vector<int> tiles(size_t(across) * down);
  TInkDifference difference;
  for (int y = 0; y < A.Height; ++y)
    for (int x = 0; x < A.Width; ++x)
      if ((A.At(x, y) && !InkNear(B, x, y)) || (B.At(x, y) && !InkNear(A, x, y))) {
        ++difference.Total;
        ++tiles[size_t(y / kInkTile) * across + x / kInkTile];
      }
  for (size_t i = 0; i < tiles.size(); ++i)
    if (tiles[i] > difference.WorstTile) {
      difference.WorstTile = tiles[i];
      difference.WorstX = int(i % size_t(across)) * kInkTile;
      difference.WorstY = int(i / size_t(across)) * kInkTile;
    }
  return difference;
}
