// The data-aware controls over a real SQLite file, driven through the input path: showing and
// following records, editing through typing, conversion errors, Esc, masks and sizes, check
// boxes, combo boxes, the navigator's actions and states, a description bound to a data module.

#include "platform/classes/DataModule.h"
#include "platform/classes/Filer.h"
#include "platform/data/ADODB.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/DBCtrls.h"
#include "tests/Screenshots.h"
#include "tests/vcl/VclFixture.h"

class DBCtrlsTest : public VclTest {
protected:
  TOrdersDatabase Orders{
      TOrdersDatabase::Statements({"CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(6), "
                                   "qty INTEGER, sent DATETIME, settled YESNO, unit VARCHAR(10), note MEMO)",
                                   "INSERT INTO lines (code, qty, sent, settled, unit, note) VALUES "
                                   "('A1', 10, '2024-03-05 00:00:00', 1, 'pcs', 'first note'), "
                                   "('B2', 20, '2024-04-06 00:00:00', 0, 'kg', 'second note'), "
                                   "('C3', 30, '2024-05-07 00:00:00', NULL, 'm', 'third note')"})};
  TADOQuery* Query = nullptr;
  TDataSource* Source = nullptr;
  TForm* Form = nullptr;
  TEdit* Other = nullptr;  // somewhere for the focus to go

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(40, 40, 420, 260);
    Source = new TDataSource(Form);
    Other = new TEdit(Form);
    Other->SetBounds(300, 200, 100, 21);
    Other->SetParent(Form);
    Query = Orders.Query("SELECT id, code, qty, sent, settled, unit, note FROM lines ORDER BY id");
    Query->Open();
    Source->SetDataSet(Query);
  }
  void TearDown() override {
    delete Form;
    VclTest::TearDown();
  }
  template <class T>
  T* Place(const String& field, int top, int width = 120) {
    T* c = new T(Form);
    c->SetBounds(10, top, width, 21);
    c->SetParent(Form);
    c->SetDataSource(Source);
    c->SetDataField(field);
    return c;
  }
  void Show() {
    Form->Show();
    Pump();
  }
  void Focus(TWinControl* c) {
    c->SetFocus();
    Pump();
  }
  void Type(const String& text) {
    InjectText(text);
    Pump();
  }
  String Db(const String& sql) { return Orders.Stored(sql); }
};

// ==== TDBEdit ====================================================================================

TEST_F(DBCtrlsTest, EditShowsTheCurrentRecordAndFollowsScrolling) {
  TDBEdit* e = Place<TDBEdit>("code", 10);
  Show();
  EXPECT_EQ(e->GetText(), "A1");
  EXPECT_EQ(e->GetField(), Query->FieldByName("code"));
  Query->Next();
  EXPECT_EQ(e->GetText(), "B2");
  Query->Last();
  EXPECT_EQ(e->GetText(), "C3");
  EXPECT_EQ(reinterpret_cast<TFieldDataLink*>(e->Perform(CM_GETDATALINK)), e->GetDataLink());
  Query->Close();
  EXPECT_EQ(e->GetText(), "");
  EXPECT_EQ(e->GetField(), nullptr);
}

TEST_F(DBCtrlsTest, TypingPutsTheDataSetInEditAndEnterThenPostWrites) {
  TDBEdit* e = Place<TDBEdit>("code", 10);
  Show();
  Focus(e);
  Key(VK_END);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Type("x");
  EXPECT_EQ(Query->GetState(), dsEdit);
  EXPECT_EQ(e->GetText(), "A1x");
  Key(VK_RETURN);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "A1x");
  Query->Post();
  EXPECT_EQ(Db("SELECT code FROM lines WHERE id = 1"), "A1x");
}

TEST_F(DBCtrlsTest, LeavingTheEditWritesItsTextThroughPost) {
  TDBEdit* e = Place<TDBEdit>("code", 10);
  Show();
  Focus(e);
  e->SelectAll();
  Type("Z9");
  Focus(Other);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "Z9");
  Query->Next();  // posts the edit on its way
  EXPECT_EQ(Db("SELECT code FROM lines WHERE id = 1"), "Z9");
  EXPECT_EQ(e->GetText(), "B2");
}

