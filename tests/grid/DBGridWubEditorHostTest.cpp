// The grid hosting its in-place editor: typed text stays the grid's edit text until the cell is
// left, then reaches the field through pick lists, key lists or lookup fields; leaving the grid
// cancels an untouched new record or writes what was typed; Ctrl+' copies the value of the record
// above; a field's column is found for its FocusControl; the current column's input method; a
// composition opens the editor; the grid as the holder of a hosted editor.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "grid/base/DBCtrlsWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/grid/GridFixture.h"
#include "tests/grid/GridRowPicture.h"

namespace {

// The ways a person leaves a typed cell: by keys, by a press on another record's cell, on the
// column's title or on its sizing border, by the program hiding the column, and by going to
// another control.
struct TCellLeaving {
  const char* How;
  std::function<void(TDBGridWub* Grid, TEdit* Other)> Leave;
};
const TCellLeaving CellLeavings[] = {
    {"Tab", [](TDBGridWub*, TEdit*) { PressKey(VK_TAB); }},
    {"Down", [](TDBGridWub*, TEdit*) { PressKey(VK_DOWN); }},
    {"Enter", [](TDBGridWub*, TEdit*) { PressKey(VK_RETURN); }},
    {"a click on another record's cell",
     [](TDBGridWub* Grid, TEdit*) {
       const TRect cell = Grid->CellRect(Grid->GetCol(), Grid->GetRow() + 1);
       Click(Grid->GetHandle(), cell.Left + 5, cell.Top + 5);
     }},
    {"a press on the column's title",
     [](TDBGridWub* Grid, TEdit*) {
       const TRect title = Grid->CellRect(Grid->GetCol(), 0);
       Click(Grid->GetHandle(), title.Left + 5, title.Top + 3);
     }},
    {"a press on the column's sizing border",
     [](TDBGridWub* Grid, TEdit*) {
       const TRect title = Grid->CellRect(Grid->GetCol(), 0);
       Click(Grid->GetHandle(), title.Right - 1, title.Top + 3);
     }},
    {"the column hidden",
     [](TDBGridWub* Grid, TEdit*) { Grid->GetColumns()->GetItem(Grid->GetSelectedIndex())->SetVisible(false); }},
    {"a click on another control", [](TDBGridWub*, TEdit* Other) { Click(Other->GetHandle(), 5, 5); }},
    {"the focus moved to another control", [](TDBGridWub*, TEdit* Other) { Other->SetFocus(); }},
};

// Types Text into the open editor and leaves the cell as Leaving says, while a column's handler
// frees Grid: the grid is gone, the form goes on working, and the edited record is given up.
void TypeAndLeaveAFreedGrid(const String& Text, const TCellLeaving& Leaving, TDBGridWub*& Grid, TEdit* Other,
                            TDataSet* Query) {
  TypeText(Text);
  Leaving.Leave(Grid, Other);
  PumpMessages();
  EXPECT_EQ(Grid, nullptr);
  ExpectTheFormWorking(Other);
  Query->Cancel();
  Query->First();
}

class DBGridWubEditorHostTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    OpenWithColumns(3);
  }
  void Press(int Key, UINT Modifiers = 0) { PressKey(Key, Modifiers); }
  // The cell of Column on the current record, with the editor open and its text selected.
  void EditCell(TColumnWub* Column) {
    Grid->SetFocus();
    Grid->SetSelectedIndex(Column->GetIndex());
    Press(VK_F2);
    ASSERT_TRUE(Grid->IsEditorShown());
    Grid->GetInplaceEditor()->SelectAllText();
  }
  TField* F(const String& Name) { return Query->FieldByName(Name); }
  // The grid and its three columns again after a handler freed it.
  void MakeGridAgain() {
    if (Grid) return;
    Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
    Grid->SetDataSource(Source);
    Code = AddColumn("code", 60);
    Name = AddColumn("name", 80);
    Qty = AddColumn("qty", 50);
  }
  TEdit* OtherControl() {
    auto* edit = new TEdit(Form);
    edit->SetBounds(0, 210, 100, 24);
    edit->SetParent(Form);
    return edit;
  }
};

