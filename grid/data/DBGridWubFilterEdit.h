#pragma once
// The filter row's editor and the entries of its drop-down lists. The editor is a data-aware combo
// box the grid hosts over a filter cell; its list (and the grid's own list under an in-title
// filter button) mixes sort commands, special filter commands and the column's distinct values,
// each value with a check box. An entry is a string of the list whose object is one of the shared
// item objects below: the object draws the entry and answers the mouse and being chosen.
// Included at the end of DBGridWub.h.

#include "grid/base/DBCtrlsWubCombo.h"
#include "grid/data/DBGridWub.h"

// The combo box a filter cell is edited with. Its list stays open while a check mark of a value
// entry is being toggled.
class TInplaceFilterEditWub : public TDBComboBoxWub {
  VCL_DECLARE_CLASS(TInplaceFilterEditWub, TDBComboBoxWub)
public:
  using TDBComboBoxWub::TDBComboBoxWub;

  // The column whose filter cell the editor edits; nullptr while it edits none.
  TColumnWub* GetColumn() const { return column_; }
  void SetColumn(TColumnWub* Value) { column_ = Value; }
  // The value, then the text shown for it.
  void SetValueAndText(const Variant& Value, const String& Text);
  void CloseDropDown(bool Accept) override;

protected:
  // One pixel lower than the combo's, level with the text the filter cell paints.
  TRect GetTextAreaRect() override;
  // The list's entries are item objects.
  void OpenDropDown() override;

private:
  TColumnWub* column_ = nullptr;
};

// The items of a filter list. Every item but the separator keeps a strip of the check-box width
// at its left edge (its right edge in a right-to-left list for sort and value entries) and draws
// its text after it.
class TDBGridFilterPopupListboxItemWub : public TPopupListboxItemWub {
  VCL_DECLARE_CLASS(TDBGridFilterPopupListboxItemWub, TPopupListboxItemWub)
public:
  bool IsFocusable(TPopupListboxWub* Listbox, Integer Index) override { return false; }

  // The column a list belongs to: the grid's open title list's column, or the filter editor's.
  static TColumnWub* ListColumn(TPopupListboxWub* Listbox);

protected:
  // The check strip of Rect, at the right in a right-to-left list when MirrorStrip.
  static TRect CheckStrip(TPopupListboxWub* Listbox, const TRect& Rect, bool MirrorStrip);
  // The entry's text in the rest of Rect, by the list box's own drawing.
  static void DrawTextAfterStrip(TPopupListboxWub* Listbox, Integer Index, const TRect& Rect, TOwnerDrawState State,
                                 bool MirrorStrip);
};

// "(升序)" and "(降序)": kind 1 ascending, 2 descending.
class TPopupListboxItemWubSort : public TDBGridFilterPopupListboxItemWub {
  VCL_DECLARE_CLASS(TPopupListboxItemWubSort, TDBGridFilterPopupListboxItemWub)
public:
  explicit TPopupListboxItemWubSort(Byte Kind) : kind_(Kind) {}
  Byte GetSortKind() const { return kind_; }
  void DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) override;
  // The column's sort marker (down for ascending, up for descending), then the grid sorts.
  void Execute(TPopupListboxWub* Listbox, Integer Index, TShiftState Shift, TPoint P) override;

private:
  Byte kind_;
};

// A light grey line between the sort commands and the rest; choosing it does nothing.
class TPopupListboxItemWubLine : public TDBGridFilterPopupListboxItemWub {
  VCL_DECLARE_CLASS(TPopupListboxItemWubLine, TDBGridFilterPopupListboxItemWub)
public:
  void DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) override;
  bool ClosesOnExecute(TPopupListboxWub* Listbox, Integer Index) override { return false; }
  void Execute(TPopupListboxWub*, Integer, TShiftState, TPoint) override {}
};

// The special commands by kind.
enum : Byte {
  kFilterSpecClearAll = 0,
  kFilterSpecAll = 1,
  kFilterSpecEmpty = 2,
  kFilterSpecNotEmpty = 3,
  kFilterSpecCustom = 4,
  kFilterSpecApply = 5
};

// "(取消过滤)", "(全部)", "(空)", "(非空)", "(Custom...)" and "(Apply filter)".
class TPopupListboxItemWubSpec : public TDBGridFilterPopupListboxItemWub {
  VCL_DECLARE_CLASS(TPopupListboxItemWubSpec, TDBGridFilterPopupListboxItemWub)
public:
  explicit TPopupListboxItemWubSpec(Byte Kind) : kind_(Kind) {}
  Byte GetSpecKind() const { return kind_; }
  void DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) override;
  void Execute(TPopupListboxWub* Listbox, Integer Index, TShiftState Shift, TPoint P) override;

private:
  Byte kind_;
};

// A distinct value of the column with its check box: a click toggles the mark on release over the
// entry it was pressed on, and the list stays open.
class TPopupListboxItemWubData : public TDBGridFilterPopupListboxItemWub {
  VCL_DECLARE_CLASS(TPopupListboxItemWubData, TDBGridFilterPopupListboxItemWub)
public:
  void DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) override;
  void MouseDown(TPopupListboxWub* Listbox, Integer Index, TMouseButton Button, TShiftState Shift, TPoint P) override;
  void MouseMove(TPopupListboxWub* Listbox, Integer Index, TShiftState Shift, TPoint P) override;
  void MouseUp(TPopupListboxWub* Listbox, Integer Index, bool& CloseList, TMouseButton Button, TShiftState Shift,
               TPoint P) override;
  void KeyPress(TPopupListboxWub*, Integer, bool&, TShiftState, WideChar&) override {}
  bool ClosesOnExecute(TPopupListboxWub* Listbox, Integer Index) override { return false; }
  // Inverts the entry's mark and rebuilds the column's filter from the marked values.
  void Execute(TPopupListboxWub* Listbox, Integer Index, TShiftState Shift, TPoint P) override;
};

// The grid unit's shared item objects.
TPopupListboxItemWubLine* FilterLineItem();
// Kind 1 ascending, 2 descending.
TPopupListboxItemWubSort* FilterSortItem(Byte Kind);
TPopupListboxItemWubSpec* FilterSpecItem(Byte Kind);
TPopupListboxItemWubData* FilterDataItem();
