// The data grid's cell editor: its edit style, how it is loaded for a cell, the text area, the
// button controls and what their presses do, and the image beside the text.

#include "grid/data/DBGridWubInplaceEdit.h"

#include <cmath>
#include <limits>

#include "grid/base/CalculatorWub.h"
#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBLookupGridsWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/data/DBCommon.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Menus.h"

VCL_IMPLEMENT_CLASS(TDBGridInplaceEdit)
VCL_IMPLEMENT_MESSAGES(TDBGridInplaceEdit)

namespace {

bool IsDateFieldType(TField* Field) {
  if (!Field) return false;
  TFieldType type = Field->GetDataType();
  return type == ftDate || type == ftDateTime || type == ftTimeStamp;
}

TEditButtonStyleWub MainButtonStyle(TGridEditorStyleWub Style) {
  switch (Style) {
    case gesEllipsis: return ebsEllipsisWub;
    case gesUpDown: return ebsUpDownWub;
    case gesAltUpDown: return ebsAltUpDownWub;
    case gesAltDropDown:
    case gesAltCalendar: return ebsAltDropDownWub;
    default: return ebsDropDownWub;
  }
}

}  // namespace

// ==== The grid's side ==============================================================================

// The editor is made when it is first shown, after the column was entered: it starts with the input
// method that entering the column chose.
TInplaceEdit* TCustomDBGridWub::CreateEditor() {
  auto* editor = new TDBGridInplaceEdit(this);
  editor->SetImeName(appliedImeName_);
  editor->SetImeMode(appliedImeMode_);
  return editor;
}

// ==== Life ==========================================================================================

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* AOwner)
    : TInplaceEdit(AOwner),
      lookupSource_(std::make_unique<TDataSource>(nullptr)),
      canvas_(std::make_unique<TControlCanvas>()) {
  canvas_->SetControl(this);
}

TDBGridInplaceEdit::~TDBGridInplaceEdit() = default;

void TDBGridInplaceEdit::DescribeMessages(TMessageMapBuilder<TDBGridInplaceEdit>& M) {
  M.On<&TDBGridInplaceEdit::CMCancelMode>(CM_CANCELMODE)
      .On<&TDBGridInplaceEdit::WMKillFocus>(WM_KILLFOCUS)
      .On<&TDBGridInplaceEdit::WMSetFocus>(WM_SETFOCUS)
      .On<&TDBGridInplaceEdit::WMPaste>(WM_PASTE)
      .On<&TDBGridInplaceEdit::WMSetCursor>(WM_SETCURSOR);
}

TCustomDBGridWub* TDBGridInplaceEdit::GetDBGrid() const { return static_cast<TCustomDBGridWub*>(GetGrid()); }

TColumnWub* TDBGridInplaceEdit::GetColumn() const {
  TCustomDBGridWub* grid = GetDBGrid();
  if (!grid) return nullptr;
  Integer index = grid->GetSelectedIndex();
  TDBGridColumnsWub* columns = grid->GetColumns();
  return index >= 0 && index < columns->GetCount() ? columns->GetItem(index) : nullptr;
}

bool TDBGridInplaceEdit::IsMRUDroppedDown() const { return mruListControl_ && mruListControl_->GetVisible(); }

// ==== The edit style ================================================================================

TGridEditorStyleWub TDBGridInplaceEdit::ChooseEditStyle() {
  TColumnWub* column = GetColumn();
  if (!column) return gesPlain;
  TField* field = column->GetField();
  switch (column->GetButtonStyle()) {
    case cbsNoneWub: return gesPlain;
    case cbsEllipsisWub: return gesEllipsis;
    case cbsUpDownWub: return gesUpDown;
    case cbsDropDownWub: return gesDropDown;
    case cbsAltUpDownWub: return gesAltUpDown;
    case cbsAltDropDownWub: return IsDateFieldType(field) ? gesAltCalendar : gesAltDropDown;
    case cbsAutoWub: break;
  }
  const bool readOnly = column->GetReadOnly();
  if (column->GetPickList()->GetCount() > 0 && !readOnly) return gesPickList;
  TCustomDBGridWub* grid = GetDBGrid();
  TGridDataLinkWub* link = grid->GetDataLink();
  const bool explicitlyReadOnly = column->IsAssigned(cvwReadOnly) && readOnly;
  if (field && field->GetFieldKind() == fkLookup && HasModifiableKeyFieldsOf(column) && !explicitlyReadOnly &&
      !grid->GetReadOnly() && link->GetActive() && !link->GetReadOnly())
    return gesLookupList;
  if (IsDateFieldType(field) && !readOnly) return gesCalendar;
  return gesPlain;
}