TEST_F(DBGridWubEditorHostTest, TypedTextIsTheGridsUntilTheCellIsLeft) {
  Show();
  EditCell(Name);
  TypeText("Bolt");
  EXPECT_EQ(Grid->GetEditorValueText(), "Bolt");
  EXPECT_NE(F("name")->GetText(), "Bolt") << "typing alone writes nothing";
  Press(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), "Bolt");
  EXPECT_EQ(Grid->GetSelectedIndex(), Qty->GetIndex());
}

// The first character puts the record into edit state; the editor keeps its text and caret.
TEST_F(DBGridWubEditorHostTest, TypingAtTheCaretKeepsTheRestOfTheText) {
  Show();
  Grid->SetFocus();
  Grid->SetSelectedIndex(Name->GetIndex());
  const String before = F("name")->GetText();
  Press(VK_F2);
  TypeText("x");
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), before + "x");
  Press(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), before + "x");
}

// The cell parameters decide over the column's ReadOnly: a read-only column whose handler makes
// the current record's cell writable takes what is typed into it, as its other cells do not.
TEST_F(DBGridWubEditorHostTest, CellParametersMayMakeAReadOnlyColumnsCellWritable) {
  Name->SetReadOnly(true);
  Name->SetOnGetCellParams(
      TColCellParamsEventWub::FromFunction([&](TObject*, bool EditMode, TColCellParamsWub* Params) {
        if (EditMode && Query->GetRecNo() == 1) Params->SetReadOnly(false);
      }));
  Show();
  const String before = F("name")->GetText();
  EditCell(Name);
  TypeText("Bolt");
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), "Bolt");
  Press(VK_DOWN);
  Query->First();
  EXPECT_EQ(F("name")->GetText(), "Bolt") << "was " << before;
  Query->Next();
  const String second = F("name")->GetText();
  EditCell(Name);
  TypeText("Nut");
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), second) << "the column's own ReadOnly holds here";
}

TEST_F(DBGridWubEditorHostTest, APickListTextOutsideTheListIsAskedAboutAndStillWritten) {
  Name->GetPickList()->Add("Bolt");
  Name->GetPickList()->Add("Nut");
  std::vector<String> asked;
  Name->SetOnNotInList(decltype(Name->GetOnNotInList())::FromFunction([&](TObject* Sender, String Text, bool& Recheck) {
    EXPECT_EQ(Sender, Name);
    EXPECT_FALSE(Recheck);
    asked.push_back(Text);
  }));
  Show();
  EditCell(Name);
  TypeText("Washer");
  Press(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), "Washer");
  EXPECT_EQ(asked, std::vector<String>{"Washer"});
  Query->Edit();
  Grid->SetSelectedIndex(Name->GetIndex());
  Grid->SetEditorValueText("bolt");
  Grid->UpdateEditorData();
  EXPECT_EQ(F("name")->GetText(), "bolt");
  EXPECT_EQ(asked.size(), 1u) << "a listed text, in any case, is not asked about";
}

// The key of a key-list cell comes from the line its text has in the pick list. The pick list here
// is longer than the key list: "Thirty" has no key and must not keep the key of another cell.
TEST_F(DBGridWubEditorHostTest, AKeyListCellStoresTheKeyOfItsTextOrNull) {
  for (const char* key : {"10", "20"}) Qty->GetKeyList()->Add(key);
  for (const char* pick : {"Ten", "Twenty", "Thirty"}) Qty->GetPickList()->Add(pick);
  ASSERT_EQ(Qty->GetColumnKind(), ckKeyPickList);
  bool addForty = false;
  Qty->SetOnNotInList(decltype(Qty->GetOnNotInList())::FromFunction([&](TObject*, const String& Text, bool& Recheck) {
    if (!addForty || Text != "Forty") return;
    Qty->GetKeyList()->Add("30");
    Qty->GetKeyList()->Add("40");
    Qty->GetPickList()->Add("Forty");
    Recheck = true;
  }));
  struct Case {
    const char* text;
    bool handlerAdds;
    Variant key;
  };
  for (const Case& k : {Case{"twenty", false, "20"}, Case{"Thirty", false, Null()}, Case{"", false, Null()},
                        Case{"Seven", false, Null()}, Case{"Forty", true, "40"}}) {
    Query->Edit();
    F("qty")->SetAsFloat(10);
    Grid->SetSelectedIndex(Qty->GetIndex());
    Grid->SetEditorValue("10");
    Grid->SetEditorValueText(k.text);
    addForty = k.handlerAdds;
    Grid->UpdateEditorData();
    EXPECT_EQ(F("qty")->IsNull(), VarIsNull(k.key)) << k.text;
    if (!VarIsNull(k.key)) {
      EXPECT_EQ(F("qty")->GetText(), k.key.AsString()) << k.text;
    }
    Query->Cancel();
  }
}

