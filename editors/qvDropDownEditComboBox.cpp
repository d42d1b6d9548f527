// The combo box: the drop-down editor whose popup shows its list of items.
#include "editors/qvDropDownEdit.h"

#include <algorithm>

#include "editors/qvTextEditInternal.h"
#include "lookandfeel/qvVariants.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/OwnMessages.h"

VCL_IMPLEMENT_CLASS(TqvCustomComboBoxProperties)
VCL_IMPLEMENT_CLASS(TqvComboBoxProperties)
VCL_IMPLEMENT_CLASS(TqvComboBoxPopupWindow)
VCL_IMPLEMENT_CLASS(TqvCustomComboBoxListBox)
VCL_IMPLEMENT_CLASS(TqvComboBoxListBox)
VCL_IMPLEMENT_CLASS(TqvComboBoxLookupData)
VCL_IMPLEMENT_CLASS(TqvCustomComboBox)
VCL_IMPLEMENT_CLASS(TqvComboBox)
VCL_IMPLEMENT_CLASS(TqvCustomComboBoxInnerEdit)
VCL_IMPLEMENT_MESSAGES(TqvCustomComboBoxInnerEdit)
VCL_IMPLEMENT_MESSAGES(TqvCustomComboBox)

void TqvCustomComboBoxProperties::SetDropDownListStyle(TqvEditDropDownListStyle Value) {
  if (dropDownListStyle_ == Value) return;
  dropDownListStyle_ = Value;
  Changed();
}

void TqvCustomComboBoxProperties::SetDropDownRows(Integer Value) {
  if (Value <= 0 || dropDownRows_ == Value) return;
  dropDownRows_ = Value;
  Changed();
}

void TqvCustomComboBoxProperties::SetItemHeight(Integer Value) {
  if (itemHeight_ == Value) return;
  itemHeight_ = Value;
  Changed();
}

void TqvCustomComboBoxProperties::Assign(TPersistent* Source) {
  AssignInUpdate<TqvCustomComboBoxProperties, TqvCustomDropDownEditProperties>(Source, [&](auto* source) {
    SetDropDownListStyle(source->dropDownListStyle_);
    SetDropDownRows(source->dropDownRows_);
    SetItemHeight(source->itemHeight_);
    revertable_ = source->revertable_;
    onDrawItem_ = source->GetOnDrawItem();
    onMeasureItem_ = source->GetOnMeasureItem();
  });
}

TqvTextEditingStyle TqvCustomComboBoxProperties::GetEditingStyle() const {
  switch (dropDownListStyle_) {
    case lsEditFixedList: return tesEditList;
    case lsFixedList: return tesFixedList;
    default: return tesEdit;
  }
}

TClass TqvCustomComboBoxProperties::GetLookupDataClass() const { return TqvComboBoxLookupData::StaticClass(); }

TClass TqvCustomComboBoxProperties::PopupWindowClass() const { return TqvComboBoxPopupWindow::StaticClass(); }

TqvCustomEditViewData* TqvCustomComboBoxProperties::CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace,
                                                                   bool AFlag) {
  auto* viewData = new TqvCustomComboBoxViewData(this, AStyle, AIsInplace);
  viewData->SetExtraFlag(AFlag);
  return viewData;
}

