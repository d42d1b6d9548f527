// Printing one band: growing objects and the objects they push, keep blocks moved to the next
// page, bands split over pages, multi-column data bands and repeated values.

#include "EngineTestSupport.h"
#include "report/qelDMPClass.h"

namespace {

// An object that needs the height the test gives it.
class TGrowingView : public TqelStretcheable {
public:
  TGrowingView(TqelBand* Band, const String& Name, double Top, double Height, double Needed)
      : TqelStretcheable(Band), needed_(Needed) {
    SetName(Name);
    SetBounds(0, Top, 50, Height);
    SetStretchMode(smActualHeight);
  }
  Extended CalcHeight() override { return needed_; }

private:
  double needed_;
};

// Lines of 10 pixels that split between lines, as a text does.
class TLinesView : public TqelStretcheable {
public:
  TLinesView(TqelBand* Band, const String& Name, Integer Lines) : TqelStretcheable(Band), lines_(Lines) {
    SetName(Name);
    SetBounds(0, 0, 50, 10);
    SetStretchMode(smActualHeight);
  }
  Extended CalcHeight() override { return lines_ * 10.0; }
  void StartSplit() override { left_ = lines_; }
  Extended FitPart() override {
    const Integer fit = std::min(left_, Integer(GetHeight() / 10));
    left_ -= fit;
    return fit == 0 ? GetHeight() : GetHeight() - fit * 10;
  }

private:
  Integer lines_;
  Integer left_ = 0;
};

class EngineBandsTest : public TEngineTest {
protected:
  TqelMasterData* Rows(Integer Count, double Height) {
    auto* rows = AddBand<TqelMasterData>("R", 100, Height);
    rows->SetDataSet(AddNumbered("Data", Count));
    return rows;
  }
  String ObjectsOf(size_t Page, size_t Index) const { return Placed()[Page][Index].Objects; }
};

TEST_F(EngineBandsTest, AGrowingObjectPushesTheObjectsBelowItByTheirShiftModes) {
  struct Case {
    TqelShiftMode Mode;
    const char* Objects;
    long BandHeight;  // the stretched band reaches the lowest bottom
  };
  const Case cases[] = {
      // Grown by 20: always moves the whole 20, don't shift stays but passes it on, when
      // overlapped moves only clear of the grown object (10) and passes that on.
      {smAlways, "G:0+40 B:50+10 C:70+10", 80},
      {smDontShift, "G:0+40 B:30+10 C:70+10", 80},
      {smWhenOverlapped, "G:0+40 B:40+10 C:60+10", 70},
  };
  for (const Case& c : cases) {
    SetUp();
    TqelMasterData* rows = Rows(1, 60);
    rows->SetStretched(true);
    new TGrowingView(rows, "G", 0, 20, 40);
    auto* below = new TGrowingView(rows, "B", 30, 10, 10);
    below->SetShiftMode(c.Mode);
    new TGrowingView(rows, "C", 50, 10, 10);
    ASSERT_TRUE(Run());
    EXPECT_EQ(c.Objects, ObjectsOf(0, 0)) << c.Mode;
    EXPECT_EQ(c.BandHeight, std::lround(Placed()[0][0].Height));
    TearDown();
  }
}

TEST_F(EngineBandsTest, MaxHeightObjectsReachTheLowestBottomEvenInABandThatDoesNotStretch) {
  TqelMasterData* rows = Rows(1, 30);
  new TGrowingView(rows, "G", 0, 20, 45);
  auto* side = new TGrowingView(rows, "M", 0, 10, 10);
  side->SetLeft(60);
  side->SetStretchMode(smMaxHeight);
  ASSERT_TRUE(Run());
  EXPECT_EQ("G:0+45 M:0+45", ObjectsOf(0, 0));
  EXPECT_EQ(30, std::lround(Placed()[0][0].Height));
}

TEST_F(EngineBandsTest, TheDesignIsBackAfterEveryBand) {
  TqelMasterData* rows = Rows(2, 30);
  rows->SetStretched(true);
  auto* grower = new TGrowingView(rows, "G", 0, 20, 45);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:45]", Layout());
  EXPECT_EQ(20, grower->GetHeight());
  EXPECT_EQ(100, rows->GetTop());
  EXPECT_EQ(30, rows->GetHeight());
}

