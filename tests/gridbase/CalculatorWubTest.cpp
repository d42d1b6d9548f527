#include <gtest/gtest.h>

#include "grid/base/CalculatorWub.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "platform/vcl/Clipbrd.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/DropDownOwnerEdit.h"
#include "tests/vcl/VclFixture.h"

namespace {

constexpr char16_t kBackspace = u'\b', kCtrlC = 3, kCtrlV = 22;

// A component of the calculator's stored form, by its name.
template <class T>
T* Part(TCalculatorWub* C, const char* Name) {
  return dynamic_cast<T*>(C->FindComponent(Name));
}
TSpeedButtonWub* KeyOf(TCalculatorWub* C, const char* Name) { return Part<TSpeedButtonWub>(C, Name); }

class CalculatorWubTest : public FormTest {
protected:
  TCalculatorWub* Calc = nullptr;
  void SetUp() override {
    FormTest::SetUp();
    Calc = new TCalculatorWub(Form);
    Calc->SetParent(Form);
    Calc->SetLeft(10);
    Calc->SetTop(10);
  }
  void Keys(TCalculatorWub* C, std::u16string_view Keys) {
    for (char16_t k : Keys) C->HandleKey(k);
  }
  String EqualKey(TCalculatorWub* C) { return KeyOf(C, "spEqual")->GetCaption(); }
};

// ---- The stored form -------------------------------------------------------------------------------

TEST_F(CalculatorWubTest, TheKeysStandWhereTheStoredFormPutsThem) {
  struct Key {
    const char* key;
    const char* caption;
    TRect bounds;
    NativeInt tag;
  } keys[] = {
      {"SpeedButton1", "7", Bounds(6, 29, 27, 22), 1},       {"SpeedButton12", "8", Bounds(35, 29, 27, 22), 2},
      {"SpeedButton11", "9", Bounds(64, 29, 27, 22), 3},     {"SpeedButton16", "/", Bounds(93, 29, 27, 22), 4},
      {"SpeedButton20", "sqrt", Bounds(122, 29, 27, 22), 5}, {"SpeedButton23", "C", Bounds(151, 29, 27, 46), 6},
      {"SpeedButton10", "4", Bounds(6, 53, 27, 22), 7},      {"SpeedButton9", "5", Bounds(35, 53, 27, 22), 8},
      {"SpeedButton8", "6", Bounds(64, 53, 27, 22), 9},      {"SpeedButton15", "*", Bounds(93, 53, 27, 22), 10},
      {"SpeedButton19", "%", Bounds(122, 53, 27, 22), 11},   {"SpeedButton24", "Cancel", Bounds(151, 52, 27, 23), 12},
      {"SpeedButton7", "1", Bounds(6, 77, 27, 22), 13},      {"SpeedButton6", "2", Bounds(35, 77, 27, 22), 14},
      {"SpeedButton5", "3", Bounds(64, 77, 27, 22), 15},     {"SpeedButton14", "-", Bounds(93, 77, 27, 22), 16},
      {"SpeedButton18", "1/x", Bounds(122, 77, 27, 22), 17}, {"SpeedButton22", "<-", Bounds(151, 77, 27, 22), 18},
      {"SpeedButton4", "0", Bounds(6, 101, 27, 22), 19},     {"SpeedButton3", "+/-", Bounds(35, 101, 27, 22), 20},
      {"SpeedButton2", ".", Bounds(64, 101, 27, 22), 21},    {"SpeedButton13", "+", Bounds(93, 101, 27, 22), 22},
      {"spEqual", "Ok", Bounds(122, 101, 56, 22), 23},
  };
  for (const Key& k : keys) {
    TSpeedButtonWub* key = KeyOf(Calc, k.key);
    ASSERT_NE(key, nullptr) << k.caption;
    SCOPED_TRACE(k.caption);
    EXPECT_EQ(key->GetCaption(), k.caption);
    EXPECT_EQ(key->GetBoundsRect(), k.bounds);
    EXPECT_EQ(key->GetTag(), k.tag);
    EXPECT_EQ(key->GetParent(), Calc);
    EXPECT_TRUE(key->GetFlat());
    // The key without an action lies under C: hidden, so that a look that leaves C's face
    // unfilled never shows it through.
    EXPECT_EQ(key->GetVisible(), String(k.key) != "SpeedButton24");
    EXPECT_EQ(key->GetStyle(), ebsGlyphWub);
    EXPECT_TRUE(key->GetActive());
  }
  EXPECT_EQ(Part<TPanel>(Calc, "Panel1")->GetBoundsRect(), Bounds(6, 4, 171, 19));
  EXPECT_EQ(Part<TLabel>(Calc, "TextBox")->GetParent(), Part<TPanel>(Calc, "Panel1"));
  EXPECT_EQ(Part<TLabel>(Calc, "TextBox")->GetBoundsRect(), Bounds(2, 1, 166, 17));
  EXPECT_EQ(Part<TLabel>(Calc, "TextBox")->GetAlignment(), taRightJustify);
  EXPECT_EQ(Calc->GetDisplayString(), "0");
  EXPECT_EQ(Calc->GetColor(), clBtnFace);
  EXPECT_EQ(Calc->GetWidth(), 184) << "sized to the stored client area, without a border";
  EXPECT_EQ(Calc->GetHeight(), 127);
  Calc->SetBorderStyle(bsSingle);
  EXPECT_EQ(Calc->GetWidth(), 184 + Calc->FrameHeight());
  EXPECT_GT(Calc->FrameHeight(), 0);
}

// ---- Keys --------------------------------------------------------------------------------------------

TEST_F(CalculatorWubTest, KeysComputeInTheirOrder) {
  struct Case {
    std::u16string_view keys;
    const char* display;
    const char* equalKey;
  } cases[] = {
      {u"12+3", "3", "="},
      {u"12+3=", "15", "Ok"},
      {u"12+3\r", "15", "Ok"},
      {u"7=", "7", "Ok"},
      {u"2+3*4=", "20", "Ok"},
      {u"0.1+0.2=", "0.3", "Ok"},
      {u"200+10%", "220", "Ok"},
      {u"50*10%", "5", "Ok"},
      {u"10-4%", "9.6", "Ok"},
      {u"8/4%", "200", "Ok"},
      {u"50%", "50", "Ok"},
      {u"0-5", "5", "Ok"},
      {u"9S", "3", "Ok"},
      {u"4R", "0.25", "Ok"},
      {u"3I", "-3", "Ok"},
      {u"0I", "0", "Ok"},
      {u"1,5", "1.5", "Ok"},
      {u"1..5", "1.5", "Ok"},
      {u"12\b", "1", "Ok"},
      {u"1\b", "0", "Ok"},
      {u"5I\b", "0", "Ok"},
      {u"5I3\b", "-5", "Ok"},
      {u"1234567890123456", "123456789012345", "Ok"},
      {u"1I234567890123456", "-123456789012345", "Ok"},
      {u"1.234567890123456", "1.2345678901234", "Ok"},
      {u"12+3c", "0", "Ok"},
      {u"12+3\x1b", "0", "Ok"},
      {u"1/0=", "Error", "Ok"},
      {u"1/0", "0", "="},
      {u"0R", "Error", "Ok"},
      {u"4IS", "Error", "Ok"},
      {u"1/0=5+.\b\x1bIRS", "Error", "Ok"},
      {u"1/0=C", "0", "Ok"},
      {u"1/0=C7+1=", "8", "Ok"},
      {u"12+A3", "3", "="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.keys));
    Calc->Reset();
    Keys(Calc, c.keys);
    EXPECT_EQ(Calc->GetDisplayString(), c.display);
    EXPECT_EQ(EqualKey(Calc), c.equalKey);
  }
}

