// The lookup column's drop-down data grid under a person's keys and clicks, on a grid over the
// program's own database: the order lines' processing company picked from the company table by a
// lookup field. Alt+Down opens the column's drop-down grid sized by DropDownRows and DropDownWidth,
// the list keys browse it, Enter writes the chosen record's key, Escape restores, a click picks,
// the special row stands for no company, a resized list is remembered by its column; and the
// column's drop-down box reaches the drop-down grid's own settings.

#include <gtest/gtest.h>

#include <algorithm>

#include "grid/data/DBGridWubInplaceEdit.h"
#include "grid/data/DBLookupGridsWub.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/TestInput.h"
#include "tests/application/ApplicationGridFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBGridWubLookupDropDownTest : public ApplicationGridsTest {
protected:
  TADOQuery* Companies = nullptr;
  TADOQuery* Orders = nullptr;
  TDataSource* OrderSource = nullptr;
  TColumnWub* Company = nullptr;

  // The order's lines with their company code 加工单位 and, by a lookup field, the company's
  // contact 联系人 shown in the column "厂家联系人" (the company table: 甲厂 张三, 乙厂 李四, 丙厂 王五).
  void SetUp() override {
    ApplicationGridsTest::SetUp();
    for (const char* c : {"'甲厂', '张三'", "'乙厂', '李四'", "'丙厂', '王五'"})
      Db.GetConnection()->Execute(String("INSERT INTO 外协件加工单加工单位 (加工单位, 联系人) VALUES (") + c + ")");
    Db.GetConnection()->Execute(String("UPDATE 外协件加工统计表 SET 加工单位 = '乙厂' WHERE 零件图号 = 'A-100'"));
    Companies = Db.Query("select 加工单位, 联系人 from 外协件加工单加工单位 order by 联系人");
    Companies->Open();
    Orders = Db.Query(String("select 零件图号, 加工单位 from 外协件加工统计表 where 编号='") + kOrder +
                      "' order by 零件图号");
    for (const char* name : {"零件图号", "加工单位"}) {
      auto* field = new TWideStringField(Form);
      field->SetFieldName(name);
      field->SetSize(30);
      field->SetDataSet(Orders);
    }
    auto* contact = new TWideStringField(Form);
    contact->SetFieldName("厂家联系人");
    contact->SetFieldKind(fkLookup);
    contact->SetKeyFields("加工单位");
    contact->SetLookupKeyFields("加工单位");
    contact->SetLookupResultField("联系人");
    contact->SetLookupDataSet(Companies);
    contact->SetSize(50);
    contact->SetDataSet(Orders);
    Orders->Open();
    OrderSource = new TDataSource(Form);
    OrderSource->SetDataSet(Orders);
    Grid->SetBounds(0, 0, 400, 200);
    AddColumn("零件图号", 90);
    Company = AddColumn("厂家联系人", 80);
    Grid->SetDataSource(OrderSource);
    Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgEditing});
  }
  // The editor on the first line's contact, its text selected.
  TDBGridInplaceEdit* EditCompany() {
    Show();
    Grid->SetFocus();
    Grid->SetSelectedIndex(Company->GetIndex());
    PressKey(VK_F2);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
    EXPECT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditStyle(), gesLookupList);
    editor->SelectAllText();
    return editor;
  }
  TPopupDataGridWub* OpenList(TDBGridInplaceEdit* Editor) {
    PressKey(VK_DOWN, MK_ALT);
    EXPECT_TRUE(Editor->IsListVisible());
    return Editor->GetLookupList();
  }
  String StoredCompany() { return Db.Stored(String("select 加工单位 from 外协件加工统计表 where 零件图号 = 'A-100'")); }
};

TEST_F(DBGridWubLookupDropDownTest, AltDownOpensTheColumnsDropDownGridAsHighAsItsRecords) {
  TDBGridInplaceEdit* editor = EditCompany();
  TPopupDataGridWub* list = OpenList(editor);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list, Company->GetDropDownDataGrid()) << "the column's own drop-down grid";
  EXPECT_TRUE(list->GetVisible());
  EXPECT_EQ(list->GetRowCount(), 3) << "three companies, fewer than DropDownRows 7";
  EXPECT_EQ(list->GetKeyValue().AsString(), "乙厂") << "the line's key is the current record";
  EXPECT_EQ(list->GetSelectedText(), "李四");
  EXPECT_EQ(list->GetWidth(), editor->GetWidth()) << "DropDownWidth 0: as wide as the cell";
  EXPECT_EQ(GetFocus(), editor->GetHandle()) << "the editor keeps the focus";
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  RECT cell{}, drop{};
  GetWindowRect(editor->GetHandle(), &cell);
  GetWindowRect(list->GetHandle(), &drop);
  EXPECT_EQ(drop.Top, cell.Bottom) << "under the cell";
  EXPECT_EQ(drop.Left, cell.Left);
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(list->GetVisible());

  Company->SetDropDownRows(2);
  list = OpenList(editor);
  EXPECT_EQ(list->GetRowCount(), 2) << "more records than DropDownRows";
  PressKey(VK_ESCAPE);
}

