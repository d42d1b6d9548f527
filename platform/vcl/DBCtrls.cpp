#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/DBCtrls.h"

#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TFieldDataLink)
VCL_IMPLEMENT_CLASS(TDBEdit)
VCL_IMPLEMENT_MESSAGES(TDBEdit)
VCL_IMPLEMENT_CLASS(TDBText)
VCL_IMPLEMENT_MESSAGES(TDBText)
VCL_IMPLEMENT_CLASS(TDBMemo)
VCL_IMPLEMENT_MESSAGES(TDBMemo)
VCL_IMPLEMENT_CLASS(TDBCheckBox)
VCL_IMPLEMENT_MESSAGES(TDBCheckBox)
VCL_IMPLEMENT_CLASS(TDBComboBox)
VCL_IMPLEMENT_MESSAGES(TDBComboBox)
VCL_IMPLEMENT_CLASS(TNavButton)
VCL_IMPLEMENT_CLASS(TDBNavigator)

namespace {
constexpr WideChar KeyBackspace = 8, KeyEnter = 13, KeyEscape = 27;

bool IsTyping(WideChar Key) { return Key == KeyBackspace || Key >= 32; }

// Writes the control's value before the focus leaves it; a value the field refuses keeps the focus
// on the control so that the user can correct it.
void UpdateOnExit(TWinControl* Control, TFieldDataLink* Link) {
  auto refocus = OnFailure([&] {
    if (Control->CanFocus()) Control->SetFocus();
  });
  Link->UpdateRecord();
}

// Whether Text is one of the ';'-separated Values (case-insensitive).
bool InValueList(const String& Text, const String& Values) {
  for (const String& v : SplitFieldNames(Values))
    if (SameText(v, Text)) return true;
  return false;
}

String FirstValue(const String& Values) {
  auto list = SplitFieldNames(Values);
  return list.empty() ? String() : list.front();
}
}  // namespace

// ==== TFieldDataLink =============================================================================

bool OkToChangeFieldAlignment(TField* AField, TAlignment) { return !dynamic_cast<TNumericField*>(AField); }

bool DBUseRightToLeftAlignment(TControl* AControl, TField* AField) {
  TAlignment alignment = AField ? AField->GetAlignment() : taLeftJustify;
  return AControl && AControl->UseRightToLeftAlignment() && OkToChangeFieldAlignment(AField, alignment);
}

void TFieldDataLink::SetFieldName(const String& Value) {
  if (Value == fieldName_) return;
  fieldName_ = Value;
  UpdateField();
}

bool TFieldDataLink::CanModify() const { return !GetReadOnly() && field_ && field_->CanModify(); }

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return GetEditing();
}

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::UpdateField() {
  TDataSet* ds = GetDataSet();
  SetField(GetActive() && !fieldName_.empty() ? GetFieldProperty(ds, control_, fieldName_) : nullptr);
}

