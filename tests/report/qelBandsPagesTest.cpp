// Bands and pages: their kinds, defaults and the small behaviours of the classes themselves.
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassReport.h"

namespace {

// A page of a dot-matrix printer: bands snap to its character grid.
class TDotMatrixPage : public TqelReportPage {
public:
  using TqelReportPage::TqelReportPage;
  bool IsDotMatrix() const override { return true; }
};

struct KindCase {
  TqelBand* (*Make)(TComponent*);
  Integer Index;
};

template <class T>
TqelBand* Make(TComponent* owner) {
  return new T(owner);
}

TEST(qelBandsTest, EachKindHasItsIndex) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  const KindCase cases[] = {
      {Make<TqelReportTitle>, 0},   {Make<TqelReportSummary>, 1}, {Make<TqelPageHeader>, 2},
      {Make<TqelPageFooter>, 3},    {Make<TqelHeader>, 4},        {Make<TqelFooter>, 5},
      {Make<TqelMasterData>, 6},    {Make<TqelDetailData>, 7},    {Make<TqelSubdetailData>, 8},
      {Make<TqelDataBand4>, 9},     {Make<TqelDataBand5>, 10},    {Make<TqelDataBand6>, 11},
      {Make<TqelGroupHeader>, 12},  {Make<TqelGroupFooter>, 13},  {Make<TqelChild>, 14},
      {Make<TqelColumnHeader>, 15}, {Make<TqelColumnFooter>, 16}, {Make<TqelOverlay>, 17},
      {Make<TqelDataBand>, 0},      {Make<TqelNullBand>, 0},
  };
  for (const KindCase& c : cases) {
    TqelBand* band = c.Make(page);
    EXPECT_EQ(band->KindIndex(), c.Index) << band->ClassName();
  }
}

TEST(qelBandsTest, DefaultsAreStoredOnlyWhenChanged) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  auto* header = new TqelPageHeader(page);
  auto* footer = new TqelPageFooter(page);
  EXPECT_TRUE(header->IsPrintOnFirstPage());
  EXPECT_TRUE(footer->IsPrintOnFirstPage());
  EXPECT_TRUE(footer->IsPrintOnLastPage());
  EXPECT_EQ(header->GetSavedObjectCount(), -1);
  EXPECT_TRUE(IsDefaultPropValue(footer, GetPropInfo(footer, "PrintOnLastPage")));
  footer->SetPrintOnLastPage(false);
  EXPECT_FALSE(IsDefaultPropValue(footer, GetPropInfo(footer, "PrintOnLastPage")));
  // Each kind publishes the fields it uses.
  auto* title = new TqelReportTitle(page);
  auto* columnFooter = new TqelColumnFooter(page);
  EXPECT_NE(GetPropInfo(title, "StartNewPage"), nullptr);
  EXPECT_EQ(GetPropInfo(columnFooter, "StartNewPage"), nullptr);
  EXPECT_EQ(GetPropInfo(footer, "Child"), nullptr);
  EXPECT_NE(GetPropInfo(header, "Child"), nullptr);
}

TEST(qelBandsTest, AChildChainMayNotLeadBack) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  auto* a = new TqelChild(page);
  auto* b = new TqelChild(page);
  a->SetChild(b);
  EXPECT_RAISES(b->SetChild(a), EInvalidOperation, "Circular child reference is not allowed");
  EXPECT_EQ(b->GetChild(), nullptr);
  EXPECT_RAISES(a->SetChild(a), EInvalidOperation, "Circular child reference is not allowed");
  EXPECT_EQ(a->GetChild(), b);
  delete b;
  EXPECT_EQ(a->GetChild(), nullptr) << "a child that goes is forgotten";
}