TEST_F(DBGridWubEditorHostTest, ACellWithoutAFieldHandsItsTextToTheColumnsHandler) {
  TColumnWub* free = AddColumn("");
  String handed;
  free->SetOnUpdateData(decltype(free->GetOnUpdateData())::FromFunction(
      [&](TObject*, String& Text, Variant& Value, bool& UseText, bool& Handled) {
        EXPECT_TRUE(UseText);
        EXPECT_EQ(Value.AsString(), Text);
        handed = Text;
        Handled = true;
      }));
  Grid->SetSelectedIndex(free->GetIndex());
  Grid->SetEditorValueText("free text");
  Grid->UpdateEditorData();
  EXPECT_EQ(handed, "free text");
}

// A column's handler may free the grid as the person leaves a typed cell (the program closing the
// form once a text outside the list is given): the leaving ends there, nothing of the freed grid,
// its columns, its data link or its editor is used any more, and the form goes on working. Each
// way of leaving, each time on a new grid.
TEST_F(DBGridWubEditorHostTest, AGridFreedByItsColumnsHandlerAsACellIsLeftLeavesTheFormWorking) {
  TEdit* other = OtherControl();
  auto freeGrid = [this] { delete std::exchange(Grid, nullptr); };
  struct TFreeing {
    const char* by;
    std::function<void(TColumnWub*)> arm;
  };
  const TFreeing freeings[] = {
      {"a pick list's OnNotInList",
       [&](TColumnWub* Column) {
         Column->GetPickList()->SetCommaText("Bolt,Nut");
         Column->SetOnNotInList(decltype(Column->GetOnNotInList())::FromFunction(
             [&](TObject*, String, bool& Recheck) { Recheck = true, freeGrid(); }));
       }},
      {"a key list's OnNotInList",
       [&](TColumnWub* Column) {
         Column->GetPickList()->SetCommaText("Bolt,Nut");
         Column->GetKeyList()->SetCommaText("B,N");
         Column->SetOnNotInList(decltype(Column->GetOnNotInList())::FromFunction(
             [&](TObject*, String, bool& Recheck) { Recheck = true, freeGrid(); }));
       }},
      {"OnUpdateData",
       [&](TColumnWub* Column) {
         Column->SetOnUpdateData(decltype(Column->GetOnUpdateData())::FromFunction(
             [&](TObject*, String&, Variant&, bool&, bool&) { freeGrid(); }));
       }},
  };
  for (const TFreeing& freeing : freeings) {
    for (const TCellLeaving& leaving : CellLeavings) {
      SCOPED_TRACE(std::string(freeing.by) + ", " + leaving.How);
      MakeGridAgain();
      freeing.arm(Name);
      Show();
      EditCell(Name);
      TypeAndLeaveAFreedGrid("Washer", leaving, Grid, other, Query);
    }
  }
}

