// What a column's cells show and take for the current record: the column kind, key and pick
// lists, formats, check boxes, image indexes, whether a cell may change, stepping values,
// character filtering and the cell measurements.

#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

class DBGridWubCellValuesTest : public GridFormTest {
protected:
  // Three lines: qty 10, 20, 30; price 1.5, 2.5, 3.5; settled 1, 0, 1; [1st] 0.
  void OpenAll() { OpenLines(3, "SELECT * FROM lines ORDER BY id"); }
  TField* F(const String& Name) { return Query->FieldByName(Name); }
  void SetLines(TColumnWub* Column, std::initializer_list<const char*> Keys, std::initializer_list<const char*> Picks) {
    for (const char* k : Keys) Column->GetKeyList()->Add(k);
    for (const char* p : Picks) Column->GetPickList()->Add(p);
  }
  void Write(const String& Field, const Variant& Value) {
    Query->Edit();
    F(Field)->SetAsVariant(Value);
  }
};

TEST_F(DBGridWubCellValuesTest, TheKindIsDecidedInItsOrder) {
  OpenAll();
  TImageList images(Form);
  struct Case {
    const char* field;
    bool checkboxes, keys, picks, imageList, showImageAndText;
    TColumnKindWub expected;
  };
  for (const Case& k : {Case{"code", true, true, true, true, false, ckCheckBox},
                        Case{"code", false, false, true, true, false, ckPickList},
                        Case{"code", false, false, false, true, false, ckImages},
                        Case{"code", false, true, true, true, false, ckImages},
                        Case{"code", false, true, true, true, true, ckKeyPickList},
                        Case{"code", false, true, false, false, false, ckPlain},
                        Case{"qty", false, false, false, false, false, ckPlain},
                        Case{"settled", false, false, false, false, false, ckCheckBox}}) {
    TColumnWub* c = AddColumn(k.field);
    if (k.checkboxes) c->SetCheckboxes(true);
    if (k.keys) c->GetKeyList()->Add("1");
    if (k.picks) c->GetPickList()->Add("One");
    if (k.imageList) c->SetImageList(&images);
    c->SetShowImageAndText(k.showImageAndText);
    EXPECT_EQ(c->GetColumnKind(), k.expected) << c->GetIndex();
  }
}

TEST_F(DBGridWubCellValuesTest, KeyAndPickListsShowTheTextOfTheKey) {
  OpenAll();
  TColumnWub* c = AddColumn("1st");
  SetLines(c, {"1", "2", "3"}, {"One", "Two"});
  struct Case {
    Integer value, notInKeyList;
    const char* shown;
  };
  for (const Case& k : {Case{2, -1, "Two"}, Case{7, 0, "One"}, Case{7, -1, ""}, Case{3, -1, ""}, Case{3, 1, "Two"}}) {
    Write("1st", k.value);
    c->SetNotInKeyListIndex(k.notInKeyList);
    EXPECT_EQ(c->GetDisplayText(), k.shown) << k.value << " " << k.notInKeyList;
    EXPECT_EQ(c->GetEditText(), k.shown);
  }
  Write("1st", 2);
  EXPECT_EQ(c->GetEditorText(), "Two");
  EXPECT_EQ(Grid->GetEditorValueText(), "Two");
}

// A memo column of the database shows and takes its text when the grid draws memo texts, and
// the field's own display text otherwise.
TEST_F(DBGridWubCellValuesTest, AMemoColumnShowsItsTextWhenTheGridDrawsMemoTexts) {
  Orders.GetConnection()->Execute("CREATE TABLE notes (id INTEGER, note MEMO)");
  Orders.GetConnection()->Execute("INSERT INTO notes VALUES (1, 'first' || char(10) || 'second')");
  Query = Orders.Query("SELECT id, note FROM notes");
  Query->Open();
  Source->SetDataSet(Query);
  Grid->SetDataSource(Source);
  TColumnWub* c = AddColumn("note");
  Grid->SetDrawMemoText(true);
  EXPECT_EQ(c->GetDisplayText(), "first\nsecond");
  EXPECT_EQ(c->GetEditText(), "first\nsecond");
  EXPECT_EQ(c->GetEditorText(), "first\r\nsecond");
  Grid->SetDrawMemoText(false);
  EXPECT_EQ(c->GetDisplayText(), F("note")->GetDisplayText());
  EXPECT_NE(c->GetDisplayText(), "first\nsecond");
}

