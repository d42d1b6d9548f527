// The custom filter dialog: opened from "(Custom...)" of a filter list, its rows loaded from the
// column's expression (the pattern choices read from where the "%" stand), written back as
// filter-row text (quoted where the text would not read back), the choices a column's data
// offers, and a text the column's filter cannot read keeping it open with the reason.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "grid/data/DBGridWubSimpleFilterDlg.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "tests/Screenshots.h"
#include "tests/application/FilterRowFixture.h"

namespace {

class DBGridWubSimpleFilterDlgTest : public FilterRowTest {
protected:
  std::unique_ptr<TDBGridWubSimpleFilterDialog> Dialog;

  // The dialog goes before the application that owns it.
  void TearDown() override {
    Dialog.reset();
    FilterRowTest::TearDown();
  }

  void OpenDialog(Integer DataCol) {
    RegisterDBCtrlsWubClasses();
    Dialog.reset(New<TDBGridWubSimpleFilterDialog>(Application));
    Dialog->PrepareDialog(Grid->GetColumns()->GetItem(DataCol));
  }
  static void Choose(TComboBox* Operators, const String& Text) {
    Operators->SetItemIndex(Operators->GetItems()->IndexOf(Text));
  }
  static TDBGridWubSimpleFilterDialog* DialogOf(HWND Window) {
    auto* dialog = dynamic_cast<TDBGridWubSimpleFilterDialog*>(TWinControl::FindControl(Window));
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // "(Custom...)" chosen in the name column's filter list, the dialog answered by Answer.
  void RunCustom(Integer DataCol, TDialogScript& Script) {
    ClickFilterCell(DataCol);
    TPopupListboxWub* list = DropEditorList();
    ClickEntry(list, "(Custom...)");
    EXPECT_TRUE(Script.GetFailures().empty());
  }
};

TEST_F(DBGridWubSimpleFilterDlgTest, ContainsWritesTheValueBetweenWildcards) {
  TDialogScript script;
  script.Answer([&](HWND Window) {
    TDBGridWubSimpleFilterDialog* dialog = DialogOf(Window);
    EXPECT_EQ(dialog->GetCaption(), "Custom filter");
    EXPECT_EQ(dialog->DBComboBoxWub1->GetLeft(), dialog->Edit1->GetLeft()) << "the value box takes the edit's place";
    EXPECT_TRUE(dialog->DBComboBoxWub1->GetVisible());
    EXPECT_FALSE(dialog->DBNumberEditWub1->GetVisible()) << "the number editors stay hidden";
    EXPECT_FALSE(dialog->DBDateTimeEditWub1->GetVisible()) << "the date editors too";
    EXPECT_EQ(dialog->DBDateTimeEditWub2->GetKind(), dtkDateWub);
    Choose(dialog->ComboBox1, "contains");
    dialog->DBComboBoxWub1->SetText("a b");
    InjectClickOn(dialog->bOk->GetHandle());
  });
  RunCustom(kName, script);
  EXPECT_EQ(FilterOf(kName)->GetExpressionText(), "~%a b%");
  EXPECT_EQ(Applied, 0) << "without InstantApply the dialog applies nothing";
}

TEST_F(DBGridWubSimpleFilterDlgTest, ALoneEqualsKeepsTheDialogOpenWithTheParsersMessage) {
  TDialogScript script;
  bool stayedOpen = false;
  script.Answer([&](HWND Window) {
    TDBGridWubSimpleFilterDialog* dialog = DialogOf(Window);
    Choose(dialog->ComboBox1, "equals");
    dialog->DBComboBoxWub1->SetText("");
    InjectClickOn(dialog->bOk->GetHandle());
    Backend.SetOnWait([&, dialog] {
      if (Boxes.empty() || stayedOpen) return;
      stayedOpen = IsWindowVisible(dialog->GetHandle());
      InjectClickOn(dialog->bCancel->GetHandle());
    });
  });
  FilterOf(kName)->SetFilterText("=x");
  RunCustom(kName, script);
  Backend.SetOnWait(nullptr);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Unexpected expression after operator: =.");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(FilterOf(kName)->GetExpressionText(), "=x") << "Cancel changes nothing";
}

// A date typed into the value box of a date column's dialog becomes the column's condition, which
// the form's filter applies to the lines when Enter applies the filter row.
TEST_F(DBGridWubSimpleFilterDlgTest, ADateTypedIntoTheDialogFiltersTheLines) {
  constexpr Integer kReceive = 7;
  Db.GetConnection()->Execute("UPDATE 外协件加工统计表 SET 收货日期 = '2024-03-01 00:00:00' WHERE 零件图号 = 'A-100'");
  Db.GetConnection()->Execute("UPDATE 外协件加工统计表 SET 收货日期 = '2024-03-15 00:00:00' WHERE 零件图号 = 'A-200'");
  Db.GetConnection()->Execute("UPDATE 外协件加工统计表 SET 收货日期 = '2024-04-02 00:00:00' WHERE 零件图号 = 'B-300'");
  Lines->Close();
  Lines->Open();
  const String day = DateToStr(EncodeDate(2024, 3, 15));
  TDialogScript script;
  script.Answer([&](HWND Window) {
    TDBGridWubSimpleFilterDialog* dialog = DialogOf(Window);
    EXPECT_EQ(dialog->ComboBox1->GetItems()->IndexOf("begins with"), -1) << "a date column offers no patterns";
    Choose(dialog->ComboBox1, "is greate than or equall to");
    dialog->DBComboBoxWub1->SetFocus();
    TypeText(day);
    InjectClickOn(dialog->bOk->GetHandle());
  });
  RunCustom(kReceive, script);
  EXPECT_EQ(FilterOf(kReceive)->GetExpressionText(), ">=" + day);
  EXPECT_EQ(VarToDateTime(FilterOf(kReceive)->GetExpression().FirstOperand), EncodeDate(2024, 3, 15));
  ASSERT_TRUE(Editor()->GetVisible());
  EXPECT_EQ(Editor()->GetText(), ">=" + day) << "the filter cell shows the dialog's condition";
  EXPECT_EQ(GetFocus(), Editor()->GetHandle()) << "the focus back in the filter cell";
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Applied, 1);
  EXPECT_EQ(ShownCodes(), "A-200,B-300");
}

TEST_F(DBGridWubSimpleFilterDlgTest, TheRowsAreLoadedFromTheColumnsExpression) {
  struct Case {
    const char* expression;
    const char* first;
    const char* value;
  };
  for (const Case& c : {Case{"~abc%", "begins with", "abc"}, Case{"!~%abc", "does not end with", "abc"},
                        Case{"!~abc", "not like", "abc"}, Case{"~%abc%", "contains", "abc"},
                        Case{"!~abc%", "does not begin with", "abc"}, Case{"<>x", "does not equal", "x"},
                        Case{"=Null", "is blank", ""}, Case{"In (a,b)", "in list", "a,b"},
                        // A lone "%" both begins and ends the pattern.
                        Case{"~%", "contains", ""}, Case{"!~%", "does not contain", ""}}) {
    FilterOf(kName)->SetFilterText(c.expression);
    OpenDialog(kName);
    EXPECT_EQ(Dialog->ComboBox1->GetText(), c.first) << c.expression;
    EXPECT_EQ(Dialog->DBComboBoxWub1->GetText(), c.value) << c.expression;
  }
  FilterOf(kTotal)->SetFilterText(">5 OR <=1");
  OpenDialog(kTotal);
  EXPECT_EQ(Dialog->ComboBox1->GetText(), "is greate than");
  EXPECT_TRUE(Dialog->rbOr->GetChecked());
  EXPECT_EQ(Dialog->ComboBox2->GetText(), "is less than or equall to");
  EXPECT_EQ(Dialog->DBComboBoxWub2->GetText(), "1");
}

TEST_F(DBGridWubSimpleFilterDlgTest, TheRowsAreWrittenAsFilterRowText) {
  struct Case {
    const char* choice;
    const char* value;
    const char* text;
  };
  OpenDialog(kName);
  for (const Case& c :
       {Case{"contains", "a b", "~%a b%"}, Case{"equals", " abc", "=' abc'"}, Case{"equals", "O'Brien", "='O''Brien'"},
        Case{"in list", "1,2", "in(1,2)"}, Case{"is blank", "x", "=Null"}, Case{"begins with", "(x", "~'(x%'"},
        Case{"ends with", "x", "~%x"}, Case{"not like", "a_c", "!~a_c"}, Case{"", "x", "x"}}) {
    Choose(Dialog->ComboBox1, c.choice);
    Dialog->DBComboBoxWub1->SetText(c.value);
    EXPECT_EQ(Dialog->FilterText(), c.text) << c.choice << " " << c.value;
  }
  Choose(Dialog->ComboBox1, "equals");
  Dialog->DBComboBoxWub1->SetText("O'Brien");
  Choose(Dialog->ComboBox2, "does not equal");
  Dialog->DBComboBoxWub2->SetText("x");
  Dialog->rbOr->SetChecked(true);
  EXPECT_EQ(Dialog->FilterText(), "='O''Brien' OR <>x");
  FilterOf(kName)->SetFilterText(Dialog->FilterText());
  TSTFilterExpressionWub read = FilterOf(kName)->GetExpression();
  EXPECT_EQ(VarToStr(read.FirstOperand), "O'Brien") << "the quoted value reads back whole";
}

// Taking the dialog as it opens keeps the column's condition, whatever quotes its value needs: the
// value box holds a single value as it is (as the box's own list offers values), the items of a
// list as the list is written.
TEST_F(DBGridWubSimpleFilterDlgTest, ConfirmingTheLoadedRowsKeepsTheCondition) {
  struct Case {
    const char* expression;
    const char* choice;
    const char* value;
  };
  auto texts = [](const Variant& Operand) {
    std::vector<String> items;
    for (const Variant& item : FilterOperandItems(Operand)) items.push_back(VarToStr(item));
    return items;
  };
  for (const Case& c :
       {Case{"=' lead'", "equals", " lead"}, Case{"='trail '", "equals", "trail "}, Case{"='''q'", "equals", "'q"},
        Case{"~' abc%'", "begins with", " abc"}, Case{"!~'%x y '", "does not end with", "x y "},
        Case{"In ('a,b',c)", "in list", "'a,b',c"}, Case{"=O'Brien", "equals", "O'Brien"}}) {
    FilterOf(kName)->SetFilterText(c.expression);
    const TSTFilterExpressionWub before = FilterOf(kName)->GetExpression();
    OpenDialog(kName);
    EXPECT_EQ(Dialog->ComboBox1->GetText(), c.choice) << c.expression;
    EXPECT_EQ(Dialog->DBComboBoxWub1->GetText(), c.value) << c.expression;
    FilterOf(kName)->SetFilterText(Dialog->FilterText());
    const TSTFilterExpressionWub& after = FilterOf(kName)->GetExpression();
    EXPECT_EQ(after.FirstOperator, before.FirstOperator) << c.expression << " written as " << Dialog->FilterText();
    EXPECT_EQ(texts(after.FirstOperand), texts(before.FirstOperand))
        << c.expression << " written as " << Dialog->FilterText();
  }
}

// A text value that the filter row would read as something else (a keyword inside it, an operator,
// a word that ends it) is written between quotes, so that the condition holds the value typed.
TEST_F(DBGridWubSimpleFilterDlgTest, ATextValueTheFilterRowWouldReadOtherwiseIsQuoted) {
  struct Case {
    const char* choice;
    const char* value;
    const char* text;
    const char* operand;
  };
  OpenDialog(kName);
  for (const Case& c :
       {Case{"equals", "Tom and Jerry", "='Tom and Jerry'", "Tom and Jerry"},
        Case{"does not equal", "Made in China", "<>'Made in China'", "Made in China"},
        Case{"equals", "this or", "='this or'", "this or"}, Case{"begins with", "a = b", "~'a = b%'", "a = b%"},
        Case{"contains", "a b", "~%a b%", "%a b%"}}) {
    Choose(Dialog->ComboBox1, c.choice);
    Dialog->DBComboBoxWub1->SetText(c.value);
    EXPECT_EQ(Dialog->FilterText(), c.text) << c.value;
    FilterOf(kName)->SetFilterText(Dialog->FilterText());
    EXPECT_EQ(VarToStr(FilterOf(kName)->GetExpression().FirstOperand), c.operand) << c.value;
    EXPECT_EQ(FilterOf(kName)->GetExpression().Joiner, foNonWub) << c.value;
  }
}

// A value typed in a row whose operator is left empty is written as it stands, as the filter row
// reads a bare value: OK neither drops it nor clears the condition the column had.
TEST_F(DBGridWubSimpleFilterDlgTest, AValueWithoutAnOperatorIsWrittenAsItStands) {
  const struct {
    const char* First;
    const char* FirstValue;
    const char* SecondValue;
    const char* Written;
  } cases[] = {
      {"", "a", "", "a"},
      {"equals", "a", "y", "=a AND y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Written);
    TDialogScript script;
    script.Answer([&](HWND Window) {
      TDBGridWubSimpleFilterDialog* dialog = DialogOf(Window);
      Choose(dialog->ComboBox1, c.First);
      dialog->DBComboBoxWub1->SetText(c.FirstValue);
      Choose(dialog->ComboBox2, "");
      dialog->DBComboBoxWub2->SetText(c.SecondValue);
      InjectClickOn(dialog->bOk->GetHandle());
    });
    FilterOf(kName)->SetFilterText("=x");
    RunCustom(kName, script);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(FilterOf(kName)->GetExpressionText(), c.Written);
  }
}

TEST_F(DBGridWubSimpleFilterDlgTest, ANumberColumnOffersNoPatterns) {
  OpenDialog(kTotal);
  TStrings* choices = Dialog->ComboBox1->GetItems();
  EXPECT_EQ(choices->GetCount(), 11);
  EXPECT_EQ(choices->IndexOf("begins with"), -1);
  EXPECT_EQ(choices->IndexOf("like"), -1);
  EXPECT_GE(choices->IndexOf("in list"), 0);
  EXPECT_EQ(Dialog->ComboBox1->GetDropDownCount(), 11);
  OpenDialog(kName);
  EXPECT_EQ(Dialog->ComboBox1->GetItems()->GetCount(), 19);
  EXPECT_EQ(Dialog->DBComboBoxWub1->GetItems()->GetCommaText(), "轴,轴套,齿轮") << "the column's values to pick";
}

TEST_F(DBGridWubSimpleFilterDlgTest, Picture) {
  TDialogScript script;
  script.Answer([&](HWND Window) {
    TDBGridWubSimpleFilterDialog* dialog = DialogOf(Window);
    EXPECT_TRUE(MatchesReference(Window, "dbgridwub-custom-filter-dialog.png"));
    InjectClickOn(dialog->bCancel->GetHandle());
  });
  FilterOf(kName)->SetFilterText("~A% OR ~%B");
  RunCustom(kName, script);
}

}  // namespace
