// A text editor whose settings format numbers (the contract the numeric editors build on): the
// display and edit formats, digit grouping while a person types, the value bounds checked when the
// value is validated, and the editors formatting their text again when the locale's formats change.

#include <gtest/gtest.h>

#include "editors/qvTextEdit.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

// Settings that format numbers, grouping their digits when a test asks.
class TNumberEditProperties : public TqvTextEditProperties {
  VCL_DECLARE_CLASS(TNumberEditProperties, TqvTextEditProperties)
public:
  using CreateArg = TPersistent*;
  using TqvTextEditProperties::TqvTextEditProperties;
  bool FormatsNumericValues() const override { return true; }
  bool UsesThousandSeparators(bool) const override { return Grouping; }
  bool Grouping = false;
};

// Its editor's value is the number its text stands for.
class TNumberEdit : public TqvTextEdit {
  VCL_DECLARE_CLASS(TNumberEdit, TqvTextEdit)
public:
  using CreateArg = TComponent*;
  using TqvTextEdit::TqvTextEdit;
  TClass GetPropertiesClass() const override { return TNumberEditProperties::StaticClass(); }
  TNumberEditProperties* Number() { return static_cast<TNumberEditProperties*>(GetProperties()); }
  void DisplayToEditValue(const Variant& ADisplay, Variant& AEdit, bool) override {
    String text = VarToStr(ADisplay);
    std::erase(text, FormatSettings.ThousandSeparator);
    double value = 0;
    AEdit = text.empty() ? Variant::Null() : TryStrToFloat(text, value) ? Variant(value) : ADisplay;
  }
};

}  // namespace

VCL_IMPLEMENT_CLASS(TNumberEditProperties)
VCL_IMPLEMENT_CLASS(TNumberEdit)

namespace {

class TTextEditFormatTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Edit = AddEditor<TNumberEdit>(10, 10);
    Other = AddEditor<TqvTextEdit>(10, 60);
    ShowForm();
  }
  void TearDown() override {
    ReadLocaleSettings();
    TEditorFormTest::TearDown();
  }
  void Enter() {
    Other->SetFocus();
    Click(static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit())->GetHandle(), 5, 5);
    ASSERT_TRUE(Edit->Focused());
  }

  TNumberEdit* Edit = nullptr;
  TqvTextEdit* Other = nullptr;
};

struct TNumberCase {
  const char* Name;
  Variant Value;
  bool Focused;
  const char* DisplayFormat;  // nullptr: none given
  const char* EditFormat;
  bool UseDisplayFormatWhenEditing;
  bool Grouping;
  const char* Expected;
};

TEST_F(TTextEditFormatTest, NumbersShowInTheDisplayFormatAndWhileEditingInTheEditFormat) {
  const TNumberCase cases[] = {
      {"display format", Variant(1234.5), false, "#,##0.00", nullptr, false, false, "1,234.50"},
      {"editing ignores the display format", Variant(1234.5), true, "#,##0.00", nullptr, false, false, "1234.5"},
      {"unless asked to use it", Variant(1234.5), true, "#,##0.00", nullptr, true, false, "1,234.50"},
      {"edit format", Variant(1234.5), true, "#,##0.00", "0.000", false, false, "1234.500"},
      {"a numeric text", Variant(String("12.30")), false, "0.0", nullptr, false, false, "12.3"},
      {"no display format", Variant(1234.5), false, nullptr, nullptr, false, false, "1234.5"},
      {"a text that is no number", Variant(String("abc")), false, "0.0", nullptr, false, false, "abc"},
      {"not parsed while editing", Variant(String("12x")), true, nullptr, nullptr, false, true, "12x"},
      {"grouped while editing", Variant(1234567.25), true, nullptr, nullptr, false, true, "1,234,567.25"},
      {"grouped negative", Variant(-1234.0), true, nullptr, nullptr, false, true, "-1,234"},
      {"precision", Variant(String("0.1234567890123456789")), true, nullptr, nullptr, false, false,
       "0.123456789012346"},
      {"null", Variant::Null(), false, "0.00", nullptr, false, false, ""},
      {"empty", Variant(String()), true, "0.00", nullptr, false, false, ""},
  };
  for (const TNumberCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNumberEditProperties properties(nullptr);
    if (c.DisplayFormat) properties.SetDisplayFormat(c.DisplayFormat);
    if (c.EditFormat) properties.SetEditFormat(c.EditFormat);
    properties.SetUseDisplayFormatWhenEditing(c.UseDisplayFormatWhenEditing);
    properties.Grouping = c.Grouping;
    Variant display;
    properties.PrepareDisplayValue(c.Value, display, c.Focused);
    EXPECT_EQ(VarToStr(display), c.Expected);
  }
}

