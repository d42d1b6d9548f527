// Edit masks: formatting values into masks, and the masked edit driven by typed input.

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Mask.h"
#include "tests/vcl/VclFixture.h"

namespace {
// Separators the masks' ':' and '/' stand for, set for the test and restored after it.
class SeparatorScope {
public:
  SeparatorScope(char date, char time) : date_(FormatSettings.DateSeparator), time_(FormatSettings.TimeSeparator) {
    FormatSettings.DateSeparator = date;
    FormatSettings.TimeSeparator = time;
  }
  ~SeparatorScope() {
    FormatSettings.DateSeparator = date_;
    FormatSettings.TimeSeparator = time_;
  }

private:
  char date_, time_;
};
}  // namespace

struct FormatCase {
  const char* Mask;
  const char* Value;
  const char* Expected;
};

TEST(FormatMaskTextTest, LaysValuesIntoMasks) {
  SeparatorScope separators('/', ':');
  const FormatCase cases[] = {
      {"000-0000;0;_", "5551234", "555-1234"},   // data without literals
      {"000-0000;1;_", "555-1234", "555-1234"},  // data with literals
      {"000-0000;1;_", "5551234", "555-1234"},   // a missing literal is not taken from the data
      {"000-0000", "555-1234", "555-1234"},      // no second section: literals are kept
      {"000-0000;0;_", "555", "555-    "},       // empty positions are spaces
      {"!999-9999;0;_", "1234", "   -1234"},     // '!': a short value fills from the right
      {">LLL;0;_", "abc", "ABC"},
      {"<LLL;0;_", "ABC", "abc"},
      {">L<ll;0;_", "aBC", "Abc"},
      {">L<>ll;0;_", "aBc", "ABc"},
      {"\\(000\\) 000;0;_", "123456", "(123) 456"},
      {"\\0\\0-00;0;_", "12", "00-12"},                // escaped mask characters are literals
      {"0000/00/00;1;_", "2024/01/02", "2024/01/02"},  // the order form's date
      {"0000/00/00;0;_", "20240102", "2024/01/02"},
      {"00:00;0;_", "1230", "12:30"},
      {"LL_00;0;_", "ab12", "ab 12"},  // '_' in the mask is a space
      {"!\\(999\\)000-0000;1;_", "(555)123-4567", "(555)123-4567"},
      {"!\\(999\\)000-0000;0;_", "5551234567", "(555)123-4567"},
      {"!\\(999\\)000-0000;0;_", "1234567", "(   )123-4567"},
      {"!\\(999\\)000-0000;1;_", "(555)12", "(555)12 -    "},  // literals: laid from the left
      {"", "free text", "free text"},                          // no mask: the value itself
      {"000;0;_", "中文", "中文 "},                            // characters beyond ASCII count one each
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(FormatMaskText(c.Mask, c.Value), c.Expected) << c.Mask << " / " << c.Value;
}

TEST(FormatMaskTextTest, SeparatorsFollowTheLocale) {
  SeparatorScope separators('-', '.');
  EXPECT_EQ(FormatMaskText("0000/00/00;0;_", "20240102"), "2024-01-02");
  EXPECT_EQ(FormatMaskText("00:00;0;_", "0930"), "09.30");
}

TEST(FormatMaskTextTest, MaskDoFormatTextShowsTheBlankCharacter) {
  EXPECT_EQ(MaskDoFormatText("000-0000", "555", u'_'), "555-____");
  EXPECT_EQ(MaskDoFormatText("!000-0000", "1234", u'*'), "***-1234");
}

TEST(EditMaskTest, SectionsGiveTheLiteralFlagAndTheBlank) {
  struct Case {
    const char* Mask;
    bool Save;
    WideChar Blank;
    Integer Length;
  };
  for (Case c : {Case{"000", true, u'_', 3}, Case{"000;0", false, u'_', 3}, Case{"000;1;*", true, u'*', 3},
                 Case{"0\\;0;0; ", false, u' ', 3}, Case{"000;0;", false, u'_', 3}}) {
    TEditMask m(c.Mask);
    EXPECT_EQ(m.SaveLiterals(), c.Save) << c.Mask;
    EXPECT_EQ(m.GetBlank(), c.Blank) << c.Mask;
    EXPECT_EQ(m.GetLength(), c.Length) << c.Mask;
  }
}

// Positions outside the mask count as its ends: nothing before the start, nothing after the end.
TEST(EditMaskTest, NextAndPriorInputStayWithinTheMask) {
  const TEditMask m("(000)0");  // input positions 1, 2, 3 and 5
  struct Case {
    Integer Index, Next, Prior;
  };
  for (Case c : {Case{-5, 1, -1}, Case{-1, 1, -1}, Case{0, 1, -1}, Case{1, 1, -1}, Case{4, 5, 3}, Case{6, 6, 5},
                 Case{9, 6, 5}}) {
    EXPECT_EQ(m.NextInput(c.Index), c.Next) << c.Index;
    EXPECT_EQ(m.PriorInput(c.Index), c.Prior) << c.Index;
  }
}

TEST(EditMaskTest, FirstInvalidFindsEmptyRequiredAndUnfitCharacters) {
  SeparatorScope separators('/', ':');
  struct Case {
    const char* Mask;
    const char* EditText;
    Integer Expected;
  };
  for (Case c :
       {Case{"0000/00/00", "2024/01/02", -1}, Case{"0000/00/00", "2024/1_/02", 6}, Case{"0000/00/00", "____/__/__", 0},
        Case{"9999", "12__", -1}, Case{"9999", "1x__", 1}, Case{"LL", "a1", 1}, Case{"AA", "a1", -1},
        Case{"#0", "+5", -1}, Case{"#0", "x5", 0}, Case{"CC", "?!", -1}, Case{"l0", " 5", -1}, Case{"L0", " 5", 0}}) {
    EXPECT_EQ(TEditMask(c.Mask).FirstInvalid(Utf8ToWide(c.EditText)), c.Expected) << c.Mask << " / " << c.EditText;
  }
}

// ---- the masked edit --------------------------------------------------------------------------------

class MaskEditTest : public VclTest {
protected:
  TForm* Form = nullptr;
  TMaskEdit* Edit = nullptr;
  TEdit* Other = nullptr;
  SeparatorScope Separators{'/', ':'};

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(100, 100, 300, 120);
    Edit = new TMaskEdit(Form);
    Edit->SetBounds(10, 10, 120, 21);
    Edit->SetEditMask("0000/00/00;1;_");
    Edit->SetParent(Form);
    Other = new TEdit(Form);
    Other->SetBounds(10, 50, 120, 21);
    Other->SetParent(Form);
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
    Edit->SetSelStart(0);
    Edit->SetSelLength(0);
  }
  void Type(const String& text) {
    InjectText(text);
    Pump();
  }
  void PutOnClipboard(const String& text) {
    WideString w = Utf8ToWide(text);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(WideChar));
    auto* p = static_cast<WideChar*>(GlobalLock(mem));
    std::copy(w.begin(), w.end(), p);
    p[w.size()] = 0;
    GlobalUnlock(mem);
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
  }
};