void TDBGridInplaceEdit::SetEditStyle(TGridEditorStyleWub Value) {
  editStyle_ = Value;
  activeList_ = ListOfStyle(Value);
  if (TColumnWub* column = GetColumn()) SetReadOnly(column->GetReadOnly());
  Invalidate();
}

// The drop-down window of a style: the pick list, the month calendar, or the calculator of a
// numeric field; each made on first use.
TWinControl* TDBGridInplaceEdit::ListOfStyle(TGridEditorStyleWub Style) {
  TColumnWub* column = GetColumn();
  switch (Style) {
    case gesPickList:
      if (!pickList_) {
        pickList_ = new TPopupListboxWub(this);
        pickList_->SetVisible(false);
        pickList_->SetParent(this);
        pickList_->SetCtl3D(true);
        pickList_->SetItemHeight(pickList_->GetTextHeight());
        pickList_->SetOnMouseUp(TMouseEvent::Bind<&TDBGridInplaceEdit::PickListMouseUp>(this));
      }
      if (column) pickList_->SetImages(column->GetImageList());
      return pickList_;
    case gesLookupList:
      if (!column) return nullptr;
      WatchLookupList(column->GetDropDownDataGrid());
      lookupList_->SetParent(this);
      lookupList_->SetOnCloseUp(TCloseUpEventWub::Bind<&TDBGridInplaceEdit::LookupListCloseUp>(this));
      lookupList_->SetOnColumnMoved(TMovedEvent::Bind<&TDBGridInplaceEdit::LookupListColumnsChanged>(this));
      return lookupList_;
    case gesCalendar:
    case gesAltCalendar:
      if (!monthCalendar_) {
        monthCalendar_ = new TPopupMonthCalendarWub(this);
        monthCalendar_->SetVisible(false);
        monthCalendar_->SetParent(this);
      }
      return monthCalendar_;
    case gesDropDown:
    case gesAltDropDown:
      return column && dynamic_cast<TNumericField*>(column->GetField()) ? GetPopupCalculator() : nullptr;
    default: return nullptr;
  }
}

void TDBGridInplaceEdit::WatchLookupList(TPopupDataGridWub* List) {
  if (List == lookupList_) return;
  if (lookupList_) lookupList_->RemoveFreeNotification(this);
  lookupList_ = List;
  if (List) List->FreeNotification(this);
}

// A list freed while open takes its window with it: the editor is left as if it had closed, and
// the next focus change has nothing to close. The column freeing it is going away, so the plain
// style is taken without asking the column anything.
void TDBGridInplaceEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TInplaceEdit::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent || AComponent != lookupList_) return;
  lookupList_ = nullptr;
  if (activeList_ == AComponent) {
    activeList_ = nullptr;
    droppedDown_ = listVisible_ = false;
    lookupSource_->SetDataSet(nullptr);
    if (TEditButtonControlWub* button = GetButtonControl(0)) button->SetLatchedDown(false);
  }
  if (GetComponentState().Contains(csDestroying)) return;
  editStyle_ = gesPlain;
  activeList_ = nullptr;
  Invalidate();
}

TPopupCalculatorWub* TDBGridInplaceEdit::GetPopupCalculator() {
  if (!calculator_) {
    calculator_ = new TPopupCalculatorWub(this);
    calculator_->SetVisible(false);
    calculator_->SetParent(this);
  }
  return calculator_;
}

// ==== Loading a cell =================================================================================