TEST_F(EngineBandsTest, ObjectsMovedOrDeletedBetweenBuildsArePushedAsTheyNowStand) {
  TqelMasterData* rows = Rows(1, 60);
  rows->SetStretched(true);
  new TGrowingView(rows, "G", 0, 20, 40);
  auto* beside = new TGrowingView(rows, "B", 30, 10, 10);
  beside->SetLeft(100);
  auto* below = new TGrowingView(rows, "C", 50, 10, 10);
  ASSERT_TRUE(Run());
  EXPECT_EQ("G:0+40 B:30+10 C:70+10", ObjectsOf(0, 0));
  // Moved under the growing object, B is pushed; C, deleted, is no longer pushed by anything.
  beside->SetLeft(0);
  delete below;
  Prepared()->Clear();
  ASSERT_TRUE(Run());
  EXPECT_EQ("G:0+40 B:50+10", ObjectsOf(0, 0));
}

TEST_F(EngineBandsTest, AnAfterPrintEventRunsWithItsObjectNamedAsTheCurrentObject) {
  // Without a handler nothing runs after an object prints; with one, each object and then the
  // band, each named while its event runs.
  TqelMasterData* rows = Rows(2, 20);
  AddMemo(rows, "[Line]");
  AddMemo(rows, "x");
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  std::vector<String> seen;
  report->SetOnAfterPrint(TqelBeforePrintEvent::FromFunction(
      [&](TqelReportComponent* Sender) { seen.push_back(Sender->GetName() + "=" + report->GetCurrentObjectName()); }));
  ASSERT_TRUE(Run()) << report->GetErrors()->GetText();
  EXPECT_EQ(seen,
            (std::vector<String>{"RMemo0=RMemo0", "RMemo1=RMemo1", "R=R", "RMemo0=RMemo0", "RMemo1=RMemo1", "R=R"}));
}

TEST_F(EngineBandsTest, ADotMatrixTextFramedBelowKeepsALineForItsFrame) {
  // The lowest object decides: framed below, the band grows by a line and a framed text that
  // reaches the bottom stops a line short, where the frame line is drawn.
  struct Case {
    bool LowestFramed;
    const char* Objects;
    long BandHeight;
  };
  const Case cases[] = {
      {true, "A:0+34 B:0+34 C:0+51", 51},
      {false, "A:0+34 B:0+17 C:0+34", 34},
  };
  for (const Case& c : cases) {
    RecordCalls();
    delete page;
    page = new TqelDMPPage(report.get());
    page->SetName("Page1");
    TqelMasterData* rows = Rows(1, 17);
    rows->SetStretched(true);
    auto text = [rows](const char* Name, double Height, bool Framed, TqelStretchMode Mode) {
      auto* memo = new TqelDMPMemoView(rows);
      memo->SetName(Name);
      memo->SetBounds(0, 0, 96, Height);
      memo->SetStretchMode(Mode);
      if (Framed) memo->GetFrame()->SetTyp(TqelFrameTypes{ftBottom});
    };
    text("A", 34, c.LowestFramed, smDontStretch);
    text("B", 17, true, smMaxHeight);
    text("C", 17, false, smMaxHeight);
    ASSERT_TRUE(Run());
    ASSERT_EQ(1u, Placed().size());
    EXPECT_EQ(c.Objects, ObjectsOf(0, 0)) << c.LowestFramed;
    EXPECT_EQ(c.BandHeight, std::lround(Placed()[0][0].Height)) << c.LowestFramed;
  }
}

TEST_F(EngineBandsTest, ABandKeptWithItsChildMovesToTheNextPageWithIt) {
  RecordCalls();
  TqelMasterData* rows = Rows(2, 90);
  auto* child = AddBand<TqelChild>("C", 250, 100);
  rows->SetChild(child);
  rows->SetKeepChild(true);
  ASSERT_TRUE(Run());
  // The first row of a page never starts a keep block; the second row's child does not fit.
  EXPECT_EQ("[R:0 C:90][R:0 C:90]", Layout());
  EXPECT_NE(Pages()->Calls.end(), std::find(Pages()->Calls.begin(), Pages()->Calls.end(), "CutFrom 2"));
  EXPECT_NE(Pages()->Calls.end(), std::find(Pages()->Calls.begin(), Pages()->Calls.end(), "PasteAt 0 0"));
}

TEST_F(EngineBandsTest, ABandThatAllowsSplittingContinuesOnTheNextPage) {
  TqelMasterData* rows = Rows(1, 10);
  rows->SetStretched(true);
  rows->SetAllowSplit(true);
  new TLinesView(rows, "V", 35);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0][R:0]", Layout());
  EXPECT_EQ("V:0+300", ObjectsOf(0, 0));
  EXPECT_EQ("V:0+50", ObjectsOf(1, 0));
}

TEST_F(EngineBandsTest, APartThatFitsNothingOnAFreshPageTakesTheRestOverflowing) {
  // An object taller than a page that cannot split: the split must end, not add pages for ever.
  TqelMasterData* rows = Rows(1, 400);
  rows->SetAllowSplit(true);
  auto* tall = new TqelView(rows);
  tall->SetName("T");
  tall->SetBounds(0, 0, 50, 400);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0][R:0]", Layout());
  EXPECT_EQ("T:0+400", ObjectsOf(1, 0));
}

