// TDBGrid over a real SQLite file: browsing, editing through the data link, inserting and
// deleting, pick lists, columns, multi-selection, custom drawing, clicks, sizing, descriptions,
// a 100 000-row query, and a screenshot.

#include <functional>

#include "platform/classes/Filer.h"
#include "platform/data/ADODB.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/vcl/VclFixture.h"

class DBGridTest : public VclTest {
protected:
  TOrdersDatabase Orders{
      TOrdersDatabase::Statements({"CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12), "
                                   "name VARCHAR(30), qty INTEGER)"})};
  TADOConnection* Conn = Orders.GetConnection();
  TADOQuery* Query = nullptr;
  TDataSource* Source = nullptr;
  TForm* Form = nullptr;
  TDBGrid* Grid = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(40, 40, 440, 260);
    Source = new TDataSource(Form);
  }
  void TearDown() override {
    delete Form;
    VclTest::TearDown();
  }
  void AddLines(int count) { Orders.AddLines(count); }
  TADOQuery* Open(const String& sql) {
    Query = Orders.Query(sql);
    Query->Open();
    Source->SetDataSet(Query);
    return Query;
  }
  // A grid on the form over the source, shown and focused.
  void ShowGrid() {
    Grid = new TDBGrid(Form);
    Grid->SetBounds(0, 0, 420, 200);
    Grid->SetParent(Form);
    Grid->SetDataSource(Source);
    Form->Show();
    Grid->SetFocus();
    Pump();
  }
  String Db(const String& sql) { return Orders.Stored(sql); }
  void KeyWith(int modifier, int vk) {
    InjectKey(modifier, true);
    Key(vk);
    InjectKey(modifier, false);
    Pump();
  }
  // The keys of modifiers go down before the click and up after it, as a person holds them.
  void ClickCell(Integer col, Integer row, UINT modifiers = 0) {
    TRect r = Grid->CellRect(col, row);
    ::Click(Grid->GetHandle(), r.Left + 5, r.Top + 5, TTestButton::Left, modifiers);
    Pump();
  }
  Integer VertPos() {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(Grid->GetHandle(), SB_VERT, &si);
    return si.nPos;
  }
};

TEST_F(DBGridTest, KeysBrowseTheRecordsAndTheScrollBarFollows) {
  AddLines(30);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  Integer page = Grid->GetDataLink()->GetBufferCount();
  ASSERT_GT(page, 3);
  EXPECT_EQ(Grid->GetRowCount(), 1 + page);
  struct Step {
    int Modifier, Key;
    Integer RecNo;
  };
  const std::vector<Step> steps = {{0, VK_DOWN, 2},        {0, VK_DOWN, 3},          {0, VK_UP, 2},
                                   {0, VK_NEXT, 2 + page}, {0, VK_PRIOR, 2},         {VK_CONTROL, VK_END, 30},
                                   {0, VK_NEXT, 30},       {VK_CONTROL, VK_HOME, 1}, {0, VK_UP, 1}};
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].Modifier)
      KeyWith(steps[i].Modifier, steps[i].Key);
    else
      Key(steps[i].Key);
    EXPECT_EQ(Query->GetRecNo(), steps[i].RecNo) << "step " << i;
    EXPECT_EQ(Grid->GetRow(), 1 + Grid->GetDataLink()->GetActiveRecord()) << "step " << i;
    EXPECT_EQ(VertPos(), steps[i].RecNo - 1) << "step " << i;
  }
  KeyWith(VK_CONTROL, VK_END);
  EXPECT_EQ(Grid->GetRow(), page) << "the last record sits on the last row";
  InjectWheel(120);
  Pump();
  EXPECT_EQ(Query->GetRecNo(), 29);
  SendMessage(Grid->GetHandle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Query->GetRecNo(), 1);
  Key(VK_RIGHT);
  EXPECT_EQ(Grid->GetSelectedField()->GetFieldName(), "code");
  KeyWith(VK_CONTROL, VK_HOME);
  Key(VK_END);
  EXPECT_EQ(Grid->GetSelectedField()->GetFieldName(), "qty");
}