// The filter row is entered from a typed cell by a press on a filter cell or by Up on the first
// record: the typed record is posted first, and a column's handler may free the grid then. The
// grid used to go on starting the filter editor on itself after it was gone.
TEST_F(DBGridWubEditorHostTest, AGridFreedAsAFilterCellIsEnteredLeavesTheFormWorking) {
  TEdit* other = OtherControl();
  const TCellLeaving enterings[] = {
      {"a press on another column's filter cell",
       [](TDBGridWub* Grid, TEdit*) {
         const TRect cell = Grid->CellRect(Grid->GetCol() + 1, Grid->GetTitleRowCount());
         ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
       }},
      {"a press on the column's own filter cell",
       [](TDBGridWub* Grid, TEdit*) {
         const TRect cell = Grid->CellRect(Grid->GetCol(), Grid->GetTitleRowCount());
         ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
       }},
      {"Up on the first record", [](TDBGridWub*, TEdit*) { PressKey(VK_UP); }},
  };
  for (const TCellLeaving& entering : enterings) {
    SCOPED_TRACE(entering.How);
    MakeGridAgain();
    Grid->GetSTFilter()->SetVisible(true);
    Name->SetOnUpdateData(decltype(Name->GetOnUpdateData())::FromFunction(
        [this](TObject*, String&, Variant&, bool&, bool&) { delete std::exchange(Grid, nullptr); }));
    Show();
    Query->First();
    EditCell(Name);
    TypeAndLeaveAFreedGrid("Washer", entering, Grid, other, Query);
  }
}

class DBGridWubLookupHostTest : public GridLookupFormTest {
protected:
  void Write(const String& Text, const Variant& EditValue) {
    Query->Edit();
    Grid->SetSelectedIndex(Maker->GetIndex());
    Grid->SetEditorValue(EditValue);
    Grid->SetEditorValueText(Text);
    Grid->UpdateEditorData();
  }
};

TEST_F(DBGridWubLookupHostTest, TheChosenKeyGoesIntoTheKeyFields) {
  Write("Borg", "C2");
  EXPECT_EQ(Query->FieldByName("code")->GetText(), "C2");
  EXPECT_EQ(MakerField->GetText(), "Borg");
}

TEST_F(DBGridWubLookupHostTest, ATypedTextWithoutAKeyIsLookedUpWhenTheColumnAsksAboutUnlistedTexts) {
  Integer asked = 0;
  bool addIt = false;
  Maker->SetOnNotInList(decltype(Maker->GetOnNotInList())::FromFunction([&](TObject*, String Text, bool& Recheck) {
    ++asked;
    if (!addIt) return;
    Orders.GetConnection()->Execute("INSERT INTO makers VALUES ('C9', '" + Text + "')");
    Makers->Requery();
    Recheck = true;
  }));
  Write("acme", Null());
  EXPECT_EQ(Query->FieldByName("code")->GetText(), "C1") << "found whatever its case";
  EXPECT_EQ(asked, 0);
  Write("Cyberdyne", Null());
  EXPECT_TRUE(Query->FieldByName("code")->IsNull()) << "not in the list and not added: no key";
  EXPECT_EQ(asked, 1);
  addIt = true;
  Write("Cyberdyne", Null());
  EXPECT_EQ(Query->FieldByName("code")->GetText(), "C9") << "added by the handler and found again";
  EXPECT_EQ(MakerField->GetText(), "Cyberdyne");
}

TEST_F(DBGridWubEditorHostTest, LeavingTheGridCancelsAnUntouchedNewRecordAndWritesATypedOne) {
  TEdit* other = OtherControl();
  Show();
  Grid->SetFocus();
  Press(VK_END, MK_CONTROL);
  Press(VK_DOWN);
  ASSERT_EQ(Query->GetState(), dsInsert);
  other->SetFocus();
  PumpMessages();
  EXPECT_EQ(Query->GetState(), dsBrowse) << "the untouched new record is dropped";
  EXPECT_EQ(Query->GetRecordCount(), 3);

  Grid->SetFocus();
  Press(VK_END, MK_CONTROL);
  Press(VK_DOWN);
  EditCell(Code);
  TypeText("N-1");
  other->SetFocus();
  PumpMessages();
  EXPECT_EQ(Query->GetState(), dsInsert);
  EXPECT_EQ(F("code")->GetText(), "N-1") << "what was typed reached the field";

  Grid->SetOptions(Grid->GetOptions() - TDBGridOptions{dgCancelOnExit});
  Query->Cancel();
  Grid->SetFocus();
  Press(VK_DOWN);
  ASSERT_EQ(Query->GetState(), dsInsert);
  other->SetFocus();
  PumpMessages();
  EXPECT_EQ(Query->GetState(), dsInsert) << "without dgCancelOnExit the new record stays";
}

