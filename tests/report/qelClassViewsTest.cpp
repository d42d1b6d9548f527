// Printable object base: frames whose own values reach their lines, the lines' storage, the
// device geometry, background, hatch, frame sides and shadow as drawn, the differences prepared
// pages store, the state kept around a printed copy, the bound dataset, and the highlight and
// display format. A reference picture shows the frame styles at widths 1 to 4, double frames and
// the drop shadow.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/classes/PublishedDescription.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassStyles.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "tests/Screenshots.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Descendants publish the frame.
class TFramedView : public TqelView {
  VCL_DECLARE_CLASS(TFramedView, TqelView)
public:
  using TqelView::TqelView;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Frame", &TFramedView::GetFrame, &TFramedView::SetFrame);
  }
};
VCL_IMPLEMENT_CLASS(TFramedView)

// A white bitmap to draw views on, at scale 1.
class TqelViewDrawTest : public ::testing::Test {
protected:
  TqelViewDrawTest() {
    bitmap_.SetSize(200, 120);
    Clear();
  }
  void Clear() {
    bitmap_.GetCanvas()->GetBrush()->SetStyle(bsSolid);
    bitmap_.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap_.GetCanvas()->FillRect(TRect(0, 0, 200, 120));
  }
  uint32_t Pixel(int X, int Y) { return BitmapPixel(bitmap_.GetHandle(), X, Y); }
  void DrawView() { view_.Draw(bitmap_.GetCanvas(), 1, 1, 0, 0); }

  TBitmap bitmap_;
  TqelView view_{nullptr};
};

TEST(TqelFrameTest, FrameValuesReachEveryLine) {
  TqelFrame frame;
  frame.GetLeftLine()->SetColor(clBlue);
  frame.SetColor(clRed);
  frame.SetStyle(fsDash);
  frame.SetWidth(2.5);
  for (TqelFrameLine* line : frame.GetLines()) {
    EXPECT_EQ(line->GetColor(), clRed);
    EXPECT_EQ(line->GetStyle(), fsDash);
    EXPECT_EQ(line->GetWidth(), 2.5);
    EXPECT_EQ(line->GetFrame(), &frame);
  }
  frame.GetTopLine()->SetStyle(fsDouble);
  frame.SetDropShadow(true);
  frame.SetTyp(TqelFrameTypes() << ftLeft << ftBottom);
  TqelFrame copy;
  copy.Assign(&frame);
  EXPECT_EQ(copy.GetColor(), clRed);
  EXPECT_TRUE(copy.IsDropShadow());
  EXPECT_EQ(copy.GetTyp(), frame.GetTyp());
  EXPECT_EQ(copy.GetTopLine()->GetStyle(), fsDouble);
  EXPECT_EQ(copy.GetLeftLine()->GetStyle(), fsDash);
  EXPECT_EQ(copy.GetLeftLine()->GetFrame(), &copy);
}

