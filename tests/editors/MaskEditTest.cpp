// The masked editor as a person uses it on a form: the key tables of the mask notations typed,
// pasted and navigated through the input simulator, with the text and the caret after every step
// ("|" is the caret, "[x]" the selection); its settings, their published table, and the filter
// helper on their own.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "editors/qvFormats.h"
#include "editors/qvMaskEdit.h"
#include "lookandfeel/qvValueTypes.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/CodePage.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/WindowBackend.h"
#include "tests/Screenshots.h"
#include "tests/editors/EditorFormFixture.h"
#include "tests/editors/EditorLooks.h"
#include "tests/editors/LocaleFixture.h"
#include "tests/editors/MaskSteps.h"

namespace {

class TMaskEditTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Edit = new TqvMaskEdit(Form);
    Edit->SetBounds(10, 10, 200, 21);
    Edit->SetParent(Form);
    ShowForm();
  }
  // The editor with the mask, focused, the caret put at the start with Home.
  void Start(TqvEditMaskKind AKind, const String& AMask) {
    Edit->GetProperties()->SetMaskKind(AKind);
    Edit->GetProperties()->SetEditMask(AMask);
    Edit->SetFocus();
    PumpMessages();
    ASSERT_TRUE(Edit->Focused());
    PressKey(VK_HOME);
  }
  HWND Inner() { return static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit())->GetHandle(); }
  // The inner edit's text with the selection in brackets, or a bar at the caret.
  String Picture() {
    WideString text = Utf8ToWide(Edit->GetInnerText());
    const Integer start = Edit->GetSelStart(), length = Edit->GetSelLength();
    if (length == 0) {
      text.insert(size_t(start), 1, u'|');
    } else {
      text.insert(size_t(start + length), 1, u']');
      text.insert(size_t(start), 1, u'[');
    }
    return WideToUtf8(text);
  }

  TqvMaskEdit* Edit = nullptr;
};

struct TMaskTable {
  const char* Name;
  TqvEditMaskKind Kind;
  const char* Mask;
  const char* Start;  // the picture once the editor is entered and Home pressed
  std::vector<TMaskStep> Steps;
};

const TMaskTable& Tables(size_t AIndex);

class TMaskEditKeysTest : public TMaskEditTest, public ::testing::WithParamInterface<size_t> {
protected:
  void Drive(const TMaskTable& ATable) {
    Start(ATable.Kind, ATable.Mask);
    EXPECT_EQ(Picture(), ATable.Start);
    for (size_t i = 0; i < ATable.Steps.size(); ++i) {
      const TMaskStep& s = ATable.Steps[i];
      if (s.Kind == TMaskStep::Key) {
        PressKey(s.KeyCode, s.Shift ? MK_SHIFT : 0);
      } else if (s.Kind == TMaskStep::Type) {
        TypeText(s.Text);
      } else {
        Clipboard()->SetAsText(s.Text);
        PressKey('V', MK_CONTROL);
      }
      EXPECT_EQ(Picture(), s.Picture) << "after step " << i + 1;
    }
  }
};

