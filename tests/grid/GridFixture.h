#pragma once
// A form of the test application with a data grid over the orders database's lines.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubInplaceEdit.h"
#include "platform/data/ADODB.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclFixture.h"

// Answers the next message dialog with Key (VK_RETURN its default button, VK_ESCAPE Cancel),
// after adding its text to Asked.
inline void AnswerQuestion(TDialogScript& Script, std::vector<String>& Asked, int Key) {
  Script.Answer([&Asked, Key](HWND Dialog) {
    TWinControl* form = FindControl(Dialog);
    String text;
    for (Integer i = 0; form && i < form->GetControlCount(); ++i)
      if (auto* label = dynamic_cast<TStaticText*>(form->GetControl(i))) text = label->GetCaption();
    Asked.push_back(text);
    InjectKeyPress(Key);
  });
}

// After a grid was freed under a person's hands: nothing stays captured and the next key reaches
// Other, another control of the form.
inline void ExpectTheFormWorking(TEdit* Other) {
  EXPECT_EQ(GetCapture(), nullptr);
  Other->SetFocus();
  TypeText("x");
  PumpMessages();
  EXPECT_EQ(Other->GetText(), "x");
  Other->SetText("");
}

class GridFormTest : public FormTest {
protected:
  TOrdersDatabase Orders;
  TADOQuery* Query = nullptr;
  TDataSource* Source = nullptr;
  TDBGridWub* Grid = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    Source = new TDataSource(Form);
    Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  // Count order lines, opened as Sql behind the grid.
  void OpenLines(int Count, const String& Sql = "SELECT id, code, name, qty, price FROM lines ORDER BY id") {
    if (Count > 0) Orders.AddLines(Count);
    Query = Orders.Query(Sql);
    Query->Open();
    Source->SetDataSet(Query);
    Grid->SetDataSource(Source);
  }
  // A vertical scroll bar on the form beside the grid, 200 pixels high.
  TScrollBar* MakeVertBar() {
    auto* bar = new TScrollBar(Form);
    bar->SetKind(sbVertical);
    bar->SetParent(Form);
    bar->SetBoundsRect(TRect(330, 0, 347, 200));
    return bar;
  }
  TColumnWub* AddColumn(const String& FieldName, Integer Width = 0) {
    TColumnWub* column = Grid->GetColumns()->Add();
    column->SetFieldName(FieldName);
    if (Width > 0) column->SetWidth(Width);
    return column;
  }
};

// The grid with three columns, code, name and qty, over Lines order lines (their settled flag is
// read too, for a check-box column a test adds).
class GridColumnsFormTest : public GridFormTest {
protected:
  TColumnWub *Code = nullptr, *Name = nullptr, *Qty = nullptr;

  void OpenWithColumns(int Lines) {
    Code = AddColumn("code", 60);
    Name = AddColumn("name", 80);
    Qty = AddColumn("qty", 50);
    OpenLines(Lines, "SELECT id, code, name, qty, price, settled FROM lines ORDER BY id");
  }
};

// Column's cell of the current record opened by F2 on Grid's shown form, its text selected; null
// (a failed expectation) when the cell opens no drop-down capable editor.
inline TDBGridInplaceEdit* EditCell(TDBGridWub* Grid, TColumnWub* Column) {
  Grid->GetParentForm()->Show();
  PumpMessages();
  Grid->SetFocus();
  Grid->SetSelectedIndex(Column->GetIndex());
  PressKey(VK_F2);
  auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Grid->GetInplaceEditor());
  EXPECT_NE(editor, nullptr);
  if (editor) editor->SelectAllText();
  return editor;
}

// The grid over two order lines with a lookup column "maker": the maker of a line's code, from a
// table of makers (C1 Acme, C2 Borg, C3 abacus).
class GridLookupFormTest : public GridFormTest {
protected:
  TADOQuery* Makers = nullptr;
  TColumnWub* Maker = nullptr;
  TField* MakerField = nullptr;

  void SetUp() override {
    GridFormTest::SetUp();
    Orders.AddLines(2);
    Orders.GetConnection()->Execute("CREATE TABLE makers (code VARCHAR(12), maker TEXT(30))");
    Orders.GetConnection()->Execute("INSERT INTO makers VALUES ('C1', 'Acme'), ('C2', 'Borg'), ('C3', 'abacus')");
    Makers = Orders.Query("SELECT * FROM makers ORDER BY code");
    Makers->Open();
    Query = Orders.Query("SELECT id, code, name FROM lines ORDER BY id");
    for (const char* name : {"id", "code", "name"}) {
      TField* field = name == String("id") ? static_cast<TField*>(new TIntegerField(Form))
                                           : static_cast<TField*>(new TWideStringField(Form));
      field->SetFieldName(name);
      if (field->GetDataType() == ftWideString) field->SetSize(30);
      field->SetDataSet(Query);
    }
    MakerField = new TWideStringField(Form);
    MakerField->SetFieldName("maker");
    MakerField->SetFieldKind(fkLookup);
    MakerField->SetKeyFields("code");
    MakerField->SetLookupKeyFields("code");
    MakerField->SetLookupResultField("maker");
    MakerField->SetLookupDataSet(Makers);
    MakerField->SetDataSet(Query);
    Query->Open();
    Source->SetDataSet(Query);
    Grid->SetDataSource(Source);
    Maker = AddColumn("maker", 80);
  }
  // The maker cell's editor opened by F2 and its lookup list dropped down by Alt+Down.
  void DropDownMakers() {
    TDBGridInplaceEdit* editor = EditCell(Grid, Maker);
    ASSERT_NE(editor, nullptr);
    PressKey(VK_DOWN, MK_ALT);
    ASSERT_TRUE(editor->IsListVisible());
  }
};