// A width whose pixels do not fit an Integer cannot be drawn: it is refused with the property's
// name, written from anywhere (scripts and the designer write through the published property)
// and read from a design, and the frame keeps what it had.
TEST(TqelFrameTest, AWidthThatCannotBeDrawnIsRefusedAndTheFrameKept) {
  TqelFrame frame;
  const struct {
    TPersistent* Object;
    const char* Property;
    const char* Name;
  } cases[] = {{&frame, "Width", "Frame.Width"},
               {&frame, "ShadowWidth", "Frame.ShadowWidth"},
               {frame.GetLeftLine(), "Width", "Frame.LeftLine.Width"},
               {frame.GetBottomLine(), "Width", "Frame.BottomLine.Width"}};
  for (const auto& c : cases) {
    for (Extended value : {1e300, -1e10, std::nan("")}) {
      SCOPED_TRACE(String(c.Name) + " " + FloatToStr(value));
      const Extended before = GetFloatProp(c.Object, c.Property);
      EXPECT_RAISES(SetFloatProp(c.Object, c.Property, value), TqelInvalidLengthException,
                    String(c.Name) + " is too large to be drawn");
      EXPECT_EQ(GetFloatProp(c.Object, c.Property), before);
    }
  }
  for (const TqelFrameLine* line : frame.GetLines()) EXPECT_EQ(line->GetWidth(), 1);
  frame.SetWidth(2147483647);
  EXPECT_EQ(frame.GetTopLine()->GetWidth(), 2147483647);

  RegisterClass(TFramedView::StaticClass());
  TqelReport report(nullptr);
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  TFramedView view(&report);
  TStringStream stream("<?xml version=\"1.0\"?><TFramedView Frame.Width=\"1e300\" Frame.ShadowWidth=\"5\"/>");
  view.LoadFromStream(&stream);
  EXPECT_GE(report.GetErrors()->IndexOf("Frame.Width is too large to be drawn"), 0);
  EXPECT_EQ(view.GetFrame()->GetWidth(), 1);
  EXPECT_EQ(view.GetFrame()->GetShadowWidth(), 5);
}

TEST(TqelFrameTest, LinesAreStoredWhereTheyDifferFromTheirFrame) {
  TFramedView view(nullptr);
  view.GetFrame()->SetColor(clRed);
  view.GetFrame()->GetLeftLine()->SetColor(clBlue);
  view.GetFrame()->SetTyp(TqelFrameTypes() << ftLeft << ftTop);
  TMemoryStream stream;
  view.SaveToStream(&stream);
  String xml(static_cast<const char*>(stream.GetMemory()), size_t(stream.GetSize()));
  EXPECT_NE(xml.find("Frame.LeftLine.Color"), String::npos) << xml;
  EXPECT_EQ(xml.find("Frame.TopLine.Color"), String::npos) << xml;
  EXPECT_EQ(xml.find("Frame.Width"), String::npos) << xml;
  stream.SetPosition(0);
  RegisterClass(TFramedView::StaticClass());
  TqelReport report(nullptr);
  TFramedView back(&report);
  back.LoadFromStream(&stream);
  EXPECT_EQ(report.GetErrors()->GetText(), "");
  EXPECT_EQ(back.GetFrame()->GetColor(), clRed);
  EXPECT_EQ(back.GetFrame()->GetLeftLine()->GetColor(), clBlue);
  EXPECT_EQ(back.GetFrame()->GetTopLine()->GetColor(), clRed);
  EXPECT_EQ(back.GetFrame()->GetTyp(), view.GetFrame()->GetTyp());
}

TEST_F(TqelViewDrawTest, DefaultViewPaintsNothing) {
  view_.SetBounds(10, 10, 50, 30);
  DrawView();
  EXPECT_EQ(PixelsOtherThan(bitmap_.GetHandle(), RGB(255, 255, 255)), 0);
  EXPECT_EQ(view_.GetComponentFlags() & cfFullDiff, cfFullDiff);
}

TEST_F(TqelViewDrawTest, GeometryWithAndWithoutShadow) {
  view_.SetBounds(10.5, 20, 50, 30);
  view_.PrepareDraw(bitmap_.GetCanvas(), 2, 1.5, 3, 4);
  EXPECT_EQ(view_.GetX(), 24);  // 3 + 21
  EXPECT_EQ(view_.GetY(), 34);  // 4 + 30
  EXPECT_EQ(view_.GetX1(), 124);
  EXPECT_EQ(view_.GetY1(), 79);
  EXPECT_EQ(view_.GetFrameWidth(), 2);
  view_.GetFrame()->SetDropShadow(true);
  view_.PrepareDraw(bitmap_.GetCanvas(), 2, 1.5, 3, 4);
  EXPECT_EQ(view_.GetX1(), 116);
  EXPECT_EQ(view_.GetY1(), 73);
  EXPECT_EQ(view_.GetWidthPx(), 92);
  EXPECT_EQ(view_.GetHeightPx(), 39);
}

