// The grid's find dialog: its form as designed, what Prepare shows for a grid, what the boxes ask
// of the search (each check box meaning its caption), a series of searches from match to match,
// the history of texts, Enter and Esc, and how Ctrl+F in the grid and its editor opens it.

#include <gtest/gtest.h>

#include "grid/data/DBGridWubFindDlgs.h"
#include "grid/data/DbUtilsWub.h"
#include "platform/testing/TestInput.h"
#include "tests/grid/MemTableWubFixture.h"

namespace {

class DBGridWubFindDlgsTest : public GridColumnsFormTest {
protected:
  void SetUp() override {
    GridColumnsFormTest::SetUp();
    DBGridWubFindDlgsUnit.Require();
    OpenWithColumns(5);
    Show();
  }
  // The dialog shown beside the grid (not modal), on Text.
  TDBGridWubFindDlg* Open(const String& Text = String()) {
    ShowGridFindDialog(Grid, Text, String(), false);
    Pump();
    return GetDBGridWubFindDlg();
  }
  Integer CurrentId() { return Query->FieldByName("id")->GetAsInteger(); }
  void Search(TDBGridWubFindDlg* Dialog, const String& Text) {
    Dialog->cbText->SetText(Text);
    Dialog->bFindClick(Dialog->bFind);
  }
};

struct TPlaceCase {
  const char* name;
  Integer left, top, width, height, tabOrder;  // tabOrder -1: a label
  const char* caption;
};

TEST_F(DBGridWubFindDlgsTest, TheFormIsLaidOutAsDesigned) {
  TDBGridWubFindDlg* dialog = Open();
  EXPECT_EQ(dialog->GetCaption(), "查找字符");
  EXPECT_EQ(dialog->GetClientWidth(), 466);
  EXPECT_TRUE(dialog->GetKeyPreview());
  EXPECT_EQ(dialog->GetFont()->GetName(), "宋体");
  EXPECT_EQ(dialog->GetFont()->GetHeight(), -12);
  const TPlaceCase cases[] = {
      {"Label1", 9, 11, 0, 0, -1, "查找内容&n"},
      {"cbText", 81, 8, 292, 20, 0, ""},
      {"Label2", 9, 32, 0, 0, -1, "查找范围&i"},
      {"cbFindIn", 81, 30, 177, 20, 1, ""},
      {"cbMatchType", 9, 54, 0, 0, -1, "大小写&h"},
      {"cbMatchinType", 81, 51, 133, 20, 2, ""},
      {"Label3", 9, 76, 0, 0, -1, "查找&r"},
      {"cbFindDirection", 81, 73, 133, 20, 3, ""},
      {"cbCharCase", 81, 97, 133, 13, 4, "忽略大小写&C"},
      {"cbUseFormat", 240, 97, 133, 13, 5, "忽略格式&o"},
      {"bFind", 381, 8, 76, 22, 6, "下一个&F"},
      {"bCancel", 381, 34, 76, 20, 7, "关闭"},
      {"Label4", 9, 118, 0, 0, -1, "查看:"},
      {"dbcTreeFindRange", 81, 114, 134, 20, 8, ""},
  };
  for (const TPlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* control = dynamic_cast<TControl*>(dialog->FindComponent(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetLeft(), c.left);
    EXPECT_EQ(control->GetTop(), c.top);
    if (*c.caption) {
      EXPECT_EQ(control->GetText(), c.caption);
    }
    if (c.tabOrder < 0) continue;
    EXPECT_EQ(control->GetWidth(), c.width);
    // The boxes are as high as their font makes them.
    if (!dynamic_cast<TDBComboBoxWub*>(control)) {
      EXPECT_EQ(control->GetHeight(), c.height);
    }
    EXPECT_EQ(static_cast<TWinControl*>(control)->GetTabOrder(), c.tabOrder);
  }
  EXPECT_EQ(dialog->cbMatchinType->GetItems()->GetCommaText(), "字符串的任意位置,整个字符串,字符串的头位置");
  EXPECT_EQ(dialog->cbMatchinType->GetKeyItems()->GetCommaText(),
            "\"From any part of field\",\"Whole field\",\"From beging of field\"");
  EXPECT_EQ(dialog->cbFindDirection->GetItems()->GetCommaText(), "向上,向下,全部");
  EXPECT_EQ(dialog->dbcTreeFindRange->GetItems()->GetCommaText(), "所有节点,展开的节点,同等级节点,当前节点");
  EXPECT_EQ(dialog->bCancel->GetModalResult(), mrCancel);
}

TEST_F(DBGridWubFindDlgsTest, PrepareListsTheVisibleColumnsThenAllAndChoosesTheCurrentOne) {
  Name->GetTitle()->SetCaption("名称");
  Qty->SetVisible(false);
  Grid->SetSelectedIndex(1);
  TDBGridWubFindDlg* dialog = Open("Part");
  EXPECT_EQ(dialog->cbFindIn->GetItems()->GetCommaText(), "code,名称,<All>");
  EXPECT_EQ(dialog->cbFindIn->GetItems()->GetObject(0), Code);
  EXPECT_EQ(dialog->cbFindIn->GetItems()->GetObject(2), nullptr);
  EXPECT_EQ(dialog->cbFindIn->GetKeyItems()->GetCommaText(), "code,名称,<All>");
  EXPECT_EQ(dialog->cbFindIn->GetItemIndex(), 1);
  EXPECT_EQ(dialog->GetColumnsToSearch().GetCount(), 1);
  EXPECT_EQ(dialog->GetColumnsToSearch().GetItem(0), Name);
  EXPECT_EQ(dialog->cbText->GetText(), "Part");
  EXPECT_EQ(dialog->GetActiveControl(), dialog->cbText);
  EXPECT_EQ(dialog->GetFormStyle(), fsStayOnTop);
  EXPECT_TRUE(dialog->GetVisible());
  EXPECT_FALSE(dialog->dbcTreeFindRange->GetVisible()) << "no tree view: no range row";
  EXPECT_FALSE(dialog->Label4->GetVisible());
  EXPECT_EQ(dialog->GetClientHeight(), 114);

  // "<All>" searches every listed column.
  dialog->cbFindIn->SetItemIndex(2);
  EXPECT_EQ(dialog->GetColumnsToSearch().GetCount(), 2);
  EXPECT_TRUE(dialog->SearchOptions() & kLocateAllColumns);
}

TEST_F(DBGridWubFindDlgsTest, NoColumnChosenMeansAll) {
  TDBGridWubFindDlg* dialog = Open();
  dialog->cbFindIn->SetItemIndex(-1);
  dialog->cbFindInChange(dialog->cbFindIn);
  EXPECT_EQ(dialog->cbFindIn->GetItemIndex(), 3);
  EXPECT_EQ(dialog->cbFindIn->GetText(), "<All>");
  EXPECT_EQ(dialog->GetColumnsToSearch().GetCount(), 3);
}

// Each box means its caption; as the dialog opens, case is ignored and the cells are compared as
// shown, the search it has always made.
TEST_F(DBGridWubFindDlgsTest, EachCheckBoxMeansItsCaption) {
  TDBGridWubFindDlg* dialog = Open();
  EXPECT_TRUE(dialog->cbCharCase->GetChecked());
  EXPECT_FALSE(dialog->cbUseFormat->GetChecked());
  dialog->cbFindIn->SetItemIndex(0);
  struct {
    bool ignoreCase, ignoreFormat;
    Byte options;
  } cases[] = {{true, false, kLocateIgnoreCase | kLocateDisplayText},
               {false, false, kLocateDisplayText},
               {true, true, kLocateIgnoreCase},
               {false, true, 0}};
  for (auto& c : cases) {
    dialog->cbCharCase->SetChecked(c.ignoreCase);
    dialog->cbUseFormat->SetChecked(c.ignoreFormat);
    EXPECT_EQ(dialog->SearchOptions(), c.options) << c.ignoreCase << c.ignoreFormat;
  }
  // And the search follows them: "part 2" is found ignoring case only.
  Grid->SetSelectedIndex(1);
  dialog->cbFindIn->SetItemIndex(1);
  dialog->cbCharCase->SetChecked(false);
  Search(dialog, "part 2");
  EXPECT_EQ(CurrentId(), 1);
  dialog->cbCharCase->SetChecked(true);
  Search(dialog, "part 2");
  EXPECT_EQ(CurrentId(), 2);
}

TEST_F(DBGridWubFindDlgsTest, TheDirectionFollowsTheBoxCtrlAndTheSeries) {
  TDBGridWubFindDlg* dialog = Open();
  EXPECT_EQ(dialog->cbFindDirection->GetItemIndex(), 2) << "the box shows all, as nothing chosen would";
  struct {
    Integer item;
    bool ctrl;
    TLocateDirectionWub first, later;
  } cases[] = {{0, false, ldUpWub, ldUpWub},     {1, false, ldDownWub, ldDownWub}, {2, false, ldAllWub, ldDownWub},
               {-1, false, ldAllWub, ldDownWub}, {0, true, ldDownWub, ldDownWub},  {1, true, ldUpWub, ldUpWub},
               {2, true, ldUpWub, ldUpWub}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.item);
    dialog->cbFindDirection->SetItemIndex(c.item);
    dialog->cbTextChange(nullptr);
    EXPECT_EQ(dialog->SearchDirection(c.ctrl), c.first);
    Grid->SetSelectedIndex(1);
    Query->First();
    Query->MoveBy(2);
    Search(dialog, "C");
    EXPECT_FALSE(dialog->IsFirstTry());
    EXPECT_EQ(dialog->SearchDirection(c.ctrl), c.later);
  }
}

TEST_F(DBGridWubFindDlgsTest, TheMatchKindFollowsItsBox) {
  TDBGridWubFindDlg* dialog = Open();
  const TLocateMatchWub expected[] = {lmAnywhereWub, lmWholeWub, lmStartWub};
  for (Integer i = 0; i < 3; ++i) {
    dialog->cbMatchinType->SetItemIndex(i);
    EXPECT_EQ(dialog->SearchMatching(), expected[i]);
  }
  dialog->cbMatchinType->SetItemIndex(-1);
  EXPECT_EQ(dialog->SearchMatching(), lmAnywhereWub);
}

// With direction all the first press searches from the first record, later ones go on downwards;
// a changed text starts a new series.
TEST_F(DBGridWubFindDlgsTest, PressesStepFromMatchToMatch) {
  Grid->SetSelectedIndex(1);
  Query->Last();
  TDBGridWubFindDlg* dialog = Open();
  Search(dialog, "Part");
  EXPECT_EQ(CurrentId(), 1);
  dialog->bFindClick(dialog->bFind);
  EXPECT_EQ(CurrentId(), 2);
  dialog->bFindClick(dialog->bFind);
  EXPECT_EQ(CurrentId(), 3);
  Search(dialog, "Part 1");
  EXPECT_EQ(CurrentId(), 1) << "a new text, a new series from the first record";
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(DBGridWubFindDlgsTest, ATextFoundNowhereIsSaidAndThePositionKept) {
  Grid->SetSelectedIndex(1);
  Query->MoveBy(2);
  TDBGridWubFindDlg* dialog = Open();
  Search(dialog, "zzz");
  EXPECT_EQ(CurrentId(), 3);
  EXPECT_EQ(Grid->GetSelectedIndex(), 1);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "找不到“zzz”");
  EXPECT_EQ(Boxes[0].Caption, "查找字符");
  EXPECT_TRUE(dialog->IsFirstTry());
}

TEST_F(DBGridWubFindDlgsTest, ASearchedTextJoinsTheHistoryOnce) {
  TDBGridWubFindDlg* dialog = Open();
  Search(dialog, "Part 2");
  Search(dialog, "Part 2");
  Search(dialog, "C3");
  EXPECT_EQ(dialog->cbText->GetItems()->GetCommaText(), "\"Part 2\",C3");
  Open("x");
  EXPECT_EQ(dialog->cbText->GetItems()->GetCount(), 2) << "kept for the next grid and the next opening";
}

TEST_F(DBGridWubFindDlgsTest, EnterSearchesAndEscClosesTheDialogBesideTheGrid) {
  Grid->SetSelectedIndex(1);
  TDBGridWubFindDlg* dialog = Open();
  dialog->cbText->SetFocus();
  Pump();
  TypeText("Part 4");
  PressKey(VK_RETURN);
  EXPECT_EQ(CurrentId(), 4);
  EXPECT_FALSE(dialog->cbText->GetModified());
  PressKey(VK_RETURN, MK_CONTROL);
  EXPECT_EQ(CurrentId(), 4) << "Ctrl reverses: nothing above matches \"Part 4\"";
  EXPECT_EQ(Boxes.size(), 1u);
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(dialog->GetVisible());
}

TEST_F(DBGridWubFindDlgsTest, OneDialogServesEveryGridAndForgetsAGridThatGoes) {
  TDBGridWubFindDlg* dialog = Open();
  auto* other = Make<TDBGridWub>("Other", Form, TRect(0, 210, 320, 290));
  other->SetDataSource(Source);
  ShowGridFindDialog(other, String(), String(), false);
  EXPECT_EQ(GetDBGridWubFindDlg(), dialog);
  EXPECT_EQ(dialog->GetGrid(), other);
  EXPECT_EQ(dialog->GetOwner(), App.get());
  delete other;
  EXPECT_EQ(dialog->GetGrid(), nullptr);
  Search(dialog, "Part");
  EXPECT_TRUE(Boxes.empty()) << "without a grid nothing is searched";
}

class TTreeMemTableWubQuery : public TMemTableWubQuery {
public:
  using TMemTableWubQuery::TMemTableWubQuery;
  bool GetTreeViewActive() override { return true; }
};

TEST_F(DBGridWubFindDlgsTest, ATreeViewShowsTheRangeRow) {
  auto* table = Orders.Own(new TTreeMemTableWubQuery(nullptr));
  table->SetConnection(Orders.GetConnection());
  table->GetSQL()->SetText("SELECT id, code, name, qty FROM lines ORDER BY id");
  table->Open();
  Source->SetDataSet(table);
  TDBGridWubFindDlg* dialog = Open();
  EXPECT_TRUE(dialog->dbcTreeFindRange->GetVisible());
  EXPECT_TRUE(dialog->Label4->GetVisible());
  EXPECT_EQ(dialog->GetClientHeight(), 138);
  EXPECT_EQ(dialog->dbcTreeFindRange->GetItemIndex(), 0);
  Source->SetDataSet(Query);
  Open();
  EXPECT_FALSE(dialog->dbcTreeFindRange->GetVisible());
  EXPECT_EQ(dialog->GetClientHeight(), 114);
}

// ==== Ctrl+F ======================================================================================

class DBGridWubFindKeysTest : public DBGridWubFindDlgsTest {
protected:
  // Ctrl+F in the focused control; the dialog that opened modally, closed by Esc.
  bool CtrlFOpensTheDialog(String* Text = nullptr) {
    bool opened = false;
    AnswerNextModal([&](HWND window) {
      auto* dialog = dynamic_cast<TDBGridWubFindDlg*>(TWinControl::FindControl(window));
      opened = dialog != nullptr;
      if (dialog && Text) *Text = dialog->cbText->GetText();
      InjectKeyPress(VK_ESCAPE);
    });
    PressKey('F', MK_CONTROL);
    ClearModalAnswers();
    return opened;
  }
};

TEST_F(DBGridWubFindKeysTest, TheFindDialogIsInstalledAsTheGridsFindDialog) {
  EXPECT_EQ(ShowFindDialogProcWub, &ShowGridFindDialog);
}

TEST_F(DBGridWubFindKeysTest, CtrlFOpensTheDialogModallyWithDialogFind) {
  Grid->SetFocus();
  Pump();
  EXPECT_TRUE(CtrlFOpensTheDialog());
  EXPECT_EQ(GetDBGridWubFindDlg()->GetFormStyle(), fsNormal);
  EXPECT_EQ(GetDBGridWubFindDlg()->GetModalResult(), mrCancel) << "Esc is the Cancel button's";
  EXPECT_FALSE(GetDBGridWubFindDlg()->GetVisible());
  EXPECT_TRUE(Grid->Focused());

  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghDialogFind});
  EXPECT_FALSE(CtrlFOpensTheDialog());
}