TEST_F(CalculatorWubTest, TheOperandAndThePendingOperatorWaitForTheNextNumber) {
  Keys(Calc, u"12+");
  EXPECT_EQ(Calc->GetFirstOperand(), 12);
  EXPECT_EQ(Calc->GetPendingOperator(), u'+');
  EXPECT_EQ(Calc->GetEntryState(), TCalculatorWub::ceNewNumber);
  Keys(Calc, u"3");
  EXPECT_EQ(Calc->GetEntryState(), TCalculatorWub::ceEntering);
  Keys(Calc, u"/0=");
  EXPECT_EQ(Calc->GetEntryState(), TCalculatorWub::ceError);
  EXPECT_EQ(Calc->GetDisplayNumber(), 0) << "an error counts as 0";
  EXPECT_EQ(Calc->GetFirstOperand(), 0);
}

// A decimal separator other than the point: both "." and "," type the locale's.
TEST_F(CalculatorWubTest, EitherSeparatorKeyTypesTheLocalesSeparator) {
  TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  Keys(Calc, u"1.5+1,25=");
  EXPECT_EQ(Calc->GetDisplayString(), "2,75");
  FormatSettings = saved;
}

// A result that is no number any more (beyond the largest double) is an error, not a display
// that could never be read back.
TEST_F(CalculatorWubTest, AResultBeyondTheRangeOfNumbersIsAnError) {
  std::u16string keys = u"999999999999999";
  for (int i = 0; i < 21; ++i) keys += u"*999999999999999";
  Keys(Calc, keys);
  EXPECT_EQ(Calc->GetDisplayString(), "Error");
  Keys(Calc, u"C");
  Keys(Calc, u"2+");
  Clipboard()->SetAsText("1E308");
  Keys(Calc, std::u16string(1, kCtrlV));
  Keys(Calc, u"R");
  EXPECT_EQ(Calc->GetDisplayString(), "1E-308");
}