TEST_F(TqelViewDrawTest, BackgroundAndHatch) {
  view_.SetBounds(10, 10, 40, 40);
  view_.SetColor(clYellow);
  DrawView();
  EXPECT_EQ(Pixel(10, 10), 0xFFFF00u);
  EXPECT_EQ(Pixel(49, 49), 0xFFFF00u);
  EXPECT_EQ(Pixel(50, 50), kWhite);
  Clear();
  view_.SetColor(clTransparent);
  view_.SetBrushStyle(bsHorizontal);
  view_.GetFrame()->SetColor(clRed);
  DrawView();
  EXPECT_GT(PixelsOtherThan(bitmap_.GetHandle(), RGB(255, 255, 255)), 40);
  EXPECT_EQ(Pixel(60, 60), kWhite);
}

// The hatch covers the box the background covers and nothing more: the pen an object drawn
// before left on the canvas (here a thick red one) puts no outline around it.
TEST_F(TqelViewDrawTest, AHatchTakesNoInkFromThePenLeftBefore) {
  TPen* pen = bitmap_.GetCanvas()->GetPen();
  pen->SetColor(clRed);
  pen->SetWidth(5);
  view_.SetBounds(20, 20, 60, 40);
  view_.SetBrushStyle(bsCross);
  view_.GetFrame()->SetColor(clBlue);
  DrawView();
  int outside = 0, red = 0, blue = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t pixel = Pixel(x, y);
      red += pixel == 0xFF0000u;
      blue += pixel == 0x0000FFu;
      outside += pixel != kWhite && (x < 20 || x >= 80 || y < 20 || y >= 60);
    }
  EXPECT_EQ(red, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(blue, 60);
}

// Between its lines a hatch without a background colour shows the page, also after an object
// filled with a colour (here a yellow shape) left the canvas filling gaps with it.
TEST_F(TqelViewDrawTest, AHatchWithoutBackgroundLeavesItsGapsAlone) {
  TqelShapeView shape(nullptr);
  shape.SetBounds(100, 10, 40, 40);
  shape.SetColor(clYellow);
  shape.Draw(bitmap_.GetCanvas(), 1, 1, 0, 0);
  view_.SetBounds(20, 20, 60, 40);
  view_.SetBrushStyle(bsCross);
  view_.GetFrame()->SetColor(clBlue);
  DrawView();
  int yellow = 0, white = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 80; ++x) {
      yellow += Pixel(x, y) == 0xFFFF00u;
      white += Pixel(x, y) == kWhite;
    }
  EXPECT_EQ(yellow, 0);
  EXPECT_GT(white, 60 * 40 / 2);
}

TEST_F(TqelViewDrawTest, DashedLinesAreThickenedAcrossTheirCentre) {
  struct Case {
    Extended width;
    int first, last;
  };
  const Case cases[] = {{1, 20, 20}, {2, 19, 20}, {3, 19, 21}, {4, 18, 21}};
  for (const Case& c : cases) {
    Clear();
    view_.SetBounds(20, 10, 60, 80);
    view_.GetFrame()->SetTyp(TqelFrameTypes() << ftLeft);
    view_.GetFrame()->SetStyle(fsDash);
    view_.GetFrame()->SetWidth(c.width);
    DrawView();
    for (int x = 15; x < 26; ++x) {
      bool inked = false;
      for (int y = 10; y < 90; ++y) inked = inked || Pixel(x, y) != kWhite;
      EXPECT_EQ(inked, x >= c.first && x <= c.last) << "width " << c.width << " at x " << x;
    }
  }
}

