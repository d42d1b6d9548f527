// The grid centre with the indicator title's shared menu, and the grids' side of it: the centre
// they use, sorting and filtering through it, the indicator title's press and menu, cell clicks.

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DbUtilsWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubCenter.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TDBGridWubCenter)
VCL_IMPLEMENT_CLASS(TColumnWubMenuItem)
VCL_IMPLEMENT_CLASS(TDBGridWubMenuItem)

namespace {

// The indicator title's menu, shared by every grid, with the items it always reuses: the column
// list and the five commands.
constinit TUnitObject<TPopupMenu> gIndicatorMenu;
constinit TUnitObject<TMenuItem> gColumnsItem;
constinit std::array<TUnitObject<TDBGridWubMenuItem>, 5> gCommandItems;

struct TCommandItem {
  Byte Bit;
  const char* Caption;
  TDBGridWubEditAction Action;
};
const TCommandItem kCommandItems[5] = {
    {kIndicatorMenuCut, "剪贴", geaCutWub},
    {kIndicatorMenuCopy, "复制", geaCopyWub},
    {kIndicatorMenuPaste, "粘贴", geaPasteWub},
    {kIndicatorMenuDelete, "删除", geaDeleteWub},
    {kIndicatorMenuSelectAll, "全选", geaSelectAllWub},
};

TPopupMenu* SharedIndicatorMenu() {
  DBGridWubUnit.Require();
  if (!gIndicatorMenu.Exists()) {
    gIndicatorMenu.Make(nullptr).SetName("DBGridWubIndicatorTitlePopupMenu");
    gColumnsItem.Make(nullptr);
    for (size_t i = 0; i < gCommandItems.size(); ++i) gCommandItems[i].Make(nullptr, Integer(i) + 1);
  }
  return &gIndicatorMenu.In(DBGridWubUnit);
}

bool IsSharedItem(TMenuItem* Item) {
  if (Item == &gColumnsItem.In(DBGridWubUnit)) return true;
  return std::any_of(gCommandItems.begin(), gCommandItems.end(),
                     [&](auto& Holder) { return Item == &Holder.In(DBGridWubUnit); });
}

// Frees the items the menu made for the last grid; the shared items are only taken out.
void EmptySharedMenu() {
  TMenuItem* root = gIndicatorMenu.In(DBGridWubUnit).GetItems();
  for (Integer i = root->GetCount() - 1; i >= 0; --i) {
    TMenuItem* item = root->GetItem(i);
    root->Delete(i);
    if (!IsSharedItem(item)) delete item;
  }
  gColumnsItem.In(DBGridWubUnit).Clear();
}

void CopyMenuItem(TMenuItem* Source, TMenuItem* Target) {
  Target->SetAction(Source->GetAction());
  Target->SetAutoCheck(Source->GetAutoCheck());
  Target->SetAutoHotkeys(Source->GetAutoHotkeys());
  Target->SetAutoLineReduction(Source->GetAutoLineReduction());
  Target->SetBitmap(Source->GetBitmap());
  Target->SetBreak(Source->GetBreak());
  Target->SetCaption(Source->GetCaption());
  Target->SetChecked(Source->GetChecked());
  Target->SetSubMenuImages(Source->GetSubMenuImages());
  Target->SetDefault(Source->GetDefault());
  Target->SetEnabled(Source->GetEnabled());
  Target->SetGroupIndex(Source->GetGroupIndex());
  Target->SetHelpContext(Source->GetHelpContext());
  Target->SetHint(Source->GetHint());
  Target->SetImageIndex(Source->GetImageIndex());
  Target->SetRadioItem(Source->GetRadioItem());
  Target->SetShortCut(Source->GetShortCut());
  Target->SetVisible(Source->GetVisible());
  Target->SetOnClick(Source->GetOnClick());
  Target->SetOnDrawItem(Source->GetOnDrawItem());
  Target->SetOnAdvancedDrawItem(Source->GetOnAdvancedDrawItem());
  Target->SetOnMeasureItem(Source->GetOnMeasureItem());
}

}  // namespace

