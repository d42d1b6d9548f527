// Finding a text in the grid's records through the grid centre: by direction (up, down, from the
// first record) and match (anywhere, whole, beginning), in one column or in every visible column,
// also those scrolled out of view; and the registry of what dataset classes may offer in place of
// the grid's defaults, where nothing is registered in this program.

#include <gtest/gtest.h>

#include <limits>

#include "grid/data/DbUtilsWub.h"
#include "platform/testing/TestExpect.h"
#include "tests/application/ApplicationGridFixture.h"

namespace {

class DbUtilsWubLocateTest : public ApplicationGridsTest {
protected:
  void SetUp() override {
    ApplicationGridsTest::SetUp();
    PlaceOrderFormGrid(8, 40, 980, 260);
    Form->Show();
    Pump();
  }
  String CurrentPart() { return Lines->FieldByName("零件图号")->GetAsString(); }
};

// ---- Locating a text --------------------------------------------------------------------------

// Columns scrolled out of view are searched too (the search once stepped over the columns that
// fit the grid, and searched nothing in a grid too narrow for one).
TEST_F(DbUtilsWubLocateTest, AllColumnsMeansEveryVisibleColumnWhateverFitsTheGrid) {
  for (Integer width : {980, 30}) {
    SCOPED_TRACE(width);
    Grid->SetWidth(width);
    Pump();
    Lines->First();
    Grid->SetSelectedIndex(0);
    EXPECT_TRUE(Grid->LocateText(String(), "个", kLocateAllColumns, ldAllWub, lmWholeWub));
    EXPECT_EQ(CurrentPart(), "B-300");
    EXPECT_EQ(Grid->GetSelectedIndex(), 3) << "单位";
  }
}

TEST_F(DbUtilsWubLocateTest, LocatingByDirectionAndMatch) {
  struct Case {
    const char* start;
    TLocateDirectionWub direction;
    TLocateMatchWub matching;
    const char* text;
    Byte options;
    const char* found;  // nullptr: nothing, the grid stays
  };
  const Case cases[] = {
      {"B-300", ldDownWub, lmAnywhereWub, "轴", 0, nullptr},  // down from the last line
      {"A-100", ldAllWub, lmWholeWub, "轴", 0, "A-100"},      // all tests the first line too
      {"A-100", ldDownWub, lmWholeWub, "轴", 0, nullptr},     // down skips the current line
      {"B-300", ldUpWub, lmStartWub, "轴", 0, "A-100"},
      {"A-100", ldDownWub, lmStartWub, "", 0, "A-200"},  // an empty beginning matches at once
      {"A-100", ldAllWub, lmWholeWub, "b-300", 0, nullptr},
      {"A-100", ldAllWub, lmWholeWub, "b-300", kLocateIgnoreCase, "B-300"},
  };
  Grid->SetSelectedIndex(Grid->GetColumns()->GetItem(1)->GetIndex());
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.start) + " " + c.text);
    ASSERT_TRUE(Lines->Locate("零件图号", c.start, {}));
    const Integer column = c.text == String("b-300") ? 0 : 1;
    const bool found = Grid->LocateText(Grid->GetColumns()->GetItem(column)->GetFieldName(), c.text, c.options,
                                        c.direction, c.matching);
    EXPECT_EQ(found, c.found != nullptr);
    EXPECT_EQ(CurrentPart(), c.found ? c.found : c.start);
  }
}

// A grid selecting whole rows finds the next row, not the rest of the row it stands on (the
// search from the left column once found the same row again and again).
TEST_F(DbUtilsWubLocateTest, AGridOfWholeRowsStepsFromRowToRow) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgRowSelect});
  Lines->First();
  EXPECT_TRUE(Grid->LocateText(String(), "件", kLocateAllColumns, ldAllWub, lmWholeWub));
  EXPECT_EQ(CurrentPart(), "A-100");
  EXPECT_TRUE(Grid->LocateText(String(), "件", kLocateAllColumns, ldDownWub, lmWholeWub));
  EXPECT_EQ(CurrentPart(), "A-200");
  EXPECT_FALSE(Grid->LocateText(String(), "件", kLocateAllColumns, ldDownWub, lmWholeWub));
  EXPECT_EQ(CurrentPart(), "A-200");
  EXPECT_TRUE(Grid->LocateText(String(), "件", kLocateAllColumns, ldUpWub, lmWholeWub));
  EXPECT_EQ(CurrentPart(), "A-100");
}

TEST(DatasetFeaturesTest, NoDatasetHasFeaturesAndDepthCountsParentSteps) {
  EXPECT_EQ(FindDatasetFeatures(nullptr), nullptr);
  EXPECT_EQ(FindDatasetFeaturesForClass(TADOQuery::StaticClass()), nullptr);
  Integer steps = 0;
  for (TClass c = TADOQuery::StaticClass(); c != TDataSet::StaticClass(); c = c->ClassParent()) ++steps;
  EXPECT_EQ(DatasetClassDepth(TADOQuery::StaticClass(), "TADOQuery"), 0);
  EXPECT_EQ(DatasetClassDepth(TADOQuery::StaticClass(), "tdataset"), steps) << "names compared without case";
  EXPECT_EQ(DatasetClassDepth(TADOQuery::StaticClass(), "TForm"), std::numeric_limits<Integer>::max());
}

// Features for a class serve its descendants unless one nearer has its own. (Registered here for
// stream classes, which no grid shows, so that no dataset of another test finds them.)
class TStreamFeatures : public TDatasetFeaturesWub {
public:
  using TDatasetFeaturesWub::TDatasetFeaturesWub;
  bool LocateText(TCustomDBGridWub*, const String&, const String&, Byte, TLocateDirectionWub,
                  TLocateMatchWub) override {
    return false;
  }
};

TEST(DatasetFeaturesTest, TheNearestRegisteredAncestorServesAClass) {
  auto* streams = new TStreamFeatures(TStream::StaticClass());
  auto* memory = new TStreamFeatures(TMemoryStream::StaticClass());
  RegisterDatasetFeaturesWub(streams);
  RegisterDatasetFeaturesWub(memory);
  EXPECT_EQ(FindDatasetFeaturesForClass(TFileStream::StaticClass()), streams);
  EXPECT_EQ(FindDatasetFeaturesForClass(TMemoryStream::StaticClass()), memory);
  EXPECT_EQ(FindDatasetFeaturesForClass(TStringStream::StaticClass()), memory);
  EXPECT_RAISES(RegisterDatasetFeaturesWub(new TStreamFeatures(TStream::StaticClass())), EStringListError,
                "String list does not allow duplicates");
  EXPECT_EQ(FindDatasetFeaturesForClass(TStream::StaticClass()), streams);
}

}  // namespace