// A field that a rule sets when the typed one is written shows its new value at once, however the
// typed cell is left, while the record is still being edited: the row on screen is the row a full
// repaint draws.
TEST_F(DBGridWubEditorHostTest, AFieldARuleSetsWhenACellIsWrittenIsShownAtOnce) {
  F("name")->SetOnChange(
      TFieldNotifyEvent::FromFunction([&](TField*) { F("code")->SetAsString("Q" + F("name")->GetAsString()); }));
  struct Case {
    const char* left;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Tab", [&] { Press(VK_TAB); }},
      {"Shift+Tab", [&] { Press(VK_TAB, MK_SHIFT); }},
      {"Enter", [&] { Press(VK_RETURN); }},
      {"a click on another cell of the row",
       [&] {
         const TRect qty = Grid->CellRect(Qty->GetIndex() + 1, Grid->GetRow());
         Click(Grid, (qty.Left + qty.Right) / 2, (qty.Top + qty.Bottom) / 2);
       }},
  };
  Show();
  Integer typed = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    EditCell(Name);
    TypeText(IntToStr(++typed));
    c.leave();
    PumpMessages();
    ASSERT_EQ(F("code")->GetText(), "Q" + IntToStr(typed));
    EXPECT_EQ(Query->GetState(), dsEdit) << "the record is still being edited";
    EXPECT_EQ(StaleRowPixels(Grid), 0);
  }
}

TEST_F(DBGridWubEditorHostTest, AWriteThatFailsOnLeavingKeepsTheFocusInTheGrid) {
  TEdit* other = OtherControl();
  Name->SetOnUpdateData(decltype(Name->GetOnUpdateData())::FromFunction(
      [](TObject*, String&, Variant&, bool&, bool&) { throw Exception("名称不可用"); }));
  Show();
  EditCell(Name);
  TypeText("X");
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  other->SetFocus();
  PumpMessages();
  EXPECT_EQ(reported, std::vector<String>{"名称不可用"});
  EXPECT_TRUE(Grid->IsGridFocused());
}

// A click on another record whose post fails is reported once and leaves the person where they
// were: on the edited record, with what they typed, and with the editor that is always shown.
TEST_F(DBGridWubEditorHostTest, AClickOnAnotherRecordThatCannotPostKeepsTheEditorAlwaysShown) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
  bool failPost = true;
  Query->SetBeforePost(TDataSetNotifyEvent::FromFunction([&](TDataSet*) {
    if (failPost) throw Exception("无法保存");
  }));
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  for (const bool panel : {false, true}) {
    SCOPED_TRACE(panel ? "row panel" : "rows");
    Grid->GetRowPanel()->SetActive(panel);
    Show();
    failPost = true;
    reported.clear();
    EditCell(Name);
    TypeText("Bolt");
    const TRect other = Grid->CellRect(Grid->GetCol(), Grid->GetFixedRowCount() + 2);
    ::Click(Grid->GetHandle(), other.Left + 5, other.Top + 5);
    PumpMessages();
    EXPECT_EQ(reported, std::vector<String>{"无法保存"});
    EXPECT_EQ(Query->GetRecNo(), 1);
    EXPECT_EQ(Query->GetState(), dsEdit);
    EXPECT_EQ(F("name")->GetText(), "Bolt");
    ASSERT_TRUE(Grid->IsEditorShown());
    EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), "Bolt");
    failPost = false;
    Press(VK_DOWN);
    EXPECT_EQ(Query->GetRecNo(), 2) << "the next key works";
    EXPECT_EQ(Query->GetState(), dsBrowse);
    Query->First();
  }
}