void TFieldDataLink::SetField(TField* Value) {
  if (Value == field_) return;
  field_ = Value;
  EditingChanged();
  RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (onActiveChange_) onActiveChange_(this);
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::EditingChanged() {
  if (onEditingChange_) onEditingChange_(this);
}

void TFieldDataLink::RecordChanged(TField* Field) {
  if (Field && Field != field_) return;
  if (onDataChange_) onDataChange_(this);
  modified_ = false;
}

void TFieldDataLink::UpdateData() {
  if (!modified_) return;
  if (field_ && onUpdateData_) onUpdateData_(this);
  modified_ = false;
}

void TFieldDataLink::FocusControl(TField*& Field) {
  auto* control = dynamic_cast<TWinControl*>(control_);
  if (!Field || Field != field_ || !control || !control->CanFocus()) return;
  Field = nullptr;
  control->SetFocus();
}

// ==== TDBEdit ====================================================================================

TDBEdit::TDBEdit(TComponent* AOwner) : TFieldDataControl(AOwner) {
  GetDataLink()->SetOnDataChange(TNotifyEvent::Bind<&TDBEdit::DataChange>(this));
  GetDataLink()->SetOnEditingChange(TNotifyEvent::Bind<&TDBEdit::EditingChange>(this));
  GetDataLink()->SetOnUpdateData(TNotifyEvent::Bind<&TDBEdit::UpdateData>(this));
  TCustomEdit::SetReadOnly(true);
}

void TDBEdit::DescribePublished(TPublishedInfo& P) {
  P.Property("DataField", &TDBEdit::GetDataField, &TDBEdit::SetDataField);
  P.Property("DataSource", &TDBEdit::GetDataSource, &TDBEdit::SetDataSource);
  P.Property("ReadOnly", &TDBEdit::GetReadOnly, &TDBEdit::SetReadOnly).Default(false);
}

void TDBEdit::DescribeMessages(TMessageMapBuilder<TDBEdit>& M) {
  M.On<&TDBEdit::CMEnter>(CM_ENTER)
      .On<&TDBEdit::CMExit>(CM_EXIT)
      .On<&TDBEdit::CMGetDataLink>(CM_GETDATALINK)
      .On<&TDBEdit::WMPaste>(WM_PASTE)
      .On<&TDBEdit::WMCut>(WM_CUT);
}

void TDBEdit::ShowField() {
  TField* f = GetField();
  if (!f) {
    SetEditMask("");
    SetEditText(GetComponentState().Contains(csDesigning) ? GetName() : String());
    return;
  }
  SetEditMask(f->GetEditMask());
  SetMaxLength(dynamic_cast<TStringField*>(f) && !IsMasked() ? f->GetSize() : 0);
  if (focused_ && GetDataLink()->CanModify())
    SetText(f->GetText());
  else
    SetEditText(f->GetDisplayText());
  SetModified(false);
}

void TDBEdit::DataChange(TObject*) { ShowField(); }

void TDBEdit::EditingChange(TObject*) { TCustomEdit::SetReadOnly(!GetDataLink()->GetEditing()); }

void TDBEdit::UpdateData(TObject*) {
  ValidateEdit();
  GetField()->SetText(GetText());
}

void TDBEdit::Change() {
  GetDataLink()->Modified();
  TCustomMaskEdit::Change();
}

bool TDBEdit::EditCanModify() { return GetDataLink()->Edit(); }

void TDBEdit::Reset() {
  GetDataLink()->Reset();
  SelectAll();
}

void TDBEdit::KeyDown(Word& Key, TShiftState Shift) {
  bool deleting = Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift));
  if (deleting && !GetDataLink()->Edit()) Key = 0;
  TCustomMaskEdit::KeyDown(Key, Shift);
}

void TDBEdit::KeyPress(WideChar& Key) {
  TField* f = GetField();
  if (Key >= 32 && f && !f->IsValidChar(Key)) {
    MessageBeep(0);
    Key = 0;
  }
  if (Key == KeyEnter) {
    GetDataLink()->UpdateRecord();
    SelectAll();
    Key = 0;
  } else if (Key == KeyEscape) {
    Reset();
    Key = 0;
  } else if (IsTyping(Key) && !GetDataLink()->Edit()) {
    Key = 0;
  }
  if (Key) TCustomMaskEdit::KeyPress(Key);
}

void TDBEdit::CMEnter(TMessage& Message) {
  focused_ = true;
  ShowField();
  InheritedMessage<TDBEdit>(Message);
}

void TDBEdit::CMExit(TMessage& Message) {
  UpdateOnExit(this, GetDataLink());
  focused_ = false;
  ShowField();
  InheritedMessage<TDBEdit>(Message);
}

// Pasting and cutting change the text without a key press: they put the dataset in edit first.
void TDBEdit::WMPaste(TMessage& Message) {
  if (GetDataLink()->Edit()) InheritedMessage<TDBEdit>(Message);
}

void TDBEdit::WMCut(TMessage& Message) {
  if (GetDataLink()->Edit()) InheritedMessage<TDBEdit>(Message);
}

// ==== TDBText ====================================================================================