TEST_F(DBGridWubLookupDropDownTest, DropDownWidthFitsTheColumnsOrIsTakenButNeverNarrowerThanTheCell) {
  TDBGridInplaceEdit* editor = EditCompany();
  Company->SetLookupDisplayFields("联系人;加工单位");
  Company->GetDropDownBox()->SetAutoFitColWidths(false);
  Company->SetDropDownWidth(-1);
  TPopupDataGridWub* list = OpenList(editor);
  EXPECT_EQ(list->GetColumns()->GetCount(), 2);
  EXPECT_EQ(list->GetClientWidth(),
            std::max(list->TotalColumnsWidth(), editor->GetWidth() - (list->GetWidth() - list->GetClientWidth())));
  EXPECT_GE(list->GetWidth(), editor->GetWidth());
  PressKey(VK_ESCAPE);
  Company->SetDropDownWidth(300);
  list = OpenList(editor);
  EXPECT_EQ(list->GetWidth(), 300);
  PressKey(VK_ESCAPE);
  Company->SetDropDownWidth(20);
  list = OpenList(editor);
  EXPECT_EQ(list->GetWidth(), editor->GetWidth()) << "never narrower than the cell";
  PressKey(VK_ESCAPE);
}

TEST_F(DBGridWubLookupDropDownTest, TheListKeysBrowseEnterWritesTheKeyAndEscapeRestores) {
  TDBGridInplaceEdit* editor = EditCompany();
  OpenList(editor);
  PressKey(VK_DOWN);
  EXPECT_EQ(editor->GetText(), "王五") << "the browsed record shows in the cell";
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "李四") << "Escape restores";
  EXPECT_EQ(Orders->GetState(), dsBrowse);

  OpenList(editor);
  PressKey(VK_UP);
  PressKey(VK_UP);
  EXPECT_EQ(editor->GetText(), "张三");
  PressKey(VK_RETURN);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "张三");
  EXPECT_EQ(Grid->GetEditorValue().AsString(), "甲厂");
  EXPECT_TRUE(Grid->IsEditorShown()) << "the key that closed the list goes no further";
  PressKey(VK_DOWN);
  EXPECT_EQ(StoredCompany(), "甲厂") << "the key field is written and posted";
}

TEST_F(DBGridWubLookupDropDownTest, AClickOnARecordPicksIt) {
  TDBGridInplaceEdit* editor = EditCompany();
  TPopupDataGridWub* list = OpenList(editor);
  TRect third = list->CellRect(list->GetFixedCols(), list->GetFixedRowCount() + 2);
  ::Click(list->GetHandle(), third.Left + 5, (third.Top + third.Bottom) / 2);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetText(), "王五");
  EXPECT_EQ(GetFocus(), editor->GetHandle());
  EXPECT_EQ(Grid->GetEditorValue().AsString(), "丙厂");
  EXPECT_EQ(Orders->GetState(), dsEdit);
  EXPECT_TRUE(Grid->GetDataLink()->IsModified());
  PressKey(VK_DOWN);
  EXPECT_EQ(StoredCompany(), "丙厂");
}

TEST_F(DBGridWubLookupDropDownTest, TheSpecialRowStandsForNoCompany) {
  TSpecRowWub* none = Company->GetDropDownSpecRow();
  none->SetCellsText("(无)");
  none->SetVisible(true);
  TDBGridInplaceEdit* editor = EditCompany();
  TPopupDataGridWub* list = OpenList(editor);
  EXPECT_TRUE(list->GetSpecRow()->GetVisible()) << "the column's special row";
  PressKey(VK_UP);
  PressKey(VK_UP);
  EXPECT_TRUE(list->GetSpecRow()->GetSelected());
  EXPECT_EQ(editor->GetText(), "(无)");
  PressKey(VK_RETURN);
  PressKey(VK_DOWN);
  EXPECT_EQ(StoredCompany(), "") << "Null";
}

TEST_F(DBGridWubLookupDropDownTest, TypingMovesTheOpenListToTheRecordFound) {
  TDBGridInplaceEdit* editor = EditCompany();
  TPopupDataGridWub* list = OpenList(editor);
  editor->SelectAllText();
  TypeText("王");
  EXPECT_EQ(editor->GetText(), "王五");
  EXPECT_EQ(list->GetKeyValue().AsString(), "丙厂");
  PressKey(VK_RETURN);
  PressKey(VK_DOWN);
  EXPECT_EQ(StoredCompany(), "丙厂");
}