void TqvComboBoxProperties::DescribePublished(TPublishedInfo& P) {
  using T = TqvComboBoxProperties;
  using B = TqvCustomComboBoxProperties;
  using D = TqvCustomDropDownEditProperties;
  using C = TqvCustomTextEditProperties;
  const TqvSettingRows& rows = DropDownEditSettingRows();
  DescribeSettingRows(P, rows,
                      {"Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "ButtonGlyph", "CaseInsensitive",
                       "CharCase", "ClearKey"});
  P.Property("DropDownAutoWidth", &D::GetPopupAutoSize, &D::SetPopupAutoSize).Default(true);
  P.Property("DropDownListStyle", &B::GetDropDownListStyle, &B::SetDropDownListStyle).Default(lsEditList);
  P.Property("DropDownRows", &B::GetDropDownRows, &B::SetDropDownRows).Default(8);
  P.Property("DropDownSizeable", &D::GetPopupSizeable, &D::SetPopupSizeable).Default(false);
  P.Property("DropDownWidth", &D::GetPopupWidth, &D::SetPopupWidth).Default(0);
  DescribeSettingRows(P, rows,
                      {"HideSelection", "IgnoreMaskBlank", "ImeMode", "ImeName", "ImmediateDropDown", "ImmediatePost",
                       "ImmediateUpdateText", "IncrementalSearch"});
  P.Property("ItemHeight", &B::GetItemHeight, &B::SetItemHeight).Default(0);
  P.Property("Items", &T::GetItems, &T::SetItems);
  DescribeSettingRows(
      P, rows,
      {"MaskKind", "EditMask", "MaxLength", "OEMConvert", "PopupAlignment", "PostPopupValueOnTab", "ReadOnly"});
  P.Property("Revertable", &B::GetRevertable, &B::SetRevertable).Default(false);
  P.Property("Sorted", &C::GetLookupItemsSorted, &C::SetLookupItemsSorted).Default(false);
  DescribeSettingRows(P, rows, {"UseLeftAlignmentOnEditing", "ValidateOnEnter", "OnChange", "OnCloseUp"});
  P.Event("OnDrawItem", &B::GetOnDrawItem, &B::SetOnDrawItem);
  DescribeSettingRows(P, rows, {"OnEditValueChanged", "OnInitPopup"});
  P.Event("OnMeasureItem", &B::GetOnMeasureItem, &B::SetOnMeasureItem);
  DescribeSettingRows(P, rows, {"OnNewLookupDisplayText", "OnPopup", "OnValidate"});
}

// ==== The face ======================================================================================

TqvCustomComboBoxProperties* TqvCustomComboBoxViewData::ComboProperties() const {
  return static_cast<TqvCustomComboBoxProperties*>(GetProperties());
}

void TqvCustomComboBoxViewData::Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton,
                                          TShiftState AShift, TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TqvCustomDropDownEditViewData::Calculate(ACanvas, ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  auto* info = dynamic_cast<TqvCustomComboBoxViewInfo*>(AViewInfo);
  if (!info) return;
  auto* combo = dynamic_cast<TqvCustomComboBox*>(GetEdit());
  const bool drawn = ComboProperties()->GetDropDownListStyle() == lsFixedList && combo && combo->HasDrawItemHandler();
  info->SetDrawItemIndex(drawn ? combo->GetItemIndex() : -1);
  info->SetCustomDrawText(info->GetDrawItemIndex() != -1);
}

void TqvCustomComboBoxViewData::EditValueToDrawValue(TqvCanvas* ACanvas, const Variant& AEditValue,
                                                     TqvCustomEditViewInfo* AViewInfo) {
  TqvCustomDropDownEditViewData::EditValueToDrawValue(ACanvas, AEditValue, AViewInfo);
  auto* info = dynamic_cast<TqvCustomComboBoxViewInfo*>(AViewInfo);
  if (!info) return;
  TqvCustomComboBoxProperties* props = ComboProperties();
  const bool drawn = props->GetDropDownListStyle() == lsFixedList && props->GetOnDrawItem().Assigned();
  info->SetDrawItemIndex(drawn ? props->GetLookupItems()->IndexOf(VarToStr(AEditValue)) : -1);
  info->SetCustomDrawText(info->GetDrawItemIndex() != -1);
}

TqvCustomComboBoxViewInfo::TqvCustomComboBoxViewInfo() {
  SetDrawTextHandler([this](TqvCanvas* ACanvas, const TRect& ARect) { DrawComboItem(ACanvas, ARect); });
}

