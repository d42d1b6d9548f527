// Drawing laid-out text: the runs TqelDrawText hands the device (recorded on a metafile canvas or a
// 600-dpi printer canvas) with their places and advances, line pitches corrected to the 600-dpi
// layout, alignments with justification over blanks, subscripts, rotations, and reference pictures
// of the alignments and rotations.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "platform/graphics/MetafileRecorder.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Math.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelPrinter.h"
#include "tests/Screenshots.h"

namespace {

struct TDrawnRun {
  String Text;
  POINT At;  // the baseline's start, or the turned text's reference point
  std::vector<int> Advances;
  int Angle = 0;
  bool Natural = false;
  RECT Bounds{};
};

// The text runs a drawing on Canvas recorded on its DC.
class TRunRecorder {
public:
  explicit TRunRecorder(TCanvas& Canvas) : canvas_(Canvas) {}
  std::vector<TDrawnRun> Take() {
    std::vector<TDrawnRun> runs;
    for (const ENHMETARECORD& r : GetRecordingDevice(canvas_.GetHandle())->Take())
      if (r.iType == EMR_EXTTEXTOUTW) runs.push_back({r.Text, r.Points[0], r.Values, r.Angle, r.Natural, r.rclBounds});
    return runs;
  }

private:
  TCanvas& canvas_;
};

// A recording device with a printer's resolution.
class TPrinterDevice : public TRecordingDevice {
public:
  int GetCaps(int index) const override {
    return index == LOGPIXELSX || index == LOGPIXELSY ? 600 : index == HORZRES || index == VERTRES ? 5000 : 0;
  }
  SIZE GetSurface() const override { return {5000, 5000}; }
};

class TqelDrawTextDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    canvas_.SetHandle(CreateEnhMetaFile(nullptr, "", nullptr, ""));
    font_.SetName("Courier New");
    font_.SetSize(10);
    font_.SetColor(clBlack);
    layout_.SetFont(&font_);
  }
  void TearDown() override { DeleteEnhMetaFile(CloseEnhMetaFile(canvas_.GetHandle())); }

  // Lays Text out Chars characters wide (in the 600-dpi layout) and draws it into Device.
  std::vector<TDrawnRun> Draw(const WideString& Text, Integer Chars, const TRect& Device, TqelHAlign HAlign = haLeft,
                              TqelVAlign VAlign = vaTop, Integer Rotation = 0, bool Wysiwyg = true) {
    layout_.SetOptions(true, true, Rotation, Wysiwyg, false, false, false);
    Integer width = Integer(std::ceil(Chars * LayoutCharWidth() / TqelDrawText::LayoutScale));
    bool across = (Rotation >= 90 && Rotation < 180) || Rotation >= 270;
    layout_.SetDimensions(across ? TRect(0, 0, 1000, width) : TRect(0, 0, width, 1000), Device, 1, 1, 1);
    TWideStrings source;
    source.SetText(Text);
    layout_.SetText(source);
    layout_.Draw(&canvas_, HAlign, VAlign);
    return TRunRecorder(canvas_).Take();
  }

  Integer LayoutCharWidth() {
    SIZE size{};
    GetTextExtentPoint32(layout_.GetMeasureCanvas()->GetHandle(), "a", 1, &size);
    return size.cx;
  }
  // The width of a character of the test font drawn at 10 points on the screen.
  Integer DeviceCharWidth() {
    TFont font;
    font.Assign(&font_);
    font.SetHeight(-13);
    canvas_.SetFont(&font);
    return canvas_.TextWidth("a");
  }

  TCanvas canvas_;
  TFont font_;
  TqelDrawText layout_;
};