// Defaults as a data source gives them: money, a precision, formats.
class TFormatDefaults : public TqvCustomEditDefaultValuesProvider {
public:
  using TqvCustomEditDefaultValuesProvider::TqvCustomEditDefaultValuesProvider;
  bool IsCurrencyValue() override { return Currency; }
  Integer GetPrecisionDefault() override { return Precision; }
  String GetDisplayFormatDefault() override { return DisplayFormat; }
  String GetEditFormatDefault() override { return EditFormat; }
  bool Currency = false;
  Integer Precision = 15;
  String DisplayFormat, EditFormat;
};

struct TDefaultsCase {
  const char* Name;
  bool Currency;
  Integer Precision;
  const char* DisplayFormat;
  const char* EditFormat;
  double Value;
  bool Focused;
  const char* Expected;
};

TEST_F(TTextEditFormatTest, TheDataSourcesDefaultsGiveTheFormatsTheSettingsDoNotGive) {
  const TDefaultsCase cases[] = {
      {"money while editing: the currency's places", true, 15, "", "", 1234.5, true, "1234.50"},
      {"money shown: no display format", true, 15, "", "", 1234.5, false, "1234.5"},
      {"the precision", false, 6, "", "", 0.123456789, true, "0.123457"},
      {"the default edit format", true, 15, "", "0.000", 1234.5, true, "1234.500"},
      {"the default display format", false, 15, "#,##0.0", "", 1234.5, false, "1,234.5"},
      {"the display format is not the edit format", false, 15, "#,##0.0", "", 1234.5, true, "1234.5"},
  };
  for (const TDefaultsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFormatDefaults defaults(nullptr);
    defaults.Currency = c.Currency;
    defaults.Precision = c.Precision;
    defaults.DisplayFormat = c.DisplayFormat;
    defaults.EditFormat = c.EditFormat;
    TNumberEditProperties properties(nullptr);
    properties.SetDefaultsProvider(&defaults);
    Variant display;
    properties.PrepareDisplayValue(Variant(c.Value), display, c.Focused);
    EXPECT_EQ(VarToStr(display), c.Expected);
  }
}

// A display format given explicitly, even an empty one, overrules the source's money type: the
// value is edited in the general form, not with the currency's places.
TEST_F(TTextEditFormatTest, AnExplicitlyEmptyDisplayFormatIsNoMoneyWhileEditing) {
  TFormatDefaults defaults(nullptr);
  defaults.Currency = true;
  TNumberEditProperties properties(nullptr);
  properties.SetDefaultsProvider(&defaults);
  properties.SetDisplayFormat("");
  properties.SetUseDisplayFormatWhenEditing(true);
  bool isCurrency = true, usesGetText = true;
  String format = "x";
  properties.GetEditFormatInfo(isCurrency, usesGetText, format, nullptr);
  EXPECT_FALSE(isCurrency);
  EXPECT_EQ(format, "");
  Variant display;
  properties.PrepareDisplayValue(Variant(1234.5), display, true);
  EXPECT_EQ(VarToStr(display), "1234.5");
  properties.GetAssignedValues()->SetDisplayFormat(false);
  properties.PrepareDisplayValue(Variant(1234.5), display, true);
  EXPECT_EQ(VarToStr(display), "1234.50") << "no format given: the money type counts";
}

TEST_F(TTextEditFormatTest, AValueThatIsNoNumberNorTextCannotBeFormatted) {
  TNumberEditProperties numbers(nullptr);
  Variant display;
  EXPECT_RAISES(numbers.PrepareDisplayValue(VarFromDateTime(EncodeDate(2026, 12, 12)), display, false), EConvertError,
                "Could not convert to numeric value");
  TqvTextEditProperties text(nullptr);
  text.SetDisplayFormat("0.00");
  text.PrepareDisplayValue(Variant(1234.5), display, false);
  EXPECT_EQ(VarToStr(display), "1234.5") << "settings that do not format numbers show the string form";
}

struct TTypingStep {
  std::function<void()> Keys;
  const char* Text;
  Integer Caret;
};