TDBText::TDBText(TComponent* AOwner) : TFieldDataControl(AOwner) {
  GetDataLink()->SetOnDataChange(TNotifyEvent::Bind<&TDBText::DataChange>(this));
  SetAutoSize(false);
  SetShowAccelChar(false);
}

void TDBText::DescribePublished(TPublishedInfo& P) {
  P.Property("DataField", &TDBText::GetDataField, &TDBText::SetDataField);
  P.Property("DataSource", &TDBText::GetDataSource, &TDBText::SetDataSource);
  P.Property("AutoSize", &TDBText::GetAutoSize, &TDBText::SetAutoSize).Default(false);
  P.Property("ShowAccelChar", &TDBText::GetShowAccelChar, &TDBText::SetShowAccelChar).Default(false);
  P.Property("Caption", &TDBText::GetCaption, &TDBText::SetCaption).Stored(false);
}

void TDBText::DescribeMessages(TMessageMapBuilder<TDBText>& M) { M.On<&TDBText::CMGetDataLink>(CM_GETDATALINK); }

String TDBText::GetLabelText() {
  if (TField* f = GetField()) return f->GetDisplayText();
  return GetComponentState().Contains(csDesigning) ? GetName() : String();
}

void TDBText::DataChange(TObject*) { Perform(CM_TEXTCHANGED); }

// ==== TDBMemo ====================================================================================

TDBMemo::TDBMemo(TComponent* AOwner) : TFieldDataControl(AOwner) {
  GetDataLink()->SetOnDataChange(TNotifyEvent::Bind<&TDBMemo::DataChange>(this));
  GetDataLink()->SetOnEditingChange(TNotifyEvent::FromFunction(
      [this](TObject*) { TCustomEdit::SetReadOnly(!GetDataLink()->GetEditing() || !memoLoaded_); }));
  GetDataLink()->SetOnUpdateData(TNotifyEvent::Bind<&TDBMemo::UpdateData>(this));
  TCustomEdit::SetReadOnly(true);
}

void TDBMemo::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoDisplay", &TDBMemo::GetAutoDisplay, &TDBMemo::SetAutoDisplay).Default(true);
  P.Property("DataField", &TDBMemo::GetDataField, &TDBMemo::SetDataField);
  P.Property("DataSource", &TDBMemo::GetDataSource, &TDBMemo::SetDataSource);
  P.Property("ReadOnly", &TDBMemo::GetReadOnly, &TDBMemo::SetReadOnly).Default(false);
}

void TDBMemo::DescribeMessages(TMessageMapBuilder<TDBMemo>& M) {
  M.On<&TDBMemo::CMExit>(CM_EXIT).On<&TDBMemo::CMGetDataLink>(CM_GETDATALINK);
}

void TDBMemo::SetAutoDisplay(bool Value) {
  if (Value == autoDisplay_) return;
  autoDisplay_ = Value;
  if (Value) LoadMemo();
}

void TDBMemo::LoadMemo() {
  TField* f = GetField();
  if (memoLoaded_ || !f) return;
  showing_ = true;
  SetText(f->GetAsString());
  showing_ = false;
  memoLoaded_ = true;
  TCustomEdit::SetReadOnly(!GetDataLink()->GetEditing());
}

void TDBMemo::DataChange(TObject*) {
  memoLoaded_ = false;
  TField* f = GetField();
  if (f && autoDisplay_) return LoadMemo();
  showing_ = true;
  SetText(f ? "(" + f->GetDisplayLabel() + ")" : String());
  showing_ = false;
  TCustomEdit::SetReadOnly(true);
}

void TDBMemo::UpdateData(TObject*) { GetField()->SetAsString(GetText()); }

void TDBMemo::Change() {
  if (!showing_) GetDataLink()->Modified();
  TCustomMemo::Change();
}

void TDBMemo::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_DELETE && (!memoLoaded_ || !GetDataLink()->Edit())) Key = 0;
  TCustomMemo::KeyDown(Key, Shift);
}