void FreeIndicatorTitleMenu() {
  if (!gIndicatorMenu.Exists()) return;
  EmptySharedMenu();
  gIndicatorMenu.Free();
  gColumnsItem.Free();
  for (auto& holder : gCommandItems) holder.Free();
}

// ==== The centre ==================================================================================

TDBGridWubCenter::~TDBGridWubCenter() {
  ForgetCenter(this);
  while (!grids_.empty()) grids_.back()->SetCenter(nullptr);
}

void TDBGridWubCenter::AddGrid(TCustomDBGridWub* Grid) {
  if (!HasGrid(Grid)) grids_.push_back(Grid);
}

bool TDBGridWubCenter::HasGrid(TCustomDBGridWub* Grid) const {
  return std::find(grids_.begin(), grids_.end(), Grid) != grids_.end();
}

void TDBGridWubCenter::RemoveGrid(TCustomDBGridWub* Grid) { std::erase(grids_, Grid); }

bool TDBGridWubCenter::LocateText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                                  TLocateDirectionWub Direction, TLocateMatchWub Matching) {
  if (!locateTextHandler_) return DefaultLocateText(Grid, FieldName, Text, Options, Direction, Matching);
  bool found = false;
  locateTextHandler_(Grid, FieldName, Text, Options, Direction, Matching, found);
  return found;
}

size_t TDBGridWubCenter::FilterParserFlagIndex(TSTFilterValueKindWub Kind) {
  switch (Kind) {
    case fvkNumberWub: return 0;
    case fvkDateTimeWub: return 1;
    case fvkBooleanWub: return 2;
    default: return 3;
  }
}

bool TDBGridWubCenter::GetFilterParserFlag(const TSTFilterExpressionWub& Expression) {
  return GetFilterParserFlagOf(Expression.ValueKind);
}

void TDBGridWubCenter::ApplyFilter(TCustomDBGridWub* Grid) {
  if (applyFilterHandler_)
    applyFilterHandler_(Grid);
  else
    DefaultApplyFilter(Grid);
}

void TDBGridWubCenter::ApplySorting(TCustomDBGridWub* Grid) {
  if (applySortingHandler_)
    applySortingHandler_(Grid);
  else
    DefaultApplySorting(Grid);
}

void TDBGridWubCenter::BuildIndicatorTitleMenu(TCustomDBGridWub* Grid, TPopupMenu*& PopupMenu) {
  if (buildIndicatorTitleMenuHandler_)
    buildIndicatorTitleMenuHandler_(Grid, PopupMenu);
  else
    DefaultBuildIndicatorTitleMenu(Grid, PopupMenu);
}

void TDBGridWubCenter::CellMouseClick(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button, TShiftState Shift,
                                      Integer X, Integer Y) {
  if (cellMouseClickHandler_)
    cellMouseClickHandler_(Grid, Cell, Button, Shift, X, Y);
  else
    DefaultCellMouseClick(Grid, Cell, Button, Shift, X, Y);
}

void TDBGridWubCenter::IndicatorTitleMouseDown(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button,
                                               TShiftState Shift, Integer X, Integer Y) {
  if (indicatorTitleMouseDownHandler_)
    indicatorTitleMouseDownHandler_(Grid, Cell, Button, Shift, X, Y);
  else
    DefaultIndicatorTitleMouseDown(Grid, Cell, Button, Shift, X, Y);
}

void TDBGridWubCenter::DefaultIndicatorTitleMouseDown(TCustomDBGridWub* Grid, TGridCoord Cell, TMouseButton Button,
                                                      TShiftState Shift, Integer X, Integer Y) {
  Grid->IndicatorTitleMouseDown(Cell, Button, Shift, X, Y);
}

