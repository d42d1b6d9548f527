// The subreport view that embeds a page, and a report page's background: colour, picture and
// frame over the printable area.
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestPixels.h"
#include "report/qelClassComponents.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassSubreport.h"

namespace {

TEST(qelSubreportTest, AFramedGreyTahomaViewThatPreparedPagesLeaveOut) {
  TqelSubreport subreport(nullptr);
  EXPECT_EQ(subreport.GetFrame()->GetTyp(), TqelFrameTypes({ftLeft, ftRight, ftTop, ftBottom}));
  EXPECT_EQ(subreport.GetFont()->GetName(), "Tahoma");
  EXPECT_EQ(subreport.GetFont()->GetSize(), 8);
  EXPECT_EQ(subreport.GetColor(), TColor(0xC0C0C0));
  EXPECT_EQ(subreport.GetComponentFlags() & cfShownInPrepared, 0);
  EXPECT_FALSE(subreport.IsPrintOnParent());
  EXPECT_EQ(subreport.GetBaseName(), "Subreport");
}

TEST(qelSubreportTest, ThePagePointsBackWhileItIsTheSubreportsPage) {
  TqelReport report(nullptr);
  auto* first = new TqelReportPage(&report);
  auto* second = new TqelReportPage(&report);
  auto* subreport = new TqelSubreport(&report);
  subreport->SetPage(first);
  EXPECT_EQ(first->GetSubReport(), subreport);
  subreport->SetPage(second);
  EXPECT_EQ(first->GetSubReport(), nullptr);
  EXPECT_EQ(second->GetSubReport(), subreport);
  delete second;
  EXPECT_EQ(subreport->GetPage(), nullptr);
  subreport->SetPage(first);
  delete subreport;
  EXPECT_EQ(first->GetSubReport(), nullptr);
}

TEST(qelSubreportTest, ReportXMLKeepsThePageItEmbedsAndPrintOnParent) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  page->SetName("Page1");
  auto* band = new TqelMasterData(page);
  band->SetName("MasterData1");
  auto* inner = new TqelReportPage(&report);
  inner->SetName("Page2");
  auto* subreport = new TqelSubreport(band);
  subreport->SetName("Subreport1");
  subreport->SetPage(inner);
  subreport->SetPrintOnParent(true);
  TMemoryStream stream;
  report.SaveToStream(&stream);
  stream.SetPosition(0);
  TqelReport loaded(nullptr);
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(loaded.GetErrors()->GetText(), "");
  auto* back = dynamic_cast<TqelSubreport*>(loaded.FindObject("Subreport1"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsPrintOnParent());
  ASSERT_EQ(back->GetPage(), loaded.FindObject("Page2"));
  EXPECT_EQ(back->GetPage()->GetSubReport(), back);
}

TEST(qelSubreportTest, ItDrawsAsAFramedViewWithItsNameInside) {
  TBitmap bitmap;
  bitmap.SetSize(140, 60);
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 140, 60));
  TqelSubreport subreport(nullptr);
  subreport.SetName("Subreport1");
  subreport.SetBounds(10, 10, 120, 40);
  subreport.Draw(bitmap.GetCanvas(), 1, 1, 0, 0);
  EXPECT_EQ(BitmapPixel(bitmap.GetHandle(), 10, 30), 0x000000u) << "the left side of the frame";
  EXPECT_EQ(BitmapPixel(bitmap.GetHandle(), 120, 45), 0xC0C0C0u) << "the grey fill";
  int ink = 0;
  for (int y = 12; y < 26; ++y)
    for (int x = 12; x < 80; ++x) ink += BitmapPixel(bitmap.GetHandle(), x, y) != 0xC0C0C0u;
  EXPECT_GT(ink, 40) << "the name";
  for (int x = 12; x < 80; ++x) EXPECT_EQ(BitmapPixel(bitmap.GetHandle(), x, 11), 0xC0C0C0u) << "2 pixels in: " << x;
}

// ---- page background ----

class qelPageBackgroundTest : public ::testing::Test {
protected:
  qelPageBackgroundTest() {
    page->SetPaperWidth(60);
    page->SetPaperHeight(50);
    page->SetLeftMargin(10);
    page->SetTopMargin(10);
    page->SetRightMargin(10);
    page->SetBottomMargin(10);
    bitmap.SetSize(240, 200);
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 240, 200));
  }
  uint32_t Pixel(int X, int Y) { return BitmapPixel(bitmap.GetHandle(), X, Y); }

  TqelReport report{nullptr};
  TqelReportPage* page = new TqelReportPage(&report);
  TBitmap bitmap;
};

TEST_F(qelPageBackgroundTest, ColourAndFrameCoverThePrintableAreaInsideTheMargins) {
  page->SetColor(clRed);
  page->GetFrame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  page->GetFrame()->SetColor(clBlue);
  page->DrawBackground(bitmap.GetCanvas(), 1, 1, 0, 0);
  EXPECT_EQ(Pixel(20, 60), 0xFFFFFFu) << "the left margin";
  EXPECT_EQ(Pixel(38, 60), 0x0000FFu) << "the frame at 10 mm";
  EXPECT_EQ(Pixel(80, 60), 0xFF0000u);
  EXPECT_EQ(Pixel(80, 160), 0xFFFFFFu) << "below the printable 30 mm";
  page->DrawBackground(bitmap.GetCanvas(), 2, 2, 5, 0);
  EXPECT_EQ(Pixel(81, 100), 0x0000FFu) << "twice as large, 5 pixels right";
}

TEST_F(qelPageBackgroundTest, ThePictureIsStretchedOverThePrintableArea) {
  TBitmap green;
  green.SetSize(2, 2);
  green.GetCanvas()->GetBrush()->SetColor(clLime);
  green.GetCanvas()->FillRect(TRect(0, 0, 2, 2));
  page->GetBackPicture()->Assign(&green);
  page->DrawBackground(bitmap.GetCanvas(), 1, 1, 0, 0);
  EXPECT_EQ(Pixel(40, 40), 0x00FF00u);
  EXPECT_EQ(Pixel(150, 110), 0x00FF00u);
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);
  EXPECT_EQ(Pixel(200, 40), 0xFFFFFFu) << "the right margin";
}

TEST_F(qelPageBackgroundTest, ReportXMLKeepsColourFrameAndPicture) {
  page->SetName("Page1");
  page->SetColor(clYellow);
  page->GetFrame()->SetWidth(3);
  TBitmap picture;
  picture.SetSize(3, 2);
  page->GetBackPicture()->Assign(&picture);
  TMemoryStream stream;
  report.SaveToStream(&stream);
  stream.SetPosition(0);
  TqelReport loaded(nullptr);
  loaded.LoadFromStream(&stream);
  auto* back = dynamic_cast<TqelReportPage*>(loaded.FindObject("Page1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetColor(), clYellow);
  EXPECT_EQ(back->GetFrame()->GetWidth(), 3);
  ASSERT_NE(back->GetBackPicture()->GetGraphic(), nullptr);
  EXPECT_EQ(back->GetBackPicture()->GetWidth(), 3);
}

}  // namespace