void TDBMemo::KeyPress(WideChar& Key) {
  if (!memoLoaded_) {
    if (Key == KeyEnter) LoadMemo();
    Key = 0;
  } else if (Key == KeyEscape) {
    GetDataLink()->Reset();
    Key = 0;
  } else if (IsTyping(Key) || Key == KeyEnter || Key == '\t') {
    if (!GetDataLink()->Edit()) Key = 0;
  }
  if (Key) TCustomMemo::KeyPress(Key);
}

void TDBMemo::DblClick() {
  LoadMemo();
  TCustomMemo::DblClick();
}

void TDBMemo::CMExit(TMessage& Message) {
  UpdateOnExit(this, GetDataLink());
  InheritedMessage<TDBMemo>(Message);
}

// ==== TDBCheckBox ================================================================================

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TFieldDataControl(AOwner) {
  GetDataLink()->SetOnDataChange(TNotifyEvent::Bind<&TDBCheckBox::DataChange>(this));
  GetDataLink()->SetOnUpdateData(TNotifyEvent::Bind<&TDBCheckBox::UpdateData>(this));
  SetState(cbUnchecked);
}

void TDBCheckBox::DescribePublished(TPublishedInfo& P) {
  P.Property("DataField", &TDBCheckBox::GetDataField, &TDBCheckBox::SetDataField);
  P.Property("DataSource", &TDBCheckBox::GetDataSource, &TDBCheckBox::SetDataSource);
  P.Property("ReadOnly", &TDBCheckBox::GetReadOnly, &TDBCheckBox::SetReadOnly).Default(false);
  P.Property("ValueChecked", &TDBCheckBox::GetValueChecked, &TDBCheckBox::SetValueChecked).Stored([](TDBCheckBox* c) {
    return c->GetValueChecked() != "True";
  });
  P.Property("ValueUnchecked", &TDBCheckBox::GetValueUnchecked, &TDBCheckBox::SetValueUnchecked)
      .Stored([](TDBCheckBox* c) { return c->GetValueUnchecked() != "False"; });
}

void TDBCheckBox::DescribeMessages(TMessageMapBuilder<TDBCheckBox>& M) {
  M.On<&TDBCheckBox::CMExit>(CM_EXIT).On<&TDBCheckBox::CMGetDataLink>(CM_GETDATALINK);
}

void TDBCheckBox::SetValueChecked(const String& Value) {
  valueChecked_ = Value;
  DataChange(nullptr);
}

void TDBCheckBox::SetValueUnchecked(const String& Value) {
  valueUnchecked_ = Value;
  DataChange(nullptr);
}

TCheckBoxState TDBCheckBox::GetFieldState() const {
  TField* f = GetField();
  if (!f) return cbUnchecked;
  if (f->IsNull()) return cbGrayed;
  if (f->GetDataType() == ftBoolean) return f->GetAsBoolean() ? cbChecked : cbUnchecked;
  String text = f->GetText();
  if (InValueList(text, valueChecked_)) return cbChecked;
  if (InValueList(text, valueUnchecked_)) return cbUnchecked;
  return cbGrayed;
}

void TDBCheckBox::DataChange(TObject*) { SetState(GetFieldState()); }

void TDBCheckBox::UpdateData(TObject*) {
  TField* f = GetField();
  TCheckBoxState state = GetState();
  if (state == cbGrayed)
    f->Clear();
  else if (f->GetDataType() == ftBoolean)
    f->SetAsBoolean(state == cbChecked);
  else
    f->SetText(FirstValue(state == cbChecked ? valueChecked_ : valueUnchecked_));
}

void TDBCheckBox::Toggle() {
  if (!GetDataLink()->Edit()) return;
  TCustomCheckBox::Toggle();
  GetDataLink()->Modified();
}

void TDBCheckBox::CMExit(TMessage& Message) {
  UpdateOnExit(this, GetDataLink());
  InheritedMessage<TDBCheckBox>(Message);
}

// ==== TDBComboBox ================================================================================

TDBComboBox::TDBComboBox(TComponent* AOwner) : TFieldDataControl(AOwner) {
  GetDataLink()->SetOnDataChange(TNotifyEvent::Bind<&TDBComboBox::DataChange>(this));
  GetDataLink()->SetOnUpdateData(TNotifyEvent::Bind<&TDBComboBox::UpdateData>(this));
}

