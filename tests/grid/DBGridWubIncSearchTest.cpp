// Incremental search of the data grid (typed text found in the current column, ended by its timer,
// Ctrl+F without one, Backspace taking back whole characters), and the grid's other messages: the
// selection cursors, Esc wanted while a record changes, columns found by field name.

#include <gtest/gtest.h>

#include "platform/testing/TestExpect.h"
#include "grid/data/DbUtilsWub.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/grid/GridFixture.h"

namespace {

class DBGridWubIncSearchTest : public GridFormTest {
protected:
  TColumnWub* Name = nullptr;

  void SetUp() override {
    GridFormTest::SetUp();
    for (const char* name : {"Apple", "Banana", "blueberry", "Cherry", "香蕉", "苹果"})
      Orders.GetConnection()->Execute(String("INSERT INTO lines (code, name) VALUES ('C', '") + name + "')");
    AddColumn("code", 40);
    Name = AddColumn("name", 90);
    OpenLines(0);
    Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghIncSearch, dghPreferIncSearch});
    Show();
    Grid->SetSelectedIndex(Name->GetIndex());
    Grid->SetFocus();
  }
  String Shown() { return Query->FieldByName("name")->GetAsString(); }

public:
  void FailOnCherry(TField* Sender, String& Text, bool) {
    Text = Sender->GetAsString();
    if (Text == "Cherry") throw Exception("no text for Cherry");
  }
};

TEST_F(DBGridWubIncSearchTest, TypingFindsTheValueAndTakesItsLetterCase) {
  TypeText("b");
  EXPECT_TRUE(Grid->IsIncSearchRunning());
  EXPECT_EQ(Shown(), "Banana");
  EXPECT_EQ(Grid->GetIncSearchText(), "B");
  TypeText("l");
  EXPECT_EQ(Shown(), "blueberry");
  EXPECT_EQ(Grid->GetIncSearchText(), "bl");
  TypeText("x");
  EXPECT_EQ(Shown(), "blueberry") << "nothing starts with blx: the grid stays";
  EXPECT_EQ(Grid->GetIncSearchText(), "bl");
  EXPECT_FALSE(Grid->GetEditorMode()) << "typing searches instead of editing";
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Grid->IsIncSearchRunning());
}

// The part of the value the search found is painted on yellow over the letters the cell shows:
// at the start of left-aligned text, just before the rest of right-aligned text. Esc takes it away.
TEST_F(DBGridWubIncSearchTest, TheFoundPartIsPaintedOnYellowOverTheShownLetters) {
  TBitmap measure;
  measure.GetCanvas()->GetFont()->Assign(Name->GetFont());
  const Integer found = measure.GetCanvas()->TextWidth("Ban"), rest = measure.GetCanvas()->TextWidth("ana");
  for (TAlignment alignment : {taLeftJustify, taRightJustify}) {
    Name->SetAlignment(alignment);
    TypeText("ban");
    ASSERT_EQ(Shown(), "Banana");
    Pump();
    const TRect cell = Grid->CellRect(Grid->GetCol(), Grid->GetRow());
    Integer first = cell.Right, last = cell.Left - 1;
    for (Integer y = cell.Top; y < cell.Bottom; ++y)
      for (Integer x = cell.Left; x < cell.Right; ++x)
        if (WindowPixel(Grid->GetHandle(), x, y) == ColorPixel(clYellow)) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    // The yellow spans the found letters, give or take the pixel either side of a letter.
    const Integer start = alignment == taLeftJustify ? cell.Left + 2 : cell.Right - 3 - rest - found;
    EXPECT_NEAR(first, start, 1) << alignment;
    EXPECT_NEAR(last + 1, start + found, 1) << alignment;
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(WindowPixelsOtherThan(Grid->GetHandle(), cell, ColorToRGB(clYellow)), cell.GetWidth() * cell.GetHeight())
        << "no yellow after Esc";
  }
}