void TqvCustomComboBoxViewInfo::DrawComboItem(TqvCanvas* ACanvas, const TRect& ARect) {
  TOwnerDrawState state{odComboBoxEdit};
  if (IsFocused()) state << odSelected << odFocused;
  if (GetFont()) ACanvas->SetFont(GetFont());
  ACanvas->SetBrushColor(IsDrawnSelected() ? clHighlight : GetBackgroundColor());
  ACanvas->GetCurrentFont()->SetColor(IsDrawnSelected() ? clHighlightText : GetTextColor());
  PrepareFont(ACanvas);
  if (auto* combo = dynamic_cast<TqvCustomComboBox*>(GetEdit()))
    combo->DoDrawItem(ACanvas, drawItemIndex_, ARect, state);
  else if (auto* props = dynamic_cast<TqvCustomComboBoxProperties*>(GetProperties()))
    props->GetOnDrawItem()(nullptr, ACanvas, drawItemIndex_, ARect, state);
}

// ==== The popup =====================================================================================

void TqvComboBoxPopupWindow::CalculateSize() {
  TqvCustomEditPopupWindowViewInfo* info = GetViewInfo();
  info->SetGripCorner(3);
  IqvEditPopupOwner* owner = GetPopupOwner();
  if (owner) {
    TRect r;
    owner->GetPopupOwnerBounds(r);
    SetOwnerRect(r);
  }
  TRect e;
  info->GetClientExtent(e);
  TSize m, c{0, 0};
  GetMinSize(m);
  if (owner) owner->GetPopupContentSize(c);
  auto* edit = dynamic_cast<TqvCustomDropDownEdit*>(GetOwnerControl());
  const bool userSized = edit && edit->IsPopupResizedByUser() && GetSizeable();
  const Integer ownerWidth = GetOwnerRect().GetWidth();
  Integer w;
  if (userSized || (!GetAutoSize() && GetPreferredWidth() > 0))
    w = GetPreferredWidth();
  else if (GetAutoSize())
    w = std::max(e.Left + e.Right + c.cx, ownerWidth);
  else
    w = ownerWidth;
  if (GetSizeable() && GetMinWidth() > 0) w = std::max(w, GetMinWidth());
  Integer h = (!userSized && GetPreferredHeight() == 0) || (!GetSizeable() && GetAutoSize()) ? e.Top + e.Bottom + c.cy
                                                                                             : GetPreferredHeight();
  if (GetSizeable() && GetMinHeight() > 0) h = std::max(h, GetMinHeight());
  SetBounds(GetLeft(), GetTop(), std::max(w, m.cx), std::max(h, m.cy));
}

TqvCustomComboBoxListBox::TqvCustomComboBoxListBox(TComponent* AOwner) : TqvCustomEditListBox(AOwner) {
  SetStyle(lbOwnerDrawVariable);
}

TqvCustomComboBox* TqvCustomComboBoxListBox::ComboBox() const { return dynamic_cast<TqvCustomComboBox*>(GetEdit()); }

// Items drawn by a handler repaint whole when the list's width changes.
void TqvCustomComboBoxListBox::CreateParams(TCreateParams& Params) {
  TqvCustomEditListBox::CreateParams(Params);
  if (TqvCustomComboBox* combo = ComboBox(); combo && combo->HasDrawItemHandler())
    Params.WindowClass.style |= CS_HREDRAW;
}

void TqvCustomComboBoxListBox::GetItemText(Integer Index, String& Text) {
  Text.clear();
  if (TqvCustomComboBox* combo = ComboBox()) combo->GetComboLookupData()->GetItemText(Index, Text);
}

// The handler measures on the screen canvas in the list's font: the list's own canvas has a device
// context only while it draws an item.
Integer TqvCustomComboBoxListBox::GetItemHeight(Integer Index) {
  TqvCustomComboBox* combo = ComboBox();
  const Integer fixed = combo ? combo->GetActiveProperties()->GetItemHeight() : 0;
  Integer height = fixed > 0 ? fixed : TqvCustomEditListBox::GetItemHeight(Index);
  if (Index >= 0 && combo && combo->HasMeasureItemHandler()) {
    TqvScreenCanvas* canvas = SharedScreenCanvas();
    canvas->GetCanvas()->GetFont()->Assign(GetFont());
    combo->DoMeasureItem(Index, canvas, height);
  }
  return height;
}

