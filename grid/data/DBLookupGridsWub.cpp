// The lookup grid's model: its data link, the special-row cells of its columns, lookup mode from a
// single lookup data field, the list's fields, the key value and what follows from it (the record
// located, the special row selected, the selection's text), and picking a record or the special
// row.

#include "grid/data/DBLookupGridsWub.h"
#include "platform/classes/PublishedDescription.h"
#include "grid/data/DBGridWubScrollBars.h"
#include "grid/data/DBGridWubDataLink.h"

#include <algorithm>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/data/DBCommon.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TLookupGridDataLinkWub)
VCL_IMPLEMENT_CLASS(TGridColumnSpecCellWub)
VCL_IMPLEMENT_CLASS(TDBLookupGridColumnWub)
VCL_IMPLEMENT_CLASS(TDBLookupGridWub)
VCL_IMPLEMENT_CLASS(TDBLookupGridColumnDefValuesWub)
VCL_IMPLEMENT_MESSAGES(TDBLookupGridWub)

namespace {

constexpr const char* kPropertyByLookupField = "Property already defined by lookup field";
constexpr const char* kNotInDBCtrlGrid = "Operation not allowed in a DBCtrlGrid";

String JoinFieldNames(const std::vector<TField*>& Fields) {
  String names;
  for (TField* field : Fields) names += (names.empty() ? "" : ";") + field->GetFieldName();
  return names;
}

bool Contains(const std::vector<TField*>& Fields, const TField* Field) {
  return std::find(Fields.begin(), Fields.end(), Field) != Fields.end();
}

// A special-row cell as CellsText holds it: quoted (quotes doubled) when it would not read back
// as it stands.
String CellsTextItem(const String& Cell) {
  const bool plain = !Cell.empty() && static_cast<unsigned char>(Cell.front()) > 32 && Cell.front() != '"' &&
                     std::none_of(Cell.begin(), Cell.end(), [](char c) { return c == ';' || (c > 0 && c < 32); });
  if (plain) return Cell;
  String quoted = "\"";
  for (char c : Cell) quoted += c == '"' ? String("\"\"") : String(1, c);
  return quoted + "\"";
}

// Where index Index goes when the item at From moves to To.
Integer MovedIndex(Integer Index, Integer From, Integer To) {
  if (Index == From) return To;
  if (From < To && Index > From && Index <= To) return Index - 1;
  if (To < From && Index >= To && Index < From) return Index + 1;
  return Index;
}

}  // namespace

// ==== The data link ===============================================================================

void TLookupGridDataLinkWub::ActiveChanged() { grid_->DataLinkChanged(); }

void TLookupGridDataLinkWub::LayoutChanged() { grid_->DataLinkChanged(); }

void TLookupGridDataLinkWub::RecordChanged(TField* Field) { grid_->DataRecordChanged(Field); }

void TLookupGridDataLinkWub::FocusControl(TField*& Field) {
  if (!Field || grid_->dataFields_.empty() || Field != grid_->dataFields_.front() || !grid_->CanTakeFocus()) return;
  Field = nullptr;
  grid_->SetFocus();
}

// ==== Special-row cells ===========================================================================

TGridColumnSpecCellWub::TGridColumnSpecCellWub(TDBLookupGridColumnWub* Column)
    : column_(Column), font_(std::make_unique<TFont>()) {
  font_->SetOnChange(TNotifyEvent::Bind<&TGridColumnSpecCellWub::FontChanged>(this));
}

TGridColumnSpecCellWub::~TGridColumnSpecCellWub() = default;

void TGridColumnSpecCellWub::DescribePublished(TPublishedInfo& P) {
  using T = TGridColumnSpecCellWub;
  P.Property("Text", &T::GetText, &T::SetText).Stored([](T* c) { return c->textAssigned_; });
  P.Property("Color", &T::GetColor, &T::SetColor).Stored([](T* c) { return c->colorAssigned_; });
  P.Property("Font", &T::GetFont, &T::SetFont).Stored([](T* c) { return c->fontAssigned_; });
}

TPersistent* TGridColumnSpecCellWub::GetOwner() const { return column_; }