TEST_F(DBGridTest, TypingEditsThroughTheLinkEnterPostsAndMovingPosts) {
  AddLines(5);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  Grid->SetSelectedIndex(2);  // name
  InjectText("New name");
  Pump();
  EXPECT_EQ(Query->GetState(), dsEdit);
  ASSERT_TRUE(Grid->GetEditorMode());
  Key(VK_RETURN);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "New name");
  EXPECT_EQ(Db("SELECT name FROM lines WHERE id = 1"), "New name");

  Key(VK_DOWN);
  InjectText("Moved");
  Pump();
  Key(VK_DOWN);  // leaving the record posts it
  EXPECT_EQ(Query->GetRecNo(), 3);
  EXPECT_EQ(Db("SELECT name FROM lines WHERE id = 2"), "Moved");

  InjectText("abc");
  Pump();
  Key(VK_RIGHT);  // the caret is at the end: the text goes into the field, the record stays in edit
  EXPECT_EQ(Query->GetState(), dsEdit);
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "abc");
  EXPECT_EQ(Grid->GetSelectedField()->GetFieldName(), "qty");
  InjectText("1-2");  // not a number, though a number may hold each of its characters
  Pump();
  Key(VK_RETURN);
  ASSERT_FALSE(Boxes.empty()) << "the field's conversion error is shown";
  EXPECT_EQ(Db("SELECT name FROM lines WHERE id = 3"), "Part 3") << "nothing half-written";
}

TEST_F(DBGridTest, ANumberColumnRefusesLettersBeforeEditingStarts) {
  AddLines(2);
  Open("SELECT id, name, qty FROM lines ORDER BY id");
  ShowGrid();
  Grid->SetSelectedField(Query->FieldByName("qty"));
  Key('X');  // typed on the keyboard: refused before the editor shows
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(Query->GetState(), dsBrowse);
  const String before = Query->FieldByName("qty")->GetDisplayText();
  InjectText("x中");  // composed: the editor shows for the composition, the field refuses the text
  Pump();
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), before);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Grid->GetEditorMode());
  InjectText("7");
  Pump();
  ASSERT_TRUE(Grid->GetEditorMode());
  InjectText("y");
  Pump();
  EXPECT_EQ(Grid->GetInplaceEditor()->GetText(), "7");
  Key(VK_ESCAPE);
}

TEST_F(DBGridTest, EscCancelsTheEdit) {
  AddLines(3);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  Grid->SetSelectedIndex(2);
  InjectText("zzz");
  Pump();
  Key(VK_ESCAPE);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_FALSE(Grid->GetEditorMode());
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "Part 1");
  Key(VK_DOWN);
  EXPECT_EQ(Db("SELECT name FROM lines WHERE id = 1"), "Part 1");
}

TEST_F(DBGridTest, ReadOnlyGridsAndColumnsRefuseTyping) {
  AddLines(2);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  Grid->GetColumns()->GetItem(2)->SetReadOnly(true);
  Grid->SetSelectedIndex(2);
  InjectText("x");
  Pump();
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Grid->SetSelectedIndex(1);
  Grid->SetReadOnly(true);
  InjectText("x");
  Pump();
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Grid->SetReadOnly(false);
  Grid->SetOptions(Grid->GetOptions() >> dgEditing);
  InjectText("x");
  Pump();
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

namespace {
int AnswerCancel(const String& Text, const String& Caption, UINT Flags) {
  VclTest::Boxes.push_back({Text, Caption, Flags});
  return IDCANCEL;
}
}  // namespace

TEST_F(DBGridTest, InsertKeyInsertsAndCtrlDeleteDeletesAfterConfirmation) {
  AddLines(3);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  Key(VK_DOWN);
  Key(VK_INSERT);
  EXPECT_EQ(Query->GetState(), dsInsert);
  Key(VK_UP);  // an untouched new record goes away
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_EQ(Query->GetRecordCount(), 3);

  Key(VK_INSERT);
  Grid->SetSelectedIndex(1);
  InjectText("NEW");
  Pump();
  Key(VK_RETURN);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  EXPECT_EQ(Db("SELECT COUNT(*) FROM lines WHERE code = 'NEW'"), "1");

  MessageBoxProc = AnswerCancel;
  KeyWith(VK_CONTROL, VK_DELETE);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Delete record?");
  EXPECT_EQ(Boxes[0].Flags & 0xF, UINT(MB_OKCANCEL));
  EXPECT_EQ(Db("SELECT COUNT(*) FROM lines"), "4");
  MessageBoxProc = RecordBox;  // answers OK
  KeyWith(VK_CONTROL, VK_DELETE);
  EXPECT_EQ(Db("SELECT COUNT(*) FROM lines"), "3");
  EXPECT_EQ(Db("SELECT COUNT(*) FROM lines WHERE code = 'NEW'"), "0");

  KeyWith(VK_CONTROL, VK_END);
  Key(VK_DOWN);  // past the last record: a new one is appended
  EXPECT_EQ(Query->GetState(), dsInsert);
  EXPECT_EQ(Grid->GetRow(), 1 + Grid->GetDataLink()->GetActiveRecord());
}

TEST_F(DBGridTest, PickListDropsUnderTheCellAndItsChoiceIsPosted) {
  AddLines(2);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  TColumn* name = Grid->GetColumns()->GetItem(2);
  name->GetPickList()->SetCommaText("Alpha,Beta,Gamma");
  Grid->SetSelectedIndex(2);
  Key(VK_F2);
  auto* editor = dynamic_cast<TInplaceEditList*>(Grid->GetInplaceEditor());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->GetEditStyle(), esPickList);
  InjectKey(VK_MENU, true);
  Key(VK_DOWN);
  InjectKey(VK_MENU, false);
  Pump();
  ASSERT_TRUE(editor->GetListVisible());
  EXPECT_TRUE(IsWindowVisible(editor->GetActiveList()->GetHandle()));
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN);  // takes the item
  EXPECT_FALSE(editor->GetListVisible());
  EXPECT_EQ(editor->GetText(), "Beta");
  Key(VK_RETURN);  // posts
  EXPECT_EQ(Db("SELECT name FROM lines WHERE id = 1"), "Beta");

  // A click on the button opens the list, a click on an item takes it.
  Key(VK_F2);
  TRect button = editor->GetButtonRect();
  Click(Grid, button.Left + 3, button.Top + 3);
  ASSERT_TRUE(editor->GetListVisible());
  TPopupListbox* list = editor->GetActiveList();
  TPoint third = list->ClientToScreen({5, 2 * list->GetItemHeight() + 3});
  InjectMouse(third.X, third.Y, TMouseAction::Move);
  InjectMouse(third.X, third.Y, TMouseAction::LeftDown);
  InjectMouse(third.X, third.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_FALSE(editor->GetListVisible());
  EXPECT_EQ(editor->GetText(), "Gamma");
}

