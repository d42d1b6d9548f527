#pragma once
// The base grid's tests: a grid whose cells say what they are, on a form of the test application.

#include <functional>
#include <map>
#include <vector>

#include "grid/base/GridsWub.h"
#include "tests/vcl/VclFixture.h"

// Cells are painted by the test's handler (when set) and counted; edit texts live in a map, and a
// text equal to Refused is refused by SetEditText as a stored field would refuse it.
class TTestGridWub : public TCustomGridWub {
  VCL_DECLARE_CLASS(TTestGridWub, TCustomGridWub)
public:
  explicit TTestGridWub(TComponent* AOwner) : TCustomGridWub(AOwner) {}
  std::function<void(TCanvas*, Integer, Integer, const TRect&, TGridDrawState)> OnDraw;
  Integer DrawCalls = 0;
  std::map<std::pair<Integer, Integer>, String> Texts;
  String Text(Integer ACol, Integer ARow) { return Texts[{ACol, ARow}]; }
  String Refused = "\x01";
  Integer SizeChanges = 0;
  Word RefusedKey = 0;    // a key CanGridAcceptKey refuses
  Integer EditLimit = 0;  // -1: cells are read-only
  std::vector<std::pair<Integer, Integer>> ColumnMoves, RowMoves;
  using TCustomGridWub::CalcSizingState;
  using TCustomGridWub::DeleteColumn;
  using TCustomGridWub::DeleteRow;
  using TCustomGridWub::EndColumnDrag;
  using TCustomGridWub::GetHorzLineStep;
  using TCustomGridWub::InsertDeleteCells;
  using TCustomGridWub::ScrollCellIntoView;

protected:
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override {
    ++DrawCalls;
    if (OnDraw) OnDraw(GetCanvas(), ACol, ARow, ARect, AState);
  }
  String GetEditText(Integer ACol, Integer ARow) override { return Texts[{ACol, ARow}]; }
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override {
    if (Value == Refused) throw EConvertError("'" + Value + "' is not a valid value");
    Texts[{ACol, ARow}] = Value;
  }
  void SizeChanged(Integer OldColCount, Integer OldRowCount) override { ++SizeChanges; }
  bool CanGridAcceptKey(Word Key, TShiftState Shift) override { return Key != RefusedKey; }
  Integer GetEditLimit() override { return EditLimit; }
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override { ColumnMoves.push_back({FromIndex, ToIndex}); }
  void RowMoved(Integer FromIndex, Integer ToIndex) override { RowMoves.push_back({FromIndex, ToIndex}); }
};

// A form at (40, 40), 420 x 300, with the grid on it at (0, 0), 320 x 200 without a border or
// scroll bars (its client area is its bounds), not shown until a test shows it.
class GridWubTest : public VclTest {
protected:
  TForm* Form = nullptr;
  TTestGridWub* Grid = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(40, 40, 420, 300);
    Form->SetBorderStyle(bsNone);
    Grid = NewGrid();
    Grid->SetName("Grid1");
  }
  // Another grid like Grid, for a table of cases (one fresh grid per case).
  TTestGridWub* NewGrid() {
    auto* g = new TTestGridWub(Form);
    g->SetBorderStyle(bsNone);
    g->SetScrollBars(ssNone);
    g->SetBounds(0, 0, 320, 200);
    g->SetParent(Form);
    return g;
  }
  void ShowForm() {
    Form->Show();
    Grid->SetFocus();
    Pump();
  }
  TPoint At(int x, int y) { return Grid->ClientToScreen({x, y}); }
  void Press(int x, int y, UINT modifiers = 0) {
    TPoint p = At(x, y);
    InjectMouse(p.X, p.Y, TMouseAction::Move, modifiers);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown, modifiers);
    Pump();
  }
  void MoveTo(int x, int y) {
    TPoint p = At(x, y);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
  }
  // Lets Ms milliseconds of the virtual clock pass in steps of 10, running what falls due (the
  // grid's auto-scroll timer).
  void PassTime(DWORD Ms) {
    for (DWORD t = 0; t < Ms; t += 10) {
      Backend.AdvanceClock(10);
      Pump();
    }
  }
  void Release(int x, int y) {
    TPoint p = At(x, y);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
  }
};

// Seven columns of which the first two are fixed (30 and 50 wide) and the second frozen, a footer
// row, and the dark, bright, frozen and footer separator lines in colours of their own.
inline void FixedFrozenAndFooter(TTestGridWub& Grid) {
  Grid.SetColCount(7);
  Grid.SetFixedCols(2);
  Grid.SetFrozenColCount(1);
  Grid.SetContraRowCount(1);
  Grid.SetColWidths(0, 30);
  Grid.SetColWidths(1, 50);
  TGridLineColorsWub* colors = Grid.GetLineColors();
  colors->SetDarkColor(clMaroon);
  colors->SetBrightColor(clSkyBlue);
  colors->SetFrozenColor(clBlue);
  colors->SetContraRowSeparatorColor(clGreen);
}
