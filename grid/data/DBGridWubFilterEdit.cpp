// The filter row's editor and the item objects of the filter lists: the sort and special
// commands, the separator, and the column's values with their check boxes.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubSimpleFilterDlg.h"
#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TInplaceFilterEditWub)
VCL_IMPLEMENT_CLASS(TPopupListboxItemWubSort)
VCL_IMPLEMENT_CLASS(TPopupListboxItemWubLine)
VCL_IMPLEMENT_CLASS(TPopupListboxItemWubSpec)

// ==== The editor ==================================================================================

void TInplaceFilterEditWub::SetValueAndText(const Variant& Value, const String& Text) {
  AssignValue(Value);
  SetText(Text);
}

// Toggling a value's check mark changes the editor's text while its list is open; the list stays.
void TInplaceFilterEditWub::CloseDropDown(bool Accept) {
  if (column_ && column_->GetSTFilter()->IsListChanging()) return;
  TDBComboBoxWub::CloseDropDown(Accept);
}

TRect TInplaceFilterEditWub::GetTextAreaRect() {
  TRect rect = TDBComboBoxWub::GetTextAreaRect();
  ++rect.Top;
  return rect;
}

void TInplaceFilterEditWub::OpenDropDown() {
  TDBComboBoxWub::OpenDropDown();
  if (TPopupListboxWub* list = GetPopupList()) list->SetUseItemObjects(true);
}

// ==== The items' shared drawing ===================================================================

TColumnWub* TDBGridFilterPopupListboxItemWub::ListColumn(TPopupListboxWub* Listbox) {
  TComponent* owner = Listbox->GetOwner();
  if (auto* grid = dynamic_cast<TCustomDBGridWub*>(owner)) return grid->GetFilterDropDownColumn();
  if (auto* editor = dynamic_cast<TInplaceFilterEditWub*>(owner)) return editor->GetColumn();
  return nullptr;
}

TRect TDBGridFilterPopupListboxItemWub::CheckStrip(TPopupListboxWub* Listbox, const TRect& Rect, bool MirrorStrip) {
  const Integer width = GetCheckBoxWidth();
  if (MirrorStrip && Listbox->UseRightToLeftReading())
    return TRect(Rect.Right - width, Rect.Top, Rect.Right, Rect.Bottom);
  return TRect(Rect.Left, Rect.Top, Rect.Left + width, Rect.Bottom);
}

void TDBGridFilterPopupListboxItemWub::DrawTextAfterStrip(TPopupListboxWub* Listbox, Integer Index, const TRect& Rect,
                                                          TOwnerDrawState State, bool MirrorStrip) {
  TRect text = Rect;
  const Integer shift = GetCheckBoxWidth() + 2;
  if (MirrorStrip && Listbox->UseRightToLeftReading())
    text.Right -= shift;
  else
    text.Left += shift;
  Listbox->DrawItemPlain(Index, text, State);
}

// ==== Sort entries ================================================================================

void TPopupListboxItemWubSort::DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) {
  TCanvas* canvas = Listbox->GetCanvas();
  const TRect strip = CheckStrip(Listbox, ARect, true);
  canvas->FillRect(strip);
  TCustomImageList* glyphs = SortMarkerImages();
  glyphs->Draw(canvas, strip.Left + (strip.GetWidth() - glyphs->GetWidth()) / 2,
               strip.Top + (strip.GetHeight() - glyphs->GetHeight()) / 2, kind_ == 1 ? 3 : 4);
  DrawTextAfterStrip(Listbox, Index, ARect, State, true);
}

void TPopupListboxItemWubSort::Execute(TPopupListboxWub* Listbox, Integer, TShiftState, TPoint) {
  auto* owner = dynamic_cast<TCustomDBGridWub*>(Listbox->GetOwner());
  if (TGridDataGroupLevelWub* level = owner ? owner->GetFilterDropDownLevel() : nullptr) {
    level->SetSortOrder(kind_ == 1 ? soAscWub : soDescWub);
    return;
  }
  TColumnWub* column = ListColumn(Listbox);
  TCustomDBGridWub* grid = column ? column->GetGrid() : nullptr;
  if (!grid) return;
  column->GetTitle()->SetSortMarker(kind_ == 1 ? smDownWub : smUpWub);
  grid->DoSortMarkingChanged();
}

// ==== The separator ===============================================================================

void TPopupListboxItemWubLine::DrawItem(TPopupListboxWub* Listbox, Integer, TRect ARect, TOwnerDrawState) {
  TCanvas* canvas = Listbox->GetCanvas();
  canvas->GetBrush()->SetColor(Listbox->GetColor());
  canvas->FillRect(ARect);
  const Integer y = (ARect.Top + ARect.Bottom) / 2;
  canvas->GetPen()->SetColor(TColor(RGB(192, 192, 192)));
  canvas->Polyline({{ARect.Left, y}, {ARect.Right, y}});
}

// ==== Special entries =============================================================================

void TPopupListboxItemWubSpec::DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) {
  TCanvas* canvas = Listbox->GetCanvas();
  const TColor brush = canvas->GetBrush()->GetColor();
  canvas->GetBrush()->SetColor(Listbox->GetColor());
  canvas->FillRect(CheckStrip(Listbox, ARect, false));
  canvas->GetBrush()->SetColor(brush);
  DrawTextAfterStrip(Listbox, Index, ARect, State, false);
}