TEST_F(EngineBandsTest, ABandThatDoesNotSplitStartsANewPage) {
  TqelMasterData* rows = Rows(3, 120);
  ASSERT_TRUE(rows);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:120][R:0]", Layout());
}

TEST_F(EngineBandsTest, ABandIsOverflowingOnlyWhileItMovesToTheNextPage) {
  // The page footer of a page left because a row did not fit says so; the last one does not.
  TqelMasterData* rows = Rows(3, 120);
  AddMemo(rows, "[Line]");
  AddMemo(AddBand<TqelPageFooter>("PF", 280, 20), "[IIF(R.Overflow, 'more', 'end')]");
  ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  ASSERT_TRUE(Run());
  EXPECT_EQ("R=1 R=2 PF=more / R=3 PF=end", Texts());
  EXPECT_FALSE(rows->IsOverflow());
}

TEST_F(EngineBandsTest, ASplitBandIsOverflowingWhileItsRestMovesOn) {
  TqelMasterData* rows = Rows(1, 10);
  rows->SetStretched(true);
  rows->SetAllowSplit(true);
  new TLinesView(rows, "V", 35);
  AddMemo(AddBand<TqelPageFooter>("PF", 280, 20), "[IIF(R.Overflow, 'more', 'end')]");
  ASSERT_TRUE(report->PrepareScript()) << report->GetErrors()->GetText();
  ASSERT_TRUE(Run());
  EXPECT_EQ("PF=more / PF=end", Texts());
}

TEST_F(EngineBandsTest, SevenRowsInThreeColumnsMakeLinesOfThreeThreeAndOne) {
  TqelMasterData* rows = Rows(7, 20);
  rows->SetColumns(3);
  rows->SetColumnWidth(60);
  rows->SetColumnGap(5);
  AddBand<TqelFooter>("F", 150, 10);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:0 R:0 R:20 R:20 R:20 R:40 F:60]", Layout());
  String lefts;
  const TPlacedPages placed = Placed();
  for (const TPlacedBand& band : placed[0]) lefts += IntToStr(Integer(std::lround(band.Left))) + " ";
  EXPECT_EQ("0 65 130 0 65 130 0 0 ", lefts);
}

TEST_F(EngineBandsTest, ALineOfColumnsThatDoesNotFitMovesWholeToTheNextPage) {
  RecordCalls();
  TqelMasterData* rows = Rows(9, 100);
  rows->SetColumns(3);
  rows->SetColumnWidth(60);
  AddBand<TqelPageFooter>("PF", 250, 50);
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:0 R:0 R:100 R:100 R:100 PF:250][R:0 R:0 R:0 PF:250]", Layout());
  EXPECT_NE(Pages()->Calls.end(), std::find(Pages()->Calls.begin(), Pages()->Calls.end(), "CutFrom 6"));
}

// The outline items and anchors of a line of columns stand at their rows' tops, and go with the
// rows when the line moves to the next page.
TEST_F(EngineBandsTest, ALineOfColumnsMovesWithItsOutlineItemsAndAnchors) {
  TqelMasterData* rows = Rows(9, 100);
  rows->SetColumns(3);
  rows->SetColumnWidth(60);
  rows->SetOutlineText("Line");
  AddBand<TqelPageFooter>("PF", 250, 50);
  report->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([this, rows](TqelReportComponent* Printed) {
    if (Printed == rows) Prepared()->AddAnchor("a" + IntToStr(rows->GetRowNo()));
  }));
  ASSERT_TRUE(Run());
  EXPECT_EQ("[R:0 R:0 R:0 R:100 R:100 R:100 PF:250][R:0 R:0 R:0 PF:250]", Layout());
  EXPECT_EQ("1@0:0 2@0:0 3@0:0 4@0:100 5@0:100 6@0:100 7@1:0 8@1:0 9@1:0", Outline());
  EXPECT_EQ("a1@0:0 a2@0:0 a3@0:0 a4@0:100 a5@0:100 a6@0:100 a7@1:0 a8@1:0 a9@1:0",
            OutlineOf(Prepared()->GetDocument()->GetRoot()->ChildByName("anchors")));
}

TEST_F(EngineBandsTest, ASuppressedRepeatPrintsAgainAtTheTopOfTheNextPage) {
  TqelMasterData* rows = Rows(16, 20);
  AddMemo(rows, "A")->SetSuppressRepeated(true);
  ASSERT_TRUE(Run());
  EXPECT_EQ("R=A / R=A", Texts());
}

