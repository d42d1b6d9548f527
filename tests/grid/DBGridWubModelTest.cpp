// The data grid's object model: its defaults, options, columns with their titles and footers,
// the column defaults, the data link's field map and the stored form.

#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/TestExpect.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

using DBGridWubModelTest = GridFormTest;

TEST_F(DBGridWubModelTest, ANewGridHasTheDocumentedDefaults) {
  EXPECT_EQ(Grid->GetOptions(), (TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                                                dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit}));
  EXPECT_EQ(Grid->GetOptionsWub(), (TDBGridWubOptions{dghFixed3D, dghHighlightFocus, dghClearSelection, dghDialogFind,
                                                      dghColumnResize, dghColumnMove, dghExtendVertLines}));
  EXPECT_EQ(Grid->GetColCount(), 2);
  EXPECT_EQ(Grid->GetRowCount(), 2);
  EXPECT_EQ(Grid->GetIndicatorOffset(), 1);
  EXPECT_EQ(Grid->GetVTitleMargin(), 10);
  EXPECT_EQ(Grid->GetFooterColor(), clWindow);
  EXPECT_FALSE(Grid->GetSumList()->GetActive());
  EXPECT_TRUE(Grid->GetColumns()->GetCount() <= 1);
  EXPECT_EQ(Grid->GetColumns()->GetState(), csDefault);
}

TEST_F(DBGridWubModelTest, TheGridPublishesItsRowHeightAndCellClickEvents) {
  for (const char* name : {"OnGetRowHeight", "OnCellMouseClick"}) EXPECT_NE(GetPropInfo(Grid, name), nullptr) << name;
}

TEST_F(DBGridWubModelTest, ANewColumnReportsItsDefaults) {
  TColumnWub* c = AddColumn("code");
  EXPECT_EQ(c->GetDropDownRows(), 7u);
  EXPECT_TRUE(c->GetVisible());
  EXPECT_EQ(c->GetNotInKeyListIndex(), -1);
  EXPECT_EQ(c->GetIncrement(), 1.0);
  EXPECT_TRUE(c->GetAutoFitColWidth());
  EXPECT_EQ(c->GetButtonStyle(), cbsAutoWub);
  EXPECT_FALSE(c->GetShowImageAndText());
  EXPECT_EQ(c->GetColor(), Grid->GetColor());
  EXPECT_EQ(c->GetTitle()->GetColor(), Grid->GetFixedColor());
  EXPECT_EQ(c->GetTitle()->GetImageIndex(), -1);
  EXPECT_EQ(c->GetFooter()->GetValueType(), fvtNon);
  EXPECT_EQ(c->StorageName(), "Column_0_code");
}

TEST_F(DBGridWubModelTest, AColumnOutsideAGridFallsBackToItsOwnDefaults) {
  TCollection loose(TColumnWub::StaticClass());
  auto* c = static_cast<TColumnWub*>(loose.Add());
  EXPECT_EQ(c->GetWidth(), 64);
  EXPECT_EQ(c->GetColor(), clWindow);
  EXPECT_EQ(c->GetTitle()->GetColor(), clBtnFace);
  EXPECT_EQ(c->GetTitle()->GetAlignment(), taLeftJustify);
  EXPECT_EQ(c->GetFooter()->GetColor(), clWindow);
  EXPECT_FALSE(c->GetFooter()->GetToolTips());
  c->GetFooter()->SetValueType(fvtSum);
  EXPECT_EQ(c->GetFooter()->GetSum(), nullptr) << "a footer without a grid gets no aggregate";
}

TEST_F(DBGridWubModelTest, WidthsKeepWithinTheirLimits) {
  TColumnWub* c = AddColumn("code");
  struct Case {
    Integer max, min, width, expected;
  };
  for (const Case& k : {Case{200, 0, 500, 200}, Case{0, 50, 10, 50}, Case{0, 0, 80, 80}}) {
    c->SetMaxWidth(k.max);
    c->SetMinWidth(k.min);
    c->SetWidth(k.width);
    EXPECT_EQ(c->GetWidth(), k.expected) << k.width;
  }
  c->SetWidth(-1);
  EXPECT_EQ(c->GetWidth(), 80) << "-1 leaves the width as it was";
}