TEST_P(TMaskEditKeysTest, KeysTypingAndPastesLeaveTheTextAndTheCaret) { Drive(Tables(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Masks, TMaskEditKeysTest, ::testing::Range<size_t>(0, 10),
                         [](const auto& AInfo) { return String(Tables(AInfo.param).Name); });

const TMaskTable& Tables(size_t AIndex) {
  static const TMaskTable tables[] = {
      {"StandardOverwritesAndSkipsLiterals",
       emkStandard,
       "000-0000",
       "[_]__-____",
       {
           T("1", "1[_]_-____"), T("23", "123-[_]___"),  // the literal is passed over
           T("x", "123-[_]___"),                         // refused, nothing moves
           K(VK_BACK, "12[_]-____"),                     // back over the literal, the digit blanked
           T("-", "12[_]-____"),                         // no digit
           K(VK_HOME, "[1]2_-____"), K(VK_RIGHT, "1[2]_-____"), K(VK_RIGHT, "12[_]-____"), K(VK_RIGHT, "12_-[_]___"),
           K(VK_LEFT, "12[_]-____"), K(VK_END, "12_-____|"), K(VK_LEFT, "12_-___[_]"), T("9", "12_-___9|"),
           K(VK_HOME, "[1]2_-___9"), K(VK_DELETE, "[_]2_-___9"),
           P("5551234", "555-123[4]"),                         // a paste overwrites as many as it brings
           K(VK_HOME, "[5]55-1234"), P("12ab", "121-[2]34_"),  // letters are dropped, the rest refitted
       }},
      {"StandardSelectionsAreBlankedAsAWhole",
       emkStandard,
       "(000) 000",
       "([_]__) ___",
       {
           T("123456", "(123) 456|"),
           K(VK_HOME, "([1]23) 456"),         // Home lands past the leading literal
           K(VK_RIGHT, "([12]3) 456", true),  // Shift extends from the caret
           K(VK_RIGHT, "([123]) 456", true),
           K(VK_RIGHT, "([123)] 456", true),
           K(VK_LEFT, "([1]23) 456"),  // to the selection's start
           K(VK_RIGHT, "([12]3) 456", true),
           K(VK_RIGHT, "([123]) 456", true),
           K(VK_RIGHT, "(12[3]) 456"),  // to the selection's last character
           K(VK_RIGHT, "(123) [4]56"),  // over both literals
           K(VK_LEFT, "(12[3]) 456"),
           K(VK_LEFT, "(1[2]3) 456"),
           K(VK_RIGHT, "(1[23]) 456", true),
           K(VK_DELETE, "(1[_]_) 456"),  // the selection blanked, the cursor one wide
           K(VK_LEFT, "([1]__) 456"),
           K(VK_LEFT, "([1]__) 456"),  // only literals to the left: it stays
           T("7", "(7[_]_) 456"),
           T("(", "(7[_]_) 456"),
           T("89", "(789) [4]56"),
       }},
      // Deleting a selection of blanks changes no character but still leaves the cursor.
      {"StandardDeletingBlanksLeavesTheCursorAtTheStart",
       emkStandard,
       "000-0000",
       "[_]__-____",
       {
           K(VK_END, "[___-____]", true),
           K(VK_DELETE, "[_]__-____"),
           K(VK_END, "[___-____]", true),
           K(VK_BACK, "[_]__-____"),
           T("1", "1[_]_-____"),
       }},
      // The value leaves the literals out; a paste still overwrites the characters shown.
      {"StandardPastesOverTheShownTextWhenTheValueHasNoLiterals",
       emkStandard,
       "000-0000;0;_",
       "[_]__-____",
       {
           T("1234567", "123-4567|"), K(VK_LEFT, "123-456[7]"), K(VK_LEFT, "123-45[6]7"), P("98", "123-459[8]"),
           K(VK_HOME, "[1]23-4598"), K(VK_RIGHT, "1[2]3-4598"), K(VK_RIGHT, "12[3]-4598"),
           P("0", "120-[4]598"),  // past the literal, as typing goes
       }},
      {"RegularExpressionTakesOnlyWhatStillMatches",
       emkRegExpr,
       "[A-Z]\\d\\d?'-'\\d+",
       "|",
       {
           T("1", "|"),  // refused
           T("b", "|"),  // a range is of code values: no other case
           T("B", "B|"),
           T("12-34", "B12-34|"),
           T("x", "B12-34|"),
           K(VK_HOME, "|B12-34"),
           K(VK_RIGHT, "B|12-34"),
           K(VK_RIGHT, "B1|2-34"),
           K(VK_DELETE, "B1|-34"),  // B1-34 still matches
           K(VK_LEFT, "B|1-34"),
           K(VK_DELETE, "B|"),  // B-34 cannot match: the rest goes
           T("7-", "B7-|"),
           K(VK_BACK, "B7|"),
           K(VK_LEFT, "B|7"),
           T("5", "B5|7"),  // B57 may still go on
           T("4", "B54|"),  // B547 cannot: the rest is cut off
           K(VK_BACK, "B5|"),
           P("79-1", "B57-1|"),  // a third digit cannot be: dropped
           K(VK_HOME, "|B57-1"),
           K(VK_RIGHT, "[B]57-1", true),
           K(VK_RIGHT, "[B5]7-1", true),
           T("C", "C|7-1"),  // C7-1 still matches
           K(VK_END, "C7-1|"),
           P("x2y3", "C7-123|"),  // what the expression refuses is dropped
           K(VK_LEFT, "C7-12|3"),
           K(VK_LEFT, "C7-1[2]3", true),
           K(VK_LEFT, "C7-[12]3", true),
           K(VK_RIGHT, "C7-12|3"),
       }},
      {"ExtendedModeTypesTheLiteralsTheExpressionRequires",
       emkRegExprEx,
       "'('\\d\\d') '\\d+'-'\\d\\d",
       "|(",
       {
           K(VK_END, "(|"),
           T("x", "(|"),
           T("12", "(12) |"),  // the closing literals come at once
           K(VK_BACK, "(1|"),  // and go with the digit before them
           T("2", "(12) |"),
           T("345", "(12) 345|"),
           T("-", "(12) 345-|"),
           T("6", "(12) 345-6|"),
           K(VK_LEFT, "(12) 345-|6"),
           K(VK_LEFT, "(12) 345|-6"),  // a typed literal is a character like others
           K(VK_LEFT, "(12) 34|5-6"),
           K(VK_RIGHT, "(12) 345|-6"),
           K(VK_HOME, "|(12) 345-6"),
           K(VK_DELETE, "|(12) 345-6"),  // the leading literal stays
           K(VK_BACK, "|(12) 345-6"),
           K(VK_RIGHT, "(|12) 345-6"),
           K(VK_BACK, "(|12) 345-6"),
           K(VK_DELETE, "(|"),  // (2) 345-6 cannot match: the rest goes
           T("2", "(2|"),
           P("7) 8", "(27) 8|"),
           K(VK_BACK, "(27) |"),
           K(VK_BACK, "(2|"),      // the digit with the literals before it
           P("7x) 8", "(27) 8|"),  // the letter is dropped
           T("-9", "(27) 8-9|"),
       }},
      {"BackspaceThatCutsTheRestOffKeepsTheCursor",
       emkRegExpr,
       "[A-Z]\\d'-'\\d\\d",
       "|",
       {
           T("B1-23", "B1-23|"),
           K(VK_HOME, "|B1-23"),
           K(VK_RIGHT, "B|1-23"),
           K(VK_RIGHT, "B1|-23"),
           K(VK_BACK, "B|"),  // B-23 cannot match
           T("5-67", "B5-67|"),
           K(VK_LEFT, "B5-6|7"),
           K(VK_BACK, "B5-|7"),
           T("8", "B5-8|7"),
       }},
      // A character beyond the basic plane is two units in the edit and one position of a mask.
      {"StandardTakesACharacterBeyondTheBasicPlaneWhole",
       emkStandard,
       ">CCC-LL",
       "[_]__-__",
       {
           T("𠮷", "𠮷[_]_-__"),      T("a", "𠮷A[_]-__"),
           T("𠮷", "𠮷A𠮷-[_]_"),     T("𠮷", "𠮷A𠮷-[_]_"),  // a letter position takes A to Z only
           T("bc", "𠮷A𠮷-BC|"),      K(VK_HOME, "[𠮷]A𠮷-BC"),
           K(VK_RIGHT, "𠮷[A]𠮷-BC"), K(VK_RIGHT, "𠮷A[𠮷]-BC"),
           K(VK_RIGHT, "𠮷A𠮷-[B]C"), K(VK_BACK, "𠮷A[_]-BC"),  // back over the literal, the whole character blanked
           K(VK_LEFT, "𠮷[A]_-BC"),   K(VK_LEFT, "[𠮷]A_-BC"),
           K(VK_DELETE, "[_]A_-BC"),  P("𠮷𠮷x", "𠮷𠮷X-[B]C"),  // three characters over three positions
           K(VK_END, "𠮷𠮷X-BC|"),    K(VK_BACK, "𠮷𠮷X-B[_]"),
           K(VK_HOME, "[𠮷]𠮷X-B_"),  K(VK_RIGHT, "[𠮷𠮷]X-B_", true),
           K(VK_DELETE, "[_]_X-B_"),
       }},
      {"RegularExpressionMatchesCodePoints",
       emkRegExpr,
       "(𠮷|[a-z])+'-'\\d\\d",
       "|",
       {
           T("𠮷", "𠮷|"),           T("1", "𠮷|"),  // refused
           T("a𠮷", "𠮷a𠮷|"),       K(VK_LEFT, "𠮷a|𠮷"),
           K(VK_LEFT, "𠮷|a𠮷"),     K(VK_BACK, "|a𠮷"),  // the whole character goes
           K(VK_RIGHT, "a|𠮷"),      K(VK_DELETE, "a|"),
           T("𠮷-12", "a𠮷-12|"),    K(VK_HOME, "|a𠮷-12"),
           K(VK_RIGHT, "a|𠮷-12"),   K(VK_RIGHT, "a[𠮷]-12", true),
           T("b", "ab|-12"),         K(VK_LEFT, "a|b-12"),
           P("𠮷1𠮷", "a𠮷𠮷b|-12"),  // the digit is dropped
           K(VK_LEFT, "a𠮷𠮷|b-12"), K(VK_LEFT, "a𠮷|𠮷b-12"),
           K(VK_DELETE, "a𠮷|b-12"), K(VK_HOME, "|a𠮷b-12"),
           K(VK_RIGHT, "a|𠮷b-12"),  P("1", "a𠮷|b-12"),  // the caret past the refused digit: never inside the pair
       }},
      {"ExtendedModeTypesALiteralBeyondTheBasicPlane",
       emkRegExprEx,
       "'𠮷'\\d\\d'𠮷'\\d",
       "|𠮷",
       {
           K(VK_END, "𠮷|"), T("12", "𠮷12𠮷|"),  // the literal typed whole
           K(VK_BACK, "𠮷1|"),                    // and gone with the digit before it
           T("2", "𠮷12𠮷|"), T("3", "𠮷12𠮷3|"), K(VK_LEFT, "𠮷12𠮷|3"),
           K(VK_LEFT, "𠮷1|2𠮷3"),  // never resting before an inserted literal
           K(VK_RIGHT, "𠮷12𠮷|3"), K(VK_HOME, "|𠮷12𠮷3"), K(VK_DELETE, "|𠮷12𠮷3"),  // the leading literal stays
       }},
  };
  return tables[AIndex];
}

// ---- Settings ----

TEST_F(TMaskEditTest, TheSettingsKeepTheirRules) {
  TqvMaskEditProperties properties(nullptr);
  EXPECT_TRUE(properties.GetValidateOnEnter());
  EXPECT_EQ(properties.EditClass(), TqvMaskEdit::StaticClass());
  EXPECT_FALSE(properties.IsMasked());
  properties.SetEditMask(" \t\r\n");
  EXPECT_FALSE(properties.IsMasked()) << "blanks are no mask";
  properties.SetEditMask("000");
  ASSERT_TRUE(properties.IsMasked());
  properties.SetMaxLength(5);
  EXPECT_EQ(properties.GetMaxLength(), 0) << "a masked editor keeps no maximum length";
  EXPECT_FALSE(properties.UsesLookupData());
  properties.SetCharCase(ecUpperCase);
  properties.SetCaseInsensitive(false);
  EXPECT_TRUE(properties.GetCaseInsensitive()) << "not while the case is forced";
  properties.SetCharCase(ecNormal);
  properties.SetCaseInsensitive(false);
  EXPECT_FALSE(properties.GetCaseInsensitive());

  properties.SetMaskKind(emkRegExpr);
  properties.SetEditMask("\\d+");
  EXPECT_RAISES_CONTAINING(properties.SetEditMask(")a("), EqvMaskEditError, "Regular expression errors:");
  EXPECT_EQ(properties.GetEditMask(), "\\d+") << "the mask in force stays";

  TqvMaskEditProperties copy(nullptr);
  copy.Assign(&properties);
  EXPECT_EQ(copy.GetMaskKind(), emkRegExpr);
  EXPECT_EQ(copy.GetEditMask(), "\\d+") << "kind and mask together keep the mask";
  EXPECT_FALSE(copy.GetCaseInsensitive());
}

TEST_F(TMaskEditTest, ChangingBetweenStandardAndRegularExpressionClearsTheMask) {
  Edit->GetProperties()->SetEditMask("000");
  Edit->GetProperties()->SetMaskKind(emkRegExpr);
  EXPECT_EQ(Edit->GetProperties()->GetEditMask(), "") << "a standard mask is no regular expression";
  Edit->GetProperties()->SetEditMask("\\d+");
  Edit->GetProperties()->SetMaskKind(emkRegExprEx);
  EXPECT_EQ(Edit->GetProperties()->GetEditMask(), "\\d+") << "kept between the expression kinds";
  EXPECT_EQ(Edit->GetMode()->GetKind(), emkRegExprEx);
}

TEST_F(TMaskEditTest, EscapeNeverReachesTheTextAndUpAndDownNavigate) {
  Start(emkStandard, "000");
  std::vector<Word> navigated;
  Edit->SetOnNavigationKey(
      TqvNavigationKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) { navigated.push_back(Key); }));
  TypeText("12");
  PressKey(VK_UP);
  PressKey(VK_DOWN);
  EXPECT_EQ(navigated, (std::vector<Word>{VK_UP, VK_DOWN}));
  EXPECT_EQ(Picture(), "12[_]") << "the text and the caret as they were";
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Edit->GetInnerText(), "___") << "the typing abandoned, no Escape character typed";
}