TEST_F(DBGridTest, DefaultColumnsFollowTheFieldsCustomColumnsStay) {
  AddLines(2);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  TDBGridColumns* cols = Grid->GetColumns();
  EXPECT_EQ(cols->GetState(), csDefault);
  ASSERT_EQ(cols->GetCount(), 4);
  EXPECT_EQ(cols->GetItem(1)->GetFieldName(), "code");
  EXPECT_EQ(cols->GetItem(3)->GetAlignment(), taRightJustify) << "the integer field's alignment";
  Query->FieldByName("id")->SetVisible(false);
  EXPECT_EQ(cols->GetCount(), 3);
  EXPECT_EQ(Grid->GetFieldCount(), 3);

  cols->BeginUpdate();
  cols->Clear();
  TColumn* c = cols->Add();
  c->SetFieldName("name");
  c->GetTitle()->SetCaption("Part name");
  c->SetWidth(90);
  cols->Add()->SetFieldName("qty");
  cols->EndUpdate();
  EXPECT_EQ(cols->GetState(), csCustomized);
  EXPECT_EQ(Grid->GetFieldCount(), 2);
  EXPECT_EQ(Grid->GetFields(0), Query->FieldByName("name"));
  EXPECT_EQ(Grid->GetColWidths(1), 90);
  Query->FieldByName("code")->SetVisible(false);
  EXPECT_EQ(cols->GetCount(), 2) << "given columns stay";
  cols->SetState(csDefault);
  EXPECT_EQ(cols->GetCount(), 2) << "code and id are hidden";
  EXPECT_EQ(cols->GetState(), csDefault);
}

TEST_F(DBGridTest, FieldsAreValidWhileTheGridIsInvisible) {
  AddLines(4);
  Open("SELECT code, name, qty FROM lines");
  Grid = new TDBGrid(Form);
  Grid->SetVisible(false);
  Grid->SetParent(Form);
  Grid->SetDataSource(Source);
  EXPECT_FALSE(Grid->HandleAllocated());
  ASSERT_EQ(Grid->GetFieldCount(), 3);
  EXPECT_EQ(Grid->GetFields(2), Query->FieldByName("qty"));
  EXPECT_THROW(Grid->GetFields(3), EListError);
  Query->Close();
  EXPECT_EQ(Grid->GetFieldCount(), 0);
  Query->Open();
  EXPECT_EQ(Grid->GetFieldCount(), 3);
}