void TDBGridInplaceEdit::LoadCellContents() {
  TCustomDBGridWub* grid = GetDBGrid();
  TColumnWub* column = GetColumn();
  SetEditStyle(ChooseEditStyle());
  if (!column) {
    TInplaceEdit::LoadCellContents();
    return;
  }
  GetFont()->Assign(column->GetFont());
  TColCellParamsWub* params = grid->GetCellParams();
  column->FillCellParams(params);
  params->SetBackground(column->GetColor());
  params->SetFont(GetFont());
  params->SetState(TGridDrawState{gdFocused});
  // The editor text has been through the column's handler once already.
  const String text = column->GetEditorText();
  params->SetText(text);
  const bool defaultReadOnly = !column->CanModify(false);
  params->SetReadOnly(defaultReadOnly);
  TColor background = params->GetBackground();
  if (TGetCellParamsEventWub handler = grid->GetOnGetCellParams())
    handler(grid, column, params->GetFont(), background, params->GetState());
  params->SetBackground(background);
  if (!grid->IsLoading()) column->FireGetCellParams(true, params);
  params->SetText(text);

  SetColor(params->GetBackground());
  imageIndex_ = params->GetImageIndex();
  readOnlySet_ = params->GetReadOnly() != defaultReadOnly;
  if (readOnlySet_) SetReadOnly(params->GetReadOnly());

  bool wrap = column->GetWordWrap();
  if (grid->GetRowPanel()->GetActive())
    wrap = wrap && column->GetPanelLineCount() > 1;
  else
    wrap = wrap && column->IsMultiLineCell(grid->GetRowHeights(grid->GetRow()));
  if (wrap != wordWrap_) {
    wordWrap_ = wrap;
    if (HandleAllocated()) RecreateWnd();
  }

  SetText(String());
  SetEditMask(column->GetCellEditMask());
  SetText(params->GetText());
  SetMaxLength(std::max<Integer>(0, grid->GetEditLimit()));
  mruList_ = column->GetMRUList();
}

void TDBGridInplaceEdit::CreateParams(TCreateParams& Params) {
  TInplaceEdit::CreateParams(Params);
  if (wordWrap_) Params.Style = (Params.Style & ~DWORD(ES_AUTOHSCROLL)) | ES_MULTILINE;
  TCustomDBGridWub* grid = GetDBGrid();
  buttonsWidth_ = grid && grid->GetFlat() ? GetFlatButtonWidth() + 1 : GetSystemMetrics(SM_CXVSCROLL);
}

// ==== The text area ================================================================================

void TDBGridInplaceEdit::GetEditRect(TRect& Rect) {
  TCustomDBGridWub* grid = GetDBGrid();
  const Integer w = GetWidth(), h = GetHeight();
  Rect = grid && grid->GetFlat() ? TRect(2, 1, w - 2, h - 1) : TRect(2, 2, w - 2, h);
  canvas_->GetFont()->Assign(GetFont());
  if (Rect.GetHeight() < canvas_->TextHeight("Wg") && Rect.Bottom < h) ++Rect.Bottom;
  TColumnWub* column = GetColumn();
  const bool rtl = column && column->IsRightToLeftAligned();
  if (rtl)
    Rect.Left += buttonsWidth_;
  else
    Rect.Right -= buttonsWidth_;
  if (column && column->GetShowImageAndText() && column->GetImageList()) {
    const Integer imageRoom = column->GetImageList()->GetWidth() + 5;
    if (rtl)
      Rect.Right -= imageRoom;
    else
      Rect.Left += imageRoom;
  }
  if (const Integer tree = TreeRoom()) {
    if (rtl)
      Rect.Right -= tree + 1;
    else
      Rect.Left += tree + 1;
  }
}

// Over a record's first column in a tree, the record's tree stands before the text.
Integer TDBGridInplaceEdit::TreeRoom() {
  TCustomDBGridWub* grid = GetDBGrid();
  TColumnWub* column = GetColumn();
  if (!grid || !column || !grid->IsTreeViewActive() || column->GetIndex() != grid->FirstVisibleIndex()) return 0;
  return grid->TreeIndent();
}

void TDBGridInplaceEdit::AdjustTextMargins() {
  if (!HandleAllocated()) return;
  RebuildButtonControls();
  for (TEditButtonControlLineRec& entry : buttonControls_) {
    entry.EditButtonControl->SetEnabled(true);
    entry.EditButtonControl->SetActive(true);
    entry.ButtonLine->GetPen()->SetColor(clBtnFace);
  }
  TRect r;
  GetEditRect(r);
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  SendMessage(GetHandle(), EM_SETRECTNP, 0, LPARAM(&rect));
  SendMessage(GetHandle(), EM_SCROLLCARET, 0, 0);
  buttonHeight_ = Integer(std::lround(buttonsWidth_ * 3.0 / 2.0)) < GetHeight() ? buttonsWidth_ : GetHeight();
}

