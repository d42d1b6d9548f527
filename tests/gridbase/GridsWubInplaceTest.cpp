// The base grid's in-place editor, driven through the input simulator: showing it by typing or
// F2, writing back, cancelling with Esc, keys it hands to the grid, read-only cells, and a cell
// that refuses its text.

#include <gtest/gtest.h>

#include <functional>

#include "platform/vcl/Clipbrd.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/GridsWubFixture.h"

namespace {

class InplaceTest : public GridWubTest {
protected:
  void SetUp() override {
    GridWubTest::SetUp();
    Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoEditing});
    Grid->Texts[{1, 1}] = "abc";
    Grid->Texts[{1, 2}] = "second";
    Grid->OnDraw = [this](TCanvas* c, Integer col, Integer row, const TRect& r, TGridDrawState) {
      c->GetBrush()->SetStyle(bsClear);
      c->TextOut(r.Left + 3, r.Top + 4, Grid->Texts[{col, row}]);
    };
    ShowForm();
  }
  TInplaceEdit* Editor() { return Grid->GetInplaceEditor(); }
  // A key with a modifier held, as typed.
  void Chord(int modifier, int vk) {
    InjectKey(modifier, true);
    Key(vk);
    InjectKey(modifier, false);
    Pump();
  }
  bool EditorShown() { return Editor() && IsWindowVisible(Editor()->GetHandle()); }
};

// Loading the editor sets its text, which the edit reports as a change: that must not reach the
// cell, or opening the editor would empty it.
TEST_F(InplaceTest, F2ShowsTheCellsTextWithTheCaretAtTheEnd) {
  Key(VK_F2);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->GetText(), "abc");
  EXPECT_EQ(Grid->Text(1, 1), "abc");
  EXPECT_EQ(Editor()->GetSelStart(), 3);
  EXPECT_EQ(Editor()->GetSelLength(), 0);
  EXPECT_EQ(GetFocus(), Editor()->GetHandle());
  EXPECT_EQ(Grid->GetInplaceCol(), 1);
  EXPECT_EQ(Grid->GetInplaceRow(), 1);
}

TEST_F(InplaceTest, TypingOpensTheEditorAndEnterWritesBack) {
  Key('X');
  ASSERT_TRUE(EditorShown());
  Key('Y');
  EXPECT_EQ(Editor()->GetText(), "xy");
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "gridbase-grid-inplace-editor.png"));
  Key(VK_RETURN);
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(Grid->Text(1, 1), "xy");
}

TEST_F(InplaceTest, EscPutsTheCellsTextBack) {
  Key(VK_F2);
  Key('Z');
  Key('Z');
  EXPECT_EQ(Editor()->GetText(), "abczz");
  Key(VK_ESCAPE);
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(Grid->Text(1, 1), "abc");
  EXPECT_EQ(GetFocus(), Grid->GetHandle());
}

TEST_F(InplaceTest, UpAndDownGoToTheGridAndMoveTheCurrentCell) {
  Key(VK_F2);
  Key('Q');
  Key(VK_DOWN);
  EXPECT_EQ(Grid->GetRow(), 2);
  EXPECT_EQ(Grid->Text(1, 1), "abcq");
  // The editor hid on the move; Left at the start of the text stays in an editor that shows
  // only while editing.
  Key(VK_F2);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->GetText(), "second");
  Key(VK_HOME);
  Key(VK_LEFT);
  EXPECT_EQ(Grid->GetCol(), 1);
  EXPECT_TRUE(EditorShown());
}

TEST_F(InplaceTest, AlwaysShownEditorHandsLeftAtTheStartToTheGrid) {
  Grid->Texts[{2, 1}] = "xyz";
  Grid->SetOptions(Grid->GetOptions() + TGridOptionsWub{gwoAlwaysShowEditor});
  Key(VK_RIGHT);
  Pump();
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Grid->GetCol(), 2);
  // The loaded text is selected whole with the caret at its end: Left is the editor's.
  ASSERT_EQ(Editor()->GetSelLength(), Integer(Editor()->GetText().size()));
  Key(VK_LEFT);
  EXPECT_EQ(Grid->GetCol(), 2);
  Key(VK_HOME);
  Key(VK_LEFT);
  EXPECT_EQ(Grid->GetCol(), 1);
  EXPECT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->GetText(), "abc");
}

TEST_F(InplaceTest, AReadOnlyCellRefusesTyping) {
  Grid->EditLimit = -1;
  Key(VK_F2);
  ASSERT_TRUE(EditorShown());
  Key('K');
  Key(VK_BACK);
  Key(VK_DELETE);
  EXPECT_EQ(Editor()->GetText(), "abc");
  EXPECT_EQ(Grid->Text(1, 1), "abc");
}

// A cell that refuses the text keeps the editor open with what was typed and shows the error;
// nothing moves.
TEST_F(InplaceTest, ARefusedTextStaysInTheOpenEditor) {
  Grid->Refused = "bad";
  Key(VK_F2);
  Editor()->SetText("bad");
  Pump();
  Boxes.clear();
  Key(VK_RETURN);
  EXPECT_TRUE(EditorShown());
  EXPECT_TRUE(Grid->GetEditorMode());
  EXPECT_EQ(Editor()->GetText(), "bad");
  ASSERT_FALSE(Boxes.empty());
  EXPECT_NE(Boxes.back().Text.find("not a valid value"), String::npos);
  Boxes.clear();
  Key(VK_DOWN);
  EXPECT_EQ(Grid->GetRow(), 1);
  EXPECT_TRUE(EditorShown());
  EXPECT_FALSE(Boxes.empty());
  // Once the text is mended, Enter writes it.
  Editor()->SetText("good");
  Pump();
  Key(VK_RETURN);
  EXPECT_FALSE(EditorShown());
  EXPECT_EQ(Grid->Text(1, 1), "good");
}