TSpecRowWub* TGridColumnSpecCellWub::GridSpecRow() const {
  TDBLookupGridWub* grid = column_ ? column_->GetOwningLookupGrid() : nullptr;
  return grid ? grid->GetSpecRow() : nullptr;
}

String TGridColumnSpecCellWub::GetText() const {
  TSpecRowWub* row = GridSpecRow();
  if (textAssigned_ || !row) return text_;
  return row->CellTextByIndex(column_->GetIndex());
}

void TGridColumnSpecCellWub::SetText(const String& Value) {
  if (textAssigned_ && Value == text_) return;
  text_ = Value;
  textAssigned_ = true;
  column_->NotifyChanged(false);
}

TColor TGridColumnSpecCellWub::GetColor() const {
  TSpecRowWub* row = GridSpecRow();
  return colorAssigned_ || !row ? color_ : row->GetColor();
}

void TGridColumnSpecCellWub::SetColor(TColor Value) {
  if (colorAssigned_ && Value == color_) return;
  color_ = Value;
  colorAssigned_ = true;
  column_->NotifyChanged(false);
}

// An unassigned font follows the special row's, copied without counting as a change of its own.
TFont* TGridColumnSpecCellWub::GetFont() {
  TSpecRowWub* row = GridSpecRow();
  if (!fontAssigned_ && row) {
    TNotifyEvent handler = font_->GetOnChange();
    font_->SetOnChange({});
    auto restore = Finally([&] { font_->SetOnChange(handler); });
    font_->Assign(row->GetFont());
  }
  return font_.get();
}

void TGridColumnSpecCellWub::FontChanged(TObject*) {
  fontAssigned_ = true;
  column_->NotifyChanged(false);
}

void TGridColumnSpecCellWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TGridColumnSpecCellWub*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  SetText(other->GetText());
  SetColor(other->GetColor());
  if (other->fontAssigned_) SetFont(other->GetFont());
}

// ==== Columns =====================================================================================

TDBLookupGridColumnWub::TDBLookupGridColumnWub(TCollection* Collection)
    : TDBGridColumnWub(Collection), specCell_(std::make_unique<TGridColumnSpecCellWub>(this)) {}

TDBLookupGridColumnWub::~TDBLookupGridColumnWub() = default;

void TDBLookupGridColumnWub::DescribePublished(TPublishedInfo& P) {
  using T = TDBLookupGridColumnWub;
  P.Property("SpecCell", &T::GetSpecCell, &T::SetSpecCell);
}

TDBLookupGridWub* TDBLookupGridColumnWub::GetOwningLookupGrid() const {
  return dynamic_cast<TDBLookupGridWub*>(GetGrid());
}

void TDBLookupGridColumnWub::SetWidth(Integer Value) {
  TDBLookupGridWub* grid = GetOwningLookupGrid();
  if (!grid || !IsAutoCreated()) {
    TDBGridColumnWub::SetWidth(Value);
    return;
  }
  auto sizing = RaiseFlag(grid->syncingWidths_);
  TDBGridColumnWub::SetWidth(Value);
}

void TDBLookupGridColumnWub::SetIndex(Integer Value) {
  TDBLookupGridWub* grid = GetOwningLookupGrid();
  const Integer from = GetIndex();
  if (!grid || !grid->GetDataLink()->GetActive() || from == Value || Value < 0 ||
      Value >= GetCollection()->GetCount()) {
    TDBGridColumnWub::SetIndex(Value);
    return;
  }
  grid->MoveSpecRowCell(from, Value);
  if (grid->GetColumns()->GetState() == csCustomized) {
    TDBGridColumnWub::SetIndex(Value);
    return;
  }
  // The list fields take the columns' new order before the layout maps the columns to them again.
  grid->BeginLayout();
  {
    auto endLayout = Finally([&] { grid->EndLayout(); });
    TDBGridColumnWub::SetIndex(Value);
    grid->FollowMovedListColumn(from, Value);
  }
  grid->KeyValueChanged();
}

// ==== The grid ====================================================================================