TEST(TqelDrawTextSpreadTest, SpreadPixels) {
  struct Case {
    Integer size, lo, hi, step, count;
    std::vector<Integer> result;
  };
  const Case cases[] = {
      {4, 0, 3, 1, 3, {1, 0, 1, 1}}, {5, 0, 4, 1, 1, {0, 1, 0, 0, 0}}, {4, 0, 3, -1, 2, {-1, 0, -1, 0}},
      {3, 0, 0, 1, 5, {5, 0, 0}},  // one entry takes them all
      {1, 0, -1, 1, 4, {0}},       // no entries (a single line has no gaps): nothing
      {3, 0, 2, 1, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<Integer> values(size_t(c.size), 0);
    TqelDrawText::SpreadPixels(values, c.lo, c.hi, c.step, c.count);
    EXPECT_EQ(values, c.result) << c.count << " over " << c.lo << ".." << c.hi;
  }
}

TEST(TqelDrawTextSpreadTest, CreateRotatedFont) {
  TFont font;
  font.SetName("Courier New");
  font.SetStyle(TFontStyles() << fsBold);
  std::unique_ptr<TFont> rotated = TqelDrawText::CreateRotatedFont(&font, 45);
  EXPECT_EQ(rotated->GetOrientation(), 450);
  EXPECT_EQ(rotated->MakeLogFont().lfEscapement, 450);
  EXPECT_EQ(rotated->GetName(), "Courier New");
  EXPECT_TRUE(rotated->GetStyle().Contains(fsBold));
  EXPECT_EQ(font.GetOrientation(), 0);
}

TEST_F(TqelDrawTextDrawTest, NothingToDrawWithoutLines) {
  layout_.Draw(&canvas_, haLeft, vaTop);
  EXPECT_TRUE(TRunRecorder(canvas_).Take().empty());
}

TEST_F(TqelDrawTextDrawTest, LinePitchesFollowTheLayout) {
  // Three lines are 3 x 83 / 6.25 = 39.84, so 40 pixels; the screen font's pitch is 13: the
  // one pixel over goes to a gap between lines.
  const Integer baseline = Draw(u"a", 4, TRect(10, 0, 200, 200))[0].At.Y;
  std::vector<TDrawnRun> runs = Draw(u"aaa bbb ccc", 4, TRect(10, 20, 200, 200));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].At.X, 10);
  EXPECT_EQ(runs[0].At.Y, 20 + baseline);
  EXPECT_EQ(runs[1].At.Y, 34 + baseline);
  EXPECT_EQ(runs[2].At.Y, 47 + baseline);
  EXPECT_EQ(runs[0].Text, "aaa");
  EXPECT_FALSE(runs[0].Natural);

  runs = Draw(u"aaa bbb ccc", 4, TRect(10, 20, 200, 200), haLeft, vaTop, 0, false);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].At.Y - runs[0].At.Y, 13);
  EXPECT_EQ(runs[2].At.Y - runs[1].At.Y, 13);
  EXPECT_TRUE(runs[0].Natural);

  // A single line has no gap to take a surplus (here 15 x 83 / 6.25 - 13 pixels).
  layout_.SetSpacings(2, 0, 0);
  runs = Draw(u"aaa", 40, TRect(10, 0, 200, 200));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].At.Y, baseline);
}

TEST_F(TqelDrawTextDrawTest, CharacterWidthsMatchTheLayout) {
  // 40 characters at 600 dpi, shown at 96 dpi: the line ends where the layout says.
  std::vector<TDrawnRun> runs = Draw(WideString(40, u'a'), 60, TRect(0, 0, 600, 100));
  ASSERT_EQ(runs.size(), 1u);
  Integer total = 0;
  for (int advance : runs[0].Advances) total += advance;
  EXPECT_EQ(total, Round(40 * LayoutCharWidth() / 6.25));
  auto [lo, hi] = std::minmax_element(runs[0].Advances.begin(), runs[0].Advances.end());
  EXPECT_LE(*hi - *lo, 1);
}