// A number in exponent form comes from a computation: typing does not edit it into text that
// reads as no number ("1E15." or "1E1").
TEST_F(CalculatorWubTest, TypingLeavesANumberInExponentForm) {
  Form->Show();
  Calc->SetFocus();
  Keys(Calc, u"999999999999999");
  Wheel(1);
  ASSERT_EQ(Calc->GetDisplayString(), "1E15");
  ASSERT_EQ(Calc->GetEntryState(), TCalculatorWub::ceEntering);
  Keys(Calc, u"5.\b");
  EXPECT_EQ(Calc->GetDisplayString(), "1E15");
  Keys(Calc, u"-1=");
  EXPECT_EQ(Calc->GetDisplayString(), "999999999999999");
}

TEST_F(CalculatorWubTest, CtrlCAndCtrlVCarryTheDisplayThroughTheClipboard) {
  Keys(Calc, u"12.5");
  Keys(Calc, std::u16string(1, kCtrlC));
  EXPECT_EQ(Clipboard()->GetAsText(), "12.5");
  Clipboard()->SetAsText("  42.25 ");
  Keys(Calc, std::u16string(1, kCtrlV));
  EXPECT_EQ(Calc->GetDisplayString(), "42.25");
  Clipboard()->SetAsText("twelve");
  EXPECT_RAISES(Calc->HandleKey(kCtrlV), EConvertError, "'twelve' is not a valid floating point value");
  EXPECT_EQ(Calc->GetDisplayString(), "42.25");
}

// ---- A person at the keys ----------------------------------------------------------------------

TEST_F(CalculatorWubTest, ClickedKeysAndTypedKeysComputeAlike) {
  Show();
  Click(KeyOf(Calc, "SpeedButton1"), 5, 5);   // 7
  Click(KeyOf(Calc, "SpeedButton13"), 5, 5);  // +
  Click(KeyOf(Calc, "SpeedButton5"), 5, 5);   // 3
  EXPECT_EQ(Calc->GetDisplayString(), "3");
  EXPECT_EQ(EqualKey(Calc), "=");
  Click(KeyOf(Calc, "spEqual"), 5, 5);
  EXPECT_EQ(Calc->GetDisplayString(), "10");
  EXPECT_EQ(EqualKey(Calc), "Ok");
  // The Cancel key lies under C: a click there is a C.
  Keys(Calc, u"12");
  Click(KeyOf(Calc, "SpeedButton23"), 10, 35);
  EXPECT_EQ(Calc->GetDisplayString(), "0");
  Calc->SetFocus();
  TypeText("12+3");
  EXPECT_EQ(Calc->GetDisplayString(), "3");
  PressKey(VK_RETURN);
  EXPECT_EQ(Calc->GetDisplayString(), "15");
  TypeText("1/0=");
  EXPECT_EQ(Calc->GetDisplayString(), "Error");
  PressKey(VK_DELETE);
  EXPECT_EQ(Calc->GetDisplayString(), "0") << "Delete is C";
}