TEST_F(DBGridWubIncSearchTest, TheTimerMessageEndsASearchStartedByTyping) {
  TypeText("c");
  ASSERT_TRUE(Grid->IsIncSearchRunning());
  SendMessage(Grid->GetHandle(), WM_TIMER, 2, 0);
  EXPECT_FALSE(Grid->IsIncSearchRunning());
  EXPECT_EQ(Grid->GetIncSearchText(), "");
  EXPECT_EQ(Shown(), "Cherry") << "the record found stays current";
}

// With dghDialogFind a second Ctrl+F ends the search and opens the find dialog.
TEST_F(DBGridWubIncSearchTest, CtrlFStartsASearchWithoutTimeoutAndASecondOneEndsIt) {
  PressKey('F', MK_CONTROL);
  ASSERT_TRUE(Grid->IsIncSearchRunning());
  TypeText("a");
  PumpFor(3000);
  EXPECT_TRUE(Grid->IsIncSearchRunning()) << "no timeout";
  EXPECT_EQ(Shown(), "Apple");
  bool searching = true;
  AnswerNextModal([&](HWND) {
    searching = Grid->IsIncSearchRunning();
    InjectKeyPress(VK_ESCAPE);
  });
  PressKey('F', MK_CONTROL);
  EXPECT_EQ(PendingModalAnswers(), 0u) << "the find dialog opened";
  EXPECT_FALSE(searching);
  EXPECT_FALSE(Grid->IsIncSearchRunning());
}

TEST_F(DBGridWubIncSearchTest, CtrlEnterFindsTheNextMatch) {
  TypeText("b");
  ASSERT_EQ(Shown(), "Banana");
  PressKey(VK_RETURN, MK_CONTROL);
  EXPECT_EQ(Shown(), "blueberry");
  PressKey(VK_RETURN, MK_CONTROL | MK_SHIFT);
  EXPECT_EQ(Shown(), "Banana");
}

TEST_F(DBGridWubIncSearchTest, BackspaceTakesBackAWholeCharacter) {
  TypeText("苹");
  EXPECT_EQ(Shown(), "苹果");
  EXPECT_EQ(Grid->GetIncSearchText(), "苹");
  PressKey(VK_BACK);
  EXPECT_TRUE(Grid->IsIncSearchRunning());
  EXPECT_EQ(Grid->GetIncSearchText(), "");
  TypeText("香");
  EXPECT_EQ(Shown(), "香蕉");
}

// A character beyond the basic plane comes as two WM_CHAR messages; the search takes both as one
// character, and the second message types nothing more.
TEST_F(DBGridWubIncSearchTest, ACharacterInTwoMessagesIsSearchedWhole) {
  Orders.GetConnection()->Execute("INSERT INTO lines (code, name) VALUES ('C', '\xF0\xA0\x80\x80\xE5\xAD\x97')");
  Query->Requery();
  Grid->SetSelectedIndex(Name->GetIndex());
  TypeText("\xF0\xA0\x80\x80");
  EXPECT_EQ(Shown(), "\xF0\xA0\x80\x80\xE5\xAD\x97");
  EXPECT_EQ(Grid->GetIncSearchText(), "\xF0\xA0\x80\x80");
  EXPECT_FALSE(Grid->GetEditorMode());
}

TEST_F(DBGridWubIncSearchTest, LocateSkipsTheCurrentRecordAndGoesBackWhenNothingMatches) {
  struct Case {
    TLocateDirectionWub direction;
    const char* text;
    Byte options;
    TLocateMatchWub matching;
    const char* from;
    const char* found;  // nullptr: nothing, the grid stays on from
  };
  const Case cases[] = {
      {ldAllWub, "apple", 0, lmWholeWub, "Cherry", nullptr},
      {ldAllWub, "apple", kLocateIgnoreCase, lmWholeWub, "Cherry", "Apple"},
      {ldAllWub, "err", 0, lmAnywhereWub, "苹果", "blueberry"},
      {ldDownWub, "Apple", 0, lmWholeWub, "Apple", nullptr},
      {ldUpWub, "B", kLocateIgnoreCase, lmStartWub, "Cherry", "blueberry"},
      {ldDownWub, "", 0, lmStartWub, "Apple", "Banana"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Query->Locate("name", Variant(String(c.from)), {}));
    const bool found = LocateGridText(Grid, String(), c.text, c.options, c.direction, c.matching);
    EXPECT_EQ(found, c.found != nullptr) << c.text << " from " << c.from;
    EXPECT_EQ(Shown(), c.found ? c.found : c.from) << c.text << " from " << c.from;
  }
}