TEST_F(DBCtrlsTest, LettersAreRefusedByAnIntegerFieldAndAPastedWrongNumberShowsTheErrorKeepingFocus) {
  TDBEdit* e = Place<TDBEdit>("qty", 10);
  Show();
  Focus(e);
  Key(VK_END);
  Type("ab");
  EXPECT_EQ(e->GetText(), "10");
  EXPECT_EQ(Query->GetState(), dsBrowse);

  Other->SetText("1x2");
  Other->SelectAll();
  Other->CopyToClipboard();
  e->SelectAll();
  e->PasteFromClipboard();
  Pump();
  EXPECT_EQ(e->GetText(), "1x2");
  Focus(Other);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_NE(Boxes[0].Text.find("1x2"), String::npos) << Boxes[0].Text;
  EXPECT_TRUE(e->Focused());
  EXPECT_EQ(Query->FieldByName("qty")->GetAsInteger(), 10);
  Query->Cancel();
  EXPECT_EQ(Db("SELECT qty FROM lines WHERE id = 1"), "10");
}

TEST_F(DBCtrlsTest, CharactersBeyondOneByteAreRefusedByANumberAndTakenByText) {
  TDBEdit* qty = Place<TDBEdit>("qty", 10);
  TDBEdit* unit = Place<TDBEdit>("unit", 40);
  Show();
  Focus(qty);
  Key(VK_END);
  Type("中\uff15");  // a Chinese character and a full-width five
  EXPECT_EQ(qty->GetText(), "10");
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Type("5");
  EXPECT_EQ(qty->GetText(), "105");
  Focus(unit);
  Key(VK_END);
  Type("中");
  EXPECT_EQ(unit->GetText(), "pcs中");
}

TEST_F(DBCtrlsTest, EscapeResetsTheTypedText) {
  TDBEdit* e = Place<TDBEdit>("code", 10);
  Show();
  Focus(e);
  e->SelectAll();
  Type("QQ");
  EXPECT_EQ(e->GetText(), "QQ");
  Key(VK_ESCAPE);
  EXPECT_EQ(e->GetText(), "A1");
  EXPECT_FALSE(e->GetModified());
  Focus(Other);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "A1");
}

TEST_F(DBCtrlsTest, MaxLengthComesFromTheStringFieldsSize) {
  TDBEdit* code = Place<TDBEdit>("code", 10);
  TDBEdit* qty = Place<TDBEdit>("qty", 40);
  Show();
  EXPECT_EQ(code->GetMaxLength(), 6);
  EXPECT_EQ(qty->GetMaxLength(), 0);
  Focus(code);
  code->SelectAll();
  Type("1234567890");
  EXPECT_EQ(code->GetText(), "123456");
}

TEST_F(DBCtrlsTest, ADateFieldShowsItsDisplayTextAndEditsThroughTheFieldsEditMask) {
  const TFormatSettings saved = FormatSettings;
  FormatSettings.ShortDateFormat = "yyyy-mm-dd";
  FormatSettings.DateSeparator = '-';
  TField* sent = Query->FieldByName("sent");
  sent->SetEditMask("!9999-99-99;1;_");
  TDBEdit* e = Place<TDBEdit>("sent", 10);
  Show();
  EXPECT_EQ(e->GetEditMask(), "!9999-99-99;1;_");
  EXPECT_EQ(e->GetText(), "2024-03-05");
  Focus(e);
  Key(VK_HOME);
  Type("20250102");
  Key(VK_RETURN);
  Query->Post();
  EXPECT_EQ(Db("SELECT substr(sent, 1, 10) FROM lines WHERE id = 1"), "2025-01-02");
  FormatSettings = saved;
}

// ==== TDBText, TDBMemo ===========================================================================

TEST_F(DBCtrlsTest, TextFollowsTheRecordAndFieldChanges) {
  TDBText* t = Place<TDBText>("unit", 10);
  Show();
  EXPECT_EQ(t->GetLabelText(), "pcs");
  Query->Next();
  EXPECT_EQ(t->GetLabelText(), "kg");
  Query->Edit();
  Query->FieldByName("unit")->SetAsString("box");
  EXPECT_EQ(t->GetLabelText(), "box");
}

TEST_F(DBCtrlsTest, MemoShowsItsFieldAndWritesTheTypedLines) {
  TDBMemo* m = Place<TDBMemo>("note", 10, 200);
  Show();
  EXPECT_EQ(m->GetText(), "first note");
  Focus(m);
  Key(VK_END);
  Type("!");
  Focus(Other);
  Query->Post();
  EXPECT_EQ(Db("SELECT note FROM lines WHERE id = 1"), "first note!");
  m->SetAutoDisplay(false);
  Query->Next();
  EXPECT_EQ(m->GetText(), "(note)");
  m->LoadMemo();
  EXPECT_EQ(m->GetText(), "second note");
}

// ==== TDBCheckBox ================================================================================