TEST_F(CalculatorWubTest, TheWheelStepsTheDisplayByOne) {
  Show();
  Calc->SetFocus();
  TypeText("7");
  Wheel(1);
  EXPECT_EQ(Calc->GetDisplayString(), "8");
  Wheel(-3);
  EXPECT_EQ(Calc->GetDisplayString(), "5");
  TypeText("/0=");
  Wheel(1);
  EXPECT_EQ(Calc->GetDisplayString(), "Error");
}

// ---- Drop-down form ----------------------------------------------------------------------------

class PopupCalculatorWubTest : public CalculatorWubTest {
protected:
  TDropDownOwnerEdit* Edit = nullptr;
  TPopupCalculatorWub* Popup = nullptr;
  void SetUp() override {
    CalculatorWubTest::SetUp();
    Edit = Make<TDropDownOwnerEdit>(TRect(20, 200, 150, 221));
    Popup = new TPopupCalculatorWub(Edit);
    Edit->Popup = Popup;
    Show();
    Edit->SetFocus();
    Edit->DropDown();
    Pump();
  }
};

TEST_F(PopupCalculatorWubTest, OpensBelowItsEditorAsAFramedTopLevelWindow) {
  EXPECT_EQ(GetAncestor(Popup->GetHandle(), GA_ROOT), Popup->GetHandle());
  EXPECT_EQ(Popup->GetFrameWidth(), 2);
  EXPECT_EQ(Popup->GetWidth(), 184 + 4);
  EXPECT_EQ(Popup->GetHeight(), 127 + 4);
  EXPECT_EQ(Popup->GetClientWidth(), 184);
  RECT popup{}, edit{};
  GetWindowRect(Popup->GetHandle(), &popup);
  GetWindowRect(Edit->GetHandle(), &edit);
  EXPECT_EQ(popup.Top, edit.Bottom);
  EXPECT_EQ(popup.Left, edit.Left);
  EXPECT_EQ(GetWindowLong(Popup->GetHandle(), GWL_EXSTYLE), LONG(WS_EX_TOOLWINDOW));
  EXPECT_TRUE(GetWindowLong(Popup->GetHandle(), GWL_STYLE) & WS_POPUP);
  LRESULT code = SendMessage(Popup->GetHandle(), WM_GETDLGCODE, 0, 0);
  EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS),
            LRESULT(DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS));
  ExpectKeepsTheFocus(Edit);
  // Without Ctl3D the frame is a thin border.
  Popup->SetCtl3D(false);
  EXPECT_EQ(Popup->GetFrameWidth(), 0);
  EXPECT_EQ(Popup->GetWidth(), 184 + 2);
  EXPECT_EQ(Popup->GetClientWidth(), 184);
}

TEST_F(PopupCalculatorWubTest, EnterComputesWhileTheEqualKeyReadsEqualsAndThenTakesTheValue) {
  TypeText("12+3");
  EXPECT_FALSE(Popup->ClosesOnEnter());
  PressKey(VK_RETURN);
  EXPECT_TRUE(Edit->IsOpen());
  EXPECT_EQ(Popup->GetDisplayString(), "15");
  EXPECT_TRUE(Popup->ClosesOnEnter());
  PressKey(VK_RETURN);
  EXPECT_FALSE(Edit->IsOpen());
  EXPECT_EQ(Edit->Closes, std::vector<bool>{true});
  Variant value = Popup->GetCalcValue();
  EXPECT_EQ(VarType(value), varDouble);
  EXPECT_EQ(value.AsDouble(), 15);
  ExpectKeepsTheFocus(Edit);
}

TEST_F(PopupCalculatorWubTest, EnterAfterZeroMinusFiveTakesFive) {
  TypeText("0-5");
  EXPECT_TRUE(Popup->ClosesOnEnter()) << "the first operand is 0";
  PressKey(VK_RETURN);
  EXPECT_EQ(Edit->Closes, std::vector<bool>{true});
  EXPECT_EQ(Popup->GetCalcValue().AsDouble(), 5);
}

TEST_F(PopupCalculatorWubTest, EscapeClosesWithoutTakingTheValue) {
  TypeText("42");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Edit->Closes, std::vector<bool>{false});
  ExpectKeepsTheFocus(Edit);
}