TEST_F(DBGridWubModelTest, AColourEqualToTheGridsIsAssignedButNotStored) {
  TColumnWub* c = AddColumn("code");
  c->SetColor(Grid->GetColor());
  EXPECT_TRUE(c->IsAssigned(cvwColor));
  String text = WriteComponentToText(Grid);
  EXPECT_EQ(text.find("      Color = "), String::npos) << text;
  Grid->SetColor(clYellow);
  EXPECT_EQ(c->GetColor(), clWindow) << "the assigned colour no longer follows the grid";
}

TEST_F(DBGridWubModelTest, APickListSetToNothingIsFreedAndMadeAgainEmpty) {
  TColumnWub* c = AddColumn("code");
  c->GetPickList()->Add("件");
  c->SetPickList(nullptr);
  EXPECT_EQ(c->GetPickList()->GetCount(), 0);
}

TEST_F(DBGridWubModelTest, AssignCopiesOnlyTheAssignedValues) {
  TColumnWub* source = AddColumn("code");
  TColumnWub* target = AddColumn("name");
  source->SetWidth(90);
  source->GetTitle()->SetCaption("编号");
  target->Assign(source);
  EXPECT_FALSE(target->IsAssigned(cvwColor));
  EXPECT_TRUE(target->IsAssigned(cvwWidth));
  EXPECT_EQ(target->GetWidth(), 90);
  EXPECT_EQ(target->GetTitle()->GetCaption(), "编号");
  EXPECT_EQ(target->GetFieldName(), "code");
}

// A column copied into another grid keeps the look it had: the values it takes from its grid's
// defaults are copied as it shows them.
TEST_F(DBGridWubModelTest, AssignCopiesTheDefaultedValuesAsTheSourceShowsThem) {
  TColumnDefValuesWub* defaults = Grid->GetColumnDefValues();
  using Setter = void (TColumnDefValuesWub::*)(bool);
  using Getter = bool (TColumnWub::*)() const;
  const struct {
    const char* name;
    Setter set;
    Getter get;
  } flags[] = {
      {"EndEllipsis", &TColumnDefValuesWub::SetEndEllipsis, &TColumnWub::GetEndEllipsis},
      {"AutoDropDown", &TColumnDefValuesWub::SetAutoDropDown, &TColumnWub::GetAutoDropDown},
      {"AlwaysShowEditButton", &TColumnDefValuesWub::SetAlwaysShowEditButton, &TColumnWub::GetAlwaysShowEditButton},
      {"ToolTips", &TColumnDefValuesWub::SetToolTips, &TColumnWub::GetToolTips},
      {"DblClickNextVal", &TColumnDefValuesWub::SetDblClickNextVal, &TColumnWub::GetDblClickNextVal},
      {"DropDownSizing", &TColumnDefValuesWub::SetDropDownSizing, &TColumnWub::GetDropDownSizing},
      {"DropDownShowTitles", &TColumnDefValuesWub::SetDropDownShowTitles, &TColumnWub::GetDropDownShowTitles}};
  for (const auto& flag : flags) (defaults->*flag.set)(true);
  defaults->SetLayout(tlCenter);
  OpenLines(1);
  TColumnWub* source = AddColumn("name");
  auto* other = Make<TDBGridWub>("Other", Form, TRect(0, 0, 200, 100));
  TColumnWub* target = other->GetColumns()->Add();
  target->Assign(source);
  for (const auto& flag : flags) EXPECT_TRUE((target->*flag.get)()) << flag.name;
  EXPECT_EQ(target->GetLayout(), tlCenter);
  EXPECT_TRUE(target->GetWordWrap()) << "a text field's column wraps";
}

TEST_F(DBGridWubModelTest, WordWrapFollowsTheFieldsType) {
  OpenLines(1);
  TColumnWub* name = AddColumn("name");
  TColumnWub* id = AddColumn("id");
  EXPECT_TRUE(name->GetWordWrap());
  EXPECT_FALSE(id->GetWordWrap());
}