void TDBComboBox::DescribePublished(TPublishedInfo& P) {
  P.Property("DataField", &TDBComboBox::GetDataField, &TDBComboBox::SetDataField);
  P.Property("DataSource", &TDBComboBox::GetDataSource, &TDBComboBox::SetDataSource);
  P.Property("ReadOnly", &TDBComboBox::GetReadOnly, &TDBComboBox::SetReadOnly).Default(false);
}

void TDBComboBox::DescribeMessages(TMessageMapBuilder<TDBComboBox>& M) {
  M.On<&TDBComboBox::CMExit>(CM_EXIT).On<&TDBComboBox::CMGetDataLink>(CM_GETDATALINK);
}

// The items are usually given after the field (descriptions list properties by name): the window
// shows the field's item once everything is there.
void TDBComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  DataChange(nullptr);
}

void TDBComboBox::DataChange(TObject*) {
  TField* f = GetField();
  showing_ = true;
  String text = f ? f->GetText() : String();
  Integer index = GetItems()->IndexOf(text);
  SetItemIndex(index);
  if (index < 0 && GetStyle() != csDropDownList) SetText(text);
  showing_ = false;
}

void TDBComboBox::UpdateData(TObject*) { GetField()->SetText(GetText()); }

// A choice the dataset refuses (read-only, no AutoEdit) puts the field's text back. Going into
// edit state shows the record again, so the choice is put back after it.
void TDBComboBox::TextChosen() {
  if (showing_) return;
  String chosen = GetText();
  Integer index = GetItemIndex();
  if (!GetDataLink()->Edit()) return GetDataLink()->Reset();
  if (GetText() != chosen) {
    showing_ = true;
    SetItemIndex(index);
    if (index < 0) SetText(chosen);
    showing_ = false;
  }
  GetDataLink()->Modified();
}

void TDBComboBox::Change() {
  TextChosen();
  TCustomComboBox::Change();
}

void TDBComboBox::Select() {
  TextChosen();
  TCustomComboBox::Select();
}

void TDBComboBox::KeyPress(WideChar& Key) {
  if (Key == KeyEnter) {
    GetDataLink()->UpdateRecord();
    Key = 0;
  } else if (Key == KeyEscape) {
    GetDataLink()->Reset();
    Key = 0;
  } else if (IsTyping(Key) && !GetDataLink()->Edit()) {
    Key = 0;
  }
  if (Key) TCustomComboBox::KeyPress(Key);
}

void TDBComboBox::CMExit(TMessage& Message) {
  UpdateOnExit(this, GetDataLink());
  InheritedMessage<TDBComboBox>(Message);
}

// ==== TDBNavigator ===============================================================================

void TNavDataLink::ActiveChanged() { navigator_->UpdateButtons(); }
void TNavDataLink::DataSetChanged() { navigator_->UpdateButtons(); }
void TNavDataLink::EditingChanged() { navigator_->UpdateButtons(); }

namespace {
const char* const DefaultHints[TDBNavigator::ButtonCount] = {
    "First record",  "Prior record", "Next record", "Last record", "Insert record",
    "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data"};

const char* const ButtonNames[TDBNavigator::ButtonCount] = {"First",  "Prior", "Next", "Last",   "Insert",
                                                            "Delete", "Edit",  "Post", "Cancel", "Refresh"};

// Each glyph is a few filled shapes on a 9 x 9 grid centred on the button.
using TGlyphShape = std::vector<TPoint>;
std::vector<TGlyphShape> GlyphShapes(TNavigateBtn Button) {
  switch (Button) {
    case nbFirst: return {{{0, 0}, {1, 0}, {1, 8}, {0, 8}}, {{7, 0}, {7, 8}, {3, 4}}};
    case nbPrior: return {{{6, 0}, {6, 8}, {2, 4}}};
    case nbNext: return {{{2, 0}, {2, 8}, {6, 4}}};
    case nbLast: return {{{1, 0}, {1, 8}, {5, 4}}, {{7, 0}, {8, 0}, {8, 8}, {7, 8}}};
    case nbInsert: return {{{3, 0}, {5, 0}, {5, 8}, {3, 8}}, {{0, 3}, {8, 3}, {8, 5}, {0, 5}}};
    case nbDelete: return {{{0, 3}, {8, 3}, {8, 5}, {0, 5}}};
    case nbEdit: return {{{0, 7}, {8, 7}, {4, 1}}};
    case nbPost: return {{{0, 4}, {3, 7}, {8, 2}, {8, 4}, {3, 8}, {0, 6}}};
    case nbCancel: return {{{0, 1}, {1, 0}, {8, 7}, {7, 8}}, {{7, 0}, {8, 1}, {1, 8}, {0, 7}}};
    case nbRefresh: return {{{0, 2}, {6, 2}, {6, 0}, {8, 3}, {6, 6}, {6, 4}, {2, 4}, {2, 8}, {0, 8}}};
  }
  return {};
}
}  // namespace