void TDBGridWubCenter::DefaultBuildIndicatorTitleMenu(TCustomDBGridWub* Grid, TPopupMenu*& PopupMenu) {
  TPopupMenu* menu = SharedIndicatorMenu();
  EmptySharedMenu();
  PopupMenu = menu;
  TMenuItem* root = menu->GetItems();
  TDBGridWubIndicatorTitle* indicator = Grid->GetIndicatorTitle();
  if (indicator->GetUseGlobalMenu()) {
    if (menuItems_ & kIndicatorMenuColumns) {
      TMenuItem* columnsItem = &gColumnsItem.In(DBGridWubUnit);
      // The system's own text for this list, kept as it has always read.
      columnsItem->SetCaption("错误的列");
      for (Integer i = 0; i < Grid->GetColumns()->GetCount(); ++i) {
        TColumnWub* column = Grid->GetColumns()->GetItem(i);
        if (column->GetTitle()->GetCaption().empty()) continue;
        auto* item = new TColumnWubMenuItem(menu, column);
        item->SetCaption(column->GetTitle()->GetCaption());
        item->SetChecked(column->GetVisible());
        columnsItem->Add(item);
      }
      root->Add(columnsItem);
    }
    for (size_t i = 0; i < gCommandItems.size(); ++i) {
      const TCommandItem& command = kCommandItems[i];
      if (!(menuItems_ & command.Bit)) continue;
      TDBGridWubMenuItem* item = &gCommandItems[i].In(DBGridWubUnit);
      item->SetGrid(Grid);
      item->SetCaption(command.Caption);
      item->SetEnabled(Grid->GetEditActions().Contains(command.Action) && Grid->CanRunEditCommand(command.Action));
      root->Add(item);
    }
  }
  if (TPopupMenu* own = indicator->GetDropdownMenu()) {
    if (root->GetCount() > 0) {
      auto* line = new TMenuItem(menu);
      line->SetCaption("-");
      root->Add(line);
    }
    for (Integer i = 0; i < own->GetItems()->GetCount(); ++i) {
      auto* copy = new TMenuItem(menu);
      CopyMenuItem(own->GetItems()->GetItem(i), copy);
      root->Add(copy);
    }
  }
}

bool TDBGridWubCenter::DefaultLocateText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text,
                                         Byte Options, TLocateDirectionWub Direction, TLocateMatchWub Matching) {
  TDataSource* source = Grid->GetDataSource();
  if (TDatasetFeaturesWub* features = FindDatasetFeatures(source ? source->GetDataSet() : nullptr))
    return features->LocateText(Grid, FieldName, Text, Options, Direction, Matching);
  return LocateGridText(Grid, FieldName, Text, Options, Direction, Matching);
}

Integer TDBGridWubCenter::MoveRecords(TCustomDBGridWub* Grid, TBMListWub* Bookmarks, Integer ToRecNo, Integer TreeLevel,
                                      bool CheckOnly) {
  TDataSource* source = Grid->GetDataSource();
  TDatasetFeaturesWub* features = FindDatasetFeatures(source ? source->GetDataSet() : nullptr);
  return features ? features->MoveRecords(Grid, Bookmarks, ToRecNo, TreeLevel, CheckOnly) : 0;
}

void TDBGridWubCenter::ShowFindDialog(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal) {
  TDataSource* source = Grid->GetDataSource();
  if (TDatasetFeaturesWub* features = FindDatasetFeatures(source ? source->GetDataSet() : nullptr))
    features->ShowFindDialog(Grid, Text, Text2, Modal);
  else
    ShowInstalledFindDialog(Grid, Text, Text2, Modal);
}

// ==== The menu's items ============================================================================

void TColumnWubMenuItem::Click() {
  TCustomDBGridWub* grid = column_->GetGrid();
  if (column_->GetVisible() && grid && grid->GetVisibleColumns().GetCount() <= 1) return;
  column_->SetVisible(!column_->GetVisible());
}

void TDBGridWubMenuItem::Click() {
  if (grid_ && GetEnabled()) grid_->RunEditCommand(command_);
}

// ==== The grids' side =============================================================================

void TCustomDBGridWub::SetCenter(TDBGridWubCenter* Value) {
  if (Value == center_) return;
  if (center_) center_->RemoveGrid(this);
  center_ = Value;
  if (center_) center_->AddGrid(this);
}

void TCustomDBGridWub::DefaultApplyFilter() {
  if (center_) center_->ApplyFilter(this);
}

void TCustomDBGridWub::DefaultApplySorting() {
  if (center_) center_->ApplySorting(this);
}

void TCustomDBGridWub::DoSortMarkingChanged() {
  if (!optionsWub_.Contains(dghAutoSortMarking)) return;
  if (onSortMarkingChanged_)
    onSortMarkingChanged_(this);
  else
    DefaultApplySorting();
}