// ==== The button controls ==========================================================================

TEditButtonControlWub* TDBGridInplaceEdit::MakeEditButtonControl() {
  auto* control = new TEditButtonControlWub(this);
  control->SetBounds(0, 0, 10, 17);
  control->SetVisible(true);
  control->SetControlStyle(control->GetControlStyle() << csOpaque);
  control->SetParent(this);
  return control;
}

TEditButtonControlWub* TDBGridInplaceEdit::GetButtonControl(Integer Index) const {
  if (Index < 0 || size_t(Index) >= buttonControls_.size()) return nullptr;
  return buttonControls_[size_t(Index)].EditButtonControl;
}

TShape* TDBGridInplaceEdit::GetButtonSeparator(Integer Index) const {
  if (Index < 0 || size_t(Index) >= buttonControls_.size()) return nullptr;
  return buttonControls_[size_t(Index)].ButtonLine;
}

void TDBGridInplaceEdit::ResizeButtonControls(size_t Count) {
  while (buttonControls_.size() > Count) {
    buttonControls_.back().EditButtonControl->SetVisible(false);
    buttonControls_.back().ButtonLine->SetVisible(false);
    delete buttonControls_.back().EditButtonControl;
    delete buttonControls_.back().ButtonLine;
    buttonControls_.pop_back();
  }
  while (buttonControls_.size() < Count) {
    TEditButtonControlLineRec entry;
    entry.EditButtonControl = MakeEditButtonControl();
    entry.ButtonLine = new TShape(this);
    entry.ButtonLine->SetParent(this);
    buttonControls_.push_back(entry);
  }
}

// Entry Index (0 the main button) takes its button's look; answers whether it shows.
bool TDBGridInplaceEdit::DressButtonControl(Integer Index, bool Flat) {
  TEditButtonControlWub* control = buttonControls_[size_t(Index)].EditButtonControl;
  const Integer defaultWidth = Flat ? GetFlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
  bool visible = false;
  Integer width = defaultWidth;
  if (Index == 0) {
    visible = editStyle_ != gesPlain;
    control->SetStyle(MainButtonStyle(editStyle_));
    control->SetGlyph(nullptr);
    control->SetHint(String());
  } else {
    TEditButtonWub* button = GetColumn()->GetEditButtons()->GetItem(Index - 1);
    visible = button->GetVisible();
    control->SetEnabled(button->GetEnabled());
    control->SetStyle(button->GetStyle());
    control->SetGlyph(button->GetGlyph());
    control->SetNumGlyphs(TNumGlyphs(button->GetNumGlyphs()));
    control->SetHint(button->GetHint());
    width = button->WidthOrDefault(defaultWidth);
  }
  control->SetVisible(visible);
  control->SetFlat(Flat);
  control->SetWidth(visible ? width : 0);
  control->SetTag(Index);
  control->SetOnDown(TButtonDownEventWub::Bind<&TDBGridInplaceEdit::EditButtonDown>(this));
  control->SetOnClick(TNotifyEvent::Bind<&TDBGridInplaceEdit::EditButtonClicked>(this));
  control->SetOnMouseMove(TMouseMoveEvent::Bind<&TDBGridInplaceEdit::EditButtonDrag>(this));
  control->SetOnMouseUp(TMouseEvent::Bind<&TDBGridInplaceEdit::EditButtonRelease>(this));
  const bool line = Flat && visible && !AreThemesEnabled();
  TShape* separator = buttonControls_[size_t(Index)].ButtonLine;
  separator->SetVisible(line);
  separator->SetWidth(line ? 1 : 0);
  return visible;
}