TEST_F(DBGridWubEditorHostTest, CtrlQuoteCopiesTheValueOfTheRecordAbove) {
  Show();
  Grid->SetFocus();
  Grid->SetSelectedIndex(Qty->GetIndex());
  Press(VK_OEM_7, MK_CONTROL);
  EXPECT_EQ(Query->GetState(), dsBrowse) << "nothing above the first record";
  const String above = F("qty")->GetText();
  Press(VK_DOWN);
  ASSERT_NE(F("qty")->GetText(), above);
  Press(VK_OEM_7, MK_CONTROL);
  EXPECT_EQ(F("qty")->GetText(), above);
  EXPECT_EQ(Query->GetRecNo(), 2);
  ASSERT_TRUE(Grid->IsEditorShown());
  TInplaceEdit* editor = Grid->GetInplaceEditor();
  EXPECT_EQ(editor->GetText(), above);
  EXPECT_EQ(editor->GetSelLength(), Integer(editor->GetText().size())) << "the copied text is selected";

  // A new line takes the code of the last one.
  Query->Post();
  Press(VK_ESCAPE);
  Press(VK_END, MK_CONTROL);
  const String lastCode = F("code")->GetText();
  Press(VK_DOWN);
  ASSERT_EQ(Query->GetState(), dsInsert);
  Grid->SetSelectedIndex(Code->GetIndex());
  Press(VK_OEM_7, MK_CONTROL);
  EXPECT_EQ(F("code")->GetText(), lastCode);
}

TEST_F(DBGridWubEditorHostTest, AReadOnlyColumnTakesNoCopy) {
  Qty->SetReadOnly(true);
  Show();
  Grid->SetFocus();
  Grid->SetSelectedIndex(Qty->GetIndex());
  Press(VK_DOWN);
  const String own = F("qty")->GetText();
  Press(VK_OEM_7, MK_CONTROL);
  EXPECT_EQ(F("qty")->GetText(), own);
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

TEST_F(DBGridWubEditorHostTest, AFieldsFocusControlFindsItsLastColumnAndOpensTheEditor) {
  TColumnWub* again = AddColumn("qty");
  TEdit* other = OtherControl();
  Show();
  other->SetFocus();
  PumpMessages();
  Grid->SelectFieldColumn(nullptr);
  EXPECT_EQ(Grid->GetSelectedIndex(), 0);
  F("qty")->FocusControl();
  PumpMessages();
  EXPECT_EQ(Grid->GetSelectedIndex(), again->GetIndex()) << "the last column of the field wins";
  EXPECT_TRUE(Grid->IsGridFocused());
  EXPECT_TRUE(Grid->IsEditorShown());
}

TEST_F(DBGridWubEditorHostTest, TheCurrentColumnsInputMethodIsTheGridsAndItsEditors) {
  Grid->SetImeName("Grid input");
  Grid->SetImeMode(imOpen);
  Name->SetImeName("Pinyin");
  Name->SetImeMode(imChinese);
  Show();
  EditCell(Code);
  Grid->ApplyImeSettings();
  EXPECT_EQ(Grid->GetAppliedImeName(), "Grid input");
  EXPECT_EQ(Grid->GetAppliedImeMode(), imOpen);
  Press(VK_TAB);
  EXPECT_EQ(Grid->GetAppliedImeName(), "Pinyin");
  EXPECT_EQ(Grid->GetAppliedImeMode(), imChinese);
  EXPECT_EQ(Grid->GetInplaceEditor()->GetImeName(), "Pinyin");
  EXPECT_EQ(Grid->GetInplaceEditor()->GetImeMode(), imChinese);
  EXPECT_EQ(Grid->GetImeName(), "Grid input") << "the grid's own setting is kept";
  Press(VK_TAB);
  EXPECT_EQ(Grid->GetAppliedImeName(), "Grid input");
  EXPECT_EQ(Grid->GetInplaceEditor()->GetImeMode(), imOpen);
}

// The editor is made when it is first shown, after its column was entered: it starts with the
// input method that entering the column chose, not the edit control's default.
TEST_F(DBGridWubEditorHostTest, TheFirstEditorTakesItsColumnsInputMethod) {
  Grid->SetImeName("Grid input");
  Grid->SetImeMode(imOpen);
  Name->SetImeName("Pinyin");
  Name->SetImeMode(imChinese);
  Show();
  Grid->SetFocus();
  Press(VK_RIGHT);
  ASSERT_EQ(Grid->GetInplaceEditor(), nullptr) << "no editor yet";
  Press(VK_F2);
  ASSERT_TRUE(Grid->IsEditorShown());
  EXPECT_EQ(Grid->GetInplaceEditor()->GetImeName(), "Pinyin");
  EXPECT_EQ(Grid->GetInplaceEditor()->GetImeMode(), imChinese);
}

TEST_F(DBGridWubEditorHostTest, ACompositionIntoTheGridGoesIntoTheEditor) {
  Show();
  Grid->SetFocus();
  Grid->SetSelectedIndex(Name->GetIndex());
  ASSERT_FALSE(Grid->IsEditorShown());
  TypeText("螺栓");
  EXPECT_TRUE(Grid->IsEditorShown());
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), "螺栓");
  Press(VK_TAB);
  EXPECT_EQ(F("name")->GetText(), "螺栓");
}