TEST_F(DBGridWubCellValuesTest, DisplayFormatsFormatNumbersAndDates) {
  OpenAll();
  struct Case {
    const char* field;
    const char* format;
    const char* shown;
  };
  for (const Case& k :
       {Case{"qty", "0.00", "10.00"}, Case{"price", "#,##0.000", "1.500"}, Case{"sent", "yyyy/mm/dd", "2024/03/02"},
        Case{"code", "0.00", ""}, Case{"name", "", "Part 1"}}) {
    TColumnWub* c = AddColumn(k.field);
    c->SetDisplayFormat(k.format);
    EXPECT_EQ(c->GetDisplayText(), k.shown) << k.field;
  }
  Write("qty", Null());
  EXPECT_EQ(TColumnWub::FormatFieldValue(F("qty"), "0.00"), "");
}

TEST_F(DBGridWubCellValuesTest, CheckBoxesOfAStringFieldFollowTheKeyListLines) {
  OpenAll();
  TColumnWub* c = AddColumn("code");
  c->SetCheckboxes(true);
  SetLines(c, {"Y;y", "N;n;"}, {});
  struct Case {
    const char* text;
    Integer state;
  };
  for (const Case& k : {Case{"y", 1}, Case{"Y", 1}, Case{"n", 0}, Case{"", 0}, Case{"x", 2}}) {
    Write("code", String(k.text));
    EXPECT_EQ(c->GetCheckboxState(), k.state) << "'" << k.text << "'";
  }
  c->SetCheckboxState(kCheckboxCheckedWub);
  EXPECT_EQ(F("code")->GetAsString(), "Y");
  c->SetCheckboxState(kCheckboxUncheckedWub);
  EXPECT_EQ(F("code")->GetAsString(), "N");
}

TEST_F(DBGridWubCellValuesTest, CheckBoxesOfBooleanAndNumberFields) {
  OpenAll();
  TColumnWub* settled = AddColumn("settled");
  TColumnWub* qty = AddColumn("qty");
  qty->SetCheckboxes(true);
  EXPECT_EQ(settled->GetCheckboxState(), kCheckboxCheckedWub);
  Write("settled", Null());
  EXPECT_EQ(settled->GetCheckboxState(), kCheckboxGrayedWub);
  settled->StepValue(1);
  EXPECT_EQ(settled->GetCheckboxState(), kCheckboxCheckedWub) << "a step from grayed checks the box";
  settled->StepValue(1);
  EXPECT_FALSE(F("settled")->GetAsBoolean());
  EXPECT_EQ(qty->GetCheckboxState(), kCheckboxUncheckedWub) << "10 is not 1";
  qty->SetCheckboxState(kCheckboxCheckedWub);
  EXPECT_EQ(F("qty")->GetAsFloat(), 1.0);
  qty->SetCheckboxState(kCheckboxGrayedWub);
  EXPECT_TRUE(F("qty")->IsNull());
  EXPECT_EQ(qty->GetCheckboxState(), kCheckboxGrayedWub);
}

TEST_F(DBGridWubCellValuesTest, ImageIndexesComeFromTheListsOrTheNumber) {
  OpenAll();
  TColumnWub* number = AddColumn("1st");
  Write("1st", 3);
  EXPECT_EQ(number->GetImageIndex(), 3);
  Write("1st", Null());
  number->SetNotInKeyListIndex(4);
  EXPECT_EQ(number->GetImageIndex(), 4) << "no value stands for no image";
  TColumnWub* picks = AddColumn("code");
  SetLines(picks, {}, {"C9", "C1"});
  EXPECT_EQ(picks->GetImageIndex(), 1);
  TColumnWub* price = AddColumn("price");
  Write("price", 1e12);
  price->SetNotInKeyListIndex(2);
  EXPECT_EQ(price->GetImageIndex(), 2) << "beyond the 32-bit range";
  // A fraction stands for the image of the field's whole number, rounded as the field rounds it.
  TColumnWub* qty = AddColumn("qty");
  for (double value : {2.6, 2.4, 3.5}) {
    Write("qty", value);
    EXPECT_EQ(qty->GetImageIndex(), F("qty")->GetAsInteger()) << value;
  }
}

