// A right-to-left data grid: its columns run from the right, and every text reads in its own
// order with right-to-left paragraph direction (Latin words and numbers as they are written).

#include <gtest/gtest.h>

#include "platform/testing/TestLocale.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridFixture.h"

namespace {

class DBGridWubRightToLeftTest : public GridFormTest {};

TEST_F(DBGridWubRightToLeftTest, RightToLeftGridPicture) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Form->SetBounds(0, 0, 340, 200);
  OpenLines(5,
            "SELECT code, name || ' (' || qty || ')' AS label, price, '零件 ' || code AS part FROM lines ORDER BY id");
  AddColumn("code", 50);
  AddColumn("label", 110);
  AddColumn("price", 60);
  AddColumn("part", 80);
  Grid->SetBiDiMode(bdRightToLeft);
  Form->Show();
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-right-to-left.png"));
}

}  // namespace