TEST_F(DBGridTest, CtrlAndShiftClicksChooseRecords) {
  AddLines(8);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  Grid->SetOptions(Grid->GetOptions() << dgMultiSelect << dgRowSelect);
  TBookmarkList* rows = Grid->GetSelectedRows();
  ClickCell(1, 2, MK_CONTROL);
  ClickCell(1, 4, MK_CONTROL);
  EXPECT_EQ(rows->GetCount(), 2);
  EXPECT_TRUE(rows->GetCurrentRowSelected());
  ClickCell(1, 2, MK_CONTROL);  // chosen again: dropped
  EXPECT_EQ(rows->GetCount(), 1);
  ClickCell(1, 6, MK_SHIFT);  // from the last Ctrl-click (record 2) to record 6
  EXPECT_EQ(rows->GetCount(), 5);
  EXPECT_EQ(Query->GetRecNo(), 6);
  std::vector<String> codes;
  for (Integer i = 0; i < rows->GetCount(); ++i) {
    Query->GotoBookmark(rows->GetItems(i));
    codes.push_back(Query->FieldByName("code")->GetAsString());
  }
  EXPECT_EQ(codes, (std::vector<String>{"C2", "C3", "C4", "C5", "C6"}));
  Query->First();
  rows->Delete();
  EXPECT_EQ(Db("SELECT COUNT(*) FROM lines"), "3");
  ClickCell(1, 1, MK_CONTROL);
  ClickCell(1, 2);
  EXPECT_EQ(rows->GetCount(), 0) << "a plain click drops the choice";
}

TEST_F(DBGridTest, OnDrawColumnCellColoursCellsAndAsksForTheDefaultDrawing) {
  AddLines(6);
  Open("SELECT * FROM lines ORDER BY id");
  std::vector<Integer> drawnRecords;
  ShowGrid();
  // Wide enough to show the whole qty column: its value is drawn at its right end.
  Form->SetWidth(640);
  Grid->SetWidth(620);
  Grid->SetOnDrawColumnCell(TDrawColumnCellEvent::FromFunction(
      [&](TObject*, const TRect& rect, Integer dataCol, TColumn* column, TGridDrawState state) {
        if (column->GetFieldName() != "qty") return;
        drawnRecords.push_back(column->GetField()->GetAsInteger());
        if (column->GetField()->GetAsInteger() > 30) Grid->GetCanvas()->GetBrush()->SetColor(clYellow);
        Grid->DefaultDrawColumnCell(rect, dataCol, column, state);
        Grid->GetCanvas()->GetPen()->SetColor(clBlack);
        Grid->GetCanvas()->MoveTo(rect.Left, rect.Bottom - 1);
        Grid->GetCanvas()->LineTo(rect.Right, rect.Bottom - 1);
      }));
  RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(drawnRecords, (std::vector<Integer>{10, 20, 30, 40, 50, 60}));
  TRect low = Grid->CellRect(4, 2), high = Grid->CellRect(4, 5);
  EXPECT_EQ(ControlPixel(Grid, low.Left + 2, low.Top + 2), 0xFFFFFFu);
  EXPECT_EQ(ControlPixel(Grid, high.Left + 2, high.Top + 2), 0xFFFF00u) << "yellow";
  EXPECT_EQ(ControlPixel(Grid, high.Left + 2, high.Bottom - 1), 0x000000u) << "the handler's own line";
  bool text = false;
  for (int x = high.Left; x < high.Right; ++x)
    for (int y = high.Top; y < high.Bottom - 1; ++y) text |= ControlPixel(Grid, x, y) == 0x000000u;
  EXPECT_TRUE(text) << "the default drawing wrote the value";
}

// Titles and the records' cells are written over their whole rectangle, an empty value's too;
// the indicator takes the fixed colour and what lies below the last record the grid's.
TEST_F(DBGridTest, EveryCellIsPaintedWholeInItsColours) {
  AddLines(2);
  Conn->Execute("UPDATE lines SET name = NULL WHERE id = 2");
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  TColumn* name = Grid->GetColumns()->GetItem(2);
  name->SetColor(clYellow);
  name->GetTitle()->SetColor(clAqua);
  // New colours everywhere: a cell left unfilled would keep the last painting's.
  Grid->SetFixedColor(clLime);
  Grid->SetColor(clFuchsia);
  RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  struct {
    Integer Col, Row;
    uint32_t Pixel;
    const char* What;
  } cells[] = {{3, 0, 0x00FFFFu, "the title in its own colour"},
               {3, 2, 0xFFFF00u, "the empty value in the column's colour"},
               {0, 2, 0x00FF00u, "the indicator of a record not current"}};
  for (const auto& cell : cells) {
    TRect r = Grid->CellRect(cell.Col, cell.Row);
    for (TPoint p : {TPoint{r.Left + 1, r.Top + 1}, TPoint{r.Right - 2, r.Bottom - 2}})
      EXPECT_EQ(ControlPixel(Grid, p.X, p.Y), cell.Pixel) << cell.What << " at " << p.X << "," << p.Y;
  }
  TRect last = Grid->CellRect(3, 2);
  for (Integer x : {1, last.Left + 1})
    EXPECT_EQ(ControlPixel(Grid, x, last.Bottom + 4), 0xFF00FFu) << "below the last record at " << x;
}