// The separators follow the digits as they are typed and deleted; the caret stays after the same
// digits.
TEST_F(TTextEditFormatTest, TypedDigitsAreGroupedAndTheCaretKeepsItsPlace) {
  Edit->Number()->Grouping = true;
  Enter();
  const TTypingStep steps[] = {
      {[] { TypeText("1234567"); }, "1,234,567", 9},
      {[] { PressKey(VK_BACK); }, "123,456", 7},
      {[] {
         PressKey(VK_HOME);
         PressKey(VK_RIGHT);
         TypeText("0");
       },
       "1,023,456", 3},
      {[] {
         PressKey(VK_HOME);
         TypeText("-");
       },
       "-1,023,456", 1},
      {[] {
         PressKey(VK_END);
         TypeText(".75");
       },
       "-1,023,456.75", 13},
      {[] {
         PressKey(VK_HOME);
         PressKey(VK_DELETE);
         PressKey(VK_DELETE);
       },
       "023,456.75", 0},
  };
  for (const TTypingStep& step : steps) {
    SCOPED_TRACE(step.Text);
    step.Keys();
    EXPECT_EQ(Edit->GetText(), step.Text);
    EXPECT_EQ(Edit->GetSelStart(), step.Caret);
  }
  PressKey(VK_TAB);
  EXPECT_EQ(Edit->GetEditValue().AsDouble(), 23456.75) << "a leading zero stays as typed";
}

TEST_F(TTextEditFormatTest, WithoutGroupingTheTypedTextStaysAsTyped) {
  Enter();
  TypeText("1234567");
  EXPECT_EQ(Edit->GetText(), "1234567");
}

struct TBoundsCase {
  const char* Name;
  const char* Typed;
  bool HasMin, HasMax;
  double Min, Max;
  bool Refused;
};

TEST_F(TTextEditFormatTest, AValueOutOfItsBoundsIsRefusedWhenValidated) {
  const TBoundsCase cases[] = {
      {"inside", "50", true, true, 0, 100, false},
      {"above", "150", true, true, 0, 100, true},
      {"below", "-1", true, true, 0, 100, true},
      {"upper bound alone, at 0", "5", false, true, 0, 0, true},
      {"upper bound alone, below it", "-5", false, true, 0, 0, false},
      {"lower bound alone", "-5", true, false, 0, 0, true},
      {"no bounds", "1e9", false, false, 0, 0, false},
  };
  Enter();
  for (const TBoundsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNumberEditProperties* properties = Edit->Number();
    properties->GetAssignedValues()->SetMinValue(false);
    properties->GetAssignedValues()->SetMaxValue(false);
    if (c.HasMin) properties->SetMinValue(c.Min);
    if (c.HasMax) properties->SetMaxValue(c.Max);
    PressKey(VK_HOME);
    PressKey(VK_END, MK_SHIFT);
    TypeText(c.Typed);
    if (c.Refused) {
      EXPECT_RAISES(Edit->ValidateEdit(true), EqvEditValidationError, "Value out of bounds");
      EXPECT_TRUE(Edit->Focused());
    } else {
      EXPECT_TRUE(Edit->ValidateEdit(true));
    }
  }
  PressKey(VK_HOME);
  PressKey(VK_END, MK_SHIFT);
  PressKey(VK_DELETE);  // an empty editor has no value to bound
}

// The desktop announces that its regional settings changed: every editor formats its text again
// with the formats read anew, without being touched.
// Only the bounds check speaks of bounds: a handler's refusal without a text of its own gets the
// general message.
TEST_F(TTextEditFormatTest, AHandlersRefusalWithoutATextIsNoBoundsError) {
  Edit->Number()->SetOnValidate(
      TqvEditValidateEvent::FromFunction([](TObject*, Variant&, String&, bool& AError) { AError = true; }));
  Enter();
  TypeText("5");
  EXPECT_RAISES(Edit->ValidateEdit(true), EqvEditValidationError,
                "Invalid input value. Use escape key to abandon changes");
}

TEST_F(TTextEditFormatTest, AChangeOfTheLocalesFormatsFormatsTheTextAgain) {
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  Edit->GetProperties()->SetDisplayFormat("#,##0.00");
  Other->SetFocus();
  Edit->SetEditValue(Variant(1234.5));
  EXPECT_EQ(Edit->GetText(), "1.234,50");
  static const char kSection[] = "intl";
  BroadcastSettingChange(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection));
  PumpMessages();
  EXPECT_EQ(FormatSettings.DecimalSeparator, '.') << "read anew from the locale";
  EXPECT_EQ(Edit->GetText(), "1,234.50");
}

}  // namespace