// From the right edge leftwards (from the left edge rightwards in a right-to-left column): the
// last column button first, the main button last, nearest the text; each followed by its
// separator.
void TDBGridInplaceEdit::RebuildButtonControls() {
  TColumnWub* column = GetColumn();
  TCustomDBGridWub* grid = GetDBGrid();
  const Integer buttons = column ? column->GetEditButtons()->GetCount() : 0;
  ResizeButtonControls(size_t(buttons) + 1);
  const bool flat = grid->GetFlat();
  const Integer clientHeight = GetClientHeight();
  Integer height = clientHeight;
  for (Integer i = 0; i <= buttons; ++i) {
    if (!DressButtonControl(i, flat)) continue;
    const Integer width = buttonControls_[size_t(i)].EditButtonControl->GetWidth();
    if (Integer(std::lround(width * 3.0 / 2.0)) < clientHeight)
      height = std::min(height, EditButtonHeightForWidth(width, flat));
  }
  const bool rtl = column && column->IsRightToLeftAligned();
  Integer used = 0;
  auto place = [&](TControl* Control) {
    const Integer w = Control->GetWidth();
    Control->SetBounds(rtl ? used : GetWidth() - used - w, 0, w, height);
    used += w;
  };
  for (Integer i = buttons; i >= 0; --i) {
    place(buttonControls_[size_t(i)].EditButtonControl);
    place(buttonControls_[size_t(i)].ButtonLine);
  }
  buttonsWidth_ = used;
}

// ==== Button presses ===============================================================================

void TDBGridInplaceEdit::EditButtonClicked(TObject* Sender) {
  TCustomDBGridWub* grid = GetDBGrid();
  TColumnWub* column = GetColumn();
  const bool mainButton = Sender == GetButtonControl(0);
  bool handled = false;
  // The handlers may free the grid, and this editor with it (the program closing the form).
  TComponentLife life(this);
  if (mainButton && (editStyle_ == gesEllipsis || editStyle_ == gesDropDown || editStyle_ == gesAltDropDown))
    if (grid->GetOnEditButtonClick()) grid->GetOnEditButtonClick()(grid);
  if (!life.IsAlive()) return;
  if (mainButton) {
    if (column && column->GetOnEditButtonClick()) column->GetOnEditButtonClick()(Sender, handled);
  } else if (column) {
    const Integer index = static_cast<TControl*>(Sender)->GetTag() - 1;
    if (index >= 0 && index < column->GetEditButtons()->GetCount())
      column->GetEditButtons()->GetItem(index)->HandleClick(Sender, handled);
  }
  if (!life.IsAlive()) return;
  if (!handled && listVisible_ && !noClickClose_ && mainButton) CloseUp(false);
  noClickClose_ = false;
}

void TDBGridInplaceEdit::EditButtonDown(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
  if (CanFocus()) SetFocus();
  TColumnWub* column = GetColumn();
  if (Sender == GetButtonControl(0)) {
    if (column && column->GetOnEditButtonDown()) column->GetOnEditButtonDown()(Sender, TopButton, AutoRepeat, Handled);
    if (!Handled) ButtonDown(!TopButton);
    return;
  }
  auto* control = static_cast<TEditButtonControlWub*>(Sender);
  const Integer index = control->GetTag() - 1;
  if (!column || index < 0 || index >= column->GetEditButtons()->GetCount()) return;
  TEditButtonWub* button = column->GetEditButtons()->GetItem(index);
  if (button->GetOnDown()) button->GetOnDown()(Sender, TopButton, AutoRepeat, Handled);
  if (Handled || !button->GetDropdownMenu()) return;
  TPopupMenu* menu = button->GetDropdownMenu();
  const bool right = menu->GetAlignment() == paRight;
  const TPoint at = control->ClientToScreen(TPoint(right ? control->GetWidth() : 0, control->GetHeight()));
  menu->Popup(at.X, at.Y);
  control->Perform(WM_LBUTTONUP, 0, 0);
}

void TDBGridInplaceEdit::ButtonDown(bool Up) {
  if (editStyle_ != gesUpDown && editStyle_ != gesAltUpDown) {
    if (!listVisible_) {
      DropDown();
      noClickClose_ = true;
    }
    return;
  }
  TCustomDBGridWub* grid = GetDBGrid();
  TColumnWub* column = GetColumn();
  if (!column) return;
  // What was typed is written first, so the step goes on from it. The grid's edit text follows
  // every key, so the field's text is what tells that something was typed.
  if (column->GetEditText() != GetText()) {
    grid->SetEditorValueText(GetText());
    if (!grid->UpdateEditorData()) return;  // a column's handler freed the grid, and this editor
  }
  double step = Up ? -column->GetIncrement() : column->GetIncrement();
  // In a list the top button goes back to the previous entry.
  if (column->GetColumnKind() != ckPlain) step = -step;
  column->StepValue(step);
}

