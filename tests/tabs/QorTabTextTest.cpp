// Tab captions measured line by line without their accelerator marks, and tab contents.

#include <gtest/gtest.h>

#include <memory>

#include "controls/tabs/QorTabText.h"

namespace {

TEST(QorTabText, CaptionsSplitAtCrLfOnly) {
  EXPECT_EQ(SplitCaptionLines("Processing\r\ncompanies"), (std::vector<String>{"Processing", "companies"}));
  EXPECT_EQ(SplitCaptionLines("one\ntwo"), (std::vector<String>{"one\ntwo"}));
  EXPECT_EQ(SplitCaptionLines(""), (std::vector<String>{""}));
}

TEST(QorTabText, MeasuresWithoutAcceleratorsAndStacksOrSetsLinesSideBySide) {
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  TCanvas* c = bitmap.GetCanvas();
  c->GetFont()->SetName("Tahoma");
  c->GetFont()->SetHeight(-11);
  TSize plain = c->TextExtent("Orders");
  TSize line = c->TextExtent("Order lines");
  EXPECT_EQ(MeasureCaption(c, "&Orders", false).cx, plain.cx) << "the mark takes no room";
  EXPECT_EQ(MeasureCaption(c, "A&&B", false).cx, c->TextExtent("A&B").cx);
  TSize two = MeasureCaption(c, "Orders\r\nOrder lines", false);
  EXPECT_EQ(two.cx, line.cx);
  EXPECT_EQ(two.cy, plain.cy + line.cy);
  TSize vertical = MeasureCaption(c, "Orders\r\nOrder lines", true);
  EXPECT_EQ(vertical.cx, plain.cy + line.cy);
  EXPECT_EQ(vertical.cy, line.cx);
}

TEST(QorTabText, ContentPlacesTheImageByPosition) {
  const TSize image{16, 16}, text{40, 13};
  struct Case {
    TQorImagePosition Position;
    TSize Expected;
  };
  for (Case c : {Case{ipLeft, {58, 16}}, Case{ipRight, {58, 16}}, Case{ipTop, {40, 31}}, Case{ipBottom, {40, 31}},
                 Case{ipBack, {40, 16}}, Case{ipStretch, {40, 13}}}) {
    TSize s = TabContentSize(c.Position, 2, image, text);
    EXPECT_EQ(s.cx, c.Expected.cx) << c.Position;
    EXPECT_EQ(s.cy, c.Expected.cy) << c.Position;
  }
  EXPECT_EQ(TabContentSize(ipLeft, 2, {0, 0}, text).cx, 42) << "the margin stays without image";
}

TEST(QorTabText, ACaptionLineSplitsAroundItsAcceleratorMark) {
  struct Case {
    const char* line;
    const char* before;
    const char* key;
    const char* after;
  };
  const Case cases[] = {
      {"A&&B&C", "A&B", "C", ""},  // the pair draws one "&", the letter after the single mark
      {"&Open", "", "O", "pen"},         {"Save && &Close", "Save & ", "C", "lose"},
      {"a&b&c", "a", "b", "c"},           // only the first mark counts; the later one is left out
      {"end&", "end&", "", ""},           // a mark with nothing after it is drawn as it stands
      {"加工&内容", "加工", "内", "容"},  // the whole character, not one byte of it
      {"plain", "plain", "", ""},
  };
  for (const Case& c : cases) {
    TQorCaptionPieces p = SplitAcceleratorLine(c.line);
    EXPECT_EQ(p.Before, c.before) << c.line;
    EXPECT_EQ(p.Key, c.key) << c.line;
    EXPECT_EQ(p.After, c.after) << c.line;
  }
}

}  // namespace