TDBLookupGridWub::TDBLookupGridWub(TComponent* AOwner)
    : TCustomDBGridWub(AOwner),
      lookupLink_(std::make_unique<TLookupGridDataLinkWub>(this)),
      internalListSource_(std::make_unique<TDataSource>(nullptr)),
      specRow_(std::make_unique<TSpecRowWub>(this)) {
  RecreateColumnDefValues();
  RecreateColumns();
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetParentColor(false);
  SetTabStop(false);
  SetOptions(TDBGridOptions{dgColLines, dgRowSelect});
  SetOptionsWub(GetOptionsWub() + TDBGridWubOptions{dghTraceColSizing});
  GetHorzScrollBar()->SetTracking(true);
  GetVertScrollBar()->SetTracking(true);
  SetFlat(true);
  SetDrawMemoText(true);
  SetVTitleMargin(5);
  lookupLink_->SetReadOnly(false);
  specRow_->SetOnChange(TNotifyEvent::Bind<&TDBLookupGridWub::LookupSpecRowChanged>(this));
}

TDBLookupGridWub::~TDBLookupGridWub() {
  Destroying();
  specRow_->SetOnChange({});
  lookupLink_->SetDataSource(nullptr);
  if (GetListSource() == internalListSource_.get()) TCustomDBGridWub::SetDataSource(nullptr);
}

void TDBLookupGridWub::DescribePublished(TPublishedInfo& P) {
  using T = TDBLookupGridWub;
  P.Property("AutoFitColWidths", &T::GetAutoFitColWidths, &T::SetAutoFitColWidths).Default(false);
  P.Property("Columns", &T::GetColumns, &T::SetColumns).Stored([](T* g) {
    return g->GetColumns()->GetState() == csCustomized;
  });
  P.Property("DataField", &T::GetDataField, &T::SetDataField);
  P.Property("DataSource", &T::GetDataSource, &T::SetDataSource);
  P.Property("KeyField", &T::GetKeyField, &T::SetKeyField);
  P.Property("ListField", &T::GetListField, &T::SetListField);
  P.Property("ListFieldIndex", &T::GetListFieldIndex, &T::SetListFieldIndex).Default(0);
  P.Property("ListSource", &T::GetListSource, &T::SetListSource).Stored([](T* g) { return !g->IsLookupMode(); });
  P.Property("Options", &T::GetLookupOptions, &T::SetLookupOptions).Default(TDBLookupGridWubOptions{dlgColLinesWub});
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Default(false);
  P.Property("RowCount", &T::GetRowCount, &T::SetRowCount).Default(7);
  P.Property("ShowTitles", &T::GetShowTitles, &T::SetShowTitles).Default(false);
  P.Property("SpecRow", &T::GetSpecRow, &T::SetSpecRow);
  P.Property("UseMultiTitle", &T::GetUseMultiTitle, &T::SetUseMultiTitle).Default(false);
}

TDBGridColumnsWub* TDBLookupGridWub::CreateColumns() {
  return new TDBGridColumnsWub(this, TDBLookupGridColumnWub::StaticClass());
}

TColumnDefValuesWub* TDBLookupGridWub::CreateColumnDefValues() { return new TDBLookupGridColumnDefValuesWub(this); }

void TDBLookupGridColumnDefValuesWub::DescribePublished(TPublishedInfo& P) {
  using T = TColumnDefValuesWub;
  P.Property("EndEllipsis", &T::GetEndEllipsis, &T::SetEndEllipsis).Default(false);
  P.Property("Title", &T::GetTitle, &T::SetTitle);
  P.Property("ToolTips", &T::GetToolTips, &T::SetToolTips).Default(false);
}

void TDBLookupGridWub::Loaded() {
  TCustomDBGridWub::Loaded();
  DataLinkChanged();
  ListLinkChanged();
}

void TDBLookupGridWub::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomDBGridWub::Notification(AComponent, Operation);
  if (Operation == opRemove && lookupLink_ && AComponent == GetDataSource()) SetDataSource(nullptr);
}

// ==== Properties ==================================================================================

void TDBLookupGridWub::SetDataSource(TDataSource* Value) {
  if (lookupLink_->GetDataSourceFixed() && IsLoading()) return;
  if (Value == GetDataSource()) return;
  if (Value) Value->FreeNotification(this);
  lookupLink_->SetDataSource(Value);
}

