// Scrolling the data grid through a dataset: the vertical bar follows the record number, the
// scroll-bar codes and the wheel move the dataset.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/rtl/Math.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestInput.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBGridWubScrollTest : public GridFormTest {
protected:
  static constexpr Integer kLines = 10000;

  void SetUp() override {
    GridFormTest::SetUp();
    Orders.GetConnection()->Execute(
        "INSERT INTO lines (code, name, qty) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
        "WHERE x < " +
        std::to_string(kLines) + ") SELECT 'C' || x, 'Part ' || x, x FROM c");
    OpenLines(0, "SELECT id, code, qty FROM lines ORDER BY id");
    Show();
  }
  Integer BarPos() {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(Grid->GetHandle(), SB_VERT, &info);
    return info.nPos;
  }
  void SendScroll(Integer Code, Integer Pos = 0) {
    SendMessage(Grid->GetHandle(), WM_VSCROLL, MAKEWPARAM(WORD(Code), WORD(Pos)), 0);
    Pump();
  }
};

TEST_F(DBGridWubScrollTest, TheBarFollowsTheRecordNumber) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(Grid->GetHandle(), SB_VERT, &info);
  EXPECT_EQ(info.nMin, 1);
  EXPECT_EQ(info.nMax, kLines + Integer(info.nPage) - 1);
  EXPECT_EQ(BarPos(), 1);
  Query->MoveBy(500);
  EXPECT_EQ(BarPos(), Query->GetRecNo());
  EXPECT_EQ(Query->GetRecNo(), 501);
  Query->Last();
  EXPECT_EQ(BarPos(), kLines);
  Query->First();
  EXPECT_EQ(BarPos(), 1);
}

// Over a dataset the grid holds only a window of, its rows have no pixels to scroll through: with
// SmoothStep the bar stays the dataset's (setting it used to show and hide the bar forever, the
// grid's pixel bar and the dataset's bar each resizing the window for the other).
TEST_F(DBGridWubScrollTest, SmoothStepOverAWindowOfTheDatasetKeepsTheDatasetsBar) {
  Grid->GetVertScrollBar()->SetSmoothStep(true);
  Pump();
  Query->MoveBy(500);
  EXPECT_EQ(BarPos(), 501);
  SendScroll(SB_PAGEDOWN);
  EXPECT_EQ(Query->GetRecNo(), 501 + Grid->GetVisibleRowCount());
  EXPECT_EQ(BarPos(), Query->GetRecNo());
  SendScroll(SB_BOTTOM);
  EXPECT_EQ(BarPos(), kLines);
}