void TPopupListboxItemWubSpec::Execute(TPopupListboxWub* Listbox, Integer, TShiftState, TPoint) {
  TColumnWub* column = ListColumn(Listbox);
  TCustomDBGridWub* grid = column ? column->GetGrid() : nullptr;
  if (!grid) return;
  TSTColumnFilterWub* filter = column->GetSTFilter();
  // Applying runs the program's OnApplyFilter, which may free the grid.
  TComponentLife life(grid);
  switch (kind_) {
    case kFilterSpecClearAll: grid->ClearFilter(); break;
    case kFilterSpecAll: filter->SetFilterText(""); break;
    case kFilterSpecEmpty: filter->SetFilterText("=Null"); break;
    case kFilterSpecNotEmpty: filter->SetFilterText("<>Null"); break;
    case kFilterSpecCustom: {
      TInplaceFilterEditWub* editor = grid->GetFilterEditor();
      if (editor && editor->GetVisible()) grid->ApplyFilterEditText(grid->GetFilterColumn());
      if (ShowSimpleFilterDialog(column) && grid->GetSTFilter()->GetInstantApply()) grid->ApplyFilter();
      return;
    }
    case kFilterSpecApply: grid->ApplyFilter(); break;
    default: return;
  }
  if (!life.IsAlive()) return;
  TDBGridWubCenter* center = grid->GetCenter();
  if (kind_ == kFilterSpecClearAll || (center && center->IsApplyFilterOnChoice()) ||
      grid->GetSTFilter()->GetInstantApply())
    grid->ApplyFilter();
}

// ==== Value entries ===============================================================================

void TPopupListboxItemWubData::DrawItem(TPopupListboxWub* Listbox, Integer Index, TRect ARect, TOwnerDrawState State) {
  TColumnWub* column = ListColumn(Listbox);
  TCanvas* canvas = Listbox->GetCanvas();
  const TRect strip = CheckStrip(Listbox, ARect, true);
  const TColor brush = canvas->GetBrush()->GetColor();
  canvas->GetBrush()->SetColor(Listbox->GetColor());
  canvas->FillRect(strip);
  canvas->GetBrush()->SetColor(brush);
  bool checked = false, pressed = false;
  if (column) {
    TSTColumnFilterWub* filter = column->GetSTFilter();
    const auto& marks = filter->GetCheckedItems();
    checked = Index < Integer(marks.size()) && marks[Index];
    pressed = filter->GetPressedIndex() == Index;
  }
  const bool hot = Listbox->GetHotIndex() == Index && !GetCapture();
  PaintCheckBoxFace(canvas->GetHandle(), strip, checked ? cbChecked : cbUnchecked, hot, pressed, false, true);
  DrawTextAfterStrip(Listbox, Index, ARect, State, true);
}

void TPopupListboxItemWubData::MouseDown(TPopupListboxWub* Listbox, Integer Index, TMouseButton, TShiftState, TPoint) {
  TColumnWub* column = ListColumn(Listbox);
  if (!column) return;
  column->GetSTFilter()->SetPressedIndex(Index);
  Listbox->InvalidateItem(Index);
}

void TPopupListboxItemWubData::MouseMove(TPopupListboxWub* Listbox, Integer Index, TShiftState, TPoint) {
  TColumnWub* column = ListColumn(Listbox);
  if (!column) return;
  TSTColumnFilterWub* filter = column->GetSTFilter();
  const Integer pressed = filter->GetPressedIndex();
  if (pressed < 0 || pressed == Index) return;
  Listbox->InvalidateItem(pressed);
  filter->SetPressedIndex(-1);
}

void TPopupListboxItemWubData::MouseUp(TPopupListboxWub* Listbox, Integer Index, bool& CloseList, TMouseButton,
                                       TShiftState Shift, TPoint P) {
  CloseList = false;
  TColumnWub* column = ListColumn(Listbox);
  if (!column) return;
  TSTColumnFilterWub* filter = column->GetSTFilter();
  if (filter->GetPressedIndex() == Index) {
    if (!Survives(Listbox, [&] { Execute(Listbox, Index, Shift, P); })) return;
    if (Index < Listbox->GetItems()->GetCount()) Listbox->SetItemIndex(Index);
  }
  filter->SetPressedIndex(-1);
  Listbox->InvalidateItem(Index);
}

void TPopupListboxItemWubData::Execute(TPopupListboxWub* Listbox, Integer Index, TShiftState, TPoint) {
  TColumnWub* column = ListColumn(Listbox);
  if (!column) return;
  TSTColumnFilterWub* filter = column->GetSTFilter();
  filter->SetListChanging(true);
  // Applied at once (InstantApply), the filter only moves the editor whose list is open: reloaded,
  // the editor would empty the list under the person ticking it.
  const bool wasExecuting = filter->IsExecutingItem();
  filter->SetExecutingItem(true);
  // The filter applied at once may free the grid, its column and this list with it.
  TComponentLife life(Listbox);
  auto done = Finally([&] {
    if (!life.IsAlive()) return;
    filter->SetListChanging(false);
    filter->SetExecutingItem(wasExecuting);
  });
  auto& marks = filter->GetCheckedItems();
  const Integer count = Listbox->GetItems()->GetCount();
  if (Integer(marks.size()) != count) marks.assign(size_t(count), false);
  if (Index < 0 || Index >= count) return;
  marks[Index] = !marks[Index];
  {
    // A value the column cannot read leaves no tick that every later tick would fail on.
    auto untick = OnFailure([&] { marks[Index] = !marks[Index]; });
    filter->ApplyCheckedItems(Listbox->GetItems());
  }
  Listbox->InvalidateItem(Index);
  if (TCustomDBGridWub* grid = column->GetGrid()) {
    grid->ShowColumnFilterText(column);
    if (grid->GetSTFilter()->GetInstantApply()) grid->ApplyFilter();
  }
}