TEST_F(TqelViewDrawTest, NoFrameWithoutColourOrWidthButTheShadowStays) {
  view_.SetBounds(10, 10, 60, 40);
  view_.GetFrame()->SetTyp(TqelFrameTypes() << ftLeft << ftTop << ftRight << ftBottom);
  view_.GetFrame()->SetDropShadow(true);
  view_.GetFrame()->SetShadowColor(clGray);
  for (int variant = 0; variant < 2; ++variant) {
    Clear();
    view_.GetFrame()->SetWidth(variant == 0 ? 0 : 1);
    view_.GetFrame()->SetColor(variant == 0 ? clBlack : clTransparent);
    DrawView();
    EXPECT_EQ(Pixel(10, 20), kWhite) << variant;     // no left side
    EXPECT_EQ(Pixel(67, 30), 0x808080u) << variant;  // the shadow right of the box
    EXPECT_EQ(Pixel(30, 46), 0x808080u) << variant;  // and below it
  }
  // With the shadow the frame stands ShadowWidth inside the right and bottom edges.
  Clear();
  view_.GetFrame()->SetWidth(1);
  view_.GetFrame()->SetColor(clBlack);
  DrawView();
  EXPECT_EQ(Pixel(66, 30), 0x000000u);
  EXPECT_EQ(Pixel(30, 46), 0x000000u);
}