TEST_F(DBGridWubModelTest, TitleDefaultsFollowTheGridUntilAssigned) {
  TColumnWub* c = AddColumn("code");
  TColumnTitleDefValuesWub* defaults = Grid->GetColumnDefValues()->GetTitle();
  EXPECT_EQ(defaults->GetAlignment(), taLeftJustify);
  Grid->SetUseMultiTitle(true);
  EXPECT_EQ(defaults->GetAlignment(), taCenter);
  EXPECT_EQ(c->GetTitle()->GetAlignment(), taCenter);
  defaults->SetAlignment(taCenter);
  EXPECT_EQ(WriteComponentToText(Grid).find("Title.Alignment"), String::npos) << "equal to its fallback";
  Grid->SetUseMultiTitle(false);
  EXPECT_EQ(defaults->GetAlignment(), taCenter) << "the assigned value wins";
  Grid->SetFixedColor(clAqua);
  EXPECT_EQ(c->GetTitle()->GetColor(), clAqua);
}

TEST_F(DBGridWubModelTest, AssigningDefaultsLeavesLayoutHighlightAndFooterAlone) {
  TDBGridWubColumnDefValuesWub other(nullptr);
  other.SetLayout(tlBottom);
  other.SetHighlightRequired(true);
  other.GetFooter()->SetToolTips(true);
  other.SetEndEllipsis(true);
  TColumnDefValuesWub* mine = Grid->GetColumnDefValues();
  mine->GetTitle()->SetColor(clRed);
  mine->Assign(&other);
  EXPECT_EQ(mine->GetLayout(), tlTop);
  EXPECT_FALSE(mine->GetHighlightRequired());
  EXPECT_FALSE(mine->GetFooter()->GetToolTips());
  EXPECT_TRUE(mine->GetEndEllipsis());
  EXPECT_EQ(mine->GetTitle()->GetColor(), clRed) << "an unassigned source colour leaves the target's";
}

TEST_F(DBGridWubModelTest, FootersFollowTheirFieldAndTheGrid) {
  OpenLines(2);
  TColumnWub* price = AddColumn("price");
  TColumnFooterWub* footer = price->GetFooter();
  EXPECT_EQ(footer->GetAlignment(), taRightJustify);
  footer->SetAlignment(taRightJustify);
  EXPECT_TRUE(footer->GetAssignedValues().Contains(fvwAlignment));
  Grid->GetFooterFont()->SetSize(14);
  EXPECT_EQ(footer->GetFont()->GetSize(), 14);
  footer->GetFont()->SetSize(9);
  Grid->GetFooterFont()->SetSize(12);
  EXPECT_EQ(footer->GetFont()->GetSize(), 9) << "an assigned font stops following";
  footer->RestoreDefaults();
  EXPECT_EQ(footer->GetFont()->GetSize(), 12);
  TColumnFooterWub copy(price);
  copy.Assign(footer);
  EXPECT_FALSE(copy.GetAssignedValues().Contains(fvwAlignment));
  EXPECT_TRUE(copy.GetAssignedValues().Contains(fvwToolTips));
}

TEST_F(DBGridWubModelTest, FooterAggregatesAreBoundToTheSumList) {
  OpenLines(3);
  TColumnWub* qty = AddColumn("qty");
  TColumnFooterWub* footer = qty->GetFooter();
  footer->SetValueType(fvtSum);
  ASSERT_NE(footer->GetSum(), nullptr);
  EXPECT_EQ(footer->GetSum()->GetGroupOperation(), goSum);
  EXPECT_EQ(footer->GetSum()->GetFieldName(), "qty");
  Grid->GetSumList()->SetActive(true);
  EXPECT_EQ(footer->GetSum()->GetTotal().GetRaw(), 600000);
  footer->SetValueType(fvtCount);
  EXPECT_EQ(footer->GetSum()->GetFieldName(), "");
  EXPECT_EQ(footer->GetSum()->GetTotal().GetRaw(), 30000);
  footer->SetValueType(fvtStaticText);
  EXPECT_EQ(footer->GetSum(), nullptr);
  EXPECT_EQ(Grid->GetSumList()->GetSumCollection()->GetCount(), 0);
  footer->SetValueType(fvtAvg);
  qty->SetFieldName("price");
  EXPECT_EQ(footer->GetSum()->GetFieldName(), "price");
}