// A selection extended leftwards has the caret at its start: Shift+Right shrinks it from there,
// Left at the first position hands the key on, and the expression follows the caret.
TEST_F(TMaskEditTest, ASelectionExtendedLeftwardsHasTheCaretAtItsStart) {
  struct TCase {
    TqvEditMaskKind Kind;
    const char* Mask;
    const char* Typed;
    std::vector<TMaskStep> Steps;
  };
  const TCase cases[] = {
      {emkStandard,
       "(000) 000",
       "123456",
       {K(VK_HOME, "([1]23) 456"), K(VK_RIGHT, "(1[2]3) 456"), K(VK_RIGHT, "(12[3]) 456"),
        K(VK_LEFT, "([123]) 456", true), K(VK_RIGHT, "(1[23]) 456", true), K(VK_RIGHT, "(12[3]) 456", true),
        K(VK_RIGHT, "(12[3)] 456", true),  // one wide with the caret at its start: it turns round
        K(VK_LEFT, "(12[3]) 456"), T("9", "(129) [4]56"), K(VK_LEFT, "(12[9]) 456"), K(VK_LEFT, "([129]) 456", true),
        K(VK_LEFT, "([1]29) 456")}},
      {emkRegExpr,
       "[A-Z]\\d\\d?'-'\\d+",
       "C7-123",
       {K(VK_LEFT, "C7-12|3"), K(VK_LEFT, "C7-1[2]3", true), K(VK_LEFT, "C7-[12]3", true),
        K(VK_RIGHT, "C7-1[2]3", true), K(VK_RIGHT, "C7-12|3", true), T("4", "C7-124|3"), K(VK_LEFT, "C7-12[4]3", true),
        K(VK_LEFT, "C7-1[24]3", true), K(VK_RIGHT, "C7-124|3"), T("5", "C7-1245|3")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    Start(c.Kind, c.Mask);
    Edit->SetEditValue(Variant(String()));
    PressKey(VK_HOME);
    TypeText(c.Typed);
    std::vector<Word> navigated;
    Edit->SetOnNavigationKey(
        TqvNavigationKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) { navigated.push_back(Key); }));
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const TMaskStep& s = c.Steps[i];
      if (s.Kind == TMaskStep::Key)
        PressKey(s.KeyCode, s.Shift ? MK_SHIFT : 0);
      else
        TypeText(s.Text);
      EXPECT_EQ(Picture(), s.Picture) << "after step " << i + 1;
    }
    if (c.Kind == emkStandard) {
      EXPECT_EQ(navigated, (std::vector<Word>{VK_LEFT})) << "Left with the caret at the first position goes on";
    }
  }
}