void TDBLookupGridWub::SetDataField(const String& Value) {
  if (Value == dataFieldName_) return;
  dataFieldName_ = Value;
  DataLinkChanged();
}

// The list is the lookup field's own in lookup mode, and a grid that a control grid replicates
// shares its list source.
void TDBLookupGridWub::CheckListSettable() {
  if (lookupMode_) DatabaseError(kPropertyByLookupField);
  if (lookupLink_->GetDataSourceFixed()) DatabaseError(kNotInDBCtrlGrid);
}

// The list going active finds the key in it, which may free the grid (see KeyValueChanged).
void TDBLookupGridWub::SetListSource(TDataSource* Value) {
  CheckListSettable();
  TComponentLife life(this);
  TCustomDBGridWub::SetDataSource(Value);
  if (life.IsAlive()) ListLinkChanged();
  if (life.IsAlive()) UpdateColumnsWidth();
}

void TDBLookupGridWub::SetKeyField(const String& Value) {
  CheckListSettable();
  if (Value == keyFieldName_) return;
  keyFieldName_ = Value;
  ListLinkChanged();
  UpdateColumnsWidth();
}

void TDBLookupGridWub::SetListField(const String& Value) {
  CheckListSettable();
  if (Value == listFieldName_) return;
  listFieldName_ = Value;
  ListLinkChanged();
  UpdateColumnsWidth();
}

void TDBLookupGridWub::SetListFieldIndex(Integer Value) {
  if (Value == listFieldIndex_) return;
  listFieldIndex_ = std::max<Integer>(0, Value);
  ListLinkChanged();
}

void TDBLookupGridWub::SetKeyValue(const Variant& Value) {
  if (SameVariantValues(Value, keyValue_)) return;
  keyValue_ = Value;
  KeyValueChanged();
}

void TDBLookupGridWub::SetLookupOptions(TDBLookupGridWubOptions Value) {
  lookupOptions_ = Value;
  TDBGridOptions options = GetOptions() - TDBGridOptions{dgColumnResize, dgColLines, dgRowLines};
  if (Value.Contains(dlgColumnResizeWub)) options << dgColumnResize;
  if (Value.Contains(dlgColLinesWub)) options << dgColLines;
  if (Value.Contains(dlgRowLinesWub)) options << dgRowLines;
  // Column resizing brings the data grid's own resize options along: the sort options are taken
  // after it.
  SetOptions(options);
  TDBGridWubOptions optionsWub = GetOptionsWub() - TDBGridWubOptions{dghAutoSortMarking, dghMultiSortMarking};
  if (Value.Contains(dlgAutoSortMarkingWub)) optionsWub << dghAutoSortMarking;
  if (Value.Contains(dlgMultiSortMarkingWub)) optionsWub << dghMultiSortMarking;
  SetOptionsWub(optionsWub);
  ApplyRowCount();
}

// ==== Lookup mode and the list ====================================================================

TDataSet* TDBLookupGridWub::ListDataSet() const { return GetDataLink()->GetDataSet(); }

void TDBLookupGridWub::CheckNotCircular() {
  TDataSource* list = GetListSource();
  TDataSet* data = lookupLink_->GetDataSet();
  if (list && data && list->IsLinkedTo(data)) DatabaseError(DBMsg::CircularDataLink);
}

void TDBLookupGridWub::DataLinkChanged() {
  keyCarryNames_.clear();
  keyCarryFields_.clear();
  dataFields_.clear();
  TField* lookupField = nullptr;
  if (lookupLink_->GetActive() && !dataFieldName_.empty()) {
    CheckNotCircular();
    TDataSet* data = lookupLink_->GetDataSet();
    data->GetFieldList(dataFields_, dataFieldName_);
    if (dataFields_.size() == 1 && dataFields_.front()->GetLookup()) lookupField = dataFields_.front();
    if (lookupField)
      data->GetFieldList(keyCarryFields_, lookupField->GetKeyFields());
    else
      keyCarryFields_ = dataFields_;
    keyCarryNames_ = JoinFieldNames(keyCarryFields_);
  }
  const bool wasLookupMode = lookupMode_;
  lookupMode_ = lookupField != nullptr;
  if (lookupMode_) {
    internalListSource_->SetDataSet(lookupField->GetLookupDataSet());
    keyFieldName_ = lookupField->GetLookupKeyFields();
    if (GetListSource() != internalListSource_.get()) TCustomDBGridWub::SetDataSource(internalListSource_.get());
    ListLinkChanged();
  } else if (wasLookupMode) {
    // Leaving lookup mode drops the list the lookup field gave; a list set directly stays.
    TCustomDBGridWub::SetDataSource(nullptr);
    keyFieldName_.clear();
    internalListSource_->SetDataSet(nullptr);
    ListLinkChanged();
  }
  DataRecordChanged(nullptr);
}