// A query that finds nothing still shows one row; it holds no record, so it is never painted as
// the selection, whether the grid has the focus or not.
TEST_F(DBGridTest, TheRowOfAnEmptyDataSetIsNotPaintedAsSelected) {
  Open("SELECT * FROM lines WHERE id < 0");
  ShowGrid();
  TEdit* other = new TEdit(Form);
  other->SetBounds(0, 210, 100, 20);
  other->SetParent(Form);
  Grid->GetColumns()->GetItem(1)->SetColor(clYellow);
  for (bool focused : {true, false}) {
    if (focused)
      Grid->SetFocus();
    else
      other->SetFocus();
    Pump();
    RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    struct {
      Integer Col;
      uint32_t Pixel;
    } cells[] = {{1, 0xFFFFFFu}, {2, 0xFFFF00u}};
    for (const auto& cell : cells) {
      TRect r = Grid->CellRect(cell.Col, 1);
      for (TPoint p : {TPoint{r.Left + 2, r.Top + 2}, TPoint{r.Right - 3, r.Bottom - 3}})
        EXPECT_EQ(ControlPixel(Grid, p.X, p.Y), cell.Pixel)
            << "column " << cell.Col << (focused ? " focused" : " unfocused") << " at " << p.X << "," << p.Y;
    }
  }
}