TEST_F(MaskEditTest, TheMaskGivesTheEditTextAndTheLength) {
  EXPECT_TRUE(Edit->IsMasked());
  EXPECT_EQ(Edit->GetEditText(), "____/__/__");
  EXPECT_EQ(Edit->GetMaxLength(), 10);
  Edit->SetMaxLength(4);  // the mask's length holds while masked
  EXPECT_EQ(Edit->GetMaxLength(), 10);
  Edit->SetEditMask("");
  EXPECT_EQ(Edit->GetMaxLength(), 4);
}

TEST_F(MaskEditTest, TypingFillsPositionsAndTheCaretSkipsLiterals) {
  Type("2024");
  EXPECT_EQ(Edit->GetEditText(), "2024/__/__");
  EXPECT_EQ(Edit->GetSelStart(), 5);  // past the separator
  Type("0102");
  EXPECT_EQ(Edit->GetEditText(), "2024/01/02");
  EXPECT_EQ(Edit->GetSelStart(), 10);
  EXPECT_EQ(Edit->GetText(), "2024/01/02");
  EXPECT_TRUE(Edit->GetModified());
}

TEST_F(MaskEditTest, ACharacterThatDoesNotFitIsRefused) {
  Type("20a");
  EXPECT_EQ(Edit->GetEditText(), "20__/__/__");
  EXPECT_EQ(Edit->GetSelStart(), 2);
}

TEST_F(MaskEditTest, CaretKeysMoveOverInputPositionsOnly) {
  Type("2024");
  Key(VK_LEFT);
  EXPECT_EQ(Edit->GetSelStart(), 3);  // over the separator at 4
  Key(VK_RIGHT);
  EXPECT_EQ(Edit->GetSelStart(), 5);
  Key(VK_HOME);
  EXPECT_EQ(Edit->GetSelStart(), 0);
  Key(VK_END);
  EXPECT_EQ(Edit->GetSelStart(), 10);
}