TEST_F(DBGridWubCellValuesTest, CanModifyFollowsTheGridTheColumnAndTheAllowedOperations) {
  OpenAll();
  TColumnWub* c = AddColumn("qty");
  EXPECT_TRUE(c->CanModify(false));
  Grid->SetAllowedOperations({alopInsertWub, alopAppendWub});
  EXPECT_FALSE(c->CanModify(false)) << "updates are not allowed";
  Grid->SetAllowedOperations({alopUpdateWub});
  c->SetReadOnly(true);
  EXPECT_FALSE(c->CanModify(false));
  c->SetReadOnly(false);
  bool refuse = false;
  c->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([&](TObject*, bool EditMode, TColCellParamsWub* Params) {
    EXPECT_TRUE(EditMode);
    Params->SetReadOnly(refuse);
  }));
  refuse = true;
  EXPECT_FALSE(c->CanModify(false)) << "a handler made the cell read-only";
  refuse = false;
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_TRUE(c->CanModify(true));
  EXPECT_EQ(Query->GetState(), dsEdit);
  EXPECT_TRUE(Grid->GetDataLink()->IsModified());
}

TEST_F(DBGridWubCellValuesTest, NumbersStepByTheirDeltaAndAFirstStepFromNullWritesZero) {
  OpenAll();
  TColumnWub* c = AddColumn("1st");
  Write("1st", 5);
  c->StepValue(1);
  EXPECT_EQ(F("1st")->GetAsInteger(), 6);
  c->StepValue(-2);
  EXPECT_EQ(F("1st")->GetAsInteger(), 4);
  Write("1st", Null());
  c->StepValue(-1);
  EXPECT_EQ(F("1st")->GetAsInteger(), 0);
  static_cast<TIntegerField*>(F("1st"))->SetMaxValue(4);
  static_cast<TIntegerField*>(F("1st"))->SetMinValue(0);
  Write("1st", 4);
  EXPECT_NO_THROW(c->StepValue(1));
  EXPECT_EQ(F("1st")->GetAsInteger(), 4) << "a value the field refuses keeps the old one";
}

TEST_F(DBGridWubCellValuesTest, PickListsWrapAround) {
  OpenAll();
  TColumnWub* c = AddColumn("code");
  SetLines(c, {}, {"A", "B", "C"});
  struct Case {
    const char* from;
    double delta;
    const char* to;
  };
  for (const Case& k : {Case{"A", 1, "B"}, Case{"C", 1, "A"}, Case{"A", -1, "C"}, Case{"B", -1, "A"}, Case{"X", 1, "A"},
                        Case{"X", -1, "C"}}) {
    Write("code", String(k.from));
    c->StepValue(k.delta);
    EXPECT_EQ(F("code")->GetAsString(), k.to) << k.from << " " << k.delta;
  }
}

TEST_F(DBGridWubCellValuesTest, KeyListsStepTheKeys) {
  OpenAll();
  TColumnWub* c = AddColumn("1st");
  SetLines(c, {"10", "20", "30"}, {"Ten", "Twenty", "Thirty"});
  Write("1st", 30);
  c->StepValue(1);
  EXPECT_EQ(F("1st")->GetAsInteger(), 10);
  c->StepValue(-1);
  EXPECT_EQ(F("1st")->GetAsInteger(), 30);
  EXPECT_EQ(c->GetDisplayText(), "Thirty");
}