// A column without a font of its own writes in the grid's font, whatever became of that since the
// last painting; a column given a font keeps it. The current cell of a grid without the focus is
// written in the font's colour, not the selection's.
TEST_F(DBGridTest, ColumnsWithoutAFontOfTheirOwnWriteInTheGridsFont) {
  AddLines(5);
  Open("SELECT code, name FROM lines ORDER BY id");
  ShowGrid();
  TColumn* code = Grid->GetColumns()->GetItem(0);
  TColumn* name = Grid->GetColumns()->GetItem(1);
  // The pixels near one colour where a cell of the grid's row begins.
  auto inkIn = [&](Integer col, Integer row, uint32_t colour) {
    TRect cell = Grid->CellRect(col, row);
    int n = 0;
    auto near = [](uint32_t a, uint32_t b) { return a > b ? a - b < 0x50 : b - a < 0x50; };
    for (Integer y = cell.Top; y < cell.Bottom; ++y)
      for (Integer x = cell.Left; x < std::min(cell.Right, cell.Left + 30); ++x) {
        uint32_t p = ControlPixel(Grid, x, y);
        if (near(p >> 16, colour >> 16) && near((p >> 8) & 0xFF, (colour >> 8) & 0xFF) && near(p & 0xFF, colour & 0xFF))
          ++n;
      }
    return n;
  };
  auto repaint = [&] { RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
  Grid->GetFont()->SetColor(clRed);
  repaint();
  EXPECT_GT(inkIn(1, 3, 0xFF0000), 5);
  EXPECT_GT(inkIn(2, 3, 0xFF0000), 5);
  EXPECT_EQ(code->GetFont()->GetColor(), clRed);

  name->GetFont()->SetColor(clBlue);
  Grid->GetFont()->SetColor(clGreen);
  Grid->GetFont()->SetStyle({fsBold});
  repaint();
  EXPECT_GT(inkIn(1, 3, 0x008000), 5);
  EXPECT_EQ(inkIn(1, 3, 0xFF0000), 0) << "nothing left of the grid's former colour";
  EXPECT_GT(inkIn(2, 3, 0x0000FF), 5);
  EXPECT_EQ(inkIn(2, 3, 0x008000), 0);
  EXPECT_EQ(code->GetFont()->GetStyle(), TFontStyles{fsBold});
  EXPECT_EQ(name->GetFont()->GetStyle(), TFontStyles{});
  EXPECT_FALSE(code->GetAssignedValues().Contains(cvFont));
  EXPECT_TRUE(name->GetAssignedValues().Contains(cvFont));

  ASSERT_EQ(Grid->GetRow(), 1);
  ASSERT_EQ(Grid->GetCol(), 1);
  EXPECT_GT(inkIn(1, 1, 0xFFFFFF) + inkIn(1, 1, ColorPixel(clHighlight)), 100) << "the focused current cell";
  auto* other = new TEdit(Form);
  other->SetBounds(0, 210, 100, 20);
  other->SetParent(Form);
  other->SetFocus();
  Pump();
  repaint();
  EXPECT_GT(inkIn(1, 1, 0x008000), 5) << "without the focus";
}

// A handler that changes the canvas's font or brush for one cell, through the canvas or straight
// on its handle, and writes with them, leaves the cells painted after it in the grid's own font
// and colours.
TEST_F(DBGridTest, ACellsOwnDrawingLeavesTheNextCellsInTheGridsFontAndColours) {
  AddLines(4);
  Open("SELECT code, name, qty FROM lines ORDER BY id");
  ShowGrid();
  TFont other;
  other.SetName("Courier New");
  other.SetSize(14);
  other.SetStyle({fsBold});
  std::function<void(TCanvas*)> change = [](TCanvas*) {};
  Grid->SetOnDrawColumnCell(
      TDrawColumnCellEvent::FromFunction([&](TObject*, const TRect& rect, Integer, TColumn* column, TGridDrawState) {
        if (column->GetField()->GetAsString() != "C2") return;
        TCanvas* canvas = Grid->GetCanvas();
        change(canvas);
        canvas->TextOut(rect.Left + 20, rect.Top + 1, "Wg");
      }));
  // The changed cell (code of the second record), then those painted after it: the rest of its
  // row and the cell below it.
  const TGridCoord changed{1, 2}, after[] = {{2, 2}, {3, 2}, {1, 3}};
  // A cell's pixels as composed on the form's surface (the first pixel asked for composes it).
  auto picture = [&](TGridCoord cell) {
    ControlPixel(Grid, 0, 0);
    HWND top = GetAncestor(Grid->GetHandle(), GA_ROOT);
    RECT frame{};
    GetWindowRect(top, &frame);
    TRect r = Grid->CellRect(cell.X, cell.Y);
    TPoint at = Grid->ClientToScreen({r.Left, r.Top});
    OffsetRect(r, at.X - frame.Left - r.Left, at.Y - frame.Top - r.Top);
    return BitmapPixels(GetWindowSurface(top), r);
  };
  auto repaint = [&] { RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
  repaint();
  const std::vector<uint32_t> unchanged = picture(changed);
  std::vector<std::vector<uint32_t>> expected;
  for (TGridCoord cell : after) expected.push_back(picture(cell));
  struct Case {
    const char* What;
    std::function<void(TCanvas*)> Change;
  };
  const Case cases[] = {
      {"the font's style and colour",
       [](TCanvas* c) {
         c->GetFont()->SetStyle({fsBold, fsItalic});
         c->GetFont()->SetColor(clRed);
       }},
      {"another font assigned", [&](TCanvas* c) { c->GetFont()->Assign(&other); }},
      {"the brush's colour",
       [](TCanvas* c) {
         c->GetBrush()->SetColor(clYellow);
         c->GetFont()->SetColor(clBlue);
       }},
      {"a font and text colour put on the handle",
       [&](TCanvas* c) {
         SelectObject(c->GetHandle(), other.GetHandle());
         SetTextColor(c->GetHandle(), RGB(0, 128, 0));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    change = k.Change;
    repaint();
    EXPECT_NE(picture(changed), unchanged) << "the handler's own writing";
    for (size_t i = 0; i < std::size(after); ++i)
      EXPECT_EQ(picture(after[i]), expected[i]) << "cell " << after[i].X << "," << after[i].Y;
  }
}

TEST_F(DBGridTest, TitleAndCellClicksNameTheirColumn) {
  AddLines(3);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  std::vector<String> log;
  Grid->SetOnTitleClick(
      TDBGridClickEvent::FromFunction([&](TColumn* c) { log.push_back("title " + c->GetFieldName()); }));
  Grid->SetOnCellClick(
      TDBGridClickEvent::FromFunction([&](TColumn* c) { log.push_back("cell " + c->GetFieldName()); }));
  int dbl = 0;
  Grid->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++dbl; }));
  ClickCell(2, 0);
  ClickCell(3, 2);
  EXPECT_EQ(log, (std::vector<String>{"title code", "cell name"}));
  EXPECT_EQ(Query->GetRecNo(), 2);
  EXPECT_EQ(Grid->GetSelectedIndex(), 2);
  TPoint p = At(Grid, Grid->CellRect(3, 3).Left + 5, Grid->CellRect(3, 3).Top + 5);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  for (int i = 0; i < 2; ++i) {
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  }
  Pump();
  EXPECT_EQ(dbl, 1);
}

TEST_F(DBGridTest, DraggingATitleBorderResizesTheColumn) {
  AddLines(3);
  Open("SELECT * FROM lines ORDER BY id");
  ShowGrid();
  TColumn* code = Grid->GetColumns()->GetItem(1);
  Integer before = code->GetWidth();
  TRect title = Grid->CellRect(2, 0);
  TPoint a = At(Grid, title.Right, 5), b = At(Grid, title.Right + 25, 5);
  InjectMouse(a.X, a.Y, TMouseAction::Move);
  InjectMouse(a.X, a.Y, TMouseAction::LeftDown);
  InjectMouse(b.X, b.Y, TMouseAction::Move);
  InjectMouse(b.X, b.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(code->GetWidth(), before + 25);
  EXPECT_EQ(Grid->GetColWidths(2), before + 25);
  EXPECT_EQ(Grid->GetColumns()->GetState(), csCustomized) << "a sized column is the user's";
}

TEST_F(DBGridTest, ADescriptionLikeTheApplicationsReads) {
  const String text =
      "object DBGrid1: TDBGrid\n"
      "  Left = 8\n  Top = 8\n  Width = 400\n  Height = 180\n"
      "  Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, "
      "dgConfirmDelete, dgCancelOnExit]\n"
      "  TitleFont.Name = 'SimSun'\n"
      "  Columns = <\n"
      "    item\n      FieldName = 'code'\n      Width = 69\n      Visible = True\n    end\n"
      "    item\n      FieldName = 'name'\n      Title.Caption = '项目'\n      Width = 28\n    end>\n"
      "end\n";
  std::unique_ptr<TComponent> c(CreateComponentFromText(text, nullptr));
  auto* g = dynamic_cast<TDBGrid*>(c.get());
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->GetOptions().Contains(dgRowSelect));
  EXPECT_FALSE(g->GetOptions().Contains(dgEditing));
  ASSERT_EQ(g->GetColumns()->GetCount(), 2);
  EXPECT_EQ(g->GetColumns()->GetState(), csCustomized);
  EXPECT_EQ(g->GetColumns()->GetItem(1)->GetTitle()->GetCaption(), "项目");
  EXPECT_EQ(g->GetColumns()->GetItem(0)->GetWidth(), 69);
  EXPECT_EQ(g->GetTitleFont()->GetName(), "SimSun");
  String written = WriteComponentToText(g);
  EXPECT_NE(written.find("Title.Caption = "), String::npos) << written;
  EXPECT_EQ(written.find("ColCount"), String::npos) << "the plain grid's layout is not the data grid's";
}

// Showing a 100 000-row query and going to its end reads only the records on screen: every record
// read computes the calculated field once, so OnCalcFields counts the records the grid touched.
TEST_F(DBGridTest, AHundredThousandRowsScrollToTheEndWithoutWalkingTheDataSet) {
  Conn->Execute("CREATE TABLE big (n INTEGER, name VARCHAR(20))");
  Conn->Execute(
      "INSERT INTO big (n, name) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
      "WHERE x < 100000) SELECT x, 'Row ' || x FROM c");
  Query = Orders.Query("SELECT n, name FROM big ORDER BY n");
  for (const char* name : {"n", "name"}) {
    TField* f = String(name) == "n" ? static_cast<TField*>(new TIntegerField(Query)) : new TStringField(Query);
    f->SetFieldName(name);
    f->SetDataSet(Query);
  }
  auto* twice = new TIntegerField(Query);
  twice->SetFieldName("twice");
  twice->SetFieldKind(fkCalculated);
  twice->SetDataSet(Query);
  int computed = 0, scrolls = 0;
  Query->SetOnCalcFields(TDataSetNotifyEvent::FromFunction([&](TDataSet* ds) {
    ++computed;
    ds->FieldByName("twice")->SetAsInteger(ds->FieldByName("n")->GetAsInteger() * 2);
  }));
  Query->SetAfterScroll(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++scrolls; }));
  Query->Open();
  Source->SetDataSet(Query);
  ASSERT_EQ(Query->GetRecordCount(), 100000);
  computed = scrolls = 0;
  ShowGrid();
  Integer page = Grid->GetDataLink()->GetBufferCount();
  EXPECT_LE(computed, page);
  KeyWith(VK_CONTROL, VK_END);
  EXPECT_EQ(Query->GetRecNo(), 100000);
  EXPECT_EQ(scrolls, 1) << "one move to the end";
  EXPECT_LE(computed, 2 * page) << "only the first and the last window were read";
  EXPECT_EQ(VertPos(), 99999);
  Key(VK_PRIOR);
  EXPECT_EQ(Query->GetRecNo(), 100000 - page);
  EXPECT_LE(computed, 3 * page);
  EXPECT_EQ(Query->FieldByName("twice")->GetAsInteger(), 2 * (100000 - page));
}

