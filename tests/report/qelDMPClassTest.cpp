// Dot-matrix objects: positions and sizes snapped to character cells, the page's paper and
// margins in whole cells, the fixed-pitch font with its dot-matrix styles following the page,
// the frame between the cells, the differences prepared pages store, and the registrations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ReportEngineTestSupport.h"
#include "report/qelDMPClass.h"
#include "report/qelDsgnIntf.h"
#include "report/qelXML.h"

namespace {

class qelDMPClassTest : public TReportEngineTest {
protected:
  void SetUp() override {
    TReportEngineTest::SetUp();
    report = std::make_unique<TqelReport>(nullptr);
    page = new TqelDMPPage(report.get());
    band = new TqelMasterData(page);
  }
  void TearDown() override {
    report.reset();
    TReportEngineTest::TearDown();
  }

  std::unique_ptr<TqelReport> report;
  TqelDMPPage* page = nullptr;
  TqelMasterData* band = nullptr;
};

TEST_F(qelDMPClassTest, ObjectsSnapToCells) {
  struct TCase {
    const char* Name;
    TqelComponent* Object;
    void (TqelComponent::*Set)(double);
    double (TqelComponent::*Get)() const;
    double Value, Expected;
  };
  auto* memo = new TqelDMPMemoView(band);
  auto* rightMemo = new TqelDMPMemoView(band);
  rightMemo->SetAlign(baRight);
  auto* line = new TqelDMPLineView(band);
  auto* rightLine = new TqelDMPLineView(band);
  rightLine->SetAlign(baRight);
  auto* wideLine = new TqelDMPLineView(band);
  wideLine->SetAlign(baWidth);
  auto* command = new TqelDMPCommand(band);
  using C = TqelComponent;
  const TCase cases[] = {
      // nearest(15 / 9.6) = 2 cells; aligned right, cut to 1.
      {"memo left", memo, &C::SetLeft, &C::GetLeft, 15, 19.2},
      {"right memo left", rightMemo, &C::SetLeft, &C::GetLeft, 15, 9.6},
      {"memo top", memo, &C::SetTop, &C::GetTop, 20, 17},
      {"memo width", memo, &C::SetWidth, &C::GetWidth, 30, 28.8},
      {"memo height", memo, &C::SetHeight, &C::GetHeight, 40, 34},
      // Lines run through the middle of a cell.
      {"line top", line, &C::SetTop, &C::GetTop, 20, 25.5},
      {"line left", line, &C::SetLeft, &C::GetLeft, 15, 14.4},
      {"line left of the page", line, &C::SetLeft, &C::GetLeft, -5, -4.8},
      {"right line left", rightLine, &C::SetLeft, &C::GetLeft, 15, 14.4},
      {"right line left, rounded up", rightLine, &C::SetLeft, &C::GetLeft, 16, 14.4},
      {"line width", line, &C::SetWidth, &C::GetWidth, 15, 19.2},
      {"width line width", wideLine, &C::SetWidth, &C::GetWidth, 15, 9.6},
      {"command left", command, &C::SetLeft, &C::GetLeft, 15, 19.2},
      {"command top", command, &C::SetTop, &C::GetTop, 25, 17},
  };
  for (const TCase& c : cases) {
    (c.Object->*c.Set)(c.Value);
    EXPECT_NEAR((c.Object->*c.Get)(), c.Expected, 1e-9) << c.Name;
  }
}

TEST_F(qelDMPClassTest, TextIsSetInAFixedPitchFontWithoutGaps) {
  auto* memo = new TqelDMPMemoView(band);
  EXPECT_EQ(memo->GetFont()->GetName(), "Courier New");
  EXPECT_EQ(memo->GetFont()->GetSize(), 12);
  EXPECT_EQ(memo->GetCharSpacing(), 0);
  EXPECT_EQ(memo->GetLineSpacing(), 1);
  EXPECT_EQ(memo->GetGapX(), 0);
  EXPECT_EQ(memo->GetGapY(), 0);
  memo->GetMemo()->SetText(u"one\r\ntwo\r\nthree");
  memo->SetWidth(96);
  EXPECT_EQ(std::fmod(memo->CalcHeight(), 17), 0);
  EXPECT_GE(memo->CalcHeight(), 34);
  EXPECT_NEAR(std::remainder(memo->CalcWidth(), 9.6), 0, 1e-9);
}

TEST_F(qelDMPClassTest, StylesFollowThePageUnlessAnObjectHasItsOwn) {
  auto* inherits = new TqelDMPMemoView(band);
  auto* own = new TqelDMPMemoView(band);
  auto* line = new TqelDMPLineView(band);
  own->SetFontStyle(TqelDMPFontStyles{fsxCondensed});
  EXPECT_FALSE(own->IsParentFont());
  EXPECT_TRUE(own->GetFont()->GetStyle() == TFontStyles()) << "condensed print leaves the screen font alone";
  page->SetFontStyle(TqelDMPFontStyles{fsxBold, fsxWide});
  EXPECT_TRUE(inherits->GetFont()->GetStyle() == TFontStyles{fsBold});
  EXPECT_TRUE(inherits->GetFontStyle() == (TqelDMPFontStyles{fsxBold, fsxWide}));
  EXPECT_TRUE(inherits->IsParentFont());
  EXPECT_TRUE(line->GetFontStyle() == (TqelDMPFontStyles{fsxBold, fsxWide}));
  EXPECT_TRUE(own->GetFontStyle() == TqelDMPFontStyles{fsxCondensed});
  EXPECT_TRUE(own->GetFont()->GetStyle() == TFontStyles());
  own->SetFontStyle(TqelDMPFontStyles{fsxItalic, fsxUnderline});
  EXPECT_TRUE(own->GetFont()->GetStyle() == (TFontStyles{fsItalic, fsUnderline}));
  EXPECT_EQ(own->GetFont()->GetName(), "Courier New");
}

TEST_F(qelDMPClassTest, ThePageIsMadeOfWholeCells) {
  // 210 mm is 82.68 cells: rounded when written, cut by the defaults.
  page->SetPaperWidth(210);
  EXPECT_NEAR(page->GetPaperWidth(), 83 * 9.6 / kqelMillimetre, 1e-9);
  page->SetPaperHeight(297);
  EXPECT_NEAR(page->GetPaperHeight(), 66 * 17 / kqelMillimetre, 1e-9);
  page->SetPaperSize(9);
  EXPECT_NEAR(std::remainder(page->GetPaperWidth() * kqelMillimetre, 9.6), 0, 1e-6);
  TqelReportPage plain(nullptr);
  plain.SetDefaults();
  page->SetDefaults();
  EXPECT_NEAR(page->GetPaperWidth(), std::trunc(plain.GetPaperWidth() * kqelMillimetre / 9.6) * 9.6 / kqelMillimetre,
              1e-9);
  EXPECT_NEAR(page->GetPaperHeight(), std::trunc(plain.GetPaperHeight() * kqelMillimetre / 17) * 17 / kqelMillimetre,
              1e-9);
  EXPECT_EQ(page->GetPaperSize(), plain.GetPaperSize());
  EXPECT_NEAR(page->GetLeftMargin(), 9.6 / kqelMillimetre, 1e-9);
  EXPECT_NEAR(page->GetBottomMargin(), 17 / kqelMillimetre, 1e-9);
  EXPECT_TRUE(page->IsDotMatrix());
  band->SetTop(20);
  EXPECT_EQ(band->GetTop(), 17);
}

TEST_F(qelDMPClassTest, TheFrameRunsBetweenTheCells) {
  auto* memo = new TqelDMPMemoView(band);
  memo->SetBounds(19.2, 17, 28.8, 34);
  memo->GetFrame()->SetTyp(TqelFrameTypes{ftLeft});
  TMetafile metafile;
  {
    TMetafileCanvas canvas(&metafile, nullptr);
    memo->Draw(&canvas, 1, 1, 0, 0);
  }
  std::vector<std::vector<POINT>> lines;
  metafile.EnumRecords([&lines](const TMetafileRecord& r) {
    if (r.iType == EMR_LINETO) lines.push_back(r.Points);
    return true;
  });
  ASSERT_EQ(lines.size(), 1u);
  // Half a cell out: 14.4 and 8.5 to 52.8 and 59.5, halves to the even pixel.
  EXPECT_EQ(lines[0][0].X, 14);
  EXPECT_EQ(lines[0][0].Y, 8);
  EXPECT_EQ(lines[0][1].Y, 60);
}

TEST_F(qelDMPClassTest, DifferencesCarryTheStyleAndTheCommand) {
  auto* memo = new TqelDMPMemoView(band);
  auto* memoReference = new TqelDMPMemoView(band);
  memo->SetFontStyle(TqelDMPFontStyles{fsxBold, fsx15cpi});
  EXPECT_NE(memo->DiffText(memoReference).find(" FontStyle=\"257\""), String::npos);
  auto* line = new TqelDMPLineView(band);
  auto* lineReference = new TqelDMPLineView(band);
  line->SetFontStyle(TqelDMPFontStyles{fsxUnderline});
  EXPECT_EQ(line->DiffText(lineReference), " ParentFont=\"0\" FontStyle=\"4\"");
  auto* command = new TqelDMPCommand(band);
  auto* commandReference = new TqelDMPCommand(band);
  command->SetCommand(
      "\x1B"
      "E<\"bold\">");
  EXPECT_EQ(command->DiffText(commandReference), " Command=\"" + EscapeXML(command->GetCommand()) + "\"");
  EXPECT_NE(command->GetComponentFlags() & cfFullDiff, 0) << "prepared pages keep a command whole";
  EXPECT_EQ(line->GetComponentFlags() & cfFullDiff, 0);
}

// An object made on a styled page, by a designer or by reading a stored design (which makes the
// page first), prints in the page's style until it is given its own.
TEST_F(qelDMPClassTest, AnObjectMadeOnAStyledPageTakesItsStyle) {
  const TqelDMPFontStyles bold{fsxBold, fsxWide};
  page->SetName("Page1");
  band->SetName("MasterData1");
  page->SetFontStyle(bold);
  auto* memo = new TqelDMPMemoView(band);
  memo->SetName("Memo1");
  auto* line = new TqelDMPLineView(band);
  line->SetName("Line1");
  auto* own = new TqelDMPMemoView(band);
  own->SetName("Own1");
  own->SetFontStyle(TqelDMPFontStyles{fsxItalic});
  TMemoryStream stream;
  report->SaveToStream(&stream);
  stream.SetPosition(0);
  TqelReport loaded(nullptr);
  loaded.GetEngineOptions()->SetNewSilentMode(simSilent);
  loaded.LoadFromStream(&stream);
  for (TqelReport* r : {report.get(), &loaded}) {
    const char* why = r == &loaded ? "read" : "made";
    auto* m = dynamic_cast<TqelDMPMemoView*>(r->FindObject("Memo1"));
    auto* l = dynamic_cast<TqelDMPLineView*>(r->FindObject("Line1"));
    auto* o = dynamic_cast<TqelDMPMemoView*>(r->FindObject("Own1"));
    ASSERT_TRUE(m && l && o) << why;
    EXPECT_TRUE(m->GetFontStyle() == bold) << why;
    EXPECT_TRUE(m->GetFont()->GetStyle() == TFontStyles{fsBold}) << why;
    EXPECT_EQ(m->GetFont()->GetName(), "Courier New") << why;
    EXPECT_TRUE(m->IsParentFont()) << why;
    EXPECT_TRUE(l->GetFontStyle() == bold) << why;
    EXPECT_TRUE(o->GetFontStyle() == TqelDMPFontStyles{fsxItalic}) << why;
    EXPECT_TRUE(o->GetFont()->GetStyle() == TFontStyles{fsItalic}) << why;
  }
}

TEST_F(qelDMPClassTest, TheUnitRegistersThePageAndTheThreeObjects) {
  struct TCase {
    TClass Class;
    Integer Image;
  };
  const TCase cases[] = {
      {TqelDMPMemoView::StaticClass(), 2}, {TqelDMPLineView::StaticClass(), 5}, {TqelDMPCommand::StaticClass(), 21}};
  for (const TCase& c : cases) {
    const TqelObjectItem* found = nullptr;
    for (Integer i = 0; i < ObjectRegistry()->GetCount(); ++i)
      if (ObjectRegistry()->GetItems(i)->GetObjectClass() == c.Class) found = ObjectRegistry()->GetItems(i);
    ASSERT_NE(found, nullptr) << c.Class->ClassName();
    EXPECT_EQ(found->GetToolImageIndex(), c.Image);
    EXPECT_EQ(found->GetObjectKind(), okDotMatrix);
    EXPECT_EQ(GetClass(c.Class->ClassName()), c.Class);
  }
  EXPECT_EQ(GetClass("TqelDMPPage"), TqelDMPPage::StaticClass());
}

}  // namespace