TEST_F(PopupCalculatorWubTest, ClicksWorkTheKeysWithoutTakingTheFocus) {
  Click(KeyOf(Popup, "SpeedButton12"), 5, 5);  // 8
  Click(KeyOf(Popup, "SpeedButton15"), 5, 5);  // *
  Click(KeyOf(Popup, "SpeedButton6"), 5, 5);   // 2
  ExpectKeepsTheFocus(Edit);
  EXPECT_EQ(KeyOf(Popup, "spEqual")->GetCaption(), "=");
  Click(KeyOf(Popup, "spEqual"), 5, 5);
  EXPECT_TRUE(Edit->IsOpen()) << "the equal key computed";
  EXPECT_EQ(Popup->GetDisplayString(), "16");
  Click(KeyOf(Popup, "spEqual"), 5, 5);
  EXPECT_EQ(Edit->Closes, std::vector<bool>{true});
  ExpectKeepsTheFocus(Edit);
}

TEST_F(PopupCalculatorWubTest, AnErrorIsNoNumberForTheEditor) {
  TypeText("1/0=");
  Variant value = Popup->GetCalcValue();
  EXPECT_EQ(VarType(value), varError);
  EXPECT_EQ(value.GetErrorCode(), -1);
  EXPECT_FALSE(VarIsNumeric(value));
  PressKey(VK_RETURN);
  EXPECT_EQ(Edit->Closes, std::vector<bool>{true}) << "the editor ignores what is no number";
}

TEST_F(PopupCalculatorWubTest, ACloseLaterClosesWithoutAccepting) {
  PostMessage(Popup->GetHandle(), WM_CLOSEUPLATER_WUB, 1, 0);
  EXPECT_TRUE(Edit->IsOpen()) << "later, not now";
  Pump();
  EXPECT_EQ(Edit->Closes, std::vector<bool>{false});
}

TEST_F(PopupCalculatorWubTest, TheEditorsValueAndLookGoIn) {
  TypeText("7+");
  Popup->SetCalcValue(12.5);
  EXPECT_EQ(Popup->GetDisplayString(), "12.5");
  EXPECT_EQ(Popup->GetPendingOperator(), u'=');
  EXPECT_EQ(Popup->GetFirstOperand(), 0);
  Popup->SetCalcValue(Null());
  EXPECT_EQ(Popup->GetDisplayString(), "0") << "an empty cell starts from 0";
  Popup->SetCalcValue(Variant("3.5"));
  EXPECT_EQ(Popup->GetDisplayString(), "3.5");
  EXPECT_RAISES(Popup->SetCalcValue(Variant("abc")), EVariantTypeCastError,
                "Could not convert variant of type (String) into type (Double)");
  EXPECT_TRUE(Popup->GetCalcFlat());
  Popup->SetCalcFlat(false);
  EXPECT_FALSE(Popup->GetCalcFlat());
  EXPECT_FALSE(KeyOf(Popup, "SpeedButton1")->GetFlat());
  EXPECT_FALSE(KeyOf(Popup, "spEqual")->GetFlat());
}

TEST_F(PopupCalculatorWubTest, WithoutAnOwnerThatClosesItNothingHappens) {
  auto* lonely = new TPopupCalculatorWub(Form);
  lonely->SetParent(Form);
  lonely->HandleNeeded();
  lonely->HandleKey(u'\r');
  SendMessage(lonely->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessage(lonely->GetHandle(), WM_CLOSEUPLATER_WUB, 0, 0);
  Pump();
  EXPECT_EQ(lonely->GetDisplayString(), "0");
  EXPECT_TRUE(Edit->Closes.empty());
}

// The look is set before the drop-down opens (the editor sets it each time).
TEST_F(PopupCalculatorWubTest, LooksRightFlat) {
  TypeText("12+3");
  EXPECT_TRUE(MatchesReference(Popup->GetHandle(), "gridbase-calculator-flat.png"));
}

TEST_F(PopupCalculatorWubTest, LooksRightClassic) {
  Popup->SetCalcFlat(false);
  TypeText("12+3");
  EXPECT_TRUE(MatchesReference(Popup->GetHandle(), "gridbase-calculator.png"));
}

}  // namespace