// Without a data source the key value is the grid's own, set directly.
void TDBLookupGridWub::DataRecordChanged(TField* Field) {
  if (Field && !Contains(keyCarryFields_, Field)) return;
  if (keyCarryFields_.empty() && !lookupLink_->GetDataSource()) return;
  SetKeyValue(keyCarryFields_.empty() ? Null() : lookupLink_->GetDataSet()->GetFieldValues(keyCarryNames_));
}

// The key fields and the list's fields of the list dataset; the list is active once they are
// found.
void TDBLookupGridWub::ResolveListFields() {
  listActive_ = false;
  listField_ = nullptr;
  listFields_.clear();
  TDataSet* list = ListDataSet();
  if (!GetDataLink()->GetActive() || keyFieldName_.empty()) return;
  CheckNotCircular();
  std::vector<TField*> keyFields;
  list->GetFieldList(keyFields, keyFieldName_);
  try {
    list->GetFieldList(listFields_, listFieldName_);
  } catch (const EDatabaseError&) {
    listFields_.clear();
    DatabaseErrorFmt(DBMsg::FieldNotFound, {GetName()});
  }
  if (lookupMode_) {
    listField_ = list->FindField(dataFields_.front()->GetLookupResultField());
    if (listField_ && !Contains(listFields_, listField_)) listFields_.insert(listFields_.begin(), listField_);
  } else {
    if (listFields_.empty()) listFields_ = keyFields;
    if (!listFields_.empty())
      listField_ = listFields_[size_t(std::clamp<Integer>(listFieldIndex_, 0, Integer(listFields_.size()) - 1))];
  }
  listActive_ = true;
}

void TDBLookupGridWub::ListLinkChanged() {
  {
    auto showState = OnFailure([&] { UpdateListState(); });
    ResolveListFields();
  }
  LayoutChanged();
  if (listActive_)
    KeyValueChanged();
  else
    UpdateListState();
}

// The list's fields are known before the grid lays its columns out over them.
void TDBLookupGridWub::LinkActive(bool Value) {
  {
    auto showState = OnFailure([&] { UpdateListState(); });
    ResolveListFields();
  }
  TCustomDBGridWub::LinkActive(Value);
  if (listActive_)
    KeyValueChanged();
  else
    UpdateListState();
}

// The grid's own columns show the list's fields.
void TDBLookupGridWub::MapColumnFields() {
  if (GetColumns()->GetState() == csCustomized) {
    TCustomDBGridWub::MapColumnFields();
    return;
  }
  for (TField* field : listFields_) GetDataLink()->MapField(field->GetFieldName());
}

// ==== The key value ===============================================================================

// Finding the key scrolls the list dataset, whose handlers may free the grid (its AfterScroll
// closing the form the grid's owner sits on): nothing of the grid is touched after that.
void TDBLookupGridWub::KeyValueChanged() {
  TComponentLife life(this);
  bool located = false;
  if (specRow_->GetVisible()) {
    specRow_->SetSelected(SameVariantValues(keyValue_, specRow_->GetValue()));
    if (!selecting_ && !specRow_->GetSelected() && specRow_->GetShowIfNotInKeyList()) {
      located = LocateKey();
      if (!life.IsAlive()) return;
      if (!located) specRow_->SetSelected(true);
    }
  } else {
    specRow_->SetSelected(false);
  }
  if (listActive_ && !selecting_) {
    if (!located) located = LocateKey();
    if (!life.IsAlive()) return;
    if (located || specRow_->GetSelected())
      UpdateListState();
    else
      ListDataSet()->First();
    if (!life.IsAlive()) return;
  }
  bool specSelected = specRow_->GetVisible() && specRow_->GetSelected();
  // A key outside the list names no record: its text is empty, not the first record's.
  bool onKey = listField_ && (selecting_ || located || IsCurrentKeyRecord());
  selectedText_ = specSelected ? specRow_->CellTextByIndex(listFieldIndex_)
                  : onKey      ? listField_->GetDisplayText()
                               : String();
  UpdateActiveRow();
  if (HandleAllocated()) Invalidate();
}