TNavButton::TNavButton(TDBNavigator* Navigator, TNavigateBtn Index)
    : TSpeedButton(Navigator), navigator_(Navigator), index_(Index) {
  SetName(String("Btn") + ButtonNames[Index]);
  SetHint(DefaultHints[Index]);
  SetParent(Navigator);
}

void TNavButton::Click() {
  TSpeedButton::Click();
  navigator_->BtnClick(index_);
}

void TNavButton::Paint() {
  TSpeedButton::Paint();
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  Integer pressed = GetDown() ? 1 : 0;
  TPoint origin{(r.GetWidth() - 9) / 2 + pressed, (r.GetHeight() - 9) / 2 + pressed};
  TColor color = GetEnabled() ? clBlack : clGrayText;
  c->GetPen()->SetColor(color);
  c->GetBrush()->SetColor(color);
  for (TGlyphShape shape : GlyphShapes(index_)) {
    for (TPoint& p : shape) p = TPoint{p.X + origin.X, p.Y + origin.Y};
    c->Polygon(shape);
  }
}

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TDataLinkControl(AOwner, std::make_unique<TNavDataLink>(this)), hints_(std::make_unique<TStringList>()) {
  SetControlStyle(GetControlStyle() >> csAcceptsControls >> csSetCaption);
  SetBevelOuter(bvNone);
  for (Integer i = 0; i < ButtonCount; ++i) {
    buttons_[i] = new TNavButton(this, static_cast<TNavigateBtn>(i));
    visibleButtons_ << static_cast<TNavigateBtn>(i);
  }
  hints_->SetOnChange(TNotifyEvent::Bind<&TDBNavigator::HintsChanged>(this));
  SetBounds(0, 0, 241, 25);
  UpdateButtons();
}

void TDBNavigator::DescribePublished(TPublishedInfo& P) {
  P.Property("DataSource", &TDBNavigator::GetDataSource, &TDBNavigator::SetDataSource);
  P.Property("VisibleButtons", &TDBNavigator::GetVisibleButtons, &TDBNavigator::SetVisibleButtons)
      .Default(TButtonSet{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh});
  P.Property("ConfirmDelete", &TDBNavigator::GetConfirmDelete, &TDBNavigator::SetConfirmDelete).Default(true);
  P.Property("Flat", &TDBNavigator::GetFlat, &TDBNavigator::SetFlat).Default(false);
  P.Property("Hints", &TDBNavigator::GetHints, &TDBNavigator::SetHints);
  P.Property("Caption", &TDBNavigator::GetCaption, &TDBNavigator::SetCaption).Stored(false);
  P.Event("BeforeAction", &TDBNavigator::GetBeforeAction, &TDBNavigator::SetBeforeAction);
  P.Event("OnClick", &TDBNavigator::GetOnClick, &TDBNavigator::SetOnClick);
}

void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
  TDataLinkControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The buttons go first when the navigator is destroyed; the link may still report after that.
  for (TNavButton*& b : buttons_)
    if (b == AComponent) b = nullptr;
}