TEST(qelBandsTest, BandsOnADotMatrixPageSnapToItsGrid) {
  TqelReport report(nullptr);
  auto* dotMatrix = new TDotMatrixPage(&report);
  auto* plain = new TqelReportPage(&report);
  auto* snapped = new TqelMasterData(dotMatrix);
  auto* free = new TqelMasterData(plain);
  struct TCase {
    double Value, Left, TopOrHeight;
  };
  // Halves go to the even multiple: 25.5 lines of 17 ... 8.5 is 8 lines.
  for (const TCase& c : {TCase{30, 28.8, 34}, TCase{20, 19.2, 17}, TCase{144.5, 144, 136}, TCase{0, 0, 0}}) {
    snapped->SetBounds(c.Value, c.Value, 100, c.Value);
    EXPECT_DOUBLE_EQ(snapped->GetLeft(), c.Left) << c.Value;
    EXPECT_DOUBLE_EQ(snapped->GetTop(), c.TopOrHeight) << c.Value;
    EXPECT_DOUBLE_EQ(snapped->GetHeight(), c.TopOrHeight) << c.Value;
    free->SetBounds(c.Value, c.Value, 100, c.Value);
    EXPECT_DOUBLE_EQ(free->GetTop(), c.Value);
  }
}

TEST(qelBandsTest, ADataBandWithARowCountHasRowsOfItsOwn) {
  TqelReport report(nullptr);
  auto* band = new TqelMasterData(new TqelReportPage(&report));
  band->SetRowCount(5);
  TqelUserDataSet* rows = band->GetRowCountDataSet();
  Integer count = 0;
  rows->Initialize();
  for (rows->First(); !rows->Eof() && count < 100; rows->Next()) ++count;
  rows->Finalize();
  EXPECT_EQ(count, 5);
}

TEST(qelBandsTest, ADataBandFollowsItsDatasetByName) {
  TqelReport report(nullptr);
  auto* data = new TqelUserDataSet(&report);
  data->SetName("Lines");
  auto* band = new TqelMasterData(new TqelReportPage(&report));
  band->SetDataSetName("lines");
  EXPECT_EQ(band->GetDataSet(), data);
  EXPECT_EQ(band->GetDataSetName(), "Lines");
  delete data;
  EXPECT_EQ(band->GetDataSet(), nullptr);
  EXPECT_EQ(band->GetDataSetName(), "lines");
}

TEST(qelBandsTest, ADrillDownGroupCarriesItsNumberInItsDifferences) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  auto* group = new TqelGroupHeader(page);
  auto* reference = new TqelGroupHeader(page);
  group->SetRowNoTotal(12);
  EXPECT_EQ(group->DiffText(reference).find("Tag="), String::npos);
  group->SetDrillDown(true);
  EXPECT_NE(group->DiffText(reference).find(" Tag=\"12\""), String::npos);
  EXPECT_NE(group->DiffText(reference).find(" t=\""), String::npos) << "a band always stores its top";
}

// ---- pages ----

TEST(qelPagesTest, ANewPageIsPortraitA4WithoutMargins) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  EXPECT_EQ(page->GetPaperSize(), 9);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 297);
  EXPECT_DOUBLE_EQ(page->GetWidth(), 794);
  EXPECT_DOUBLE_EQ(page->GetHeight(), 1123);
  EXPECT_EQ(page->GetBin(), 7);
  EXPECT_EQ(page->GetBinOtherPages(), 7);
  EXPECT_TRUE(page->IsPrintIfEmpty());
  EXPECT_TRUE(page->IsTitleBeforeHeader());
  EXPECT_DOUBLE_EQ(page->GetLeftMargin(), 0);
  page->CreateUniqueName();
  EXPECT_EQ(page->GetName(), "Page1");
  auto* data = new TqelDataPage(&report);
  EXPECT_DOUBLE_EQ(data->GetWidth(), 1000);
  EXPECT_DOUBLE_EQ(data->GetHeight(), 1000);
}

TEST(qelPagesTest, TurningThePageTurnsItsMargins) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  page->SetLeftMargin(10);
  page->SetRightMargin(20);
  page->SetTopMargin(30);
  page->SetBottomMargin(40);
  page->SetOrientation(poLandscape);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 297);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 210);
  EXPECT_DOUBLE_EQ(page->GetLeftMargin(), 30);
  EXPECT_DOUBLE_EQ(page->GetRightMargin(), 40);
  EXPECT_DOUBLE_EQ(page->GetTopMargin(), 20);
  EXPECT_DOUBLE_EQ(page->GetBottomMargin(), 10);
  EXPECT_DOUBLE_EQ(page->GetWidth(), 1123);
  page->SetOrientation(poLandscape);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 297) << "no change, no turn";
  page->SetOrientation(poPortrait);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
  EXPECT_DOUBLE_EQ(page->GetLeftMargin(), 10);
  EXPECT_DOUBLE_EQ(page->GetRightMargin(), 20);
  EXPECT_DOUBLE_EQ(page->GetTopMargin(), 30);
  EXPECT_DOUBLE_EQ(page->GetBottomMargin(), 40);
  // A known paper in landscape comes turned.
  page->SetOrientation(poLandscape);
  page->SetPaperSize(11);  // A5
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
  EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 148);
}

