// The painting services of the data grid's cells: footer texts from the footers' aggregates,
// which cells are raised, and the highlight colours of current and selected rows.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBGridWubCellLookTest : public GridFormTest {
protected:
  TColumnFooterWub* Footer(TColumnWub* Column, TFooterValueType Type) {
    Column->GetFooter()->SetValueType(Type);
    return Column->GetFooter();
  }
  // Five lines with quantities 10 .. 50 and prices behind a grid whose sums are kept.
  void OpenSummedLines() {
    Grid->SetFooterRowCount(1);
    Grid->GetSumList()->SetActive(true);
    AddColumn("code");
    AddColumn("qty");
    AddColumn("price");
    OpenLines(5);
  }
};

// A footer item that the footer params handler removes while it is being painted or measured is
// not read after the handler, and the next paint shows the footers that remain.
TEST_F(DBGridWubCellLookTest, AFooterItemItsParamsHandlerRemovesIsNotReadAfterwards) {
  OpenSummedLines();
  TColumnWub* qty = Grid->GetColumns()->GetItem(1);
  Grid->SetFooterRowCount(2);
  std::vector<String> texts;
  Grid->SetOnGetFooterParams(
      TGetFooterParamsEventWub::FromFunction([&](TObject*, Integer, Integer Row, TColumnWub* Column, TFont*, TColor&,
                                                 TAlignment&, TGridDrawState, String& Text) {
        if (Column != qty) return;
        texts.push_back(Text);
        if (Row == 0 && qty->GetFooters()->GetCount() == 2) qty->GetFooters()->Delete(0);
      }));
  Show();
  const std::pair<const char*, std::function<void()>> uses[] = {
      {"painted", [&] { Grid->Repaint(); }},
      {"measured",
       [&] {
         TColumnsWubList columns;
         columns.Add(qty);
         Grid->OptimizeColumnsWidth(columns);
       }},
  };
  for (const auto& [name, use] : uses) {
    qty->GetFooters()->Clear();
    qty->GetFooters()->Add()->SetValueType(fvtCount);
    qty->GetFooters()->Add()->SetValueType(fvtSum);
    use();
    ASSERT_EQ(qty->GetFooters()->GetCount(), 1) << name;
    texts.clear();
    Grid->Repaint();
    EXPECT_EQ(texts, (std::vector<String>{"150", ""})) << name;
  }
}

TEST_F(DBGridWubCellLookTest, FooterTextsFollowTheirValueType) {
  OpenSummedLines();
  TColumnWub* code = Grid->GetColumns()->GetItem(0);
  TColumnWub* qty = Grid->GetColumns()->GetItem(1);
  TColumnWub* price = Grid->GetColumns()->GetItem(2);
  Footer(qty, fvtSum)->SetDisplayFormat("#0.00");
  EXPECT_EQ(Grid->FooterValueText(0, qty), "150.00");
  Footer(qty, fvtAvg)->SetDisplayFormat("");
  EXPECT_EQ(Grid->FooterValueText(0, qty), "30");
  EXPECT_EQ(Grid->FooterValueText(0, Footer(code, fvtCount)->GetColumn()), "5");
  TColumnFooterWub* label = Footer(price, fvtStaticText);
  label->SetValue("合计：");
  EXPECT_EQ(Grid->FooterValueText(0, price), "合计：");
  EXPECT_EQ(Grid->FooterValueText(0, Footer(price, fvtNon)->GetColumn()), "");
  TColumnFooterWub* value = Footer(code, fvtFieldValue);
  value->SetFieldName("code");
  Query->First();
  EXPECT_EQ(Grid->FooterValueText(0, code), "C1");
}

