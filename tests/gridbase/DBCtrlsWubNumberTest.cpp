// The data-aware number editor: the text of numbers in both separator conventions, edit formats of
// display formats, clamping and rounding, and the editor on a form driven through the input path:
// typing with live thousand separators, refused characters, stepping by keys, the wheel and the
// up/down button, pasting (undone when no number), the calculator drop-down, posting to a field,
// and its picture with the calculator open.

#include <cmath>

#include "grid/base/CalculatorWub.h"
#include "grid/base/DBCtrlsWubNumber.h"
#include "platform/rtl/Format.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Clipbrd.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/OrdersFormFixture.h"

namespace {

// The English separators, or the decimal comma with the point grouping thousands.
TFormatSettings NumberSettings(bool DecimalComma) {
  TFormatSettings fs = GetLocaleFormatSettings("en_US");
  if (DecimalComma) {
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
  }
  return fs;
}

class NumberTextTest : public ::testing::Test {
protected:
  TFormatSettings saved_ = FormatSettings;
  void TearDown() override { FormatSettings = saved_; }
};

TEST_F(NumberTextTest, NormalisingReadsEitherPunctuationAsTheDecimalSeparator) {
  struct Case {
    bool DecimalComma;
    const char* Text;
    const char* Normalised;
  };
  const Case cases[] = {
      {false, " 1,234.5 ", "1234.5"}, {false, "-12", "-12"},   {false, "\t7\n", "7"}, {true, "1.234,5", "1234,5"},
      {true, "12,75", "12,75"},       {true, " -0,5", "-0,5"}, {false, "", ""},       {false, "1e5", "1e5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    FormatSettings = NumberSettings(c.DecimalComma);
    EXPECT_EQ(NormalizeNumberText(c.Text), c.Normalised);
  }
  // Neither separator is a point: a typed point reads as the decimal separator.
  FormatSettings = NumberSettings(false);
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = ' ';
  EXPECT_EQ(NormalizeNumberText("1 234.5"), "1234,5");
}

TEST_F(NumberTextTest, GroupingPutsThousandSeparatorsIntoTheIntegerDigits) {
  struct Case {
    bool DecimalComma;
    const char* Text;
    bool Group;
    const char* Grouped;
  };
  const Case cases[] = {
      {false, "1234567", true, "1,234,567"},
      {false, "-1234.567", true, "-1,234.567"},
      {false, "123", true, "123"},
      {false, "1234", false, "1234"},
      {false, "12345E7", true, "12,345E7"},
      {true, "1234567,25", true, "1.234.567,25"},
      {false, "-", true, "-"},
      {false, "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    FormatSettings = NumberSettings(c.DecimalComma);
    EXPECT_EQ(GroupDigits(c.Text, c.Group), c.Grouped);
  }
}

TEST_F(NumberTextTest, EditFormatsKeepTheDigitPlacesOfTheFirstSection) {
  const std::pair<const char*, const char*> cases[] = {
      {"0.00E+00", "0.00"},        {",0.00", ",0.00"},   {"#,##0.00;(#,##0.00)", "#,##0.00"},
      {"'$'#,##0.00", "#,##0.00"}, {"0.0\"kg\"", "0.0"}, {"0E+00000", "0"},
      {"0.00 元", "0.00"},         {"';'0.0;x", "0.0"},  {"", ""},
  };
  for (const auto& [display, edit] : cases) EXPECT_EQ(EditFormatOf(display), edit) << display;
  FormatSettings.CurrencyDecimals = 3;
  EXPECT_EQ(CurrencyEditFormat(), ",#.000");
}

TEST_F(NumberTextTest, NumbersAreDigitsSignsExponentsAndTheDecimalSeparator) {
  FormatSettings = NumberSettings(true);
  const std::pair<const char*, bool> cases[] = {
      {"12,5", true}, {"-", true},  {"+", true},    {"1E3", true},   {"12.5", false},
      {"1E", false},  {"x", false}, {"--1", false}, {"1,5,", false},
  };
  for (const auto& [text, number] : cases) {
    Extended value = 0;
    EXPECT_EQ(TextToNumber(text, value), number) << text;
  }
  Extended value = 1;
  EXPECT_TRUE(TextToNumber("-", value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(TextToNumber(String(64, '1'), value)) << "longer than 63 characters";
}

TEST(NumberClampTest, LimitsClampAndHalvesRoundToEven) {
  struct Case {
    Extended X, Min, Max;
    Cardinal Places;
    Extended Result;
  };
  const Case cases[] = {
      {150, 0, 100, 2, 100},
      {-3, 0, 100, 2, 0},
      {5, 10, 0, 2, 10},
      {50, 10, 0, 2, 50},
      {3, 0, -5, 2, -5},
      {-9, 0, -5, 2, -9},
      {1, 5, 5, 2, 1},
      {7, 3, 2, 2, 7},
      {2.5, 0, 0, 0, 2},
      {3.5, 0, 0, 0, 4},
      {0.125, 0, 0, 2, 0.12},
      {0.375, 0, 0, 2, 0.38},
      {1.23456, 0, 0, 38, 1.23456},
      // Beyond a 64-bit integer once scaled: left as it is.
      {1e300, 0, 0, 2, 1e300},
      {-1e17, 0, 0, 4, -1e17},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ClampAndRoundNumber(c.X, c.Min, c.Max, c.Places), c.Result)
        << c.X << " in " << c.Min << ".." << c.Max << " at " << c.Places;
  }
  EXPECT_TRUE(std::isnan(ClampAndRoundNumber(std::nan(""), 0, 0, 2)));
}

class DBNumberEditWubTest : public OrdersFormTest {
protected:
  TFormatSettings saved_ = FormatSettings;
  TDBNumberEditWub* Edit = nullptr;

  void SetUp() override {
    OrdersFormTest::SetUp();
    FormatSettings = NumberSettings(false);
    OpenLines("SELECT id, code, name, qty, price FROM lines ORDER BY id");
    Edit = Make<TDBNumberEditWub>(TRect(10, 10, 200, 31));
  }
  void TearDown() override {
    OrdersFormTest::TearDown();
    FormatSettings = saved_;
  }
  void Ctrl(int vk) {
    InjectKey(VK_CONTROL, true);
    Key(vk);
    InjectKey(VK_CONTROL, false);
    Pump();
  }
  double Number() { return Edit->GetNumberValue().AsDouble(); }
};

TEST_F(DBNumberEditWubTest, TypingGroupsThousandsAndKeepsTheCaretAtTheEnd) {
  Edit->SetDisplayFormat(",0.##");
  Show();
  Focus(Edit);
  Type("1234567");
  EXPECT_EQ(Edit->GetText(), "1,234,567");
  EXPECT_EQ(Edit->GetSelStart(), 9);
  EXPECT_EQ(Number(), 1234567);
  // Typing in the middle keeps the caret as far from the end as it was.
  Edit->SetSelStart(1);
  Type("9");
  EXPECT_EQ(Edit->GetText(), "19,234,567");
  EXPECT_EQ(Edit->GetSelStart(), 2);
  // Backspace just after a separator only steps over it.
  Edit->SetSelStart(3);
  Key(VK_BACK);
  EXPECT_EQ(Edit->GetText(), "19,234,567");
  EXPECT_EQ(Edit->GetSelStart(), 2);
}

TEST_F(DBNumberEditWubTest, TheDecimalCommaGroupsWithPointsAndEitherKeyTypesTheComma) {
  FormatSettings = NumberSettings(true);
  Edit->SetDisplayFormat(",0.00");
  Show();
  Focus(Edit);
  Type("1234.5");
  EXPECT_EQ(Edit->GetText(), "1.234,5");
  EXPECT_DOUBLE_EQ(Number(), 1234.5);
  Type("67");
  EXPECT_EQ(Edit->GetText(), "1.234,56") << "a third fraction digit is refused";
}

TEST_F(DBNumberEditWubTest, CharactersThatWouldMakeNoNumberAreRefused) {
  Edit->SetDecimalPlaces(2);
  Show();
  Focus(Edit);
  Type("12a.345x");
  EXPECT_EQ(Edit->GetText(), "12.34");
  EXPECT_DOUBLE_EQ(Number(), 12.34);
  Edit->SelectAll();
  Type("-");
  EXPECT_EQ(Edit->GetText(), "-");
  EXPECT_EQ(Number(), 0);
  Edit->SetMinValue(0);
  Edit->SetMaxValue(100);
  Edit->SelectAll();
  Type("-5");
  EXPECT_EQ(Edit->GetText(), "5") << "a non-negative range refuses the minus sign";
}

TEST_F(DBNumberEditWubTest, AFocusedEditorShowsTheEditFormatAndAnUnfocusedOneTheDisplayFormat) {
  Edit->SetDisplayFormat("#,##0.00 元");
  Edit->SetValue(Variant(1234.5));
  Show();
  EXPECT_EQ(Edit->GetText(), "1,234.50 元");
  EXPECT_EQ(Edit->GetEditFormatText(), "#,##0.00");
  Focus(Edit);
  EXPECT_EQ(Edit->GetText(), "1,234.50");
  Focus(Other);
  EXPECT_EQ(Edit->GetText(), "1,234.50 元");
}

TEST_F(DBNumberEditWubTest, StepsByIncrementFromKeysTheWheelAndTheUpDownButton) {
  Show();
  Focus(Edit);
  Key(VK_UP);
  EXPECT_EQ(Number(), 1) << "up on an empty editor";
  Edit->SetValue(Null());
  Key(VK_DOWN);
  EXPECT_EQ(Number(), 1) << "down on an empty editor";
  Edit->SetIncrement(2.5);
  Key(VK_UP);
  EXPECT_DOUBLE_EQ(Number(), 3.5);
  EXPECT_EQ(Edit->GetSelLength(), Integer(Utf8ToWide(Edit->GetText()).size())) << "the stepped value selected";
  TPoint over = At(Edit, 20, 5);
  InjectMouse(over.X, over.Y, TMouseAction::Move);
  Wheel(-1);
  Pump();
  EXPECT_DOUBLE_EQ(Number(), 1);
  Edit->SetMaxValue(2);
  Edit->SetMinValue(-2);
  Key(VK_UP);
  EXPECT_DOUBLE_EQ(Number(), 2) << "clamped to the limit";
  Edit->GetEditButton()->SetVisible(true);
  Edit->GetEditButton()->SetStyle(ebsUpDownWub);
  Pump();
  TEditButtonControlWub* button = Edit->GetButtonControl(0);
  Click(button, 3, button->GetHeight() - 3);
  EXPECT_DOUBLE_EQ(Number(), -0.5) << "the lower half steps down";
}

TEST_F(DBNumberEditWubTest, APasteBeyondTheLimitClampsTheValueAndAPasteOfNoNumberIsUndone) {
  Edit->SetMinValue(0);
  Edit->SetMaxValue(100);
  Show();
  Focus(Edit);
  Type("42");
  Edit->SelectAll();
  Clipboard()->SetAsText("150");
  Ctrl('V');
  EXPECT_EQ(Edit->GetText(), "150") << "the text keeps what was pasted";
  EXPECT_EQ(Number(), 100);
  Edit->SelectAll();
  Clipboard()->SetAsText("abc");
  Ctrl('V');
  EXPECT_EQ(Edit->GetText(), "150");
  EXPECT_EQ(Edit->GetSelLength(), 3) << "the text put back is selected";
  EXPECT_EQ(Number(), 100);
  EXPECT_TRUE(Boxes.empty()) << "a failed paste reports nothing";
}

// An editor over several fields whose last field refuses the value leaves the record as it was
// and keeps showing what was typed, still to be posted, with the focus, so that it can be put
// right; a value written in code is shown as the fields hold it again.
TEST_F(DBNumberEditWubTest, AValueOneOfSeveralFieldsRefusesLeavesTheRecordAsItWas) {
  Edit->GetDataLink()->SetAllowFieldList(true);
  Edit->SetDataSource(Source);
  Edit->SetDataField("qty;price");
  Query->FieldByName("price")->SetOnValidate(TFieldNotifyEvent::FromFunction([](TField* f) {
    if (f->IsNull()) DatabaseError("A price is needed");
  }));
  String reported;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported = E->GetMessage(); }));
  Show();
  Focus(Edit);
  Edit->SelectAll();
  Key(VK_DELETE);
  ASSERT_EQ(Edit->GetText(), "");
  Focus(Other);
  EXPECT_EQ(reported, "A price is needed");
  EXPECT_EQ(Query->FieldByName("qty")->GetAsString(), "10");
  EXPECT_EQ(Query->FieldByName("price")->GetAsString(), "1.5");
  EXPECT_EQ(Edit->GetText(), "");
  EXPECT_TRUE(Edit->Focused());
  EXPECT_TRUE(Edit->GetDataLink()->GetValueModified());

  Key(VK_ESCAPE);
  EXPECT_RAISES(Edit->SetValue(Null()), EDatabaseError, "A price is needed");
  EXPECT_EQ(Query->FieldByName("qty")->GetAsString(), "10");
  EXPECT_EQ(Edit->GetText(), "10");
}

TEST_F(DBNumberEditWubTest, TheCalculatorOpensOnTheValueAndItsResultIsTaken) {
  Edit->SetValue(Variant(12.0));
  Edit->GetEditButton()->SetVisible(true);
  Show();
  Focus(Edit);
  AltDown();
  ASSERT_TRUE(Edit->GetCalculatorShown());
  TPopupCalculatorWub* calculator = Edit->GetCalculator();
  EXPECT_TRUE(IsWindowVisible(calculator->GetHandle()));
  EXPECT_EQ(calculator->GetDisplayString(), "12");
  EXPECT_EQ(GetFocus(), Edit->GetHandle()) << "the editor keeps the focus";
  EXPECT_TRUE(Edit->GetDropDownOpen());
  Type("*3=");
  EXPECT_EQ(calculator->GetDisplayString(), "36");
  Key(VK_RETURN);
  EXPECT_FALSE(Edit->GetCalculatorShown());
  EXPECT_FALSE(IsWindowVisible(calculator->GetHandle()));
  EXPECT_EQ(Number(), 36);
  // Esc closes it without taking its number; the button opens it as well.
  TEditButtonControlWub* button = Edit->GetButtonControl(0);
  Click(button, 3, 3);
  ASSERT_TRUE(Edit->GetCalculatorShown());
  Type("5");
  Key(VK_ESCAPE);
  EXPECT_FALSE(Edit->GetCalculatorShown());
  EXPECT_EQ(Number(), 36);
  // The focus going elsewhere closes it too.
  AltDown();
  ASSERT_TRUE(Edit->GetCalculatorShown());
  Focus(Other);
  EXPECT_FALSE(Edit->GetCalculatorShown());
}

// A person who drops the calculator and then closes the form, from its title bar or by a program
// hiding it, finds no calculator left on the screen: its window lies on the desktop.
TEST_F(DBNumberEditWubTest, ClosingTheFormWithTheCalculatorDroppedTakesItAlong) {
  Edit->GetEditButton()->SetVisible(true);
  for (const FormGoing& way : WaysTheFormGoes()) {
    SCOPED_TRACE(way.What);
    Show();
    Focus(Edit);
    AltDown();
    ASSERT_TRUE(Edit->GetCalculatorShown());
    TPopupCalculatorWub* calculator = Edit->GetCalculator();
    ASSERT_TRUE(IsWindowVisible(calculator->GetHandle())) << "Alt+Down drops the calculator";
    way.Go();
    Pump();
    EXPECT_FALSE(Form->GetVisible());
    EXPECT_FALSE(Edit->GetCalculatorShown());
    EXPECT_FALSE(calculator->GetVisible()) << "the calculator went with the form";
    EXPECT_FALSE(IsWindowVisible(calculator->GetHandle())) << "from the screen too";
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// A close-up or drop-down handler may free its editor, however the calculator was opened or
// closed (its own "=" key, typed or clicked, among the ways): nothing of the freed editor or its
// calculator is used any more, nothing stays captured, and the next key goes to the next control.
TEST_F(DBNumberEditWubTest, AnEditorFreedByItsOwnCalculatorHandlerLeavesTheFormWorking) {
  Show();
  const auto remake = [this] {
    Edit = Make<TDBNumberEditWub>(TRect(10, 10, 200, 31));
    Edit->SetValue(Variant(12.0));
    Edit->GetEditButton()->SetVisible(true);
    Focus(Edit);
  };
  ExpectFreedByItsCloseUpOrDropDown(Edit, remake, &TDBNumberEditWub::GetCalculatorShown,
                                    {{"Tab", [this] { Key(VK_TAB); }},
                                     {"a typed =", [this] { Type("="); }},
                                     {"a click on =", [this] {
                                        auto* equal =
                                            dynamic_cast<TControl*>(Edit->GetCalculator()->FindComponent("spEqual"));
                                        ASSERT_NE(equal, nullptr);
                                        Click(equal, 5, 5);
                                      }}});
}

TEST_F(DBNumberEditWubTest, ABoundEditorFollowsTheFieldAndPostsItsNumber) {
  Edit->SetDataSource(Source);
  Edit->SetDataField("qty");
  Show();
  EXPECT_EQ(Number(), 10);
  EXPECT_EQ(Edit->GetAlignment(), taRightJustify);
  Focus(Edit);
  Edit->SelectAll();
  Type("1234.5");
  EXPECT_EQ(Query->GetState(), dsEdit);
  Focus(Other);
  EXPECT_EQ(Query->FieldByName("qty")->GetAsFloat(), 1234.5);
  Query->Post();
  EXPECT_EQ(Orders.Stored("SELECT qty FROM lines WHERE id = 1"), "1234.5");
  Query->Next();
  Pump();
  EXPECT_EQ(Number(), 20);
  EXPECT_EQ(Edit->GetText(), "20");
}

TEST_F(DBNumberEditWubTest, SettingsFollowTheFieldUntilSetAndOnlyTheSetOnesAreStored) {
  auto* price = dynamic_cast<TFloatField*>(Query->FindField("price"));
  ASSERT_NE(price, nullptr);
  price->SetDisplayFormat("0.000");
  Edit->SetDataSource(Source);
  Edit->SetDataField("price");
  EXPECT_EQ(Edit->GetDisplayFormat(), "0.000");
  EXPECT_FALSE(Edit->IsDisplayFormatStored());
  EXPECT_EQ(Edit->GetText(), "1.500");
  Edit->SetDisplayFormat("");
  EXPECT_TRUE(Edit->IsDisplayFormatStored()) << "an empty format set here hides the field's";
  EXPECT_EQ(Edit->GetText(), "1.5");
  Edit->SetCurrency(true);
  EXPECT_EQ(Edit->GetEditFormatText(), CurrencyEditFormat());
  EXPECT_EQ(Edit->GetText(), CurrToStrF(FloatToCurr(1.5), ffCurrency, FormatSettings.CurrencyDecimals));
}

TEST_F(DBNumberEditWubTest, OnlySettingsMadeOnTheEditorAreStoredAndTheyReadBack) {
  RegisterDBCtrlsWubClasses();
  Edit->SetDataSource(Source);
  Edit->SetDataField("qty");
  String text = WriteComponentToText(Edit);
  for (const char* name :
       {"DisplayFormat", "currency", "MinValue", "MaxValue", "Increment", "Value", "EditMask", "Text ="})
    EXPECT_EQ(text.find(name), String::npos) << name << " in " << text;
  auto* own = Make<TDBNumberEditWub>(TRect(10, 40, 200, 61));
  own->SetDisplayFormat(",0.000");
  own->SetMinValue(-10);
  own->SetMaxValue(100);
  own->SetIncrement(5);
  own->SetDecimalPlaces(3);
  own->SetCurrency(false);
  own->SetValue(Variant(42.5));
  text = WriteComponentToText(own);
  auto* read = dynamic_cast<TDBNumberEditWub*>(CreateComponentFromText(text, Form));
  ASSERT_NE(read, nullptr) << text;
  EXPECT_EQ(read->GetDisplayFormat(), ",0.000");
  EXPECT_TRUE(read->IsCurrencyStored());
  EXPECT_EQ(read->GetMinValue(), -10);
  EXPECT_EQ(read->GetMaxValue(), 100);
  EXPECT_EQ(read->GetIncrement(), 5);
  EXPECT_EQ(read->GetDecimalPlaces(), 3u);
  EXPECT_EQ(read->GetNumberValue().AsDouble(), 42.5);
  EXPECT_EQ(read->GetText(), "42.500");
}

TEST_F(DBNumberEditWubTest, ThePictureWithTheCalculatorOpen) {
  Form->SetColor(clBtnFace);
  Edit->SetDisplayFormat(",0.00");
  Edit->SetValue(Variant(1234.5));
  Edit->GetEditButton()->SetVisible(true);
  Show();
  Focus(Edit);
  AltDown();
  ASSERT_TRUE(Edit->GetCalculatorShown());
  RECT form;
  GetWindowRect(Form->GetHandle(), &form);
  RECT area{form.Left, form.Top, form.Left + 240, form.Top + 180};
  HBITMAP shot = ScreenArea(area);
  EXPECT_TRUE(MatchesReference(shot, "gridbase-dbnumberedit-calculator.png"));
  DeleteObject(shot);
}

}  // namespace