TEST_F(DBGridWubFindKeysTest, WithIncSearchASecondCtrlFOpensTheDialog) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghIncSearch});
  Grid->SetFocus();
  Pump();
  EXPECT_FALSE(CtrlFOpensTheDialog());
  EXPECT_TRUE(Grid->IsIncSearchRunning());
  EXPECT_TRUE(CtrlFOpensTheDialog());
  EXPECT_FALSE(Grid->IsIncSearchRunning());
}

TEST_F(DBGridWubFindKeysTest, CtrlFInTheEditorOpensTheDialogOnItsSelectedText) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgEditing});
  Grid->SetSelectedIndex(1);
  Grid->SetFocus();
  Pump();
  PressKey(VK_F2);
  TInplaceEdit* editor = Grid->GetInplaceEditor();
  ASSERT_TRUE(editor && editor->Focused());
  editor->SetSelStart(0);
  editor->SetSelLength(4);
  String text;
  EXPECT_TRUE(CtrlFOpensTheDialog(&text));
  EXPECT_EQ(text, "Part");
}

}  // namespace

// A person who drops a box's list and then closes the dialog from its title bar finds no list of
// it left on the screen: not when it closes, nor when it opens again.
TEST_F(DBGridWubFindKeysTest, ClosingTheDialogWithABoxsListDroppedTakesTheListAlong) {
  Grid->SetFocus();
  Pump();
  TPopupListboxWub* list = nullptr;
  AnswerNextModal([&](HWND window) {
    auto* dialog = dynamic_cast<TDBGridWubFindDlg*>(TWinControl::FindControl(window));
    ASSERT_NE(dialog, nullptr);
    InjectKeyPress(VK_DOWN, MK_ALT);
    Pump();
    list = dialog->cbText->GetPopupList();
    ASSERT_TRUE(list && list->GetVisible()) << "Alt+Down drops the column box's list";
    PostMessage(window, WM_CLOSE, 0, 0);
  });
  PressKey('F', MK_CONTROL);
  ClearModalAnswers();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(GetDBGridWubFindDlg()->GetVisible());
  Pump();
  EXPECT_FALSE(list->GetVisible()) << "the list went with the dialog";
  EXPECT_FALSE(IsWindowVisible(list->GetHandle())) << "from the screen too";
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Grid->Focused());
}