TEST_F(TqelDrawTextDrawTest, RightAlignedLinesEndAtTheEdge) {
  const Integer m = Integer(Round(3 * LayoutCharWidth() / 6.25));
  std::vector<TDrawnRun> runs = Draw(u"aaa", 40, TRect(10, 0, 110, 50), haRight);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].At.X, 10 + 100 - m);
  runs = Draw(u"<b>aaa</b>", 40, TRect(10, 0, 110, 50), haRight);
  EXPECT_EQ(runs[0].At.X, 10 + 100 - m - 1);
  runs = Draw(u"aaa", 40, TRect(10, 0, 110, 50), haCenter);
  EXPECT_EQ(runs[0].At.X, 10 + Round((100 - m) / 2.0));
}

// Centring moves a line by half its room rounded to the nearest pixel, a half going to the even
// neighbour, across and down alike; a room of 79 starts the line 40 pixels in, not 39.
TEST_F(TqelDrawTextDrawTest, CentredLinesMoveByTheNearestHalfOfTheirRoom) {
  const Integer m = Integer(Round(3 * LayoutCharWidth() / 6.25));
  const Integer baseline = Draw(u"aaa", 40, TRect(10, 20, 200, 200))[0].At.Y - 20;
  const Integer h = 180 - (Draw(u"aaa", 40, TRect(10, 20, 200, 200), haLeft, vaBottom)[0].At.Y - 20 - baseline);
  struct Case {
    Integer room, shift;
  };
  const Case cases[] = {{79, 40}, {77, 38}, {76, 38}, {1, 0}, {3, 2}, {-1, 0}, {-3, -2}, {-5, -2}, {-7, -4}};
  for (const Case& c : cases) {
    std::vector<TDrawnRun> runs = Draw(u"aaa", 40, TRect(10, 20, 10 + m + c.room, 20 + h + c.room), haCenter, vaCenter);
    ASSERT_EQ(runs.size(), 1u) << c.room;
    EXPECT_EQ(runs[0].At.X, 10 + c.shift) << c.room;
    EXPECT_EQ(runs[0].At.Y, 20 + c.shift + baseline) << c.room;
  }
  // Turned a quarter, the block moves across by the same nearest half.
  std::vector<TDrawnRun> runs = Draw(u"aaa", 40, TRect(10, 20, 10 + h + 79, 220), haLeft, vaCenter, 90);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].At.X, 10 + 40);
}

// A date wider than its line stays one line and is set closer to fit the line whole, instead of
// losing its ends to the clip; a narrower one keeps its own widths.
TEST_F(TqelDrawTextDrawTest, AValueWiderThanItsLineIsSetCloserToFitIt) {
  const Integer m = Integer(Round(LayoutCharWidth() / 6.25));
  std::vector<TDrawnRun> runs = Draw(u"12/14/2026", 6, TRect(10, 0, 10 + 9 * m, 50), haCenter);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Text, "12/14/2026");
  EXPECT_EQ(runs[0].At.X, 10);
  EXPECT_EQ(std::accumulate(runs[0].Advances.begin(), runs[0].Advances.end(), 0), 9 * m);
  runs = Draw(u"12/14/2026", 12, TRect(10, 0, 10 + 12 * m, 50), haCenter);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(std::accumulate(runs[0].Advances.begin(), runs[0].Advances.end(), 0),
            Integer(Round(10 * LayoutCharWidth() / 6.25)));
}

TEST_F(TqelDrawTextDrawTest, JustifiedLinesSpreadOverTheirBlanks) {
  const Integer natural = 11 * DeviceCharWidth();
  std::vector<TDrawnRun> runs = Draw(u"aa bb cc dd eeeeee", 12, TRect(0, 0, natural + 7, 100), haBlock);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Text, "aa bb cc dd");
  const Integer w = DeviceCharWidth();
  EXPECT_EQ(runs[0].Advances, (std::vector<int>{w, w, w + 3, w, w, w + 2, w, w, w + 2, w, w}));
  // The paragraph's last line is drawn left-aligned.
  EXPECT_EQ(runs[1].At.X, 0);

  // A line without blanks is drawn left-aligned.
  runs = Draw(u"aaaaaaaaaaaa aa", 12, TRect(0, 0, 200, 100), haBlock);
  EXPECT_EQ(runs[0].At.X, 0);
  EXPECT_EQ(runs[0].Text, "aaaaaaaaaaaa");
}