void TqvCustomComboBoxListBox::MeasureItem(Integer Index, Integer& Height) { Height = GetItemHeight(Index); }

Integer TqvCustomComboBoxListBox::RowsHeight(Integer ACount) {
  Integer sum = 0;
  for (Integer i = 0; i < ACount; ++i) sum += GetItemHeight(i);
  return sum;
}

void TqvCustomComboBoxListBox::ListInitialized() {
  SetItemHeight(GetItemHeight(-1));
  TqvCustomComboBox* combo = ComboBox();
  SetStyle(combo && combo->HasMeasureItemHandler() ? lbOwnerDrawVariable : lbOwnerDrawFixed);
}

bool TqvCustomComboBoxListBox::CustomDrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  TqvCustomComboBox* combo = ComboBox();
  if (!combo || !combo->HasDrawItemHandler()) return false;
  combo->DoDrawItem(GetQvCanvas(), Index, Rect, State);
  return true;
}

// The list hot-tracks the item under the pointer, unless the highlight was just moved by a key or
// by code: then this move only clears the guard. A move where the pointer rested then is the
// windowing system's (a window shown or gone under the resting pointer) and leaves the guard.
// The pointer's own highlighting leaves no guard.
void TqvCustomComboBoxListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TqvCustomComboBox* combo = ComboBox();
  if (combo && combo->IsListMoveGuarded()) {
    if (!combo->IsListMoveAtGuardPoint(ClientToScreen(TPoint(X, Y)))) combo->SetListMoveGuard(false);
    return;
  }
  TqvCustomEditListBox::MouseMove(Shift, X, Y);
  if (combo) combo->SetListMoveGuard(false);
}

void TqvComboBoxListBox::SetItemIndex(Integer Value) {
  if (TqvCustomComboBox* combo = ComboBox()) combo->SetListMoveGuard(true);
  TqvCustomComboBoxListBox::SetItemIndex(Value);
}

void TqvComboBoxListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqvCustomComboBoxListBox::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const Integer index = ItemAtPos(TPoint(X, Y), true);
  TqvCustomComboBox* combo = ComboBox();
  if (index < 0 || !combo) return;
  // The list's own click on this release has already told the lookup the item.
  ReleaseCapture();
  SetItemIndex(index);
  combo->ClosePopup(qvcrEnter);
}

void TqvComboBoxListBox::Resize() {
  TqvCustomComboBoxListBox::Resize();
  if (TqvCustomComboBox* combo = ComboBox(); combo && combo->HasOpenPopup()) RepaintSizeGrip();
}

void TqvComboBoxLookupData::MeasureVisualArea(Integer AMaxHeight, Integer AMaxWidth, TSize& Size) {
  Size = TSize{0, 0};
  TqvCustomEditListBox* list = GetList();
  auto* combo = dynamic_cast<TqvCustomComboBox*>(GetEdit());
  if (!list || !combo) return;
  const Integer count = GetItemCount();
  Integer widest = 0;
  for (Integer i = 0; i < count; ++i) widest = std::max(widest, list->GetItemWidth(i));
  list->SetScrollWidth(0);
  list->SetScrollWidth(widest + 4);
  // The size with the first Rows rows: a vertical scroll bar when rows are left out, a horizontal
  // one when that is wider than AMaxWidth.
  auto sizeOf = [&](Integer Rows) {
    TSize s{widest + 4 + (count > Rows ? GetSystemMetrics(SM_CXVSCROLL) : 0), list->RowsHeight(Rows)};
    if (AMaxWidth > 0 && s.cx > AMaxWidth) s.cy += GetSystemMetrics(SM_CYHSCROLL);
    return s;
  };
  Integer rows = std::min(count, combo->GetActiveProperties()->GetDropDownRows());
  // The height limit wins over the rows asked for: rows are left out until the rest fit.
  while (AMaxHeight > 0 && rows > 0 && sizeOf(rows).cy > AMaxHeight) --rows;
  Size = sizeOf(rows);
}