// The thumb stays on the current record whatever else moves the grid: the base grid's thumb for
// its first row used to be written over it, so it jumped to the top.
TEST_F(DBGridWubScrollTest, TheThumbStaysOnTheRecordWhenTheGridScrollsSideways) {
  const struct {
    const char* what;
    bool scrolls;
    std::function<void()> act;
  } cases[] = {
      {"SB_LINEDOWN on the horizontal bar", true,
       [&] {
         SendMessage(Grid->GetHandle(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
         Pump();
       }},
      {"Right keys", true,
       [&] {
         for (int i = 0; i < 2; ++i) Key(VK_RIGHT);
       }},
      {"hidden and shown again", false,
       [&] {
         Grid->SetVisible(false);
         Pump();
         Grid->SetVisible(true);
         Pump();
       }},
      {"resized", false,
       [&] {
         Grid->SetWidth(Grid->GetWidth() + 37);
         Pump();
       }},
      {"a column sized by its title's border", false,
       [&] {
         const TRect title = Grid->CellRect(Grid->GetFixedCols(), 0);
         DragOn(Grid, {title.Right, title.Top + 4}, {title.Right - 40, title.Top + 4});
         ASSERT_EQ(Grid->GetColumns()->GetItem(0)->GetWidth(), 160);
       }},
  };
  for (const auto& c : cases) {
    for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) Grid->GetColumns()->GetItem(i)->SetWidth(200);
    Grid->SetBounds(0, 0, 320, 200);
    Grid->SetFocus();
    Grid->SetSelectedIndex(0);
    Grid->HandleScrollCode(true, SB_TOP, 0);
    Query->First();
    Query->MoveBy(250);
    Pump();
    ASSERT_EQ(Grid->GetHorzPos(), 0) << c.what;
    ASSERT_EQ(BarPos(), 251) << c.what;
    c.act();
    if (c.scrolls) {
      EXPECT_GT(Grid->GetHorzPos(), 0) << c.what;
    }
    EXPECT_EQ(Query->GetRecNo(), 251) << c.what;
    EXPECT_EQ(BarPos(), 251) << c.what;
  }
}

TEST_F(DBGridWubScrollTest, ScrollCodesMoveTheDataSet) {
  Integer page = Grid->GetVisibleRowCount();
  ASSERT_GT(page, 1);
  struct Step {
    Integer code, pos, recNo;
  };
  const Step steps[] = {
      {SB_BOTTOM, 0, kLines},         {SB_TOP, 0, 1},           {SB_PAGEDOWN, 0, 1 + page},         {SB_PAGEUP, 0, 1},
      {SB_THUMBPOSITION, 5000, 5000}, {SB_THUMBPOSITION, 1, 1}, {SB_THUMBPOSITION, kLines, kLines},
  };
  for (const Step& s : steps) {
    SendScroll(s.code, s.pos);
    EXPECT_EQ(Query->GetRecNo(), s.recNo) << s.code << " " << s.pos;
    EXPECT_EQ(BarPos(), Query->GetRecNo()) << s.code;
  }
}

TEST_F(DBGridWubScrollTest, LineCodesStepPastTheVisibleRecords) {
  SendScroll(SB_LINEDOWN);
  Integer below = Grid->GetDataLink()->GetRecordCount() + 1;
  EXPECT_EQ(Query->GetRecNo(), below) << "to the record below the last visible one";
  SendScroll(SB_LINEUP);
  EXPECT_LT(Query->GetRecNo(), below);
}

TEST_F(DBGridWubScrollTest, TheWheelMovesOneRecordPerNotch) {
  Grid->SetFocus();
  Pump();
  TPoint over = Grid->ClientToScreen(TPoint(Grid->GetClientWidth() / 2, Grid->GetClientHeight() / 2));
  InjectMouse(over.X, over.Y, TMouseAction::Move);
  InjectWheel(-3 * WHEEL_DELTA);  // three notches towards the user
  Pump();
  EXPECT_EQ(Query->GetRecNo(), 4);
  InjectWheel(2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(Query->GetRecNo(), 2);
  EXPECT_EQ(BarPos(), 2);
}

TEST_F(DBGridWubScrollTest, TheCurrentRowFollowsTheActiveRecord) {
  Query->MoveBy(3);
  EXPECT_EQ(Grid->GetRow(), Grid->GetDataLink()->GetActiveRecord() + Grid->GetFixedRowCount());
  Query->Last();
  EXPECT_EQ(Grid->GetRow(), Grid->GetRowCount() - 1);
}

// A dataset that cannot number its records gets a bar of three places.
class TUnnumberedLinesQuery : public TADOQuery {
public:
  using TADOQuery::TADOQuery;
  bool IsSequenced() const override { return false; }
};

TEST_F(DBGridWubScrollTest, WithoutRecordNumbersTheBarHasThreePlaces) {
  auto* query = Orders.Own(new TUnnumberedLinesQuery(nullptr));
  query->SetConnection(Orders.GetConnection());
  query->GetSQL()->SetText("SELECT id, code FROM lines ORDER BY id");
  query->Open();
  Source->SetDataSet(query);
  Pump();
  EXPECT_EQ(BarPos(), 0);
  query->MoveBy(100);
  EXPECT_EQ(BarPos(), 2);
  query->Last();
  EXPECT_EQ(BarPos(), 4);
  SendScroll(SB_THUMBPOSITION, 0);
  EXPECT_TRUE(query->GetBof());
}

TEST_F(DBGridWubScrollTest, ThumbTrackingMovesOnlyWhenTheBarTracks) {
  Grid->GetVertScrollBar()->SetTracking(false);
  SendScroll(SB_THUMBTRACK, 5000);
  EXPECT_EQ(Query->GetRecNo(), 1) << "the dataset waits for the thumb to be dropped";
  SendScroll(SB_THUMBPOSITION, 5000);
  EXPECT_EQ(Query->GetRecNo(), 5000);
  Grid->GetVertScrollBar()->SetTracking(true);
  SendScroll(SB_THUMBTRACK, 7000);
  EXPECT_EQ(Query->GetRecNo(), 7000);
  SendScroll(SB_THUMBPOSITION, 100);
  EXPECT_EQ(Query->GetRecNo(), 7000) << "the drop after a tracked move is not a move of its own";
  SendScroll(SB_THUMBPOSITION, 100);
  EXPECT_EQ(Query->GetRecNo(), 100);
}

TEST_F(DBGridWubScrollTest, AnExternalBarTakesTheRangeAndMovesTheDataSet) {
  TScrollBar* bar = MakeVertBar();
  Grid->GetVertScrollBar()->SetExtScrollBar(bar);
  Query->MoveBy(9);
  SCROLLINFO own{};
  own.cbSize = sizeof(own);
  own.fMask = SIF_ALL;
  GetScrollInfo(Grid->GetHandle(), SB_VERT, &own);
  EXPECT_EQ(own.nMax, own.nMin) << "the window's own bar is left empty";
  EXPECT_EQ(bar->GetMin(), 1);
  EXPECT_EQ(bar->GetMax(), kLines + Grid->GetVisibleRowCount() - 1);
  EXPECT_EQ(bar->GetPosition(), 10);
  EXPECT_EQ(bar->GetPageSize(), Grid->GetVisibleRowCount());
  Grid->SetFocus();
  Click(bar, 8, 200 - 8);  // the arrow at the bottom
  Pump();
  EXPECT_GT(Query->GetRecNo(), 10);
  EXPECT_EQ(bar->GetPosition(), Query->GetRecNo());
  Grid->GetVertScrollBar()->SetVisible(false);
  EXPECT_FALSE(bar->GetVisible());
  Grid->GetVertScrollBar()->SetVisible(true);
  EXPECT_TRUE(bar->GetVisible());
}

// A person clicks an arrow of an external bar: the program's OnScroll of that bar hears of the step
// once, the grid takes it once, and the bar ends where the grid is.
TEST_F(DBGridWubScrollTest, AnExternalBarsOwnScrollEventFiresOncePerStep) {
  for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) Grid->GetColumns()->GetItem(i)->SetWidth(200);
  TScrollBar* vert = MakeVertBar();
  auto* horz = Make<TScrollBar>("HBar", Form, TRect(0, 210, 300, 227));
  Grid->GetVertScrollBar()->SetExtScrollBar(vert);
  Grid->GetHorzScrollBar()->SetExtScrollBar(horz);
  // The horizontal bar scrolls the columns by pixels; its position tells the left column.
  Grid->GetHorzScrollBar()->SetSmoothStep(false);
  std::vector<TScrollCode> heard;
  auto listen = TScrollEvent::FromFunction([&](TObject*, TScrollCode Code, Integer&) { heard.push_back(Code); });
  vert->SetOnScroll(listen);
  horz->SetOnScroll(listen);
  Grid->SetFocus();
  Pump();

  const Integer below = Grid->GetDataLink()->GetRecordCount() + 1;
  Click(vert, 8, 200 - 8);  // the arrow at the bottom
  EXPECT_EQ(heard, std::vector<TScrollCode>({scLineDown, scEndScroll}));
  EXPECT_EQ(Query->GetRecNo(), below) << "one step: to the record below the last visible one";
  EXPECT_EQ(vert->GetPosition(), Query->GetRecNo());

  heard.clear();
  const Integer left = Grid->GetLeftCol();
  Click(horz, 300 - 8, 8);  // the arrow at the right
  EXPECT_EQ(heard, std::vector<TScrollCode>({scLineDown, scEndScroll}));
  EXPECT_EQ(Grid->GetLeftCol(), left + 1) << "one column";
  EXPECT_EQ(horz->GetPosition(),
            MulDiv(Grid->GetLeftCol() - Grid->GetFixedCols(), 127, Grid->GetMaxLeftCol() - Grid->GetFixedCols()));
}

TEST_F(DBGridWubScrollTest, AnExternalHorizontalBarShowsTheLeftColumnOnA127Scale) {
  auto* bar = Make<TScrollBar>("HBar", Form, TRect(0, 300, 300, 317));
  Grid->GetHorzScrollBar()->SetExtScrollBar(bar);
  auto setWidths = [&](Integer Width) {
    for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) Grid->GetColumns()->GetItem(i)->SetWidth(Width);
  };
  setWidths(30);
  EXPECT_EQ(bar->GetMax(), 0) << "every column fits";
  EXPECT_EQ(bar->GetPosition(), 0);
  setWidths(200);
  const Integer fixed = Grid->GetFixedCols();
  const Integer maxLeft = Grid->GetMaxLeftCol();
  ASSERT_GT(maxLeft, fixed + 1);
  EXPECT_EQ(bar->GetMin(), 0);
  EXPECT_EQ(bar->GetMax(), 127);
  EXPECT_EQ(bar->GetPosition(), 0);
  Grid->SetLeftCol(fixed + 1);
  EXPECT_EQ(bar->GetPosition(), MulDiv(1, 127, maxLeft - fixed));
  Grid->SetLeftCol(maxLeft);
  EXPECT_EQ(bar->GetPosition(), 127);
  // The bar's own scroll codes move the grid's columns.
  SendMessage(Grid->GetHandle(), WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), LPARAM(bar->GetHandle()));
  Pump();
  EXPECT_EQ(Grid->GetLeftCol(), maxLeft - 1);
  EXPECT_EQ(bar->GetPosition(), MulDiv(maxLeft - 1 - fixed, 127, maxLeft - fixed));
}