// The editor lies over the whole of its cell, also once the cell has been made wider or taller.
TEST_F(InplaceTest, TheEditorCoversItsCell) {
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"shown", [] {}},
      {"wider", [this] { Grid->SetColWidths(1, 120); }},
      {"taller", [this] { Grid->SetRowHeights(1, 40); }},
  };
  Key(VK_F2);
  for (const auto& change : changes) {
    change.apply();
    Pump();
    RECT r;
    GetWindowRect(Editor()->GetHandle(), &r);
    const TPoint topLeft = Grid->ScreenToClient({r.Left, r.Top});
    const TRect cell = Grid->CellRect(1, 1);
    EXPECT_EQ(topLeft, cell.GetTopLeft()) << change.change;
    EXPECT_EQ(r.Right - r.Left, cell.GetWidth()) << change.change;
    EXPECT_EQ(r.Bottom - r.Top, cell.GetHeight()) << change.change;
  }
}

// Fewer rows take the current cell up to the last one, which writes the open editor's text back
// first; a cell that refuses it keeps the rows as they were, with or without footer rows, so the
// current cell and the editor never stay below the last row.
TEST_F(InplaceTest, ARefusedTextKeepsTheRowsItsCellIsIn) {
  for (Integer contra : {0, 1}) {
    Grid->SetRowCount(10);
    Grid->SetContraRowCount(contra);
    Grid->MoveColRow(1, 8, true, true, true);
    Key(VK_F2);
    Editor()->SetText(Grid->Refused);
    EXPECT_THROW(Grid->SetRowCount(5), EConvertError) << "contra " << contra;
    EXPECT_EQ(Grid->GetRowCount(), 10) << "contra " << contra;
    EXPECT_EQ(Grid->GetFullRowCount(), 10 + contra) << "contra " << contra;
    EXPECT_EQ(Grid->GetRow(), 8) << "contra " << contra;
    EXPECT_EQ(Grid->GetInplaceRow(), 8) << "contra " << contra;
    Editor()->SetText("kept");
    Key(VK_RETURN);
    EXPECT_EQ(Grid->Text(1, 8), "kept") << "contra " << contra;
  }
}

TEST_F(InplaceTest, AClickOnTheCurrentCellShowsTheEditorThere) {
  Click(Grid, 140, 60);
  EXPECT_EQ(Grid->GetCol(), 2);
  EXPECT_FALSE(EditorShown());
  PassTime(1000);
  Click(Grid, 140, 60);
  ASSERT_TRUE(EditorShown());
  const TRect cell = Grid->CellRect(2, 2);
  EXPECT_EQ(Editor()->GetLeft(), cell.Left);
  EXPECT_EQ(Editor()->GetTop(), cell.Top);
  EXPECT_EQ(Editor()->GetWidth(), cell.GetWidth());
}

// A read-only cell takes nothing from the clipboard and gives nothing away by cutting, by key
// or by message; plain Insert goes to the grid. An editable cell takes them.
TEST_F(InplaceTest, AReadOnlyCellRefusesPasteAndCut) {
  Clipboard()->SetAsText("pasted");
  Grid->EditLimit = -1;
  Key(VK_F2);
  ASSERT_TRUE(EditorShown());
  const HWND edit = Editor()->GetHandle();
  Editor()->SelectAllText();
  Chord(VK_CONTROL, 'V');
  Chord(VK_SHIFT, VK_INSERT);
  Chord(VK_CONTROL, 'X');
  Chord(VK_SHIFT, VK_DELETE);
  SendMessage(edit, WM_PASTE, 0, 0);
  SendMessage(edit, WM_CUT, 0, 0);
  SendMessage(edit, WM_CLEAR, 0, 0);
  Pump();
  EXPECT_EQ(Editor()->GetText(), "abc");
  EXPECT_EQ(Clipboard()->GetAsText(), "pasted");
  EXPECT_TRUE(EditorShown()) << "the editor stays, refusing";
  Key(VK_INSERT);
  EXPECT_EQ(Editor()->GetText(), "abc");
  Key(VK_ESCAPE);
  Grid->EditLimit = 0;
  Key(VK_F2);
  ASSERT_TRUE(EditorShown());
  Editor()->SelectAllText();
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(Editor()->GetText(), "");
  EXPECT_EQ(Clipboard()->GetAsText(), "abc");
  SendMessage(Editor()->GetHandle(), WM_PASTE, 0, 0);
  Pump();
  EXPECT_EQ(Editor()->GetText(), "abc");
}

// The grid's click on the current cell opens the editor under the mouse; a second click within
// the double-click time lands on the editor and is the double click the person made.
TEST_F(InplaceTest, AClickThenAQuickClickOnTheOpenedEditorIsADoubleClick) {
  Integer doubleClicks = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubleClicks; }));
  PassTime(1000);
  Click(Grid, 100, 35);
  ASSERT_TRUE(EditorShown());
  ASSERT_EQ(Grid->GetCol(), 1);
  const TPoint inEditor = Editor()->ScreenToClient(Grid->ClientToScreen({100, 35}));
  Click(Editor(), inEditor.X, inEditor.Y);
  EXPECT_EQ(doubleClicks, 1);
  // Slower, it is a click on the editor, which keeps it.
  Key(VK_ESCAPE);
  PassTime(1000);
  Click(Grid, 100, 35);
  ASSERT_TRUE(EditorShown());
  PassTime(1000);
  Click(Editor(), inEditor.X, inEditor.Y);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_TRUE(EditorShown());
}

}  // namespace