TEST_F(DBGridWubLookupDropDownTest, AResizedListIsRememberedByItsColumn) {
  Company->SetDropDownSizing(true);
  TDBGridInplaceEdit* editor = EditCompany();
  TPopupDataGridWub* list = OpenList(editor);
  EXPECT_TRUE(list->GetSizeGrip()->GetVisible()) << "DropDownSizing shows the grip";
  EXPECT_FALSE(list->IsSizedByUser());
  list->SetBounds(list->GetLeft(), list->GetTop(), 250, list->GetHeight() - list->ListRowHeight());
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Company->GetDropDownRows(), 2u);
  EXPECT_EQ(Company->GetDropDownWidth(), 250);
  OpenList(editor);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Company->GetDropDownWidth(), 250) << "an unsized list stores nothing";
}

TEST_F(DBGridWubLookupDropDownTest, AColumnDeletedWithItsListOpenLeavesTheEditorPlain) {
  TDBGridInplaceEdit* editor = EditCompany();
  OpenList(editor);
  delete Company;  // frees the column's drop-down grid under the open list
  Pump();
  EXPECT_EQ(editor->GetLookupList(), nullptr) << "the editor forgets the freed list";
  EXPECT_EQ(editor->GetActiveList(), nullptr);
  EXPECT_FALSE(editor->IsListVisible());
  EXPECT_EQ(editor->GetEditStyle(), gesPlain);
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(0, 250, 80, 20);
  Pump();
  other->SetFocus();  // the focus leaving closes what is open: nothing any more
  Pump();
  EXPECT_FALSE(editor->IsListVisible());
}

TEST_F(DBGridWubLookupDropDownTest, AClosedListFreedWithItsColumnIsForgotten) {
  AddColumn("加工单位", 60);
  TDBGridInplaceEdit* editor = EditCompany();
  OpenList(editor);
  PressKey(VK_ESCAPE);
  Company->GetCollection()->Delete(Company->GetIndex());
  Pump();
  EXPECT_EQ(editor->GetLookupList(), nullptr);
  EXPECT_EQ(editor->GetActiveList(), nullptr);
  Grid->SetFocus();
  PressKey(VK_DOWN, MK_ALT);  // opens nothing on the column now current
  EXPECT_FALSE(editor->IsListVisible());
}

// ==== The drop-down box ==========================================================================

TEST_F(DBGridWubLookupDropDownTest, TheDropDownBoxReachesTheDropDownGridsOwnSettings) {
  TColumnDropDownBoxWub* box = Company->GetDropDownBox();
  EXPECT_EQ(Company->FindLookupGrid(), nullptr) << "made on first use";
  box->SetOptions(TDBLookupGridWubOptions{dlgRowLinesWub, dlgAutoSortMarkingWub});
  TPopupDataGridWub* list = Company->GetDropDownDataGrid();
  EXPECT_EQ(list->GetLookupOptions(), (TDBLookupGridWubOptions{dlgRowLinesWub, dlgAutoSortMarkingWub}));
  EXPECT_TRUE(list->GetOptions().Contains(dgRowLines));
  EXPECT_TRUE(list->GetOptionsWub().Contains(dghAutoSortMarking));
  box->SetSortLocal(true);
  EXPECT_TRUE(list->GetSortLocal());
  EXPECT_EQ(box->GetColumns(), list->GetColumns());
  EXPECT_EQ(box->GetColumnDefValues(), list->GetColumnDefValues());
  EXPECT_NE(dynamic_cast<TDBLookupGridColumnDefValuesWub*>(box->GetColumnDefValues()), nullptr);

  TColumnDropDownBoxWub alone(nullptr);
  EXPECT_EQ(alone.GetColumns(), nullptr) << "no owner, no drop-down grid";
  EXPECT_EQ(alone.GetColumnDefValues(), nullptr);
  EXPECT_EQ(alone.GetOptions(), TDBLookupGridWubOptions{});
  EXPECT_FALSE(alone.GetSortLocal());
}

TEST_F(DBGridWubLookupDropDownTest, TheColumnsDropDownBoxEventsAreTheDropDownGrids) {
  EXPECT_FALSE(Company->GetOnDropDownBoxGetCellParams()) << "an unmade grid has no events";
  EXPECT_EQ(Company->FindLookupGrid(), nullptr) << "and reading them makes none";
  std::vector<String> painted;
  TObject* sender = nullptr;
  Company->SetOnDropDownBoxGetCellParams(TGetCellParamsEventWub::FromFunction(
      [&](TObject* Sender, TColumnWub* Column, TFont*, TColor& Background, TGridDrawState) {
        sender = Sender;
        painted.push_back(Column->GetField() ? Column->GetField()->GetText() : String());
        Background = clYellow;
      }));
  TPopupDataGridWub* list = Company->GetDropDownDataGrid();
  EXPECT_TRUE(list->GetOnGetCellParams()) << "setting one makes the grid and gives it the handler";
  EXPECT_TRUE(Company->GetOnDropDownBoxGetCellParams());
  Company->SetOnDropDownBoxTitleBtnClick(
      TDBGridWubTitleBtnClickEvent::FromFunction([](TObject*, Integer, TColumnWub*) {}));
  EXPECT_TRUE(list->GetOnTitleBtnClick());
  TDBGridInplaceEdit* editor = EditCompany();
  OpenList(editor);
  list->Repaint();
  Pump();
  EXPECT_EQ(sender, list) << "the drop-down grid paints its cells through the column's handler";
  EXPECT_NE(std::find(painted.begin(), painted.end(), "王五"), painted.end());
  PressKey(VK_ESCAPE);
}