// The list is drawn in the look of the editor's popup, which follows the editor's buttons.
void TqvComboBoxLookupData::CreateListControl(TWinControl* AParent) {
  TqvCustomTextEditLookupData::CreateListControl(AParent);
  auto* combo = dynamic_cast<TqvCustomComboBox*>(GetEdit());
  if (TqvCustomEditListBox* list = GetList(); list && combo)
    list->GetLookAndFeel()->SetMaster(combo->GetPopupLookAndFeel());
}

bool TqvComboBoxLookupData::AllowVisualAreaResize(TSize& Size, Integer AMaxHeight) {
  TqvCustomEditListBox* list = GetList();
  if (!list || (Size.cx == list->GetWidth() && Size.cy == list->GetHeight())) return true;
  const Integer limit = AMaxHeight > 0 ? AMaxHeight : std::numeric_limits<Integer>::max();
  const Integer vBar = GetSystemMetrics(SM_CXVSCROLL), hBar = GetSystemMetrics(SM_CYHSCROLL);
  const Integer count = GetItemCount();
  // The height of the first rows, with a horizontal bar when the list is narrower than its widest
  // item (less the vertical bar when more rows follow).
  auto heightOf = [&](Integer sum, bool more, bool& withBar) {
    withBar = list->GetScrollWidth() > Size.cx - (more ? vBar : 0);
    return sum + (withBar ? hBar : 0);
  };
  Integer sum = 0, h = 0;
  bool more = false, withBar = false;
  for (Integer i = 0; i < count; ++i) {
    const Integer row = list->GetItemHeight(i);
    more = i + 1 < count;
    h = heightOf(sum + row, more, withBar);
    if (h <= limit && h <= Size.cy) {
      sum += row;
      if (h == Size.cy) break;
      continue;
    }
    if (h > limit || Size.cy >= list->GetHeight()) {
      more = true;
      h = heightOf(sum, more, withBar);
    } else {
      sum += row;
    }
    break;
  }
  Size.cy = h;
  Size.cx = std::max(Size.cx, (more ? vBar : 0) + (withBar ? vBar : 0));
  return true;
}

// ==== The editor ====================================================================================

void TqvCustomComboBoxInnerEdit::DescribeMessages(TMessageMapBuilder<TqvCustomComboBoxInnerEdit>& M) {
  M.On<&TqvCustomComboBoxInnerEdit::WMLButtonUp>(WM_LBUTTONUP);
}

void TqvCustomComboBoxInnerEdit::WMLButtonUp(TMessage& Message) {
  SetControlState(GetControlState() >> csClicked);
  InheritedMessage<TqvCustomComboBoxInnerEdit>(Message);
}

TqvCustomComboBox::TqvCustomComboBox(TComponent* AOwner, bool AIsInplace) : TqvCustomDropDownEdit(AOwner, AIsInplace) {
  SetControlStyle(GetControlStyle() >> csClickEvents);
}

void TqvCustomComboBox::DescribeMessages(TMessageMapBuilder<TqvCustomComboBox>& M) {
  M.On<&TqvCustomComboBox::WMLButtonUp>(WM_LBUTTONUP);
}

void TqvCustomComboBox::WMLButtonUp(TMessage& Message) {
  SetControlState(GetControlState() >> csClicked);
  InheritedMessage<TqvCustomComboBox>(Message);
}

void TqvCustomComboBox::DoDrawItem(TqvCanvas* ACanvas, Integer AIndex, const TRect& ARect, TOwnerDrawState AState) {
  GetProperties()->GetOnDrawItem()(this, ACanvas, AIndex, ARect, AState);
  if (GetActiveProperties() != GetProperties())
    GetActiveProperties()->GetOnDrawItem()(this, ACanvas, AIndex, ARect, AState);
}