TEST_F(DBCtrlsTest, CheckBoxShowsABooleanFieldGrayedForNullAndTogglesIt) {
  TDBCheckBox* c = Place<TDBCheckBox>("settled", 10);
  Show();
  EXPECT_EQ(c->GetState(), cbChecked);
  Query->Next();
  EXPECT_EQ(c->GetState(), cbUnchecked);
  Click(c);
  EXPECT_EQ(c->GetState(), cbChecked);
  EXPECT_EQ(Query->GetState(), dsEdit);
  Query->Post();
  EXPECT_EQ(Db("SELECT settled FROM lines WHERE id = 2"), "True");
  Query->Next();
  EXPECT_EQ(c->GetState(), cbGrayed);
}

TEST_F(DBCtrlsTest, CheckBoxOverAStringFieldUsesTheValueLists) {
  TDBCheckBox* c = Place<TDBCheckBox>("unit", 10);
  c->SetValueChecked("kg;kilo");
  c->SetValueUnchecked("pcs");
  Show();
  struct Case {
    int record;
    TCheckBoxState state;
  } cases[] = {{1, cbUnchecked}, {2, cbChecked}, {3, cbGrayed}};
  for (const Case& k : cases) {
    Query->SetRecNo(k.record);
    EXPECT_EQ(c->GetState(), k.state) << k.record;
  }
  Query->First();
  Click(c);
  Query->Post();
  EXPECT_EQ(Db("SELECT unit FROM lines WHERE id = 1"), "kg");
}

TEST_F(DBCtrlsTest, ReadOnlyCheckBoxDoesNotToggle) {
  TDBCheckBox* c = Place<TDBCheckBox>("settled", 10);
  c->SetReadOnly(true);
  Show();
  Click(c);
  EXPECT_EQ(c->GetState(), cbChecked);
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

// ==== TDBComboBox ================================================================================

TEST_F(DBCtrlsTest, ComboBoxShowsTheFieldsTextAndWritesTheChosenItem) {
  TDBComboBox* c = Place<TDBComboBox>("unit", 10);
  c->GetItems()->SetText("pcs\nkg\nm\nbox");
  Show();
  EXPECT_EQ(c->GetText(), "pcs");
  EXPECT_EQ(c->GetItemIndex(), 0);
  Focus(c);
  Key(VK_DOWN);
  EXPECT_EQ(c->GetText(), "kg");
  EXPECT_EQ(Query->GetState(), dsEdit);
  Focus(Other);
  Query->Post();
  EXPECT_EQ(Db("SELECT unit FROM lines WHERE id = 1"), "kg");
  Query->Last();
  EXPECT_EQ(c->GetText(), "m");
}

// ==== TDBNavigator ===============================================================================

class DBNavigatorTest : public DBCtrlsTest {
protected:
  static int CancelBox(const String& Text, const String& Caption, UINT Flags) {
    RecordBox(Text, Caption, Flags);
    return IDCANCEL;
  }
  TDBNavigator* Nav = nullptr;
  std::vector<TNavigateBtn> Log;
  void ShowNavigator() {
    Nav = new TDBNavigator(Form);
    Nav->SetBounds(10, 100, 250, 25);
    Nav->SetParent(Form);
    Nav->SetDataSource(Source);
    Nav->SetOnClick(TNavClick::FromFunction([this](TObject*, TNavigateBtn b) { Log.push_back(b); }));
    Show();
  }
  void Press(TNavigateBtn b) {
    TNavButton* btn = Nav->GetButton(b);
    Click(btn, btn->GetWidth() / 2, btn->GetHeight() / 2);
  }
  String Enabled() {
    String s;
    for (int i = 0; i < TDBNavigator::ButtonCount; ++i)
      s += Nav->GetButton(static_cast<TNavigateBtn>(i))->GetEnabled() ? '1' : '0';
    return s;
  }
};

TEST_F(DBNavigatorTest, ButtonsAreEnabledForTheDataSetsState) {
  ShowNavigator();
  //                          F P N L I D E P C R
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* enabled;
  } cases[] = {
      {"first record", [] {}, "0011111001"},
      {"middle record", [this] { Query->Next(); }, "1111111001"},
      {"last record", [this] { Query->Last(); }, "1100111001"},
      {"editing", [this] { Query->Edit(); }, "1100110110"},
      {"inserting",
       [this] {
         Query->Cancel();
         Query->Insert();
       },
       "1111110110"},
      {"closed",
       [this] {
         Query->Cancel();
         Query->Close();
       },
       "0000000000"},
  };
  for (const Case& k : cases) {
    k.act();
    EXPECT_EQ(Enabled(), k.enabled) << k.what;
  }
}