void TDBGridInplaceEdit::EditButtonDrag(TObject* Sender, TShiftState Shift, Integer X, Integer Y) {
  auto* control = static_cast<TControl*>(Sender);
  if (control != GetButtonControl(0) || !listVisible_ || !activeList_ || !control->GetMouseCapture()) return;
  const TPoint screen = control->ClientToScreen(TPoint(X, Y));
  const TPoint inList = activeList_->ScreenToClient(screen);
  if (!PtInRect(activeList_->GetClientRect(), inList)) return;
  control->SetMouseCapture(false);
  activeList_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inList.X, inList.Y));
}

void TDBGridInplaceEdit::EditButtonRelease(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                           Integer Y) {
  auto* control = static_cast<TControl*>(Sender);
  if (!PtInRect(control->GetClientRect(), TPoint(X, Y))) noClickClose_ = false;
}

// ==== The image beside the text ====================================================================

void TDBGridInplaceEdit::RecomputeImageIndex() {
  TColumnWub* column = GetColumn();
  if (!column || !column->GetImageList()) return;
  Integer index = -1;
  if (column->GetPickList()->GetCount() == 0) {
    TField* field = column->GetField();
    if (dynamic_cast<TNumericField*>(field)) index = StrToIntDef(GetText(), -1);
  } else {
    index = column->GetPickList()->IndexOf(GetText());
  }
  if (index == -1) index = column->GetNotInKeyListIndex();
  if (index == imageIndex_) return;
  imageIndex_ = index;
  Invalidate();
}

void TDBGridInplaceEdit::TextChangedByUser() {
  userChanged_ = true;
  RecomputeImageIndex();
}

// ==== Painting =====================================================================================

void TDBGridInplaceEdit::Invalidate() {
  TCustomDBGridWub* grid = GetDBGrid();
  if (grid && grid->GetRowPanel()->GetActive())
    TWinControl::Invalidate();
  else
    TInplaceEdit::Invalidate();
}

// The edit window paints its text; the required mark and the image go over it, and the buttons
// paint themselves afterwards.
void TDBGridInplaceEdit::PaintWindow(HDC DC) {
  TInplaceEdit::PaintWindow(DC);
  canvas_->PaintOn(DC, [&] {
    const Integer tree = TreeRoom();
    if (tree > 0) {
      const TRect area(0, 0, tree, GetClientHeight());
      canvas_->GetBrush()->SetColor(GetColor());
      canvas_->FillRect(area);
      GetDBGrid()->DrawTreeArea(canvas_.get(), area, 0, false);
    }
    PaintRequiredMark(canvas_.get());
    TColumnWub* column = GetColumn();
    if (column && column->GetShowImageAndText() && column->GetImageList() && imageIndex_ >= 0)
      column->GetImageList()->Draw(canvas_.get(), tree + 2, 0, imageIndex_);
  });
}

bool TDBGridInplaceEdit::IsRequiredMarkDue() {
  TColumnWub* column = GetColumn();
  TCustomDBGridWub* grid = GetDBGrid();
  if (!column || !column->GetHighlightRequired() || !grid->GetDataLink()->GetActive()) return false;
  TDataSet* dataSet = grid->GetDataLink()->GetDataSet();
  TField* field = column->GetField();
  return dataSet && (dataSet->GetState() == dsEdit || dataSet->GetState() == dsInsert) && field &&
         field->GetRequired() && field->IsNull();
}

void TDBGridInplaceEdit::PaintRequiredMark(TCanvas* Canvas) {
  bool draw = IsRequiredMarkDue();
  TColumnWub* column = GetColumn();
  if (column && column->GetOnCheckDrawRequiredState()) column->GetOnCheckDrawRequiredState()(this, GetText(), draw);
  if (!draw) return;
  TRect text;
  GetEditRect(text);
  const Integer y = GetClientHeight() - 1;
  Canvas->GetPen()->SetColor(clRed);
  Canvas->GetPen()->SetStyle(psDot);
  Canvas->MoveTo(text.Left + 2, y);
  Canvas->LineTo(text.Right - 3, y);
}