// The external horizontal bar follows the grid's size: a grid widened until every column fits
// leaves it nothing to scroll.
TEST_F(DBGridWubScrollTest, AnExternalHorizontalBarFollowsTheGridsWidth) {
  auto* bar = Make<TScrollBar>("HBar", Form, TRect(0, 300, 300, 317));
  Grid->GetHorzScrollBar()->SetExtScrollBar(bar);
  for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) Grid->GetColumns()->GetItem(i)->SetWidth(100);
  ASSERT_EQ(bar->GetMax(), 127);
  Grid->SetWidth(Grid->GetWidth() + 100 * Grid->GetColumns()->GetCount());
  Pump();
  EXPECT_EQ(bar->GetMax(), 0) << "every column fits";
}

TEST_F(DBGridWubScrollTest, ABarServesOneGridOnly) {
  auto* bar = Make<TScrollBar>("Bar", Form, TRect(330, 0, 347, 200));
  Grid->GetVertScrollBar()->SetExtScrollBar(bar);
  auto* other = Make<TDBGridWub>("Other", Form, TRect(0, 210, 300, 290));
  EXPECT_RAISES(other->GetVertScrollBar()->SetExtScrollBar(bar), Exception,
                "Possible Bar already attached to the other control.");
  EXPECT_EQ(other->GetVertScrollBar()->GetExtScrollBar(), nullptr);
  Grid->GetVertScrollBar()->SetExtScrollBar(nullptr);
  EXPECT_EQ(bar->GetWindowProc(), bar->OwnWindowProc()) << "the bar has its messages back";
  other->GetVertScrollBar()->SetExtScrollBar(bar);
  delete bar;
  EXPECT_EQ(other->GetVertScrollBar()->GetExtScrollBar(), nullptr);
}