// A frame or shadow wider than the canvas draws the picture of one that just covers it, however
// wide (at any scale), and only the strokes the canvas shows.
TEST_F(TqelViewDrawTest, AFrameWiderThanTheCanvasDrawsAsOneThatCoversIt) {
  const struct {
    const char* Name;
    TqelFrameStyle Style;
    bool Shadow;
    TColor Color;
    Extended Scale, Wide;
  } cases[] = {
      {"dashed", fsDash, false, clTransparent, 1, 1e6},
      {"solid", fsSolid, false, clTransparent, 1, 1e6},
      {"double", fsDouble, false, clYellow, 1, 1e6},
      {"shadow", fsSolid, true, clTransparent, 1, 1e6},
      {"dashed at scale 2", fsDash, false, clYellow, 2, 2e9},
      {"shadow at scale 2", fsSolid, true, clTransparent, 2, 2e9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto picture = [&](Extended Width) {
      Clear();
      view_.SetBounds(10, 10, 50, 30);
      view_.SetColor(c.Color);
      view_.GetFrame()->SetTyp(c.Shadow ? TqelFrameTypes()
                                        : TqelFrameTypes() << ftLeft << ftRight << ftTop << ftBottom);
      view_.GetFrame()->SetStyle(c.Style);
      view_.GetFrame()->SetDropShadow(c.Shadow);
      (c.Shadow ? [](TqelFrame* f, Extended w) { f->SetShadowWidth(w); }
                : [](TqelFrame* f, Extended w) { f->SetWidth(w); })(view_.GetFrame(), Width);
      view_.Draw(bitmap_.GetCanvas(), c.Scale, c.Scale, 0, 0);
      return BitmapPixels(bitmap_.GetHandle());
    };
    const std::vector<uint32_t> covering = picture(1000);
    EXPECT_NE(covering, std::vector<uint32_t>(covering.size(), kWhite));
    EXPECT_EQ(picture(c.Wide), covering);
  }
  // A recording canvas receives only the strokes inside its surface.
  TMetafile metafile;
  metafile.SetWidth(200);
  metafile.SetHeight(120);
  view_.SetBounds(10, 10, 50, 30);
  view_.GetFrame()->SetTyp(TqelFrameTypes() << ftLeft << ftRight << ftTop << ftBottom);
  view_.GetFrame()->SetStyle(fsDash);
  view_.GetFrame()->SetWidth(1e4);
  view_.GetFrame()->SetDropShadow(true);
  view_.GetFrame()->SetShadowWidth(1e4);
  {
    TMetafileCanvas canvas(&metafile, nullptr);
    view_.Draw(&canvas, 1, 1, 0, 0);
  }
  Integer lines = 0;
  metafile.EnumRecords([&](const TMetafileRecord& r) {
    lines += r.iType == EMR_LINETO ? 1 : 0;
    return true;
  });
  EXPECT_GT(lines, 200);
  EXPECT_LE(lines, 3 * (200 + 120 + 6)) << "the sides and the shadow strips across the surface";
}

TEST(TqelViewTest, DiffText) {
  TqelView reference(nullptr), view(nullptr);
  EXPECT_EQ(view.DiffText(&reference), "");
  view.SetBrushStyle(bsCross);
  view.SetColor(clRed);
  view.GetFrame()->SetColor(clBlue);
  view.GetFrame()->GetLeftLine()->SetColor(clGreen);
  view.GetFrame()->GetTopLine()->SetWidth(2);
  view.GetFrame()->SetTyp(TqelFrameTypes() << ftLeft << ftTop);
  view.SetPrintable(false);
  view.SetTagStr("a<b");
  EXPECT_EQ(view.DiffText(&reference),
            " BrushStyle=\"6\" Color=\"255\" Frame.Color=\"16711680\" Frame.Typ=\"5\""
            " Frame.LeftLine.Color=\"32768\" Frame.TopLine.Width=\"2\" Printable=\"0\""
            " TagStr=\"a&#60;b\"");
}

TEST(TqelViewTest, EveryFrameValueThatDiffersAloneIsStored) {
  struct TCase {
    const char* Stored;
    std::function<void(TqelFrame*)> Change;
  } cases[] = {
      {" Frame.Color=\"255\"", [](TqelFrame* f) { f->SetColor(clRed); }},
      {" Frame.DropShadow=\"1\"", [](TqelFrame* f) { f->SetDropShadow(true); }},
      {" Frame.ShadowColor=\"255\"", [](TqelFrame* f) { f->SetShadowColor(clRed); }},
      {" Frame.ShadowWidth=\"7\"", [](TqelFrame* f) { f->SetShadowWidth(7); }},
      {" Frame.Style=\"1\"", [](TqelFrame* f) { f->SetStyle(fsDash); }},
      {" Frame.Typ=\"8\"", [](TqelFrame* f) { f->SetTyp(TqelFrameTypes() << ftBottom); }},
      {" Frame.Width=\"2.5\"", [](TqelFrame* f) { f->SetWidth(2.5); }},
      {" Frame.LeftLine.Color=\"255\"", [](TqelFrame* f) { f->GetLeftLine()->SetColor(clRed); }},
      {" Frame.TopLine.Style=\"2\"", [](TqelFrame* f) { f->GetTopLine()->SetStyle(fsDot); }},
      {" Frame.RightLine.Width=\"3\"", [](TqelFrame* f) { f->GetRightLine()->SetWidth(3); }},
      {" Frame.BottomLine.Color=\"255\"", [](TqelFrame* f) { f->GetBottomLine()->SetColor(clRed); }},
  };
  for (const TCase& c : cases) {
    TqelView reference(nullptr), view(nullptr);
    c.Change(view.GetFrame());
    EXPECT_EQ(view.DiffText(&reference), c.Stored);
  }
}

TEST(TqelViewTest, TagStrAndURLComeBackAfterAPrintedCopy) {
  TqelView view(nullptr);
  view.SetTagStr("[1+1]");
  view.SetURL("http://x/[Page#]");
  view.SaveState();
  view.SetTagStr("2");
  view.SetURL("http://x/3");
  view.SetLeft(40);
  view.RestoreState();
  EXPECT_EQ(view.GetTagStr(), "[1+1]");
  EXPECT_EQ(view.GetURL(), "http://x/[Page#]");
  EXPECT_EQ(view.GetLeft(), 0);
  // A copy that changes nothing gives back the same; texts set between copies are the next ones kept.
  view.SaveState();
  view.RestoreState();
  EXPECT_EQ(view.GetTagStr(), "[1+1]");
  EXPECT_EQ(view.GetURL(), "http://x/[Page#]");
  view.SetTagStr("");
  view.SetURL("http://y");
  view.SaveState();
  view.SetTagStr("printed");
  view.SetURL("");
  view.RestoreState();
  EXPECT_EQ(view.GetTagStr(), "");
  EXPECT_EQ(view.GetURL(), "http://y");
}

TEST(TqelViewTest, DataSetBinding) {
  TqelView view(nullptr);
  auto* dataSet = new TqelUserDataSet(nullptr);
  dataSet->SetUserName("零件");
  view.SetDataSetName("零件");
  EXPECT_EQ(view.GetDataSet(), dataSet);
  EXPECT_FALSE(view.IsDataField());
  view.SetDataField("图号");
  EXPECT_TRUE(view.IsDataField());
  delete dataSet;
  EXPECT_EQ(view.GetDataSet(), nullptr);
  EXPECT_EQ(view.GetDataSetName(), "零件");
  view.SetDataSet(nullptr);
  EXPECT_EQ(view.GetDataSetName(), "");
}

TEST(TqelViewTest, HighlightAndFormat) {
  TqelHighlight highlight;
  EXPECT_EQ(highlight.GetFont()->GetName(), "Arial");
  EXPECT_EQ(highlight.GetFont()->GetSize(), 10);
  EXPECT_EQ(highlight.GetFont()->GetColor(), clRed);
  EXPECT_EQ(highlight.GetColor(), clTransparent);
  highlight.SetActive(true);
  highlight.SetCondition("[a] > 1");
  highlight.SetColor(clYellow);
  TqelHighlight copy;
  copy.Assign(&highlight);
  EXPECT_FALSE(copy.IsActive());
  EXPECT_EQ(copy.GetCondition(), "[a] > 1");
  EXPECT_EQ(copy.GetColor(), clYellow);

  TqelFormat format;
  EXPECT_EQ(format.GetKind(), fkText);
  format.SetKind(fkNumeric);
  format.SetFormatStr("%2.2f");
  format.SetDecimalSeparator(",");
  TqelFormat formatCopy;
  formatCopy.Assign(&format);
  EXPECT_EQ(formatCopy.GetKind(), fkNumeric);
  EXPECT_EQ(formatCopy.GetFormatStr(), "%2.2f");
  EXPECT_EQ(formatCopy.GetDecimalSeparator(), ",");
}

TEST(TqelViewPictureTest, Frames) {
  TBitmap bitmap;
  bitmap.SetSize(420, 300);
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 420, 300));
  const TqelFrameTypes all = TqelFrameTypes() << ftLeft << ftRight << ftTop << ftBottom;
  auto draw = [&](Extended Left, Extended Top, TqelFrameStyle Style, Extended Width, TqelFrameTypes Typ, bool Shadow,
                  TColor Color) {
    TqelView view(nullptr);
    view.SetBounds(Left, Top, 52, 34);
    view.SetColor(Color);
    view.GetFrame()->SetTyp(Typ);
    view.GetFrame()->SetStyle(Style);
    view.GetFrame()->SetWidth(Width);
    view.GetFrame()->SetDropShadow(Shadow);
    view.GetFrame()->SetShadowColor(clGray);
    view.Draw(bitmap.GetCanvas(), 1, 1, 0, 0);
  };
  const TqelFrameStyle styles[] = {fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble};
  for (int s = 0; s < 6; ++s)
    for (int w = 1; w <= 4; ++w) draw(10 + s * 68, 10 + (w - 1) * 50, styles[s], w, all, false, clTransparent);
  draw(10, 214, fsDouble, 2, TqelFrameTypes() << ftLeft, false, clTransparent);
  draw(78, 214, fsDouble, 2, TqelFrameTypes() << ftLeft << ftTop, false, TColor(0xE0FFFF));
  draw(146, 214, fsSolid, 1, all, true, clTransparent);
  draw(214, 214, fsDash, 2, all, true, TColor(0xE0FFFF));
  draw(282, 214, fsSolid, 3, TqelFrameTypes() << ftTop << ftBottom, false, clTransparent);
  EXPECT_TRUE(MatchesReference(bitmap.GetHandle(), "report-view-frames.png"));
}

}  // namespace