TEST_F(DBGridWubLookupDropDownTest, AssigningABoxCopiesTheDropDownGridsUserColumns) {
  TColumnDropDownBoxWub* box = Company->GetDropDownBox();
  box->GetColumns()->Add()->SetFieldName("联系人");
  box->GetColumnDefValues()->SetEndEllipsis(true);
  box->SetUseMultiTitle(true);
  TColumnWub* other = AddColumn("加工单位", 60);
  other->GetDropDownBox()->Assign(box);
  TDBGridColumnsWub* copied = other->GetDropDownBox()->GetColumns();
  ASSERT_EQ(copied->GetCount(), 1);
  EXPECT_EQ(copied->GetState(), csCustomized);
  EXPECT_EQ(copied->GetItem(0)->GetFieldName(), "联系人");
  EXPECT_TRUE(other->GetDropDownBox()->GetColumnDefValues()->GetEndEllipsis());
  EXPECT_TRUE(other->GetDropDownBox()->GetUseMultiTitle());
  TColumnWub* plain = AddColumn("零件图号", 60);
  EXPECT_EQ(plain->FindLookupGrid(), nullptr);
  other->GetDropDownBox()->Assign(plain->GetDropDownBox());
  EXPECT_NE(copied->GetState(), csCustomized) << "a source without user columns leaves none";
}

TEST_F(DBGridWubLookupDropDownTest, TheLookupGridsColumnDefaultsPublishOnlyTheirThree) {
  TColumnDefValuesWub* defaults = Company->GetDropDownBox()->GetColumnDefValues();
  for (const char* name : {"EndEllipsis", "Title", "ToolTips"}) EXPECT_NE(GetPropInfo(defaults, name), nullptr) << name;
  for (const char* name : {"AutoDropDown", "Footer", "Layout", "HighlightRequired"})
    EXPECT_EQ(GetPropInfo(defaults, name), nullptr) << name;
}

// A stored grid writes nothing of drop-down grids never made, and a drop-down grid's columns,
// options and defaults read back.
TEST_F(DBGridWubLookupDropDownTest, TheDropDownGridsSettingsAreStoredWithTheColumn) {
  RegisterDBGridWubClasses();
  RegisterDBLookupGridsWubClasses();
  std::unique_ptr<TDBGridWub> grid(new TDBGridWub(nullptr));
  grid->SetName("DBGridWub1");
  TColumnWub* plain = grid->GetColumns()->Add();
  plain->SetFieldName("零件图号");
  String text = WriteComponentToText(grid.get());
  EXPECT_EQ(text.find("DropDownBox.Options"), String::npos) << text;
  EXPECT_EQ(text.find("DropDownBox.Columns"), String::npos) << text;
  EXPECT_EQ(plain->FindLookupGrid(), nullptr) << "writing makes no drop-down grid";

  TColumnDropDownBoxWub* box = plain->GetDropDownBox();
  box->SetOptions(TDBLookupGridWubOptions{dlgRowLinesWub});
  box->SetSortLocal(true);
  box->GetColumnDefValues()->SetEndEllipsis(true);
  box->GetColumns()->Add()->SetFieldName("联系人");
  text = WriteComponentToText(grid.get());
  std::unique_ptr<TComponent> copy(CreateComponentFromText(text, nullptr));
  auto* read = dynamic_cast<TDBGridWub*>(copy.get());
  ASSERT_NE(read, nullptr);
  TColumnDropDownBoxWub* readBox = read->GetColumns()->GetItem(0)->GetDropDownBox();
  EXPECT_EQ(readBox->GetOptions(), TDBLookupGridWubOptions{dlgRowLinesWub});
  EXPECT_TRUE(readBox->GetSortLocal());
  EXPECT_TRUE(readBox->GetColumnDefValues()->GetEndEllipsis());
  ASSERT_EQ(readBox->GetColumns()->GetCount(), 1);
  EXPECT_EQ(readBox->GetColumns()->GetItem(0)->GetFieldName(), "联系人");
  EXPECT_EQ(WriteComponentToText(read), text);
}

}  // namespace
