#pragma once
// The grid style every data grid shares: the colours of selected and highlighted cells, lightened
// from the cell's own colour on a screen with more than 256 colours. One style is the unit's
// default; a grid may be given another (a descendant replacing the colour operations).
//
// Also the small helpers the grid's painting and input share: colour mixing, text measuring,
// the wait cursor, and dropping a pending message.

#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Grids.h"

class TCustomDBGridWub;

// Where a data cell lies as its colours depend on it.
struct TDataCellPlace {
  bool Current = false;         // on the current row
  bool RowSelect = false;       // the grid selects whole rows
  bool SelectedColumn = false;  // in the current column
  bool HotRow = false;          // on the row of the hot-tracked data cell
  bool HotCell = false;         // the hot-tracked cell itself
  bool HotColumn = false;       // in the column of the hot-tracked cell
};

class TDBGridWubStyle : public TPersistent {
  VCL_DECLARE_CLASS(TDBGridWubStyle, TPersistent)
public:
  TDBGridWubStyle();
  // Detaches every grid still using the style: each falls back to the default style, or to none.
  ~TDBGridWubStyle() override;

  void AddGrid(TCustomDBGridWub* Grid);
  bool HasGrid(TCustomDBGridWub* Grid) const;
  void RemoveGrid(TCustomDBGridWub* Grid);

  // Selected cells other than the current one are lightened (with more than 256 colours).
  bool GetLuminateSelection() const { return luminateSelection_; }
  void SetLuminateSelection(bool Value) { luminateSelection_ = Value; }
  bool GetDrawFocusRect() const { return drawFocusRect_; }
  void SetDrawFocusRect(bool Value) { drawFocusRect_ = Value; }
  Byte GetInTitleFilterButtonStyle() const { return inTitleFilterButtonStyle_; }
  void SetInTitleFilterButtonStyle(Byte Value) { inTitleFilterButtonStyle_ = Value; }
  // The window that hears the system's colour changes (made again when something destroyed it,
  // as a grid joins).
  HWND GetUtilityWindow();

  // The colours of a selected fixed cell (CellType: low byte 0 indicator, 1 data column; high
  // byte 0 title, 1 filter row, 2 data, 4 footer). False, changing nothing, when not Selected.
  virtual bool GetFixedCellSelectedColors(TCustomDBGridWub* Grid, TFont* AFont, TColor& Background, bool Selected,
                                          Word CellType);
  // The colours of a data cell (raw ACol, ARow; data DataCol, DataRow) on the record the grid's
  // data link has active: selected cells, the highlighted current row, hot tracking. State gains
  // gdSelected for a highlighted current row. Answers whether the cell is drawn selected.
  virtual bool GetDataCellColors(TCustomDBGridWub* Grid, Integer ACol, TFont* AFont, TColor& Background,
                                 TGridDrawState& State, Integer DataRow, Integer DataCol, Integer ARow);
  virtual void StyleWndProc(TMessage& Message);
  // Reads the screen's colour count again.
  virtual void UpdateColorCount();

  // Color mixed half with GlassColor, then lifted towards 225; Ungray pushes it away from grey.
  static TColor TintColor(TColor Color, TColor GlassColor, bool Ungray);
  // The screen's NUMCOLORS: -1 for more than 256 colours.
  static Integer GetScreenColorCount();
  static bool HasManyColors() { return GetScreenColorCount() == -1; }

protected:
  static void SetScreenColorCount(Integer Value);

private:
  std::vector<TCustomDBGridWub*> grids_;
  HWND window_ = nullptr;
  bool luminateSelection_ = true;
  bool drawFocusRect_ = true;
  Byte inTitleFilterButtonStyle_ = 0;
};

// The unit's default style; nullptr once it has been destroyed.
TDBGridWubStyle* GetDBGridWubDefaultStyle();

// Per channel: Color1 moved Alpha / 255 of the way towards Color2, kept within 0..255.
TColor ColorBlend(TColor Color1, TColor Color2, double Alpha);

// The wait cursor over everything until the matching end; the brackets nest.
void BeginWaitCursor();
void EndWaitCursor();

// Takes one pending message Msg for Window off the queue; a quit request stays where it is.
void DropPendingMessage(HWND Window, UINT Msg);

// Measures Text as DrawText lays it out (wrapped with WordWrap, else on one line, with Flags
// added) in the width of Rect less Margin and 2 pixels; Width and Height receive its size.
// Answers whether it does not fit: wider than that, or higher than Rect less BottomMargin.
bool MeasureCellText(UINT Flags, TCanvas* Canvas, Integer Margin, Integer& Width, Integer& Height, bool WordWrap,
                     const TRect& Rect, const String& Text, Integer BottomMargin);