void TDBNavigator::SetVisibleButtons(TButtonSet Value) {
  visibleButtons_ = Value;
  for (TNavButton* b : buttons_) b->SetVisible(Value.Contains(b->GetIndex()));
  LayoutButtons();
}

void TDBNavigator::SetFlat(bool Value) {
  flat_ = Value;
  for (TNavButton* b : buttons_) b->SetFlat(Value);
}

void TDBNavigator::HintsChanged(TObject*) {
  for (Integer i = 0; i < ButtonCount; ++i)
    buttons_[i]->SetHint(i < hints_->GetCount() && !hints_->Get(i).empty() ? hints_->Get(i) : String(DefaultHints[i]));
}

void TDBNavigator::Resize() {
  TCustomPanel::Resize();
  LayoutButtons();
}

// The visible buttons share the width; the first ones take the pixels left over.
void TDBNavigator::LayoutButtons() {
  Integer count = 0;
  for (TNavButton* b : buttons_) count += b && b->GetVisible() ? 1 : 0;
  if (count == 0) return;
  Integer width = GetClientWidth() / count, extra = GetClientWidth() % count, x = 0;
  for (TNavButton* b : buttons_) {
    if (!b || !b->GetVisible()) continue;
    Integer w = width + (extra-- > 0 ? 1 : 0);
    b->SetBounds(x, 0, w, GetClientHeight());
    x += w;
  }
}

bool TDBNavigator::ButtonEnabled(TDataSet* DataSet, TNavigateBtn Index) const {
  if (!GetEnabled() || !GetDataLink()->GetActive()) return false;
  bool inserting = DataSet->GetState() == dsInsert;
  bool editing = inserting || DataSet->GetState() == dsEdit;
  bool canModify = DataSet->GetCanModify();
  // From the position rather than Bof/Eof: the dataset tells its links about a move before it
  // sets those flags, and a move away from a new record is always possible.
  Integer recNo = DataSet->GetRecNo(), count = DataSet->GetRecordCount();
  bool atFirst = !inserting && recNo <= 1, atLast = !inserting && recNo >= count;
  switch (Index) {
    case nbFirst:
    case nbPrior: return !atFirst;
    case nbNext:
    case nbLast: return !atLast;
    case nbInsert: return canModify;
    case nbDelete: return canModify && !DataSet->IsEmpty();
    case nbEdit: return canModify && !editing && !DataSet->IsEmpty();
    case nbPost:
    case nbCancel: return editing;
    case nbRefresh: return !editing;
  }
  return false;
}

void TDBNavigator::UpdateButtons() {
  TDataSet* ds = GetDataLink()->GetDataSet();
  for (TNavButton* b : buttons_)
    if (b) b->SetEnabled(ButtonEnabled(ds, b->GetIndex()));
}

void TDBNavigator::BtnClick(TNavigateBtn Index) {
  TDataSet* ds = GetDataLink()->GetDataSet();
  if (!ds || !GetDataLink()->GetActive()) return;
  if (beforeAction_) beforeAction_(this, Index);
  DoAction(ds, Index);
  if (onClick_) onClick_(this, Index);
}

void TDBNavigator::DoAction(TDataSet* DataSet, TNavigateBtn Index) {
  switch (Index) {
    case nbFirst: return DataSet->First();
    case nbPrior: return DataSet->Prior();
    case nbNext: return DataSet->Next();
    case nbLast: return DataSet->Last();
    case nbInsert: return DataSet->Insert();
    case nbEdit: return DataSet->Edit();
    case nbPost: return DataSet->Post();
    case nbCancel: return DataSet->Cancel();
    case nbRefresh: return DataSet->Refresh();
    case nbDelete:
      if (confirmDelete_ && Application->MessageBox("Delete record?", "Confirm", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
      return DataSet->Delete();
  }
}

void RegisterDBCtrlsClasses() {
  RegisterClasses({TDBEdit::StaticClass(), TDBText::StaticClass(), TDBMemo::StaticClass(), TDBCheckBox::StaticClass(),
                   TDBComboBox::StaticClass(), TDBNavigator::StaticClass()});
}