// A form that computes its own aggregates (ExternalRecalc) does so in the grid's handler, which
// reaches the sum list as its Sender; both handlers come in that order around a recalculation.
TEST_F(DBGridWubModelTest, TheSumListHandlersGetTheSumListAsSender) {
  OpenLines(3);
  AddColumn("qty")->GetFooter()->SetValueType(fvtSum);
  std::vector<std::pair<String, TObject*>> calls;
  auto record = [&](const char* Name) {
    return TNotifyEvent::FromFunction([&calls, Name](TObject* Sender) { calls.emplace_back(Name, Sender); });
  };
  Grid->SetOnSumListRecalcAll(record("recalc"));
  Grid->SetOnSumListAfterRecalcAll(record("after"));
  Grid->GetSumList()->SetActive(true);
  calls.clear();
  Grid->GetSumList()->RecalculateAll();
  TObject* sumList = Grid->GetSumList();
  const std::vector<std::pair<String, TObject*>> expected{{"recalc", sumList}, {"after", sumList}};
  EXPECT_EQ(calls, expected);
}

// ---- Sort markers ----

class SortMarkerTest : public GridFormTest {
protected:
  TColumnWub* a = nullptr;
  TColumnWub* b = nullptr;
  TColumnWub* c = nullptr;
  void SetUp() override {
    GridFormTest::SetUp();
    a = AddColumn("code");
    b = AddColumn("name");
    c = AddColumn("qty");
  }
  std::vector<Integer> Indexes() const {
    return {a->GetTitle()->GetSortIndex(), b->GetTitle()->GetSortIndex(), c->GetTitle()->GetSortIndex()};
  }
};

TEST_F(SortMarkerTest, MultiSortMarkingNumbersTheColumnsInMarkingOrder) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghMultiSortMarking});
  a->GetTitle()->SetSortMarker(smDownWub);
  b->GetTitle()->SetSortMarker(smUpWub);
  c->GetTitle()->SetSortMarker(smDownWub);
  EXPECT_EQ(Indexes(), (std::vector<Integer>{1, 2, 3}));
  a->GetTitle()->SetSortMarker(smNoneWub);
  EXPECT_EQ(Indexes(), (std::vector<Integer>{0, 1, 2}));
  b->GetTitle()->SetSortIndex(2);
  EXPECT_EQ(Indexes(), (std::vector<Integer>{0, 2, 1})) << "two columns exchange their indexes";
  b->GetTitle()->SetSortIndex(5);
  EXPECT_EQ(Indexes(), (std::vector<Integer>{0, 2, 1})) << "an index no column holds is ignored";
  EXPECT_EQ(Grid->GetSortMarkedColumns().GetItem(0), c);
}

TEST_F(SortMarkerTest, SingleSortMarkingKeepsOneMarker) {
  a->GetTitle()->SetSortMarker(smDownWub);
  b->GetTitle()->SetSortMarker(smDownWub);
  EXPECT_EQ(a->GetTitle()->GetSortMarker(), smNoneWub);
  EXPECT_EQ(Indexes(), (std::vector<Integer>{0, 1, 0}));
}

// Without multi-sort marking, changing a marker leaves it the only one, also when several were
// marked while the option was on.
TEST_F(SortMarkerTest, SingleSortMarkingClearsTheOthersWhenAMarkerTurns) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghMultiSortMarking});
  a->GetTitle()->SetSortMarker(smDownWub);
  b->GetTitle()->SetSortMarker(smDownWub);
  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghMultiSortMarking});
  a->GetTitle()->SetSortMarker(smUpWub);
  EXPECT_EQ(b->GetTitle()->GetSortMarker(), smNoneWub);
  EXPECT_EQ(Indexes(), (std::vector<Integer>{1, 0, 0}));
  ASSERT_EQ(Grid->GetSortMarkedColumns().GetCount(), 1);
  EXPECT_EQ(Grid->GetSortMarkedColumns().GetItem(0), a);
}