bool TDBLookupGridWub::LocateKey() {
  TDataSet* list = ListDataSet();
  if (VarIsNull(keyValue_) || !list || !list->GetActive() || !CanLocateKey()) return false;
  try {
    if (!list->Locate(keyFieldName_, keyValue_, TLocateOptions{})) return false;
  } catch (const Exception&) {
    return false;
  }
  // Over an in-memory table every record has a row: the found one is scrolled to the middle.
  if (HasMemTable() && HandleAllocated())
    ScrollToRow(list->GetRecNo() - 1 + GetFixedRowCount() - GetVisibleRowCount() / 2, false);
  return true;
}

bool TDBLookupGridWub::IsCurrentKeyRecord() {
  TDataSet* list = ListDataSet();
  if (VarIsNull(keyValue_) || !GetDataLink()->GetActive() || !list || list->IsEmpty() || keyFieldName_.empty())
    return false;
  return SameVariantValues(list->GetFieldValues(keyFieldName_), keyValue_);
}

void TDBLookupGridWub::UpdateListState() {
  recordCount_ = recordIndex_ = 0;
  hasDataLinkRow_ = false;
  if (listActive_) {
    // An in-memory table shows all its records; otherwise the link's window is what shows.
    TDataSet* list = ListDataSet();
    const bool table = HasMemTable();
    recordCount_ = table ? list->GetRecordCount() : GetDataLink()->GetRecordCount();
    recordIndex_ = table ? list->GetRecNo() - 1 : GetDataLink()->GetActiveRecord();
    hasDataLinkRow_ = !(VarIsNull(keyValue_) && list->GetBof());
  }
  if (!HandleAllocated()) return;
  UpdateVertScrollBar();
  Invalidate();
}

void TDBLookupGridWub::SelectKeyValue(const Variant& Value) {
  {
    auto refused = OnFailure([&] { refusedKey_ = Value; });
    if (keyCarryFields_.empty()) {
      SetKeyValue(Value);
    } else if (lookupLink_->Edit()) {
      lookupLink_->GetDataSet()->SetFieldValues(keyCarryNames_, Value);
    }
  }
  refusedKey_ = Variant();
  UpdateActiveRow();
  if (HandleAllocated()) Invalidate();
  Click();
}

bool TDBLookupGridWub::IsRefusedKey(const Variant& Value) const {
  return !VarIsEmpty(refusedKey_) && SameVariantValues(Value, refusedKey_);
}

void TDBLookupGridWub::SelectCurrent() {
  auto selecting = RaiseFlag(selecting_);
  Variant value = ListDataSet()->GetFieldValues(keyFieldName_);
  if (!SameVariantValues(value, keyValue_))
    SelectKeyValue(value);
  else if (specRow_->GetSelected())
    KeyValueChanged();
}

void TDBLookupGridWub::SelectSpecRow() {
  auto selecting = RaiseFlag(selecting_);
  if (!SameVariantValues(specRow_->GetValue(), keyValue_)) SelectKeyValue(specRow_->GetValue());
  specRow_->SetSelected(true);
  selectedText_ = specRow_->CellTextByIndex(listFieldIndex_);
  if (HandleAllocated()) Invalidate();
}

bool TDBLookupGridWub::CanModifyKey() {
  if (!listActive_ || lookupLink_->GetReadOnly()) return false;
  if (!lookupLink_->GetDataSource()) return true;
  return !keyCarryFields_.empty() &&
         std::all_of(keyCarryFields_.begin(), keyCarryFields_.end(), [](TField* f) { return f->CanModify(); });
}