// An object that fails while its band is read ends the run; the objects read before it (one
// grown, its text evaluated) and those not read yet are as their design was for the next run.
TEST_F(EngineBandsTest, AnObjectThatFailsWhileItsBandIsReadLeavesTheDesignForTheNextRun) {
  struct Case {
    const char* Name;
    const char* FailingText;
    std::function<void(TqelReport*, TqelMemoView*, bool&)> Arm;
  };
  const Case cases[] = {
      {"its before-print handler", "second",
       [](TqelReport* r, TqelMemoView* failing, bool& armed) {
         r->SetOnBeforePrint(TqelBeforePrintEvent::FromFunction([failing, &armed](TqelReportComponent* Sender) {
           if (armed && Sender == failing) throw Exception("broken");
         }));
       }},
      {"a value it reads", "[Broken]",
       [](TqelReport* r, TqelMemoView*, bool& armed) {
         r->SetOnGetValue(TqelGetValueEvent::FromFunction([&armed](const String& Name, Variant& Value) {
           if (Name == "Broken" && armed) throw Exception("broken");
           if (Name == "Broken") Value = Variant(String("mended"));
         }));
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    TqelMasterData* rows = Rows(1, 20);
    rows->SetStretched(true);
    TqelMemoView* growing = AddMemo(rows, "[Line]\r\nmore\r\nmore", 0, 10);
    growing->SetStretchMode(smActualHeight);
    TqelMemoView* failing = AddMemo(rows, c.FailingText, 0, 10);
    failing->SetLeft(100);
    TqelMemoView* unread = AddMemo(rows, "[Line]", 10, 10);
    bool armed = true;
    c.Arm(report.get(), failing, armed);
    ASSERT_TRUE(report->PrepareScript()) << c.Name;
    EXPECT_THROW(Run(), Exception) << c.Name;
    EXPECT_EQ(u"[Line]\r\nmore\r\nmore\r\n", growing->GetMemo()->GetText()) << c.Name;
    EXPECT_EQ(10, growing->GetHeight()) << c.Name;
    EXPECT_EQ(Utf8ToWide(String(c.FailingText) + "\r\n"), failing->GetMemo()->GetText()) << c.Name;
    EXPECT_EQ(u"[Line]\r\n", unread->GetMemo()->GetText()) << c.Name;
    EXPECT_EQ(10, unread->GetTop()) << c.Name;
    EXPECT_EQ(20, rows->GetHeight()) << c.Name;
    armed = false;
    Prepared()->Clear();
    ASSERT_TRUE(Run()) << c.Name;
    EXPECT_EQ(c.FailingText == String("second") ? "R=1~more~more|second|1" : "R=1~more~more|mended|1", Texts())
        << c.Name;
    TearDown();
  }
}

// An after-print handler that raises, an object's or the band's, ends the run once the band has
// printed; the band (placed, grown) and its objects (texts evaluated, one grown, one pushed down)
// are as their design was for the next run of a design that is not reloaded.
TEST_F(EngineBandsTest, AnAfterPrintHandlerThatRaisesLeavesTheDesignForTheNextRun) {
  for (const char* failingName : {"RMemo0", "R"}) {
    SetUp();
    AddMemo(AddBand<TqelHeader>("H", 50, 10), "head");
    TqelMasterData* rows = Rows(1, 20);
    rows->SetStretched(true);
    TqelMemoView* growing = AddMemo(rows, "[Line]\r\nmore\r\nmore", 0, 10);
    growing->SetStretchMode(smActualHeight);
    TqelMemoView* below = AddMemo(rows, "[Line]", 10, 10);
    bool armed = true;
    report->SetOnAfterPrint(TqelBeforePrintEvent::FromFunction([&](TqelReportComponent* Sender) {
      if (armed && Sender->GetName() == failingName) throw Exception("broken");
    }));
    ASSERT_TRUE(report->PrepareScript()) << failingName;
    EXPECT_THROW(Run(), Exception) << failingName;
    EXPECT_EQ(u"[Line]\r\nmore\r\nmore\r\n", growing->GetMemo()->GetText()) << failingName;
    EXPECT_EQ(10, growing->GetHeight()) << failingName;
    EXPECT_EQ(u"[Line]\r\n", below->GetMemo()->GetText()) << failingName;
    EXPECT_EQ(10, below->GetTop()) << failingName;
    EXPECT_EQ(100, rows->GetTop()) << failingName;
    EXPECT_EQ(20, rows->GetHeight()) << failingName;
    armed = false;
    Prepared()->Clear();
    ASSERT_TRUE(Run()) << failingName << ": " << report->GetErrors()->GetText();
    EXPECT_EQ("H=head R=1~more~more|1", Texts()) << failingName;
    TearDown();
  }
}

}  // namespace