// A filter changed by code, not through the grid: the sums used to stay those of the former
// records until the next scroll, as the dataset's new records came without a scroll notice.
TEST_F(DBGridWubCellLookTest, SumsFollowAFilterChangedByCodeAtOnce) {
  OpenSummedLines();
  TColumnWub* qty = Grid->GetColumns()->GetItem(1);
  Footer(qty, fvtSum);
  std::vector<String> painted;
  Grid->SetOnGetFooterParams(TGetFooterParamsEventWub::FromFunction(
      [&](TObject*, Integer, Integer, TColumnWub* Column, TFont*, TColor&, TAlignment&, TGridDrawState, String& Text) {
        if (Column == qty) painted.push_back(Text);
      }));
  Show();
  struct Case {
    const char* change;
    std::function<void()> apply;
    const char* sum;
  };
  const Case cases[] = {
      {"filter on", [&] { Query->SetFilter("qty > 20"), Query->SetFiltered(true); }, "120"},
      {"other filter text", [&] { Query->SetFilter("qty > 40"); }, "50"},
      {"a filter no record passes", [&] { Query->SetFilter("qty > 50"); }, "0"},
      {"filter off", [&] { Query->SetFiltered(false); }, "150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    EXPECT_EQ(Grid->FooterValueText(0, qty), c.sum);
    painted.clear();
    Pump();
    EXPECT_EQ(painted, std::vector<String>{c.sum}) << "the footer is painted anew";
  }
}

TEST_F(DBGridWubCellLookTest, ASumWithoutItsFieldShowsZero) {
  TColumnWub* qty = AddColumn("qty");
  Footer(qty, fvtSum);
  EXPECT_EQ(Grid->FooterValueText(0, qty), "0");
  Footer(qty, fvtCount);
  EXPECT_EQ(Grid->FooterValueText(0, qty), "0");
}

// A field a footer sums, freed while its dataset stays open (a form dropping a persistent field):
// the footer shows 0, and the edits and posts of the dataset, which succeed without the field, are
// not reported as failed on it, nor is a later filter change. A field of that name added again is
// summed again, and freeing it once more is as quiet; so is freeing a field the dataset owns and no
// column shows.
TEST_F(DBGridWubCellLookTest, AFreedSummedFieldLeavesEditsAndPostsUnreported) {
  Orders.AddLines(5);
  Query = Orders.Query("SELECT id, code, qty FROM lines ORDER BY id");
  auto makeField = [&](TField* Field, const String& Name) {
    Field->SetFieldName(Name);
    Field->SetDataSet(Query);
    return Field;
  };
  makeField(new TIntegerField(Form), "id");
  makeField(new TWideStringField(Form), "code")->SetSize(30);
  Grid->SetFooterRowCount(1);
  Grid->GetSumList()->SetActive(true);
  TColumnWub* code = AddColumn("code", 60);
  TColumnWub* qty = AddColumn("qty", 60);
  Source->SetDataSet(Query);
  Grid->SetDataSource(Source);
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Show();
  struct Case {
    const char* name;
    TFooterValueType type;
    const char* whole;
    bool locked;
    TComponent* fieldOwner;
    TColumnWub* footed;
  };
  const Case cases[] = {
      {"sum", fvtSum, "150", false, Form, qty},
      {"average", fvtAvg, "30", false, Form, qty},
      {"sum freed inside an update lock", fvtSum, "150", true, Form, qty},
      {"sum under another column of a field the dataset owns", fvtSum, "150", false, Query, code},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Query->Close();
    TField* qtyField = makeField(new TFloatField(c.fieldOwner), "qty");
    Footer(c.footed, c.type)->SetFieldName(c.footed == qty ? "" : "qty");
    if (c.footed != qty) {  // the qty column shows another field, so no column holds the summed one
      Footer(qty, fvtNon);
      qty->SetFieldName("id");
    }
    Query->Open();
    ASSERT_EQ(Grid->FooterValueText(0, c.footed), c.whole);
    if (c.locked) Grid->BeginUpdateLock();
    delete qtyField;
    if (c.locked) Grid->EndUpdateLock();
    EXPECT_EQ(Grid->FooterValueText(0, c.footed), "0");
    Grid->SetFocus();
    const Integer edited = Query->GetRecNo();
    TypeText("X");
    PressKey(VK_RETURN);
    PressKey(VK_DOWN);
    EXPECT_EQ(reported, std::vector<String>{});
    EXPECT_EQ(Query->GetState(), dsBrowse);
    EXPECT_EQ(Query->GetRecNo(), edited + 1);
    Query->SetFilter("code <> 'C5'");
    Query->SetFiltered(true);
    Query->SetFiltered(false);
    EXPECT_EQ(reported, std::vector<String>{});
    EXPECT_EQ(Grid->FooterValueText(0, c.footed), "0");
    Query->SetRecNo(edited);
    EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "X") << "the edit was posted";
    reported.clear();
  }
}

TEST_F(DBGridWubCellLookTest, RaisedCellsFollowTheThreeDOptions) {
  OpenSummedLines();
  Show();
  Grid->SetFrozenCols(1);
  ASSERT_GT(Grid->GetRowCount(), 3);
  const Integer footerRow = Grid->GetRowCount();
  struct Case {
    TDBGridWubOptions options;
    Integer col, row;
    bool fixed, raised;
  };
  const Case cases[] = {
      {{dghFixed3D}, 0, 2, true, true},           {{dghFixed3D}, 1, 0, true, true},
      {{dghFixed3D}, 1, 2, false, false},         {{}, 0, 2, true, false},
      {{dghFooter3D}, 1, footerRow, false, true}, {{dghData3D}, 2, 2, false, true},
      {{dghData3D}, 2, footerRow, false, false},  {{dghFrozen3D}, 1, 2, false, true},
      {{dghFrozen3D}, 2, 2, false, false},
  };
  for (const Case& c : cases) {
    Grid->SetOptionsWub(c.options);
    TGridDrawState state = c.fixed ? TGridDrawState{gdFixed} : TGridDrawState{};
    EXPECT_EQ(Grid->IsCell3D(c.col, c.row, TRect(), state), c.raised) << c.col << "," << c.row;
  }
}

TEST_F(DBGridWubCellLookTest, WithoutFocusTheCurrentRowIsShadowAndOtherSelectedRowsFace) {
  OpenSummedLines();
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgAlwaysShowSelection});
  TFont font;
  font.SetColor(clBlack);
  TColor background = clWindow;
  Integer currentDataRow = Grid->GetRow() - Grid->GetFixedRowCount();
  ASSERT_TRUE(Grid->GetHighlightColors(currentDataRow, {}, background, &font));
  EXPECT_EQ(background, clBtnShadow);
  EXPECT_EQ(font.GetColor(), clHighlightText);
  font.SetColor(clBlack);
  background = clWindow;
  ASSERT_TRUE(Grid->GetHighlightColors(currentDataRow + 1, {gdSelected}, background, &font));
  EXPECT_EQ(background, clBtnFace);
  EXPECT_EQ(font.GetColor(), clBlack);
  EXPECT_FALSE(Grid->GetHighlightColors(currentDataRow + 2, {}, background, &font));
  Show();
  Grid->SetFocus();
  background = clWindow;
  ASSERT_TRUE(Grid->GetHighlightColors(currentDataRow + 1, {gdSelected}, background, &font));
  EXPECT_EQ(background, clHighlight);
  EXPECT_EQ(font.GetColor(), clHighlightText);
}

}  // namespace