// The special row's visibility moves the records; anything else only shows differently.
void TDBLookupGridWub::LookupSpecRowChanged(TObject*) {
  if (IsLoading()) return;
  if ((specRowHeight_ > 0) != specRow_->GetVisible()) {
    LayoutChanged();
    ApplyRowCount();
    KeyValueChanged();
  }
  if (HandleAllocated()) Invalidate();
}

// ==== Reactions of the grid =======================================================================

void TDBLookupGridWub::DataChanged() {
  TCustomDBGridWub::DataChanged();
  if (!selecting_) UpdateListState();
}

void TDBLookupGridWub::Scroll(Integer Distance) {
  if (Survives(this, [&] { TCustomDBGridWub::Scroll(Distance); })) UpdateListState();
}

// The key value's record, not the list's current one, is the grid's current row.
void TDBLookupGridWub::UpdateActiveRow() {
  EndIncSearch();
  hasDataLinkRow_ = false;
  if (!GetDataLink()->GetActive() || !HandleAllocated() || IsLoading()) return;
  Integer row = KeyRow();
  if (row < 0) return;
  Integer target = row + GetFixedRowCount();
  if (target != TCustomGridWub::GetRow() && target < TCustomGridWub::GetRowCount()) {
    if (!GetOptions().Contains(dgAlwaysShowEditor)) HideEditor();
    InternalMoveColRow(GetCol(), target, false, false, false);
  }
  hasDataLinkRow_ = true;
}

// Over an in-memory table the list's current record, which locating the key chose.
Integer TDBLookupGridWub::KeyRow() {
  if (!HasMemTable()) return KeyRowInWindow();
  return VarIsNull(keyValue_) ? -1 : ListDataSet()->GetRecNo() - 1;
}

Integer TDBLookupGridWub::KeyRowInWindow() {
  if (VarIsNull(keyValue_) || keyFieldName_.empty()) return -1;
  TGridDataLinkWub* link = GetDataLink();
  TDataSet* list = ListDataSet();
  Integer active = link->GetActiveRecord();
  auto restore = Finally([&] { link->SetActiveRecord(active); });
  for (Integer row = 0; row < link->GetRecordCount(); ++row) {
    link->SetActiveRecord(row);
    if (SameVariantValues(list->GetFieldValues(keyFieldName_), keyValue_)) return row;
  }
  return -1;
}

bool TDBLookupGridWub::GetCellColors(Integer, Integer, Integer, Integer, TGridDrawState& State, TColor& Background,
                                     TFont* AFont) {
  if (!listActive_ || !IsCurrentKeyRecord()) return false;
  Background = clHighlight;
  AFont->SetColor(clHighlightText);
  State << gdSelected;
  return true;
}

void TDBLookupGridWub::MoveSpecRowCell(Integer From, Integer To) {
  std::vector<String> cells;
  for (Integer i = 0; i < std::max<Integer>(GetColumns()->GetCount(), specRow_->GetCellsStrings()->GetCount()); ++i)
    cells.push_back(specRow_->CellTextByIndex(i));
  const String moved = cells[size_t(From)];
  cells.erase(cells.begin() + From);
  cells.insert(cells.begin() + To, moved);
  String text;
  for (size_t i = 0; i < cells.size(); ++i) text += (i > 0 ? ";" : "") + CellsTextItem(cells[i]);
  specRow_->SetCellsText(text);
}

void TDBLookupGridWub::FollowMovedListColumn(Integer From, Integer To) {
  listFieldIndex_ = MovedIndex(listFieldIndex_, From, To);
  String names;
  for (Integer i = 0; i < GetColumns()->GetCount(); ++i)
    names += (i > 0 ? ";" : "") + GetColumns()->GetItem(i)->GetFieldName();
  listFieldName_ = names;
  ResolveListFields();
}

bool TDBLookupGridWub::CanTakeFocus() { return HandleAllocated() && CanFocus(); }

void RegisterDBLookupGridsWubClasses() {
  RegisterClasses({TDBLookupGridWub::StaticClass(), TDBLookupGridColumnWub::StaticClass()});
}