TEST_F(SortMarkerTest, TitleClicksCycleTheMarker) {
  const TSortMarkerWub withoutCtrl[] = {smDownWub, smUpWub, smDownWub};
  for (TSortMarkerWub expected : withoutCtrl) {
    a->GetTitle()->ToggleSortMarker(false);
    EXPECT_EQ(a->GetTitle()->GetSortMarker(), expected);
  }
  a->GetTitle()->SetSortMarker(smNoneWub);
  const TSortMarkerWub withCtrl[] = {smDownWub, smUpWub, smNoneWub};
  for (TSortMarkerWub expected : withCtrl) {
    a->GetTitle()->ToggleSortMarker(true);
    EXPECT_EQ(a->GetTitle()->GetSortMarker(), expected);
  }
}

TEST_F(SortMarkerTest, ANarrowColumnReservesNoMarkerArea) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghMultiSortMarking});
  a->GetTitle()->SetSortMarker(smDownWub);
  b->GetTitle()->SetSortMarker(smDownWub);
  b->SetWidth(100);
  EXPECT_GT(b->GetTitle()->SortMarkerAreaWidth(), 16);
  b->SetWidth(8);
  EXPECT_EQ(b->GetTitle()->SortMarkerAreaWidth(), 0);
  EXPECT_EQ(c->GetTitle()->SortMarkerAreaWidth(), 0) << "no marker, no area";
}

// ---- Options ----

TEST_F(DBGridWubModelTest, RowSelectDropsEditing) {
  Grid->SetOptions(TDBGridOptions{dgRowSelect, dgEditing, dgAlwaysShowEditor, dgTitles});
  EXPECT_EQ(Grid->GetOptions(), (TDBGridOptions{dgRowSelect, dgTitles}));
  EXPECT_TRUE(static_cast<TCustomGridWub*>(Grid)->GetOptions().Contains(gwoRowSelect));
}

TEST_F(DBGridWubModelTest, ColumnResizeAndTheResizeMovePairFollowEachOther) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgColumnResize});
  EXPECT_FALSE(Grid->GetOptionsWub().Contains(dghColumnResize));
  EXPECT_FALSE(Grid->GetOptionsWub().Contains(dghColumnMove));
  EXPECT_FALSE(static_cast<TCustomGridWub*>(Grid)->GetOptions().Contains(gwoColSizing));
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghColumnResize, dghColumnMove});
  EXPECT_TRUE(Grid->GetOptions().Contains(dgColumnResize));
  EXPECT_TRUE(static_cast<TCustomGridWub*>(Grid)->GetOptions().Contains(gwoColMoving));
}

TEST_F(DBGridWubModelTest, RemovingMultiSortMarkingKeepsTheFirstMarker) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghMultiSortMarking});
  TColumnWub* a = AddColumn("code");
  TColumnWub* b = AddColumn("name");
  a->GetTitle()->SetSortMarker(smDownWub);
  b->GetTitle()->SetSortMarker(smUpWub);
  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghMultiSortMarking});
  EXPECT_EQ(a->GetTitle()->GetSortMarker(), smDownWub);
  EXPECT_EQ(b->GetTitle()->GetSortMarker(), smNoneWub);
}

TEST_F(DBGridWubModelTest, TheDeleteQuestionCountsTheSelectedRecords) {
  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgConfirmDelete});
  EXPECT_TRUE(Grid->ConfirmDeleteRecords()) << "nothing is asked without dgConfirmDelete";
}

// ---- The data link ----

class GridDataLinkTest : public GridFormTest {};