TEST_F(DBNavigatorTest, ButtonsMoveEditPostAndCancel) {
  ShowNavigator();
  Press(nbNext);
  EXPECT_EQ(Query->GetRecNo(), 2);
  Press(nbLast);
  EXPECT_EQ(Query->GetRecNo(), 3);
  Press(nbPrior);
  EXPECT_EQ(Query->GetRecNo(), 2);
  Press(nbFirst);
  EXPECT_EQ(Query->GetRecNo(), 1);
  Press(nbEdit);
  EXPECT_EQ(Query->GetState(), dsEdit);
  Query->FieldByName("code")->SetAsString("NEW");
  Press(nbCancel);
  EXPECT_EQ(Query->FieldByName("code")->GetAsString(), "A1");
  Press(nbEdit);
  Query->FieldByName("code")->SetAsString("P1");
  Press(nbPost);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_EQ(Db("SELECT code FROM lines WHERE id = 1"), "P1");
  EXPECT_EQ(Log, (std::vector<TNavigateBtn>{nbNext, nbLast, nbPrior, nbFirst, nbEdit, nbCancel, nbEdit, nbPost}));
}

TEST_F(DBNavigatorTest, InsertThroughTheNavigatorAndAnEditPosts) {
  TDBEdit* e = Place<TDBEdit>("code", 10);
  ShowNavigator();
  Press(nbInsert);
  EXPECT_EQ(Query->GetState(), dsInsert);
  Focus(e);
  Type("N4");
  Press(nbPost);
  EXPECT_EQ(Db("SELECT COUNT(*) FROM lines WHERE code = 'N4'"), "1");
}

TEST_F(DBNavigatorTest, DeleteAsksFirstAndACancelledAnswerKeepsTheRecord) {
  ShowNavigator();
  struct Case {
    int answer;
    const char* remaining;
  } cases[] = {{IDCANCEL, "3"}, {IDOK, "2"}};
  for (const Case& k : cases) {
    Boxes.clear();
    MessageBoxProc = k.answer == IDOK ? &VclTest::RecordBox : &CancelBox;
    Press(nbDelete);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Delete record?");
    EXPECT_EQ(Db("SELECT COUNT(*) FROM lines"), k.remaining);
  }
  Nav->SetConfirmDelete(false);
  Boxes.clear();
  Press(nbDelete);
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Db("SELECT COUNT(*) FROM lines"), "1");
}

TEST_F(DBNavigatorTest, BeforeActionRunsFirstAndVisibleButtonsShareTheWidth) {
  ShowNavigator();
  int recNoSeen = 0;
  Nav->SetBeforeAction(TNavClick::FromFunction([&](TObject*, TNavigateBtn) { recNoSeen = Query->GetRecNo(); }));
  Press(nbNext);
  EXPECT_EQ(recNoSeen, 1);
  Nav->SetVisibleButtons({nbPrior, nbNext});
  EXPECT_FALSE(Nav->GetButton(nbFirst)->GetVisible());
  EXPECT_EQ(Nav->GetButton(nbPrior)->GetWidth() + Nav->GetButton(nbNext)->GetWidth(), Nav->GetClientWidth());
  EXPECT_EQ(Nav->GetButton(nbNext)->GetLeft(), Nav->GetButton(nbPrior)->GetWidth());
  Nav->GetHints()->SetText("Go first\n\nGo next");
  EXPECT_EQ(Nav->GetButton(nbFirst)->GetHint(), "Go first");
  EXPECT_EQ(Nav->GetButton(nbPrior)->GetHint(), "Prior record");
  EXPECT_EQ(Nav->GetButton(nbNext)->GetHint(), "Go next");
}

// ==== descriptions ===============================================================================