void TqvCustomComboBox::DoMeasureItem(Integer AIndex, TqvCanvas* ACanvas, Integer& AHeight) {
  GetProperties()->GetOnMeasureItem()(this, AIndex, ACanvas, AHeight);
  if (GetActiveProperties() != GetProperties())
    GetActiveProperties()->GetOnMeasureItem()(this, AIndex, ACanvas, AHeight);
}

bool TqvCustomComboBox::HasDrawItemHandler() {
  return GetProperties()->GetOnDrawItem().Assigned() || GetActiveProperties()->GetOnDrawItem().Assigned();
}

bool TqvCustomComboBox::HasMeasureItemHandler() {
  return GetProperties()->GetOnMeasureItem().Assigned() || GetActiveProperties()->GetOnMeasureItem().Assigned();
}

void TqvCustomComboBox::SyncLookupWithText() {
  if (GetActiveProperties()->UsesLookupData()) GetLookupData()->SyncWithEditText();
}

void TqvCustomComboBox::Activate(TqvCustomEditData*& AEditData) {
  TqvCustomDropDownEdit::Activate(AEditData);
  SyncLookupWithText();
}

TqvComboBoxLookupData* TqvCustomComboBox::GetComboLookupData() {
  return static_cast<TqvComboBoxLookupData*>(static_cast<TqvCustomTextEditLookupData*>(GetLookupData()->GetInstance()));
}

bool TqvCustomComboBox::CanDropDown() { return !GetLookupData() || !GetLookupData()->IsEmpty(); }

void TqvCustomComboBox::GetPopupContentSize(TSize& ASize) {
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  TRect e;
  popup->GetViewInfo()->GetClientExtent(e);
  TRect r;
  GetPopupOwnerBounds(r);
  if (GetParent()) {
    const TPoint origin = GetParent()->ClientToScreen(TPoint(0, 0));
    OffsetRect(r, origin.X, origin.Y);
  }
  TqvCustomComboBoxProperties* props = GetActiveProperties();
  TRect wa;
  GetWorkAreaAt(r.GetTopLeft(), wa);
  Integer maxWidth;
  if (props->GetPopupSizeable() || props->GetPopupAutoSize())
    maxWidth = wa.GetWidth() - e.Left - e.Right;
  else
    maxWidth = (props->GetPopupWidth() > 0 ? props->GetPopupWidth() : r.GetWidth()) - e.Left - e.Right;
  // The popup opens above or below the editor, where there is more room.
  const Integer above = r.Top - wa.Top + (popup->GetShadow() ? qvPopupShadowSize : 0);
  const Integer below = wa.Bottom - r.Bottom;
  const Integer maxHeight = std::max(above, below) - e.Top - e.Bottom;
  GetComboLookupData()->MeasureVisualArea(std::max(maxHeight, 1), maxWidth, ASize);
}

void TqvCustomComboBox::SetupPopupWindow() {
  TqvCustomDropDownEdit::SetupPopupWindow();
  GetPopupWindow()->SetSysPanel(GetActiveProperties()->GetPopupSizeable());
}

void TqvCustomComboBox::PopupWindowShowed(TObject* Sender) {
  // A popup handler may free the combo box, and its popup with it.
  if (!Survives(this, [&] { TqvCustomDropDownEdit::PopupWindowShowed(Sender); })) return;
  TPoint cursor;
  GetCursorPos(&cursor);
  if (dynamic_cast<TWinControl*>(GetLookupData()->GetListControl()) && GetLookupData()->ContainsScreenPoint(cursor))
    SetListMoveGuard(true);
}