TEST_F(MaskEditTest, BackspaceAndDeleteEmptyPositionsWithoutShifting) {
  Type("20240102");
  Edit->SetSelStart(5);
  Key(VK_BACK);  // the digit before the separator
  EXPECT_EQ(Edit->GetEditText(), "202_/01/02");
  EXPECT_EQ(Edit->GetSelStart(), 3);
  Edit->SetSelStart(5);
  Key(VK_DELETE);
  EXPECT_EQ(Edit->GetEditText(), "202_/_1/02");
  EXPECT_EQ(Edit->GetSelStart(), 5);
  Edit->SetSelStart(3);
  Edit->SetSelLength(5);  // across the separator: its literal stays
  Key(VK_DELETE);
  EXPECT_EQ(Edit->GetEditText(), "202_/__/02");
}

TEST_F(MaskEditTest, TypingOverASelectionEmptiesItFirst) {
  Type("20240102");
  Edit->SetSelStart(5);
  Edit->SetSelLength(5);
  Type("1");
  EXPECT_EQ(Edit->GetEditText(), "2024/1_/__");
  EXPECT_EQ(Edit->GetSelStart(), 6);
}

TEST_F(MaskEditTest, PastedTextGoesThroughTheMask) {
  PutOnClipboard("2024-01-02");
  Edit->PasteFromClipboard();
  Pump();
  EXPECT_EQ(Edit->GetEditText(), "2024/01/02");
  PutOnClipboard("19x9");
  Edit->SetSelStart(0);
  Type(String(1, char(22)));  // Ctrl+V: what does not fit is left out
  EXPECT_EQ(Edit->GetEditText(), "1994/01/02");
}

TEST_F(MaskEditTest, TextFollowsTheLiteralFlag) {
  Edit->SetEditMask("0000/00/00;0;_");
  Edit->SetText("20240102");
  EXPECT_EQ(Edit->GetEditText(), "2024/01/02");
  EXPECT_EQ(Edit->GetText(), "20240102");
  Edit->SetEditText("2024/03/__");
  EXPECT_EQ(Edit->GetText(), "202403  ");
  Edit->SetEditMask("000-000-00;1;_");  // the data move into the new mask
  EXPECT_EQ(Edit->GetEditText(), "202-403-__");
  EXPECT_EQ(Edit->GetText(), "202-403-  ");
}

TEST_F(MaskEditTest, LeavingWithAnIncompleteValueRaisesAndPutsTheCaretOnTheGap) {
  Type("20241");
  Key(VK_TAB);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, String(SMaskEditErr) + ".");  // the message box ends it with a full stop
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->GetSelStart(), 6);
  Type("2");
  EXPECT_EQ(Edit->GetSelStart(), 8);
  Type("31");
  Key(VK_TAB);
  EXPECT_EQ(Boxes.size(), 1u);
  EXPECT_TRUE(Other->Focused());
}

TEST_F(MaskEditTest, ValidateEditRaisesEDBEditErrorOnlyForModifiedText) {
  Edit->ValidateEdit();  // nothing typed: nothing to check
  Type("2024");
  try {
    Edit->ValidateEdit();
    FAIL() << "no error";
  } catch (const EDBEditError& e) {
    EXPECT_STREQ(e.ClassName(), "EDBEditError");
    EXPECT_EQ(e.GetMessage(), SMaskEditErr);
  }
  EXPECT_EQ(Edit->GetSelStart(), 5);
}

TEST_F(MaskEditTest, EscapeRestoresTheTextTheControlWasEnteredWith) {
  Edit->SetEditText("2023/12/31");
  Other->SetFocus();
  Edit->SetFocus();
  Pump();
  Edit->SetSelStart(0);
  Edit->SetSelLength(0);
  Type("1999");
  EXPECT_EQ(Edit->GetEditText(), "1999/12/31");
  Key(VK_ESCAPE);
  EXPECT_EQ(Edit->GetEditText(), "2023/12/31");
  EXPECT_FALSE(Edit->GetModified());
}

TEST_F(MaskEditTest, AReadOnlyEditRefusesTyping) {
  Edit->SetReadOnly(true);
  Type("2024");
  Key(VK_DELETE);
  EXPECT_EQ(Edit->GetEditText(), "____/__/__");
}