TEST_F(DBCtrlsTest, ADescriptionBindsControlsToADataModulesSource) {
  auto* module = new TDataModule(App.get());
  module->SetName("DataModule1");
  auto* moduleSource = new TDataSource(module);
  moduleSource->SetName("DataSource1");
  moduleSource->SetDataSet(Query);
  const String text =
      "object OrderForm: TForm\n"
      "  Left = 0\n  Top = 0\n  Width = 400\n  Height = 200\n"
      "  object DBEdit1: TDBEdit\n    Left = 8\n    Top = 8\n    Width = 100\n    Height = 21\n"
      "    DataField = 'code'\n    DataSource = DataModule1.DataSource1\n  end\n"
      "  object DBText1: TDBText\n    Left = 8\n    Top = 40\n    DataField = 'unit'\n"
      "    DataSource = DataModule1.DataSource1\n  end\n"
      "  object DBCheckBox1: TDBCheckBox\n    Left = 8\n    Top = 60\n    Caption = 'Settled'\n"
      "    DataField = 'settled'\n    DataSource = DataModule1.DataSource1\n"
      "    ValueChecked = 'Y'\n  end\n"
      "  object DBNavigator1: TDBNavigator\n    Left = 8\n    Top = 90\n    Width = 240\n    Height = 25\n"
      "    DataSource = DataModule1.DataSource1\n    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]\n"
      "    Flat = True\n    ConfirmDelete = False\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> form(CreateComponentFromText(text, nullptr));
  auto* edit = dynamic_cast<TDBEdit*>(form->FindComponent("DBEdit1"));
  auto* label = dynamic_cast<TDBText*>(form->FindComponent("DBText1"));
  auto* check = dynamic_cast<TDBCheckBox*>(form->FindComponent("DBCheckBox1"));
  auto* nav = dynamic_cast<TDBNavigator*>(form->FindComponent("DBNavigator1"));
  ASSERT_TRUE(edit && label && check && nav);
  EXPECT_EQ(edit->GetDataSource(), moduleSource);
  EXPECT_EQ(edit->GetText(), "A1");
  EXPECT_EQ(label->GetLabelText(), "pcs");
  EXPECT_EQ(check->GetValueChecked(), "Y");
  EXPECT_EQ(nav->GetDataSource(), moduleSource);
  EXPECT_EQ(nav->GetVisibleButtons(), (TButtonSet{nbFirst, nbPrior, nbNext, nbLast}));
  EXPECT_TRUE(nav->GetFlat());
  EXPECT_FALSE(nav->GetConfirmDelete());
  delete module;  // the controls forget the source that goes away
  EXPECT_EQ(edit->GetDataSource(), nullptr);
  EXPECT_EQ(nav->GetDataSource(), nullptr);
  EXPECT_EQ(edit->GetText(), "");
}

TEST_F(DBCtrlsTest, AMissingFieldIsAClearError) {
  TDBEdit* e = Place<TDBEdit>("code", 10);
  e->SetName("CodeEdit");
  try {
    e->SetDataField("nosuch");
    FAIL() << "no error";
  } catch (const Exception& x) {
    EXPECT_NE(x.GetMessage().find("nosuch"), String::npos) << x.GetMessage();
    EXPECT_NE(x.GetMessage().find("CodeEdit"), String::npos) << x.GetMessage();
  }
}

// An edit whose description is being read, as the reader marks it.
class TReadDBEdit : public TDBEdit {
public:
  using TDBEdit::TDBEdit;
  void SetReading(bool On) {
    if (On)
      FComponentState << csLoading;
    else
      FComponentState >> csLoading;
  }
};

// A control that another replicates per record has its data source fixed: the source stored with
// its description is passed over while it is read, and a change afterwards is refused.
TEST_F(DBCtrlsTest, AFixedDataSourceIsPassedOverWhileReadAndRefusedAfterwards) {
  auto* e = Place<TReadDBEdit>("code", 10);
  auto* stored = new TDataSource(Form);
  e->GetDataLink()->SetDataSourceFixed(true);
  e->SetReading(true);
  e->SetDataSource(stored);
  e->SetReading(false);
  EXPECT_EQ(e->GetDataSource(), Source);
  EXPECT_RAISES(e->SetDataSource(stored), EDatabaseError, "Operation not allowed in a DBCtrlGrid");
  EXPECT_EQ(e->GetDataSource(), Source);
  EXPECT_EQ(e->GetText(), "A1");
}

// ==== screenshot =================================================================================

TEST_F(DBCtrlsTest, ScreenshotOfTheDataAwareControls) {
  Place<TDBEdit>("code", 10);
  Place<TDBEdit>("qty", 40);
  Place<TDBText>("unit", 70);
  Place<TDBCheckBox>("settled", 95)->SetCaption("Settled");
  TDBComboBox* combo = Place<TDBComboBox>("unit", 120);
  combo->GetItems()->SetText("pcs\nkg\nm");
  TDBMemo* memo = Place<TDBMemo>("note", 10, 140);
  memo->SetBounds(150, 10, 200, 80);
  auto* nav = new TDBNavigator(Form);
  nav->SetBounds(10, 160, 250, 25);
  nav->SetParent(Form);
  nav->SetDataSource(Source);
  Show();
  Query->Next();
  Pump();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "vcl-dbctrls.png"));
}