// A combo box's editing style is never tesNoEdit, so completion is off only for free text without
// incremental search; then a text change while the list is about to show re-selects too.
bool TqvCustomComboBox::ShouldSyncLookup() {
  if (IsLookupUpdating()) return false;
  if (HasOpenPopup()) return true;
  const TqvTextEditingStyle style = GetActiveProperties()->GetEditingStyle();
  const bool completes = style != tesEdit || GetActiveProperties()->GetIncrementalSearch();
  MSG request;
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  if (!completes && popup && popup->HandleAllocated() &&
      PeekOwnMessage(request, popup->GetHandle(), QV_SHOWPOPUP, QV_SHOWPOPUP))
    return true;
  return style == tesEditList || style == tesFixedList;
}

// The change handlers run once the list follows the text; they may free the combo box.
void TqvCustomComboBox::InnerEditChanged(TObject* Sender) {
  HoldChangeEvents([&] {
    IqvTextEditLookupData* lookup = GetLookupData();
    const Variant before = lookup->GetSelectedKey();
    LockClick(true);
    auto unlockClick = Finally([&] {
      LockClick(false);
      if (!VariantsEqual(before, lookup->GetSelectedKey())) MarkUserChange();
    });
    TqvCustomDropDownEdit::InnerEditChanged(Sender);
    if (ShouldSyncLookup()) SyncLookupWithText();
  });
}

void TqvCustomComboBox::DblClick() {
  TqvCustomDropDownEdit::DblClick();
  if (HasOpenPopup() || !GetActiveProperties()->GetRevertable()) return;
  IqvTextEditLookupData* lookup = GetLookupData();
  LockChangeEvents(true, true);
  auto unlockChangeEvents = Finally([&] { LockChangeEvents(false); });
  const Variant before = lookup->GetSelectedKey();
  lookup->MoveSelection(2, true);
  if (!VariantsEqual(before, lookup->GetSelectedKey()) && CanPostEditValue() &&
      GetActiveProperties()->GetImmediatePost() && ValidateEdit(true))
    PostEditValue(false);
}

// A press on the editor (its button, or the text of a fixed list) dragged into the open list is
// handed to the list as a press there, so the list tracks the mouse and a release chooses.
void TqvCustomComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TqvCustomDropDownEdit::MouseMove(Shift, X, Y);
  if (!HandleAllocated() || GetCapture() != GetHandle() || !HasOpenPopup()) return;
  auto* list = dynamic_cast<TWinControl*>(GetLookupData()->GetListControl());
  if (!list) return;
  const TPoint screen = ClientToScreen(TPoint(X, Y));
  TqvCustomEditPopupWindow* popup = GetPopupWindow();
  if (!PtInRect(popup->GetViewInfo()->GetClientRect(), popup->ScreenToClient(screen)) ||
      !GetLookupData()->ContainsScreenPoint(screen))
    return;
  const TPoint p = list->ScreenToClient(screen);
  SendMessage(list->GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(p.X, p.Y));
}

void TqvComboBox::DescribePublished(TPublishedInfo& P) {
  DescribeTextEditPublished<TqvComboBox>(P);
  P.Property("ItemIndex", &TqvComboBox::GetItemIndex, &TqvComboBox::SetItemIndex).Stored(false);
}

// ==== The filter helper =============================================================================

const TqvFilterComboBoxHelper qvFilterComboBoxHelper;

TClass TqvFilterComboBoxHelper::FilterEditorClass() const { return TqvComboBox::StaticClass(); }

void TqvFilterComboBoxHelper::PrepareFilterProperties(TqvCustomEditProperties* AProperties,
                                                      TqvCustomEditProperties* ASourceProperties,
                                                      bool AKeepButtons) const {
  TqvFilterDropDownEditHelper::PrepareFilterProperties(AProperties, ASourceProperties, AKeepButtons);
  auto* properties = dynamic_cast<TqvCustomComboBoxProperties*>(AProperties);
  if (!properties) return;
  properties->SetButtonGlyph(nullptr);
  properties->SetDropDownRows(8);
  properties->SetDropDownListStyle(lsEditList);
  properties->SetImmediateDropDown(false);
  properties->SetPopupAlignment(taLeftJustify);
  properties->SetRevertable(false);
}