TEST_F(DBGridWubCellValuesTest, ARefusedCellDoesNotStep) {
  OpenAll();
  TColumnWub* c = AddColumn("1st");
  c->SetReadOnly(true);
  c->StepValue(1);
  EXPECT_EQ(F("1st")->GetAsInteger(), 0);
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

TEST_F(DBGridWubCellValuesTest, UpdateDataGoesThroughTheHandlerFirst) {
  OpenAll();
  TColumnWub* c = AddColumn("name");
  c->SetOnUpdateData(
      TColumnUpdateDataEventWub::FromFunction([](TObject*, String& Text, Variant&, bool&, bool& Handled) {
        Text = Text + "!";
        Handled = Text == "stop!";
      }));
  Query->Edit();
  c->UpdateDataValues("go", Null(), true);
  EXPECT_EQ(F("name")->GetAsString(), "go!");
  c->UpdateDataValues("stop", Null(), true);
  EXPECT_EQ(F("name")->GetAsString(), "go!") << "a handled update writes nothing";
}

TEST_F(DBGridWubCellValuesTest, ValidCharactersFollowTheFieldOrTheKeyList) {
  OpenAll();
  TColumnWub* c = AddColumn("1st");
  EXPECT_EQ(c->FilterValidChars("12a3"), "123");
  EXPECT_EQ(c->FilterValidChars("1中2"), "12") << "a number takes no wide character";
  EXPECT_EQ(AddColumn("name")->FilterValidChars("名a1"), "名a1") << "a text takes every character";
  c->GetKeyList()->Add("x");
  EXPECT_EQ(c->FilterValidChars("12a3"), "12a3") << "a key list takes any text";
  TColumnWub* unbound = AddColumn("");
  EXPECT_EQ(unbound->FilterValidChars("ab"), "");
  unbound->SetOnUpdateData(TColumnUpdateDataEventWub::FromFunction([](TObject*, String&, Variant&, bool&, bool&) {}));
  EXPECT_EQ(unbound->FilterValidChars("ab"), "ab");
}

TEST_F(DBGridWubCellValuesTest, EditMasksComeFromTheColumnOrTheField) {
  OpenAll();
  TColumnWub* c = AddColumn("code");
  F("code")->SetEditMask("L999");
  EXPECT_EQ(c->GetCellEditMask(), "L999");
  c->SetEditMask("000");
  EXPECT_EQ(c->GetCellEditMask(), "000");
  c->SetEditMask("");
  c->GetKeyList()->Add("C1");
  EXPECT_EQ(c->GetCellEditMask(), "") << "a key list edits pick texts, not the field's";
  Query->Close();
  EXPECT_EQ(c->GetCellEditMask(), "");
}

TEST_F(DBGridWubCellValuesTest, EditButtonsAddTheirWidths) {
  OpenAll();
  TColumnWub* c = AddColumn("code");
  EXPECT_EQ(c->EditButtonsWidth(), 0) << "a plain cell shows no button";
  c->SetButtonStyle(cbsEllipsisWub);
  Integer standard = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(c->EditButtonsWidth(), standard);
  c->GetEditButtons()->Add()->SetWidth(10);
  c->GetEditButtons()->Add();
  EXPECT_EQ(c->EditButtonsWidth(), standard + 10 + standard);
  c->GetEditButtons()->GetItem(0)->SetVisible(false);
  EXPECT_EQ(c->EditButtonsWidth(), standard + standard);
  TColumnWub* date = AddColumn("sent");
  EXPECT_EQ(date->EditButtonsWidth(), standard) << "a date cell drops a calendar down";
  date->SetReadOnly(true);
  EXPECT_EQ(date->EditButtonsWidth(), 0);
}

TEST_F(DBGridWubCellValuesTest, ALongTextNeedsATallerCellOnlyWhenRowsFitTheirText) {
  OpenAll();
  TColumnWub* c = AddColumn("name", 40);
  Write("name", String("wraps over lines"));
  Integer standard = Grid->GetDefaultDataRowHeight();
  EXPECT_EQ(c->CalcCellHeight(), standard);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoFitRowHeight});
  EXPECT_GT(c->CalcCellHeight(), 2 * standard);
  Write("name", String("a"));
  EXPECT_EQ(c->CalcCellHeight(), standard);
  EXPECT_FALSE(c->IsMultiLineCell(standard));
  EXPECT_TRUE(c->IsMultiLineCell(3 * standard));
}

TEST_F(DBGridWubCellValuesTest, AHandlerMayRefuseTextEditing) {
  OpenAll();
  TColumnWub* c = AddColumn("code");
  EXPECT_TRUE(c->AllowsTextEditing());
  c->SetOnGetCellParams(TColCellParamsEventWub::FromFunction([](TObject*, bool EditMode, TColCellParamsWub* Params) {
    EXPECT_FALSE(EditMode);
    EXPECT_EQ(Params->GetText(), "C1");
    Params->SetTextEditing(false);
  }));
  EXPECT_FALSE(c->AllowsTextEditing());
  TColumnWub* box = AddColumn("settled");
  EXPECT_FALSE(box->GetTextEditing()) << "a check box is not edited as text";
}

TEST_F(DBGridWubCellValuesTest, ColumnsWithoutAFieldAnswerTheirEmptyValues) {
  TColumnWub* c = AddColumn("missing");
  EXPECT_EQ(c->GetColumnKind(), ckPlain);
  EXPECT_EQ(c->GetDisplayText(), "");
  EXPECT_EQ(c->GetEditorText(), "");
  EXPECT_EQ(c->GetImageIndex(), -1);
  EXPECT_EQ(c->GetCheckboxState(), kCheckboxUncheckedWub);
  EXPECT_FALSE(c->CanModify(false));
  EXPECT_NO_THROW(c->StepValue(1));
  EXPECT_NO_THROW(c->SetCheckboxState(kCheckboxCheckedWub));
}