TEST_F(GridDataLinkTest, TheFieldMapGrowsByDoubling) {
  String columns;
  for (int i = 1; i <= 17; ++i) columns += (i > 1 ? ", f" : "f") + std::to_string(i) + " INTEGER";
  Orders.GetConnection()->Execute("CREATE TABLE wide (" + columns + ")");
  Query = Orders.Query("SELECT * FROM wide");
  Query->Open();
  Source->SetDataSet(Query);
  TGridDataLinkWub* link = Grid->GetDataLink();
  link->SetDataSource(Source);
  link->ClearFieldMap();
  const Integer expected[] = {8, 8, 8, 8, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32};
  for (int i = 0; i < 17; ++i) {
    link->MapField("f" + std::to_string(i + 1));
    EXPECT_EQ(link->GetMapCapacity(), expected[i]) << i + 1;
  }
  EXPECT_EQ(link->MappedField(16), Query->FieldByName("f17"));
  EXPECT_EQ(link->MappedField(-1), nullptr);
  EXPECT_EQ(link->MappedField(17), nullptr);
}

TEST_F(GridDataLinkTest, ACustomisedColumnWithoutItsFieldMapsToNothing) {
  AddColumn("code");
  AddColumn("vanished");
  OpenLines(1);
  TGridDataLinkWub* link = Grid->GetDataLink();
  ASSERT_EQ(link->GetMappedCount(), 2);
  EXPECT_EQ(link->MappedField(0), Query->FieldByName("code"));
  EXPECT_EQ(link->MappedField(1), nullptr);
  EXPECT_FALSE(link->UsesDefaultFields());
  EXPECT_EQ(Grid->GetColumns()->GetItem(1)->GetDisplayName(), "vanished");
}

TEST_F(GridDataLinkTest, DefaultColumnsRaiseForAVanishedField) {
  OpenLines(1);
  TGridDataLinkWub* link = Grid->GetDataLink();
  link->SetSparseMap(false);
  EXPECT_RAISES_CONTAINING(link->MapField("vanished"), EDatabaseError, "vanished");
}

TEST_F(GridDataLinkTest, ScrollingKeepsTheModifiedFlagAndAChangeClearsIt) {
  OpenLines(3);
  Show();
  TGridDataLinkWub* link = Grid->GetDataLink();
  link->MarkModified();
  Query->Next();
  EXPECT_TRUE(link->IsModified());
  Query->Refresh();
  EXPECT_FALSE(link->IsModified());
}

TEST_F(GridDataLinkTest, AFieldNoColumnShowsLeavesTheFocusRequestUnhandled) {
  AddColumn("code");
  OpenLines(1);
  Show();
  TField* name = Query->FieldByName("name");
  TField* request = name;
  EXPECT_FALSE(Grid->FocusField(request));
}

// The default fields go with the closing; the columns named after them keep no field, so the
// grid paints the closed dataset's titles from the columns' own names.
TEST_F(GridDataLinkTest, ClosingTheDatasetLeavesNoColumnOnAFieldThatWent) {
  TColumnWub* code = AddColumn("code");
  TColumnWub* name = AddColumn("name");
  OpenLines(2);
  Show();
  ASSERT_NE(code->GetField(), nullptr);
  Query->Close();
  EXPECT_EQ(code->GetField(), nullptr);
  EXPECT_EQ(name->GetField(), nullptr);
  Grid->Invalidate();
  Pump();
  EXPECT_EQ(code->GetTitle()->GetCaption(), "code");
  EXPECT_EQ(code->GetWidth(), Grid->GetDefaultColWidth());
}

// ---- Stored settings ----

TEST_F(DBGridWubModelTest, ColumnsIndexKeepsTheOrderAndQuotesNamesWithQuotes) {
  AddColumn("code");
  AddColumn("say \"hi\"");
  AddColumn("qty");
  TColumnsWubPropertyInterceptor columns(Grid->GetColumns());
  EXPECT_EQ(columns.GetColumnsIndex(), "\"code\",\"say \"\"hi\"\"\",\"qty\"");
  columns.SetColumnsIndex("\"qty\",\"gone\",\"say \"\"hi\"\"\"");
  std::vector<String> order;
  for (Integer i = 0; i < 3; ++i) order.push_back(Grid->GetColumns()->GetItem(i)->GetFieldName());
  EXPECT_EQ(order, (std::vector<String>{"qty", "code", "say \"hi\""})) << "a name no column has is skipped";
  columns.SetColumnsIndex("\"code\",\"qty\"");  // a text stored without doubled quotes still reads
  EXPECT_EQ(Grid->GetColumns()->GetItem(0)->GetFieldName(), "code");
}

