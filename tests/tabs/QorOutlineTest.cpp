// Recording tab and card outlines as commands and replaying them, shadows blended from the
// parent's background.

#include <gtest/gtest.h>

#include <memory>

#include "controls/tabs/QorCommon.h"
#include "controls/tabs/QorOutline.h"

namespace {

std::unique_ptr<TBitmap> Filled(int w, int h, TColor color) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  b->GetCanvas()->GetBrush()->SetColor(color);
  b->GetCanvas()->FillRect(TRect(0, 0, w, h));
  return b;
}

TEST(QorOutline, OutlinesBecomePenMoveAndLines) {
  TQorOutlineCommands commands;
  commands.AddColorReset();
  commands.AddOutline(TabShapePoints(tsDoubleSlant, false, TRect(0, 0, 30, 10), 6));
  EXPECT_EQ(commands.GetList(), (std::vector<Integer>{2, 0, 0, 0, 3, 0, 10, 4, 10, 0, 4, 20, 0, 4, 30, 10}));
  EXPECT_FALSE(commands.HasShadow());
  commands.AddShadowLineTo({5, 5}, 15);
  EXPECT_TRUE(commands.HasShadow());
}

TEST(QorOutline, ReplayDrawsLinesWithoutTheirEndPoints) {
  auto b = Filled(12, 8, clWhite);
  TQorOutlineCommands commands;
  commands.AddOutline({{1, 6}, {1, 1}, {10, 1}});
  commands.Replay(b.get(), clRed, nullptr);
  TCanvas* c = b->GetCanvas();
  EXPECT_EQ(c->GetPixels(1, 6), clRed);
  EXPECT_EQ(c->GetPixels(1, 1), clRed);
  EXPECT_EQ(c->GetPixels(9, 1), clRed);
  EXPECT_EQ(c->GetPixels(10, 1), clWhite) << "the last end point stays open";
}

TEST(QorOutline, ShadowsDarkenTheParentsBackgroundNotTheStrip) {
  auto strip = Filled(10, 10, clBlue);    // what the strip drew
  auto parent = Filled(10, 10, clWhite);  // the parent's background under it
  parent->GetCanvas()->SetPixels(8, 5, clRed);
  TQorOutlineCommands commands;
  commands.AddMoveTo({8, 1});
  commands.AddShadowLineTo({8, 8}, 30);
  commands.AddShadowLineTo({2, 8}, 15);
  commands.Replay(strip.get(), clBlack, parent.get());
  TCanvas* c = strip->GetCanvas();
  EXPECT_EQ(c->GetPixels(8, 1), WeightedColorMix(clBlack, clWhite, 30)) << "both ends included";
  EXPECT_EQ(c->GetPixels(8, 5), WeightedColorMix(clBlack, clRed, 30));
  EXPECT_EQ(c->GetPixels(8, 8), WeightedColorMix(clBlack, clWhite, 15)) << "the later line wins";
  EXPECT_EQ(c->GetPixels(2, 8), WeightedColorMix(clBlack, clWhite, 15));
  EXPECT_EQ(c->GetPixels(1, 8), clBlue);
  EXPECT_EQ(c->GetPixels(8, 0), clBlue);
}

// Only the pixels both bitmaps have are read and written: the lines may reach past either.
TEST(QorOutline, AShadowReachingOutOfTheBitmapsTouchesOnlyWhatBothHave) {
  auto strip = Filled(10, 10, clBlue);
  auto parent = Filled(8, 12, clWhite);  // narrower than the strip, and taller
  TQorOutlineCommands commands;
  commands.AddMoveTo({-3, 9});
  commands.AddShadowLineTo({14, 9}, 30);
  commands.AddMoveTo({5, -2});
  commands.AddShadowLineTo({5, 20}, 15);
  commands.Replay(strip.get(), clBlack, parent.get());
  TCanvas* c = strip->GetCanvas();
  EXPECT_EQ(c->GetPixels(0, 9), WeightedColorMix(clBlack, clWhite, 30));
  EXPECT_EQ(c->GetPixels(7, 9), WeightedColorMix(clBlack, clWhite, 30));
  EXPECT_EQ(c->GetPixels(8, 9), clBlue) << "beyond the parent's image";
  EXPECT_EQ(c->GetPixels(5, 0), WeightedColorMix(clBlack, clWhite, 15));
  EXPECT_EQ(c->GetPixels(5, 9), WeightedColorMix(clBlack, clWhite, 15));
  EXPECT_EQ(c->GetPixels(4, 0), clBlue);
}

}  // namespace