class TMaskEditLocaleTest : public TLocaleTest<TMaskEditTest> {};

// A separator in a standard mask is the locale's: after a change of the locale's formats the
// editor shows, keeps as its value and accepts the new separator (a mask left as it was compiled
// refused every complete text).
TEST_F(TMaskEditLocaleTest, AChangeOfTheLocalesFormatsGivesTheMaskItsNewSeparators) {
  FormatSettings.DateSeparator = '.';
  Start(emkStandard, "00/00");
  Edit->SetEditValue(Variant(String("1234")));
  EXPECT_EQ(Edit->GetInnerText(), "12.34");
  static const char kSection[] = "intl";
  BroadcastSettingChange(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection));
  PumpMessages();
  ASSERT_EQ(FormatSettings.DateSeparator, '/') << "read anew from the locale";
  EXPECT_EQ(Edit->GetInnerText(), "12/34");
  EXPECT_EQ(Edit->GetText(), "12/34");
  Variant value(String("12/34"));
  String error;
  bool failed = false;
  Edit->GetProperties()->ValidateDisplayValue(value, error, failed, Edit);
  EXPECT_FALSE(failed) << "the text with the new separator is complete";
  Edit->SetEditValue(Variant(String("5678")));
  EXPECT_EQ(Edit->GetInnerText(), "56/78");
  Edit->SetEditValue(Variant(String()));
  EXPECT_EQ(Edit->GetInnerText(), "__/__");
  PressKey(VK_HOME);
  TypeText("9");
  EXPECT_EQ(Picture(), "9[_]/__");
}