TEST_F(DBGridTest, ScreenshotOfAGridOverAChineseDataSet) {
  Conn->Execute("CREATE TABLE parts (编号 VARCHAR(10), 零件名称 VARCHAR(20), 数量 INTEGER, 加工单位 VARCHAR(20))");
  const char* rows[][4] = {{"A-001", "法兰盘", "120", "华东机械厂"},
                           {"A-002", "齿轮轴", "45", "宏达精密"},
                           {"A-003", "轴承座", "300", "华东机械厂"},
                           {"A-004", "连接杆", "18", "永兴铸造"},
                           {"A-005", "端盖", "76", "宏达精密"}};
  for (auto& r : rows)
    Conn->Execute(String("INSERT INTO parts VALUES ('") + r[0] + "', '" + r[1] + "', " + r[2] + ", '" + r[3] + "')");
  Open("SELECT * FROM parts");
  Form->SetBounds(40, 40, 460, 220);
  Form->SetCaption("汇总查询");
  ShowGrid();
  Grid->SetAlign(alClient);
  Grid->GetColumns()->GetItem(1)->SetWidth(110);
  Key(VK_DOWN);
  Key(VK_RIGHT);
  RedrawWindow(Form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "vcl-dbgrid.png"));
}

// A person's key, wheel or click in the grid runs a handler of the dataset that frees it (a form
// closing the data it shows): the grid lets go of it, shows no error and takes the next key.
TEST_F(DBGridTest, AHandlerThatFreesTheDataSetDuringAGridActionLeavesTheGridWorking) {
  AddLines(30);
  using TNotify = TDataSetNotifyEvent;
  using THook = void (TDataSet::*)(const TNotify&);
  struct TCase {
    const char* name;
    THook hook;
    std::function<void()> act;
  };
  TNotify freeQuery;
  auto typeThen = [this](int vk) {
    return [this, vk] {
      Grid->SetSelectedIndex(2);
      InjectText("typed");
      Pump();
      Key(vk);
    };
  };
  const TCase cases[] = {
      {"Down", &TDataSet::SetBeforeScroll, [this] { Key(VK_DOWN); }},
      {"Page Down", &TDataSet::SetBeforeScroll, [this] { Key(VK_NEXT); }},
      {"Ctrl+End", &TDataSet::SetBeforeScroll, [this] { KeyWith(VK_CONTROL, VK_END); }},
      {"the wheel", &TDataSet::SetBeforeScroll,
       [this] {
         InjectWheel(-120);
         Pump();
       }},
      {"the scroll bar", &TDataSet::SetBeforeScroll,
       [this] { SendMessage(Grid->GetHandle(), WM_VSCROLL, SB_BOTTOM, 0); }},
      {"a click on another record", &TDataSet::SetBeforeScroll, [this] { ClickCell(1, 4); }},
      {"a Shift+click choosing records", &TDataSet::SetBeforeScroll,
       [this] {
         Grid->SetOptions(Grid->GetOptions() << dgMultiSelect << dgRowSelect);
         ClickCell(1, 4, MK_SHIFT);
       }},
      {"a Shift+click on the current record going back to the one clicked", &TDataSet::SetBeforeScroll,
       [&] {
         Grid->SetOptions(Grid->GetOptions() << dgMultiSelect << dgRowSelect);
         Query->SetBeforeScroll({});
         ClickCell(1, 2);
         Key(VK_DOWN);
         Key(VK_DOWN);
         Query->SetBeforeScroll(freeQuery);
         ClickCell(1, Grid->GetRow(), MK_SHIFT);
       }},
      {"Insert", &TDataSet::SetBeforeInsert, [this] { Key(VK_INSERT); }},
      {"Enter after typing", &TDataSet::SetBeforePost, typeThen(VK_RETURN)},
      {"Down after typing", &TDataSet::SetBeforePost, typeThen(VK_DOWN)},
      {"Esc after typing", &TDataSet::SetBeforeCancel, typeThen(VK_ESCAPE)},
      {"typing", &TDataSet::SetBeforeEdit, typeThen(VK_RETURN)},
      {"Down at the end appending", &TDataSet::SetBeforeInsert,
       [this] {
         KeyWith(VK_CONTROL, VK_END);
         Key(VK_DOWN);
       }},
      {"Ctrl+Delete", &TDataSet::SetBeforeDelete, [this] { KeyWith(VK_CONTROL, VK_DELETE); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Query = new TADOQuery(Form);
    Query->SetConnection(Conn);
    Query->GetSQL()->SetText("SELECT * FROM lines ORDER BY id");
    Query->Open();
    Source->SetDataSet(Query);
    ShowGrid();
    bool freed = false;
    freeQuery = TNotify::FromFunction([&](TDataSet* d) {
      if (std::exchange(freed, true)) return;
      delete d;
      Query = nullptr;
    });
    (Query->*c.hook)(freeQuery);
    Boxes.clear();
    c.act();
    ASSERT_TRUE(freed);
    EXPECT_EQ(Source->GetDataSet(), nullptr);
    EXPECT_FALSE(Grid->GetDataLink()->GetActive());
    EXPECT_EQ(Boxes.size(), c.hook == &TDataSet::SetBeforeDelete ? 1u : 0u) << "no error shown";
    Key(VK_DOWN);
    Grid->Repaint();
    Pump();
    delete Grid;
  }
}