TEST_F(DBGridWubCellValuesTest, TheColumnLetsGoOfComponentsThatGoAway) {
  OpenAll();
  TColumnWub* c = AddColumn("code");
  auto* images = new TImageList(Form);
  auto* list = new TDataSource(Form);
  c->SetImageList(images);
  c->GetDropDownBox()->SetListSource(list);
  EXPECT_EQ(c->LookupDataSet(), nullptr) << "a list source without a dataset gives no list";
  list->SetDataSet(Query);
  EXPECT_EQ(c->LookupDataSet(), Query);
  delete images;
  delete list;
  EXPECT_EQ(c->GetImageList(), nullptr);
  EXPECT_EQ(c->GetDropDownBox()->GetListSource(), nullptr);
}

TEST_F(DBGridWubCellValuesTest, TheColumnsOwnedSettingsAreStoredOnlyWhenSet) {
  TColumnWub* c = AddColumn("code");
  String plain = WriteComponentToText(Grid);
  for (const char* name : {"EditButtons", "MRUList", "DropDownSpecRow.CellsText", "DropDownBox", "ImageList"})
    EXPECT_EQ(plain.find(name), String::npos) << name << "\n" << plain;
  c->GetEditButtons()->Add()->SetWidth(12);
  c->GetMRUList()->SetActive(true);
  c->GetDropDownSpecRow()->SetCellsText("none");
  c->GetDropDownBox()->SetUseMultiTitle(true);
  String text = WriteComponentToText(Grid);
  for (const char* name : {"EditButtons", "MRUList.Active", "DropDownSpecRow.CellsText", "DropDownBox.UseMultiTitle"})
    EXPECT_NE(text.find(name), String::npos) << name << "\n" << text;
  TColumnWub* copy = AddColumn("name");
  copy->Assign(c);
  EXPECT_EQ(copy->GetEditButtons()->GetCount(), 1);
  EXPECT_TRUE(copy->GetMRUList()->GetActive());
  EXPECT_TRUE(copy->GetDropDownBox()->GetUseMultiTitle());
}

// A lookup column over the makers (C1 Acme, C2 Borg, C3 abacus) of two order lines, C1 and C2.
class DBGridWubLookupValuesTest : public GridLookupFormTest {
protected:
  void StandOn(Integer Line, const char* Code) {
    Query->SetRecNo(Line);
    Query->Edit();
    Query->FieldByName("code")->SetAsString(Code);
    Query->Post();
  }
};

TEST_F(DBGridWubLookupValuesTest, SteppingWritesTheKeyOfTheNextOrPreviousMaker) {
  struct Case {
    const char* from;
    double delta;
    const char* code;
    const char* maker;
  };
  for (const Case& c : {Case{"C1", 1, "C2", "Borg"}, Case{"C2", -1, "C1", "Acme"}, Case{"C1", -1, "C3", "abacus"},
                        Case{"C3", 1, "C1", "Acme"}, Case{"C9", 1, "C1", "Acme"}}) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.delta);
    StandOn(1, c.from);
    EXPECT_NO_THROW(Maker->StepValue(c.delta));
    EXPECT_EQ(Query->GetState(), dsEdit);
    EXPECT_EQ(Query->FieldByName("code")->GetAsString(), c.code);
    EXPECT_EQ(MakerField->GetAsString(), c.maker);
    Query->Cancel();
  }
}

TEST_F(DBGridWubLookupValuesTest, ShowingLookupCellsLeavesTheMakersWhereTheyAre) {
  TSpecRowWub* none = Maker->GetDropDownSpecRow();
  none->SetCellsText("(none)");
  none->SetShowIfNotInKeyList(true);
  none->SetVisible(true);
  StandOn(2, "C9");
  Makers->SetRecNo(3);
  Show();
  Grid->Invalidate();
  Pump();
  Query->SetRecNo(1);
  EXPECT_EQ(Maker->GetDisplayText(), "Acme");
  EXPECT_EQ(Maker->GetEditorText(), "Acme");
  Query->SetRecNo(2);
  EXPECT_EQ(Maker->GetDisplayText(), "(none)") << "a key no maker has";
  EXPECT_EQ(Maker->GetEditorText(), "(none)");
  EXPECT_EQ(Makers->GetRecNo(), 3);
}

TEST_F(DBGridWubLookupValuesTest, ALookupColumnTakesInputWhileAKeyFieldDoes) {
  EXPECT_TRUE(Maker->AcceptsInput());
  Query->FieldByName("code")->SetReadOnly(true);
  EXPECT_FALSE(Maker->AcceptsInput()) << "its only key field is read-only";
}

}  // namespace