TEST_F(DBGridWubScrollTest, VisibleModesShowHideOrDisableTheBar) {
  auto hasBar = [&] { return (GetWindowLong(Grid->GetHandle(), GWL_STYLE) & WS_VSCROLL) != 0; };
  EXPECT_TRUE(hasBar());
  EXPECT_TRUE(Grid->GetVertScrollBar()->IsNeeded());
  Grid->GetVertScrollBar()->SetVisibleMode(sbNeverShowWub);
  EXPECT_FALSE(hasBar());
  EXPECT_FALSE(Grid->GetVertScrollBar()->IsShown());
  Grid->GetVertScrollBar()->SetVisibleMode(sbAlwaysShowWub);
  EXPECT_TRUE(hasBar());
  Query->Close();
  Query->GetSQL()->SetText("SELECT id, code FROM lines WHERE id < 2");
  Query->Open();
  Pump();
  EXPECT_TRUE(hasBar()) << "always shown, disabled when nothing scrolls";
  Grid->GetVertScrollBar()->SetVisibleMode(sbAutoShowWub);
  EXPECT_FALSE(hasBar());
}

// A grid whose repaint of the whole window fails once it is asked to.
class TFailingRepaintGrid : public TDBGridWub {
public:
  using TDBGridWub::TDBGridWub;
  bool FailRepaint = false;
  void Invalidate() override {
    if (std::exchange(FailRepaint, false)) throw EInvalidOperation("The grid could not be repainted");
    TDBGridWub::Invalidate();
  }
};

using DBGridWubScrollFailureTest = GridFormTest;

// A jump of the dataset beyond a page repaints the whole grid; when that fails, the editor the grid
// hid for the jump is shown again all the same.
TEST_F(DBGridWubScrollFailureTest, AFailedJumpShowsTheAlwaysShownEditorAgain) {
  delete Grid;
  auto* failing = Make<TFailingRepaintGrid>("FailingGrid", Form, TRect(0, 0, 320, 200));
  Grid = failing;
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
  OpenLines(60);
  Show();
  Grid->SetFocus();
  Pump();
  ASSERT_TRUE(Grid->GetInplaceEditor() && Grid->GetInplaceEditor()->GetVisible());
  failing->FailRepaint = true;
  EXPECT_THROW(Query->MoveBy(40), EInvalidOperation);
  ASSERT_FALSE(failing->FailRepaint) << "the jump asked for the repaint";
  EXPECT_TRUE(Grid->GetEditorMode());
  EXPECT_TRUE(Grid->GetInplaceEditor()->GetVisible());
}

TEST_F(DBGridWubScrollTest, ScrollBarSettingsAreStoredWhenTheyDiffer) {
  String plain = WriteComponentToText(Grid);
  EXPECT_EQ(plain.find("ScrollBar."), String::npos) << plain;
  Grid->GetVertScrollBar()->SetTracking(false);
  Grid->GetHorzScrollBar()->SetSmoothStep(false);
  Grid->GetVertScrollBar()->SetVisibleMode(sbAlwaysShowWub);
  String text = WriteComponentToText(Grid);
  for (const char* line : {"VertScrollBar.Tracking = False", "HorzScrollBar.SmoothStep = False",
                           "VertScrollBar.VisibleMode = sbAlwaysShowWub"})
    EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
}

}  // namespace