void TCustomDBGridWub::DefaultCellMouseClick(const TGridCoord& Cell, TMouseButton Button, TShiftState Shift, Integer X,
                                             Integer Y) {
  if (center_) center_->CellMouseClick(this, Cell, Button, Shift, X, Y);
}

void TCustomDBGridWub::BuildIndicatorTitleMenu(TPopupMenu*& PopupMenu) {
  if (onBuildIndicatorTitleMenu_)
    onBuildIndicatorTitleMenu_(this, PopupMenu);
  else
    DefaultBuildIndicatorTitleMenu(PopupMenu);
}

void TCustomDBGridWub::DefaultBuildIndicatorTitleMenu(TPopupMenu*& PopupMenu) {
  if (center_) center_->BuildIndicatorTitleMenu(this, PopupMenu);
}

void TCustomDBGridWub::IndicatorTitleMouseDown(TGridCoord Cell, TMouseButton Button, TShiftState Shift, Integer X,
                                               Integer Y) {
  if (onIndicatorTitleMouseDown_)
    onIndicatorTitleMouseDown_(this, Cell, Button, Shift, X, Y);
  else
    DefaultIndicatorTitleMouseDown(Cell, Button, Shift, X, Y);
}

void TCustomDBGridWub::DefaultIndicatorTitleMouseDown(TGridCoord Cell, TMouseButton Button, TShiftState Shift,
                                                      Integer X, Integer Y) {
  if (indicatorTitle_->GetTitleButton()) {
    PopUpIndicatorTitleMenu(Cell);
    return;
  }
  if (options_.Contains(dgMultiSelect) && dataLink_->GetActive() && allowedSelections_.Contains(gstAll)) {
    if (selection_->GetSelectionType() == gstNon)
      selection_->SelectAll();
    else
      selection_->Clear();
  }
}

// The menu drops down under the indicator title, drawn pressed meanwhile; the click that closed it
// does not reach the grid. Without a menu a press the mouse holds keeps the title down while the
// mouse stays over it, up to the release.
void TCustomDBGridWub::PopUpIndicatorTitleMenu(TGridCoord Cell) {
  SetIndicatorTitleDown(true);
  TPopupMenu* menu = nullptr;
  auto release = Finally([&] {
    if (!IsIndicatorTitleHeld()) SetIndicatorTitleDown(false);
  });
  BuildIndicatorTitleMenu(menu);
  if (!menu || menu->GetItems()->GetCount() == 0) {
    if (GetMouseCapture()) {
      gesture_ = kGestureIndicatorTitlePress;
      pressedTitleRaw_ = Cell.X;
      titlePressTracked_ = true;
    }
    return;
  }
  auto freeMenu = Finally([&] {
    if (!menu->GetOwner() && menu != SharedIndicatorMenu()) delete menu;
    ConsumePendingClickInside(this);
  });
  TRect cell = CellRect(Cell.X, Cell.Y);
  TPoint below = ClientToScreen(TPoint(cell.Left, cell.Bottom));
  menu->Popup(below.X, below.Y);
}

void TCustomDBGridWub::SetIndicatorTitleDown(bool Value) {
  if (indicatorTitlePressed_ == Value) return;
  indicatorTitlePressed_ = Value;
  InvalidateCell(0, 0);
}

// The commands of the indicator title's menu, its keys and the standard edit actions.
bool TCustomDBGridWub::CanRunEditCommand(TDBGridWubEditAction Action) {
  switch (Action) {
    case geaCutWub: return CanCut();
    case geaCopyWub: return CanCopy();
    case geaPasteWub: return CanPaste();
    case geaDeleteWub: return CanDelete();
    case geaSelectAllWub: return CanSelectAll();
  }
  return false;
}

void TCustomDBGridWub::RunEditCommand(Integer Command) {
  switch (Command) {
    case 1: GridCutToClipboard(this, false); break;
    case 2: GridCopyToClipboard(this, false); break;
    case 3: GridPasteFromClipboard(this, false); break;
    case 4: GridDeleteSelection(this, false); break;
    case 5: selection_->SelectAll(); break;
    default: break;
  }
}