// Notifications of the grid's child windows reach their controls: the editor's own changes and
// those of any other control placed on the grid, each once.
TEST_F(DBGridWubEditorHostTest, ChangeNotificationsReachTheEditorAndOtherChildControls) {
  auto* child = new TEdit(Form);
  child->SetBounds(200, 150, 60, 20);
  child->SetParent(Grid);
  Integer changes = 0;
  child->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  Show();
  child->SetFocus();
  TypeText("ab");
  EXPECT_EQ(changes, 2);
  EditCell(Name);
  TypeText("xyz");
  EXPECT_EQ(Grid->GetEditorValueText(), "xyz") << "each change of the editor reached the grid";
}

// The grid as the holder of a data-aware editor it hosts.
TEST_F(DBGridWubEditorHostTest, TheHolderReportsTheOpeningPressOnceAndKeepsTabFromTheEditor) {
  auto* hosted = new TDBEditWub(Form);
  hosted->SetParent(Grid);
  hosted->SetInplaceEditHolder(Grid);
  Show();
  IInplaceEditHolderWub* holder = Grid;
  EXPECT_TRUE(holder->HolderAllowsEditing(hosted));
  Grid->SetLastMouseDown(TPoint(5, 7), 1234);
  TPoint pos;
  Integer time = -1;
  EXPECT_FALSE(holder->TakeLastMouseDown(pos, time));
  EXPECT_EQ(pos, Grid->ClientToScreen(TPoint(5, 7)));
  EXPECT_EQ(time, 1234);
  holder->TakeLastMouseDown(pos, time);
  EXPECT_EQ(time, 0) << "reported once";
  WideChar tab = VK_TAB, letter = 'a';
  holder->EditorKeyPress(hosted, tab);
  holder->EditorKeyPress(hosted, letter);
  EXPECT_EQ(tab, 0);
  EXPECT_EQ(letter, 'a');
}

// The lookup column's handler of a text found nowhere may free the grid as the cell is left.
TEST_F(DBGridWubLookupHostTest, AGridFreedByTheLookupColumnsHandlerAsACellIsLeftLeavesTheFormWorking) {
  auto* other = new TEdit(Form);
  other->SetBounds(0, 210, 100, 24);
  other->SetParent(Form);
  for (const TCellLeaving& leaving : CellLeavings) {
    SCOPED_TRACE(leaving.How);
    if (!Grid) {
      Grid = Make<TDBGridWub>("Grid", Form, TRect(0, 0, 320, 200));
      Grid->SetDataSource(Source);
      Maker = AddColumn("maker", 80);
    }
    Maker->SetOnNotInList(decltype(Maker->GetOnNotInList())::FromFunction(
        [&](TObject*, String, bool& Recheck) { Recheck = true, delete std::exchange(Grid, nullptr); }));
    Show();
    Grid->SetFocus();
    PressKey(VK_F2);
    ASSERT_TRUE(Grid->IsEditorShown());
    Grid->GetInplaceEditor()->SelectAllText();
    TypeAndLeaveAFreedGrid("Cyberdyne", leaving, Grid, other, Query);
  }
}

}  // namespace
