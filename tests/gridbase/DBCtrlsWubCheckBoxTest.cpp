// The data-aware check box over an SQLite dataset, driven by clicks and keys: the three states on a
// Boolean field and on a text field with its checked/unchecked value lists, what each state posts,
// cycling through grayed, the unbound own value, and a write without a field refused clearly.

#include "grid/base/DBCtrlsWub.h"
#include "platform/data/ADODB.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "tests/vcl/VclFixture.h"

namespace {

class DBCheckBoxWubTest : public FormTest {
protected:
  TOrdersDatabase Orders{TOrdersDatabase::Statements(
      {"CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, settled YESNO, flag VARCHAR(8))",
       "INSERT INTO lines (settled, flag) VALUES (1, 'Y'), (0, 'n'), (NULL, ''), (1, 'Maybe')"})};
  TADOQuery* Query = nullptr;
  TDataSource* Source = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    Source = new TDataSource(Form);
    Query = Orders.Query("SELECT id, settled, flag FROM lines ORDER BY id");
    Query->Open();
    Source->SetDataSet(Query);
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  TDBCheckBoxWub* Place(const String& Field, int Top) {
    auto* box = Make<TDBCheckBoxWub>(TRect(10, Top, 150, Top + 17));
    box->SetCaption("Settled");
    if (!Field.empty()) {
      box->SetDataSource(Source);
      box->SetDataField(Field);
    }
    return box;
  }
  String Stored(const String& Sql) { return Orders.Stored(Sql); }
};

TEST_F(DBCheckBoxWubTest, BooleanAndTextFieldsShowTheirThreeStates) {
  TDBCheckBoxWub* settled = Place("settled", 10);
  TDBCheckBoxWub* flag = Place("flag", 40);
  flag->SetValueChecked("Y;Yes");
  flag->SetValueUnchecked("N;No;");
  Show();
  struct Row {
    TCheckBoxState Settled, Flag;
  } rows[] = {{cbChecked, cbChecked}, {cbUnchecked, cbUnchecked}, {cbGrayed, cbUnchecked}, {cbChecked, cbGrayed}};
  for (const Row& r : rows) {
    EXPECT_EQ(settled->GetState(), r.Settled) << Query->FieldByName("id")->GetAsString();
    EXPECT_EQ(flag->GetState(), r.Flag) << Query->FieldByName("id")->GetAsString();
    Query->Next();
  }
  // Other value lists on a Boolean field read it through its text.
  settled->SetValueChecked("Yes");
  Query->First();
  EXPECT_EQ(settled->GetState(), cbGrayed);
}

TEST_F(DBCheckBoxWubTest, ClickingPostsTheFirstValueOrTheBooleanAndGrayedClearsTheField) {
  TDBCheckBoxWub* settled = Place("settled", 10);
  TDBCheckBoxWub* flag = Place("flag", 40);
  flag->SetValueChecked("Y;Yes");
  flag->SetValueUnchecked("N;No;");
  flag->SetAllowGrayed(true);
  Show();
  Query->Next();  // settled false, flag 'n'
  Pump();
  Click(settled, 6, 8);
  EXPECT_TRUE(settled->GetChecked());
  EXPECT_EQ(Query->GetState(), dsEdit);
  Click(flag, 6, 8);  // unchecked -> grayed with AllowGrayed
  EXPECT_EQ(flag->GetState(), cbGrayed);
  Click(flag, 6, 8);  // grayed -> checked
  EXPECT_EQ(flag->GetState(), cbChecked);
  Query->Post();
  EXPECT_EQ(Stored("SELECT settled FROM lines WHERE id = 2"), "True");
  EXPECT_EQ(Stored("SELECT flag FROM lines WHERE id = 2"), "Y");
  flag->SetState(cbGrayed);
  Query->Post();
  EXPECT_EQ(Stored("SELECT COALESCE(flag, 'null') FROM lines WHERE id = 2"), "null");
}

TEST_F(DBCheckBoxWubTest, SpaceCyclesOnceAndAReadOnlyBoxRefuses) {
  TDBCheckBoxWub* settled = Place("settled", 10);
  Show();
  settled->SetFocus();
  Pump();
  Key(VK_SPACE);
  EXPECT_EQ(settled->GetState(), cbUnchecked);
  Key(VK_SPACE);
  EXPECT_EQ(settled->GetState(), cbChecked);
  Query->Cancel();
  settled->SetReadOnly(true);
  Key(VK_SPACE);
  Click(settled, 6, 8);
  EXPECT_EQ(settled->GetState(), cbChecked);
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

TEST_F(DBCheckBoxWubTest, AnUnboundBoxStartsUncheckedWithFalseAndGrayedKeepsNull) {
  TDBCheckBoxWub* box = Place("", 10);
  box->SetAllowGrayed(true);
  Show();
  EXPECT_EQ(box->GetState(), cbUnchecked);
  EXPECT_EQ(box->GetDataLink()->GetUnboundValue(), Variant(false));
  struct Step {
    TCheckBoxState State;
    Variant Own;
  } steps[] = {{cbGrayed, Null()}, {cbChecked, Variant(true)}, {cbUnchecked, Variant(false)}};
  for (const Step& s : steps) {
    Click(box, 6, 8);
    box->GetDataLink()->UpdateRecord();
    EXPECT_EQ(box->GetState(), s.State);
    EXPECT_TRUE(SameVariantValues(box->GetDataLink()->GetUnboundValue(), s.Own)) << int(s.State);
  }
}

TEST_F(DBCheckBoxWubTest, SettingTheStateWithoutAFieldIsRefusedClearly) {
  TDBCheckBoxWub* box = Place("", 10);
  box->SetName("Box");
  box->SetDataField("settled");  // no data source
  EXPECT_RAISES_CONTAINING(box->SetChecked(true), EDatabaseError, "Box: no field to write into");
  EXPECT_EQ(box->GetState(), cbUnchecked);
}

}  // namespace