TEST_F(TqelDrawTextDrawTest, SubscriptsAreDrawnLowerAndSmaller) {
  std::vector<TDrawnRun> runs = Draw(u"H<sub>2</sub>O<sup>x</sup>", 40, TRect(0, 0, 200, 100));
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[1].Text, "2");
  // Both reduced runs have the same font: the subscript's lies nearest(10 points x ScaleY 1)
  // lower than the superscript's, which stands at the line's top.
  EXPECT_EQ(runs[1].At.Y, runs[3].At.Y + 10);
  EXPECT_EQ(runs[2].At.Y, runs[0].At.Y);
  EXPECT_LT(runs[3].At.Y, runs[0].At.Y);
  EXPECT_EQ(runs[1].At.X, runs[0].At.X + runs[0].Advances[0]);
}

TEST_F(TqelDrawTextDrawTest, TurnedText) {
  // At 90 degrees the first line starts at the bottom left and reads upwards; vaBottom moves the
  // block to the right edge.
  std::vector<TDrawnRun> runs = Draw(u"aaa", 40, TRect(10, 20, 110, 220), haLeft, vaTop, 90);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Angle, 900);
  EXPECT_EQ(runs[0].At.X, 10);
  EXPECT_EQ(runs[0].At.Y, 220);
  runs = Draw(u"aaa", 40, TRect(10, 20, 110, 220), haLeft, vaBottom, 90);
  EXPECT_EQ(runs[0].At.X, 110 - 13);
  runs = Draw(u"aaa", 40, TRect(10, 20, 110, 220), haLeft, vaTop, 180);
  EXPECT_EQ(runs[0].At.X, 110);
  EXPECT_EQ(runs[0].At.Y, 220);
  runs = Draw(u"aaa", 40, TRect(10, 20, 110, 220), haLeft, vaTop, 270);
  EXPECT_EQ(runs[0].At.X, 110);
  EXPECT_EQ(runs[0].At.Y, 20);
  // A negative turn, as a text object keeps it, is the same turn the other way round.
  for (Integer rotation : {-90, -45}) {
    const std::vector<TDrawnRun> turned = Draw(u"aaa", 40, TRect(10, 20, 110, 220), haLeft, vaTop, rotation + 360);
    runs = Draw(u"aaa", 40, TRect(10, 20, 110, 220), haLeft, vaTop, rotation);
    ASSERT_EQ(runs.size(), 1u) << rotation;
    EXPECT_EQ(runs[0].Angle, turned[0].Angle) << rotation;
    EXPECT_EQ(runs[0].At.X, turned[0].At.X) << rotation;
    EXPECT_EQ(runs[0].At.Y, turned[0].At.Y) << rotation;
  }
  runs = Draw(u"aaa bbb", 4, TRect(10, 20, 110, 220), haLeft, vaTop, 90);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_GT(runs[1].At.X, runs[0].At.X);  // the next line lies to the right
  EXPECT_EQ(runs[1].At.Y, runs[0].At.Y);
}