TEST(qelPagesTest, APaperWidthMakesACustomSizeRoundedToEightDecimals) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  page->SetPaperWidth(100.123456789);
  EXPECT_EQ(page->GetPaperSize(), 256);
  EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 100.12345679);
  EXPECT_DOUBLE_EQ(page->GetWidth(), 378);
}

TEST(qelPagesTest, ColumnsDivideThePrintableWidth) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  page->SetLeftMargin(10);
  page->SetRightMargin(10);
  page->SetColumns(3);
  EXPECT_NEAR(page->GetColumnWidth(), 63.3333333333, 1e-9);
  EXPECT_EQ(page->GetColumnPositions()->GetCommaText(), "0,63.3333333333333,126.666666666667");
  page->SetColumns(0);
  EXPECT_EQ(page->GetColumnPositions()->GetCount(), 0);
}

TEST(qelPagesTest, AligningSizesTheBandsToThePrintableArea) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  page->SetLeftMargin(10);
  page->SetRightMargin(10);
  page->SetTopMargin(10);
  page->SetBottomMargin(10);
  auto* band = new TqelMasterData(page);
  band->SetLeft(5);
  auto* vertical = new TqelMasterData(page);
  vertical->SetVertical(true);
  vertical->SetTop(7);
  page->AlignChildren();
  EXPECT_NEAR(band->GetWidth(), 190 * kqelMillimetre - 5, 1e-9);
  EXPECT_NEAR(vertical->GetHeight(), 277 * kqelMillimetre - 7, 1e-9);
  EXPECT_DOUBLE_EQ(page->GetWidth(), 794) << "the page keeps its paper size";
  EXPECT_EQ(page->FindBand(TqelDataBand::StaticClass()), band);
  EXPECT_EQ(page->FindBand(TqelPageFooter::StaticClass()), nullptr);
}

TEST(qelPagesTest, APageRoundTripsThroughReportXml) {
  TqelReport report(nullptr);
  auto* page = new TqelReportPage(&report);
  page->SetName("Page1");
  page->SetOrientation(poLandscape);
  page->SetPaperWidth(300);
  page->SetLeftMargin(12.5);
  page->SetColumns(2);
  auto* band = new TqelMasterData(page);
  band->SetName("MasterData1");
  auto* child = new TqelChild(page);
  child->SetName("Child1");
  band->SetChild(child);
  TStringStream first;
  report.SaveToStream(&first);
  TqelReport copy(nullptr);
  first.SetPosition(0);
  copy.LoadFromStream(&first);
  auto* copied = dynamic_cast<TqelReportPage*>(copy.FindObject("Page1"));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetOrientation(), poLandscape);
  EXPECT_DOUBLE_EQ(copied->GetPaperWidth(), 300);
  EXPECT_DOUBLE_EQ(copied->GetPaperHeight(), 210);
  EXPECT_DOUBLE_EQ(copied->GetLeftMargin(), 12.5);
  EXPECT_EQ(copied->GetColumnPositions()->GetCount(), 2);
  auto* copiedBand = dynamic_cast<TqelMasterData*>(copy.FindObject("MasterData1"));
  ASSERT_NE(copiedBand, nullptr);
  ASSERT_NE(copiedBand->GetChild(), nullptr);
  TStringStream second, third;
  copy.SaveToStream(&second);
  TqelReport again(nullptr);
  second.SetPosition(0);
  again.LoadFromStream(&second);
  again.SaveToStream(&third);
  EXPECT_EQ(third.GetDataString(), second.GetDataString());
}

}  // namespace