// A cell text that raises ends the search like a search that found nothing: the grid is back on
// the record it started from when the error is shown.
TEST_F(DBGridWubIncSearchTest, ACellTextThatRaisesTakesTheGridBackToWhereTheSearchStarted) {
  Query->FieldByName("name")->SetOnGetText(TFieldGetTextEvent::Bind<&DBGridWubIncSearchTest::FailOnCherry>(this));
  ASSERT_TRUE(Query->Locate("name", Variant(String("Apple")), {}));
  EXPECT_THROW(LocateGridText(Grid, String(), "苹果", kLocateDisplayText, ldDownWub, lmWholeWub), Exception);
  Query->FieldByName("name")->SetOnGetText({});
  EXPECT_EQ(Shown(), "Apple");
  EXPECT_FALSE(Query->ControlsDisabled());
}

// Ctrl+End and Ctrl+Home leave the dataset flagged at its end; a search across the columns still
// tests the rest of the record the grid stands on.
TEST_F(DBGridWubIncSearchTest, ASearchAcrossColumnsTestsTheRestOfTheFirstOrLastRecord) {
  struct Case {
    int key;
    TLocateDirectionWub direction;
    const char* text;
    TColumnWub* from;
    Integer foundColumn;
  };
  const Case cases[] = {
      {VK_END, ldDownWub, "苹果", nullptr, 1},
      {VK_HOME, ldUpWub, "C", Name, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PressKey(c.key, MK_CONTROL);
    Grid->SetSelectedIndex(c.from ? c.from->GetIndex() : 0);
    const Integer recNo = Query->GetRecNo();
    EXPECT_TRUE(LocateGridText(Grid, String(), c.text, kLocateAllColumns, c.direction, lmWholeWub));
    EXPECT_EQ(Query->GetRecNo(), recNo);
    EXPECT_EQ(Grid->GetSelectedIndex(), c.foundColumn);
  }
}

TEST_F(DBGridWubIncSearchTest, ColumnsAreFoundByFieldNameWhateverTheCase) {
  EXPECT_EQ(Grid->FindColumnByFieldName("NAME"), Name);
  EXPECT_EQ(Grid->FindColumnByFieldName("price"), nullptr);
  EXPECT_RAISES(Grid->ColumnByFieldName("price"), EInvalidGridOperationWub, "字段名 'price' 没有找到");
}

TEST_F(DBGridWubIncSearchTest, EscIsWantedOnlyWhileTheRecordChanges) {
  const HWND h = Grid->GetHandle();
  EXPECT_EQ(SendMessage(h, CM_WANTSPECIALKEY, VK_ESCAPE, 0), 0);
  Query->Edit();
  Query->FieldByName("name")->SetAsString("Changed");
  EXPECT_EQ(SendMessage(h, CM_WANTSPECIALKEY, VK_ESCAPE, 0), 1);
  Query->Cancel();
}

TEST_F(DBGridWubIncSearchTest, TheSelectionCursorsShowOverTheIndicatorAndTheTitlesLowerBand) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  const HCURSOR right = LoadCursor(nullptr, String("RIGHTCURWUB")), down = LoadCursor(nullptr, String("DOWNCURWUB"));
  ASSERT_TRUE(right && down);
  TRect indicator = Grid->CellRect(0, Grid->GetFixedRowCount() + 1);
  MoveMouse(Grid->GetHandle(), indicator.Left + 4, indicator.Top + 4);
  EXPECT_EQ(GetCursor(), right);
  TRect title = Grid->CellRect(Grid->DataToRawColumn(1), 0);
  MoveMouse(Grid->GetHandle(), title.Left + 10, title.Bottom - 2);
  EXPECT_EQ(GetCursor(), down);
  MoveMouse(Grid->GetHandle(), title.Left + 10, title.Top + 1);
  EXPECT_NE(GetCursor(), down) << "the upper part of a title is a title's";
}

}  // namespace