TEST_F(TqelDrawTextDrawTest, PrinterCanvasMatchesTheLayoutExactly) {
  TqelVirtualPrinter printer("Virtual", "");
  printer.Initialize();  // 600 dpi, as the canvas's font then is
  TqelPrinterCanvas printerCanvas(&printer);
  printerCanvas.SetHandle(CreateRecordingDC(std::make_shared<TPrinterDevice>()));
  layout_.SetOptions(true, true, 0, true, false, false, false);
  layout_.SetDimensions(TRect(0, 0, 100, 100), TRect(0, 0, 625, 625), 1, 1, 1);
  TWideStrings source;
  source.SetText(u"aaa bbb ccc ddd eee fff ggg hhh");
  layout_.SetText(source);
  layout_.Draw(&printerCanvas, haLeft, vaTop);
  std::vector<TDrawnRun> runs = TRunRecorder(printerCanvas).Take();
  ASSERT_EQ(runs.size(), size_t(layout_.GetLines().GetCount()));
  EXPECT_EQ(runs[1].At.Y - runs[0].At.Y, 83);  // the printer font is the layout's: 10 points at 600 dpi
  // The glyphs are that size too, not converted once more from the printer's resolution.
  EXPECT_LE(runs[0].Bounds.Bottom - runs[0].Bounds.Top, 100);
  EXPECT_EQ(runs[0].Text, "aaa bbb ccc");
  std::vector<Integer> widths;
  layout_.CalcLineWidths(U"aaa bbb ccc", false, 0, 0, widths);
  EXPECT_EQ(runs[0].Advances, std::vector<int>(widths.begin(), widths.end()));
  DeleteDC(printerCanvas.GetHandle());
}

// Pictures: a bitmap with a frame for each cell of text drawn into it.
class TqelDrawTextPictureTest : public ::testing::Test {
protected:
  TqelDrawTextPictureTest() {
    bitmap_.SetSize(Width, Height);
    bitmap_.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap_.GetCanvas()->FillRect(TRect(0, 0, Width, Height));
    font_.SetName("宋体");
    font_.SetSize(9);
    font_.SetColor(clBlack);
  }

  void Cell(const TRect& Rect, const WideString& Text, TqelHAlign HAlign, TqelVAlign VAlign, Integer Rotation) {
    TCanvas* canvas = bitmap_.GetCanvas();
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetColor(TColor(0xC0C0C0));
    canvas->Rectangle(Rect.Left - 1, Rect.Top - 1, Rect.Right + 1, Rect.Bottom + 1);
    layout_.Lock();
    layout_.SetFont(&font_);
    layout_.SetOptions(true, true, Rotation, true, true, false, false);
    layout_.SetDimensions(Rect, Rect, 1, 1, 1);
    TWideStrings source;
    source.SetText(Text);
    layout_.SetText(source);
    layout_.Draw(canvas, HAlign, VAlign);
    layout_.Unlock();
  }

  static constexpr Integer Width = 470, Height = 290;
  TBitmap bitmap_;
  TFont font_;
  TqelDrawText layout_;
};

TEST_F(TqelDrawTextPictureTest, Alignments) {
  const TqelHAlign horizontal[] = {haLeft, haRight, haCenter, haBlock};
  const TqelVAlign vertical[] = {vaTop, vaCenter, vaBottom};
  for (int v = 0; v < 3; ++v)
    for (int h = 0; h < 4; ++h) {
      TRect rect(8 + h * 115, 8 + v * 93, 8 + h * 115 + 106, 8 + v * 93 + 84);
      Cell(rect, u"外协加工 <b>车削</b> 外圆 and <font color=red>端面</font> to size 2.5 mm\r\n备注", horizontal[h],
           vertical[v], 0);
    }
  EXPECT_TRUE(MatchesReference(bitmap_.GetHandle(), "report-text-alignments.png"));
}

TEST_F(TqelDrawTextPictureTest, Rotations) {
  const Integer rotations[] = {0, 90, 180, 270, 45};
  for (int i = 0; i < 5; ++i) {
    TRect rect(8 + i * 92, 8, 8 + i * 92 + 84, 8 + 160);
    Cell(rect, u"加工内容 H<sub>2</sub>O", haLeft, vaTop, rotations[i]);
    Cell(TRect(rect.Left, 180, rect.Right, 280), u"零件图号 A-1023", haCenter, vaCenter, rotations[i]);
  }
  EXPECT_TRUE(MatchesReference(bitmap_.GetHandle(), "report-text-rotations.png"));
}

}  // namespace