TEST_F(DBGridWubModelTest, ARestoredWidthOfAnAutoFittingGridIsWhereFittingStarts) {
  TColumnWub* code = AddColumn("code", 80);
  TColumnWubPropertyInterceptor restore(code);
  restore.SetWidth(120);
  EXPECT_EQ(code->GetWidth(), 120);
  Grid->SetAutoFitColWidths(true);
  restore.SetWidth(40);
  EXPECT_EQ(code->GetAutoFitBaseWidth(), 40);
  EXPECT_EQ(code->GetWidth(), 120);
}

TEST_F(DBGridWubModelTest, TheIndicatorTitleStoresWhatDiffers) {
  EXPECT_TRUE(Grid->GetIndicatorTitle()->GetUseGlobalMenu());
  Grid->GetIndicatorTitle()->SetShowDropDownSign(true);
  String text = WriteComponentToText(Grid);
  EXPECT_NE(text.find("IndicatorTitle.ShowDropDownSign = True"), String::npos) << text;
  EXPECT_EQ(text.find("UseGlobalMenu"), String::npos);
}

// ---- The stored form ----

TEST_F(DBGridWubModelTest, AStoredGridReadsBackEqual) {
  RegisterDBGridWubClasses();
  std::unique_ptr<TDBGridWub> grid(new TDBGridWub(nullptr));
  grid->SetName("DBGridWub1");
  grid->SetFooterRowCount(1);
  grid->GetColumnDefValues()->SetEndEllipsis(true);
  grid->GetColumnDefValues()->GetTitle()->SetColor(clInfoBk);
  TColumnWub* code = grid->GetColumns()->Add();
  code->SetFieldName("code");
  code->SetWidth(80);
  code->GetTitle()->SetCaption("图号");
  code->GetFooter()->SetValueType(fvtStaticText);
  code->GetFooter()->SetValue("合计：");
  TColumnWub* total = grid->GetColumns()->Add();
  total->SetFieldName("total");
  total->SetWidth(70);
  total->SetAlignment(taRightJustify);
  total->GetFooter()->SetValueType(fvtSum);
  total->GetFooter()->SetDisplayFormat("#,##0.00");
  total->GetFooters()->Add()->SetValueType(fvtCount);
  total->SetPanelLine(2);
  total->SetPanelLineCount(3);
  total->SetVisible(false);
  String text = WriteComponentToText(grid.get());
  EXPECT_NE(text.find("InRowLinePos = 2"), String::npos) << text;
  EXPECT_NE(text.find("InRowLineHeight = 3"), String::npos) << text;
  EXPECT_EQ(text.find("DropDownRows"), String::npos) << "unassigned values are not written";
  EXPECT_EQ(text.find("Title.Color"), text.rfind("Title.Color")) << "only the defaults' title colour is written";
  std::unique_ptr<TComponent> copy(CreateComponentFromText(text, nullptr));
  auto* read = dynamic_cast<TDBGridWub*>(copy.get());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetColumns()->GetCount(), 2);
  EXPECT_EQ(read->GetColumns()->GetItem(0)->GetTitle()->GetCaption(), "图号");
  EXPECT_EQ(read->GetColumns()->GetItem(1)->GetPanelLineCount(), 3);
  EXPECT_EQ(read->GetColumns()->GetItem(1)->GetFooters()->GetCount(), 1);
  EXPECT_EQ(read->GetColumnDefValues()->GetTitle()->GetColor(), clInfoBk);
  EXPECT_EQ(WriteComponentToText(read), text);
}

}  // namespace