// A locale format whose literals meet (a separator after a separator, or the text on both sides
// of an element the mask leaves out) is typed with exactly its own literals: no apostrophe comes
// between them.
TEST_F(TMaskEditLocaleTest, LiteralsThatMeetInALocaleFormatAreTypedAsTheyStand) {
  struct {
    const char* ShortDate;
    const char* LongTime;
    bool WithTime;
    const char* Typed;
    const char* Picture;
  } const cases[] = {
      {"d//M", "hh:nn:ss", false, "53", "5//3|"},
      {"M/d/yyyy", "hh:nn:ss.zzz AM/PM", true, "12/31/2026113059p", "12/31/2026 11:30:59. PM|"},
      {"yyyy'y'/M", "hh:nn:ss", false, "20261", "2026y/1|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ShortDate);
    FormatSettings.ShortDateFormat = c.ShortDate;
    FormatSettings.LongTimeFormat = c.LongTime;
    TqvFormatController formats;
    Start(emkRegExprEx, c.WithTime ? formats.GetDateTimeRegExprMask() : formats.GetDateRegExprMask());
    TypeText(c.Typed);
    EXPECT_EQ(Picture(), c.Picture);
    EXPECT_TRUE(Edit->GetMode()->IsTextValid(Edit->GetInnerText()));
  }
}

TEST_F(TMaskEditTest, AValueTheMaskRefusesIsInvalid) {
  Start(emkRegExpr, "\\d\\d'-'\\d\\d");
  Variant value(String("12-3"));
  String error;
  bool failed = false;
  Edit->GetProperties()->ValidateDisplayValue(value, error, failed, Edit);
  EXPECT_TRUE(failed);
  EXPECT_EQ(error, "The edit value is invalid");
  value = Variant(String("12-34"));
  error.clear();
  failed = false;
  Edit->GetProperties()->ValidateDisplayValue(value, error, failed, Edit);
  EXPECT_FALSE(failed);
}

TEST_F(TMaskEditTest, TheFilterHelperOffersPatternsOnlyForUnmaskedText) {
  TqvMaskEditProperties properties(nullptr);
  EXPECT_EQ(GetFilterEditsController().FindHelper(TqvMaskEditProperties::StaticClass()), &qvFilterMaskEditHelper);
  EXPECT_EQ(qvFilterMaskEditHelper.FilterEditorClass(), TqvMaskEdit::StaticClass());
  struct TCase {
    const char* Mask;
    TqvValueTypeClass ValueType;
    bool Extended;
    unsigned long Operators;
  } const cases[] = {
      {"", TqvStringValueType::Class(), false, 0b11111111110ul},        // 1 to 10
      {"", nullptr, false, 0b11111111110ul},                            // no type given: text may be anything
      {"", nullptr, true, 0b111111111111110ul},                         // 1 to 14
      {"", TqvIntegerValueType::Class(), false, 0b11001111110ul},       // no patterns on numbers
      {"000", TqvStringValueType::Class(), true, 0b111111001111110ul},  // nor on masked text
      {"000", nullptr, false, 0b11001111110ul},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask '" << c.Mask << "', typed " << (c.ValueType != nullptr));
    properties.SetEditMask(c.Mask);
    TqvFilterOperators operators;
    qvFilterMaskEditHelper.AllowedOperators(&properties, c.ValueType, operators, c.Extended);
    EXPECT_EQ(operators.to_ulong(), c.Operators);
  }

  TqvMaskEditProperties source(nullptr), filter(nullptr);
  source.SetMaskKind(emkRegExpr);
  source.SetEditMask("\\d+");
  qvFilterMaskEditHelper.PrepareFilterProperties(&filter, &source, false);
  EXPECT_EQ(filter.GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(filter.GetEditMask(), "\\d+");
  EXPECT_FALSE(filter.GetAutoSelect());
}

TEST_F(TMaskEditTest, TheMaskEditReadsItsFormDescription) {
  ReadComponentFromText(R"(object Form: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 120
  object Phone: TqvMaskEdit
    Left = 8
    Top = 40
    Properties.MaskKind = emkRegExprEx
    Properties.EditMask = '''(''\d\d'') ''\d+'
    TabOrder = 1
    Width = 150
  end
  object Code: TqvMaskEdit
    Left = 8
    Top = 70
    Properties.EditMask = '000-0000;0'
    Text = '5551234'
    TabOrder = 2
    Width = 150
  end
end)",
                        Form);
  auto* edit = static_cast<TqvMaskEdit*>(Form->FindComponent("Phone"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetProperties()->GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(edit->GetProperties()->GetEditMask(), "'('\\d\\d') '\\d+");
  EXPECT_EQ(edit->GetMode()->GetKind(), emkRegExprEx);
  auto* code = static_cast<TqvMaskEdit*>(Form->FindComponent("Code"));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->GetText(), "5551234") << "the text read, the literal not part of the value";
  EXPECT_EQ(code->GetInnerText(), "5551234") << "unfocused, a mask that keeps no literals shows the value";
  code->SetFocus();
  PumpMessages();
  EXPECT_EQ(code->GetInnerText(), "555-1234");
  const String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("Properties.EditMask = "), String::npos) << text;
  EXPECT_EQ(text.find("CaseInsensitive"), String::npos) << "defaults are not written";
}

TEST_F(TMaskEditTest, CuttingUnderAStandardMaskBlanksThePositions) {
  Start(emkStandard, "000-0000");
  TypeText("1234567");
  PressKey(VK_HOME);
  PressKey(VK_RIGHT, MK_SHIFT);
  PressKey(VK_RIGHT, MK_SHIFT);
  EXPECT_EQ(Picture(), "[123]-4567");
  PressKey('X', MK_CONTROL);
  EXPECT_EQ(Clipboard()->GetAsText(), "123");
  EXPECT_EQ(Edit->GetInnerText(), "___-4567") << "the positions stay, blanked";
}
// Clearing a selection (the edit's Delete command) takes the characters shown in it, whether or
// not the value keeps the literals.
TEST_F(TMaskEditTest, ClearingASelectionBlanksTheCharactersShownInIt) {
  for (const char* mask : {"000-0000", "000-0000;0;_"}) {
    SCOPED_TRACE(mask);
    Edit->GetProperties()->SetEditMask("");
    Edit->SetEditValue(Variant(String()));
    Start(emkStandard, mask);
    TypeText("1234567");
    PressKey(VK_LEFT);
    PressKey(VK_LEFT, MK_SHIFT);
    PressKey(VK_LEFT, MK_SHIFT);
    ASSERT_EQ(Picture(), "123-[4567]");
    SendMessage(Inner(), WM_CLEAR, 0, 0);
    EXPECT_EQ(Edit->GetInnerText(), "123-____");
  }
}

TEST_F(TMaskEditTest, TheTextIsTheValueWithoutTheLiteralsTheMaskDoesNotKeep) {
  Start(emkStandard, "000-0000;0;_");
  TypeText("1234567");
  EXPECT_EQ(Edit->GetInnerText(), "123-4567");
  EXPECT_EQ(Edit->GetText(), "1234567");
  EXPECT_TRUE(Edit->SetText("7654321"));
  EXPECT_EQ(Edit->GetInnerText(), "765-4321");
  EXPECT_EQ(Edit->GetText(), "7654321");
}

// Units typed on their own (another keyboard layout's keys): a pair makes one character, a half
// without its other half none.
TEST_F(TMaskEditTest, HalvesOfACharacterNeverReachTheText) {
  Start(emkStandard, "CCC");
  SendMessage(Inner(), WM_CHAR, 0xDFB7, 0);
  EXPECT_EQ(Picture(), "[_]__") << "a second half alone";
  SendMessage(Inner(), WM_CHAR, 0xD842, 0);
  SendMessage(Inner(), WM_CHAR, 'a', 0);
  EXPECT_EQ(Picture(), "a[_]_") << "a first half followed by another character";
  InjectTypedText("𠮷");
  PumpMessages();
  EXPECT_EQ(Picture(), "a𠮷[_]");
  Edit->GetProperties()->SetMaskKind(emkRegExpr);
  Edit->GetProperties()->SetEditMask("'x'.+");
  Edit->SetEditValue(Variant(String("x")));
  PressKey(VK_END);
  InjectTypedText("𠮷");
  PumpMessages();
  EXPECT_EQ(Picture(), "x𠮷|") << "the character the expression takes, typed by the edit as two units";
  SendMessage(Inner(), WM_CHAR, 0xD842, 0);
  PressKey(VK_BACK);
  EXPECT_EQ(Picture(), "x|") << "a stray half is forgotten, Backspace takes the whole character";
}

// A character an input method commits is typed like a key's: the mask moves the caret on past it,
// whether the characters come one commit at a time or several in one.
TEST_F(TMaskEditTest, CharactersOfAnInputMethodMoveTheCaretOnAsKeysDo) {
  Start(emkStandard, "CCC-00");
  TypeText("甲");
  PumpMessages();
  EXPECT_EQ(Picture(), "甲[_]_-__");
  TypeText("乙");
  TypeText("丙");
  PumpMessages();
  EXPECT_EQ(Picture(), "甲乙丙-[_]_");
  TypeText("12");
  PumpMessages();
  EXPECT_EQ(Edit->GetInnerText(), "甲乙丙-12");
  PressKey(VK_HOME);
  TypeText("丁戊");
  PumpMessages();
  EXPECT_EQ(Picture(), "丁戊[丙]-12") << "two characters in one commit";
}

TEST_F(TMaskEditTest, AValueGivenBeforeTheWindowExistsSurvivesALaterChangeOfSettings) {
  TForm* form = TForm::CreateNew(App.get());
  auto* edit = new TqvMaskEdit(form);
  edit->SetParent(form);
  edit->GetProperties()->SetEditMask("000-0000;1;*");  // compiled without a window: the empty text is pending
  edit->SetEditValue(Variant(String("123")));
  edit->GetProperties()->SetAlwaysShowBlanksAndLiterals(true);
  EXPECT_EQ(VarToStr(edit->GetEditValue()), "123") << "the value was replaced by the empty mask";
  form->Show();
  PumpMessages();
  EXPECT_EQ(edit->GetInnerText(), "123-****");
  delete form;
}

TEST_F(TMaskEditTest, CtrlArrowsGoToTheEndsAndShiftDeleteWithoutASelectionIsBackspace) {
  Start(emkStandard, "(000) 000");
  TypeText("123456");
  PressKey(VK_LEFT, MK_CONTROL);
  EXPECT_EQ(Picture(), "([1]23) 456") << "Home, past the leading literal";
  PressKey(VK_RIGHT, MK_CONTROL);
  EXPECT_EQ(Picture(), "(123) 456|");
  PressKey(VK_DELETE, MK_SHIFT);
  EXPECT_EQ(Picture(), "(123) 45[_]") << "nothing selected: Backspace";
  PressKey(VK_LEFT);
  PressKey(VK_LEFT);
  PressKey(VK_LEFT);
  EXPECT_EQ(Picture(), "(12[3]) 45_");
  PressKey(VK_DELETE, MK_SHIFT);
  EXPECT_EQ(Picture(), "(12[_]) 45_") << "the cursor is a selection: cut";
  EXPECT_EQ(Clipboard()->GetAsText(), "3");
}

TEST_F(TMaskEditTest, RefusedCharactersBeepOnlyWithBeepOnErrorAndNeverUnderAStandardMask) {
  const size_t before = BeepLog().size();
  Start(emkRegExpr, "\\d+");
  TypeText("x");
  EXPECT_EQ(BeepLog().size(), before) << "silent without BeepOnError";
  Edit->GetProperties()->SetBeepOnError(true);
  TypeText("x1");
  EXPECT_EQ(BeepLog().size(), before + 1);
  EXPECT_EQ(Picture(), "1|");
  Edit->GetProperties()->SetMaskKind(emkStandard);
  Edit->GetProperties()->SetEditMask("000");
  PressKey(VK_HOME);
  TypeText("x");
  EXPECT_EQ(BeepLog().size(), before + 1) << "a standard position drops a character silently";
}

// A masked editor that refuses fives, drops sevens with a beep and turns a 1 in the second
// position into a 9.
class TPickyMaskEdit : public TqvMaskEdit {
public:
  using TqvMaskEdit::TqvMaskEdit;
  bool AcceptsMaskChar(char32_t& ACh, Integer APosition) override {
    if (ACh == '5') return false;
    if (ACh == '7') ACh = 0;
    if (ACh == '1' && APosition == 2) ACh = '9';
    return true;
  }
};

TEST_F(TMaskEditTest, ADescendantRefusesDropsOrChangesTheCharactersTheMaskTakes) {
  delete Edit;
  Edit = new TPickyMaskEdit(Form);
  Edit->SetBounds(10, 10, 200, 21);
  Edit->SetParent(Form);
  Edit->GetProperties()->SetBeepOnError(true);
  Start(emkStandard, "0000");
  const size_t before = BeepLog().size();
  TypeText("5");
  EXPECT_EQ(Picture(), "[_]___");
  TypeText("7");
  EXPECT_EQ(Picture(), "[_]___");
  EXPECT_EQ(BeepLog().size(), before + 1) << "only the dropped one beeps";
  TypeText("11");
  EXPECT_EQ(Picture(), "19[_]_");
}

// A change handler may free its editor (the program closing a form part as the user types): the
// mask finishes its step before the handler runs, nothing of the freed editor is used any more and
// the next key reaches the next control, whichever key, paste or cut made the change.
TEST_F(TMaskEditTest, AnEditorFreedByItsOwnChangeHandlerLeavesTheFormWorking) {
  struct TCase {
    const char* Name;
    TqvEditMaskKind Kind;
    const char* Mask;
    const char* Before;  // typed before the handler is set, then Home
    std::function<void()> Change;
  };
  const auto paste = [] {
    Clipboard()->SetAsText("12");
    PressKey('V', MK_CONTROL);
  };
  const auto cut = [] {
    PressKey(VK_RIGHT, MK_SHIFT);
    PressKey('X', MK_CONTROL);
  };
  const TCase cases[] = {
      {"a digit under a standard mask", emkStandard, "000-000", "", [] { TypeText("1"); }},
      {"Delete under a standard mask", emkStandard, "000-000", "12", [] { PressKey(VK_DELETE); }},
      {"a digit that brings a literal", emkRegExprEx, "\\d\\d'-'\\d", "", [] { TypeText("12"); }},
      {"a paste under a standard mask", emkStandard, "000-000", "", paste},
      {"a paste under an expression", emkRegExpr, "\\d+", "34", paste},
      {"a cut under an expression", emkRegExpr, "\\d+", "34", cut},
      {"a paste without a mask", emkStandard, "", "34", paste},
  };
  auto* next = new TqvTextEdit(Form);
  next->SetBounds(10, 60, 120, 21);
  next->SetParent(Form);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Edit) {
      Edit = new TqvMaskEdit(Form);
      Edit->SetBounds(10, 10, 200, 21);
      Edit->SetParent(Form);
      PumpMessages();
    }
    Start(c.Kind, c.Mask);
    TypeText(c.Before);
    PressKey(VK_HOME);
    Edit->GetProperties()->SetOnChange(
        TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Edit, nullptr); }));
    c.Change();
    PumpMessages();
    EXPECT_EQ(Edit, nullptr);
    ExpectNothingCapturedAndTheKeyReaching(next);
  }
}

TEST_F(TMaskEditTest, ADoubleClickOrEnteringByTabSelectsAllAndTypingReplacesIt) {
  auto* before = new TqvMaskEdit(Form);
  before->SetBounds(10, 40, 200, 21);
  before->SetParent(Form);
  Start(emkRegExpr, "[A-Z]\\d+");
  TypeText("B12");
  DoubleClick(Inner(), 5, 5);
  EXPECT_EQ(Picture(), "[B12]");
  TypeText("C3");
  EXPECT_EQ(Picture(), "C3|") << "the expression starts again with the first character typed";
  before->SetFocus();
  PumpMessages();
  PressKey(VK_TAB);
  ASSERT_TRUE(Edit->Focused());
  EXPECT_EQ(Picture(), "[C3]") << "AutoSelect";
  TypeText("D");
  EXPECT_EQ(Picture(), "D|");
}

// Ctrl+A selects the whole text with a mask of each kind and without one, changing nothing; what is
// typed next replaces it.
TEST_F(TMaskEditTest, CtrlASelectsTheWholeTextAndTypingReplacesIt) {
  struct Case {
    TqvEditMaskKind kind;
    const char* mask;
    const char* typed;
    const char* selected;
    const char* retyped;
    const char* after;
  };
  const Case cases[] = {
      {emkStandard, "", "hello", "[hello]", "x", "x|"},
      {emkStandard, "0000", "12", "[12__]", "5", "5[_]__"},
      {emkRegExpr, "[A-Z]\\d+", "B12", "[B12]", "C3", "C3|"},
      {emkRegExprEx, "\\d\\d-\\d\\d", "1231", "[12-31]", "4", "4|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    Start(c.kind, c.mask);
    TypeText(c.typed);
    PressKey(VK_LEFT);
    const String text = Edit->GetInnerText();
    PressKey('A', MK_CONTROL);
    EXPECT_EQ(Picture(), c.selected);
    EXPECT_EQ(Edit->GetInnerText(), text);
    TypeText(c.retyped);
    EXPECT_EQ(Picture(), c.after);
    Edit->GetProperties()->SetEditMask("");
    Edit->SetEditValue(Variant());
  }
}

// Data that supplies an edit mask of its own, as a bound field does.
class TPhoneDefaults : public TqvCustomEditDefaultValuesProvider {
public:
  using TqvCustomEditDefaultValuesProvider::TqvCustomEditDefaultValuesProvider;
  String GetEditMaskDefault() override { return "000-0000"; }
};

TEST_F(TMaskEditTest, AMaskTheDataSuppliesMasksAStandardEditorWithoutOneOfItsOwn) {
  TPhoneDefaults defaults(nullptr);
  Edit->GetProperties()->SetDefaultsProvider(&defaults);
  EXPECT_TRUE(Edit->IsMasked());
  EXPECT_EQ(Edit->GetProperties()->GetEditMask(), "000-0000");
  Start(emkStandard, "");
  TypeText("1234567");
  EXPECT_EQ(Picture(), "123-4567|");
  Edit->GetProperties()->SetEditMask("00");
  EXPECT_EQ(Edit->GetProperties()->GetEditMask(), "00") << "the editor's own mask comes first";
  Edit->GetProperties()->SetEditMask("");
  Edit->GetProperties()->SetMaskKind(emkRegExpr);
  EXPECT_FALSE(Edit->IsMasked()) << "the data's mask is a standard mask";
  Edit->GetProperties()->SetDefaultsProvider(nullptr);
}

TEST_F(TMaskEditTest, LeftAndRightPastTheEndsOfTheMaskNavigate) {
  std::vector<Word> navigated;
  Edit->SetOnNavigationKey(
      TqvNavigationKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) { navigated.push_back(Key); }));
  Start(emkStandard, "(000)");
  PressKey(VK_RIGHT);
  EXPECT_TRUE(navigated.empty()) << "not at an end yet";
  PressKey(VK_LEFT);
  PressKey(VK_LEFT);
  EXPECT_EQ(navigated, (std::vector<Word>{VK_LEFT})) << "only literals to the left: the start";
  PressKey(VK_END);
  PressKey(VK_RIGHT);
  EXPECT_EQ(navigated, (std::vector<Word>{VK_LEFT, VK_RIGHT}));
  EXPECT_EQ(Picture(), "(___)|");
}

TEST_F(TMaskEditTest, ChangingTheEchoModeKeepsTheSelection) {
  Start(emkRegExpr, "\\d+");
  TypeText("12345");
  PressKey(VK_LEFT);
  PressKey(VK_LEFT, MK_SHIFT);
  PressKey(VK_LEFT, MK_SHIFT);
  ASSERT_EQ(Picture(), "12[34]5");
  Edit->GetProperties()->SetEchoMode(eemPassword);
  EXPECT_EQ(Picture(), "12[34]5");
}

// A right-aligned editor left by Tab paints its text itself: the text the editor shows out of
// focus, with its literals and blanks when it always shows them, not the value without them.
TEST_F(TMaskEditTest, ARightAlignedEditorOutOfFocusPaintsTheTextItShows) {
  struct Case {
    const char* mask;
    bool always;
    const char* typed;
    const char* painted;
  };
  const Case cases[] = {
      {"000-0000;0;_", false, "1234567", "1234567"},
      {"000-0000;0;_", true, "1234567", "123-4567"},
      {"999-9999;0;_", true, "12", "12_-____"},
      {"(999) 999", true, "12", "(12_) ___"},
  };
  auto* next = new TqvMaskEdit(Form);
  next->SetBounds(10, 40, 200, 21);
  next->SetParent(Form);
  Edit->GetProperties()->GetAlignment()->SetHorz(taRightJustify);
  Edit->GetProperties()->SetUseLeftAlignmentOnEditing(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.mask) + (c.always ? " always" : ""));
    Edit->GetProperties()->SetEditMask("");
    Edit->SetEditValue(Variant(String()));
    Edit->GetProperties()->SetAlwaysShowBlanksAndLiterals(c.always);
    Start(emkStandard, c.mask);
    TypeText(c.typed);
    PressKey(VK_TAB);
    ASSERT_TRUE(next->Focused());
    ASSERT_FALSE(Edit->ShowsInnerEdit());
    EXPECT_EQ(Edit->GetInnerText(), c.painted);
    EXPECT_EQ(Edit->GetTextViewInfo()->GetText(), c.painted);
  }
}

// ---- Looks ----

// The masked editor in its states, one picture per look: focused with a standard mask half filled
// (its blanks shown, the cursor one character wide), a regular-expression mask under the mouse, a
// standard mask filled from the right that always shows its blanks and literals, disabled, and
// read-only.
TEST_F(TMaskEditTest, TheMaskEditInItsStatesInTheFiveLooks) {
  for (const TEditorLook& look : kEditorLooks) {
    SCOPED_TRACE(look.Name);
    TForm* form = TForm::CreateNew(App.get());
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 150, 136);
    auto add = [&](Integer Y, TqvEditMaskKind AKind, const char* AMask, const char* AValue) {
      auto* edit = new TqvMaskEdit(form);
      edit->SetBounds(8, Y, 134, 21);
      edit->SetParent(form);
      ApplyEditorLook(edit, look);
      edit->GetProperties()->SetMaskKind(AKind);
      edit->GetProperties()->SetEditMask(AMask);
      edit->SetEditValue(Variant(String(AValue)));
      return edit;
    };
    TqvMaskEdit* focused = add(4, emkStandard, "(000) 000-0000;1;*", "");
    TqvMaskEdit* hot = add(30, emkRegExpr, "[A-Z]\\d\\d?'-'\\d+", "B12-34");
    add(56, emkStandard, "!>LL-999;1;#", "ab")->GetProperties()->SetAlwaysShowBlanksAndLiterals(true);
    add(82, emkStandard, "000-0000", "5551234")->SetEnabled(false);
    add(108, emkRegExpr, "[A-Z]\\d\\d?'-'\\d+", "C7-123")->GetProperties()->SetReadOnly(true);
    form->Show();
    PumpMessages();
    Click(static_cast<TqvCustomInnerTextEdit*>(focused->GetInnerTextEdit())->GetHandle(), 3, 3);
    PressKey(VK_HOME);
    TypeText("02155");
    ASSERT_EQ(focused->GetInnerText(), "(021) 55*-****");
    MoveMouse(hot->GetHandle(), 60, 10);
    EXPECT_TRUE(MatchesReference(form->GetHandle(), String("MaskEditStates") + look.Name + ".png"));
    delete form;
  }
}

}  // namespace
