// Scrolling the data grid through a dataset: the vertical bar follows the record number, the
// scroll-bar codes and the wheel move the dataset.

#include <gtest/gtest.h>

#include "platform/testing/TestInput.h"
#include "tests/grid/GridFixture.h"

namespace {

class DBGridWubScrollTest : public GridFormTest {
protected:
  static constexpr Integer kLines = 10000;

  void SetUp() override {
    GridFormTest::SetUp();
    Orders.GetConnection()->Execute(
        "INSERT INTO lines (code, name, qty) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
        "WHERE x < " + std::to_string(kLines) + ") SELECT 'C' || x, 'Part ' || x, x FROM c");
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

TEST_F(DBGridWubScrollTest, ScrollCodesMoveTheDataSet) {
  Integer page = Grid->GetVisibleRowCount();
  ASSERT_GT(page, 1);
  struct Step {
    Integer code, pos, recNo;
  };
  const Step steps[] = {
      {SB_BOTTOM, 0, kLines},
      {SB_TOP, 0, 1},
      {SB_PAGEDOWN, 0, 1 + page},
      {SB_PAGEUP, 0, 1},
      {SB_THUMBPOSITION, 5000, 5000},
      {SB_THUMBPOSITION, 1, 1},
      {SB_THUMBPOSITION, kLines, kLines},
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

}  // namespace
