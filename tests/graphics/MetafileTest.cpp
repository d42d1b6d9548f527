// Metafiles: recording on a metafile canvas, playing back 1:1 and scaled, enumerating text.

#include <gtest/gtest.h>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"

namespace {

// The same drawing on any canvas.
void DrawScene(TCanvas* c) {
  c->GetFont()->SetName("Tahoma");
  c->GetFont()->SetHeight(-12);
  c->GetBrush()->SetColor(clGray);
  c->FrameRect(Rect(0, 0, 80, 60));
  c->GetPen()->SetColor(clRed);
  c->GetBrush()->SetColor(clYellow);
  c->Rectangle(5, 5, 30, 20);
  c->GetBrush()->SetColor(clAqua);
  c->FillRect(Rect(40, 5, 50, 15));
  c->MoveTo(0, 35);
  c->LineTo(60, 35);
  c->GetBrush()->SetStyle(bsClear);
  c->TextOut(5, 40, "Hello");
  TRect r = Rect(40, 40, 80, 60);
  c->TextRect(r, "World", {tfSingleLine, tfRight});
  TBitmap dot;
  dot.SetSize(2, 2);
  dot.GetCanvas()->SetPixels(0, 0, clBlue);
  c->Draw(70, 5, &dot);
}

std::unique_ptr<TBitmap> Sheet(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  return b;
}

bool SamePixels(TBitmap* a, TBitmap* b) {
  for (int y = 0; y < a->GetHeight(); ++y)
    for (int x = 0; x < a->GetWidth(); ++x)
      if (a->GetCanvas()->GetPixels(x, y) != b->GetCanvas()->GetPixels(x, y)) return false;
  return true;
}

TEST(Metafile, PlaysBackWhatWasDrawn) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    DrawScene(&mc);
    EXPECT_TRUE(m.GetEmpty()) << "the records arrive when the canvas is freed";
  }
  EXPECT_EQ(m.GetRecordCount(), 7);
  EXPECT_EQ(m.GetWidth(), 80);
  EXPECT_EQ(m.GetHeight(), 60);

  auto direct = Sheet(80, 60), played = Sheet(80, 60);
  DrawScene(direct->GetCanvas());
  played->GetCanvas()->GetPen()->SetColor(clGreen);
  played->GetCanvas()->Draw(0, 0, &m);
  EXPECT_TRUE(SamePixels(direct.get(), played.get()));
  EXPECT_EQ(played->GetCanvas()->GetPen()->GetColor(), clGreen) << "the canvas's pen comes back";
}

TEST(Metafile, ScalesToTheTargetRectangle) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    mc.GetBrush()->SetColor(clBlue);
    mc.GetPen()->SetStyle(psClear);
    mc.Rectangle(5, 5, 16, 16);  // a clear pen draws 10 x 10
  }
  m.SetWidth(20);
  m.SetHeight(20);
  auto sheet = Sheet(40, 40);
  sheet->GetCanvas()->StretchDraw(Rect(0, 0, 40, 40), &m);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(10, 10), clBlue);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(30, 30), clBlue);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(9, 9), clWhite);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(31, 31), clWhite);
}

TEST(Metafile, TextRecordsCanBeSearchedWithTheirBounds) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    DrawScene(&mc);
  }
  std::vector<std::pair<String, TRect>> texts;
  int examined = 0;
  m.EnumRecords([&](const TMetafileRecord& r) {
    ++examined;
    if (!r.Text.empty()) texts.push_back({r.Text, r.Bounds});
    return r.Text != "World";  // stop at the match
  });
  EXPECT_EQ(examined, 6);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].first, "Hello");
  EXPECT_EQ(texts[0].second.Left, 5);
  EXPECT_EQ(texts[0].second.Top, 40);
  EXPECT_GT(texts[0].second.Width(), 10);
  EXPECT_EQ(texts[1].first, "World");
  EXPECT_EQ(texts[1].second.Right, 80) << "right-aligned within its rectangle";
  EXPECT_LT(texts[1].second.Left, 80 - 10);
  EXPECT_THROW(m.GetRecord(99), EListError);
}

TEST(Metafile, AssignCopiesAndFilesAreRefused) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    mc.FillRect(Rect(0, 0, 4, 4));
  }
  TMetafile copy;
  copy.Assign(&m);
  EXPECT_EQ(copy.GetRecordCount(), 1);
  m.Clear();
  EXPECT_EQ(copy.GetRecordCount(), 1);
  TMemoryStream s;
  EXPECT_THROW(copy.SaveToStream(&s), EInvalidGraphic);
  EXPECT_THROW(copy.LoadFromStream(&s), EInvalidGraphic);
}

}  // namespace
